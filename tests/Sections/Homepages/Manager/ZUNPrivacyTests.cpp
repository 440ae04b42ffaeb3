// The game-role privacy helper without its screen, against the strict fake
// application server: how the profile's value reads, what a choice sends and
// what it reports.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "../HomepageTestSupport.h"
#include "FakeApplicationServer.h"
#include "Sections/Homepages/Manager/ZUNPrivacy.h"

namespace {

class PrivacyHelper : public ApplicationServerTest {
protected:
    static void profileWithPrivacy(const Json& privacy) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d", "t"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(
            ZUNUserInfoModel::modelFromJSON({{"_id", "u-me"}, {"privacy", privacy}}));
        runUntilIdle();
    }
    std::size_t count(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server.requests())
            if (request.method == method && request.path == path) ++n;
        return n;
    }
};

TEST_F(PrivacyHelper, ReadsTheProfilesValueLeniently) {
    struct Case {
        Json value;  // null: no such key
        bool allowed;
    };
    for (const auto& c : std::vector<Case>{{true, true},
                                           {false, false},
                                           {1, true},
                                           {0, false},
                                           {"true", true},
                                           {"yes", false},
                                           {Json::array(), false},
                                           {nullptr, false}}) {
        SCOPED_TRACE(c.value.dump());
        profileWithPrivacy(c.value.is_null() ? Json::object() : Json{{"allow_access_roles", c.value}});
        EXPECT_EQ(ZUNPrivacy::isAllowToSeeGameRole(), c.allowed);
    }
    homepageLogOut();
    EXPECT_FALSE(ZUNPrivacy::isAllowToSeeGameRole()) << "no profile";
}

// A saved choice asks for the profile again, then reports; a refused one
// reports the failure and asks for nothing.
TEST_F(PrivacyHelper, AChoiceIsSentAsTextAndASavedOneRefreshesTheProfile) {
    profileWithPrivacy({{"allow_access_roles", false}});
    server.answer("PUT", "/user-info/privacy", Json{{"status", "ok"}});
    server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u-me"}});
    struct Case {
        bool allow;
        bool fails;
    };
    for (const auto& c : std::vector<Case>{{true, false}, {false, false}, {true, true}}) {
        SCOPED_TRACE(std::string(c.allow ? "allow" : "forbid") + (c.fails ? ", refused" : ""));
        server.setFailure(
            "PUT", "/user-info/privacy",
            c.fails ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        ASSERT_TRUE(settle([] { return true; }));
        const auto refreshes = count("GET", "/shortcut/user-info/");
        std::optional<bool> saved;
        ZUNPrivacy::setAllowToSeeGameRole(c.allow, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(settle([&] { return saved.has_value(); }));
        EXPECT_EQ(*saved, !c.fails);
        const auto bodies = [&] {
            std::vector<Json> out;
            for (const auto& request : server.requests())
                if (request.method == "PUT" && request.path == "/user-info/privacy") out.push_back(request.body);
            return out;
        }();
        ASSERT_FALSE(bodies.empty());
        EXPECT_EQ(bodies.back(), (Json{{"allow_access_roles", c.allow ? "true" : "false"}}));
        EXPECT_EQ(count("GET", "/shortcut/user-info/"), refreshes + (c.fails ? 0 : 1));
    }
    ZUNPrivacy::setAllowToSeeGameRole(true, nullptr);
    EXPECT_TRUE(settle([] { return true; })) << "no block is needed";
}

}  // namespace
