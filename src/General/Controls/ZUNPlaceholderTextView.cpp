#include "General/Controls/ZUNPlaceholderTextView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"

std::shared_ptr<ZUNPlaceholderTextView> ZUNPlaceholderTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPlaceholderTextView>(frame);
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNPlaceholderTextView::ZUNPlaceholderTextView(CGRect frame) : ZUNWarningLengthFlowTextView(frame) {}

ZUNPlaceholderTextView::~ZUNPlaceholderTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    placeholder_.label()->removeFromSuperview();
}

void ZUNPlaceholderTextView::setupPlaceholderLabelForTextView() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNPlaceholderTextView>();
    center->addObserver(me, &ZUNPlaceholderTextView::zun_text_field_didBeginEditing,
                        UITextViewTextDidBeginEditingNotification, me);
    center->addObserver(me, &ZUNPlaceholderTextView::zun_text_field_didEndEditing,
                        UITextViewTextDidEndEditingNotification, me);
    center->addObserver(me, &ZUNPlaceholderTextView::zun_text_field_didChanged, UITextViewTextDidChangeNotification,
                        me);
}

void ZUNPlaceholderTextView::createPlaceholderLabel() {
    setupPlaceholderLabelForTextView();
    setLineFragmentPadding(0);
}

std::optional<std::string> ZUNPlaceholderTextView::placeholder() const {
    return placeholder_.label()->text();
}

void ZUNPlaceholderTextView::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_.label()->setText(std::move(placeholder));
    setNeedsLayout();
}

void ZUNPlaceholderTextView::setFont(std::shared_ptr<UIFont> font) {
    ZUNWarningLengthFlowTextView::setFont(font);
    placeholder_.label()->setFont(std::move(font));
    setNeedsLayout();
}

void ZUNPlaceholderTextView::zun_text_field_updatePlaceholderLabel(bool animated) {
    placeholder_.update(*this, animated);
}

void ZUNPlaceholderTextView::zun_text_field_didBeginEditing(const NSNotification&) {
    placeholder_.setEditing(true);
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderTextView::zun_text_field_didEndEditing(const NSNotification&) {
    placeholder_.setEditing(false);
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderTextView::zun_text_field_didChanged(const NSNotification&) {
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderTextView::willMoveToSuperview(UIView* newSuperview) {
    ZUNWarningLengthFlowTextView::willMoveToSuperview(newSuperview);
    placeholder_.hostWillMoveToSuperview(newSuperview);
}

void ZUNPlaceholderTextView::didMoveToSuperview() {
    ZUNWarningLengthFlowTextView::didMoveToSuperview();
    placeholder_.hostDidMoveToSuperview(*this);
}

void ZUNPlaceholderTextView::layoutSubviews() {
    ZUNWarningLengthFlowTextView::layoutSubviews();
    placeholder_.layout(*this);
}
