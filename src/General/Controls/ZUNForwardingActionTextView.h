#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Support/RichText/TextView.h"

// The chat input: a rich-text view whose edit-menu actions can be handed to
// another responder (a long-pressed message cell) while the input keeps the
// keyboard. With a forwardingResponder, an action goes to that responder
// when it can perform it, else to what its next responder's chain answers;
// the text view's own actions are not offered meanwhile. Only plain text is
// pasted and copied. Make it with initWithFrame. Main thread only.
class ZUNForwardingActionTextView : public TextView {
public:
    static std::shared_ptr<ZUNForwardingActionTextView> initWithFrame(CGRect frame);
    ZUNForwardingActionTextView(PassKey<ZUNForwardingActionTextView>, CGRect frame);

    void createComponents();

    std::shared_ptr<UIResponder> forwardingResponder() const { return forwardingResponder_.lock(); }
    void setForwardingResponder(const std::shared_ptr<UIResponder>& responder) { forwardingResponder_ = responder; }

    // The responder lookup: without a forwarding responder the platform's
    // (this view, then its chain).
    std::shared_ptr<UIResponder> targetForAction(const std::string& action, const std::shared_ptr<NSObject>& sender);

    // The edit menu asks the first responder (this view); with a forwarding
    // responder both answer for, and run the action on, the forwarded target.
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>& sender) const override;
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) override;

private:
    std::shared_ptr<UIResponder> forwardedTarget(const std::string& action,
                                                 const std::shared_ptr<NSObject>& sender) const;

    std::weak_ptr<UIResponder> forwardingResponder_;
};
