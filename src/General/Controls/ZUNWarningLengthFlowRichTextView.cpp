#include "General/Controls/ZUNWarningLengthFlowRichTextView.h"

std::shared_ptr<ZUNWarningLengthFlowRichTextView> ZUNWarningLengthFlowRichTextView::initWithFrame(CGRect frame) {
    auto view = std::make_shared<ZUNWarningLengthFlowRichTextView>(PassKey<ZUNWarningLengthFlowRichTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    return view;
}

ZUNWarningLengthFlowRichTextView::ZUNWarningLengthFlowRichTextView(CGRect frame) : ZUNLengthWarningTextView(frame) {}

ZUNWarningLengthFlowRichTextView::ZUNWarningLengthFlowRichTextView(PassKey<ZUNWarningLengthFlowRichTextView>,
                                                                   CGRect frame)
    : ZUNWarningLengthFlowRichTextView(frame) {}
