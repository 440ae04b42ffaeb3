// UIView's input hooks: gesture recognisers and ending editing.
#include <algorithm>

#include "Platform/UIKit/PlatformTextInput.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIView.h"

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto old = recognizer->view(); old && old.get() != this) old->removeGestureRecognizer(recognizer);
    if (std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer) != gestureRecognizers_.end())
        return;
    gestureRecognizers_.push_back(recognizer);
    recognizer->setView(self<UIView>());
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    auto found = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (found == gestureRecognizers_.end()) return;
    gestureRecognizers_.erase(found);
    recognizer->setView(nullptr);
}

bool UIView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    // An enabled control keeps single taps for itself when the recogniser
    // belongs to another view; so does an editable text view, whose own tap
    // recogniser (the deepest) takes them on the device.
    auto control = dynamic_cast<UIControl*>(this);
    auto textView = dynamic_cast<UITextView*>(this);
    const bool keepsTaps = control ? control->isEnabled() : textView && textView->isEditable();
    if (!keepsTaps || recognizer->view().get() == this) return true;
    auto tap = std::dynamic_pointer_cast<UITapGestureRecognizer>(recognizer);
    return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}

bool UIView::endEditing(bool force) {
    auto responder = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    if (!responder || !responder->isDescendantOfView(self<UIView>())) return true;
    if (force) {
        PlatformTextInput::ForcedEnd forced;
        responder->resignFirstResponder();
    } else {
        responder->resignFirstResponder();
    }
    return !responder->isFirstResponder();
}
