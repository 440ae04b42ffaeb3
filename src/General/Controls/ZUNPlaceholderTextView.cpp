#include "General/Controls/ZUNPlaceholderTextView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNPlaceholderTextView> ZUNPlaceholderTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNPlaceholderTextView>(PassKey<ZUNPlaceholderTextView>(), frame);
    view->createComponents();
    view->createPlaceholderLabel();
    return view;
}

ZUNPlaceholderTextView::ZUNPlaceholderTextView(CGRect frame) : ZUNFloatingPlaceholderTextView(frame) {}

ZUNPlaceholderTextView::ZUNPlaceholderTextView(PassKey<ZUNPlaceholderTextView>, CGRect frame)
    : ZUNPlaceholderTextView(frame) {}
