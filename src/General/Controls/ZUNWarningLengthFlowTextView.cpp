/*
 * Creates the plain text view through a factory that runs the shared set-up after construction.
 */
#include "General/Controls/ZUNWarningLengthFlowTextView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNWarningLengthFlowTextView> ZUNWarningLengthFlowTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNWarningLengthFlowTextView>(PassKey<ZUNWarningLengthFlowTextView>(), frame);
    // Can't move into the constructor, where the object has no shared pointer to itself yet.
    view->createComponents();
    return view;
}

ZUNWarningLengthFlowTextView::ZUNWarningLengthFlowTextView(CGRect frame) : ZUNLengthWarningTextView(frame) {}

ZUNWarningLengthFlowTextView::ZUNWarningLengthFlowTextView(PassKey<ZUNWarningLengthFlowTextView>, CGRect frame)
    : ZUNWarningLengthFlowTextView(frame) {}
