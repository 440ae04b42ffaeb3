#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../View/RecruitmentTestWindow.h"
#include "FakeRecruitmentServer.h"
#include "FakeResumeStore.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UINavigationController.h"
#include "PlatformTest.h"
#include "RecruitmentTestDays.h"
#include "Sections/Recruitment/Foundation/Functions.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/View/FormCells.h"
#include "Sections/Recruitment/View/HRListView.h"
#include "Sections/Recruitment/View/HRTipsView.h"
#include "Sections/Recruitment/View/InputTableView.h"
#include "Sections/Recruitment/View/ResumeButton.h"
#include "Sections/Recruitment/ViewController/BaseVC.h"
#include "Sections/Recruitment/ViewController/ResumeEditVC.h"
#include "TextTyping.h"

namespace {

void fillOptions() {
    auto options = BaseData::share();
    options->msPaperTypes = {ListItemObj::itemWithTitle("身份证", 1, ""), ListItemObj::itemWithTitle("护照", 2, "")};
    options->paperTypes = options->msPaperTypes;
    options->rmsCardTypes = options->msPaperTypes;
    options->msEduLevels = {ListItemObj::itemWithTitle("本科", 3, "")};
    options->eduLevels = {ListItemObj::itemWithTitle("本科", 8, "")};
    options->workingPlaces = {CityObj::cityWithId(1, "上海")};
}

// A form of the base screen with optional rows, which no template has.
class OptionalRowsForm : public ResumeEditVC {
public:
    void setUpTemplate() override {
        auto group = std::make_shared<FieldGroupObj>();
        auto add = [&group](const char* key, const char* title, std::int32_t kind, std::int32_t dataType) {
            auto field = std::make_shared<FieldObj>();
            field->key = key;
            field->title = title;
            field->fieldType = kind;
            field->textDataType = dataType;
            field->textValue = kind == FieldTypeText ? "" : "请选择";
            if (kind == FieldTypeList) field->listItems = {ListItemObj::itemWithTitle("一", 1, "")};
            group->fields.push_back(field);
        };
        add("resumeName", "简历名称：", FieldTypeText, TextDataTypePlain);
        group->fields.back()->mustInput = true;
        add("email", "邮箱：", FieldTypeText, TextDataTypeEmail);
        add("mobilePhone", "手机号码：", FieldTypeText, TextDataTypeMobile);
        add("papersType", "证件类型：", FieldTypeList, TextDataTypePlain);
        groups.push_back(group);
    }
};

class RecruitmentResumeFormTest : public PlatformTest {
public:
    void SetUp() override {
        PlatformTest::SetUp();
        app = showRecruitmentWindow();
        AppInfo::share()->setHost(server.host());
        AppInfo::share()->setPassport("玩家甲");
        store.install();
        fillOptions();
    }
    void TearDown() override {
        EXPECT_TRUE(server.rejections().empty());
        EXPECT_EQ(store.problems(), std::vector<std::string>{});
        PlatformTest::TearDown();
    }

    // The form on a navigation stack above a plain screen, loaded and shown.
    void open(std::shared_ptr<ResumeEditVC> screen, bool creation = true) {
        form = std::move(screen);
        ASSERT_TRUE(form);
        form->isCreation = creation;
        root = std::make_shared<BaseVC>();
        navigation = UINavigationController::initWithRootViewController(root);
        app->mainWindow->setRootViewController(navigation);
        navigation->pushViewController(form, false);
        runUntilIdle();
        app->mainWindow->layoutIfNeeded();
    }
    void open(std::int64_t recruitType, std::int64_t type) {
        auto screen = ResumeEditVC::formForRecruitType(recruitType, type);
        ASSERT_TRUE(screen);
        screen->recruiteType = recruitType;
        screen->type = type;
        open(screen);
    }

    NSIndexPath pathOf(const std::string& key) const {
        for (size_t s = 0; s < form->groups.size(); ++s) {
            for (size_t r = 0; r < form->groups[s]->fields.size(); ++r) {
                if (form->groups[s]->fields[r]->key == key) {
                    return NSIndexPath::indexPathForRow(static_cast<NSInteger>(r), static_cast<NSInteger>(s));
                }
            }
        }
        ADD_FAILURE() << "no row " << key;
        return {};
    }
    std::shared_ptr<FieldObj> field(const std::string& key) const {
        const auto path = pathOf(key);
        return form->groups.at(path.section)->fields.at(path.row);
    }
    // The row's cell, scrolled into view.
    template <typename Cell>
    std::shared_ptr<Cell> cell(const std::string& key) {
        const auto path = pathOf(key);
        form->tableView()->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        form->tableView()->layoutIfNeeded();
        auto found = std::dynamic_pointer_cast<Cell>(form->tableView()->cellForRowAtIndexPath(path));
        EXPECT_TRUE(found) << key;
        return found;
    }
    void type(const std::string& key, const std::string& text) {
        auto row = cell<TextFieldCell>(key);
        if (!row) return;
        ASSERT_TRUE(row->valueTf()->becomeFirstResponder());
        retypeText(*row->valueTf(), text);
        row->valueTf()->resignFirstResponder();
        runUntilIdle();
    }
    void choose(const std::string& key, const std::string& title) {
        auto row = cell<ListCell>(key);
        if (!row) return;
        row->onTouchValueBtn();
        runUntilIdle();
        auto list = HRListView::current();
        ASSERT_TRUE(list);
        const auto at = std::find(list->items.begin(), list->items.end(), title);
        ASSERT_NE(at, list->items.end()) << title;
        list->didSelectRowAtIndexPath(
            *list->tableView(), NSIndexPath::indexPathForRow(static_cast<NSInteger>(at - list->items.begin()), 0));
        advance(0.5);
    }
    void pick(const std::string& key, std::int64_t milliseconds) {
        auto row = cell<DateCell>(key);
        if (!row) return;
        row->onTouchValueBtn();
        ASSERT_TRUE(row->datePicker());
        row->datePicker()->setDate(NSDate::dateWithTimeIntervalSince1970(static_cast<double>(milliseconds / 1000)));
        row->onTouchOK();
        advance(0.5);
    }
    // Every required row of the opened template answered correctly.
    void fillValid() {
        const auto keys = FakeResumeStore::kindKeys(form->recruiteType, form->type);
        for (const auto& key : keys) {
            if (key == "resumeName") type(key, "我的简历");
            if (key == "name") type(key, "李明");
            if (key == "sex") choose(key, "女");
            if (key == "birthDate") pick(key, kJuly1990);
            if (key == "expectWorkPlaceId") choose(key, "上海");
            if (key == "papersType") choose(key, "护照");
            if (key == "papersNumber") type(key, "E1234567");
            if (key == "email") type(key, "liming@lantingmail.com");
            if (key == "mobilePhone") type(key, "13800000000");
            if (key == "highSchool") type(key, "大学");
            if (key == "highDegreeStr") choose(key, "本科");
            if (key == "eduMajors") type(key, "数学");
            if (key == "companyName" && form->recruiteType == 1 && form->type == 2) type(key, "工作室");
        }
    }
    std::vector<FakeRecruitmentServer::Call> saves() const {
        std::vector<FakeRecruitmentServer::Call> found;
        for (const auto& call : server.calls()) {
            if (call.operation == "resume/insert" || call.operation == "resume/update") found.push_back(call);
        }
        return found;
    }
    // Taps "提交" and waits for the save (true) or the check's tip (false).
    bool commit() {
        const auto before = saves().size();
        if (auto previous = HRTipsView::current()) previous->dismiss();
        EXPECT_TRUE(PlatformTouchSimulator::tap(form->commitButton()));
        runUntilIdle();
        // A check's tip comes before anything is sent; a quick server may already have answered.
        if (HRTipsView::current() && saves().size() == before) return false;
        const bool sent = runUntil([&] { return saves().size() > before; });
        // Until the answer came and what it set off (the tip) ran, failure or success.
        EXPECT_TRUE(settle([] { return true; }));
        return sent;
    }

    FakeRecruitmentServer server;
    FakeResumeStore store{server};
    std::shared_ptr<RecruitmentTestAppDelegate> app;
    std::shared_ptr<ResumeEditVC> form;
    std::shared_ptr<BaseVC> root;
    std::shared_ptr<UINavigationController> navigation;
};

TEST_F(RecruitmentResumeFormTest, ValidationTableThroughTheForm) {
    auto repeat = [](const std::string& piece, int times) {
        std::string out;
        for (int i = 0; i < times; ++i) out += piece;
        return out;
    };
    struct Case {
        const char* what;
        std::int64_t recruitType, type;
        std::function<void(RecruitmentResumeFormTest&)> change;
        // Passing: the fields expected among the sent ones; failing: tip, sub-tip and row.
        std::vector<std::pair<std::string, std::string>> sent;
        const char* tip = nullptr;
        std::optional<std::string> subTip = std::nullopt;
        const char* row = nullptr;
    };
    const Case cases[] = {
        {"resume name of exactly 25 characters",
         0,
         2,
         [&](auto& t) { t.type("resumeName", repeat("简", 25)); },
         {{"resumeName", repeat("简", 25)}}},
        {"resume name of 26 characters",
         0,
         2,
         [&](auto& t) { t.type("resumeName", repeat("简", 26)); },
         {},
         "输入错误",
         std::string("简历名称不能大于25个字符"),
         "resumeName"},
        {"name of exactly 15 characters",
         1,
         1,
         [&](auto& t) { t.type("name", repeat("李", 15)); },
         {{"name", repeat("李", 15)}}},
        {"name of 16 characters",
         1,
         1,
         [&](auto& t) { t.type("name", repeat("李", 16)); },
         {},
         "输入错误",
         std::string("姓名不能大于15个字符"),
         "name"},
        {"e-mail of exactly 140 characters",
         0,
         1,
         [&](auto& t) { t.type("email", repeat("a", 124) + "@lantingmail.com"); },
         {{"email", repeat("a", 124) + "@lantingmail.com"}}},
        {"e-mail of 141 characters",
         0,
         1,
         [&](auto& t) { t.type("email", repeat("a", 125) + "@lantingmail.com"); },
         {},
         "输入错误",
         std::string("邮箱不能大于140个字符"),
         "email"},
        {"document number of 37 characters",
         1,
         2,
         [&](auto& t) { t.type("papersNumber", repeat("9", 37)); },
         {},
         "输入错误",
         std::string("证件号码不能大于36个字符"),
         "papersNumber"},
        {"mobile typed with spaces",
         1,
         1,
         [&](auto& t) { t.type("mobilePhone", "138 0000 0000"); },
         {{"mobilePhone", "13800000000"}}},
        {"a wrong mobile",
         0,
         2,
         [&](auto& t) { t.type("mobilePhone", "2380000000"); },
         {},
         "请输入格式正确的手机号码",
         std::nullopt,
         "mobilePhone"},
        {"a wrong e-mail",
         1,
         2,
         [&](auto& t) { t.type("email", "liming@"); },
         {},
         "请输入格式正确的邮箱地址",
         std::nullopt,
         "email"},
        {"a required e-mail left empty",
         1,
         2,
         [&](auto& t) { t.type("email", ""); },
         {},
         "请输入邮箱",
         std::nullopt,
         "email"},
        {"a required choice left unset",
         0,
         1,
         [&](auto& t) { t.field("sex")->intergerValue = kFieldUnsetInteger; },
         {},
         "请选择性别",
         std::nullopt,
         "sex"},
        {"optional social rows left empty",
         1,
         1,
         [](auto&) {},
         {{"companyName", ""}, {"startDate", ""}, {"endDate", ""}, {"sex", "2"}, {"birthDate", "1990-07-15"}}},
        {"campus sex codes", 0, 2, [](auto&) {}, {{"sex", "1"}, {"expectWorkPlaceId", "1"}, {"papersType", "2"}}},
        {"work end on the start day",
         1,
         1,
         [](auto& t) {
             t.pick("startDate", kMarch2015);
             t.pick("endDate", kMarch2015);
         },
         {{"startDate", "2015-03-01"}, {"endDate", "2015-03-01"}},
         nullptr,
         std::nullopt,
         nullptr},
        {"work end before the start",
         1,
         1,
         [](auto& t) {
             t.pick("startDate", kMarch2015);
             t.pick("endDate", kFebruary2015);
         },
         {},
         "输入错误",
         std::string("工作结束时间不能早于开始时间"),
         "endDate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        open(c.recruitType, c.type);
        fillValid();
        c.change(*this);
        const bool sent = commit();
        if (!c.tip) {
            ASSERT_TRUE(sent);
            const auto call = saves().back();
            EXPECT_EQ(call.operation, "resume/insert");
            EXPECT_EQ(call.field("recruitType"), std::to_string(c.recruitType));
            EXPECT_EQ(call.field("type"), std::to_string(c.type));
            for (const auto& [key, value] : c.sent) EXPECT_EQ(call.field(key), value) << key;
            EXPECT_EQ(navigation->topViewController(), root) << "no list open: one screen popped";
            ASSERT_TRUE(HRTipsView::current());
            EXPECT_EQ(HRTipsView::current()->tips(), "创建简历成功");
            EXPECT_EQ(HRTipsView::current()->type(), 1);
            HRTipsView::current()->dismiss();
            continue;
        }
        EXPECT_FALSE(sent);
        const auto tip = HRTipsView::current();
        ASSERT_TRUE(tip);
        EXPECT_EQ(tip->tips(), c.tip);
        EXPECT_EQ(tip->subTips(), c.subTip);
        EXPECT_EQ(tip->type(), 3);
        const auto path = pathOf(c.row);
        form->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop,
                                                  false);
        tip->onTouchOK();
        auto shaken = std::dynamic_pointer_cast<TitleValueCell>(form->tableView()->cellForRowAtIndexPath(path));
        ASSERT_TRUE(shaken) << "the failing row is brought into view";
        const CGRect rect = form->tableView()->rectForRowAtIndexPath(path);
        EXPECT_GE(rect.origin.y, form->tableView()->contentOffset().y);
        EXPECT_LE(rect.origin.y + rect.size.height,
                  form->tableView()->contentOffset().y + form->tableView()->frame().size.height);
        EXPECT_TRUE(shaken->contentView()->backgroundColor()->isEqual(*UIColor::colorWithRed(0, 0, 1, 0.5)))
            << "and shaken";
        advance(1);
        EXPECT_EQ(navigation->topViewController(), form);
    }
}

TEST_F(RecruitmentResumeFormTest, OptionalAddressesAndChoicesOfTheBaseForm) {
    struct Case {
        const char* email;
        const char* mobile;
        const char* tip;  // null: sent
    };
    const Case cases[] = {
        {"", "", nullptr},
        {"  ", " ", nullptr},
        {"li ming@lantingmail.com", "138 0000 0000", nullptr},
        {"liming", "", "请输入格式正确的邮箱地址"},
        {"", "12345", "请输入格式正确的手机号码"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.email) + "|" + c.mobile);
        auto screen = std::make_shared<OptionalRowsForm>();
        screen->recruiteType = 1;
        screen->type = 1;
        // The optional form's keys are no template's: answer it directly.
        server.route("resume/insert", FakeRecruitmentServer::ok({{"resumeId", 7}}));
        open(screen);
        type("resumeName", "简历");
        type("email", c.email);
        type("mobilePhone", c.mobile);
        const bool sent = commit();
        if (c.tip) {
            EXPECT_FALSE(sent);
            ASSERT_TRUE(HRTipsView::current());
            EXPECT_EQ(HRTipsView::current()->tips(), c.tip);
            HRTipsView::current()->dismiss();
            continue;
        }
        ASSERT_TRUE(sent);
        const auto call = saves().back();
        EXPECT_EQ(call.field("papersType"), "-9999") << "an unset optional choice sends its unset value";
        auto spaceless = [](std::string text) {
            text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
            return text;
        };
        EXPECT_EQ(call.field("email"), spaceless(c.email));
        EXPECT_EQ(call.field("mobilePhone"), spaceless(c.mobile));
        EXPECT_EQ(field("mobilePhone")->textValue, spaceless(c.mobile)) << "the field keeps the form without spaces";
        HRTipsView::current()->dismiss();
    }
}

TEST_F(RecruitmentResumeFormTest, IdentityCardFillsTheBirthDateOfAnyRealDay) {
    struct Case {
        const char* documentType;
        const char* number;
        bool fills;
        const char* text;
    };
    const Case cases[] = {
        {"身份证", "11010519900715123x", true, "1990-07-15"},
        {"身份证", "11010519900715123X", true, "1990-07-15"},
        {"身份证", "110105196505041234", true, "1965-05-04"},
        {"身份证", "110105196502301234", false, nullptr},  // 30 February
        {"身份证", "110105900715123", false, nullptr},     // 15 digits: a two-digit year
        {"身份证", "1101051990071512y3", false, nullptr},
        {"护照", "11010519900715123x", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        open(1, 1);
        choose("papersType", c.documentType);
        type("papersNumber", c.number);
        const auto birth = field("birthDate");
        if (!c.fills) {
            EXPECT_EQ(birth->longlongValue, 0);
            continue;
        }
        // Midnight of that day in the device's zone (1990 had summer time there).
        EXPECT_EQ(Functions::dateStringFromLongLongTime(birth->longlongValue, "yyyy-MM-dd HH:mm:ss"),
                  std::string(c.text) + " 00:00:00");
        EXPECT_EQ(birth->textValue, c.text);
        auto row = cell<DateCell>("birthDate");
        ASSERT_TRUE(row);
        EXPECT_EQ(row->valueBtn()->currentTitle(), c.text);
        EXPECT_TRUE(row->valueBtn()->isSelected());
    }
}

TEST_F(RecruitmentResumeFormTest, EditingSavesWithTheIdAndAMissingSexIsAskedFor) {
    auto preview = std::make_shared<BaseVC>();
    const auto id = store.add(1, 1, Json::object());
    auto screen = ResumeEditVC::formForRecruitType(1, 1);
    screen->recruiteType = 1;
    screen->type = 1;
    screen->resumeId = id;
    screen->setTitle("旧标题");
    screen->bean = {{"resumeName", "旧简历"},       {"name", "李明"},
                    {"birthDate", kJuly1990},       {"papersType", 2},
                    {"papersNumber", "E1"},         {"email", "a@lantingmail.com"},
                    {"mobilePhone", "13800000000"}, {"highSchool", "大学"},
                    {"highDegreeStr", 8},           {"eduMajors", "数学"}};
    open(screen, false);
    EXPECT_EQ(form->title(), "社招非美术类简历") << "the template's title replaces the opener's";
    EXPECT_EQ(cell<ListCell>("sex")->valueBtn()->currentTitle(), "请选择");
    EXPECT_FALSE(commit()) << "a record without sex is not sent as a choice";
    ASSERT_TRUE(HRTipsView::current());
    EXPECT_EQ(HRTipsView::current()->tips(), "请选择性别");
    HRTipsView::current()->dismiss();

    choose("sex", "男");
    store.failNextSave("简历已锁定");
    EXPECT_TRUE(commit());
    ASSERT_TRUE(HRTipsView::current());
    EXPECT_EQ(HRTipsView::current()->tips(), "简历已锁定");
    EXPECT_EQ(navigation->topViewController(), form) << "a failed save keeps the form";
    HRTipsView::current()->dismiss();

    EXPECT_TRUE(commit());
    const auto call = saves().back();
    EXPECT_EQ(call.operation, "resume/update");
    EXPECT_EQ(call.field("Id"), std::to_string(id));
    EXPECT_EQ(store.resumes().at(id).mini.value("sex", Json()), 1);
    EXPECT_EQ(store.resumes().at(id).mini.value("resumeName", Json()), "旧简历");
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(RecruitmentResumeFormTest, LeavingAsksOnlyWhenARowOnScreenChanged) {
    open(0, 1);
    form->onTouchBack();
    runUntilIdle();
    EXPECT_FALSE(HRTipsView::current());
    EXPECT_EQ(navigation->topViewController(), root) << "nothing changed: leaves at once";

    open(0, 1);
    type("name", "李明");
    form->onTouchBack();
    runUntilIdle();
    auto question = HRTipsView::current();
    ASSERT_TRUE(question);
    EXPECT_EQ(question->tips(), "请确认");
    EXPECT_EQ(question->subTips(), "如果返回，修改过的数据将不会提交到服务器");
    EXPECT_EQ(question->buttonTitles(), (std::vector<std::string>{"取消", "仍要返回"}));
    question->onTouchButton(question->customButton(0));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), form) << "取消 keeps the form";
    form->onTouchBack();
    runUntilIdle();
    HRTipsView::current()->onTouchButton(HRTipsView::current()->customButton(1));
    runUntilIdle();
    EXPECT_EQ(navigation->topViewController(), root);
}

}  // namespace
