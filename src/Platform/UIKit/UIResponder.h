#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIEvent;
class UITouch;

// An object in the responder chain. One responder at a time is the first
// responder (the one that receives keyboard input).
class UIResponder : public NSObject {
public:
    // The next object in the chain: a view's superview (or its view
    // controller), a window's application. Default null.
    virtual std::shared_ptr<UIResponder> nextResponder() const;

    virtual bool canBecomeFirstResponder() const;  // default false
    virtual bool canResignFirstResponder() const;  // default true
    // Asks the current first responder to resign first; answers false when
    // this responder cannot become first responder or the current one does
    // not resign. True when it already is.
    virtual bool becomeFirstResponder();
    // Answers false when canResignFirstResponder() is false; true otherwise
    // (also when it was not first responder).
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;

    // The current first responder, or null.
    static std::shared_ptr<UIResponder> currentFirstResponder();

    // Whether the responder handles an edit-menu action ("copy:", "paste:",
    // …) now; default false (the chain is asked next).
    virtual bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const;
    // The responder that handles the action: this one when canPerformAction
    // answers yes, else the next responder's answer; null at the chain's end.
    std::shared_ptr<UIResponder> targetForAction(const std::string& action, const std::shared_ptr<NSObject>& sender);
    // Runs an action sent through the chain (an edit-menu entry, …) on this
    // responder; answers whether it did. Default: nothing (false).
    virtual bool performAction(const std::string& action, const std::shared_ptr<NSObject>& sender);

    // Raw touches (PlatformTouchSimulator delivers them to the view each
    // touch began in, unless a control tracks it). The default passes them
    // to the next responder, as the device does.
    using Touches = std::vector<std::shared_ptr<UITouch>>;
    virtual void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesMoved(const Touches& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event);
    virtual void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event);
};
