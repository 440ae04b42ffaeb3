#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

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
};
