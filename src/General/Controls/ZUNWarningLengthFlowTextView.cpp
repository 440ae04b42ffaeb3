#include "General/Controls/ZUNWarningLengthFlowTextView.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"

std::shared_ptr<ZUNWarningLengthFlowTextView> ZUNWarningLengthFlowTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNWarningLengthFlowTextView>(frame);
    view->createComponents();
    return view;
}

ZUNWarningLengthFlowTextView::ZUNWarningLengthFlowTextView(CGRect frame) : UITextView(frame) {}

ZUNWarningLengthFlowTextView::~ZUNWarningLengthFlowTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNWarningLengthFlowTextView::createComponents() {
    badge_ = std::make_unique<ZUNLengthWarningBadge>(*this);
    auto me = self<ZUNWarningLengthFlowTextView>();
    NSNotificationCenter::defaultCenter()->addObserver(me, &ZUNWarningLengthFlowTextView::textViewTextChanged,
                                                       UITextViewTextDidChangeNotification, me);
}

void ZUNWarningLengthFlowTextView::setLengthThreshold(std::int64_t threshold) {
    if (badge_->setLengthThreshold(threshold)) updateUI();
}

void ZUNWarningLengthFlowTextView::setText(std::optional<std::string> text) {
    UITextView::setText(std::move(text));
    updateUI();
}

void ZUNWarningLengthFlowTextView::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    UITextView::setAttributedText(std::move(text));
    updateUI();
}

void ZUNWarningLengthFlowTextView::setFont(std::shared_ptr<UIFont> font) {
    UITextView::setFont(font);
    if (!badge_) return;
    badge_->setFont(std::move(font));
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowTextView::setBounds(CGRect bounds) {
    UITextView::setBounds(bounds);
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowTextView::setTextContainerInset(UIEdgeInsets inset) {
    UITextView::setTextContainerInset(inset);
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowTextView::textViewTextChanged(const NSNotification&) {
    updateUI();
}

void ZUNWarningLengthFlowTextView::updateUI() {
    if (badge_) badge_->update(*this, text());
}

void ZUNWarningLengthFlowTextView::updateWarningLabelFrame() {
    if (badge_) badge_->updateFrame(*this);
}

void ZUNWarningLengthFlowTextView::layoutSubviews() {
    UITextView::layoutSubviews();
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowTextView::contentOffsetDidChange() {
    UITextView::contentOffsetDidChange();
    updateWarningLabelFrame();
}
