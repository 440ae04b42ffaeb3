/*
 * Makes the embedded plain text view in two stages, construction and then its components and
 * placeholder, and routes its delegate through a forwarder. Reading delegate() unwraps that
 * forwarder, so callers get back what they set.
 */
#include "General/Controls/ZUNInternalUITextView.h"

#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNUITextViewDelegate.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNInternalUITextView> ZUNInternalUITextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNInternalUITextView>(PassKey<ZUNInternalUITextView>(), frame);
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNInternalUITextView::ZUNInternalUITextView(PassKey<ZUNInternalUITextView>, CGRect frame)
    : ZUNPlaceholderTextView(frame) {}

void ZUNInternalUITextView::setOwner(const std::shared_ptr<ZUNCharacterLimitTextView>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    owner_ = owner;
}

// Call setOwner() before this: the new forwarder receives whatever owner() gives now, which is
// null if none was set or it has gone.
void ZUNInternalUITextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) {
    // The base must let go of the previous forwarder before delegateProxy_ is replaced.
    UITextView::setDelegate(nullptr);
    delegateProxy_ = ZUNUITextViewDelegate::initWithInternalDelegate(delegate, owner());
    UITextView::setDelegate(delegateProxy_);
}

std::shared_ptr<UITextViewDelegate> ZUNInternalUITextView::delegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    return delegateProxy_ ? delegateProxy_->internalDelegate() : nullptr;
}
