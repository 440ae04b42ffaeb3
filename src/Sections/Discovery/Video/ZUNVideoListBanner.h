#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/UIView.h"

class CAGradientLayer;
class UIButton;
class UIImageView;
class UILabel;
class ZUNVideoItem;

// One page of the video list's banner: the cover as a button, the name over
// a dark gradient at the bottom (W × 107 / 720 high, clear to black at 0.6)
// and the length, hidden while several banners page. A tap on the cover runs
// touchBlock. Built in code; lengths W × n / 720 unrounded. Main thread.
class ZUNVideoListBanner : public UIView {
public:
    explicit ZUNVideoListBanner(CGRect frame = CGRectZero);

    const std::shared_ptr<ZUNVideoItem>& videoItem() const { return videoItem_; }
    void setVideoItem(const std::shared_ptr<ZUNVideoItem>& item);
    bool hideBottomBar() const { return hideBottomBar_; }
    void setHideBottomBar(bool hide);
    std::function<void()> touchBlock;
    void touch();

    const std::shared_ptr<UIButton>& coverImageButton() const { return coverImageButton_; }
    const std::shared_ptr<UILabel>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return durationLabel_; }
    const std::shared_ptr<UIView>& bottomGradientView() const { return bottomGradientView_; }
    const std::shared_ptr<CAGradientLayer>& bottomGradientLayer() const { return bottomGradientLayer_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<ZUNVideoItem> videoItem_;
    bool hideBottomBar_ = false;
    std::shared_ptr<UIButton> coverImageButton_;
    std::shared_ptr<UIImageView> playIconImageView_;
    std::shared_ptr<UILabel> nameLabel_;
    std::shared_ptr<UILabel> durationLabel_;
    std::shared_ptr<UIView> bottomGradientView_;
    std::shared_ptr<CAGradientLayer> bottomGradientLayer_;
};
