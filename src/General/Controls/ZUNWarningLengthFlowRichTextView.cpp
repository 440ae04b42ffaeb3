/*
 * Creates the view in two stages: construction first, then the set-up calls made by the factory
 * once a shared pointer owns the object.
 */
#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNWarningLengthFlowRichTextView> ZUNWarningLengthFlowRichTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNWarningLengthFlowRichTextView>(PassKey<ZUNWarningLengthFlowRichTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    return view;
}

ZUNWarningLengthFlowRichTextView::ZUNWarningLengthFlowRichTextView(CGRect frame) : ZUNLengthWarningTextView(frame) {}

// Public so that make_shared can reach it; the key argument keeps callers on the factory.
ZUNWarningLengthFlowRichTextView::ZUNWarningLengthFlowRichTextView(PassKey<ZUNWarningLengthFlowRichTextView>,
                                                                   CGRect frame)
    : ZUNWarningLengthFlowRichTextView(frame) {}
