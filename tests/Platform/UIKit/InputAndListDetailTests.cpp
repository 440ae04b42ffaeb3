#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIMenuController.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewIndex.h"
#include "Platform/UIKit/UITextField.h"
#include "Platform/UIKit/UITextView.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class InputDetails : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
    }
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
};

// Sections of rows with an index of their first letters.
struct Letters : UITableViewDataSource, UITableViewDelegate {
    std::vector<std::string> titles{"A", "B", "C", "D", "E", "F", "G", "H"};
    NSInteger rowsPerSection = 20;
    std::vector<std::string> asked;
    std::vector<std::string> log;

    NSInteger numberOfSectionsInTableView(UITableView&) override { return static_cast<NSInteger>(titles.size()); }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return rowsPerSection; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        return table.dequeueReusableCellWithIdentifier("row", ip);
    }
    std::optional<std::string> titleForHeaderInSection(UITableView&, NSInteger s) override { return titles[s]; }
    std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) override { return titles; }
    NSInteger sectionForSectionIndexTitle(UITableView&, const std::string& title, NSInteger index) override {
        asked.push_back(title);
        return index;
    }
    void scrollViewWillBeginDragging(UIScrollView&) override { log.push_back("willBeginDragging"); }
    void scrollViewDidEndDragging(UIScrollView&, bool decelerate) override {
        log.push_back(decelerate ? "didEndDragging decelerating" : "didEndDragging");
    }
    void scrollViewWillBeginDecelerating(UIScrollView&) override { log.push_back("willBeginDecelerating"); }
    void scrollViewDidEndDecelerating(UIScrollView&) override { log.push_back("didEndDecelerating"); }
};

class ListFixture {
public:
    explicit ListFixture(const std::shared_ptr<UIWindow>& window) {
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 667));
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id); },
            "row");
        table->setDataSource(letters);
        table->setDelegate(letters);
        window->addSubview(table);
        table->layoutIfNeeded();
    }
    std::shared_ptr<Letters> letters = std::make_shared<Letters>();
    std::shared_ptr<UITableView> table;
};

// A finger moved up the screen from y to y - distance in steps of 1/60 s.
void fingerDrag(PlatformTouchSimulator& finger, CGPoint from, CGFloat distance, int steps) {
    finger.down(from);
    for (int i = 1; i <= steps; ++i) {
        advance(1.0 / 60);
        finger.move(CGPointMake(from.x, from.y - distance * i / steps));
    }
    finger.up();
}

// MARK: Scrolling with a finger

TEST_F(InputDetails, AFingerDragScrollsATableAndItDeceleratesAfterRelease) {
    ListFixture list(window);
    ASSERT_TRUE(list.table->panGestureRecognizer());
    PlatformTouchSimulator finger(window);
    fingerDrag(finger, CGPointMake(150, 500), 300, 10);
    // 10 points of hysteresis are not scrolled.
    EXPECT_NEAR(list.table->contentOffset().y, 290, 0.5);
    EXPECT_TRUE(list.table->isDecelerating());
    EXPECT_EQ(list.letters->log,
              (std::vector<std::string>{"willBeginDragging", "didEndDragging decelerating", "willBeginDecelerating"}));
    const CGFloat released = list.table->contentOffset().y;
    advance(5);
    EXPECT_FALSE(list.table->isDecelerating());
    EXPECT_GT(list.table->contentOffset().y, released + 100);  // 1800 pt/s carried it on
    EXPECT_EQ(list.letters->log.back(), "didEndDecelerating");
    // The rows now in view have cells.
    auto visible = list.table->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_GT(visible.front().section * 20 + visible.front().row, 10);

    // Touching down stops a deceleration; a tap does not scroll.
    fingerDrag(finger, CGPointMake(150, 500), 200, 5);
    EXPECT_TRUE(list.table->isDecelerating());
    finger.down(CGPointMake(150, 300));
    EXPECT_FALSE(list.table->isDecelerating());
    const CGFloat held = list.table->contentOffset().y;
    finger.up();
    advance(1);
    EXPECT_EQ(list.table->contentOffset().y, held);
}

TEST_F(InputDetails, ADragThatStartsOnAControlScrollsOnlyWhenTheListLetsItCancel) {
    class CancellingTable : public UITableView {
    public:
        using UITableView::UITableView;
        bool touchesShouldCancelInContentView(const std::shared_ptr<UIView>& view) override {
            if (std::dynamic_pointer_cast<UIControl>(view)) return cancelControls;
            return UITableView::touchesShouldCancelInContentView(view);
        }
        bool cancelControls = false;
    };
    for (bool cancels : {false, true}) {
        SCOPED_TRACE(cancels);
        auto table = std::make_shared<CancellingTable>(CGRectMake(0, 0, 375, 667));
        table->cancelControls = cancels;
        auto letters = std::make_shared<Letters>();
        table->registerClass(
            [](const std::string& id) { return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id); },
            "row");
        table->setDataSource(letters);
        window->addSubview(table);
        table->layoutIfNeeded();
        auto button = std::make_shared<UIButton>(CGRectMake(100, 400, 100, 60));
        int touchedUp = 0, cancelled = 0;
        button->addTarget(
            nullptr, [&](const auto&) { ++touchedUp; }, UIControlEventTouchUpInside);
        button->addTarget(
            nullptr, [&](const auto&) { ++cancelled; }, UIControlEventTouchCancel);
        table->addSubview(button);
        PlatformTouchSimulator finger(window);
        fingerDrag(finger, CGPointMake(150, 430), 200, 8);
        if (cancels) {
            EXPECT_GT(table->contentOffset().y, 100);
            EXPECT_EQ(cancelled, 1);  // the scroll took the touch from the button
        } else {
            EXPECT_EQ(table->contentOffset().y, 0);
            EXPECT_EQ(cancelled, 0);
        }
        EXPECT_EQ(touchedUp, 0);
        table->removeFromSuperview();
    }
}

// MARK: Raw touches

class TouchLog : public UIView {
public:
    using UIView::UIView;
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>&) override {
        log.push_back("began " + std::to_string(touches.size()));
    }
    void touchesMoved(const Touches&, const std::shared_ptr<UIEvent>&) override { log.push_back("moved"); }
    void touchesEnded(const Touches&, const std::shared_ptr<UIEvent>&) override { log.push_back("ended"); }
    void touchesCancelled(const Touches&, const std::shared_ptr<UIEvent>&) override { log.push_back("cancelled"); }
    std::vector<std::string> log;
};

TEST_F(InputDetails, ViewsHearTheirTouchesUntilARecogniserTakesThem) {
    auto parent = std::make_shared<TouchLog>(CGRectMake(0, 0, 375, 667));
    auto child = std::make_shared<UIView>(CGRectMake(0, 0, 200, 200));  // passes its touches up
    window->addSubview(parent);
    parent->addSubview(child);
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(50, 50));
    finger.move(CGPointMake(52, 52));
    finger.up();
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began 1", "moved", "ended"}));

    parent->log.clear();
    auto pan = std::make_shared<UIPanGestureRecognizer>(nullptr, [](const auto&) {});
    parent->addGestureRecognizer(pan);
    finger.down(CGPointMake(50, 50));
    finger.move(CGPointMake(52, 52));
    finger.move(CGPointMake(80, 52));  // the pan begins: the view loses the touch
    finger.move(CGPointMake(120, 52));
    finger.up();
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began 1", "moved", "cancelled"}));

    parent->log.clear();
    pan->setCancelsTouchesInView(false);
    finger.down(CGPointMake(50, 50));
    finger.move(CGPointMake(80, 52));
    finger.up();
    EXPECT_EQ(parent->log, (std::vector<std::string>{"began 1", "moved", "ended"}));
}

// A finger on a row: highlighted while down, selected when lifted inside the
// row; lifted over another row, or turned into a scroll, it selects nothing.
TEST_F(InputDetails, AFingerOnARowSelectsItOnlyWhenLiftedInsideIt) {
    struct Case {
        const char* label;
        std::vector<CGPoint> path;  // down, moves..., up at the last point
        std::optional<NSIndexPath> selected;
    };
    ListFixture list(window);
    const CGRect row3 = list.table->rectForRowAtIndexPath(NSIndexPath{0, 3});
    const CGRect row5 = list.table->rectForRowAtIndexPath(NSIndexPath{0, 5});
    const CGPoint inRow3 = CGPointMake(100, CGRectGetMidY(row3));
    const Case cases[] = {
        {"tap", {inRow3}, NSIndexPath{0, 3}},
        {"small wobble", {inRow3, CGPointMake(102, inRow3.y + 2)}, NSIndexPath{0, 3}},
        {"lifted over another row",
         {inRow3, CGPointMake(100, inRow3.y + 5), CGPointMake(100, CGRectGetMidY(row5))},
         std::nullopt},
        {"a scroll", {inRow3, CGPointMake(100, inRow3.y - 20), CGPointMake(100, inRow3.y - 120)}, std::nullopt},
        {"on the section header", {CGPointMake(100, 5)}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        list.table->selectRowAtIndexPath(std::nullopt, false, UITableViewScrollPositionNone);
        list.table->setContentOffset(CGPointZero);
        PlatformTouchSimulator finger(window);
        finger.down(c.path.front());
        auto cell = list.table->cellForRowAtIndexPath(NSIndexPath{0, 3});
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->isHighlighted(), c.path.front().y == inRow3.y);
        for (size_t i = 1; i < c.path.size(); ++i) {
            advance(1.0 / 60);
            finger.move(c.path[i]);
        }
        finger.up();
        advance(2);
        EXPECT_FALSE(cell->isHighlighted());
        EXPECT_EQ(list.table->indexPathForSelectedRow(), c.selected);
    }
}

// MARK: Section index

TEST_F(InputDetails, TouchingTheSectionIndexJumpsToTheSection) {
    ListFixture list(window);
    auto index = list.table->platformSectionIndex();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->superview(), list.table);
    EXPECT_EQ(index->titles().size(), 8u);
    EXPECT_EQ(index->frame(), CGRectMake(360, 0, 15, 667));
    int changes = 0;
    index->addTarget(
        nullptr, [&](const auto&) { ++changes; }, UIControlEventValueChanged);

    // Eight titles of 14 points, centred: "D" is the fourth, from y 333.5 - 56 + 42.
    const CGFloat top = (667 - 8 * 14) / 2.0;
    PlatformTouchSimulator finger(window);
    finger.down(CGPointMake(368, top + 3 * 14 + 5));
    EXPECT_EQ(list.letters->asked, std::vector<std::string>{"D"});
    EXPECT_EQ(list.table->contentOffset().y, list.table->rectForSection(3).origin.y);
    // Sliding along: each new title jumps again; the index stays in view.
    finger.move(CGPointMake(368, top + 5 * 14 + 5));
    EXPECT_EQ(list.letters->asked, (std::vector<std::string>{"D", "F"}));
    EXPECT_EQ(list.table->contentOffset().y, list.table->rectForSection(5).origin.y);
    EXPECT_EQ(index->frame().origin.y, list.table->contentOffset().y);
    finger.move(CGPointMake(368, top + 5 * 14 + 9));  // the same title: nothing new
    finger.up();
    EXPECT_EQ(changes, 2);
    // The last section scrolls only as far as the content allows.
    list.letters->rowsPerSection = 5;
    list.table->reloadData();
    finger.tap(CGPointMake(368, top + 7 * 14 + 5));
    EXPECT_EQ(list.table->contentOffset(), list.table->maximumContentOffset());

    // No titles, no index.
    list.letters->titles = {"A"};
    list.table->reloadData();
    EXPECT_TRUE(list.table->platformSectionIndex());
    list.table->setSectionIndexMinimumDisplayRowCount(100);
    list.table->reloadData();
    EXPECT_FALSE(list.table->platformSectionIndex());
}

// The index lies in the part of the table the content insets leave visible
// (below a bar over its top, above one over its bottom), and follows a new
// inset; its titles are touched where they are drawn.
TEST_F(InputDetails, TheSectionIndexStaysBetweenTheInsets) {
    ListFixture list(window);
    list.table->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
    list.table->setContentOffset(CGPointMake(0, -64));
    auto index = list.table->platformSectionIndex();
    ASSERT_TRUE(index);
    EXPECT_EQ(index->frame(), CGRectMake(360, 0, 15, 667 - 64 - 49));
    EXPECT_EQ(list.table->convertRect(index->frame(), window), CGRectMake(360, 64, 15, 667 - 64 - 49));
    // "A", the first of eight titles of 14 points centred between the bars.
    const CGFloat top = 64 + (667 - 64 - 49 - 8 * 14) / 2.0;
    EXPECT_EQ(index->convertRect(index->platformEntryRect(0), window), CGRectMake(360, top, 15, 14));
    PlatformTouchSimulator finger(window);
    finger.tap(CGPointMake(368, top + 2 * 14 + 5));
    EXPECT_EQ(list.letters->asked, std::vector<std::string>{"C"});
    list.table->setContentInset(UIEdgeInsetsMake(20, 0, 0, 0));
    EXPECT_EQ(list.table->convertRect(index->frame(), window).origin.y, 20);
}

// MARK: Marked text

// Limits the text to a number of characters, counting what it is told.
class Limit : public UITextFieldDelegate {
public:
    explicit Limit(size_t limit) : limit_(limit) {}
    bool textFieldShouldChangeCharactersInRange(const std::shared_ptr<UITextField>& field, NSRange range,
                                                const std::string& text) override {
        seen.push_back(field->text() + "|" + text);
        auto next = field->text();
        next.replace(range.location, range.length, text);  // ASCII and the test's own text
        return utf16Length(next) <= limit_;
    }
    std::vector<std::string> seen;

private:
    size_t limit_;
};

TEST_F(InputDetails, ComposingTextIsNotCountedByALimitedFieldUntilCommitted) {
    auto field = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 30));
    window->addSubview(field);
    auto limit = std::make_shared<Limit>(10);
    field->setDelegate(limit);
    int changes = 0;
    field->addTarget(
        nullptr, [&](const auto&) { ++changes; }, UIControlEventEditingChanged);
    ASSERT_TRUE(field->becomeFirstResponder());
    field->insertText("abcdefgh");  // 8 of 10

    field->setMarkedText(std::string("ni"), NSRange{2, 0});
    field->setMarkedText(std::string("nihao"), NSRange{5, 0});
    EXPECT_EQ(field->text(), "abcdefghnihao");  // shown while composing
    EXPECT_EQ(field->markedTextRange(), (NSRange{8, 5}));
    EXPECT_EQ(field->selectedRange(), (NSRange{13, 0}));
    EXPECT_EQ(limit->seen.size(), 1u);  // the delegate heard only the committed typing
    EXPECT_EQ(changes, 3);              // typing announced each change

    // The input method commits one character for the composition.
    field->insertText("x");
    EXPECT_EQ(field->text(), "abcdefghx");
    EXPECT_FALSE(field->markedTextRange());
    EXPECT_EQ(limit->seen.back(), "abcdefgh|x");

    // A composition committed as it stands is refused when too long; what was
    // committed before stays.
    field->setMarkedText(std::string("hao"), NSRange{3, 0});
    field->unmarkText();
    EXPECT_EQ(limit->seen.back(), "abcdefghx|hao");
    EXPECT_EQ(field->text(), "abcdefghx");
    EXPECT_FALSE(field->markedTextRange());

    // Backspace shortens the composition; resigning commits it.
    field->setMarkedText(std::string("zu"), NSRange{2, 0});
    field->deleteBackward();
    EXPECT_EQ(field->text(), "abcdefghxz");
    EXPECT_TRUE(field->resignFirstResponder());
    EXPECT_EQ(field->text(), "abcdefghxz");
    EXPECT_EQ(limit->seen.back(), "abcdefghx|z");
    EXPECT_FALSE(field->markedTextRange());
    // Not editing: no composition.
    field->setMarkedText(std::string("a"), NSRange{1, 0});
    EXPECT_FALSE(field->markedTextRange());
}

TEST_F(InputDetails, TextViewsComposeTheSameWay) {
    auto view = std::make_shared<UITextView>(CGRectMake(0, 0, 200, 100));
    window->addSubview(view);
    ASSERT_TRUE(view->becomeFirstResponder());
    view->insertText("ab");
    view->setMarkedText(std::string("xy"), NSRange{1, 0});
    EXPECT_EQ(view->text(), "abxy");
    EXPECT_EQ(view->selectedRange(), (NSRange{3, 0}));
    view->setText(std::string("new"));
    EXPECT_FALSE(view->markedTextRange());
    view->setMarkedText(std::string("q"), NSRange{1, 0});
    view->unmarkText();
    EXPECT_EQ(view->text(), "newq");
}

// MARK: Text field parts

TEST_F(InputDetails, OverriddenTextFieldRectsPlaceThePartsAndHitTestingFollows) {
    class Underlined : public UITextField {
    public:
        using UITextField::UITextField;
        CGRect rightViewRectForBounds(CGRect bounds) const override {
            return CGRectMake(CGRectGetMaxX(bounds) - 50, 0, 40, 20);
        }
        CGRect textRectForBounds(CGRect bounds) const override {
            return CGRectMake(0, 0, bounds.size.width, bounds.size.height - 9);
        }
    };
    auto field = std::make_shared<Underlined>(CGRectMake(0, 100, 300, 40));
    window->addSubview(field);
    auto counter = std::make_shared<UIView>(CGRectMake(0, 0, 30, 30));
    field->setRightView(counter);
    field->setRightViewMode(UITextFieldViewMode::WhileEditing);
    field->layoutIfNeeded();
    EXPECT_TRUE(counter->isHidden());
    EXPECT_EQ(field->editingRectForBounds(field->bounds()), CGRectMake(0, 0, 300, 31));
    ASSERT_TRUE(field->becomeFirstResponder());
    field->layoutIfNeeded();
    EXPECT_FALSE(counter->isHidden());
    EXPECT_EQ(counter->frame(), CGRectMake(250, 0, 40, 20));
    EXPECT_EQ(window->hitTest(CGPointMake(260, 110), nullptr), counter);
    EXPECT_EQ(window->hitTest(CGPointMake(100, 110), nullptr), field);

    // The defaults: the left view at the left, the text after it.
    auto plain = std::make_shared<UITextField>(CGRectMake(0, 0, 200, 40));
    auto icon = std::make_shared<UIView>(CGRectMake(0, 0, 24, 24));
    plain->setLeftView(icon);
    plain->setLeftViewMode(UITextFieldViewMode::Always);
    EXPECT_EQ(plain->leftViewRectForBounds(plain->bounds()), CGRectMake(0, 8, 24, 24));
    EXPECT_EQ(plain->textRectForBounds(plain->bounds()), CGRectMake(24, 0, 176, 40));
}

// MARK: Alerts

class EnableWhenTyped : public UIAlertViewDelegate {
public:
    bool alertViewShouldEnableFirstOtherButton(const std::shared_ptr<UIAlertView>& alert) override {
        ++asked;
        auto login = alert->textFieldAtIndex(0);
        if (alert->alertViewStyle() == UIAlertViewStyleLoginAndPasswordInput)
            return !login->text().empty() && !alert->textFieldAtIndex(1)->text().empty();
        return login && login->text().size() >= 3;
    }
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&, long index) override {
        log.push_back("clicked " + std::to_string(index));
    }
    bool respondsToAlertViewCancel() const override { return handlesCancel; }
    void alertViewCancel(const std::shared_ptr<UIAlertView>&) override { log.push_back("cancel"); }
    void alertViewDidDismissWithButtonIndex(const std::shared_ptr<UIAlertView>&, long index) override {
        log.push_back("dismissed " + std::to_string(index));
    }
    int asked = 0;
    bool handlesCancel = false;
    std::vector<std::string> log;
};

TEST_F(InputDetails, TheFirstOtherButtonFollowsTheDelegateAfterEveryEdit) {
    struct Case {
        UIAlertViewStyle style;
        size_t fields;
        bool secondSecure;
        std::vector<std::string> typed;  // into field 0, then field 1
        bool enabledAfter;
    };
    const Case cases[] = {
        {UIAlertViewStylePlainTextInput, 1, false, {"ab"}, false},
        {UIAlertViewStylePlainTextInput, 1, false, {"abc"}, true},
        {UIAlertViewStyleSecureTextInput, 1, false, {"abcd"}, true},
        {UIAlertViewStyleLoginAndPasswordInput, 2, true, {"me", ""}, false},
        {UIAlertViewStyleLoginAndPasswordInput, 2, true, {"me", "pw"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        auto delegate = std::make_shared<EnableWhenTyped>();
        auto alert =
            std::make_shared<UIAlertView>("Name", std::nullopt, delegate, "Cancel", std::vector<std::string>{"OK"});
        alert->setAlertViewStyle(c.style);
        ASSERT_EQ(alert->textFieldAtIndex(static_cast<long>(c.fields) - 1) != nullptr, true);
        EXPECT_EQ(alert->textFieldAtIndex(static_cast<long>(c.fields)), nullptr);
        if (c.style == UIAlertViewStyleSecureTextInput) {
            EXPECT_TRUE(alert->textFieldAtIndex(0)->isSecureTextEntry());
        }
        if (c.secondSecure) {
            EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
            EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
        }
        alert->show();
        EXPECT_FALSE(alert->isFirstOtherButtonEnabled());  // empty fields
        EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
        int before = delegate->asked;
        size_t edits = 0;
        for (size_t i = 0; i < c.typed.size(); ++i) {
            auto field = alert->textFieldAtIndex(static_cast<long>(i));
            if (i > 0) field->becomeFirstResponder();
            for (char ch : c.typed[i]) {
                field->insertText(std::string(1, ch));
                ++edits;
            }
        }
        EXPECT_EQ(delegate->asked - before, static_cast<int>(edits));  // asked again per edit
        EXPECT_EQ(alert->isFirstOtherButtonEnabled(), c.enabledAfter);
        EXPECT_EQ(PlatformAlertRecorder::tapButtonAtIndex(1), c.enabledAfter);
        if (!c.enabledAfter) {
            EXPECT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
        }
        EXPECT_FALSE(alert->isVisible());
        EXPECT_FALSE(UIResponder::currentFirstResponder());
    }
}

TEST_F(InputDetails, TheSystemCancellingAnAlertTellsTheDelegateOrTapsCancel) {
    for (bool handles : {true, false}) {
        auto delegate = std::make_shared<EnableWhenTyped>();
        delegate->handlesCancel = handles;
        auto alert = std::make_shared<UIAlertView>("T", "M", delegate, "Cancel", std::vector<std::string>{"OK"});
        alert->show();
        alert->simulateSystemCancel();
        EXPECT_FALSE(alert->isVisible());
        EXPECT_EQ(delegate->log, handles ? (std::vector<std::string>{"cancel", "dismissed 0"})
                                         : (std::vector<std::string>{"clicked 0", "dismissed 0"}));
    }
}

TEST_F(InputDetails, ActionSheetsOrderTheirButtonsAndAreRecorded) {
    class Sheet : public UIActionSheetDelegate {
    public:
        void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>&, long index) override {
            clicked.push_back(index);
        }
        std::vector<long> clicked;
    };
    auto delegate = std::make_shared<Sheet>();
    auto sheet =
        std::make_shared<UIActionSheet>("Photo", delegate, "取消", "删除", std::vector<std::string>{"拍照", "相册"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    sheet->showInView(std::make_shared<UIView>());  // not in a window: refused
    EXPECT_FALSE(sheet->isVisible());
    sheet->showInView(window);
    ASSERT_TRUE(sheet->isVisible());
    auto record = PlatformAlertRecorder::shownAlerts().back();
    EXPECT_EQ(record.kind, "actionSheet");
    EXPECT_EQ(record.buttonTitles, (std::vector<std::string>{"删除", "拍照", "相册", "取消"}));
    EXPECT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(2));
    EXPECT_EQ(delegate->clicked, std::vector<long>{2});
    EXPECT_FALSE(sheet->isVisible());
}

// MARK: Edit menu, responder chain and pasteboard

class Bubble : public UIView {
public:
    using UIView::UIView;
    bool canBecomeFirstResponder() const override { return true; }
    bool canPerformAction(const std::string& action, const std::shared_ptr<NSObject>&) const override {
        return action == "copy:" || action == "reply:";
    }
    bool performAction(const std::string& action, const std::shared_ptr<NSObject>&) override {
        performed.push_back(action);
        if (action == "copy:") UIPasteboard::generalPasteboard()->setString(std::string("hello"));
        return true;
    }
    std::vector<std::string> performed;
};

TEST_F(InputDetails, TheEditMenuOffersWhatTheChainCanDoAndSendsTheAction) {
    auto container = std::make_shared<Bubble>(CGRectMake(0, 0, 300, 300));
    auto inner = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    window->addSubview(container);
    container->addSubview(inner);
    EXPECT_EQ(inner->targetForAction("copy:", nullptr), container);
    EXPECT_EQ(inner->targetForAction("paste:", nullptr), nullptr);

    auto menu = UIMenuController::sharedMenuController();
    menu->setMenuItems({{"回复", "reply:"}, {"转发", "forward:"}});
    menu->setTargetRect(CGRectMake(10, 10, 50, 20), inner);
    menu->setMenuVisible(true);
    EXPECT_FALSE(menu->isMenuVisible());  // no first responder
    ASSERT_TRUE(container->becomeFirstResponder());
    menu->setMenuVisible(true, true);
    ASSERT_TRUE(menu->isMenuVisible());
    EXPECT_EQ(menu->visibleActions(), (std::vector<std::string>{"copy:", "reply:"}));
    EXPECT_FALSE(menu->simulateTapOnMenuItem("forward:"));

    auto pasteboard = UIPasteboard::generalPasteboard();
    const long count = pasteboard->changeCount();
    EXPECT_TRUE(menu->simulateTapOnMenuItem("copy:"));
    EXPECT_FALSE(menu->isMenuVisible());
    EXPECT_EQ(container->performed, std::vector<std::string>{"copy:"});
    EXPECT_EQ(pasteboard->string(), "hello");
    EXPECT_EQ(pasteboard->changeCount(), count + 1);
    pasteboard->setStrings({"a", "b"});
    EXPECT_EQ(pasteboard->strings(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(pasteboard->string(), "a");
    pasteboard->setString(std::nullopt);
    EXPECT_EQ(pasteboard->numberOfItems(), 0);
    EXPECT_FALSE(pasteboard->image());
}

}  // namespace
