#pragma once
#include <memory>

#include "Platform/UIKit/UIView.h"

class UIPanGestureRecognizer;

// One card of a deck (ZUNCardSkipView): a white rounded frame with a thin
// border and a light shadow around the content view, and a black veil over
// the frame whose alpha is dimFactor (cards lower in the deck are dimmed).
// The content view lies above the veil. Main thread only.
class ZUNCardSkipCardView : public UIView {
public:
    ZUNCardSkipCardView();
    explicit ZUNCardSkipCardView(CGRect frame);

    const std::shared_ptr<UIView>& contentView() const { return contentView_; }
    // A different view replaces the current one (which leaves its superview).
    void setContentView(const std::shared_ptr<UIView>& view);

    const std::shared_ptr<UIPanGestureRecognizer>& panGestureRecognizer() const { return pan_; }
    // The previous recogniser leaves the card.
    void setPanGestureRecognizer(const std::shared_ptr<UIPanGestureRecognizer>& recognizer);

    bool showDeepShadow() const { return showDeepShadow_; }
    void setShowDeepShadow(bool show);
    // The flag is kept; the shadow changes at once either way.
    void setShowDeepShadow(bool show, bool animated);

    double dimFactor() const { return dimFactor_; }
    void setDimFactor(double dimFactor);

    // The light shadow the card always shows; the deep one looks the same.
    void updateShadow();
    void enableDeepShadow();
    void disableDeepShadow();

    const std::shared_ptr<UIView>& borderView() const { return borderView_; }
    const std::shared_ptr<UIView>& dimView() const { return dimView_; }

    void layoutSubviews() override;

private:
    void createComponents();

    std::shared_ptr<UIView> contentView_;
    std::shared_ptr<UIPanGestureRecognizer> pan_;
    bool showDeepShadow_ = false;
    double dimFactor_ = 0;
    std::shared_ptr<UIView> borderView_;
    std::shared_ptr<UIView> dimView_;
};
