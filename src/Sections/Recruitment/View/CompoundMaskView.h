#pragma once
#include <array>
#include <memory>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UIView.h"

class UIColor;

// Four plain views that together cover a superview except for one
// rectangular hole (offRect, in the superview's coordinates), each catching
// taps for a target. Layout with the superview's frame size W × H and the
// hole (x, y, w, h): left (0, 0, x, H), right (x + w, 0, W − x − w, H), top
// (x, 0, w, y), bottom (x, y + h, w, H − y − h). The superview and the
// target are held weakly. Main thread only.
class CompoundMaskView : public NSObject {
public:
    CompoundMaskView();

    // Keeps the superview and the hole, adds the four pieces and lays them out.
    void AddToSuperView(const std::shared_ptr<UIView>& superview, CGRect offRect);
    // Places the pieces; nothing without a superview.
    void setNeedsLayout();
    // Stores the action and gives every piece without one a tap recogniser
    // for target and action (so set target first).
    void setSelector(UIGestureRecognizer::Action selector);
    // Takes each piece's recogniser off it.
    void removeGestureRecognizer();
    // Removes the four pieces from their superview and lets them go.
    void removeFromSuperview();

    std::weak_ptr<NSObject> target;
    CGRect offRect = CGRectZero;
    std::shared_ptr<UIColor> backgroundColor;

    // left, right, top, bottom (null after removeFromSuperview).
    const std::array<std::shared_ptr<UIView>, 4>& pieces() const { return pieces_; }

private:
    std::array<std::shared_ptr<UIView>, 4> pieces_;
    std::array<std::shared_ptr<UIGestureRecognizer>, 4> recognizers_;
    std::weak_ptr<UIView> superview_;
    UIGestureRecognizer::Action selector_;
};
