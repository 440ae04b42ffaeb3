#pragma once
#include <memory>

#include "General/Controls/ZUNPlaceholderTextView.h"
#include "Platform/Foundation/PassKey.h"

class ZUNCharacterLimitTextView;
class ZUNUITextViewDelegate;

// The text view a ZUNCharacterLimitTextView embeds: a screen's delegate set
// on it sits behind a ZUNUITextViewDelegate that also recolours the owning
// control's bottom line. Main thread only.
class ZUNInternalUITextView : public ZUNPlaceholderTextView {
public:
    static std::shared_ptr<ZUNInternalUITextView> initWithFrame(CGRect frame);
    ZUNInternalUITextView(PassKey<ZUNInternalUITextView>, CGRect frame);

    std::shared_ptr<ZUNCharacterLimitTextView> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<ZUNCharacterLimitTextView>& owner);
    const std::shared_ptr<ZUNUITextViewDelegate>& delegateProxy() const { return delegateProxy_; }

    // Wraps the screen's delegate in a new forwarder and installs that;
    // delegate() answers the screen's delegate.
    void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) override;
    std::shared_ptr<UITextViewDelegate> delegate() const;

private:
    std::weak_ptr<ZUNCharacterLimitTextView> owner_;
    std::shared_ptr<ZUNUITextViewDelegate> delegateProxy_;
};
