#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

enum UIProgressViewStyle : long {
    UIProgressViewStyleDefault = 0,
    UIProgressViewStyleBar = 1,
};

// A bar filled to `progress` (clamped to 0 … 1; NaN counts as 0). Its
// intrinsic height is 2 points. Main thread only.
class UIProgressView : public UIView {
public:
    using UIView::UIView;
    explicit UIProgressView(UIProgressViewStyle style) : style_(style) {}
    UIProgressViewStyle progressViewStyle() const { return style_; }
    float progress() const { return progress_; }
    void setProgress(float progress);
    void setProgress(float progress, bool /*animated*/) { setProgress(progress); }
    const std::shared_ptr<UIColor>& trackTintColor() const { return trackTint_; }
    void setTrackTintColor(std::shared_ptr<UIColor> color) { trackTint_ = std::move(color); }
    const std::shared_ptr<UIColor>& progressTintColor() const { return progressTint_; }
    void setProgressTintColor(std::shared_ptr<UIColor> color) { progressTint_ = std::move(color); }
    CGSize intrinsicContentSize() const override { return CGSizeMake(UIViewNoIntrinsicMetric, 2); }
    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width, 2); }

private:
    UIProgressViewStyle style_ = UIProgressViewStyleDefault;
    float progress_ = 0;
    std::shared_ptr<UIColor> trackTint_;
    std::shared_ptr<UIColor> progressTint_;
};
