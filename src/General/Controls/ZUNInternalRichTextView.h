#pragma once
#include <memory>

#include "General/Controls/ZUNPlaceholderRichTextView.h"
#include "Platform/Foundation/PassKey.h"

class ZUNCharacterLimitRichTextView;
class ZUNRichTextViewDelegate;

// The rich-text view a ZUNCharacterLimitRichTextView embeds: a screen's
// delegate set on it sits behind a ZUNRichTextViewDelegate. Main thread only.
class ZUNInternalRichTextView : public ZUNPlaceholderRichTextView {
public:
    static std::shared_ptr<ZUNInternalRichTextView> initWithFrame(CGRect frame);
    ZUNInternalRichTextView(PassKey<ZUNInternalRichTextView>, CGRect frame);

    std::shared_ptr<ZUNCharacterLimitRichTextView> owner() const { return owner_.lock(); }
    void setOwner(const std::shared_ptr<ZUNCharacterLimitRichTextView>& owner);
    const std::shared_ptr<ZUNRichTextViewDelegate>& delegateProxy() const { return delegateProxy_; }

    // Wraps the screen's delegate in a new forwarder and installs that;
    // delegate() answers the screen's delegate.
    void setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) override;
    std::shared_ptr<UITextViewDelegate> delegate() const;

private:
    std::weak_ptr<ZUNCharacterLimitRichTextView> owner_;
    std::shared_ptr<ZUNRichTextViewDelegate> delegateProxy_;
};
