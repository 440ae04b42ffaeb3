#include "General/Controls/ZUNForwardingActionTextView.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

std::shared_ptr<ZUNForwardingActionTextView> ZUNForwardingActionTextView::initWithFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    auto view = std::make_shared<ZUNForwardingActionTextView>(PassKey<ZUNForwardingActionTextView>(), frame);
    view->createTextViewComponents();
    view->createComponents();
    return view;
}

ZUNForwardingActionTextView::ZUNForwardingActionTextView(PassKey<ZUNForwardingActionTextView>, CGRect frame)
    : TextView(frame) {}

void ZUNForwardingActionTextView::createComponents() {
    ZUN_ASSERT_MAIN_THREAD();
    setAllowsPasteImage(false);
    setAllowsPasteAttributedString(false);
    setAllowsCopyAttributedString(false);
}

std::shared_ptr<UIResponder> ZUNForwardingActionTextView::forwardedTarget(
    const std::string& action, const std::shared_ptr<NSObject>& sender) const {
    auto responder = forwardingResponder_.lock();
    if (!responder) return nullptr;
    if (responder->canPerformAction(action, sender)) return responder;
    auto next = responder->nextResponder();
    return next ? next->targetForAction(action, sender) : nullptr;
}

std::shared_ptr<UIResponder> ZUNForwardingActionTextView::targetForAction(const std::string& action,
                                                                          const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!forwardingResponder_.lock()) return TextView::targetForAction(action, sender);
    return forwardedTarget(action, sender);
}

bool ZUNForwardingActionTextView::canPerformAction(const std::string& action,
                                                   const std::shared_ptr<NSObject>& sender) const {
    if (!forwardingResponder_.lock()) return TextView::canPerformAction(action, sender);
    return forwardedTarget(action, sender) != nullptr;
}

bool ZUNForwardingActionTextView::performAction(const std::string& action, const std::shared_ptr<NSObject>& sender) {
    if (!forwardingResponder_.lock()) return TextView::performAction(action, sender);
    auto target = forwardedTarget(action, sender);
    return target && target->performAction(action, sender);
}
