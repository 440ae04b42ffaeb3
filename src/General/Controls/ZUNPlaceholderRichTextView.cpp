#include "General/Controls/ZUNPlaceholderRichTextView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"

std::shared_ptr<ZUNPlaceholderRichTextView> ZUNPlaceholderRichTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPlaceholderRichTextView>(frame);
    view->createTextViewComponents();
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNPlaceholderRichTextView::ZUNPlaceholderRichTextView(CGRect frame) : ZUNWarningLengthFlowRichTextView(frame) {}

ZUNPlaceholderRichTextView::~ZUNPlaceholderRichTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    placeholder_.label()->removeFromSuperview();
}

void ZUNPlaceholderRichTextView::setupPlaceholderLabelForTextView() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNPlaceholderRichTextView>();
    center->addObserver(me, &ZUNPlaceholderRichTextView::zun_text_field_didBeginEditing,
                        TextViewTextDidBeginEditingNotification, me);
    center->addObserver(me, &ZUNPlaceholderRichTextView::zun_text_field_didEndEditing,
                        TextViewTextDidEndEditingNotification, me);
    center->addObserver(me, &ZUNPlaceholderRichTextView::zun_text_field_didChanged, TextViewTextDidChangeNotification,
                        me);
}

void ZUNPlaceholderRichTextView::createPlaceholderLabel() {
    setupPlaceholderLabelForTextView();
}

std::optional<std::string> ZUNPlaceholderRichTextView::placeholder() const {
    return placeholder_.label()->text();
}

void ZUNPlaceholderRichTextView::setPlaceholder(std::optional<std::string> placeholder) {
    placeholder_.label()->setText(std::move(placeholder));
    setNeedsLayout();
}

void ZUNPlaceholderRichTextView::setFont(std::shared_ptr<UIFont> font) {
    ZUNWarningLengthFlowRichTextView::setFont(font);
    placeholder_.label()->setFont(std::move(font));
    setNeedsLayout();
}

void ZUNPlaceholderRichTextView::zun_text_field_updatePlaceholderLabel(bool animated) {
    placeholder_.update(*this, animated);
}

void ZUNPlaceholderRichTextView::zun_text_field_didBeginEditing(const NSNotification&) {
    placeholder_.setEditing(true);
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderRichTextView::zun_text_field_didEndEditing(const NSNotification&) {
    placeholder_.setEditing(false);
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderRichTextView::zun_text_field_didChanged(const NSNotification&) {
    zun_text_field_updatePlaceholderLabel(true);
}

void ZUNPlaceholderRichTextView::willMoveToSuperview(UIView* newSuperview) {
    ZUNWarningLengthFlowRichTextView::willMoveToSuperview(newSuperview);
    placeholder_.hostWillMoveToSuperview(newSuperview);
}

void ZUNPlaceholderRichTextView::didMoveToSuperview() {
    ZUNWarningLengthFlowRichTextView::didMoveToSuperview();
    placeholder_.hostDidMoveToSuperview(*this);
}

void ZUNPlaceholderRichTextView::layoutSubviews() {
    ZUNWarningLengthFlowRichTextView::layoutSubviews();
    placeholder_.layout(*this);
}
