#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformKeyboardView.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// Refuses changes that would make the text longer than a limit; logs calls.
class LimitingDelegate : public UITextFieldDelegate {
public:
    explicit LimitingDelegate(size_t limit) : limit(limit) {}
    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                                const std::string& text) override {
        log.push_back("change " + std::to_string(range.location) + "," + std::to_string(range.length) + " \"" + text +
                      "\"");
        return field->text().size() - range.length + text.size() <= limit;
    }
    bool textFieldShouldBeginEditing(const std::shared_ptr<UITextField>&) override { return allowBegin; }
    bool textFieldShouldEndEditing(const std::shared_ptr<UITextField>&) override { return allowEnd; }
    bool textFieldShouldReturn(const std::shared_ptr<UITextField>&) override {
        log.push_back("return");
        return true;
    }
    size_t limit;
    bool allowBegin = true, allowEnd = true;
    std::vector<std::string> log;
};

class TextInputTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        field = std::make_shared<UITextField>(CGRectMake(10, 10, 200, 30));
        window->addSubview(field);
        for (const char* name :
             {UIKeyboardWillShowNotification, UIKeyboardDidShowNotification, UIKeyboardWillHideNotification,
              UIKeyboardDidHideNotification, UIKeyboardWillChangeFrameNotification}) {
            tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this](const NSNotification& n) {
                    notifications.push_back(n.name());
                    userInfos.push_back(n.userInfo());
                }));
        }
    }
    // The keyboard and the notification center outlive a test when tests share a process: end editing (the
    // keyboard goes down) and remove the observers, which capture the fixture.
    void TearDown() override {
        window->endEditing(true);
        advance(PlatformKeyboard::kAnimationDuration);
        for (const auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        PlatformTest::TearDown();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UITextField> field;
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::vector<std::string> notifications;
    std::vector<Json> userInfos;
};

TEST_F(TextInputTest, DelegateRefusesAndAcceptsChanges) {
    auto delegate = std::make_shared<LimitingDelegate>(3);
    field->setDelegate(delegate);
    int changes = 0, editingChanged = 0;
    tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        UITextFieldTextDidChangeNotification, field, nullptr, [&](const NSNotification&) { ++changes; }));
    field->addTarget(
        nullptr, [&](auto&) { ++editingChanged; }, UIControlEventEditingChanged);

    EXPECT_FALSE(field->insertText("a"));  // not editing yet
    ASSERT_TRUE(field->becomeFirstResponder());
    struct Step {
        const char* type;  // text to insert, or "\b" for backspace
        bool changed;
        const char* text;
    } steps[] = {{"ab", true, "ab"}, {"cd", false, "ab"}, {"c", true, "abc"}, {"\b", true, "ab"}, {"\b", true, "a"}};
    for (const auto& step : steps) {
        bool changed = std::string(step.type) == "\b" ? field->deleteBackward() : field->insertText(step.type);
        EXPECT_EQ(changed, step.changed) << step.type;
        EXPECT_EQ(field->text(), step.text) << step.type;
    }
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(editingChanged, 4);
    EXPECT_EQ(delegate->log.front(), "change 0,0 \"ab\"");
    EXPECT_EQ(delegate->log[3], "change 2,1 \"\"");
    field->insertText("\n");
    EXPECT_EQ(delegate->log.back(), "return");
    EXPECT_EQ(field->text(), "a");
}

TEST_F(TextInputTest, BackspaceRemovesAWholeCharacterInUTF16Ranges) {
    auto delegate = std::make_shared<LimitingDelegate>(100);
    field->setDelegate(delegate);
    field->setText("a\xF0\x9F\x98\x80");  // "a" and an emoji (two UTF-16 units)
    field->becomeFirstResponder();
    EXPECT_TRUE(field->deleteBackward());
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(delegate->log.back(), "change 1,2 \"\"");
}

TEST_F(TextInputTest, KeyboardNotificationsWithFramesOnBecomingAndResigning) {
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(notifications,
              (std::vector<std::string>{UIKeyboardWillChangeFrameNotification, UIKeyboardWillShowNotification}));
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(notifications.back(), UIKeyboardDidShowNotification);
    const Json& info = userInfos[1];
    EXPECT_EQ(PlatformKeyboard::rectFromValue(info[UIKeyboardFrameBeginUserInfoKey]), CGRectMake(0, 667, 375, 216));
    EXPECT_EQ(PlatformKeyboard::rectFromValue(info[UIKeyboardFrameEndUserInfoKey]), CGRectMake(0, 451, 375, 216));
    EXPECT_EQ(info[UIKeyboardAnimationDurationUserInfoKey].get<double>(), 0.25);
    EXPECT_EQ(info[UIKeyboardAnimationCurveUserInfoKey].get<long>(), 7);

    notifications.clear();
    userInfos.clear();
    ASSERT_TRUE(field->resignFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(notifications, (std::vector<std::string>{UIKeyboardWillChangeFrameNotification,
                                                       UIKeyboardWillHideNotification, UIKeyboardDidHideNotification}));
    EXPECT_EQ(PlatformKeyboard::rectFromValue(userInfos[1][UIKeyboardFrameEndUserInfoKey]),
              CGRectMake(0, 667, 375, 216));
}

TEST_F(TextInputTest, MovingBetweenInputsKeepsTheKeyboardAndReportsHeightChanges) {
    auto other = std::make_shared<UITextField>(CGRectMake(10, 50, 200, 30));
    other->setInputAccessoryView(std::make_shared<UIView>(CGRectMake(0, 0, 375, 44)));
    window->addSubview(other);
    field->becomeFirstResponder();
    notifications.clear();
    userInfos.clear();
    ASSERT_TRUE(other->becomeFirstResponder());
    EXPECT_FALSE(field->isEditing());
    EXPECT_EQ(notifications, std::vector<std::string>{UIKeyboardWillChangeFrameNotification});
    EXPECT_EQ(PlatformKeyboard::rectFromValue(userInfos[0][UIKeyboardFrameEndUserInfoKey]),
              CGRectMake(0, 667 - 260, 375, 260));
    EXPECT_TRUE(PlatformKeyboard::isVisible());
}

// The keyboard stands in its own window, over the keyboard's frame, where a
// finger reaches it: the accessory on top, the input view (else the standard
// keys) under it; the window is never the key window. The views leave it when
// another input takes over, or, when the keyboard goes down, once it has slid
// off the screen.
TEST_F(TextInputTest, AccessoryAndInputViewsAreOnScreenInTheKeyboardsWindow) {
    auto button = std::make_shared<UIButton>(CGRectMake(10, 5, 40, 34));
    bool tapped = false;
    button->addTarget(
        nullptr, [&](const auto&...) { tapped = true; }, UIControlEventTouchUpInside);
    auto accessory = std::make_shared<UIView>(CGRectMake(0, 0, 375, 44));
    accessory->addSubview(button);
    auto inputView = std::make_shared<UIView>(CGRectMake(0, 0, 375, 200));
    auto textView = std::make_shared<UITextView>(CGRectMake(10, 50, 200, 100));
    textView->setInputAccessoryView(accessory);
    textView->setInputView(inputView);
    window->addSubview(textView);
    EXPECT_EQ(PlatformKeyboard::window(), nullptr);

    field->setReturnKeyType(UIReturnKeyType::Search);
    field->becomeFirstResponder();
    auto keyboardWindow = PlatformKeyboard::window();
    ASSERT_NE(keyboardWindow, nullptr) << "the standard keyboard is on screen too";
    ASSERT_EQ(keyboardWindow->subviews().size(), 1u);
    auto keys = std::dynamic_pointer_cast<PlatformKeyboardView>(keyboardWindow->subviews()[0]);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->frame(), CGRectMake(0, 0, 375, 216));
    EXPECT_EQ(keys->traits().returnKeyType, UIReturnKeyType::Search);

    ASSERT_TRUE(textView->becomeFirstResponder());
    EXPECT_EQ(PlatformKeyboard::window(), keyboardWindow);
    EXPECT_EQ(keyboardWindow->frame(), CGRectMake(0, 667 - 244, 375, 244));
    EXPECT_EQ(keyboardWindow->windowLevel(), PlatformKeyboard::kWindowLevel);
    EXPECT_FALSE(keyboardWindow->isKeyWindow());
    EXPECT_EQ(UIWindow::keyWindow(), window);
    EXPECT_EQ(accessory->superview(), keyboardWindow);
    EXPECT_EQ(accessory->frame(), CGRectMake(0, 0, 375, 44));
    EXPECT_EQ(inputView->frame(), CGRectMake(0, 44, 375, 200));
    EXPECT_TRUE(keys->isHidden()) << "the input view stands in for the keys";
    EXPECT_EQ(keyboardWindow->subviews().at(0), accessory) << "first in the tree";
    advance(PlatformKeyboard::kAnimationDuration);

    PlatformTouchSimulator finger(keyboardWindow);
    EXPECT_EQ(finger.down(CGPointMake(30, 22)), button);
    finger.up();
    EXPECT_TRUE(tapped);
    EXPECT_TRUE(textView->isFirstResponder()) << "a tap on the accessory keeps the editing";
    EXPECT_EQ(PlatformWindowTouchedAt(CGPointMake(30, 667 - 100)), keyboardWindow) << "over the key window";
    EXPECT_EQ(PlatformWindowTouchedAt(CGPointMake(30, 100)), window);

    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(accessory->superview(), nullptr);
    EXPECT_FALSE(keys->isHidden());
    EXPECT_EQ(PlatformKeyboard::window(), keyboardWindow);

    ASSERT_TRUE(textView->becomeFirstResponder());
    EXPECT_EQ(accessory->superview(), PlatformKeyboard::window());
    window->endEditing(true);
    EXPECT_EQ(accessory->superview(), keyboardWindow) << "it slides down with the keyboard";
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(accessory->superview(), nullptr);
    EXPECT_EQ(PlatformKeyboard::window(), nullptr);
}

// The keyboard's window slides up from below the screen as the keyboard
// shows and down as it hides, over the keyboard's animation; coming back up
// while it slides down keeps it on screen.
TEST_F(TextInputTest, TheKeyboardSlidesUpAndDown) {
    ASSERT_TRUE(field->becomeFirstResponder());
    auto keyboardWindow = PlatformKeyboard::window();
    ASSERT_NE(keyboardWindow, nullptr);
    auto onScreenY = [&] { return keyboardWindow->layer()->presentationLayer()->frame().origin.y; };
    EXPECT_EQ(keyboardWindow->frame(), CGRectMake(0, 451, 375, 216));
    EXPECT_GT(onScreenY(), 600) << "still at its start below the screen";
    advance(PlatformKeyboard::kAnimationDuration / 2);
    EXPECT_GT(onScreenY(), 451);
    EXPECT_LT(onScreenY(), 667);
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(onScreenY(), 451);

    ASSERT_TRUE(field->resignFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration / 2);
    EXPECT_GT(onScreenY(), 451);
    EXPECT_EQ(PlatformKeyboard::window(), keyboardWindow) << "on screen while it slides down";
    ASSERT_TRUE(field->becomeFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration * 2);
    EXPECT_EQ(PlatformKeyboard::window(), keyboardWindow);
    EXPECT_EQ(onScreenY(), 451);
}

// The standard keyboard's height is the device's for the screen unless set.
TEST_F(TextInputTest, TheStandardKeyboardIsTheDevicesHeightForTheScreen) {
    struct Case {
        CGSize screen;
        const char* model;
        CGFloat height;
    };
    // The default phone again after the test (tests may share a process).
    struct DefaultPhoneAfter {
        ~DefaultPhoneAfter() {
            PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
            PlatformDevice::setModel("iPhone");
        }
    } defaultPhoneAfter;
    const Case cases[] = {
        {CGSizeMake(320, 568), "iPhone", 216}, {CGSizeMake(375, 667), "iPhone", 216},
        {CGSizeMake(414, 736), "iPhone", 226}, {CGSizeMake(667, 375), "iPhone", 162},
        {CGSizeMake(768, 1024), "iPad", 264},  {CGSizeMake(1024, 768), "iPad", 352},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.width) + " x " + std::to_string(c.screen.height));
        PlatformDevice::setScreen(c.screen, 2);
        PlatformDevice::setModel(c.model);
        EXPECT_EQ(PlatformKeyboard::keyboardHeight(), c.height);
        ASSERT_TRUE(field->becomeFirstResponder());
        EXPECT_EQ(PlatformKeyboard::frame(), CGRectMake(0, c.screen.height - c.height, c.screen.width, c.height));
        ASSERT_TRUE(field->resignFirstResponder());
    }
}

TEST_F(TextInputTest, DelegateCanRefuseBeginningAndEnding) {
    auto delegate = std::make_shared<LimitingDelegate>(10);
    field->setDelegate(delegate);
    delegate->allowBegin = false;
    EXPECT_FALSE(field->becomeFirstResponder());
    EXPECT_TRUE(notifications.empty());
    delegate->allowBegin = true;
    ASSERT_TRUE(field->becomeFirstResponder());
    delegate->allowEnd = false;
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_FALSE(window->endEditing(false));
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(window->endEditing(true));
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_FALSE(PlatformKeyboard::isVisible());
}

TEST_F(TextInputTest, FieldOutsideAWindowCannotEdit) {
    auto loose = std::make_shared<UITextField>();
    EXPECT_FALSE(loose->becomeFirstResponder());
    EXPECT_TRUE(notifications.empty());
}

TEST_F(TextInputTest, TappingAFieldFocusesIt) {
    PlatformTouchSimulator::tap(field);
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_TRUE(PlatformKeyboard::isVisible());
}

// Records the raw touches that reach it.
class TouchRecordingView : public UIView {
public:
    using UIView::UIView;
    void touchesEnded(const Touches&, const std::shared_ptr<UIEvent>&) override { ++ended; }
    int ended = 0;
};

// A text view takes focus from a tap as the device's own tap recogniser gives
// it (also through a label on top that takes no touches, as a placeholder
// is); a drag scrolls it instead, and a text view that is not editable passes
// the tap on.
TEST_F(TextInputTest, TappingAnEditableTextViewFocusesIt) {
    auto container = std::make_shared<TouchRecordingView>(CGRectMake(0, 100, 300, 200));
    window->addSubview(container);
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 300, 100));
    container->addSubview(view);
    auto placeholder = std::make_shared<UILabel>(CGRectMake(5, 8, 200, 20));
    placeholder->setText("placeholder");
    view->addSubview(placeholder);

    ASSERT_TRUE(field->becomeFirstResponder());
    ASSERT_TRUE(PlatformTouchSimulator::tap(placeholder));
    EXPECT_TRUE(view->isFirstResponder());
    EXPECT_TRUE(view->isEditing());
    EXPECT_FALSE(field->isFirstResponder());
    EXPECT_TRUE(PlatformKeyboard::isVisible());
    EXPECT_EQ(container->ended, 0) << "the text view keeps its tap";
    EXPECT_TRUE(view->insertText("typed"));
    EXPECT_EQ(view->text(), "typed");

    ASSERT_TRUE(field->becomeFirstResponder());
    view->setText(std::string(400, 'x'));  // enough to scroll
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(150, 180));
    finger.move(CGPointMake(150, 140));
    finger.move(CGPointMake(150, 110));
    finger.up();
    EXPECT_FALSE(view->isFirstResponder()) << "a drag scrolls, it does not focus";
    EXPECT_TRUE(field->isFirstResponder());

    view->setEditable(false);
    ASSERT_TRUE(PlatformTouchSimulator::tap(view));
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_EQ(container->ended, 1) << "not editable: the tap goes on up the chain";
}

// A form whose view ends editing on a tap (a one-finger single-tap recogniser
// on the view): a tap into its text view still focuses the text view, as the
// text view's own tap recogniser wins it on the device; a tap elsewhere, or a
// double-tap recogniser, or a text view that is not editable, leaves the tap
// to the form.
TEST_F(TextInputTest, AFormsTapThatEndsEditingLeavesATapIntoATextViewToTheTextView) {
    auto form = std::make_shared<UIView>(CGRectMake(0, 100, 375, 400));
    window->addSubview(form);
    auto view = std::make_shared<UITextView>(CGRectMake(10, 10, 300, 100));
    form->addSubview(view);
    auto blank = std::make_shared<UIView>(CGRectMake(10, 200, 300, 100));
    form->addSubview(blank);
    int formTaps = 0;
    auto tap = std::make_shared<UITapGestureRecognizer>(nullptr, [&](const auto&) {
        ++formTaps;
        form->endEditing(true);
    });
    form->addGestureRecognizer(tap);

    ASSERT_TRUE(PlatformTouchSimulator::tap(view));
    EXPECT_TRUE(view->isFirstResponder()) << "the tap into the text view is the text view's";
    EXPECT_EQ(formTaps, 0);
    ASSERT_TRUE(PlatformTouchSimulator::tap(field));
    EXPECT_TRUE(field->isFirstResponder()) << "a field (a control) keeps its tap too";
    EXPECT_EQ(formTaps, 0);
    ASSERT_TRUE(PlatformTouchSimulator::tap(view));
    ASSERT_TRUE(view->isFirstResponder());
    ASSERT_TRUE(PlatformTouchSimulator::tap(blank));
    EXPECT_EQ(formTaps, 1);
    EXPECT_FALSE(view->isFirstResponder()) << "a tap elsewhere ends editing";

    view->setEditable(false);
    ASSERT_TRUE(PlatformTouchSimulator::tap(view));
    EXPECT_EQ(formTaps, 2) << "not editable: the form's tap";

    view->setEditable(true);
    tap->setNumberOfTapsRequired(2);
    PlatformTouchSimulator::tap(view);
    PlatformTouchSimulator::tap(view);
    EXPECT_EQ(formTaps, 3) << "a double tap of the form is not the text view's";
}

TEST_F(TextInputTest, TextViewTypesLineBreaksAndPostsItsNotification) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 100, 300, 100));
    window->addSubview(view);
    int changes = 0;
    tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        UITextViewTextDidChangeNotification, view, nullptr, [&](const NSNotification&) { ++changes; }));
    ASSERT_TRUE(view->becomeFirstResponder());
    EXPECT_TRUE(view->insertText("a\nb"));
    EXPECT_EQ(view->text(), "a\nb");
    EXPECT_EQ(changes, 1);
    view->setEditable(false);
    EXPECT_FALSE(view->isFirstResponder());
    EXPECT_FALSE(view->becomeFirstResponder());
}

TEST_F(TextInputTest, TextViewScrollsOverItsWrappedText) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 100, 120, 60));
    window->addSubview(view);
    view->setText("short");
    const CGFloat oneLine = view->contentSize().height;
    EXPECT_EQ(view->contentSize(), CGSizeMake(120, view->sizeThatFits(CGSizeMake(120, 0)).height));
    EXPECT_LT(oneLine, 60);

    ASSERT_TRUE(view->becomeFirstResponder());
    for (int i = 0; i < 8; ++i) view->insertText("\nline");  // typing grows the content
    EXPECT_GT(view->contentSize().height, 60);
    EXPECT_EQ(view->contentSize().height, view->sizeThatFits(CGSizeMake(120, 0)).height);
    view->setContentOffset(view->maximumContentOffset());
    EXPECT_EQ(view->bounds().origin.y, view->contentSize().height - 60);

    view->setFrame(CGRectMake(0, 100, 0, 60));  // no width: the last size stays
    EXPECT_GT(view->contentSize().height, 60);
    view->setFrame(CGRectMake(0, 100, 120, 60));
    view->setText(std::nullopt);
    EXPECT_EQ(view->contentSize().height, oneLine);
}

}  // namespace

namespace {

TEST_F(TextInputTest, ResponderChainAndEditActions) {
    auto container = std::make_shared<UIView>(CGRectMake(0, 200, 300, 100));
    auto inner = std::make_shared<UITextField>(CGRectMake(0, 0, 100, 30));
    window->addSubview(container);
    container->addSubview(inner);
    EXPECT_EQ(inner->nextResponder(), container);
    EXPECT_EQ(container->nextResponder(), window);
    EXPECT_EQ(window->nextResponder(), UIApplication::sharedApplication());
    EXPECT_EQ(UIApplication::sharedApplication()->nextResponder(), nullptr);

    EXPECT_FALSE(inner->canPerformAction("paste:", nullptr));  // not editing
    inner->setText("secret");
    ASSERT_TRUE(inner->becomeFirstResponder());
    EXPECT_TRUE(inner->canPerformAction("paste:", nullptr));
    EXPECT_FALSE(inner->canPerformAction("copy:", nullptr));  // no selection
    inner->setSelectedRange(NSRange{0, 3});
    EXPECT_TRUE(inner->canPerformAction("copy:", nullptr));
    inner->setSecureTextEntry(true);
    EXPECT_FALSE(inner->canPerformAction("copy:", nullptr));

    // endEditing on a view outside the responder's subtree leaves it alone.
    auto sibling = std::make_shared<UIView>();
    window->addSubview(sibling);
    EXPECT_TRUE(sibling->endEditing(false));
    EXPECT_TRUE(inner->isFirstResponder());
    EXPECT_TRUE(container->endEditing(false));
    EXPECT_FALSE(inner->isFirstResponder());
}

TEST_F(TextInputTest, LineFragmentPaddingNarrowsTheWrappingWidth) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(view->lineFragmentPadding(), 5);
    // Wide enough for one line only without the padding.
    view->setText("mmmmmmmmmmmmmm");
    view->setTextContainerInset(UIEdgeInsetsZero);
    // From 11 points: below that nothing is left after the padding, and an
    // empty wrapping width means no limit.
    CGFloat width = 0;
    for (CGFloat w = 11; w < 400; w += 1) {
        if (view->sizeThatFits(CGSizeMake(w, 0)).height == view->sizeThatFits(CGSizeMake(400, 0)).height) {
            width = w;
            break;
        }
    }
    ASSERT_GT(width, 11);
    view->setLineFragmentPadding(0);
    EXPECT_EQ(view->sizeThatFits(CGSizeMake(width - 10, 0)).height, view->sizeThatFits(CGSizeMake(400, 0)).height);
    view->setLineFragmentPadding(-3);
    EXPECT_EQ(view->lineFragmentPadding(), 0);
}

}  // namespace
