/*
 * Builds the embedded rich text view and keeps a forwarding delegate between it and the screen's
 * delegate. The factory constructs the view first and then runs the creation steps, when the
 * object already has a shared owner.
 */
#include "General/Controls/ZUNInternalRichTextView.h"

#include "General/Controls/ZUNCharacterLimitRichTextView.h"
#include "General/Controls/ZUNRichTextViewDelegate.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNInternalRichTextView> ZUNInternalRichTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNInternalRichTextView>(PassKey<ZUNInternalRichTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNInternalRichTextView::ZUNInternalRichTextView(PassKey<ZUNInternalRichTextView>, CGRect frame)
    : ZUNPlaceholderRichTextView(frame) {}

void ZUNInternalRichTextView::setOwner(const std::shared_ptr<ZUNCharacterLimitRichTextView>& owner) {
    ZUN_ASSERT_MAIN_THREAD();
    owner_ = owner;
}

// The owner is read here, once per forwarder, so setOwner() has to come first; setting it later
// does not reach a forwarder already installed.
void ZUNInternalRichTextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) {
    // Detaches the old forwarder before the assignment below drops this view's reference to it.
    UITextView::setDelegate(nullptr);
    delegateProxy_ = ZUNRichTextViewDelegate::initWithInternalDelegate(delegate, owner());
    UITextView::setDelegate(delegateProxy_);
}

std::shared_ptr<UITextViewDelegate> ZUNInternalRichTextView::delegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    return delegateProxy_ ? delegateProxy_->internalDelegate() : nullptr;
}
