#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"

#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/UILabel.h"

std::shared_ptr<ZUNWarningLengthFlowRichTextView> ZUNWarningLengthFlowRichTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNWarningLengthFlowRichTextView>(frame);
    view->createTextViewComponents();
    view->createComponents();
    return view;
}

ZUNWarningLengthFlowRichTextView::ZUNWarningLengthFlowRichTextView(CGRect frame) : TextView(frame) {}

ZUNWarningLengthFlowRichTextView::~ZUNWarningLengthFlowRichTextView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNWarningLengthFlowRichTextView::createComponents() {
    badge_ = std::make_unique<ZUNLengthWarningBadge>(*this);
    setAllowsPasteImage(false);
    setAllowsPasteAttributedString(false);
    setAllowsCopyAttributedString(false);
    auto me = self<ZUNWarningLengthFlowRichTextView>();
    NSNotificationCenter::defaultCenter()->addObserver(me, &ZUNWarningLengthFlowRichTextView::textViewTextChanged,
                                                       TextViewTextDidChangeNotification, me);
}

void ZUNWarningLengthFlowRichTextView::setLengthThreshold(std::int64_t threshold) {
    if (badge_->setLengthThreshold(threshold)) updateUI();
}

void ZUNWarningLengthFlowRichTextView::setText(std::optional<std::string> text) {
    TextView::setText(std::move(text));
    updateUI();
}

void ZUNWarningLengthFlowRichTextView::setAttributedText(std::shared_ptr<NSAttributedString> text) {
    TextView::setAttributedText(std::move(text));
    updateUI();
}

void ZUNWarningLengthFlowRichTextView::setFont(std::shared_ptr<UIFont> font) {
    TextView::setFont(font);
    if (!badge_) return;
    badge_->setFont(std::move(font));
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowRichTextView::setBounds(CGRect bounds) {
    TextView::setBounds(bounds);
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowRichTextView::setTextContainerInset(UIEdgeInsets inset) {
    TextView::setTextContainerInset(inset);
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowRichTextView::textViewTextChanged(const NSNotification&) {
    updateUI();
}

void ZUNWarningLengthFlowRichTextView::updateUI() {
    if (badge_) badge_->update(*this, attributedText()->string());
}

void ZUNWarningLengthFlowRichTextView::updateWarningLabelFrame() {
    if (badge_) badge_->updateFrame(*this);
}

void ZUNWarningLengthFlowRichTextView::layoutSubviews() {
    TextView::layoutSubviews();
    updateWarningLabelFrame();
}

void ZUNWarningLengthFlowRichTextView::contentOffsetDidChange() {
    TextView::contentOffsetDidChange();
    updateWarningLabelFrame();
}
