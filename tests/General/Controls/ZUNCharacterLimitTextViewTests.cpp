/*
 * Checks the multi-line text views, which, unlike the limited text field, never cut: past a
 * threshold a badge shows the excess as a negative number. Tests put text in by typing or from
 * code, then read the badge, the placeholder label, the control's intrinsic height or its bottom
 * line colour. The composite control embeds a text view, hands its character limit on as that
 * view's threshold, and passes delegate messages through to the screen while recolouring its line.
 * The fixture collects reported threshold crossings in one list shared by the views it makes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/Controls/ZUNCharacterLimitTextView.h"
#include "General/Controls/ZUNInternalUITextView.h"
#include "General/Controls/ZUNPlaceholderTextView.h"
#include "General/Controls/ZUNWarningLengthFlowTextView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNTextViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        style = ZUNStyleSheet::currentStyleSheet();
    }
    // The block captures the fixture and appends to crossings, true when the text goes over the
    // threshold and false when it comes back.
    std::shared_ptr<ZUNWarningLengthFlowTextView> warningView(std::int64_t threshold) {
        auto view = ZUNWarningLengthFlowTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
        window->addSubview(view);
        view->setLengthThreshold(threshold);
        view->setWarningStateChangedBlock([this](bool over) { crossings.push_back(over); });
        return view;
    }

    std::shared_ptr<UIWindow> window;
    ZUNStyleSheet* style = nullptr;
    std::vector<bool> crossings;
};

// Ten letters against a threshold of 10 show nothing. The eleventh gives -1 and reports true, and
// the twelfth only changes the number to -2. Two deletions bring the count back to ten, which
// empties and hides the badge and reports false, so a caller hears changes of state and not each
// keystroke.
TEST_F(ZUNTextViewTest, BadgeCountsTheExcessAndReportsEachCrossingOnce) {
    auto view = warningView(10);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("abcdefghij");
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    view->insertText("k");
    EXPECT_EQ(view->warningLabel()->text(), "-1");
    EXPECT_EQ(view->warningLabel()->alpha(), 1);
    // The alpha reads 1 at once while the layer still carries the fade, so the property holds the
    // final value and not the one on screen.
    EXPECT_NE(view->warningLabel()->layer()->animationForKey("opacity"), nullptr);
    EXPECT_EQ(crossings, std::vector<bool>{true});
    view->insertText("l");
    EXPECT_EQ(view->warningLabel()->text(), "-2");
    EXPECT_EQ(crossings, std::vector<bool>{true});
    view->deleteBackward();
    view->deleteBackward();
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    EXPECT_EQ(view->warningLabel()->text(), "");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(crossings, (std::vector<bool>{true, false}));
    EXPECT_EQ(view->text(), "abcdefghij");  // nothing is ever cut
}

// The blank row has 14 spaces and 4 line breaks, 18 characters that would pass the threshold of 10
// if they counted. Nine letters and one emoji with its modifier make exactly 10, and nine letters
// and two flags make 11, hence -1.
TEST_F(ZUNTextViewTest, CountingTable) {
    struct Case {
        const char* name;
        std::string text;
        const char* badge;
    };
    const Case cases[] = {
        {"blanks and line breaks count nothing", "   \n\n      \n   \n  ", ""},
        {"emoji with modifier counts one", "abcdefghi\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", ""},
        {"eleven letters", "abcdefghijk", "-1"},
        {"flags count one each",
         std::string("abcdefghi") + "\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3" + "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", "-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = warningView(10);
        view->setText(c.text);
        EXPECT_EQ(view->warningLabel()->text().value_or(""), c.badge);
    }
}

// A new view has no threshold, so 500 letters raise no warning. Zero and negative values leave
// that state as it is, and a valid threshold recounts the text already there: 500 against 400
// gives -100.
TEST_F(ZUNTextViewTest, NonPositiveThresholdsAreIgnored) {
    auto view = ZUNWarningLengthFlowTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
    view->setText(std::string(500, 'a'));
    EXPECT_EQ(view->warningLabel()->alpha(), 0);
    view->setLengthThreshold(0);
    view->setLengthThreshold(-5);
    EXPECT_EQ(view->lengthThreshold(), ZUNLengthWarningBadge::kNoThreshold);
    view->setLengthThreshold(400);
    EXPECT_EQ(view->warningLabel()->text(), "-100");
}

// A scroll view's subviews move with its content, so the badge has to be placed again for each
// offset. Its bottom edge is at 200 + 120 - 4 = 316 in content coordinates, and its right edge at
// 300 - 4 - 12 = 284, where 12 is the right text inset. The bottom inset of 8 plays no part.
TEST_F(ZUNTextViewTest, BadgeStaysInTheVisibleCornerWhileScrolling) {
    auto view = warningView(3);
    view->setTextContainerInset(UIEdgeInsetsMake(8, 0, 8, 12));
    std::string longText;
    // Sixty lines make the content far taller than the view, so an offset of 200 is one a user
    // could scroll to.
    for (int i = 0; i < 60; ++i) longText += "line of text\n";
    view->setText(longText);
    window->layoutIfNeeded();
    view->setContentOffset(CGPointMake(0, 200));
    const CGRect badge = view->warningLabel()->frame();
    EXPECT_NEAR(CGRectGetMaxX(badge), 300 - 4 - 12, 1e-9);
    EXPECT_NEAR(CGRectGetMaxY(badge), 200 + 120 - 4, 1e-9);
    EXPECT_NEAR(view->warningLabel()->layer()->cornerRadius(), badge.size.height / 2, 1e-9);
}

// The label is a sibling of the text view, placed in its superview. At rest it is moved down by
// its own height onto the first line, and the equal top content inset keeps the strip above free
// for the floated label.
TEST_F(ZUNTextViewTest, PlaceholderRestsOverTheFirstLineAndFloatsWhileEditing) {
    auto view = ZUNPlaceholderTextView::initWithFrame(CGRectMake(10, 100, 300, 120));
    window->addSubview(view);
    view->setPlaceholder("Describe it");
    window->layoutIfNeeded();
    auto label = view->placeholderLabel();
    ASSERT_EQ(label->superview(), window);
    // Shrunk to 0.67 the label is still 402 wide, so the floated text has at least the view's 300
    // to run in.
    EXPECT_EQ(label->frame().size.width, 600);  // twice the view's width
    const CGFloat height = label->bounds().size.height;
    EXPECT_EQ(label->transform().ty, height);
    EXPECT_EQ(view->contentInset().top, height);
    EXPECT_EQ(view->lineFragmentPadding(), 0);

    ASSERT_TRUE(view->becomeFirstResponder());
    advance(0.31);
    EXPECT_NEAR(label->transform().a, 0.67, 1e-9);
    // The shrinking must leave the corner where the view's own frame begins, at 10 and 100, so the
    // scale needs a shift that makes up for its effect about the centre.
    EXPECT_NEAR(label->frame().origin.x, 10, 1e-9);  // top-left corner fixed
    EXPECT_NEAR(label->frame().origin.y, 100, 1e-9);
    view->insertText("x");
    view->resignFirstResponder();
    advance(0.31);
    EXPECT_NEAR(label->transform().a, 0.67, 1e-9);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->deleteBackward();
    view->resignFirstResponder();
    advance(0.31);
    EXPECT_EQ(label->transform().a, 1);
    EXPECT_EQ(label->transform().ty, height);

    // Being a sibling, the label would stay behind in the window if the view did not take it
    // along.
    view->removeFromSuperview();
    EXPECT_EQ(label->superview(), nullptr);
}

// The intrinsic height follows the text from 60 for one line up to the maximum of 200, where it
// stops. It is only a wish to the layout: the control's frame is still 100 high, and the embedded
// view gets that less the underline. A maximum of 0 turns the growing off, and the control then
// states no height.
TEST_F(ZUNTextViewTest, ControlGrowsWithItsTextUpToItsMaximum) {
    auto control = ZUNCharacterLimitTextView::initWithFrame(CGRectMake(10, 100, 300, 100));
    window->addSubview(control);
    control->setMaxHeightToExpand(200);
    control->textView()->setText("one line");
    window->layoutIfNeeded();
    EXPECT_EQ(control->intrinsicContentSize().height, 60);
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "another line\n";
    control->textView()->setText(longText);
    window->layoutIfNeeded();
    EXPECT_EQ(control->intrinsicContentSize().height, 200);
    // The embedded view fills the control above the line.
    EXPECT_EQ(control->textView()->frame(), CGRectMake(0, 0, 300, 100 - style->textFieldUnderlineWidth()));
    control->setMaxHeightToExpand(0);
    EXPECT_EQ(control->intrinsicContentSize().height, UIViewNoIntrinsicMetric);
}

// The control's limit is the embedded view's threshold and not a second setting, so seven letters
// against 5 stay whole and give -2.
TEST_F(ZUNTextViewTest, LimitIsTheThresholdAndNothingIsCut) {
    auto control = ZUNCharacterLimitTextView::initWithFrame(CGRectMake(10, 100, 300, 100));
    window->addSubview(control);
    control->setCharacterLimit(5);
    EXPECT_EQ(control->characterLimit(), 5u);
    EXPECT_EQ(control->textView()->lengthThreshold(), 5);
    control->textView()->setText("abcdefg");
    EXPECT_EQ(control->textView()->text(), "abcdefg");
    EXPECT_EQ(control->textView()->warningLabel()->text(), "-2");
}

// The refused exclamation mark is asked about but brings no didChange, which is why the list has
// two shouldChange entries and one didChange.
TEST_F(ZUNTextViewTest, ScreenDelegateGetsEveryMessageAndEditingRecoloursTheLine) {
    struct Screen : UITextViewDelegate {
        std::vector<std::string> calls;
        std::shared_ptr<UIColor> lineAtBegin;
        // Weak, so the screen does not keep the control alive. It must be set before editing
        // begins, since didBegin uses the locked pointer directly.
        std::weak_ptr<ZUNCharacterLimitTextView> control;
        bool textViewShouldBeginEditing(const std::shared_ptr<UITextView>&) override {
            calls.push_back("shouldBegin");
            return true;
        }
        void textViewDidBeginEditing(const std::shared_ptr<UITextView>&) override {
            calls.push_back("didBegin");
            lineAtBegin = control.lock()->currentBottomLineColor();
        }
        bool textViewShouldChangeTextInRange(const std::shared_ptr<UITextView>&, NSRange,
                                             const std::string& text) override {
            calls.push_back("shouldChange:" + text);
            return text != "!";
        }
        void textViewDidChange(const std::shared_ptr<UITextView>&) override { calls.push_back("didChange"); }
        void textViewDidEndEditing(const std::shared_ptr<UITextView>&) override { calls.push_back("didEnd"); }
    };
    auto control = ZUNCharacterLimitTextView::initWithFrame(CGRectMake(10, 100, 300, 100));
    window->addSubview(control);
    auto screen = std::make_shared<Screen>();
    screen->control = control;
    control->textView()->setDelegate(screen);
    EXPECT_EQ(control->internalTextView()->delegate(), screen);
    EXPECT_EQ(control->currentBottomLineColor(), style->solidButtonDisabledBackgroundColor());

    ASSERT_TRUE(control->textView()->becomeFirstResponder());
    EXPECT_EQ(control->currentBottomLineColor(), style->colorOfDarkerText());
    // The screen hears begin before the line is recoloured.
    EXPECT_EQ(screen->lineAtBegin, style->solidButtonDisabledBackgroundColor());
    control->textView()->insertText("a");
    control->textView()->insertText("!");
    // The temporary colour replaces the editing colour at once and lasts until editing ends, when
    // the line goes back to its idle colour.
    control->setTemporaryBottomLineColor(style->colorOfRedTint());
    EXPECT_EQ(control->currentBottomLineColor(), style->colorOfRedTint());
    control->textView()->resignFirstResponder();
    EXPECT_EQ(control->currentBottomLineColor(), style->solidButtonDisabledBackgroundColor());
    EXPECT_EQ(control->textView()->text(), "a");
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"shouldBegin", "didBegin", "shouldChange:a", "didChange",
                                                       "shouldChange:!", "didEnd"}));
}

}  // namespace
