/*
 * Focuses inputs in a table of form rows and types into them, checking how InputTableView and its
 * suggestion list follow the keyboard. show() builds the window and the table, whose rows come
 * from makeRow(), and makeRow() files each input under its row number so that focus() and the
 * tests can find it. A test sets keyboards and textViewRow before show(), because the rows read
 * them while they are built. Animations are stepped with advance(), so the order of calls and
 * waits is part of what is checked. The second fixture reuses the same window but binds a
 * suggestion list to a field of its own.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/UIKit/PlatformKeyboard.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/View/CompoundMaskView.h"
#include "Sections/Recruitment/View/HRAutoCompleteSuffixView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "TextTyping.h"

namespace {

// Gives the application the window made by show(), so a test can compare the superview of the Done
// bar with the same object.
class FormTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

// A form of 12 rows of 60 points in a window, each row holding one input.
class RecruitmentFormTableTest : public PlatformTest {
protected:
    // Can be called again within one test: it replaces the window, the table and the data source,
    // and the new rows overwrite their entries in inputs. The row height and the data source are
    // set before reloadData(), and layoutIfNeeded() has the rows built before a test looks them
    // up. Twelve rows of 60 make 720 points, 53 more than the default window.
    void show(double windowHeight = 667) {
        delegate = std::make_shared<FormTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, windowHeight));
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        table = std::make_shared<InputTableView>(CGRectMake(0, 0, 375, windowHeight));
        table->setRowHeight(60);
        rows = std::make_shared<Rows>(*this);
        table->setDataSource(rows);
        delegate->mainWindow->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
    }
    // Passes row requests on to the fixture through a plain reference, so it must not be used
    // after the fixture is gone.
    struct Rows : UITableViewDataSource {
        explicit Rows(RecruitmentFormTableTest& test) : test(test) {}
        NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 12; }
        std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath indexPath) override {
            return test.makeRow(indexPath);
        }
        RecruitmentFormTableTest& test;
    };
    // Builds a new cell on each request instead of reusing one. If the table asks twice for a row,
    // inputs keeps the later input, so a pointer a test took earlier may no longer be the one on
    // screen.
    std::shared_ptr<UITableViewCell> makeRow(NSIndexPath indexPath) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "row");
        if (indexPath.row == textViewRow) {
            auto view = std::make_shared<UITextView>(CGRectMake(100, 10, 200, 40));
            cell->contentView()->addSubview(view);
            inputs[indexPath.row] = view;
            return cell;
        }
        // The field spans y 20 to 40 of its 60-point row, which gives the bottom edge 60 r + 40
        // used in the offset cases; row 7 ends at 460.
        auto field = std::make_shared<UITextField>(CGRectMake(100, 20, 200, 20));
        auto it = keyboards.find(indexPath.row);
        // Rows without an entry keep the keyboard type a new field starts with.
        if (it != keyboards.end()) field->setKeyboardType(it->second);
        cell->contentView()->addSubview(field);
        inputs[indexPath.row] = field;
        return cell;
    }
    // Focuses the row's input as its delegate would, and lets the keyboard settle.
    void focus(NSInteger row) {
        // at() throws if the row was never built, so focus() works just for rows the table has
        // already asked for.
        auto input = inputs.at(row);
        // The table has to know the input before it becomes first responder, because the keyboard
        // starts to move on that call and the table works out its offset for the remembered input.
        table->setFstResponder(input);
        // A failed ASSERT leaves just this helper; the calling test carries on with its next line.
        ASSERT_TRUE(input->becomeFirstResponder());
        advance(PlatformKeyboard::kAnimationDuration);
    }
    // Gives null for the row that holds a text view, as the cast then fails.
    std::shared_ptr<UITextField> field(NSInteger row) { return std::dynamic_pointer_cast<UITextField>(inputs.at(row)); }

    std::shared_ptr<FormTestAppDelegate> delegate;
    std::shared_ptr<InputTableView> table;
    std::shared_ptr<Rows> rows;
    // Keyboard type by row number, read while a row is built; a change after show() does not reach
    // fields that already exist.
    std::map<NSInteger, UIKeyboardType> keyboards;
    std::map<NSInteger, std::shared_ptr<UIView>> inputs;
    // With -1 no row matches, and every row gets a text field.
    NSInteger textViewRow = -1;
};

// The expected offset is the field's bottom minus the keyboard's top, plus 30 points of clearance
// and the room for any extra bar or list, and never below 0. Row 7 gives 460 - 451 + 30 = 39. The
// phone pad in row 6 gives 400 - 451 + 30 + 44 = 23, while the same row with the default keyboard
// comes to -21 and so stays at 0.
TEST_F(RecruitmentFormTableTest, FocusedInputIsRaisedClearOfTheKeyboardWithRoomForItsExtras) {
    // Keyboard top 451 on a 667-point window. Row r's field bottom: 60 r + 40.
    struct Case {
        const char* name;
        NSInteger row;
        UIKeyboardType keyboard;
        double offset;  // the content offset while the keyboard is up
    };
    const Case cases[] = {
        {"plain field high up stays", 2, UIKeyboardType::Default, 0},
        {"plain field under the keyboard", 7, UIKeyboardType::Default, 460 - 451 + 30},
        {"phone pad adds the Done bar", 6, UIKeyboardType::PhonePad, 400 - 451 + 30 + 44},
        {"e-mail adds the suggestion list", 4, UIKeyboardType::EmailAddress, 280 - 451 + 30 + 150},
        {"password gets no extra room", 6, UIKeyboardType::Default, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before show(), which builds the fields from it.
        keyboards = {{c.row, c.keyboard}};
        show();
        focus(c.row);
        EXPECT_NEAR(table->contentOffset().y, c.offset, 1e-6);
        // Ending input must undo both effects of the keyboard, the raised offset and the stored
        // keyboard frame, once the hide animation has run.
        table->finishInput();
        advance(PlatformKeyboard::kAnimationDuration);
        EXPECT_EQ(table->contentOffset().y, 0);
        EXPECT_EQ(table->keyboardFrame, CGRectZero);
        table->removeFromSuperview();
    }
}

TEST_F(RecruitmentFormTableTest, PhonePadGetsTheDoneBarWhichEndsInput) {
    keyboards = {{1, UIKeyboardType::PhonePad}, {2, UIKeyboardType::NumberPad}};
    show();
    focus(1);
    ASSERT_TRUE(table->doneBar()->superview());
    EXPECT_EQ(table->doneBar()->superview(), delegate->mainWindow);
    // The bar rests on the keyboard: its top is at 667 - 216 - 44 = 407 and its bottom at 451,
    // where the keyboard begins.
    EXPECT_EQ(table->doneBar()->frame(), CGRectMake(0, 667 - 216 - 44, 375, 44));
    // The button is found by its type among the bar's subviews; done stays null if there is none,
    // which the ASSERT after the loop catches.
    std::shared_ptr<UIButton> done;
    for (const auto& view : table->doneBar()->subviews()) {
        if (auto button = std::dynamic_pointer_cast<UIButton>(view)) done = button;
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(done->currentTitle(), "完成");
    EXPECT_TRUE(PlatformTouchSimulator::tap(done));
    runUntilIdle();
    EXPECT_FALSE(inputs[1]->isFirstResponder());
    EXPECT_FALSE(table->doneBar()->superview()) << "gone with the keyboard";
}

// The stray field never goes through setFstResponder(), so the keyboard comes and goes while the
// table remembers no input. The offset starts at 25 and not 0, so that a reset to the top on
// hiding would show up.
TEST_F(RecruitmentFormTableTest, KeyboardHideWithoutRememberedInputLeavesTheOffsetAlone) {
    show();
    auto stray = std::make_shared<UITextField>(CGRectMake(0, 600, 100, 20));
    delegate->mainWindow->addSubview(stray);
    table->setContentOffset(CGPointMake(0, 25));
    ASSERT_TRUE(stray->becomeFirstResponder());
    advance(PlatformKeyboard::kAnimationDuration);
    stray->resignFirstResponder();
    advance(PlatformKeyboard::kAnimationDuration);
    EXPECT_EQ(table->contentOffset().y, 25);
}

TEST_F(RecruitmentFormTableTest, TextViewMakesATapOnTheTableEndInputUntilTheKeyboardHides) {
    textViewRow = 3;
    show();
    focus(3);
    // Held in a shared pointer, so the same recognizer can be looked for again after the table has
    // let go of it.
    const std::shared_ptr<UIGestureRecognizer> tap = table->tapRecognizer();
    const auto& recognizers = table->gestureRecognizers();
    EXPECT_NE(std::find(recognizers.begin(), recognizers.end(), tap), recognizers.end());
    // On the row's title area, away from its field.
    PlatformTouchSimulator::tap(table->UITableView::cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)),
                                CGPointMake(20, 30));
    runUntilIdle();
    EXPECT_FALSE(inputs[3]->isFirstResponder());
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "the tap ended input instead";
    advance(PlatformKeyboard::kAnimationDuration);
    // Removal is checked after the hide animation, since the recognizer goes with the keyboard and
    // not with the tap that ended input.
    const auto& after = table->gestureRecognizers();
    EXPECT_EQ(std::find(after.begin(), after.end(), tap), after.end());
}

// Covers the whole path for an e-mail row: focus brings the list, typing fills it, and a choice
// writes the address, ends editing and removes the list from the table.
TEST_F(RecruitmentFormTableTest, EmailFieldGetsSuggestionsUnderItAndAChoiceFillsIt) {
    keyboards = {{2, UIKeyboardType::EmailAddress}};
    show();
    focus(2);
    // The keyboard's did-change-frame (posted with did-show) attaches the list.
    auto list = table->suggestionList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->superview(), table);
    // In the table's coordinates: row 2 starts at 120, its field ends at 160, and the list begins
    // 3 points lower, at 163, in line with the field's left edge.
    EXPECT_EQ(list->frame().origin, CGPointMake(100, 2 * 60 + 40 + 3));
    typeCharacters(*field(2), "zhang");
    advance(0.1);
    EXPECT_FALSE(list->isHidden());
    // Without an "@" in the text each known domain is offered, hence nine.
    EXPECT_EQ(list->suggestions.size(), 9u);
    // The choice is made by calling the selection method directly; a real tap on an offer is
    // covered by the suffix list tests.
    list->didSelectRowAtIndexPath(*list, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(field(2)->text(), "zhang@lantingmail.com");
    EXPECT_FALSE(field(2)->isFirstResponder());
    EXPECT_FALSE(table->suggestionList());
}

TEST_F(RecruitmentFormTableTest, ApplicationResigningActiveTakesTheKeyboardAway) {
    show();
    focus(1);
    NSNotificationCenter::defaultCenter()->postNotificationName(UIApplicationWillResignActiveNotification);
    // Checked with no wait after the post, so the input must give up focus while the notification
    // is being delivered.
    EXPECT_FALSE(inputs[1]->isFirstResponder());
}

TEST_F(RecruitmentFormTableTest, FinishInputDropsTheMaskAndEnablesScrollingAndSelection) {
    show();
    auto target = std::make_shared<NSObject>();
    auto mask = std::make_shared<CompoundMaskView>();
    mask->target = target;
    mask->AddToSuperView(table, CGRectMake(0, 0, 10, 10));
    table->mask = mask;
    // Both are switched off first, so that the true values at the end can come only from
    // finishInput().
    table->setScrollEnabled(false);
    table->setAllowsSelection(false);
    table->finishInput();
    EXPECT_FALSE(table->mask);
    // The local pointer keeps the mask alive after the table drops it, which lets the test see
    // that its first piece has gone too.
    EXPECT_FALSE(mask->pieces()[0]);
    EXPECT_TRUE(table->isScrollEnabled());
    EXPECT_TRUE(table->allowsSelection());
}

// The suggestion list on its own, bound to a field in the window.
class RecruitmentSuffixListTest : public RecruitmentFormTableTest {
protected:
    // Focus is given last, when the field and its list are both in the window. Each call starts
    // again with a new window, field and list, so a test may bind several times.
    void bind(double windowHeight = 667) {
        show(windowHeight);
        emailField = std::make_shared<UITextField>(CGRectMake(20, 100, 300, 30));
        delegate->mainWindow->addSubview(emailField);
        list = HRAutoCompleteSuffixView::initWithInputField(emailField);
        delegate->mainWindow->addSubview(list);
        ASSERT_TRUE(emailField->becomeFirstResponder());
    }
    std::shared_ptr<UITextField> emailField;
    std::shared_ptr<HRAutoCompleteSuffixView> list;
};

TEST_F(RecruitmentSuffixListTest, OffersFollowWhatWasTyped) {
    bind();
    // The closed list waits 12 points below the field, whose bottom is 100 + 30 = 130, with the
    // field's width and no height.
    EXPECT_EQ(list->frame(), CGRectMake(20, 142, 300, 0));
    EXPECT_EQ(emailField->placeholder(), "如name@lantingmail.com");
    struct Case {
        const char* typed;
        std::vector<std::string> offers;
        bool hidden;
    };
    std::vector<std::string> all;
    // Built from the list's own domains, so the expected offers keep their order and follow any
    // change to them.
    for (const auto& domain : HRAutoCompleteSuffixView::defaultSuffixs()) all.push_back("li@" + domain);
    // Up to and including the "@" all domains are offered; after it, those that begin with the
    // typed part. The list hides when nothing matches or when the single match equals the text
    // already typed.
    const Case cases[] = {
        {"li", all, false},
        {"li@", all, false},
        {"li@lantingm", {"li@lantingmail.com", "li@lantingmail.cn", "li@lantingmail.net", "li@lantingmail.org"}, false},
        {"li@lantingmail.com", {"li@lantingmail.com"}, true},  // the one offer is what was typed
        {"li@lanting.cn", {"li@lanting.cn"}, true},
        {"li@LANTING", {}, true},  // case-sensitive
        {"li@a@b", {}, true},      // a second "@"
        {"", {}, true},
    };
    // The cases share one list, so each text must replace the offers left by the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        retypeText(*emailField, c.typed);
        advance(0.1);
        EXPECT_EQ(list->suggestions, c.offers);
        EXPECT_EQ(list->isHidden(), c.hidden);
    }
}

// Nine offers of 40 points want 360, but the list opens to 150 in the taller window and 135 in the
// shorter one. isOpen changes at once in both directions, while the height and the alpha are
// checked after the 0.1 second animation.
TEST_F(RecruitmentSuffixListTest, OpenHeightIsCappedByTheWindow) {
    for (double windowHeight : {667.0, 480.0}) {
        SCOPED_TRACE(windowHeight);
        bind(windowHeight);
        typeCharacters(*emailField, "wang");
        EXPECT_TRUE(list->isOpen);
        EXPECT_TRUE(list->isAnimating);
        advance(0.1);
        EXPECT_FALSE(list->isAnimating);
        EXPECT_EQ(list->frame().size.height, windowHeight > 480 ? 150 : 135) << "nine offers want 360";
        emailField->resignFirstResponder();
        EXPECT_FALSE(list->isOpen);
        advance(0.1);
        EXPECT_EQ(list->frame().size.height, 0);
        EXPECT_DOUBLE_EQ(list->alpha(), 0.2);
    }
}

// Differs from the test above in one point: there is no advance() between typing and resigning, so
// the keyboard hides while isAnimating is still true, and that hide must not close the list.
TEST_F(RecruitmentSuffixListTest, KeyboardHideWhileOpeningLeavesItOpen) {
    bind();
    typeCharacters(*emailField, "w");
    ASSERT_TRUE(list->isAnimating);
    emailField->resignFirstResponder();
    advance(0.1);
    EXPECT_TRUE(list->isOpen);
    EXPECT_EQ(list->frame().size.height, 150);
}

// Collects each reported choice in order, so a test can check how often the list reported as well
// as what.
class SuffixChoiceRecorder : public HRAutoCompleteSuffixViewDelegate {
public:
    std::vector<std::string> chosen;
    void autoCompleteSuffixViewDidSelectItemWithSuffix(HRAutoCompleteSuffixView&, const std::string& suffix) override {
        chosen.push_back(suffix);
    }
};

TEST_F(RecruitmentSuffixListTest, TappingAnOfferFillsTheFieldAndEndsEditing) {
    bind();
    auto recorder = std::make_shared<SuffixChoiceRecorder>();
    list->autoCompleteSuffixViewdelegate = recorder;
    typeCharacters(*emailField, "li@lanting");
    advance(0.1);
    // Lays out the rows first, so that there is a cell to look up and tap.
    list->layoutIfNeeded();
    // Named with UITableView:: to reach the table's own lookup of a cell by index path, whatever
    // the list declares under the same name. Row 1 is used because its address differs from the
    // first offer.
    auto cell = list->UITableView::cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->frame().origin.x, 10);
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell));
    runUntilIdle();
    EXPECT_EQ(emailField->text(), "li@lantingmail.cn");
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(emailField->isFirstResponder());
    // The delegate receives the full address, not just the domain, and receives it once.
    EXPECT_EQ(recorder->chosen, std::vector<std::string>{"li@lantingmail.cn"});
}

}  // namespace
