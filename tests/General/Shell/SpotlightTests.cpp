#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "Platform/CoreSpotlight/CSSearchableIndex.h"
#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIWindow.h"
#include "ShellTestSupport.h"

namespace {

using Spotlight = ShellTest;

std::shared_ptr<CSSearchableItem> onlyItemIn(const std::string& domain) {
    auto items = CSSearchableIndex::defaultSearchableIndex()->platformItemsInDomain(domain);
    EXPECT_EQ(items.size(), 1u);
    return items.empty() ? nullptr : items.front();
}

// What the index holds for each kind of content.
TEST_F(Spotlight, ItemsIndexed) {
    auto search = ZUNSearchManager::manager();
    ASSERT_NE(search, nullptr);
    ZUNSearchGame game;
    game.identifier = "5a1";
    game.name = "Hero";
    game.period = "S2";  // no genre: the keywords stop before it
    game.desc = "A game";
    search->indexGame(game);
    ZUNSearchArticle album;
    album.title = "Pictures";
    album.type = "album";
    album.entry = Json{{"type", "album"}, {"params", {{"album_id", "7"}}}};
    search->indexArticle(album);
    ZUNSearchVideo video;
    video.videoId = "v1";
    video.name = "Clip";
    video.duration = 12;
    search->indexVideo(video);
    runUntilIdle();

    auto gameItem = onlyItemIn(ZUNSearchManager::gameDomainIdentifier());
    ASSERT_NE(gameItem, nullptr);
    EXPECT_EQ(gameItem->attributeSet->title, "Hero 游戏介绍");
    EXPECT_EQ(gameItem->attributeSet->keywords, std::vector<std::string>{"Hero"});
    EXPECT_EQ(gameItem->uniqueIdentifier,
              R"({"data":{"code":"5a1"},"domainIdentifier":")" + ZUNSearchManager::gameDomainIdentifier() + R"("})");
    auto articleItem = onlyItemIn(ZUNSearchManager::articleDomainIdentifer());
    ASSERT_NE(articleItem, nullptr);
    EXPECT_EQ(articleItem->attributeSet->keywords, std::vector<std::string>{"图集"});
    EXPECT_FALSE(articleItem->attributeSet->thumbnailData.has_value());
    auto videoItem = onlyItemIn(ZUNSearchManager::videoDomainIdentifier());
    ASSERT_NE(videoItem, nullptr);
    EXPECT_EQ(videoItem->attributeSet->contentType, kUTTypeVideo);
    EXPECT_EQ(videoItem->attributeSet->duration, 12);

    search->deleteAllIndexes();
    runUntilIdle();
    EXPECT_TRUE(CSSearchableIndex::defaultSearchableIndex()->platformItems().empty());
}

TEST_F(Spotlight, ArticleKeywords) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"vote", {"投票"}},  {"pk", {"PK"}},      {"video", {"视频"}},
        {"album", {"图集"}}, {"topic", {"话题"}}, {"forum-thread-text", {"游戏圈"}},
        {"news", {}},
    };
    for (const auto& [type, keywords] : cases) {
        ZUNSearchArticle article;
        article.type = type;
        EXPECT_EQ(ZUNSearchManager::searchKeywordsForArticle(article), keywords) << type;
    }
}

TEST_F(Spotlight, ThumbnailsAreScaledToTheirBox) {
    const std::pair<CGSize, CGSize> cases[] = {
        {{400, 200}, {180, 90}}, {{300, 600}, {135, 270}}, {{100, 100}, {270, 270}}};
    for (const auto& [from, to] : cases) {
        auto image = std::make_shared<UIImage>(from, 1);
        const auto scaled = ZUNSearchManager::adjustedImageForThumbnail(image)->size();
        EXPECT_EQ(scaled.width, to.width);
        EXPECT_EQ(scaled.height, to.height);
    }
}

// Tapped results and continued activities open their screens.
TEST_F(Spotlight, ResultsFound) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    registerTestScreen("ZUNOthersHomepageViewController");
    std::string zone;
    ZUNSearchManager::sources().goToZone = [&zone](const std::string& code) { zone = code; };
    launch();
    auto search = ZUNSearchManager::manager();
    auto base = zun_appFrontmostViewController();
    auto tapped = [](const ZUNSearchableItemModel& key) {
        auto activity = std::make_shared<NSUserActivity>(CSSearchableItemActionType);
        activity->userInfo = Json{{CSSearchableItemActivityIdentifier, key.uniqueIdentifier()}};
        activity->title = "result";
        return activity;
    };
    // A chat partner's homepage, closed by its "关闭" button.
    EXPECT_TRUE(UIApplication::sharedApplication()->simulateContinueUserActivity(
        tapped(ZUNSearchManager::searchableItemModelForUserId("u5"))));
    runUntilIdle();
    advance(1);
    auto front = zun_appFrontmostViewController();
    ASSERT_TRUE(ZUNScreenRegistry::isScreenOfClass(front, "ZUNOthersHomepageViewController"));
    EXPECT_EQ(argumentsOf(front), (Json{{"user_id", "u5"}}));
    auto close = front->navigationItem()->leftBarButtonItem();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->title(), "关闭");
    close->simulateTap();
    runUntilIdle();
    advance(1);
    EXPECT_EQ(zun_appFrontmostViewController(), base);
    // A zone switches to the zone tab itself.
    ZUNSearchZone zoneItem;
    zoneItem.code = "g3";
    EXPECT_TRUE(search->handleIndexedUserActivity(tapped(ZUNSearchManager::searchableItemModelForZone(zoneItem))));
    EXPECT_EQ(zone, "g3");
    // An article whose entry builds no screen, an unknown identifier, and a
    // hand-off of another type open nothing.
    auto handoff = std::make_shared<NSUserActivity>(ZUNSearchManager::articleDomainIdentifer());
    handoff->userInfo = Json{{"all", {{"type", "nothing"}}}};
    EXPECT_FALSE(search->handleIndexedUserActivity(handoff));
    auto garbage = std::make_shared<NSUserActivity>(CSSearchableItemActionType);
    garbage->userInfo = Json{{CSSearchableItemActivityIdentifier, "{not json"}};
    EXPECT_FALSE(search->handleIndexedUserActivity(garbage));
    EXPECT_FALSE(search->handleIndexedUserActivity(std::make_shared<NSUserActivity>("other.type")));
    runUntilIdle();
    advance(1);
    EXPECT_EQ(zun_appFrontmostViewController(), base);
}

// A hand-off may come from another device: its entry opens as one from
// outside the app, web pages only on the app's templates or trusted hosts.
TEST_F(Spotlight, HandoffEntriesOpenAsOutsideEntries) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setBool(true, ZUNHasLaunchAppKey);
    defaults->setObject("1.0.0", ZUNApplicationVersionKey);
    registerTestScreen("ZUNWebViewController");
    launch();
    auto search = ZUNSearchManager::manager();
    auto base = zun_appFrontmostViewController();
    auto handoff = [](const Json& entry) {
        auto activity = std::make_shared<NSUserActivity>(ZUNSearchManager::articleDomainIdentifer());
        activity->userInfo = Json{{"all", entry}};
        activity->title = "read on";
        return activity;
    };
    const Json untrusted{{"type", "activity"}, {"webview_uri", "https://pages.example.com/sign"}};
    EXPECT_FALSE(search->handleIndexedUserActivity(handoff(untrusted)));
    runUntilIdle();
    advance(1);
    EXPECT_EQ(zun_appFrontmostViewController(), base);
    // A trusted host opens, over what is on screen.
    ZUNEntryHandler::setWebHostTrustPolicy([](const NSURL& url) { return url.host() == "pages.example.com"; });
    EXPECT_TRUE(search->handleIndexedUserActivity(handoff(untrusted)));
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(ZUNScreenRegistry::isScreenOfClass(zun_appFrontmostViewController(), "ZUNWebViewController"));
}

TEST_F(Spotlight, BeforeSystem9ThereIsNoIndex) {
    PlatformDevice::setSystemVersion("8.4");
    EXPECT_EQ(ZUNSearchManager::manager(), nullptr);
}

}  // namespace
