#pragma once
#include <memory>

#include "General/Controls/ZUNUITextViewDelegate.h"

// The forwarder of the rich-text control: the rich-text view speaks the
// platform's text-view delegate protocol, so it behaves as
// ZUNUITextViewDelegate (every message passed on; begin and end of editing
// redraw the owning control and recolour its bottom line).
class ZUNRichTextViewDelegate : public ZUNUITextViewDelegate {
public:
    static std::shared_ptr<ZUNRichTextViewDelegate> initWithInternalDelegate(
        const std::shared_ptr<UITextViewDelegate>& internalDelegate,
        const std::shared_ptr<ZUNCharacterLimitTextViewContainer>& owner) {
        return std::make_shared<ZUNRichTextViewDelegate>(internalDelegate, owner);
    }
    using ZUNUITextViewDelegate::ZUNUITextViewDelegate;
};
