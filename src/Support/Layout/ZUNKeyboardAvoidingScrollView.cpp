/*
 * Turns keyboard notifications into bottom insets and scroll offsets. Entering a window registers
 * the observers; leaving it removes them and takes the added inset off. A frame change works out
 * the overlap and, inside an animation, applies it through cover() before scrolling to the input.
 * covered_, the height now included in the insets, is what these paths share.
 */
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIResponder.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"

ZUNKeyboardAvoidingScrollView::ZUNKeyboardAvoidingScrollView(CGRect frame) : UIScrollView(frame) {}

ZUNKeyboardAvoidingScrollView::~ZUNKeyboardAvoidingScrollView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNKeyboardAvoidingScrollView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    ZUN_ASSERT_MAIN_THREAD();
    auto center = NSNotificationCenter::defaultCenter();
    // observing_ keeps a move straight from one window to another from registering the observers
    // twice.
    if (window() && !observing_) {
        const auto me = self<ZUNKeyboardAvoidingScrollView>();
        center->addObserver(me, &ZUNKeyboardAvoidingScrollView::keyboardWillChangeFrame,
                            UIKeyboardWillChangeFrameNotification);
        center->addObserver(me, &ZUNKeyboardAvoidingScrollView::inputDidBeginEditing,
                            UITextFieldTextDidBeginEditingNotification);
        center->addObserver(me, &ZUNKeyboardAvoidingScrollView::inputDidBeginEditing,
                            UITextViewTextDidBeginEditingNotification);
        observing_ = true;
        // Shown while the keyboard is up already (pushed over an input).
        if (PlatformKeyboard::isVisible()) {
            const CGRect keyboard = PlatformKeyboard::frame();
            const CGRect visible = convertRect(bounds(), nullptr);
            // With the view at y 100 to 800, a keyboard top at 500 covers 300, one at 50 covers
            // the whole 700, and one at 900 gives -100, raised to 0.
            cover(std::max<CGFloat>(0, CGRectGetMaxY(visible) - std::max(keyboard.origin.y, visible.origin.y)));
        }
    } else if (!window() && observing_) {
        center->removeObserver(this);
        observing_ = false;
        // No frame change is heard from here on, so the inset has to come off now.
        cover(0);
    }
}

void ZUNKeyboardAvoidingScrollView::keyboardWillChangeFrame(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!window()) return;
    const Json& info = notification.userInfo();
    const auto end = info.find(UIKeyboardFrameEndUserInfoKey);
    if (end == info.end()) return;
    const CGRect keyboard = PlatformKeyboard::rectFromValue(*end);
    const CGRect visible = convertRect(bounds(), nullptr);
    CGFloat covered = 0;
    // Both tests are needed: a keyboard wholly below the view or wholly above it covers nothing.
    if (CGRectGetMinY(keyboard) < CGRectGetMaxY(visible) && CGRectGetMaxY(keyboard) > CGRectGetMinY(visible))
        covered = CGRectGetMaxY(visible) - std::max(CGRectGetMinY(keyboard), CGRectGetMinY(visible));
    double duration = PlatformKeyboard::kAnimationDuration;
    if (const auto d = info.find(UIKeyboardAnimationDurationUserInfoKey); d != info.end() && d->is_number())
        duration = d->get<double>();
    const auto me = self<ZUNKeyboardAvoidingScrollView>();
    UIView::animateWithDuration(duration, [me, covered] {
        me->cover(covered);
        // Runs after cover() because the scroll reads the new insets; unanimated, as the
        // surrounding block already animates it.
        if (covered > 0) me->scrollToActiveInput(false);
    });
}

void ZUNKeyboardAvoidingScrollView::inputDidBeginEditing(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (covered_ > 0) scrollToActiveInput(true);
}

void ZUNKeyboardAvoidingScrollView::cover(CGFloat height) {
    if (height == covered_) return;
    UIEdgeInsets inset = contentInset();
    // Only the difference is applied: a bottom inset of 320, 300 of it the keyboard's, becomes 360
    // when the height goes to 340, and the other 20 survive.
    inset.bottom += height - covered_;
    setContentInset(inset);
    UIEdgeInsets indicators = scrollIndicatorInsets();
    indicators.bottom += height - covered_;
    setScrollIndicatorInsets(indicators);
    covered_ = height;
    // Without the keyboard the offset comes back into the resting range.
    if (height == 0) setContentOffset(clampedContentOffset(contentOffset()));
}

void ZUNKeyboardAvoidingScrollView::scrollToActiveInput(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    auto input = std::dynamic_pointer_cast<UIView>(UIResponder::currentFirstResponder());
    if (!input || !input->isDescendantOfView(self<UIView>())) return;
    // Pending layout would leave the input's rectangle out of date.
    layoutIfNeeded();
    const CGRect rect = input->convertRect(input->bounds(), self<UIView>());
    const UIEdgeInsets inset = contentInset();
    // A height of 600 with a bottom inset of 300 leaves 300. An input 40 high at y 500 gets a
    // margin of 130, so the offset is 370 before clamping.
    const CGFloat visibleHeight = bounds().size.height - inset.top - inset.bottom;
    // The input in the middle of what the keyboard leaves, its top kept in
    // view when it is taller than that.
    CGFloat y = CGRectGetMinY(rect) - inset.top - std::max<CGFloat>(0, (visibleHeight - rect.size.height) / 2);
    const CGPoint target = clampedContentOffset(CGPointMake(contentOffset().x, y));
    if (target != contentOffset()) setContentOffset(target, animated);
}
