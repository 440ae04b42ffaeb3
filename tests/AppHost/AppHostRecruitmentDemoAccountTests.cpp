#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppHost/RecruitmentServer/FakeRecruitmentServer.h"
#include "AppHost/RecruitmentServer/RecruitmentDemoAccount.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/PersonalInts.h"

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
    EXPECT_EQ(application.commitTime % 86400000, 0) << "the day the request was sent";
    EXPECT_GT(application.commitTime, 0);
}

}  // namespace
