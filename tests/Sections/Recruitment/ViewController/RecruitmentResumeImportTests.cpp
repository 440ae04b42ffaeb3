/*
 * Drives the import of a resume from a recruitment website through the screens, against a fake
 * account. The fixture's open() pushes the website list and taps through to the import form,
 * type() fills in the credentials, and alert() and closeAlert() read and dismiss the message that
 * ends a step. The resume choices come from a fetch, so the second test has to fetch before its
 * import can go through.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIButton.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ImportResumeVC.h"
#include "TextTyping.h"

namespace {

class RecruitmentResumeImportTest : public PersonalCentreTest {
protected:
    void SetUp() override {
        PersonalCentreTest::SetUp();
        account.setSiteResumes(2, "zhang", "pass word", {{{"resumeName", "技术简历"}}, {{"resumeName", "美术简历"}}});
    }
    // The recruit type 1 and resume type 2 set here are carried along to the import form, and the
    // last test finds them again on the stored resume.
    void open() {
        root = std::make_shared<BaseVC>();
        show(root);
        sites = std::make_shared<HRWebsVC>();
        sites->recruitType = 1;
        sites->resumeType = 2;
        navigation->pushViewController(sites, false);
        runUntilIdle();
        sites->view()->layoutIfNeeded();
        ASSERT_TRUE(sites->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        EXPECT_EQ(navigation->topViewController(), sites) << "the explanatory row opens nothing";
        ASSERT_TRUE(sites->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(1, 1)));
        advance(1);
        screen = std::dynamic_pointer_cast<ImportResumeVC>(navigation->topViewController());
        ASSERT_TRUE(screen);
        screen->view()->layoutIfNeeded();
    }
    // Row 1 takes the user name and row 2 the password. The cell is looked up again on each call,
    // and editing is ended before the idle run, so the form has seen the finished text when a
    // button handler is called next.
    void type(NSInteger row, const std::string& text) {
        auto cell = std::dynamic_pointer_cast<TextFieldCell>(
            screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->valueTf()->becomeFirstResponder());
        retypeText(*cell->valueTf(), text);
        cell->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    // Gives nullopt both when no alert is up and when the alert has no message, so a wait on
    // has_value() ends only with a readable text.
    std::optional<std::string> alert() const {
        const auto shown = PlatformAlertRecorder::frontmostAlert();
        return shown ? shown->alertRecord().message : std::nullopt;
    }
    void closeAlert() { ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0)); }

    std::shared_ptr<BaseVC> root;
    std::shared_ptr<HRWebsVC> sites;
    std::shared_ptr<ImportResumeVC> screen;
};

TEST_F(RecruitmentResumeImportTest, FetchingAsksForTheAccountThenFillsTheResumeChoices) {
    open();
    EXPECT_EQ(screen->type, 2);
    EXPECT_EQ(screen->websField()->textValue, "蓝海猎才");
    struct Case {
        const char* userName;
        const char* password;
        const char* alert;
    };
    const Case cases[] = {
        {"", "x", "请输入所选招聘网对应的帐号！"},
        {"zhang", "", "请输入密码！"},
        {"zhang", "wrong", "用户名或密码错误"},
        {"zhang", "pass word", "获取简历列表成功!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alert);
        type(1, c.userName);
        type(2, c.password);
        screen->onTouchGetResumes();
        ASSERT_TRUE(runUntil([&] { return alert().has_value(); }));
        EXPECT_EQ(alert(), c.alert);
        closeAlert();
    }
    // Four attempts but two calls: the rows with an empty user name or an empty password are
    // stopped on the screen, and only "wrong" and "pass word" reach the server.
    EXPECT_EQ(callsOf("resume/importList"), 2u);
    EXPECT_FALSE(screen->getResumesBtn()->isSelected());
    ASSERT_EQ(screen->resumesField()->listItems.size(), 2u);
    EXPECT_EQ(screen->resumesField()->listItems[1]->title, "美术简历");

    // An empty list still succeeds and leaves no choices.
    account.setSiteResumes(2, "zhang", "pass word", {});
    // The fields still hold "zhang" and "pass word" from the last case, so this fetch needs no
    // typing.
    screen->onTouchGetResumes();
    ASSERT_TRUE(runUntil([&] { return alert().has_value(); }));
    EXPECT_EQ(alert(), "获取简历列表成功!");
    closeAlert();
    EXPECT_TRUE(screen->resumesField()->listItems.empty());
}

TEST_F(RecruitmentResumeImportTest, ImportingNeedsAChoiceAndAddsTheResume) {
    open();
    screen->onTouchImport();
    EXPECT_EQ(alert(), "请选择简历！");
    closeAlert();
    type(1, "zhang");
    type(2, "pass word");
    screen->onTouchGetResumes();
    ASSERT_TRUE(runUntil([&] { return alert().has_value(); }));
    closeAlert();
    // The index counts from zero: 1 picks the second of the two resumes from SetUp, goes out as
    // resumeIndex "1" and brings back "美术简历".
    screen->resumesField()->intergerValue = 1;
    screen->onTouchImport();
    ASSERT_TRUE(answered("resume/importDetail", 1));
    EXPECT_EQ(server.calls().back().field("resumeIndex"), "1");
    const auto resumes = account.resumes();
    ASSERT_EQ(resumes.size(), 1u);
    EXPECT_EQ(resumes[0]["resumeName"], "美术简历");
    EXPECT_EQ(resumes[0]["recruitType"], 1);
    EXPECT_EQ(resumes[0]["type"], 2);
    EXPECT_TRUE(runUntil([&] { return navigation->topViewController() == sites; }))
        << "without a resume list one screen back";
}

}  // namespace
