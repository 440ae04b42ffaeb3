#pragma once
#include <memory>
#include <optional>

#include "Platform/UIKit/UIView.h"

class UIEvent;

// What the next responder of a ZUNNextResponderDelegatedView may decide for
// it. Both questions are optional: nullopt means "not answered here", and the
// view then gives the standard answer.
class ZUNNextResponderDelegateEligible {
public:
    virtual ~ZUNNextResponderDelegateEligible() = default;
    // point in the view's coordinates.
    virtual std::optional<bool> pointInside(CGPoint, const std::shared_ptr<UIEvent>&) { return std::nullopt; }
    virtual std::optional<std::shared_ptr<UIView>> hitTest(CGPoint, const std::shared_ptr<UIEvent>&) {
        return std::nullopt;
    }
};

// A plain view whose touch area its next responder (the controller whose
// root view it is) decides, so parts a controller shows outside its root
// view's bounds (a strip above an input bar, a dismiss area) still take
// touches while touches elsewhere go to the views behind. Main thread only.
class ZUNNextResponderDelegatedView : public UIView {
public:
    explicit ZUNNextResponderDelegatedView(CGRect frame = CGRectZero) : UIView(frame) {}

    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

private:
    std::shared_ptr<ZUNNextResponderDelegateEligible> eligibleNextResponder() const;
};
