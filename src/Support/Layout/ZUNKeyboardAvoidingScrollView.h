#pragma once

#include <memory>

#include "Platform/UIKit/UIScrollView.h"

class NSNotification;

// A scroll view that keeps its first responder above the keyboard: while the
// keyboard covers part of it, that height is added to its bottom content and
// indicator insets (taken off again when the keyboard goes, so insets set by
// others stay), and the input being edited inside it is scrolled to the
// middle of the part left visible (as far as the content allows), inside the
// keyboard's own animation. An input that begins editing while the keyboard
// is up is scrolled to likewise. It listens only while it is in a window.
// Main thread only.
class ZUNKeyboardAvoidingScrollView : public UIScrollView {
public:
    explicit ZUNKeyboardAvoidingScrollView(CGRect frame = CGRectZero);
    ~ZUNKeyboardAvoidingScrollView() override;

    // The height the keyboard covers now, added to the bottom insets.
    CGFloat keyboardCoveredHeight() const { return covered_; }
    // Scrolls the first responder inside this view into the visible part;
    // nothing without one.
    void scrollToActiveInput(bool animated);

    void didMoveToWindow() override;

private:
    void keyboardWillChangeFrame(const NSNotification& notification);
    void inputDidBeginEditing(const NSNotification& notification);
    void cover(CGFloat height);

    bool observing_ = false;
    CGFloat covered_ = 0;
};
