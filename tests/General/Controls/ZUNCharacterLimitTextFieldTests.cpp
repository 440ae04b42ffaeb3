/*
 * Drives the single-line text fields the way a user would, through typing, composing and taps, and
 * reads the result back from the text, the counter label, the underline colour and the
 * placeholder's transform. The limited field cuts excess input and shows a count such as 8/10; the
 * plain one brings the clear button, the underline and the floating placeholder. The fixture
 * supplies a key window, and tests that type put a field in it and make it first responder first.
 * Where a check depends on layout or on an animation having run, layoutIfNeeded or advance comes
 * before it.
 */
#include <gtest/gtest.h>

#include <string>

#include "General/Controls/CALayer+ZUNShake.h"
#include "General/Controls/UIView+ZUNFindFirstResponder.h"
#include "General/Controls/ZUNCharacterLimitTextField.h"
#include "General/Controls/ZUNTextField.h"
#include "General/Controls/ZUNUITextFieldDelegate.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

// A field has to be in a window to become first responder, so the window is made before the test
// body runs. GoogleTest builds a new fixture object for each test, so no field is carried over in
// the window from one test to the next.
class ZUNTextFieldTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        style = ZUNStyleSheet::currentStyleSheet();
    }
    // The window holds the field as well as the caller, so the field stays in the hierarchy until
    // a test removes it or the window goes.
    std::shared_ptr<ZUNCharacterLimitTextField> limitedField(std::uint64_t limit) {
        auto field = ZUNCharacterLimitTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
        window->addSubview(field);
        field->setCharacterLimit(limit);
        return field;
    }
    // A label with no text and one with empty text both come back as an empty string, so checks
    // through this helper cannot tell them apart.
    std::string counter(const std::shared_ptr<ZUNCharacterLimitTextField>& field) {
        return field->characterLimitLabel()->text().value_or("");
    }

    std::shared_ptr<UIWindow> window;
    ZUNStyleSheet* style = nullptr;
};

struct LimitCase {
    const char* name;
    std::string start;
    NSUInteger caret;  // UTF-16 offset in start
    std::string typed;
    std::string expectedText;
    const char* expectedCounter;
};

// The excess comes off just before the caret, counted with the new text in place. With abcdefgh,
// the caret at 2 and XYZ typed there would be 11 characters, so Z goes and abXYcdefgh stays; 12345
// after abcdefgh would make 13, so 3, 4 and 5 go. The unit is the composed character, so a cut
// must not leave half an emoji or a loose accent.
TEST_F(ZUNTextFieldTest, TypedAndPastedTextIsCutToTheLimitInComposedCharacters) {
    // Two code points and four UTF-16 units that have to count as one; counting units would give
    // 13 for nine letters and this emoji.
    const std::string thumbsUpMedium = "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD";  // U+1F44D U+1F3FD
    const std::string family = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const std::string flagCN = "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3";
    const std::string flagJP = "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5";
    const std::string eAcute = "e\xCC\x81";  // e + U+0301
    const LimitCase cases[] = {
        {"eleventh letter", "abcdefghij", 10, "k", "abcdefghij", "10/10"},
        {"paste over the end keeps its head", "abcdefgh", 8, "12345", "abcdefgh12", "10/10"},
        {"emoji with modifier counts one", "abcdefghi", 9, thumbsUpMedium, "abcdefghi" + thumbsUpMedium, "10/10"},
        {"ZWJ sequence goes whole", "abcdefghij", 10, family, "abcdefghij", "10/10"},
        {"ZWJ sequence fits as one", "abcdefghi", 9, family, "abcdefghi" + family, "10/10"},
        {"second flag is cut", "abcdefghi", 9, flagCN + flagJP, "abcdefghi" + flagCN, "10/10"},
        {"combining marks stay with their letter", "abcdefghi", 9, eAcute + eAcute, "abcdefghi" + eAcute, "10/10"},
        {"paste in the middle loses its tail", "abcdefgh", 2, "XYZ", "abXYcdefgh", "10/10"},
        {"within the limit nothing goes", "abc", 3, "de", "abcde", "5/10"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto field = limitedField(10);
        field->setText(c.start);
        ASSERT_TRUE(field->becomeFirstResponder());
        // The caret offset refers to the starting text, so it is set after setText and before the
        // typing.
        field->setSelectedRange(NSMakeRange(c.caret, 0));
        field->insertText(c.typed);
        EXPECT_EQ(field->text(), c.expectedText);
        EXPECT_EQ(counter(field), c.expectedCounter);
        // Takes this row's field out of the window; otherwise the fields of all rows would pile up
        // at the same frame.
        field->removeFromSuperview();
    }
}

// Reaching the limit exactly is not an error: abc fills 3 of 3 without a shake, and only the
// fourth letter adds the animation to the label's layer.
TEST_F(ZUNTextFieldTest, OnlyInputBeyondTheLimitShakesTheCounter) {
    auto field = limitedField(3);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("abc");
    EXPECT_EQ(field->characterLimitLabel()->layer()->animationForKey(kZUNShakeAnimationKey), nullptr);
    field->insertText("d");
    EXPECT_NE(field->characterLimitLabel()->layer()->animationForKey(kZUNShakeAnimationKey), nullptr);
}

// Marked text is what an input method is still composing. Cutting it would break the composition,
// so the field may hold 15 characters against a limit of 10 while the counter stays at the 8
// committed ones. Each setMarkedText replaces the previous marked text, and unmarkText commits it,
// which is when counting and cutting happen.
TEST_F(ZUNTextFieldTest, ComposingTextIsNeitherCountedNorCutUntilCommitted) {
    auto field = limitedField(10);
    field->setText("abcdefgh");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setMarkedText("ni", NSMakeRange(2, 0));
    EXPECT_EQ(counter(field), "8/10");
    field->setMarkedText("nihaoma", NSMakeRange(7, 0));
    EXPECT_EQ(field->text(), "abcdefghnihaoma");
    EXPECT_EQ(counter(field), "8/10");
    // The input method commits one character.
    field->setMarkedText("\xE4\xBD\xA0", NSMakeRange(1, 0));  // U+4F60
    field->unmarkText();
    EXPECT_EQ(field->text(), "abcdefgh\xE4\xBD\xA0");
    EXPECT_EQ(counter(field), "9/10");
    // A committed composition beyond the limit is cut like typing.
    field->setMarkedText("xyz", NSMakeRange(3, 0));
    // Nine characters are committed and three are marked, so the commit makes 12 and has to drop y
    // and z.
    EXPECT_EQ(counter(field), "9/10");
    field->unmarkText();
    EXPECT_EQ(field->text(), "abcdefgh\xE4\xBD\xA0x");
    EXPECT_EQ(counter(field), "10/10");
}

// The X is the only text in front of the caret, so cutting backward can remove just that one
// character. Whatever else is over the limit has to come off the end, which gives abcd and not
// Xabc.
TEST_F(ZUNTextFieldTest, TrimmingWithTheCaretAtTheStartStopsAndCutsTheEnd) {
    auto field = limitedField(10);
    field->setText("abcdefghij");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setCharacterLimit(4);
    field->setSelectedRange(NSMakeRange(0, 0));
    field->insertText("X");
    EXPECT_EQ(field->text(), "abcd");
    EXPECT_EQ(counter(field), "4/4");
}

// A trim that repeats backspace until the text is short enough would never finish if the delegate
// refuses each deletion. The text must still end up at three characters.
TEST_F(ZUNTextFieldTest, RefusedBackspaceDoesNotLoopForever) {
    struct NoDeletion : UITextFieldDelegate {
        // A deletion reaches the delegate as a replacement with empty text, so this refuses
        // deletions and lets insertions pass.
        bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange,
                                                    const std::string& text) override {
            return !text.empty();
        }
    };
    auto screen = std::make_shared<NoDeletion>();
    auto field = limitedField(3);
    field->setDelegate(screen);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("abcdef");
    EXPECT_EQ(field->text(), "abc");
}

// Zero means no limit, not room for nothing: the label leaves the right view, the counter string
// has no value, and a text of 23 characters goes in whole.
TEST_F(ZUNTextFieldTest, LimitZeroRemovesTheCounterAndLetsEverythingThrough) {
    auto field = limitedField(5);
    EXPECT_EQ(field->rightView(), field->characterLimitLabel());
    EXPECT_EQ(field->characterLimitString(), "0/5");
    field->setCharacterLimit(0);
    EXPECT_EQ(field->rightView(), nullptr);
    EXPECT_FALSE(field->characterLimitString().has_value());
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("a long text beyond five");
    EXPECT_EQ(field->text(), "a long text beyond five");
}

TEST_F(ZUNTextFieldTest, CounterShowsWhileEditingWithText) {
    auto field = limitedField(10);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("ab");
    EXPECT_EQ(field->rightViewMode(), UITextFieldViewMode::WhileEditing);
    field->layoutIfNeeded();
    EXPECT_FALSE(field->characterLimitLabel()->isHidden());
    EXPECT_EQ(counter(field), "2/10");
}

// A tap on the button has to do the work of a user edit: empty the text, keep the focus, post one
// change notification and put the underline in its editing colour.
TEST_F(ZUNTextFieldTest, ClearButtonEmptiesFocusesAndHides) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
    window->addSubview(field);
    int changes = 0;
    // Passing the field as the object restricts the count to notifications posted by this field.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UITextFieldTextDidChangeNotification, field, nullptr, [&](const NSNotification&) { ++changes; });
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("hello");
    field->resignFirstResponder();
    // The text to be cleared is set from code while the field is idle, so the button has to appear
    // for text that was not typed in this editing session.
    field->setText("hello again");
    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    ASSERT_FALSE(field->clearButton()->isHidden());
    // The typing above may already have been counted, so the count restarts and covers the tap
    // alone.
    changes = 0;
    ASSERT_TRUE(PlatformTouchSimulator::tap(field->clearButton()));
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(field->isFirstResponder());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(field->rightViewMode(), UITextFieldViewMode::Never);
    EXPECT_EQ(field->underlineCurrentColor(), field->underlineActiveColor());
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// A colour set by hand is temporary. Typing puts back the active colour, and a changed text from
// code puts back the inactive one, even though the field is still first responder here.
TEST_F(ZUNTextFieldTest, ErrorColourLastsUntilTypingOrAChangeFromCode) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
    window->addSubview(field);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->setUnderlineCurrentColor(style->colorOfRedTint());
    field->insertText("a");
    EXPECT_EQ(field->underlineCurrentColor(), field->underlineActiveColor());

    field->setUnderlineCurrentColor(style->colorOfRedTint());
    field->setText("a");  // the same text: nothing happens
    EXPECT_EQ(field->underlineCurrentColor(), style->colorOfRedTint());
    field->setText("b");
    EXPECT_EQ(field->underlineCurrentColor(), field->underlineInactiveColor());
}

// While the field is idle the inactive colour is the one on show, so replacing it is visible at
// once. During editing the new colour is only kept, and appears when the field resigns.
TEST_F(ZUNTextFieldTest, ReplacedInactiveColourShowsAtOnceOnlyWhileIdle) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
    window->addSubview(field);
    auto green = UIColor::greenColor();
    field->setUnderlineInactiveColor(green);
    EXPECT_EQ(field->underlineCurrentColor(), green);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(field->underlineCurrentColor(), field->underlineActiveColor());
    auto blue = UIColor::blueColor();
    field->setUnderlineInactiveColor(blue);
    EXPECT_EQ(field->underlineCurrentColor(), field->underlineActiveColor());
    field->resignFirstResponder();
    EXPECT_EQ(field->underlineCurrentColor(), blue);
}

// The label is small and raised while the field is being edited or has text; it returns to the
// identity transform once the field is both empty and idle.
TEST_F(ZUNTextFieldTest, PlaceholderFloatsWhileEditingAndRestsWhenEmpty) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
    window->addSubview(field);
    field->setPlaceholder("Nickname");
    EXPECT_EQ(field->placeholder(), "Nickname");
    field->layoutIfNeeded();
    auto label = field->placeholderLabel();
    EXPECT_NEAR(CGRectGetMaxY(label->frame()), 60 - ZUNStyleSheet::scaledLength(10), 1e-9);
    const CGFloat restingLeft = label->frame().origin.x;

    ASSERT_TRUE(field->becomeFirstResponder());
    advance(0.31);
    EXPECT_NEAR(label->transform().a, 0.67, 1e-9);
    // Scaling works about the centre, so a label 100 wide shrunk to 67 would start 16.5 further
    // right. The transform has to include a shift to the left that cancels this.
    EXPECT_NEAR(label->frame().origin.x, restingLeft, 1e-9);  // left edge kept
    EXPECT_NEAR(label->transform().ty, -ZUNStyleSheet::scaledLength(60), 1e-9);

    field->insertText("x");
    field->resignFirstResponder();
    advance(0.31);
    EXPECT_NEAR(label->transform().a, 0.67, 1e-9);  // text keeps it up
    ASSERT_TRUE(field->becomeFirstResponder());
    field->deleteBackward();
    field->resignFirstResponder();
    advance(0.31);
    EXPECT_TRUE(CGAffineTransformIsIdentity(label->transform()));
}

// The field gives UIKit its own forwarder as delegate and passes messages on to the screen. Two
// insertions ask the screen twice, and its refusal of the exclamation mark is obeyed, so only the
// a remains.
TEST_F(ZUNTextFieldTest, ScreenDelegateSitsBehindTheForwarder) {
    struct Screen : UITextFieldDelegate {
        int began = 0, ended = 0, asked = 0;
        void textFieldDidBeginEditing(const std::shared_ptr<UITextField>&) override { ++began; }
        void textFieldDidEndEditing(const std::shared_ptr<UITextField>&) override { ++ended; }
        bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>&, NSRange,
                                                    const std::string& text) override {
            ++asked;
            return text != "!";
        }
    };
    auto screen = std::make_shared<Screen>();
    auto field = limitedField(10);
    field->setDelegate(screen);
    EXPECT_EQ(field->delegate(), screen);
    // The qualified call reads the base class's delegate, where the forwarder sits, while the
    // field's own getter reports the screen.
    EXPECT_EQ(field->UITextField::delegate(), field->delegateWrapper());
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("a");
    field->insertText("!");
    field->resignFirstResponder();
    EXPECT_EQ(field->text(), "a");
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->ended, 1);
    EXPECT_EQ(screen->asked, 2);
    // The forwarder holds the screen weakly.
    screen.reset();
    EXPECT_EQ(field->delegate(), nullptr);
}

TEST_F(ZUNTextFieldTest, TouchesInAShownRightViewGoToIt) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(20, 100, 300, 60));
    window->addSubview(field);
    field->setText("abc");
    field->layoutIfNeeded();
    const CGRect buttonFrame = field->clearButton()->frame();
    // The same point is tested idle and editing, so only the editing state can account for the
    // different result.
    const CGPoint inButton = CGPointMake(CGRectGetMidX(buttonFrame), CGRectGetMidY(buttonFrame));
    // Not editing: the clear button is not shown and takes nothing.
    EXPECT_NE(field->hitTest(inButton, nullptr), field->clearButton());
    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_EQ(field->hitTest(inButton, nullptr), field->clearButton());
}

// The focused field lies two views below the window, so the search has to go through nested
// subviews. It also has to test the view it is given, and to accept null.
TEST_F(ZUNTextFieldTest, FindFirstResponderSearchesDepthFirst) {
    auto outer = std::make_shared<UIView>(CGRectMake(0, 0, 375, 400));
    auto inner = std::make_shared<UIView>(CGRectMake(0, 0, 375, 200));
    window->addSubview(outer);
    outer->addSubview(inner);
    auto field = ZUNTextField::initWithFrame(CGRectMake(0, 0, 300, 60));
    inner->addSubview(field);
    EXPECT_EQ(zun_findFirstResponder(window), nullptr);
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_EQ(zun_findFirstResponder(window), field);
    EXPECT_EQ(zun_findFirstResponder(field), field);
    EXPECT_EQ(zun_findFirstResponder(nullptr), nullptr);
}

// Both rectangles must be equal, or the text would jump when editing starts.
TEST_F(ZUNTextFieldTest, TextSitsAboveTheUnderline) {
    auto field = ZUNTextField::initWithFrame(CGRectMake(0, 0, 300, 60));
    const CGRect text = field->textRectForBounds(field->bounds());
    EXPECT_NEAR(CGRectGetMaxY(text), 60 - ZUNStyleSheet::scaledLength(18), 1e-9);
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), text);
}

}  // namespace
