#pragma once

#include <memory>

#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"

class UIImageView;
class UILabel;
class ZUNActivityNewsModel;

// The article view of the "activity" style: the title across the view, the
// cover under it (rounded, scaled 160 high), the detail row (label badge and
// view count in light text; never the publish time) over the cover's
// lower-left corner and a clock with the countdown over its lower-right one.
// The countdown is worked out once per setData, from the device's clock and
// the date manager's calendar days: "今天开始" / "%ld天后开始" before the
// begin time (inclusive), "今天结束" / "%ld天后结束" up to the end time
// (inclusive), "已结束" after it, when the title takes colorOfDarkText. No timer
// runs. Height: round(2M + bold H3 size + 2V + scaled 160), one title line.
class ZUNActivityArticleView : public ZUNArticleViewBase {
public:
    ZUNActivityArticleView(PassKey key, CGRect frame);

    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UIImageView>& iconTimeImageView() const { return iconTimeImageView_; }
    const std::shared_ptr<UILabel>& endTimeLabel() const { return endTimeLabel_; }
    bool isActivityEnd() const { return isActivityEnd_; }

    void setData(const std::shared_ptr<ZUNNewsModel>& data) override;
    void setTimeLabelWithData(const ZUNActivityNewsModel& data);
    static CGFloat estimatedHeightWithData(const ZUNNewsModel& data, CGFloat width);

protected:
    void createComponents() override;
    void updateUI() override;

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> iconTimeImageView_;
    std::shared_ptr<UILabel> endTimeLabel_;
    bool isActivityEnd_ = false;
};
