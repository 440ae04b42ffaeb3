#pragma once

#include "Platform/UIKit/UIView.h"

// A view that, while hollow, takes touches only inside its solid rectangle
// (its own coordinates) and lets every other touch through to the views
// behind it; while not hollow it behaves as any view. Main thread only.
class ZUNHollowView : public UIView {
public:
    using UIView::UIView;

    bool isHollow() const { return hollow_; }
    void setHollow(bool hollow) { hollow_ = hollow; }
    CGRect solidRect() const { return solidRect_; }
    void setSolidRect(CGRect rect) { solidRect_ = rect; }

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    bool hollow_ = false;
    CGRect solidRect_{};
};
