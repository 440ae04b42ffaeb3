#pragma once

#include <memory>

#include "Platform/UIKit/UICollectionViewCell.h"

class NSDateFormatter;
class UIImageView;
class UILabel;
class ZUNDiscoveryActivityModel;
class ZUNTitleEntryBannerView;

// One activity of the activity list, on a vertical time line: a mark on the
// line ("ic_time_now" while the activity runs, "ic_time_over" once ended),
// the count-down beside it ("今天结束", "%ld天后结束", "已结束"; "游戏圈" for a
// game circle), the date range at the right edge ("M.d-M.d"; empty for a game
// circle) and the activity's title banner with its view count. The count-down
// compares the server's time of the list with the end time; days are calendar
// days of the device's time zone. The first cell's line starts level with its
// mark; later cells join the line of the cell above. A grey mask covers the
// banner while highlighted or selected (the last call wins). Taps are the
// list's. Main thread only.
class ZUNDiscoveryActivityEntryCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNDiscoveryActivityEntryCollectionViewCell(CGRect frame = CGRectZero);
    ~ZUNDiscoveryActivityEntryCollectionViewCell() override;

    const std::shared_ptr<UIImageView>& startIndicatorImageView() const { return startIndicatorImageView_; }
    const std::shared_ptr<UILabel>& countDownLabel() const { return countDownLabel_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<ZUNTitleEntryBannerView>& bannerView() const { return bannerView_; }
    const std::shared_ptr<UIView>& connetionLineView() const { return connetionLineView_; }
    const std::shared_ptr<UIView>& highlightedView() const { return highlightedView_; }

    void setData(const std::shared_ptr<ZUNDiscoveryActivityModel>& data);
    bool isFirst() const { return isFirst_; }
    // The same value again changes nothing.
    void setIsFirst(bool isFirst);

    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;

    // The "M.d" formatter shared by every cell, made on the first fill.
    static const std::shared_ptr<NSDateFormatter>& dateFormatter();

private:
    void createComponents();

    std::shared_ptr<UIImageView> startIndicatorImageView_;
    std::shared_ptr<UILabel> countDownLabel_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<ZUNTitleEntryBannerView> bannerView_;
    std::shared_ptr<UIView> connetionLineView_;
    std::shared_ptr<UIView> highlightedView_;
    bool isFirst_ = false;
};
