#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Account/ZUNAccountScreens.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Web/WebPage/ZUNWebPageScreens.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "ShellTestSupport.h"

namespace {

using Router = ShellTest;

// Parameters that satisfy every row's creator.
Json fullParams() {
    return Json{{"user_id", "u7"},
                {"game_id", "g10"},
                {"game_code", "g10"},
                {"thread_id", "t1"},
                {"expert_help_id", "e1"},
                {"expert_help_question_id", "q1"},
                {"video_id", "v1"},
                {"wall_id", "w1"},
                {"wall_image_id", "wi1"},
                {"role_id", "r1"},
                {"lineup_id", "l1"},
                {"querystring", "a=1"},
                {"images", Json::array({Json{{"url", "https://img.example.com/1.png"}}})}};
}

Json entryOf(const std::string& type) {
    return Json{{"type", type}, {"params", fullParams()}, {"webview_uri", "https://www.example.com/page"}};
}

// Every row of the routing table, with the screens this layer registers (the
// sections' screens are the composition root's, tested there):
// a row whose screen is registered builds it; a row whose screen is not
// registered falls back to the web page on the entry's address, the app event log naming
// the missing screen, and opens nothing without an address; once the
// screen's section registers it, the entry builds that screen.
TEST_F(Router, EveryRoutingRowBuildsItsScreenOrFallsBackToTheWebPage) {
    ZUNAccountScreens::registerScreens();
    ZUNWebPageScreens::registerScreens();
    auto router = ZUNEntryHandler::handler();
    ASSERT_EQ(ZUNEntryHandler::routingTable().size(), 48u);
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u7", "d", "t", "Me"));
    for (const auto& route : ZUNEntryHandler::routingTable()) {
        SCOPED_TRACE(route.type + " -> " + route.screenClass);
        auto entry = entryOf(route.type);
        if (route.type == "cert-ref") entry["params"]["user"] = Json{{"_id", "u7"}};
        ZUNAppEventLog::shared().clear();
        // A screen that serves two rows ("cert", "cert-ref") is built once.
        if (!ZUNScreenRegistry::isAvailable(route.screenClass)) {
            auto page = router->getViewControllerWithEntry(entry);
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(ZUNScreenRegistry::screenClassName(page), "ZUNWebViewController");
            bool reported = false;
            for (const auto& line : ZUNAppEventLog::shared().linesOfPhase("route")) {
                if (line.step == route.screenClass && line.status == ZUNAppEventLog::Status::NotAvailable) {
                    reported = true;
                }
            }
            EXPECT_TRUE(reported);
            auto withoutAddress = entry;
            withoutAddress.erase("webview_uri");
            EXPECT_EQ(router->getViewControllerWithEntry(withoutAddress), nullptr);
            registerTestScreen(route.screenClass);
        }
        auto screen = router->getViewControllerWithEntry(entry);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ZUNScreenRegistry::screenClassName(screen), route.screenClass);
    }
}

TEST_F(Router, EntriesAndTheirScreens) {
    for (const char* name : {"ZUNVideoDetailViewController", "ZUNWebViewController", "ZUNArticleViewController",
                             "ZUNOthersHomepageViewController", "ZUNGameForumPostDetailViewController",
                             "ZUNFindFriendViewController", "ZUNWebImageModelPhotoBrowserViewController"}) {
        registerTestScreen(name);
    }
    // The album browser refuses parameters without images (as its
    // initialiser does), so the entry falls through to the web fallback.
    ZUNScreenRegistry::registerScreen("ZUNGameForumListViewControllerWebVersion",
                                      [](const Json&) { return std::shared_ptr<UIViewController>(); });
    const std::string thread = ZUNEntryHandler::templateAddress("thread_detail.html");
    struct Case {
        const char* label;
        Json entry;
        std::string screen;  // "" for none
        Json arguments;      // checked when not null
        std::optional<std::string> title;
    };
    const Case cases[] = {
        {"not a dictionary", Json::array({1}), "", nullptr, std::nullopt},
        {"empty dictionary", Json::object(), "", nullptr, std::nullopt},
        {"video with id and title", Json{{"type", "video"}, {"params", {{"video_id", "v9"}}}, {"title", "Trailer"}},
         "ZUNVideoDetailViewController", Json{{"video_id", "v9"}}, "Trailer"},
        {"unregistered type without address", Json{{"type", "nothing"}}, "", nullptr, std::nullopt},
        {"unregistered type with address",
         Json{{"type", "gift"},
              {"params", {{"gift_id", "1"}}},
              {"webview_uri", "https://e.example.com/g"},
              {"title", "G"}},
         "ZUNWebViewController",
         Json{{"url", "https://e.example.com/g"},
              {"dataForSetup", {{"gift_id", "1"}}},
              {"entry",
               {{"type", "gift"},
                {"params", {{"gift_id", "1"}}},
                {"webview_uri", "https://e.example.com/g"},
                {"title", "G"}}},
              {"title", "G"},
              {"hidesBottomBarWhenPushed", true}},
         "G"},
        {"numeric type opens only through its address", Json{{"type", 5}, {"webview_uri", "https://e.example.com/n"}},
         "ZUNWebViewController", nullptr, std::nullopt},
        {"numeric type without address", Json{{"type", 5}}, "", nullptr, std::nullopt},
        {"user homepage without user id", Json{{"type", "user-homepage"}}, "", nullptr, std::nullopt},
        {"user homepage without user id, with address",
         Json{{"type", "user-homepage"}, {"webview_uri", "https://e.example.com/u"}}, "ZUNWebViewController", nullptr,
         std::nullopt},
        {"user homepage", Json{{"type", "user-homepage"}, {"params", {{"user_id", "u2"}}}},
         "ZUNOthersHomepageViewController", Json{{"user_id", "u2"}}, std::nullopt},
        {"article without address", Json{{"type", "article"}, {"params", {{"article_id", "a"}}}}, "", nullptr,
         std::nullopt},
        {"article with address",
         Json{{"type", "article"}, {"params", {{"article_id", "a"}}}, {"webview_uri", "https://e.example.com/a"}},
         "ZUNArticleViewController", nullptr, std::nullopt},
        {"thread template", Json{{"type", "x"}, {"params", {{"thread_id", "t"}}}, {"webview_uri", thread}},
         "ZUNGameForumPostDetailViewController", Json{{"thread_id", "t"}}, std::nullopt},
        {"thread template with a query", Json{{"type", "x"}, {"webview_uri", thread + "?a=1"}}, "ZUNWebViewController",
         nullptr, std::nullopt},
        {"forum list template whose screen refuses",
         Json{{"type", "x"}, {"webview_uri", ZUNEntryHandler::templateAddress("forum_list.html")}}, "", nullptr,
         std::nullopt},
        {"encounter passes only valid texts",
         Json{{"type", "encounter"}, {"params", {{"game_code", ""}, {"user_id", "u3"}, {"from", 4}}}},
         "ZUNFindFriendViewController", Json{{"game_code", nullptr}, {"user_id", "u3"}, {"from", nullptr}},
         std::nullopt},
    };
    auto router = ZUNEntryHandler::handler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto screen = router->getViewControllerWithEntry(c.entry);
        if (c.screen.empty()) {
            EXPECT_EQ(screen, nullptr);
            continue;
        }
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ZUNScreenRegistry::screenClassName(screen), c.screen);
        if (!c.arguments.is_null()) {
            EXPECT_EQ(argumentsOf(screen), c.arguments);
        }
        EXPECT_EQ(screen->title(), c.title);
    }
}

TEST_F(Router, ANameRegisteredTwiceKeepsItsFirstDestination) {
    ZUNEntryHandler router;
    router.addEntryHandlerItemWithName("video", [](const Json&) { return std::make_shared<UIViewController>(); });
    registerTestScreen("ZUNVideoDetailViewController");
    auto screen = router.getViewControllerWithEntry(Json{{"type", "video"}, {"params", {{"video_id", "1"}}}});
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(screen), "ZUNVideoDetailViewController");
    // Invalid registrations do nothing.
    const auto count = router.entryHandlerItems().size();
    router.addEntryHandlerItemWithName("", [](const Json&) { return std::make_shared<UIViewController>(); });
    router.addEntryHandlerItemWithName("new", nullptr);
    EXPECT_EQ(router.entryHandlerItems().size(), count);
}

TEST_F(Router, ObjectIdentifiersOfEntries) {
    const Json article{{"type", "article"}, {"params", {{"article_id", "a1"}}}};
    EXPECT_EQ(ZUNEntryHandler::objectIdentifierOfEntry(article), "a1");
    EXPECT_EQ(ZUNEntryHandler::objectIdentifierOfEntry(Json{{"type", "wall"}, {"params", {{"wall_id", "w"}}}}),
              nullptr);
    EXPECT_EQ(ZUNEntryHandler::objectIdentifierOfEntry(Json{{"type", "video"}, {"params", {{"video_id", 7}}}}), 7);
    EXPECT_TRUE(ZUNEntryHandler::isEntry(article, "a1", "article"));
    EXPECT_FALSE(ZUNEntryHandler::isEntry(article, "a1", "video"));
    EXPECT_FALSE(ZUNEntryHandler::isEntry(Json{{"type", "article"}}, "a1", "article"));
}

TEST_F(Router, PushingNeedsANavigationController) {
    registerTestScreen("ZUNVideoDetailViewController");
    auto root = std::make_shared<UIViewController>();
    auto navigation = UINavigationController::initWithRootViewController(root);
    const Json entry{{"type", "video"}, {"params", {{"video_id", "1"}}}};
    ZUNEntryHandler::handler()->processEntry(entry, root);
    runUntilIdle();
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    ZUNEntryHandler::handler()->processEntry(entry, std::make_shared<UIViewController>());
    ZUNEntryHandler::handler()->processEntry(Json{{"type", "none"}}, root);
    runUntilIdle();
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

TEST_F(Router, OuterEntriesGetTheirTemplateAndPresentedWallsAreMarked) {
    auto outer = ZUNOuterEntryHandler::handler();
    EXPECT_NE(std::static_pointer_cast<ZUNEntryHandler>(outer), ZUNEntryHandler::handler());
    EXPECT_EQ(
        outer->preprocessEntry(Json{{"type", "article"}, {"webview_uri", "https://evil.example.com"}})["webview_uri"],
        "html://html/ps/html/article_detail.html");
    EXPECT_EQ(outer->preprocessEntry(Json{{"type", "gift"}})["webview_uri"], "html://html/ps/html/gift_detail.html");
    const Json other{{"type", "video"}, {"params", {{"video_id", "1"}}}};
    EXPECT_EQ(outer->preprocessEntry(other), other);

    auto generator = ZUNFinalEntryGenerator::finalEntryGenerator();
    const Json wall{{"type", "wall"}, {"params", {{"wall_id", "w"}}}};
    EXPECT_EQ(generator->addParametersToEntryIfNeeded(wall)["params"], (Json{{"wall_id", "w"}, {"is_present", true}}));
    EXPECT_EQ(wall["params"].size(), 1u);  // the input is unchanged
    EXPECT_EQ(generator->addParametersToEntryIfNeeded(Json{{"type", "wall"}}), (Json{{"type", "wall"}}));
    EXPECT_EQ(generator->addParametersToEntryIfNeeded(other), other);
}

// Entries from outside the app open web pages only on the app's own
// templates or on hosts the web container's white list trusts.
TEST_F(Router, WebPagesFromOutsideOpenOnlyOnTrustedAddresses) {
    registerTestScreen("ZUNWebViewController");
    registerTestScreen("ZUNArticleViewController");
    auto outer = ZUNOuterEntryHandler::handler();
    const Json page{{"type", "activity"}, {"webview_uri", "https://pages.example.com/sign"}};
    EXPECT_EQ(outer->getViewControllerWithEntry(page), nullptr);
    EXPECT_EQ(ZUNEntryHandler::handler()->getViewControllerWithEntryFromOutside(page), nullptr);
    // The same entry from the app's own feeds opens.
    EXPECT_NE(ZUNEntryHandler::handler()->getViewControllerWithEntry(page), nullptr);
    // A local template from outside opens.
    auto article = outer->getViewControllerWithEntry(outer->preprocessEntry(Json{{"type", "article"}}));
    ASSERT_NE(article, nullptr);
    EXPECT_EQ(ZUNScreenRegistry::screenClassName(article), "ZUNArticleViewController");
    ZUNEntryHandler::setWebHostTrustPolicy([](const NSURL& url) { return url.host() == "pages.example.com"; });
    EXPECT_NE(outer->getViewControllerWithEntry(page), nullptr);
    EXPECT_EQ(
        outer->getViewControllerWithEntry(Json{{"type", "activity"}, {"webview_uri", "https://other.example.com"}}),
        nullptr);
}

TEST_F(Router, CertRefShowsOnlyTheLoggedInUsersOwnRecord) {
    registerTestScreen("ZUNPersonAuthenticationViewController");
    auto router = ZUNEntryHandler::handler();
    auto entryFor = [](const char* userId) {
        return Json{{"type", "cert-ref"}, {"params", {{"user", {{"_id", userId}, {"nickname", "N"}}}}}};
    };
    EXPECT_EQ(router->getViewControllerWithEntry(entryFor("u1")), nullptr);  // nobody logged in
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d", "t", "Me"));
    auto own = router->getViewControllerWithEntry(entryFor("u1"));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(argumentsOf(own)["userInfo"]["_id"], "u1");
    EXPECT_EQ(router->getViewControllerWithEntry(entryFor("u2")), nullptr);
    EXPECT_EQ(router->getViewControllerWithEntry(Json{{"type", "cert-ref"}, {"params", {{"user", "u1"}}}}), nullptr);
}

}  // namespace
