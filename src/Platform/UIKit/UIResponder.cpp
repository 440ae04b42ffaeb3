#include "Platform/UIKit/UIResponder.h"

namespace {
std::weak_ptr<UIResponder>& firstResponder() {
    static std::weak_ptr<UIResponder> responder;
    return responder;
}
}  // namespace

std::shared_ptr<UIResponder> UIResponder::nextResponder() const {
    return nullptr;
}

bool UIResponder::canBecomeFirstResponder() const {
    return false;
}

bool UIResponder::canResignFirstResponder() const {
    return true;
}

bool UIResponder::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder()) return false;
    if (auto current = firstResponder().lock()) {
        if (!current->resignFirstResponder()) return false;
        // The old responder may have handed the role on while resigning.
        if (firstResponder().lock() && firstResponder().lock() != current) return false;
    }
    firstResponder() = self<UIResponder>();
    return true;
}

bool UIResponder::resignFirstResponder() {
    if (!canResignFirstResponder()) return false;
    if (isFirstResponder()) firstResponder().reset();
    return true;
}

bool UIResponder::isFirstResponder() const {
    auto current = firstResponder().lock();
    return current && current.get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder() {
    return firstResponder().lock();
}

bool UIResponder::canPerformAction(const std::string&, const std::shared_ptr<NSObject>&) const {
    return false;
}

std::shared_ptr<UIResponder> UIResponder::targetForAction(const std::string& action,
                                                          const std::shared_ptr<NSObject>& sender) {
    if (canPerformAction(action, sender)) return self<UIResponder>();
    auto next = nextResponder();
    return next ? next->targetForAction(action, sender) : nullptr;
}

void UIResponder::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesBegan(touches, event);
}

void UIResponder::touchesMoved(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesMoved(touches, event);
}

void UIResponder::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesEnded(touches, event);
}

void UIResponder::touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) {
    if (auto next = nextResponder()) next->touchesCancelled(touches, event);
}

bool UIResponder::performAction(const std::string&, const std::shared_ptr<NSObject>&) {
    return false;
}
