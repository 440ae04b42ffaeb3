/*
 * Checks the quick application form: how it fills from the personal information, which input stops
 * it, what it sends and how it reports the outcome. SetUp provides the shared option lists and the
 * account's reply; open() pushes a new form onto a base screen and waits for the
 * "account/editInfo" answer that fills it. Tests then edit fields, apply, and read the alert, the
 * recorded calls or results, to which the form's block appends what its opener is told.
 */
#include <gtest/gtest.h>

#include "PersonalCentreTestSupport.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIButton.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/EasyApplyVC.h"
#include "TextTyping.h"

namespace {

// Complete enough to pass the form's checks as it stands, so a test need change only the field it
// is about.
const Json kQuickInfo = {{"userName", "张三"},           {"sex", 1},
                         {"mobilePhone", "13800138000"}, {"email", "zhang@lantingmail.com"},
                         {"highSchool", "澜庭大学"},     {"highDegreeStr", 8}};

// The members are public because the check cases reach them through a reference to this class from
// lambdas inside a derived test, where protected access would not compile.
class RecruitmentQuickApplicationTest : public PersonalCentreTest {
public:
    void SetUp() override {
        PersonalCentreTest::SetUp();
        auto options = BaseData::share();
        // 本科 is in both degree lists under different ids, 8 here and 3 among the art degrees,
        // while 大专 is only in this one. The fill test depends on both facts.
        options->eduLevels = {ListItemObj::itemWithTitle("大专", 7, ""), ListItemObj::itemWithTitle("本科", 8, "")};
        options->msEduLevels = {ListItemObj::itemWithTitle("本科", 3, "")};
        options->paperTypes = {ListItemObj::itemWithTitle("身份证", 1, "")};
        options->msPaperTypes = options->paperTypes;
        account.setMyInfo(kQuickInfo, Json::array());
    }
    void open(std::int64_t type = 1) {
        // Each call builds a new root and form, so a test may open more than once. results is not
        // cleared in between and gathers the outcomes of all of them.
        root = std::make_shared<BaseVC>();
        show(root);
        form = std::make_shared<EasyApplyVC>();
        form->recruiteType = 1;
        form->type = type;
        form->positionId = 42;
        form->block = [this](bool success) { results.push_back(success); };
        navigation->pushViewController(form, false);
        // The expected count is taken from the calls made so far, so the wait also fits a second
        // open() in the same test.
        ASSERT_TRUE(answered("account/editInfo", callsOf("account/editInfo")));
        runUntilIdle();
        form->view()->layoutIfNeeded();
    }
    std::shared_ptr<FieldObj> field(const std::string& key) const {
        for (const auto& field : form->groups.at(0)->fields)
            if (field->key == key) return field;
        // A key the form lacks is recorded as a failure and gives null, so callers must name a key
        // of the first group.
        ADD_FAILURE() << key;
        return nullptr;
    }
    void type(const std::string& key, const std::string& text) {
        const auto& fields = form->groups.at(0)->fields;
        // The field's index in the first group is also its row in section 0. The key must be in
        // that group, as the loop ends only at a match.
        NSInteger row = 0;
        while (fields[static_cast<size_t>(row)]->key != key) ++row;
        const auto path = NSIndexPath::indexPathForRow(row, 0);
        // A table holds cells only for rows on screen, so the row is scrolled into view and laid
        // out before its cell is asked for.
        form->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        form->tableView()->layoutIfNeeded();
        auto cell = std::dynamic_pointer_cast<TextFieldCell>(form->tableView()->cellForRowAtIndexPath(path));
        ASSERT_TRUE(cell);
        ASSERT_TRUE(cell->valueTf()->becomeFirstResponder());
        retypeText(*cell->valueTf(), text);
        cell->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    std::optional<std::string> alert() const {
        const auto shown = PlatformAlertRecorder::frontmostAlert();
        // No alert gives nullopt, which differs from every text, so a missing alert shows up as a
        // plain mismatch in the caller.
        if (!shown) return std::nullopt;
        EXPECT_EQ(shown->alertRecord().title, "提示");
        return shown->alertRecord().message;
    }
    void closeAlert() {
        ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
        runUntilIdle();
    }

    std::shared_ptr<BaseVC> root;
    std::shared_ptr<EasyApplyVC> form;
    std::vector<bool> results;
};

TEST_F(RecruitmentQuickApplicationTest, TheFormFillsFromThePersonalInformation) {
    struct Case {
        std::int64_t type;
        Json sex;
        const char* gender;
        std::int64_t degree;
    };
    const Case cases[] = {
        {1, 1, "男", 8},                        // non-art: the degree id as it is
        {2, 2, "女", 3},                        // art: the same title among the art degrees
        {2, Json(), "女", kFieldUnsetInteger},  // no "sex": "女"; a degree the art list lacks stays unset
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Json info = kQuickInfo;
        if (c.sex.is_null()) {
            info.erase("sex");
            // One case covers two gaps: the missing "sex", and degree 7 (大专), whose title has no
            // match among the art degrees.
            info["highDegreeStr"] = 7;
        } else {
            info["sex"] = c.sex;
        }
        // Must come before open(), which is when the form asks for this information.
        account.setMyInfo(info, Json::array());
        open(c.type);
        EXPECT_EQ(form->title(), "信息填写");
        EXPECT_EQ(field("name")->textValue, "张三");
        EXPECT_EQ(field("gender")->textValue, c.gender);
        EXPECT_EQ(field("highDegree")->intergerValue, c.degree);
        auto genderRow = std::dynamic_pointer_cast<ListCell>(
            form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
        ASSERT_TRUE(genderRow);
        EXPECT_EQ(genderRow->valueBtn()->currentTitle(), c.gender) << "the row shows the filled value";
        EXPECT_FALSE(genderRow->valueChanged()) << "leaving without edits asks nothing";
    }
}

TEST_F(RecruitmentQuickApplicationTest, ChecksStopAtTheFirstProblemAndSendNothing) {
    struct Case {
        const char* name;
        std::function<void(RecruitmentQuickApplicationTest&)> change;
        const char* alert;
    };
    // Each change breaks one rule of a form that is otherwise complete. Typed values go through
    // the row, choices straight into the field object. The document is optional, but type and
    // number must come together, and 1380013800 has ten digits where a mobile number has eleven.
    const Case cases[] = {
        {"required text", [](auto& t) { t.type("name", ""); }, "请输入姓名"},
        {"required gender unset", [](auto& t) { t.field("gender")->intergerValue = kFieldUnsetInteger; }, "请选择性别"},
        {"required degree unset", [](auto& t) { t.field("highDegree")->intergerValue = kFieldUnsetInteger; },
         "请选择最高学历"},
        {"mobile", [](auto& t) { t.type("mobilePhone", "1380013800"); }, "请输入格式正确的手机号码"},
        {"e-mail", [](auto& t) { t.type("email", "zhang"); }, "请输入格式正确的邮箱地址"},
        {"type without number", [](auto& t) { t.form->passportTypeField()->intergerValue = 1; }, "请输入证件号码！"},
        {"number without type", [](auto& t) { t.type("paperNum", "110101199003071234"); }, "请选择证件型！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        c.change(*this);
        form->applyButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        EXPECT_EQ(alert(), c.alert);
        closeAlert();
    }
    // Counted once after all cases, so a single case that got through would show here.
    EXPECT_EQ(callsOf("resumePosition/applicantSmall"), 0u);
    EXPECT_TRUE(results.empty());
}

TEST_F(RecruitmentQuickApplicationTest, TheApplicationSendsSpacelessNumbersAndPops) {
    open();
    type("mobilePhone", "138 0013 8001");
    form->onTouchApply();
    ASSERT_TRUE(answered("resumePosition/applicantSmall", 1));
    const auto sent = account.quickApplications();
    ASSERT_EQ(sent.size(), 1u);
    const auto& fields = sent[0];
    EXPECT_EQ(fields.at("mobilePhone"), "13800138001");
    EXPECT_EQ(fields.at("positionId"), "42");
    // sex 1 filled the field with 男, which goes out as "0" and not as the 1 of the personal
    // information.
    EXPECT_EQ(fields.at("gender"), "0");
    EXPECT_EQ(fields.at("paperNum"), "");
    EXPECT_FALSE(fields.count("paperType")) << "no document type chosen";
    EXPECT_FALSE(fields.count("startDate"));
    EXPECT_EQ(results, std::vector<bool>{true});
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RecruitmentQuickApplicationTest, AServerFailureKeepsTheScreenAndTellsTheOpener) {
    // Makes only this operation fail; the form still opens and fills as usual. The server's own
    // message becomes the alert text, and the block gets false while the form stays on top.
    server.route("resumePosition/applicantSmall", FakeRecruitmentServer::failure("该职位已停止招聘"));
    open();
    form->onTouchApply();
    ASSERT_TRUE(answered("resumePosition/applicantSmall", 1));
    EXPECT_EQ(alert(), "该职位已停止招聘");
    EXPECT_EQ(results, std::vector<bool>{false});
    EXPECT_EQ(navigation->topViewController(), form);
}

TEST_F(RecruitmentQuickApplicationTest, TheDocumentPlaceholderIsTheFormsOwn) {
    open();
    // This is a copy of the first form's choices: the placeholder and 身份证, two in all. Had the
    // placeholder gone into the shared list, the second form would show three.
    const auto first = form->passportTypeField()->listItems;
    open();
    EXPECT_EQ(form->passportTypeField()->listItems.size(), first.size());
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]->title, "请选择");
    EXPECT_EQ(first[0]->intergerValue, kFieldUnsetInteger);
    EXPECT_EQ(BaseData::share()->paperTypes.size(), 1u) << "the shared list is left alone";
}

}  // namespace
