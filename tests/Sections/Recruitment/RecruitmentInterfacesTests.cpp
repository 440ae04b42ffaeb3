/*
 * Runs the recruitment network calls against a fake server and checks both directions: the
 * operation and fields that go out, and what the callback gets back. A test routes an answer,
 * starts a call, spins the main loop until the callback has run, then reads the server's record of
 * the last call. AppInfo, its login user, BaseData and PersonalInts are shared objects, so several
 * tests also check what a call leaves behind in them. Host and identity have to be in AppInfo
 * before the first call, which is why the fixture sets them.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeRecruitmentServer.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "PlatformTest.h"
#include "Sections/Recruitment/Foundation/AppInfo.h"
#include "Sections/Recruitment/Foundation/LoginUser.h"
#include "Sections/Recruitment/Model/ApplicationObj.h"
#include "Sections/Recruitment/Model/BaseData.h"
#include "Sections/Recruitment/Model/PositionObj.h"
#include "Sections/Recruitment/Model/ResumeInfoObj.h"
#include "Sections/Recruitment/Network/HomeInts.h"
#include "Sections/Recruitment/Network/LoginInts.h"
#include "Sections/Recruitment/Network/PersonalInts.h"

namespace {

// The app's own message for an answer that is no usable reply, such as the plain-text 502 in the
// session test. A reply that is flagged as an error brings the server's desc instead.
constexpr const char* kInterfacesFailure = "发送请求失败，请稍后重试";

using Fields = std::vector<std::pair<std::string, std::string>>;

// GoogleTest builds a new fixture object for each test, so the server and its list of calls start
// empty and a count of calls covers one test.
class RecruitmentInterfacesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        server_ = std::make_unique<FakeRecruitmentServer>();
        const auto info = AppInfo::share();
        // The host is read from the server object, so the server has to be created before AppInfo
        // is filled in.
        info->setHost(server_->host());
        info->setAppName("corvaneGame");
        info->setPassport("player");
        // Repeats the two values just set in AppInfo. Change both places together, or requests no
        // longer carry the identity the server expects.
        server_->expectIdentity("corvaneGame", "player", std::nullopt);
    }
    void TearDown() override {
        // Collected while the server still exists. A rejected request fails the test here even
        // when the checks in its body passed.
        const auto rejections = server_->rejections();
        for (const auto& rejection : rejections) ADD_FAILURE() << rejection.target << ": " << rejection.reason;
        server_.reset();
        PlatformTest::TearDown();
    }
    // Runs the main loop until done() or the time is up.
    void wait(const std::function<bool()>& done) { ASSERT_TRUE(runUntil(done, 10)); }
    // The last call's fields in the order of their names.
    Fields lastFields() const {
        const auto calls = server_->calls();
        // No call yet gives an empty list, which equals that of a call without fields;
        // lastOperation() tells the two apart.
        if (calls.empty()) return {};
        auto fields = calls.back().fields;
        // Sorting a copy lets expected lists be written in name order, whatever order the fields
        // were sent in. Pairs compare by name first, then by value.
        std::sort(fields.begin(), fields.end());
        return fields;
    }
    std::string lastOperation() const {
        const auto calls = server_->calls();
        return calls.empty() ? std::string() : calls.back().operation;
    }

    std::unique_ptr<FakeRecruitmentServer> server_;
};

// The three texts of the first case are the captions that BaseData puts under id -1 in its option
// lists. They still produce cityStr, categoryStr and typeStr, but with empty values, while the
// names in the second case go out unchanged.
TEST_F(RecruitmentInterfacesTest, PositionSearchSendsPlaceholdersAsEmptyFields) {
    // The list has three elements but the string is dropped, so the callback sees two positions
    // and index 1 holds the entry with code B2.
    server_->route("position/list", FakeRecruitmentServer::ok(Json::parse(R"({
        "page": {"pageSize": 20, "pageNumber": 1, "pageTotal": 3},
        "list": [{"id": 1, "name": "原画师", "code": "A1"}, "skipped", {"id": 2, "name": "主程", "code": "B2"}]})")));
    struct Case {
        std::string city, category, type;
        Fields expected;
    };
    const Case cases[] = {
        {"工作地点",
         "职位类别",
         "不限",
         {{"categoryStr", ""},
          {"cityStr", ""},
          {"pageNumber", "1"},
          {"pageSize", "20"},
          {"positionType", "1"},
          {"searchStr", "原画"},
          {"typeStr", ""}}},
        {"上海",
         "美术",
         "原画",
         {{"categoryStr", "美术"},
          {"cityStr", "上海"},
          {"pageNumber", "1"},
          {"pageSize", "20"},
          {"positionType", "1"},
          {"searchStr", "原画"},
          {"typeStr", "原画"}}},
    };
    for (const auto& c : cases) {
        bool done = false;
        // The HomeInts object is a temporary that is gone before wait() starts, so a callback that
        // runs later must not need it. The lambda holds done by reference, hence the wait before
        // done leaves its scope.
        HomeInts().searchPositionWithCity(
            c.city, c.category, c.type, "原画", "1", 20, 1,
            [&](const HomeInts::Positions& positions, const std::shared_ptr<PageObj>& page,
                const std::optional<std::string>& error) {
                // Set before the assertions: a failed ASSERT leaves the lambda at once, and the
                // wait would then run to its time limit.
                done = true;
                ASSERT_TRUE(positions);
                ASSERT_EQ(positions->size(), 2u);
                EXPECT_EQ((*positions)[1]->code, "B2");
                ASSERT_TRUE(page);
                EXPECT_EQ(page->pageTotal, 3);
                EXPECT_FALSE(error);
            });
        wait([&] { return done; });
        EXPECT_EQ(lastOperation(), "position/list");
        EXPECT_EQ(lastFields(), c.expected);
    }

    // Routing the same operation again replaces the earlier answer. An empty list is still a
    // success: the page is set and there is no error, but positions has no value.
    server_->route("position/list",
                   FakeRecruitmentServer::ok(Json::parse(R"({"page": {"pageTotal": 0}, "list": []})")));
    bool done = false;
    HomeInts().searchPositionWithCity("", "", "", "", "", 20, 1,
                                      [&](const auto& positions, const auto& page, const auto& error) {
                                          done = true;
                                          EXPECT_FALSE(positions);  // none rather than an empty list
                                          EXPECT_TRUE(page);
                                          EXPECT_FALSE(error);
                                      });
    wait([&] { return done; });

    // A failed reply gives neither positions nor page, and the server's text arrives as the error.
    // That is how a caller tells it from the empty result above.
    server_->route("position/list", FakeRecruitmentServer::failure("参数错误"));
    done = false;
    HomeInts().searchPositionWithCity("", "", "", "", "", 20, 1,
                                      [&](const auto& positions, const auto& page, const auto& error) {
                                          done = true;
                                          EXPECT_FALSE(positions);
                                          EXPECT_FALSE(page);
                                          EXPECT_EQ(error, "参数错误");
                                      });
    wait([&] { return done; });
}

TEST_F(RecruitmentInterfacesTest, OnePositionWithItsRelatedOnes) {
    // The reply echoes the code it was sent, so the check on position->code also proves that the
    // request carried A1 in its code field; a missing field would come back empty.
    server_->route("position/introduction", [](const FakeRecruitmentServer::Call& call) {
        return FakeRecruitmentServer::ok(
            Json{{"bean", {{"code", call.field("code").value_or("")}, {"state", 1}}}, {"list", Json::array()}});
    });
    bool done = false;
    HomeInts().getPositionWithCode("A1",
                                   [&](const std::shared_ptr<PositionObj>& position, const HomeInts::Positions& related,
                                       const std::optional<std::string>& error) {
                                       done = true;
                                       ASSERT_TRUE(position);
                                       EXPECT_EQ(position->code, "A1");
                                       EXPECT_EQ(position->state, 1);
                                       // The list in the reply is empty and reaches the callback
                                       // as no value, as in the position search.
                                       EXPECT_FALSE(related);
                                       EXPECT_FALSE(error);
                                   });
    wait([&] { return done; });
}

// The steps depend on each other: the size of 1 in the later checks is the list from the first
// reply, which has to survive the two failures that follow.
TEST_F(RecruitmentInterfacesTest, SessionDataStaysAfterAFailedSession) {
    server_->route("getSession", FakeRecruitmentServer::ok(Json::parse(R"({"recruitType": {"1": "社会招聘"}})")));
    std::optional<std::pair<bool, std::string>> result;
    const auto session = [&] {
        // Cleared before each call, or the wait would end at once on the result of the previous
        // session.
        result.reset();
        HomeInts().getBaseDataWithBlock([&](bool success, const std::string& desc) { result.emplace(success, desc); });
        wait([&] { return result.has_value(); });
    };
    session();
    EXPECT_EQ(result, std::make_pair(true, std::string()));
    ASSERT_EQ(BaseData::share()->recruitTypes.size(), 1u);

    // The error flag is the text "true" here, not a boolean, and the reply still counts as failed.
    // Its empty data must not wipe the lists.
    server_->route("getSession", Json::parse(R"({"error": "true", "desc": "服务维护中", "data": {}})"));
    session();
    EXPECT_EQ(result, std::make_pair(false, std::string("服务维护中")));
    EXPECT_EQ(BaseData::share()->recruitTypes.size(), 1u);

    // This answer is outside the usual reply format, so there is no desc to pass on and the fixed
    // local text is expected.
    server_->routeRaw("getSession", FakeHTTPAnswer::text(502, "bad gateway"));
    session();
    EXPECT_EQ(result, std::make_pair(false, std::string(kInterfacesFailure)));
    EXPECT_EQ(BaseData::share()->recruitTypes.size(), 1u);
}

// The cases run in order on the shared AppInfo. The first sets state 2 with two passports; the
// second has an empty bindedPassport and no list, giving state 1 and no passports; the failed
// third keeps just that. Moving a case changes what the failure is expected to leave.
TEST_F(RecruitmentInterfacesTest, BindingStateOfTheTokenAccount) {
    const auto info = AppInfo::share();
    struct Case {
        Json reply;
        bool bound;
        std::optional<std::string> error;
        std::int32_t state;
        std::vector<std::string> passports;
    };
    // A non-empty bindedPassport means bound and state 2, an empty one state 1. The reply key is
    // spelled passprotList, and the number in the first list is dropped, leaving p1 and p2.
    const Case cases[] = {
        {FakeRecruitmentServer::ok(Json::parse(R"({"bindedPassport": "p1", "passprotList": ["p1", "p2", 3]})")),
         true,
         std::nullopt,
         2,
         {"p1", "p2"}},
        {FakeRecruitmentServer::ok(Json::parse(R"({"bindedPassport": ""})")), false, std::nullopt, 1, {}},
        {FakeRecruitmentServer::failure("未登录"), false, "未登录", 1, {}},  // unchanged
        {FakeRecruitmentServer::ok(Json::parse(R"({"bindedPassport": "p3", "passprotList": ["p3"]})")),
         true,
         std::nullopt,
         2,
         {"p3"}},
    };
    for (const auto& c : cases) {
        server_->route("lockpipLogin/isAccess", c.reply);
        std::optional<std::pair<bool, std::optional<std::string>>> result;
        HomeInts().checkLockpipBindingStateWithBlock(
            [&](bool bound, const std::optional<std::string>& error) { result.emplace(bound, error); });
        wait([&] { return result.has_value(); });
        EXPECT_EQ(result->first, c.bound) << c.reply.dump();
        EXPECT_EQ(result->second, c.error);
        EXPECT_EQ(info->lockpipBindingState(), c.state);
        EXPECT_EQ(info->userPassports(), c.passports);
    }
}

// An empty password is sent like any other, while an absent account or password ends the call
// without a request and without a callback. A failed login reports the server's text and leaves
// the earlier token in place.
TEST_F(RecruitmentInterfacesTest, SessionLogin) {
    server_->route("getSession", FakeRecruitmentServer::ok(Json::parse(R"({"bean": {"token": "tk-1"}})")));
    std::optional<bool> result;
    LoginInts().asyncLoginWithAccount("player", "", [&](bool success, const auto&) { result = success; });
    wait([&] { return result.has_value(); });
    EXPECT_TRUE(*result);
    EXPECT_EQ(lastFields(), (Fields{{"password", "d47674ac2c7e54972b55dccb0338e717"}, {"username", "player"}}));
    const auto user = AppInfo::share()->loginUser();
    EXPECT_EQ(user->session, "");  // no "jsessionid"
    EXPECT_EQ(user->token, "tk-1");
    EXPECT_EQ(user->account, "player");

    bool called = false;
    LoginInts().asyncLoginWithAccount("player", std::nullopt, [&](bool, const auto&) { called = true; });
    LoginInts().asyncLoginWithAccount(std::nullopt, "secret", [&](bool, const auto&) { called = true; });
    // No callback is expected, so there is nothing to wait for; the loop runs until it has no more
    // work, and only then does the flag mean anything.
    runUntilIdle();
    EXPECT_FALSE(called);

    server_->route("getSession", FakeRecruitmentServer::failure("密码错误"));
    // The outer optional records that the callback ran, the inner one is the text it brought, so a
    // callback without a text would still end the wait.
    std::optional<std::optional<std::string>> message;
    LoginInts().asyncLoginWithAccount("player", "x", [&](bool, const auto& text) { message = text; });
    wait([&] { return message.has_value(); });
    EXPECT_EQ(*message, "密码错误");
    EXPECT_EQ(user->token, "tk-1");
    // The first and the last login reached the server; the two with an absent value made no call.
    EXPECT_EQ(server_->calls().size(), 2u);
}

// Compares the exact set of fields for each row, so an extra field fails as well as a missing one.
TEST_F(RecruitmentInterfacesTest, PersonalOperationsSendTheirFields) {
    // The two passportCollection rows expect this token among their fields, so it has to be set
    // before they run.
    AppInfo::share()->loginUser()->token = "tk-9";
    server_->setUploadAnswer(FakeHTTPAnswer::text(200, "{}", "application/json"));
    const auto ints = PersonalInts::share();
    bool done = false;
    // The calls report through callbacks of different shapes. These two and the generic lambdas in
    // the table ignore the content and just mark that an answer came.
    const auto success = [&](bool, const PersonalInts::Message&) { done = true; };
    const auto object = [&](const Json&, const PersonalInts::Message&) { done = true; };
    struct Case {
        const char* operation;
        std::function<void()> call;
        Fields fields;
    };
    // In the resume/list rows a position id of -1 or 0 leaves positionId out, while 77 is sent; a
    // recruitType of 0 is sent as a value. A position is collected through positionCode but
    // removed through ids. For lockpipLogin/access, type 1 sends an empty password although one
    // was given, and type 2 sends a converted form of it.
    const Case cases[] = {
        {"resume/list",
         [&] { ints->getResumeListWithRecruitType(1, 2, -1, [&](auto&&...) { done = true; }); },
         {{"recruitType", "1"}, {"type", "2"}}},
        {"resume/list",
         [&] { ints->getResumeListWithRecruitType(1, 2, 0, [&](auto&&...) { done = true; }); },
         {{"recruitType", "1"}, {"type", "2"}}},
        {"resume/list",
         [&] { ints->getResumeListWithRecruitType(0, 1, 77, [&](auto&&...) { done = true; }); },
         {{"positionId", "77"}, {"recruitType", "0"}, {"type", "1"}}},
        {"resume/selectByKey",
         [&] { ints->getResumeDetailByRecruitType(1, 1, 5, object); },
         {{"id", "5"}, {"recruitType", "1"}, {"type", "1"}}},
        {"resume/getPhoto", [&] { ints->getPhotoByResumeId(5, 2, object); }, {{"id", "5"}, {"type", "2"}}},
        {"resume/delete",
         [&] { ints->deleteResumeById(5, 0, 2, success); },
         {{"id", "5"}, {"recruitType", "0"}, {"type", "2"}}},
        {"resume/insert",
         [&] {
             // The members of the object become fields of the call under their own names.
             ints->createResume(Json{{"resumeName", "简历一"}}, [&](auto&&...) { done = true; });
         },
         {{"resumeName", "简历一"}}},
        {"resumePosition/applicant",
         [&] { ints->applyWithResumeId(5, 1001, success); },
         {{"id", "5"}, {"resumePosition.positionId", "1001"}}},
        {"passportCollection/insert",
         [&] { ints->collectPositionWithCode("A1", success); },
         {{"positionCode", "A1"}, {"token", "tk-9"}}},
        {"passportCollection/delete",
         [&] { ints->uncollectPositionWithCode("A1", success); },
         {{"ids", "A1"}, {"token", "tk-9"}}},
        {"lockpipLogin/access",
         [&] { ints->passportOperationWithType(1, "p1", "ignored", success); },
         {{"passport", "p1"}, {"password", ""}, {"type", "1"}}},
        {"lockpipLogin/access",
         [&] { ints->passportOperationWithType(2, "p1", "abc", success); },
         {{"passport", "p1"}, {"password", "90DAD17FCFF9DC007EECF3757E79146E"}, {"type", "2"}}},
        {"lockpipLogin/access",
         [&] { ints->passportOperationWithType(3, "p1", "", success); },
         {{"passport", "p1"}, {"password", ""}, {"type", "3"}}},
        {"feedback/insert",
         [&] { ints->submitFeedbackWithType(3, "a@lantingmail.com", "好", success); },
         {{"context", "好"}, {"email", "a@lantingmail.com"}, {"type", "3"}}},
        {"message/list", [&] { ints->getMessagesWithBlock([&](auto&&...) { done = true; }); }, {}},
    };
    for (const auto& c : cases) {
        server_->route(c.operation, FakeRecruitmentServer::ok());
        // All rows share this flag. Without the reset the wait could end at once and the checks
        // would read the previous call.
        done = false;
        c.call();
        wait([&] { return done; });
        EXPECT_EQ(lastOperation(), c.operation);
        EXPECT_EQ(lastFields(), c.fields) << c.operation;
    }
}

// The password is checked by deciphering what the server received with the key held in AppInfo, so
// the test fixes the round trip and not the enciphered text itself.
TEST_F(RecruitmentInterfacesTest, ImportPasswordTravelsEnciphered) {
    server_->route("resume/importList", FakeRecruitmentServer::ok(Json::parse(R"({"resumeList": [{"name": "a"}]})")));
    Json list;
    bool done = false;
    PersonalInts::share()->getOtherResumesBy(std::nullopt, "站外密码", 3, 1, 2, [&](const Json& resumes, const auto&) {
        list = resumes;
        done = true;
    });
    wait([&] { return done; });
    EXPECT_EQ(list, Json::parse(R"([{"name": "a"}])"));
    const auto call = server_->calls().back();
    // An absent user name still goes out as an empty field; had it been left out, field() would
    // have no value.
    EXPECT_EQ(call.field("userName"), "");
    EXPECT_EQ(call.field("sys"), "ios");
    EXPECT_EQ(server_->decipher(call.field("userPwd").value_or(""), AppInfo::share()->timeKey()), "站外密码");
}

TEST_F(RecruitmentInterfacesTest, PersonalRepliesAndTheirFallbacks) {
    // An empty list arrives as no value, and counts that the reply leaves out read as 0: with just
    // schoolArt 4 and count 2 the numbers are 0, 4, 0, 2.
    server_->route("resume/list",
                   FakeRecruitmentServer::ok(Json::parse(R"({"list": [], "schoolArt": 4, "count": 2})")));
    std::vector<std::int64_t> numbers;
    // Starts as true so that the false checked below must come from the callback.
    bool hadList = true;
    bool done = false;
    const auto list = [&](const PersonalInts::Records<ResumeInfoObj>& resumes, std::int64_t social, std::int64_t art,
                          std::int64_t other, std::int64_t count, const PersonalInts::Message&) {
        hadList = resumes.has_value();
        numbers = {social, art, other, count};
        done = true;
    };
    PersonalInts::share()->getResumeListWithRecruitType(1, 1, 0, list);
    wait([&] { return done; });
    EXPECT_FALSE(hadList);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{0, 4, 0, 2}));
    server_->route("resume/list", FakeRecruitmentServer::failure("x"));
    done = false;
    PersonalInts::share()->getResumeListWithRecruitType(1, 1, 0, list);
    wait([&] { return done; });
    // A failed reply does not give zeros throughout: the callback gets 5, 3 and 3, none of which
    // the server sent, and a count of 0.
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{5, 3, 3, 0}));

    // The id tells the outcomes apart: 9 comes from the reply, 0 is a success whose reply has no
    // resumeId, and -1 is a failed reply.
    struct Created {
        Json reply;
        std::int64_t id;
    };
    for (const auto& c : {Created{FakeRecruitmentServer::ok(Json{{"resumeId", 9}}), 9},
                          Created{FakeRecruitmentServer::ok(), 0}, Created{FakeRecruitmentServer::failure("满"), -1}}) {
        server_->route("resume/insert", c.reply);
        std::optional<std::int64_t> id;
        PersonalInts::share()->createResume(Json{{"a", 1}}, [&](std::int64_t resumeId, const auto&) { id = resumeId; });
        wait([&] { return id.has_value(); });
        EXPECT_EQ(*id, c.id);
    }

    // The reply has an entry in its list but no page. The callback then gets neither positions nor
    // page, and no message either.
    server_->route("passportCollection/list", FakeRecruitmentServer::ok(Json::parse(R"({"list": [{"code": "A"}]})")));
    done = false;
    PersonalInts::share()->getCollectionWithPageSize(20, 1,
                                                     [&](const auto& positions, const auto& page, const auto& message) {
                                                         EXPECT_FALSE(positions);
                                                         EXPECT_FALSE(page);
                                                         EXPECT_FALSE(message);
                                                         done = true;
                                                     });
    wait([&] { return done; });

    server_->route("message/list", FakeRecruitmentServer::failure("无消息"));
    done = false;
    PersonalInts::share()->getMessagesWithBlock([&](const auto& messages, const auto& message) {
        EXPECT_FALSE(messages);
        EXPECT_EQ(message, "无消息");
        done = true;
    });
    wait([&] { return done; });

    server_->route("account/editInfo", FakeRecruitmentServer::ok(Json::parse(R"({"bean": {"name": "甲"}})")));
    done = false;
    // The bean is handed over as raw JSON. The reply brings nothing for degrees, which gives a
    // null value here and not an empty object or list.
    PersonalInts::share()->getMyInfoWithBlock([&](const Json& bean, const Json& degrees, const auto&) {
        EXPECT_EQ(bean, Json::parse(R"({"name": "甲"})"));
        EXPECT_TRUE(degrees.is_null());
        done = true;
    });
    wait([&] { return done; });

    // Id 0 is treated differently by the two lookups: marryStateForId has a text for it,
    // partyNameForId returns an empty one.
    EXPECT_EQ(PersonalInts::marryStateForId(0), "未选");
    EXPECT_EQ(PersonalInts::partyNameForId(0), "");
    EXPECT_EQ(PersonalInts::partyNameForId(2), "团员");
}

}  // namespace
