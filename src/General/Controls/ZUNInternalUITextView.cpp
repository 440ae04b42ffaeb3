#include "General/Controls/ZUNInternalUITextView.h"

#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNUITextViewDelegate.h"

std::shared_ptr<ZUNInternalUITextView> ZUNInternalUITextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNInternalUITextView>(PassKey<ZUNInternalUITextView>(), frame);
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNInternalUITextView::ZUNInternalUITextView(PassKey<ZUNInternalUITextView>, CGRect frame)
    : ZUNPlaceholderTextView(frame) {}

void ZUNInternalUITextView::setOwner(const std::shared_ptr<ZUNCharacterLimitTextView>& owner) {
    owner_ = owner;
}

void ZUNInternalUITextView::setDelegate(const std::shared_ptr<UITextViewDelegate>& delegate) {
    UITextView::setDelegate(nullptr);
    delegateProxy_ = ZUNUITextViewDelegate::initWithInternalDelegate(delegate, owner());
    UITextView::setDelegate(delegateProxy_);
}

std::shared_ptr<UITextViewDelegate> ZUNInternalUITextView::delegate() const {
    return delegateProxy_ ? delegateProxy_->internalDelegate() : nullptr;
}
