#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"
#include "AppHost/RecruitmentServer/RecruitmentDemoAccount.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"
#include "Sections/Recruitment/ViewController/ResumePreviewFields.h"

namespace {

// The demo's user through the sub-app's own interfaces: a resume created is
// then listed (for its kind only) and readable in full; an application made
// with it is then at the top of the timeline, once per position.
class RecruitmentDemoAccountTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server = std::make_unique<FakeRecruitmentServer>();
        account = std::make_unique<RecruitmentDemoAccount>(*server);
        account->install();
        account->addPosition({{"id", 21}, {"code", "PLAN-21"}, {"name", "关卡策划"}});
        const auto info = AppInfo::share();
        info->setHost(server->host());
        info->setAppName("corvaneGame");
        info->setPassport("player");
    }
    void TearDown() override {
        for (const auto& rejection : server->rejections())
            ADD_FAILURE() << rejection.target << ": " << rejection.reason;
        account.reset();
        server.reset();
        PlatformTest::TearDown();
    }
    struct Listed {
        std::vector<std::string> names;
        std::int64_t count = -1;
    };
    Listed list(std::int64_t recruitType, std::int64_t type, std::int64_t positionId) {
        std::optional<Listed> listed;
        PersonalInts::share()->getResumeListWithRecruitType(
            recruitType, type, positionId,
            [&](const auto& resumes, std::int64_t, std::int64_t, std::int64_t, std::int64_t count, const auto&) {
                Listed out;
                for (const auto& resume : resumes.value_or(std::vector<std::shared_ptr<ResumeInfoObj>>{}))
                    out.names.push_back(resume->resumeName);
                out.count = count;
                listed = out;
            });
        EXPECT_TRUE(runUntil([&] { return listed.has_value(); }, 10));
        return listed.value_or(Listed{});
    }
    std::pair<bool, PersonalInts::Message> apply(std::int64_t resumeId, std::int64_t positionId) {
        std::optional<std::pair<bool, PersonalInts::Message>> answer;
        PersonalInts::share()->applyWithResumeId(resumeId, positionId,
                                                 [&](bool ok, const auto& message) { answer.emplace(ok, message); });
        EXPECT_TRUE(runUntil([&] { return answer.has_value(); }, 10));
        return answer.value_or(std::pair<bool, PersonalInts::Message>{});
    }
    std::unique_ptr<FakeRecruitmentServer> server;
    std::unique_ptr<RecruitmentDemoAccount> account;
};

TEST_F(RecruitmentDemoAccountTest, AResumeCreatedIsListedAndAnApplicationMadeIsInTheTimeline) {
    const auto ints = PersonalInts::share();
    EXPECT_EQ(list(0, 1, 21).count, 0);

    std::optional<std::int64_t> created;
    ints->createResume(
        Json{{"recruitType", 0}, {"type", 1}, {"resumeName", "校招简历"}, {"mobilePhone", "13800000000"}},
        [&](std::int64_t id, const auto&) { created = id; });
    ASSERT_TRUE(runUntil([&] { return created.has_value(); }, 10));
    ASSERT_GT(*created, 0);

    struct Case {
        std::int64_t recruitType, type;
        std::vector<std::string> names;
    };
    for (const auto& c : {Case{0, 1, {"校招简历"}}, Case{0, 0, {"校招简历"}}, Case{0, 2, {}}, Case{1, 0, {}}}) {
        const auto listed = list(c.recruitType, c.type, 21);
        EXPECT_EQ(listed.names, c.names) << c.recruitType << "/" << c.type;
        EXPECT_EQ(listed.count, static_cast<std::int64_t>(c.names.size()));
    }
    std::optional<Json> bean;
    ints->getResumeDetailByRecruitType(0, 1, *created, [&](const Json& detail, const auto&) { bean = detail; });
    ASSERT_TRUE(runUntil([&] { return bean.has_value(); }, 10));
    EXPECT_EQ(bean->value("mobilePhone", ""), "13800000000");

    EXPECT_EQ(apply(*created, 99), (std::pair<bool, PersonalInts::Message>{false, "职位不存在"}));
    EXPECT_TRUE(apply(*created, 21).first);
    EXPECT_EQ(apply(*created, 21), (std::pair<bool, PersonalInts::Message>{false, "您已投递过该职位"}));

    std::optional<std::vector<std::shared_ptr<ApplicationObj>>> timeline;
    ints->getApplicationsWithBlock([&](const auto& applications, const auto&) {
        timeline = applications.value_or(std::vector<std::shared_ptr<ApplicationObj>>{});
    });
    ASSERT_TRUE(runUntil([&] { return timeline.has_value(); }, 10));
    ASSERT_EQ(timeline->size(), 1u);
    const auto& application = *timeline->front();
    EXPECT_EQ(application.positionName, "关卡策划");
    EXPECT_EQ(application.positionCode, "PLAN-21");
    EXPECT_EQ(application.resumeName, "校招简历");
    EXPECT_EQ(application.status, "未处理");
    EXPECT_EQ(application.commitTime, RecruitmentDemoAccount::kDay) << "the same day whenever the demo runs";
}

// What a resume form sends is what its preview then shows: the server keeps
// the record under its own names (gender, identity, education entry) and
// dates as milliseconds, which the preview reads.
TEST_F(RecruitmentDemoAccountTest, AResumeSavedFromItsFormPreviewsWithTheValuesTyped) {
    BaseData options;
    options.rmsCardTypes = {ListItemObj::itemWithTitle("身份证", 1, "")};
    options.msPaperTypes = options.rmsCardTypes;
    options.paperTypes = options.rmsCardTypes;
    options.msEduLevels = {ListItemObj::itemWithTitle("本科", 2, "")};
    const Json common = {{"resumeName", "简历"},
                         {"name", "林小雨"},
                         {"sex", "1"},
                         {"birthDate", "2005-06-12"},
                         {"papersType", "1"},
                         {"papersNumber", "110105200506120024"},
                         {"email", "a@lantingmail.com"},
                         {"mobilePhone", "13800138000"},
                         {"highDegreeStr", "2"},
                         {"highSchool", "华东大学"},
                         {"eduMajors", "数字媒体技术"},
                         {"companyName", "澜庭"}};
    struct Case {
        std::int64_t recruitType, type;
        std::map<std::string, std::string> shown;  // preview title -> value
    };
    const std::map<std::string, std::string> person = {{"姓名", "林小雨"},          {"出生日期", "2005-06-12"},
                                                       {"证件类型", "身份证"},      {"证件号码", "110105200506120024"},
                                                       {"手机号码", "13800138000"}, {"邮箱", "a@lantingmail.com"}};
    auto with = [&](std::map<std::string, std::string> more) {
        more.insert(person.begin(), person.end());
        return more;
    };
    const Case cases[] = {
        {0, 1, with({{"性别", "女"}, {"最高学历", "本科"}, {"所在学校", "华东大学"}, {"专业", "数字媒体技术"}})},
        {0, 2, with({{"性别", "女"}, {"所在学校", "华东大学"}, {"专业", "数字媒体技术"}, {"学历", "本科"}})},
        {1, 2, with({{"性别", "女"}, {"学历", "本科"}, {"目前工作单位", "澜庭"}})},
        {1, 1, with({{"性别", "男"}})},  // social non-art: 1 is "男"
    };
    for (const auto& c : cases) {
        Json fields = common;
        fields["recruitType"] = c.recruitType;
        fields["type"] = c.type;
        std::optional<std::int64_t> created;
        PersonalInts::share()->createResume(fields, [&](std::int64_t id, const auto&) { created = id; });
        ASSERT_TRUE(runUntil([&] { return created.has_value(); }, 10));
        std::optional<Json> bean;
        PersonalInts::share()->getResumeDetailByRecruitType(c.recruitType, c.type, *created,
                                                            [&](const Json& detail, const auto&) { bean = detail; });
        ASSERT_TRUE(runUntil([&] { return bean.has_value(); }, 10));
        EXPECT_EQ(bean->value("updateTime", std::int64_t{0}), RecruitmentDemoAccount::kDay);
        std::map<std::string, std::string> shown;
        std::vector<std::shared_ptr<FieldGroupObj>> groups =
            resumePreviewGroups(resumePreviewKind(c.recruitType, c.type), *bean, options);
        for (const auto& group : groups) {
            for (const auto& field : group->fields) {
                if (field && field->textValue && !field->textValue->empty())
                    shown.emplace(field->title, *field->textValue);
            }
        }
        for (const auto& [title, value] : c.shown)
            EXPECT_EQ(shown[title], value) << c.recruitType << "/" << c.type << " " << title;
    }
}

}  // namespace
