// The display rules of a homepage's top part, for a visitor, the owner and a
// logged-out viewer, and the first-visit records in the user defaults.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "HomepageTestSupport.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageShowVennAndGamesLogic.h"

namespace {

using Logic = ZUNOtherHomepageShowVennAndGamesLogic;

class ShowVennAndGamesLogicTest : public PlatformTest {
protected:
    static double unit() { return UIScreen::mainScreen()->bounds().size.width / 720.0; }
    static std::shared_ptr<Logic> rules(int games, int common, Json allowRoles, int rolesOfFirst = 2,
                                        const char* gender = "male") {
        Json json = homepageRecord("owner", games, 0, 0, common);
        json["user_info"]["gender"] = gender;
        if (allowRoles.is_null()) {
            json["user_info"].erase("privacy");
        } else {
            json["user_info"]["privacy"] = {{"allow_access_roles", allowRoles}};
        }
        if (games > 0 && rolesOfFirst == 0) json["games"][0]["roles"] = Json::array();
        return Logic::initWithData(ZUNOtherHomepageGame::modelFromJSON(json));
    }
    static Json stored() { return NSUserDefaults::standardUserDefaults()->objectForKey(Logic::kDefaultsKey); }
};

TEST_F(ShowVennAndGamesLogicTest, RulesForVisitorOwnerAndLoggedOut) {
    enum Viewer { Visitor, Owner, LoggedOut };
    struct Case {
        const char* name;
        Viewer viewer;
        int games;
        int common;
        Json allowRoles;
        int rolesOfFirst;
        bool venn;
        bool strip;
        bool heading;
        bool names;
        double gamesHeightUnits;
        const char* pronoun;
    };
    const std::vector<Case> cases = {
        {"three games all common, visitor", Visitor, 3, 3, true, 2, true, true, false, true, 144 + 34, "他"},
        {"the same on the owner's own page", Owner, 3, 3, true, 2, false, true, false, true, 144 + 34, "我"},
        {"the same logged out", LoggedOut, 3, 3, true, 2, true, true, false, true, 144 + 34, "他"},
        {"two games none common", Visitor, 2, 0, true, 2, false, true, true, true, 144 + 64 + 34, "他"},
        {"one game with roles shown", Visitor, 1, 1, true, 2, true, true, false, false, 144, "他"},
        {"one game, roles hidden", Visitor, 1, 1, false, 2, true, true, false, true, 144 + 34, "他"},
        {"one game, no privacy", Visitor, 1, 0, nullptr, 2, false, true, true, true, 144 + 64 + 34, "他"},
        {"one game without roles", Visitor, 1, 1, true, 0, true, true, false, true, 144 + 34, "他"},
        {"no games, none common", Visitor, 0, 0, true, 0, false, false, false, true, 34, "他"},
        {"no games, some common", Visitor, 0, 2, true, 0, true, false, true, true, 64 + 34, "他"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.viewer == LoggedOut) {
            homepageLogOut();
        } else {
            homepageLogIn(c.viewer == Owner ? "owner" : "viewer");
        }
        auto logic = rules(c.games, c.common, c.allowRoles, c.rolesOfFirst);
        EXPECT_EQ(logic->isMyselfHomepage(), c.viewer == Owner);
        EXPECT_EQ(logic->isShowVennDigram(), c.venn);
        EXPECT_DOUBLE_EQ(logic->getVennHeight(), c.venn ? 166 * unit() : 0);
        EXPECT_EQ(logic->isShowGames(), c.strip);
        EXPECT_EQ(logic->isShowGamesTitle(), c.heading);
        EXPECT_EQ(logic->isShowSingleGameTitle(), c.names);
        EXPECT_DOUBLE_EQ(logic->getGamesHeight(), c.gamesHeightUnits * unit());
        EXPECT_EQ(logic->thirdPersionOrMeString(), c.pronoun);
    }
}

TEST_F(ShowVennAndGamesLogicTest, PronounFollowsTheOwnersGender) {
    homepageLogIn("viewer");
    EXPECT_EQ(rules(1, 0, true, 2, "female")->thirdPersionOrMeString(), "她");
    EXPECT_EQ(rules(1, 0, true, 2, "")->thirdPersionOrMeString(), "Ta");
}

TEST_F(ShowVennAndGamesLogicTest, FirstVisitsAreRecordedPerViewer) {
    auto logic = rules(1, 1, true);
    homepageLogOut();
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage("owner"));
    logic->alreadySeenItsHomepage("owner");
    EXPECT_TRUE(stored().is_null()) << "nothing is recorded while logged out";

    homepageLogIn("alice");
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage("owner"));
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage(std::nullopt));
    logic->alreadySeenItsHomepage("owner");
    logic->alreadySeenItsHomepage("owner");
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage("owner"));
    EXPECT_EQ(stored(), Json::array({{{"ZUNSelfUserIds", "alice"}, {"ZUNOtherUserIds", {"owner"}}}}));

    homepageLogIn("bob");
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage("owner")) << "another viewer's visit does not count";
    logic->alreadySeenItsHomepage("owner");
    homepageLogIn("alice");
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage("owner"));
    EXPECT_EQ(stored().size(), 2u);
}

TEST_F(ShowVennAndGamesLogicTest, AViewerWithoutAKnownProfileIdRecordsNothing) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u", "d", "t"));
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
    auto logic = rules(1, 1, true);
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage("owner"));
    logic->alreadySeenItsHomepage("owner");
    EXPECT_TRUE(stored().is_null());
}

TEST_F(ShowVennAndGamesLogicTest, TheRecordsStayBounded) {
    auto logic = rules(1, 1, true);
    homepageLogIn("alice");
    const std::size_t owners = Logic::kMaximumOwnersPerViewer + 5;
    for (std::size_t i = 0; i < owners; ++i) logic->alreadySeenItsHomepage("o" + std::to_string(i));
    const Json list = stored();
    ASSERT_EQ(list.size(), 1u);
    const Json& ids = list[0]["ZUNOtherUserIds"];
    ASSERT_EQ(ids.size(), Logic::kMaximumOwnersPerViewer);
    EXPECT_EQ(ids.front(), "o5") << "the oldest visits go first";
    EXPECT_EQ(ids.back(), "o" + std::to_string(owners - 1));
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage("o0"));
    EXPECT_FALSE(logic->isFirstTimeSeeItsHomepage("o5"));

    for (std::size_t i = 0; i < Logic::kMaximumViewers + 3; ++i) {
        homepageLogIn("viewer" + std::to_string(i));
        logic->alreadySeenItsHomepage("owner");
    }
    const Json viewers = stored();
    ASSERT_EQ(viewers.size(), Logic::kMaximumViewers);
    EXPECT_EQ(viewers.back()["ZUNSelfUserIds"], "viewer" + std::to_string(Logic::kMaximumViewers + 2));
    homepageLogIn("alice");
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage("o6")) << "the viewer who recorded nothing for longest left";
}

TEST_F(ShowVennAndGamesLogicTest, AStoredListOfTheWrongShapeIsReadAsEmpty) {
    NSUserDefaults::standardUserDefaults()->setObject(Json{{"not", "a list"}}, Logic::kDefaultsKey);
    auto logic = rules(1, 1, true);
    homepageLogIn("alice");
    EXPECT_TRUE(logic->isFirstTimeSeeItsHomepage("owner"));
    logic->alreadySeenItsHomepage("owner");
    EXPECT_EQ(stored(), Json::array({{{"ZUNSelfUserIds", "alice"}, {"ZUNOtherUserIds", {"owner"}}}}));
}

}  // namespace
