/*
 * Drives the rows of the recruitment form the way a user would: typing, tapping, choosing from a
 * list and picking a date. A cell is bound to a FieldObj with setField, shows that object's values
 * and writes the user's input back into it, so the tests compare what the cell shows with what the
 * field holds. The cell also remembers the value found at binding, which valueChanged compares
 * with the present one. Cells are put into a real window, since focus, touches and layout depend
 * on it.
 */
#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIToolbar.h"
#include "PlatformTest.h"
#include "RecruitmentTestWindow.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/ButtonCell.h"
#include "Sections/Recruitment/View/CellTextField.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "TextTyping.h"

namespace {

class RecruitmentFormCellsTest : public PlatformTest {
protected:
    // The window comes after the base set-up and before any cell, because placed() adds its cells
    // to it.
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
    }
    // A cell in the window at the given frame.
    template <typename Cell>
    std::shared_ptr<Cell> placed(CGRect frame = CGRectMake(0, 100, 375, 44)) {
        auto cell = std::make_shared<Cell>(UITableViewCellStyleDefault, std::string("row"));
        cell->setFrame(frame);
        app->mainWindow->addSubview(cell);
        return cell;
    }
    // The first item has the value -1, the same as unexpectedIntegerValue, which makes it the
    // entry for "nothing chosen". Cells show its title but do not mark it as selected.
    static std::shared_ptr<FieldObj> listField() {
        auto field = std::make_shared<FieldObj>();
        field->fieldType = FieldTypeList;
        field->title = "学历";
        field->unexpectedIntegerValue = -1;
        field->listItems = {ListItemObj::itemWithTitle("不限", -1, ""), ListItemObj::itemWithTitle("本科", 3, ""),
                            ListItemObj::itemWithTitle("硕士", 4, "")};
        return field;
    }
    std::shared_ptr<RecruitmentTestAppDelegate> app;
};

TEST_F(RecruitmentFormCellsTest, TextFieldsSetTheirKeyboardByDataType) {
    struct Case {
        std::int32_t dataType;
        UIKeyboardType keyboard;
        bool secure;
    };
    // Applied in this order on one field: 0 after 4 leaves secure entry on.
    const Case cases[] = {{1, UIKeyboardType::NumberPad, false},
                          {4, UIKeyboardType::Default, true},
                          {0, UIKeyboardType::Default, true},
                          {2, UIKeyboardType::EmailAddress, false},
                          {3, UIKeyboardType::PhonePad, false}};
    // One field serves all cases on purpose, as secure entry carries over: 4 turns it on, 0 leaves
    // it, and 2 turns it off again.
    auto field = std::make_shared<CellTextField>();
    for (const auto& c : cases) {
        field->setDataType(c.dataType);
        EXPECT_EQ(field->keyboardType(), c.keyboard) << c.dataType;
        EXPECT_EQ(field->isSecureTextEntry(), c.secure) << c.dataType;
    }
}

TEST_F(RecruitmentFormCellsTest, RequiredPlaceholderFollowsTheEnabledStateWhenPlaced) {
    auto host = std::make_shared<UIView>(CGRectMake(0, 0, 200, 40));
    app->mainWindow->addSubview(host);
    auto field = std::make_shared<CellTextField>(CGRectMake(0, 0, 200, 20));
    // The placeholder is worked out when the field is put into a view and when setMustInput is
    // called, not when setEnabled is. Placed while disabled, the field therefore stays blank even
    // after it is enabled, until setMustInput runs again.
    field->setMustInput(true);
    field->setEnabled(false);
    host->addSubview(field);
    EXPECT_EQ(field->placeholder(), "");
    field->setEnabled(true);
    EXPECT_EQ(field->placeholder(), "") << "not until placed again or told";
    field->setMustInput(true);
    EXPECT_EQ(field->placeholder(), "必填");
    EXPECT_EQ(field->delegate(), field->delegateImpl());
}

// Writes the callbacks down in order. The text is taken at the moment editing ends, so the event
// shows what the field held then.
class EditingRecorder : public TextFieldObserver {
public:
    std::vector<std::string> events;
    void willBeginEditing(const std::shared_ptr<CellTextField>&) override { events.push_back("begin"); }
    void didEndEditing(const std::shared_ptr<CellTextField>& field) override {
        events.push_back("end " + field->text());
    }
};

TEST_F(RecruitmentFormCellsTest, FieldTellsEachObserverOnceAndTheCheckCanKeepTheFocus) {
    auto field = std::make_shared<CellTextField>(CGRectMake(0, 0, 200, 20));
    app->mainWindow->addSubview(field);
    auto recorder = std::make_shared<EditingRecorder>();
    field->addObserver(recorder);
    // Adding the same observer again must not register it twice; otherwise each event below would
    // appear double.
    field->addObserver(recorder);
    std::vector<std::string> updates;
    field->updateBlock = [&updates](const std::string& text) { updates.push_back(text); };
    // The check block reads this variable by reference, so changing it later changes the verdict
    // without setting a new block.
    bool allow = false;
    field->checkBlock = [&allow](const std::string&) { return allow; };
    ASSERT_TRUE(field->becomeFirstResponder());
    typeCharacters(*field, "abc");
    // A check that returns false refuses to give up the focus, and nobody is told that editing
    // ended.
    EXPECT_FALSE(field->resignFirstResponder());
    EXPECT_TRUE(field->isFirstResponder());
    // Return without a form table does not end editing by itself.
    field->insertText("\n");
    EXPECT_TRUE(field->isFirstResponder());
    allow = true;
    EXPECT_TRUE(field->resignFirstResponder());
    // One begin and one end in spite of two attempts to leave. The update block ran once with the
    // full text, not once per typed character and not for the refused attempt.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin", "end abc"}));
    EXPECT_EQ(updates, std::vector<std::string>{"abc"});
}

TEST_F(RecruitmentFormCellsTest, FormatChecksShowTheFailureTip) {
    struct Case {
        std::int32_t dataType;
        const char* text;
        bool passes;
        const char* tip;
    };
    // Phone numbers need eleven digits starting with 1, without blanks or a country prefix.
    // Addresses need a single @ and a domain ending of at least two letters. Data type 0 is not
    // checked at all.
    const Case cases[] = {
        {3, "13912345678", true, nullptr},
        {3, "1391234567", false, "请输入格式正确的手机号码"},
        {3, "139123456789", false, "请输入格式正确的手机号码"},
        {3, "23912345678", false, "请输入格式正确的手机号码"},
        {3, "+8613912345678", false, "请输入格式正确的手机号码"},
        {3, "139 1234 5678", false, "请输入格式正确的手机号码"},
        {2, "li.ming_1%+x@lanting-mail.cn", true, nullptr},
        {2, "li@lantingmail", false, "请输入格式正确的邮箱地址"},
        {2, "li@a@lantingmail.com", false, "请输入格式正确的邮箱地址"},
        {2, "li@lantingmail.c", false, "请输入格式正确的邮箱地址"},
        {0, "anything at all", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto field = std::make_shared<CellTextField>();
        field->setDataType(c.dataType);
        field->setText(c.text);
        EXPECT_EQ(field->checkData(), c.passes);
        // checkData shows the tip itself when it fails, so the tip is looked up as the current one
        // instead of being returned.
        const auto tip = HRTipsView::current();
        if (c.tip) {
            ASSERT_TRUE(tip);
            EXPECT_EQ(tip->tips(), c.tip);
            EXPECT_EQ(tip->type(), 3);
            // Removes the tip before the next case, where a leftover would be taken for a new one.
            tip->dismiss();
        } else {
            EXPECT_FALSE(tip);
        }
    }
}

TEST_F(RecruitmentFormCellsTest, ResumeButtonTitleColourDependsOnHowItWasEnabled) {
    auto host = std::make_shared<UIView>(CGRectMake(0, 0, 200, 40));
    auto button = std::make_shared<ResumeButton>(CGRectMake(0, 0, 100, 30));
    host->addSubview(button);
    // The button starts grey, before setEnabled has been called. Calling it with true gives blue,
    // and with false black, so a button disabled by a call does not return to its first colour.
    EXPECT_EQ(*button->titleColorForState(UIControlStateNormal), *HRResource::share()->grayTextColor);
    button->setEnabled(true);
    EXPECT_EQ(*button->titleColorForState(UIControlStateNormal), *UIColor::colorWithRed(0, 122 / 255.0, 1, 1));
    button->setEnabled(false);
    EXPECT_EQ(*button->titleColorForState(UIControlStateNormal), *UIColor::blackColor());
}

TEST_F(RecruitmentFormCellsTest, ButtonAndSeparatorRowsLayOutInsideTheirInsets) {
    auto button = placed<ButtonCell>(CGRectMake(0, 0, 375, 50));
    button->layoutIfNeeded();
    // Insets of 10 at the sides and 2.5 above and below turn 375 x 50 into 355 x 45. The button
    // fills the content view, and its frame starts at 0 because it is relative to that view.
    EXPECT_EQ(button->contentView()->frame(), CGRectMake(10, 2.5, 355, 45));
    EXPECT_EQ(button->btn()->frame(), CGRectMake(0, 0, 355, 45));
    auto separator = placed<SeparatorCell>(CGRectMake(0, 0, 375, 10));
    separator->layoutIfNeeded();
    // The line's thickness comes from AppInfo, so the expected frame is computed from it. The line
    // lies on the lower edge, 20 points in from both sides.
    const double t = AppInfo::share()->borderWidth();
    EXPECT_EQ(separator->line()->frame(), CGRectMake(20, 10 - t, 375 - 40, t));
}

TEST_F(RecruitmentFormCellsTest, ValueChangedComparesWithTheFirstBinding) {
    struct Case {
        const char* name;
        // Builds a new field for each case, since edit changes the object in place.
        std::function<std::shared_ptr<FieldObj>()> make;
        std::function<void(FieldObj&)> edit;
        bool changed;
    };
    // The type decides which value counts: textValue for text, intergerValue for a list,
    // longlongValue for a date, and nothing for a label. For text, no value at binding differs
    // from an empty one: without a value no edit counts as a change, while "" followed by "x"
    // does.
    const Case cases[] = {
        {"text bound without a value never changes", [] { return std::make_shared<FieldObj>(); },
         [](FieldObj& f) { f.textValue = "x"; }, false},
        {"text bound empty changes once typed",
         [] {
             auto f = std::make_shared<FieldObj>();
             f->textValue = "";
             return f;
         },
         [](FieldObj& f) { f.textValue = "x"; }, true},
        {"text cleared to nothing counts as changed",
         [] {
             auto f = std::make_shared<FieldObj>();
             f->textValue = "a";
             return f;
         },
         [](FieldObj& f) { f.textValue.reset(); }, true},
        {"text edited back is unchanged",
         [] {
             auto f = std::make_shared<FieldObj>();
             f->textValue = "a";
             return f;
         },
         [](FieldObj& f) { f.textValue = "a"; }, false},
        {"list value", [] { return listField(); }, [](FieldObj& f) { f.intergerValue = 3; }, true},
        {"date value",
         [] {
             auto f = std::make_shared<FieldObj>();
             f->fieldType = FieldTypeDate;
             return f;
         },
         [](FieldObj& f) { f.longlongValue = 86400000; }, true},
        {"label never",
         [] {
             auto f = std::make_shared<FieldObj>();
             f->fieldType = FieldTypeLabel;
             return f;
         },
         [](FieldObj& f) { f.textValue = "x"; }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cell = placed<TitleValueCell>();
        // A cell without a field reports no change.
        EXPECT_FALSE(cell->valueChanged());
        auto field = c.make();
        // Binding has to come before the edit, because it records the value to compare with. Cell
        // and test share the field, so the edit reaches the cell without another call.
        cell->setField(field);
        c.edit(*field);
        EXPECT_EQ(cell->valueChanged(), c.changed);
    }
}

TEST_F(RecruitmentFormCellsTest, AsteriskFollowsMustInputAndTheBottomLineStartsUnderTheTitle) {
    auto cell = placed<TextFieldCell>();
    auto field = std::make_shared<FieldObj>();
    field->title = "姓名";
    field->mustInput = true;
    cell->setField(field);
    EXPECT_FALSE(cell->asteriskLab()->isHidden());
    field->mustInput = false;
    // Binding the same field again makes the cell read mustInput anew; changing the field alone
    // does not touch the asterisk.
    cell->setField(field);
    EXPECT_TRUE(cell->asteriskLab()->isHidden());
    cell->layoutIfNeeded();
    const double labelX = cell->textLabel()->frame().origin.x;
    EXPECT_GT(labelX, 0);
    // The separator starts under the title on ordinary rows and at the left edge on the last one.
    EXPECT_EQ(cell->bottomLine()->frame().origin.x, labelX);
    cell->isLastRow = true;
    // isLastRow is a plain member, so setting it requests no layout, and layoutIfNeeded would have
    // nothing to do without this line.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->bottomLine()->frame().origin.x, 0);
    EXPECT_EQ(cell->valueTf()->placeholder(), "请在此输入");
}

TEST_F(RecruitmentFormCellsTest, EmailTextLosesItsBlanksWhenEditingEndsPlainTextKeepsThem) {
    for (std::int32_t dataType : {TextDataTypeEmail, TextDataTypePlain}) {
        auto cell = placed<TextFieldCell>();
        auto field = std::make_shared<FieldObj>();
        field->textDataType = dataType;
        // The empty text is needed for the last check: a field bound without any text would never
        // report a change.
        field->textValue = "";
        cell->setField(field);
        ASSERT_TRUE(cell->valueTf()->becomeFirstResponder());
        typeCharacters(*cell->valueTf(), "li ming@lantingmail.com");
        EXPECT_EQ(field->textValue, "") << "the field takes the text only when editing ends";
        // Giving up the focus moves the text into the field, and this is where an email address
        // loses its blanks.
        cell->valueTf()->resignFirstResponder();
        EXPECT_EQ(field->textValue,
                  dataType == TextDataTypeEmail ? "liming@lantingmail.com" : "li ming@lantingmail.com");
        EXPECT_TRUE(cell->valueChanged());
    }
}

TEST_F(RecruitmentFormCellsTest, ListRowShowsTheChosenItemAndChoosesThroughTheList) {
    auto cell = placed<ListCell>();
    auto field = listField();
    // A value that matches no item makes the button fall back on the field's own text, shown as
    // not selected.
    field->intergerValue = 42;  // no such item
    field->textValue = "旧值";
    cell->setField(field);
    EXPECT_EQ(cell->valueBtn()->currentTitle(), "旧值");
    EXPECT_FALSE(cell->valueBtn()->isSelected());

    // The button needs its frame before a simulated touch can hit it.
    cell->layoutIfNeeded();
    ASSERT_TRUE(PlatformTouchSimulator::tap(cell->valueBtn()));
    runUntilIdle();
    auto list = HRListView::current();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->items, (std::vector<std::string>{"不限", "本科", "硕士"}));
    EXPECT_EQ(list->titleLab()->text(), "请选择学历");
    // The row index points into listItems, so row 2 is the item with value 4. Both its value and
    // its title go into the field, which keeps number and text in step.
    list->didSelectRowAtIndexPath(*list->tableView(), NSIndexPath::indexPathForRow(2, 0));
    EXPECT_EQ(field->intergerValue, 4);
    EXPECT_EQ(field->textValue, "硕士");
    EXPECT_TRUE(cell->valueBtn()->isSelected());
    EXPECT_TRUE(cell->valueChanged());
    // Gives the first list time to leave before the next one is opened, because the list is looked
    // up through current() again.
    advance(0.3);

    // The unset item shows its title in grey.
    cell->onTouchValueBtn();
    HRListView::current()->didSelectRowAtIndexPath(*HRListView::current()->tableView(),
                                                   NSIndexPath::indexPathForRow(0, 0));
    // Row 0 carries the unset value -1, so its title appears while the button returns to the
    // unselected look.
    EXPECT_EQ(cell->valueBtn()->currentTitle(), "不限");
    EXPECT_FALSE(cell->valueBtn()->isSelected());
}

TEST_F(RecruitmentFormCellsTest, DateRowOpensOnlyInItsContextAndStoresWholeMilliseconds) {
    auto cell = placed<DateCell>();
    auto field = std::make_shared<DateFieldObj>();
    field->fieldType = FieldTypeDate;
    field->title = "出生日期";
    field->initialDate = NSDate::dateWithTimeIntervalSince1970(631152000);  // 1990-01-01
    cell->setField(field);
    cell->onTouchValueBtn();
    EXPECT_FALSE(cell->datePicker()) << "no context view, no picker";

    auto context = std::make_shared<UIView>(CGRectMake(0, 0, 375, 600));
    app->mainWindow->addSubview(context);
    cell->contextView = context;
    cell->onTouchValueBtn();
    ASSERT_TRUE(cell->datePicker());
    // The picker takes the lowest 160 points of the 600-high context and the toolbar the 44 above
    // it: 600 - 160 = 440 and 440 - 44 = 396. The mask covers the whole context.
    EXPECT_EQ(cell->datePicker()->frame(), CGRectMake(0, 440, 375, 160));
    EXPECT_EQ(cell->toolbar()->frame(), CGRectMake(0, 396, 375, 44));
    EXPECT_EQ(cell->maskButton()->frame(), context->bounds());
    // The field has no date yet, so the picker opens at initialDate.
    EXPECT_EQ(cell->datePicker()->date().timeIntervalSince1970(), 631152000);
    cell->datePicker()->setDate(NSDate::dateWithTimeIntervalSince1970(700000000.789));
    cell->onTouchOK();
    // Seconds become milliseconds with the fraction kept; cutting to whole seconds first would
    // store 700000000000.
    EXPECT_EQ(field->longlongValue, 700000000789);
    // Computed with the same helper instead of written out, since the day depends on the time
    // zone, which this fixture does not set.
    const std::string day = Functions::dateStringFromLongLongTime(700000000789, "yyyy-MM-dd");
    EXPECT_EQ(field->textValue, day);
    EXPECT_FALSE(cell->datePicker());
    // Confirming takes the picker, the toolbar and the mask out of the context view together.
    EXPECT_EQ(context->subviews().size(), 0u);

    // A second cell shows the chosen day as selected, so the choice lives in the field and not in
    // the cell that made it.
    auto again = placed<DateCell>();
    again->setField(field);
    EXPECT_EQ(again->valueBtn()->currentTitle(), day);
    EXPECT_TRUE(again->valueBtn()->isSelected());

    // Cancel and the mask change nothing.
    cell->onTouchValueBtn();
    // Moves the picker to another date first, so a cancel that stored it would show in the field.
    // The tap at (10, 10) lies well above the toolbar, on the mask.
    cell->datePicker()->setDate(NSDate::dateWithTimeIntervalSince1970(0));
    PlatformTouchSimulator::tap(cell->maskButton(), CGPointMake(10, 10));
    runUntilIdle();
    EXPECT_FALSE(cell->datePicker());
    EXPECT_EQ(field->longlongValue, 700000000789);
}

TEST_F(RecruitmentFormCellsTest, LabelRowHeightFitsItsText) {
    auto field = std::make_shared<FieldObj>();
    field->textValue = std::string(200, 'x');
    // The text gets what the 300 points leave after the 80 of the title and 23 of spacing, which
    // is 197. The 6 added to its height are 3 above and 3 below.
    const double fitted =
        Functions::sizeForText(*field->textValue, 300 - 80 - 23, HRResource::share()->font).height + 6;
    // The last argument is a minimum height, so the text only counts where it needs more. Empty
    // text gives exactly that minimum, 44 in the next check.
    EXPECT_EQ(LabelCell::heightForField(*field, 300, 80, 20), std::max(20.0, fitted));
    field->textValue = "";
    EXPECT_EQ(LabelCell::heightForField(*field, 300, 80, 44), 44);
    auto cell = placed<LabelCell>(CGRectMake(0, 0, 300, 60));
    field->title = "学校";
    field->textValue = "兰亭大学";
    cell->setField(field);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->textLabel()->text(), "学校：");
    // Left edge 80 + 13 = 93 and width 197 end at 290, which leaves 10 on the right. The height is
    // the row's 60 less 3 at the top and 3 at the bottom.
    EXPECT_EQ(cell->valueLab()->frame(), CGRectMake(93, 3, 300 - 80 - 23, 54));
}

}  // namespace
