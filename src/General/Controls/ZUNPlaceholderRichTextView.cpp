#include "General/Controls/ZUNPlaceholderRichTextView.h"

std::shared_ptr<ZUNPlaceholderRichTextView> ZUNPlaceholderRichTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNPlaceholderRichTextView>(PassKey<ZUNPlaceholderRichTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNPlaceholderRichTextView::ZUNPlaceholderRichTextView(CGRect frame) : ZUNFloatingPlaceholderTextView(frame) {}

ZUNPlaceholderRichTextView::ZUNPlaceholderRichTextView(PassKey<ZUNPlaceholderRichTextView>, CGRect frame)
    : ZUNPlaceholderRichTextView(frame) {}
