#include "General/Controls/ZUNPlaceholderRichTextView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNPlaceholderRichTextView> ZUNPlaceholderRichTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNPlaceholderRichTextView>(PassKey<ZUNPlaceholderRichTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNPlaceholderRichTextView::ZUNPlaceholderRichTextView(CGRect frame) : ZUNFloatingPlaceholderTextView(frame) {}

ZUNPlaceholderRichTextView::ZUNPlaceholderRichTextView(PassKey<ZUNPlaceholderRichTextView>, CGRect frame)
    : ZUNPlaceholderRichTextView(frame) {}
