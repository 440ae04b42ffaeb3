/*
 * Tests the personal information screen from its load through editing and checking to the save.
 * The fake account supplies the values and the degree options, while the working years come from
 * shared BaseData. Helpers type into cells by row and look up the model fields by key, so a test
 * can compare what is shown with what would be sent. A reset returns to the values of the opening
 * load, which the tests use both as a behaviour to check and to clear the rows between cases.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIToolbar.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Sections/Recruitment/ViewController/MyInfoVC.h"
#include "TextTyping.h"

namespace {

// The coded values need matching options to be shown: workYear 3 is set up in the fixture,
// highDegreeStr 8 comes with the reply, and sex 2 appears as 女.
const Json kMyInfo = {{"passport", "玩家甲"},
                      {"userName", "张三"},
                      {"sex", 2},
                      {"mobilePhone", "13800138000"},
                      {"email", "zhang@lantingmail.com"},
                      {"workYear", 3},
                      {"highDegreeStr", 8},
                      {"highSchool", "澜庭大学"}};

class RecruitmentMyInfoTest : public PersonalCentreTest {
protected:
    void SetUp() override {
        PersonalCentreTest::SetUp();
        BaseData::share()->workingYears = {ListItemObj::itemWithTitle("三年", 3, "")};
        // The degree options travel with the account's reply, so they are unknown to the screen
        // until the load has been answered.
        account.setMyInfo(kMyInfo, Json::array({{{"id", 7}, {"name", "大专"}}, {{"id", 8}, {"name", "本科"}}}));
    }
    void open() {
        screen = std::make_shared<MyInfoVC>();
        show(screen);
        ASSERT_TRUE(answered("account/editInfo", 1));
        screen->view()->layoutIfNeeded();
        screen->tableView()->layoutIfNeeded();
    }
    // An unknown key records a failure and gives null. ADD_FAILURE is used because the fatal
    // macros cannot stand in a function that returns a value.
    std::shared_ptr<FieldObj> field(const std::string& key) const {
        for (const auto& field : screen->fields())
            if (field->key == key) return field;
        ADD_FAILURE() << key;
        return nullptr;
    }
    // The caller names the expected cell class; a row of another class gives null.
    template <typename Cell>
    std::shared_ptr<Cell> cell(NSInteger row) {
        return std::dynamic_pointer_cast<Cell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // Ending the edit and running until idle lets the text reach the field before a test submits
    // or resets.
    void type(NSInteger row, const std::string& text) {
        auto input = cell<TextFieldCell>(row);
        ASSERT_TRUE(input);
        ASSERT_TRUE(input->valueTf()->becomeFirstResponder());
        retypeText(*input->valueTf(), text);
        input->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    void submit() {
        screen->submitBtn()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        runUntilIdle();
    }
    std::shared_ptr<MyInfoVC> screen;
};

TEST_F(RecruitmentMyInfoTest, TheLoadFillsTheRowsAndTheResetPutsItBack) {
    open();
    EXPECT_EQ(screen->title(), "我的信息");
    auto passport = cell<TextFieldCell>(0);
    ASSERT_TRUE(passport);
    EXPECT_EQ(passport->valueTf()->text(), "玩家甲");
    EXPECT_FALSE(passport->valueTf()->isEnabled());
    auto gender = cell<ListCell>(2);
    ASSERT_TRUE(gender);
    EXPECT_EQ(gender->valueBtn()->currentTitle(), "女");
    auto degree = cell<ListCell>(6);
    ASSERT_TRUE(degree);
    EXPECT_EQ(degree->valueBtn()->currentTitle(), "本科") << "the options came with the reply";
    // The bar is 50 points high and sits at the bottom edge of the view.
    EXPECT_EQ(screen->toolbar()->frame(), CGRectMake(0, screen->view()->bounds().size.height - 50, 375, 50));

    // This edit is never saved, so the reset has to restore both the field and the cell that shows
    // it.
    type(1, "李四");
    screen->onTouchReset();
    EXPECT_EQ(field("userName")->textValue, "张三");
    EXPECT_EQ(cell<TextFieldCell>(1)->valueTf()->text(), "张三");
}

TEST_F(RecruitmentMyInfoTest, TextRowsAreCheckedInRowOrderAndOnlyTheFirstFailureIsShown) {
    open();
    struct Case {
        NSInteger row;
        std::string text;
        const char* tip;
    };
    // Each text goes just past its rule: 16 characters against 15, 10 digits for a phone number,
    // 34 against 33. The long address has 125 + 16 = 141 characters against 140; it is well
    // formed, so its length alone is at fault.
    const Case cases[] = {
        {1, std::string(16, 'a'), "姓名不能大于15个字符"},
        {3, "1380013800", "请输入格式正确的手机号码"},
        {4, std::string(125, 'a') + "@lantingmail.com", "邮箱不能大于140个字符"},
        {4, "zhang at lantingmail", "请输入格式正确的邮箱地址"},
        {7, std::string(34, 'a'), "最高学校不能大于33个字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tip);
        // Without the reset, a bad text from an earlier case would still be there and its tip
        // would come first.
        screen->onTouchReset();
        type(c.row, c.text);
        type(7, c.row == 7 ? c.text : std::string(34, 'b'));  // a later failure is not the one shown
        submit();
        ASSERT_TRUE(HRTipsView::current());
        EXPECT_EQ(tip(), c.tip);
        EXPECT_EQ(HRTipsView::current()->buttonTitles(), std::vector<std::string>{"关闭"});
        HRTipsView::current()->onTouchOK();
        runUntilIdle();
    }
    // No case got past the checks, so nothing was sent.
    EXPECT_EQ(callsOf("account/update"), 0u);
}

TEST_F(RecruitmentMyInfoTest, TheSaveSendsSpacelessNumbersAndNoPassport) {
    open();
    // The spaces are removed before the number is checked and sent, and the field keeps the
    // cleaned number as well.
    type(3, "138 0013 8001");
    type(4, "");
    submit();
    ASSERT_TRUE(answered("account/update", 1));
    const auto call = server.calls().back();
    EXPECT_EQ(call.field("mobilePhone"), "13800138001");
    EXPECT_EQ(call.field("email"), "") << "an empty optional address passes";
    EXPECT_EQ(call.field("sex"), "2");
    EXPECT_EQ(call.field("highDegreeStr"), "8");
    // The passport is shown in a disabled row and left out of the request altogether, not sent as
    // an empty text.
    EXPECT_FALSE(call.field("passport"));
    EXPECT_EQ(field("mobilePhone")->textValue, "13800138001");
    EXPECT_EQ(tip(), "更新个人信息成功");
    EXPECT_EQ(HRTipsView::current()->type(), 1);
    EXPECT_EQ(account.myInfo()["mobilePhone"], "13800138001");

    // "重置" goes back to the opening load, not to what was saved.
    screen->onTouchReset();
    EXPECT_EQ(field("mobilePhone")->textValue, "13800138000");
}

TEST_F(RecruitmentMyInfoTest, AFailedLoadLeavesEmptyRowsThatSaveAsUnset) {
    // The route has to fail before open(), which starts the load.
    server.route("account/editInfo", FakeRecruitmentServer::failure("服务器忙"));
    open();
    EXPECT_FALSE(tip()) << "no message";
    EXPECT_EQ(field("userName")->textValue, "");
    EXPECT_TRUE(field("highDegreeStr")->listItems.empty());
    submit();
    ASSERT_TRUE(answered("account/update", 1));
    // A list row without a choice is sent as -9999. The empty rows do not stop the save.
    EXPECT_EQ(server.calls().back().field("sex"), "-9999");
    EXPECT_EQ(server.calls().back().field("workYear"), "-9999");

    server.route("account/update", FakeRecruitmentServer::failure("保存失败"));
    submit();
    ASSERT_TRUE(answered("account/update", 2));
    // Here the server's own message is shown, in a tip of type 2 where a successful save has type
    // 1.
    EXPECT_EQ(tip(), "保存失败");
    EXPECT_EQ(HRTipsView::current()->type(), 2);
}

}  // namespace
