#include <gtest/gtest.h>

#include <memory>

#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Support/Layout/ZUNKeyboardAvoidingScrollView.h"

namespace {

using KeyboardAvoidingScrollView = PlatformTest;

// A full-screen form 2,000 points tall with a field low on it (under the keyboard at rest) and one near
// its head, under a 10-point bottom inset its owner set.
struct Form {
    CGRect screen = UIScreen::mainScreen()->bounds();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(screen);
    std::shared_ptr<ZUNKeyboardAvoidingScrollView> scroll = std::make_shared<ZUNKeyboardAvoidingScrollView>(screen);
    std::shared_ptr<UITextField> low = std::make_shared<UITextField>(CGRectMake(20, 900, 280, 40));
    std::shared_ptr<UITextField> high = std::make_shared<UITextField>(CGRectMake(20, 40, 280, 40));
    Form() {
        auto root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->view()->addSubview(scroll);
        scroll->addSubview(low);
        scroll->addSubview(high);
        scroll->setContentSize(CGSizeMake(320, 2000));
        scroll->setContentInset(UIEdgeInsetsMake(0, 0, 10, 0));
    }
    CGRect onScreen(const std::shared_ptr<UIView>& view) const { return view->convertRect(view->bounds(), nullptr); }
};

TEST_F(KeyboardAvoidingScrollView, TheEditedInputStaysAboveTheKeyboardAndTheInsetsComeBack) {
    Form form;
    ASSERT_TRUE(form.low->becomeFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration);
    runUntilIdle();
    const CGFloat height = form.screen.size.height;
    const CGFloat keyboardTop = PlatformKeyboard::frame().origin.y;
    ASSERT_EQ(keyboardTop, height - PlatformKeyboard::kDefaultHeight);
    EXPECT_EQ(form.scroll->keyboardCoveredHeight(), PlatformKeyboard::kDefaultHeight);
    EXPECT_EQ(form.scroll->contentInset().bottom, 10 + PlatformKeyboard::kDefaultHeight);
    EXPECT_EQ(form.scroll->scrollIndicatorInsets().bottom, PlatformKeyboard::kDefaultHeight);
    // The field in the middle of the part the insets leave: above the
    // keyboard and the owner's 10 points.
    const CGRect low = form.onScreen(form.low);
    EXPECT_LE(CGRectGetMaxY(low), keyboardTop);
    EXPECT_NEAR(CGRectGetMidY(low), (keyboardTop - 10) / 2, 1);
    // The whole content can be scrolled out above the keyboard.
    EXPECT_EQ(form.scroll->maximumContentOffset().y, 2000 + 10 + PlatformKeyboard::kDefaultHeight - height);

    // Another input beginning while the keyboard stays up is brought in view too.
    ASSERT_TRUE(form.high->becomeFirstResponder());
    runUntilIdle();
    advance(1);
    const CGRect high = form.onScreen(form.high);
    EXPECT_GE(CGRectGetMinY(high), 0);
    EXPECT_LE(CGRectGetMaxY(high), keyboardTop);

    form.high->resignFirstResponder();
    advance(PlatformKeyboard::kAnimationDuration);
    runUntilIdle();
    EXPECT_EQ(form.scroll->keyboardCoveredHeight(), 0);
    EXPECT_EQ(form.scroll->contentInset().bottom, 10) << "the owner's inset stays";
    EXPECT_EQ(form.scroll->scrollIndicatorInsets().bottom, 0);
}

TEST_F(KeyboardAvoidingScrollView, AViewAboveTheKeyboardOrOutOfAWindowAddsNothing) {
    Form form;
    form.scroll->setFrame(CGRectMake(0, 0, 320, 200));
    ASSERT_TRUE(form.high->becomeFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration);
    runUntilIdle();
    EXPECT_EQ(form.scroll->keyboardCoveredHeight(), 0);
    EXPECT_EQ(form.scroll->contentInset().bottom, 10);

    form.scroll->removeFromSuperview();
    form.high->resignFirstResponder();
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(form.scroll->contentInset().bottom, 10);
}

}  // namespace
