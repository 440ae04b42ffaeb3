#pragma once
#include <cstdint>
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIImageView;
class UILabel;

// The small red marker of something new: style 0 a dot, 1 the count (the
// maximum followed by "﹢" above maximumBadgeNumberToShow), 2 "···", 3 the
// warning image "ic_error" on a clear background. A count of 0 hides the
// badge in every style: it is scaled to 0.01 (and faded out after an
// animated hide) but keeps its place in the layout. Constraints never
// stretch or squeeze it (hugging and compression resistance 1000).
//
// Setting the count and style it already shows does nothing, so cells may set
// it on every refresh; an animated change that arrives while one is running
// is applied at once. Main thread only.
class ZUNNewsBadgeView : public UIView {
public:
    ZUNNewsBadgeView();
    explicit ZUNNewsBadgeView(CGRect frame);

    std::uint64_t maximumBadgeNumberToShow() const { return maximumBadgeNumberToShow_; }
    void setMaximumBadgeNumberToShow(std::uint64_t maximum) { maximumBadgeNumberToShow_ = maximum; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIImageView>& tipsImageView() const { return tipsImageView_; }
    bool expandToRight() const { return expandToRight_; }
    void setExpandToRight(bool expand) { expandToRight_ = expand; }
    long style() const { return style_; }
    std::uint64_t badgeNumber() const { return badgeNumber_; }

    // The one way to change the badge.
    void setBadgeNumber(std::uint64_t number, long style, bool animated);
    // The current style (or count), not animated.
    void setBadgeNumber(std::uint64_t number);
    void setStyle(long style);
    // The colour is ignored: style 3 is clear, every other style colorOfRedTint.
    void setBackgroundColor(std::shared_ptr<UIColor> color) override;

    void updateUI();
    void updateLabelText();
    void updateLayout();
    void updateUIAnimated();
    CGSize intrinsicContentSize() const override;
    CGSize intrinsicLabelContentSize() const;
    // Alpha 1, every animation stopped, the look of the current state.
    void prepareForReuse();
    // Every animation (system and engine) of the view's and the label's
    // layers; the label's transform back to identity.
    void removeAllAnimations();
    bool animating() const;
    static bool viewAnimating(const UIView& view);

private:
    void createComponents();
    void applyStyleBackground();
    double cornerRadiusForStyle() const;
    std::shared_ptr<UIView> elementForStyle() const;

    std::uint64_t maximumBadgeNumberToShow_ = 99;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIImageView> tipsImageView_;
    bool expandToRight_ = false;
    long style_ = 0;
    std::uint64_t badgeNumber_ = 0;
};
