#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeGameRoutes.h"
#include "FrameExpectations.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Controls/ZUNExpandableLabel.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/StoreKit/SKStoreProductViewController.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Games/GamePage/ZUNGameDetailHorizontalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameDetailVerticalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameViewController.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"
#include "Sections/Zones/StoreSheet/ZUNSKStoreProductViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/Model/JSONAdapter.h"

namespace {

using Page = ZUNGameViewController;

class WindowKeeper : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> keptWindow;
    std::shared_ptr<UIWindow> window() const override { return keptWindow; }
};

// A game as the server sends it: a mobile game with a zone, downloadable,
// portrait screenshots, a video.
Json sampleGame(const std::string& id = "g1") {
    return Json{{"_id", id},
                {"code", "g10"},
                {"name", "天空之城"},
                {"genre", "角色扮演"},
                {"size", "512M"},
                {"category", "mobile"},
                {"status", "zone"},
                {"itunes_id", "414478124"},
                {"version", "2.1"},
                {"time_update", 1457136000},
                {"desc", "一座城"},
                {"orientation", "portrait"},
                {"width_present", 9},
                {"height_present", 16},
                {"like_count", 12},
                {"player_count", 0},
                {"phrase", "新游戏"},
                {"albums", {"http://127.0.0.1:1/a1.jpg", "http://127.0.0.1:1/a2.jpg", "http://127.0.0.1:1/a3.jpg"}},
                {"video", {{"play_url", "http://127.0.0.1:1/v.mp4"}, {"cover", "http://127.0.0.1:1/c.jpg"}}}};
}

Json entrance(int order, const std::string& title) {
    return Json{{"icon", "http://127.0.0.1:1/i.png"},
                {"icon_small", "http://127.0.0.1:1/s.png"},
                {"title", title},
                {"order", order},
                {"entry", {{"type", "nothing-here"}, {"params", Json::object()}}}};
}

// The page pushed over a plain root in the app's window, against the fake
// server's game routes, with the network up and nobody logged in.
class GamePage : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        Page::registerScreen();
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        keeper->keptWindow = window;
        UIApplication::sharedApplication()->setDelegate(keeper);
        runUntilIdle();
    }
    void TearDown() override {
        UIApplication::sharedApplication()->setDelegate(nullptr);
        ApplicationServerTest::TearDown();
    }
    static void logIn() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    }

    // Pushes the page and waits for its answer (or its failure).
    std::shared_ptr<Page> show(const std::shared_ptr<Page>& page) {
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        runUntilIdle();
        EXPECT_TRUE(settle([&] {
            return page->gameInfo() || (page->loadingView() && page->loadingView()->status() == ZUNLoadingView::Failed);
        }));
        runUntilIdle();
        return page;
    }
    std::shared_ptr<Page> open(const std::string& id = "g1") { return show(Page::initWithGameId(id)); }
    // Requests since the last mark.
    std::vector<std::string> requests() const {
        auto lines = games.requestLines();
        lines.erase(lines.begin(), lines.begin() + static_cast<long>(std::min(mark_, lines.size())));
        return lines;
    }
    void markRequests() { mark_ = games.requestLines().size(); }
    std::size_t mark_ = 0;

    FakeGameRoutes games{server};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<WindowKeeper> keeper = std::make_shared<WindowKeeper>();
    std::shared_ptr<ZUNUINavigationController> navigation;
};

// The router's "game" row (by "game_code"), a game search result (by its
// "code"), the web pages' game links ({"gameId"}) and a handed-in model (by its
// identifier) all load the game from "/shortcut/games/<id or code>".
TEST_F(GamePage, OpensByEntrySearchWebLinkAndModel) {
    games.addGame("g10", sampleGame("g1"));
    games.addGame("abc", sampleGame("abc"));

    auto routed = std::dynamic_pointer_cast<Page>(ZUNEntryHandler::handler()->getViewControllerWithEntry(
        Json{{"type", "game"}, {"params", {{"game_code", "g10"}}}}));
    ASSERT_TRUE(routed);
    EXPECT_EQ(routed->gameId(), "g10");
    show(routed);
    EXPECT_TRUE(routed->gameInfo());
    EXPECT_EQ(requests(), std::vector<std::string>{"GET /shortcut/games/g10"});

    auto linked =
        std::dynamic_pointer_cast<Page>(ZUNScreenRegistry::make("ZUNGameViewController", {{"gameId", "abc"}}));
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->gameId(), "abc");

    auto page = Page::initWithGameId(std::nullopt);
    page->setGameModel(JSONAdapter::modelOfClass<ZUNBaseGameModel>(Json{{"_id", "abc"}, {"name", "旧名字"}}));
    navigation->pushViewController(page, false);
    EXPECT_NE(page->nameLabel()->text(), std::optional<std::string>("旧名字"));
    ASSERT_TRUE(settle([&] { return page->gameInfo() != nullptr; }));
    EXPECT_EQ(requests().back(), "GET /shortcut/games/abc");
    EXPECT_EQ(page->gameId(), "abc");

    auto activity = std::make_shared<NSUserActivity>(CSSearchableItemActionType);
    activity->userInfo =
        Json{{CSSearchableItemActivityIdentifier,
              R"({"data":{"code":"g10"},"domainIdentifier":")" + ZUNSearchManager::gameDomainIdentifier() + R"("})"}};
    ASSERT_TRUE(ZUNSearchManager::manager()->handleIndexedUserActivity(activity));
    runUntilIdle();
    advance(1);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto searched = std::dynamic_pointer_cast<Page>(presented->viewControllers().at(0));
    ASSERT_TRUE(searched);
    EXPECT_EQ(searched->gameId(), "g10");
    EXPECT_EQ(games.refused.load(), 0);
}

// The answer fills the header, the introduction with the version lines of a
// downloadable game, the share button and the title; the placeholder goes.
TEST_F(GamePage, FillsThePageFromTheAnswer) {
    games.addGame("g1", sampleGame(), Json::array({entrance(2, "二"), entrance(1, "一")}), Json::array(),
                  Json{{"title", "分享"}, {"url", "http://127.0.0.1:1/share"}});
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    EXPECT_EQ(page->title(), std::optional<std::string>("天空之城"));
    EXPECT_EQ(page->nameLabel()->text(), std::optional<std::string>("天空之城"));
    EXPECT_EQ(page->genreLabel()->text(), std::optional<std::string>("角色扮演"));
    EXPECT_EQ(page->sizeLabel()->text(), std::optional<std::string>("512M"));
    EXPECT_EQ(page->simpleDescLabel()->text(), page->gameInfo()->playerCountString()->string());
    EXPECT_EQ(page->likeButton()->count(), 12u);
    EXPECT_EQ(page->likeButton()->identifier(), "g1");
    EXPECT_EQ(page->likeButton()->type(), "game");
    EXPECT_EQ(page->introductionText(), "一座城\n \n当前版本：2.1\n更新日期：" + page->gameInfo()->updateTime());
    EXPECT_FALSE(page->shareButton()->isHidden());
    EXPECT_TRUE(page->loadingView()->isHidden() || !page->loadingView()->superview());
    page->view()->layoutIfNeeded();
    ASSERT_EQ(page->activityCollectionView()->numberOfItemsInSection(0), 2);
    auto first = std::dynamic_pointer_cast<ZUNGameDetailVerticalCollectionViewCell>(
        page->activityCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->label()->text(), std::optional<std::string>("一"));
}

// The introduction takes the height of its text (eight lines of a long one,
// all of it once expanded) below the screenshots, and the page's content
// reaches down to the essence list, so the page scrolls to show it all.
TEST_F(GamePage, TheIntroductionTakesItsTextsHeightAndThePageScrollsDownToIt) {
    Json game = sampleGame();
    std::string desc;
    for (int i = 0; i < 30; ++i) desc += "这一行介绍了天空之城的一个地方。\n";
    game["desc"] = desc;
    games.addGame("g1", game, Json::array(), Json::array(), nullptr);
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    page->view()->layoutIfNeeded();
    auto& scroll = *page->contentView();
    auto intro = page->introLabelView();
    const CGFloat collapsed = intro->frame().size.height;
    EXPECT_EQ(intro->label()->numberOfLines(), 8);
    EXPECT_GT(collapsed, 8 * 12.0);
    EXPECT_TRUE(RectsNear(intro->frame(),
                          CGRectMake(intro->frame().origin.x, 0, intro->frame().size.width,
                                     intro->label()->intrinsicContentSize().height),
                          0.5));
    EXPECT_EQ(page->bottomView()->frame().size.height, collapsed);
    // The content ends with the essence list, below the introduction.
    const CGRect introInContent = intro->convertRect(intro->bounds(), page->contentView());
    EXPECT_GE(scroll.contentSize().height, CGRectGetMaxY(introInContent));
    EXPECT_EQ(scroll.contentSize().width, scroll.bounds().size.width);
    ASSERT_GT(scroll.contentSize().height, scroll.bounds().size.height) << "the page scrolls";
    scroll.setContentOffset(scroll.maximumContentOffset());
    EXPECT_LE(CGRectGetMaxY(introInContent), CGRectGetMaxY(scroll.bounds()));

    const CGFloat contentBefore = scroll.contentSize().height;
    intro->expandButtonTouched();
    page->view()->layoutIfNeeded();
    EXPECT_GT(intro->frame().size.height, collapsed * 3);
    EXPECT_NEAR(scroll.contentSize().height - contentBefore, intro->frame().size.height - collapsed, 1);
}

// Share data null or missing keeps the share button hidden; a game that
// cannot be downloaded shows no version lines and no size.
TEST_F(GamePage, OptionalPartsStayHidden) {
    Json game = sampleGame();
    game["itunes_id"] = "41447812x";
    games.addGame("g1", game);
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    EXPECT_TRUE(page->shareButton()->isHidden());
    EXPECT_EQ(page->introductionText(), "一座城");
    page->view()->layoutIfNeeded();
    EXPECT_EQ(page->sizeLabel()->frame().size, CGSizeZero);
}

// Logged in, the like state comes in either order and the button ends
// showing the server's; made by id before the view, the like query goes out
// twice and the game request once. "have_liked" missing or not a number
// counts as not liked.
TEST_F(GamePage, LikeStateArrivesInEitherOrder) {
    logIn();
    struct Case {
        const char* name;
        std::optional<Json> likeAnswer;
        const char* heldPath;  // the answer that comes second
        bool liked;
    };
    const std::vector<Case> cases = {
        {"like first", std::nullopt, "/shortcut/games/g1", true},
        {"game first", std::nullopt, "/likes/g1", true},
        {"have_liked missing", Json{{"status", "ok"}}, "", false},
        {"have_liked a text", Json{{"status", "ok"}, {"have_liked", "yes"}}, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        markRequests();
        games.addGame("g1", sampleGame(), Json::array(), Json::array(), nullptr, true);
        games.answerLikeQueryWith(c.likeAnswer);
        const std::string held = c.heldPath;
        if (!held.empty()) server.holdRoute("GET", held);
        const auto page = Page::initWithGameId("g1");
        navigation->pushViewController(page, false);
        runUntilIdle();
        if (!held.empty()) {
            // The other answer is in before the held one is let go.
            ASSERT_TRUE(runUntil(
                [&] { return held == "/likes/g1" ? page->gameInfo() != nullptr : page->tempLikeStatus(); }, 30));
            server.releaseRoute("GET", held);
        }
        ASSERT_TRUE(settle([&] {
            auto lines = requests();
            return page->gameInfo() && std::count(lines.begin(), lines.end(), "GET /likes/g1") == 2;
        }));
        EXPECT_EQ(page->likeButton()->liked(), c.liked);
        EXPECT_EQ(page->gameInfo()->isLiked, c.liked);
        const auto lines = requests();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "GET /shortcut/games/g1"), 1);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A failed load shows the failure placeholder; its tap sends both requests
// again (the like query only when logged in) and the answer fills the page.
TEST_F(GamePage, FailureShowsThePlaceholderAndATapRetries) {
    for (const bool loggedIn : {false, true}) {
        SCOPED_TRACE(loggedIn ? "logged in" : "logged out");
        if (loggedIn) logIn();
        markRequests();
        games.addGame("g1", sampleGame());
        server.setFailure("GET", FakeGameRoutes::pagePath("g1"), FakeApplicationServer::Failure::ServerErrorHTML);
        auto page = open();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->gameInfo());
        EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);
        EXPECT_FALSE(page->loadingView()->isHidden());

        server.setFailure("GET", FakeGameRoutes::pagePath("g1"), FakeApplicationServer::Failure::None);
        const auto before = requests().size();
        page->loadingViewDidTap(*page->loadingView());
        ASSERT_TRUE(settle([&] { return page->gameInfo() != nullptr; }));
        runUntilIdle();
        const auto lines = requests();
        std::vector<std::string> retried(lines.begin() + static_cast<long>(before), lines.end());
        std::sort(retried.begin(), retried.end());
        const std::vector<std::string> expected =
            loggedIn ? std::vector<std::string>{"GET /likes/g1", "GET /shortcut/games/g1"}
                     : std::vector<std::string>{"GET /shortcut/games/g1"};
        EXPECT_EQ(retried, expected);
        EXPECT_NE(page->loadingView()->status(), ZUNLoadingView::Failed);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A page with neither a model nor an id stays empty and asks nothing.
TEST_F(GamePage, WithoutAnIdNothingLoads) {
    auto page = Page::initWithGameId(std::nullopt);
    navigation->pushViewController(page, false);
    runUntilIdle();
    advance(1);
    EXPECT_FALSE(page->gameInfo());
    EXPECT_TRUE(requests().empty());
    page->loadingViewDidTap(*page->loadingView());
    runUntilIdle();
    EXPECT_TRUE(requests().empty());
}

// Logged in, like and unlike reach the server; a refusal undoes the tap, and
// the device limit also disables the button.
TEST_F(GamePage, LikesUnlikesAndRefusals) {
    logIn();
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    auto button = page->likeButton();
    page->likeButtonAction(button);
    EXPECT_TRUE(button->liked());
    EXPECT_EQ(button->count(), 13u);
    ASSERT_TRUE(settle([&] { return games.liked("g1"); }));
    advance(5);
    page->likeButtonAction(button);
    ASSERT_TRUE(settle([&] { return !games.liked("g1"); }));
    EXPECT_EQ(button->count(), 12u);
    advance(5);

    struct Refusal {
        const char* status;
        bool disabled;
    };
    for (const Refusal& r : {Refusal{"too many likes", false}, Refusal{kZUNLikeDeviceLimitReachedStatus, true}}) {
        SCOPED_TRACE(r.status);
        games.refuseLikesWith(std::string(r.status));
        page->likeButtonAction(button);
        EXPECT_TRUE(button->liked());
        ASSERT_TRUE(settle([&] { return !button->liked(); }));
        EXPECT_EQ(button->count(), 12u);
        EXPECT_EQ(button->isEnabled(), !r.disabled);
        advance(5);
    }
    const auto lines = requests();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "PUT /likes/game/g1"), 3);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "DELETE /likes/game/g1"), 1);
    EXPECT_EQ(games.refused.load(), 0);
}

// Not logged in, a like asks for a login first; cancelled, nothing is sent.
TEST_F(GamePage, LikeWithoutLoginAsksForOne) {
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    page->likeButtonAction(page->likeButton());
    runUntilIdle();
    advance(1);
    EXPECT_FALSE(page->likeButton()->liked());
    EXPECT_EQ(page->likeButton()->count(), 12u);
    for (const auto& line : requests()) EXPECT_EQ(line.rfind("GET ", 0), 0u) << line;
}

// Whether the first item is the video is decided by the play address alone:
// a cover without a play address adds no item; a play address without a
// cover still plays from the first item.
TEST_F(GamePage, TheVideoItemFollowsThePlayAddress) {
    struct Case {
        const char* name;
        Json video;
        std::size_t items;
        bool firstPlays;
    };
    const std::vector<Case> cases = {
        {"both", {{"play_url", "http://127.0.0.1:1/v.mp4"}, {"cover", "http://127.0.0.1:1/c.jpg"}}, 4, true},
        {"cover only", {{"cover", "http://127.0.0.1:1/c.jpg"}}, 3, false},
        {"play address only", {{"play_url", "http://127.0.0.1:1/v.mp4"}}, 4, true},
        {"empty play address", {{"play_url", ""}, {"cover", "http://127.0.0.1:1/c.jpg"}}, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Json game = sampleGame();
        game["video"] = c.video;
        games.addGame("g1", game);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        ASSERT_EQ(page->screenShotsArray().size(), c.items);
        EXPECT_EQ(page->hasVideo(), c.firstPlays);
        page->view()->layoutIfNeeded();
        auto cell = page->screenShotsCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
        ASSERT_TRUE(cell);
        auto control = std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(Page::kMediaEntryControlTag));
        ASSERT_TRUE(control);
        EXPECT_EQ(control->type(), c.firstPlays ? 0 : 1);
        page->touchMediaEntryControl(control);
        runUntilIdle();
        if (c.firstPlays) {
            ASSERT_TRUE(page->playerWrap());
            ASSERT_TRUE(page->playerWrap()->playerViewController());
            ASSERT_TRUE(page->playerWrap()->playerViewController()->item());
            EXPECT_EQ(page->playerWrap()->playerViewController()->item()->playURL, "http://127.0.0.1:1/v.mp4");
            EXPECT_FALSE(navigation->presentedViewController());
        } else {
            EXPECT_FALSE(page->playerWrap());
            advance(1);
            auto browser = std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(
                navigation->presentedViewController());
            ASSERT_TRUE(browser);
            EXPECT_EQ(page->presentedImageIndex(), 0);
            navigation->dismissViewControllerAnimated(false, nullptr);
            runUntilIdle();
        }
        if (auto wrap = page->playerWrap()) wrap->pause();
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A tap on the second item of a game with a video opens the album at its
// first screenshot; the browser's loaded images replace the addresses.
TEST_F(GamePage, ScreenshotTapsOpenTheAlbumAtTheirScreenshot) {
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    page->view()->layoutIfNeeded();
    auto cell = page->screenShotsCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
    ASSERT_TRUE(cell);
    page->touchMediaEntryControl(
        std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(Page::kMediaEntryControlTag)));
    advance(1);
    auto browser =
        std::dynamic_pointer_cast<ZUNWebImageModelPhotoBrowserViewController>(navigation->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(page->presentedImageIndex(), 0);
    ASSERT_EQ(browser->models().size(), 3u);
    EXPECT_EQ(browser->models()[0]->icon, std::optional<std::string>("http://127.0.0.1:1/a1.jpg"));
    ASSERT_TRUE(browser->imageCompletedBlock);
    auto image = std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
    browser->imageCompletedBlock(image, 1);
    EXPECT_EQ(page->savedImageDic().at(2), image);
}

// The portrait strip snaps one screenshot per fling to a screenshot's edge.
TEST_F(GamePage, ThePortraitStripSnapsToWholeScreenshots) {
    Json game = sampleGame();
    game["albums"] = {"a1", "a2", "a3", "a4", "a5"};
    games.addGame("g1", game);
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    ASSERT_EQ(page->screenShotsArray().size(), 6u);
    auto strip = page->screenShotsCollectionView();
    auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(strip->collectionViewLayout());
    ASSERT_TRUE(layout);
    // w = 100, s = 10, L = 20, n = 6: E = 690; the strip is the screen wide
    // (B = 375), so M = 315. One screenshot per column: as high as the strip.
    page->view()->layoutIfNeeded();
    ASSERT_EQ(strip->bounds().size.width, 375);
    layout->setItemSize(CGSizeMake(100, strip->bounds().size.height));
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset(UIEdgeInsetsMake(0, 20, 0, 20));
    layout->invalidateLayout();
    strip->layoutIfNeeded();
    ASSERT_EQ(strip->contentSize().width, 690);

    struct Offset {
        CGFloat x;
        long index;
    };
    for (const Offset& o : {Offset{0, 0}, Offset{69, 0}, Offset{75, 1}, Offset{180, 2}, Offset{314, 5}, Offset{400, 5}})
        EXPECT_EQ(page->screenshotStrip()->screenshotIndexForOffset(o.x), o.index) << o.x;
    EXPECT_EQ(page->screenshotStrip()->targetOffsetForIndex(5), 315);
    EXPECT_EQ(page->screenshotStrip()->targetOffsetForIndex(2), 220);
    EXPECT_EQ(page->screenshotStrip()->targetOffsetForIndex(3), 315);  // never past the end

    struct Drag {
        CGFloat from, velocity, proposed, target, kept;
    };
    for (const Drag& d : {Drag{0, 1, 50, 110, 110}, Drag{110, -1, 60, 0.1, 0}, Drag{110, 1, 440, 220, 220}}) {
        SCOPED_TRACE(d.from);
        strip->setContentOffset(CGPointMake(d.from, 0));
        CGPoint target = CGPointMake(d.proposed, 0);
        page->screenshotStrip()->scrollViewWillEndDragging(*strip, CGPointMake(d.velocity, 0), &target);
        EXPECT_NEAR(target.x, d.target, 1e-9);
        page->screenshotStrip()->scrollViewDidEndDecelerating(*strip);
        EXPECT_EQ(strip->contentOffset().x, d.kept);
        EXPECT_EQ(page->screenshotStrip()->scrollTargetOffset().x, -1);
    }
}

// Landscape games page through a swipe view: dots and automatic paging from
// two pages on.
TEST_F(GamePage, LandscapeScreenshotsPage) {
    for (const std::size_t albums : {std::size_t{1}, std::size_t{3}}) {
        Json game = sampleGame();
        game["orientation"] = "landscape";
        game.erase("video");
        game["albums"] = Json::array();
        for (std::size_t i = 0; i < albums; ++i) game["albums"].push_back("http://127.0.0.1:1/a.jpg");
        games.addGame("g1", game);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        EXPECT_TRUE(page->screenShotsCollectionView()->isHidden());
        EXPECT_FALSE(page->screenShotsSwipeView()->isHidden());
        EXPECT_EQ(page->screenShotPageControl()->numberOfPages(), static_cast<long>(albums));
        EXPECT_EQ(page->screenShotPageControl()->isHidden(), albums < 2);
        EXPECT_EQ(page->screenShotsSwipeView()->pagingAutoscroll(), albums < 2 ? 0 : 3);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Without a usable ratio (a zero or missing measure) the placeholder covers
// the area, the strip has no items and the area keeps a finite height.
TEST_F(GamePage, AnUnusableScreenshotRatioShowsThePlaceholder) {
    struct Case {
        const char* orientation;
        const char* missing;
    };
    for (const Case& c :
         {Case{"landscape", "height_present"}, Case{"portrait", "width_present"}, Case{"landscape", "width_present"}}) {
        SCOPED_TRACE(std::string(c.orientation) + " without " + c.missing);
        Json game = sampleGame();
        game["orientation"] = c.orientation;
        game[c.missing] = 0;
        games.addGame("g1", game);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        EXPECT_EQ(page->screenShotWidthHeightRatio(), 0);
        EXPECT_FALSE(page->readyToShowAlbum());
        EXPECT_FALSE(page->imageFetchFailIndicatorImageView()->isHidden());
        EXPECT_EQ(page->screenShotsCollectionView()->numberOfItemsInSection(0), 0);
        EXPECT_EQ(page->swipeViewHeight(), 375 * 0.75);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The download and open-zone buttons follow the platform, the store
// identifier and the zone status; with neither the bar collapses.
TEST_F(GamePage, TheBottomBarFollowsPlatformStoreAndZone) {
    struct Case {
        const char* category;
        const char* itunesId;
        const char* status;
        bool download, zone;
    };
    const std::vector<Case> cases = {
        {"mobile", "414478124", "zone", true, true},
        {"mobile", "414478124", "disp", true, false},
        {"pc", "414478124", "zone", false, true},
        {"mobile", "41447812x", "zone", false, true},
        {"pc", "", "disp", false, false},
    };
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.category) + " " + c.itunesId + " " + c.status);
        Json game = sampleGame();
        game["category"] = c.category;
        game["itunes_id"] = c.itunesId;
        game["status"] = c.status;
        games.addGame("g1", game);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        page->view()->layoutIfNeeded();
        EXPECT_EQ(page->downLoadButton()->isHidden(), !c.download);
        EXPECT_EQ(page->openZoneButton()->isHidden(), !c.zone);
        EXPECT_EQ(page->bottomButtonView()->frame().size.height, c.download || c.zone ? css->bottomViewHeight() : 0);
        if (c.download && c.zone) {
            EXPECT_LT(page->downLoadButton()->frame().origin.x, page->openZoneButton()->frame().origin.x);
        } else if (c.download || c.zone) {
            const auto& shown = c.download ? page->downLoadButton() : page->openZoneButton();
            EXPECT_NEAR(CGRectGetMidX(shown->frame()), CGRectGetMidX(page->bottomButtonView()->bounds()), 0.5);
        }
        EXPECT_EQ(page->downLoadButton()->titleForState(UIControlStateNormal), std::optional<std::string>("下载游戏"));
        EXPECT_EQ(page->openZoneButton()->titleForState(UIControlStateNormal), std::optional<std::string>("打开专区"));
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// Starting a game opens only a custom scheme that an installed app answers;
// a scheme that is a web or file address is never opened.
TEST_F(GamePage, StartingTheGameOpensOnlyItsCustomScheme) {
    auto application = UIApplication::sharedApplication();
    for (const char* scheme : {"g10game", "http", "https", "file"})
        application->registerURLHandler(scheme, [](const NSURL&) { return true; });
    struct Case {
        const char* scheme;
        bool opens;
    };
    for (const Case& c : {Case{"g10game://start", true}, Case{"http://www.lantingmail.com/", false},
                          Case{"https://www.lantingmail.com/", false}, Case{"file:///tmp/x", false},
                          Case{"nothing-installed://", false}}) {
        SCOPED_TRACE(c.scheme);
        Json game = sampleGame();
        game["scheme"] = c.scheme;
        games.addGame("g1", game);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        const auto opened = application->openedURLs().size();
        page->openGame();
        ASSERT_EQ(application->openedURLs().size(), opened + (c.opens ? 1 : 0));
        if (c.opens) {
            EXPECT_EQ(application->openedURLs().back(), c.scheme);
        }
        EXPECT_EQ(page->downLoadButton()->titleForState(UIControlStateNormal),
                  std::optional<std::string>(c.opens ? "打开游戏" : "下载游戏"));
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A game that is not installed is fetched from the store sheet the launch
// installs, for its store identifier; the sheet closes when the player is done.
TEST_F(GamePage, DownloadShowsTheStoreSheet) {
    ZUNWebPageServices::shared().showStoreProduct = [](const std::shared_ptr<UIViewController>& from, const Json& id) {
        (void)ZUNSKStoreProductViewController::showClosingItself(from, id);
    };
    PlatformStoreCatalogue::addProduct("414478124");
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    page->touchDownloadGameButton();
    advance(1);
    auto sheet = std::dynamic_pointer_cast<ZUNSKStoreProductViewController>(navigation->presentedViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->iTunesID(), std::optional<std::string>("414478124"));
    runUntilIdle();
    EXPECT_EQ(sheet->platformLoadedProduct(), std::optional<std::string>("414478124"));
    sheet->simulateUserDidFinish();
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
}

TEST_F(GamePage, WithoutTheStoreSheetTheDownloadSaysItIsNotAvailable) {
    ZUNWebPageServices::shared().showStoreProduct = nullptr;
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    page->touchDownloadGameButton();
    advance(1);
    EXPECT_FALSE(navigation->presentedViewController());
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "not available: App Store product sheet");
    const auto lines = ZUNAppEventLog::shared().linesOfPhase("event");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().step, "games: game page download");
}

// Opening the zone asks the zone tab for the game's code, selects the first
// tab and closes what the root presents; the page stays in its stack.
TEST_F(GamePage, OpeningTheZoneGoesToTheZoneTab) {
    auto tabs = std::make_shared<UITabBarController>();
    auto zoneTab = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
    tabs->setViewControllers({zoneTab, navigation});
    window->setRootViewController(tabs);
    tabs->setSelectedIndex(1);
    runUntilIdle();
    games.addGame("g1", sampleGame());
    auto page = open();
    ASSERT_TRUE(page && page->gameInfo());
    std::vector<Json> heard;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNGoToZoneNotification, nullptr, nullptr,
        [&](const NSNotification& note) { heard.push_back(note.userInfo()); });
    page->touchOpenZoneButton();
    runUntilIdle();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (Json{{ZUNGoToZoneNotiificationGameCodeKey, "g10"}}));
    EXPECT_EQ(tabs->selectedIndex(), 0u);
    EXPECT_EQ(navigation->topViewController(), page);
}

// The activity strip: a gap without activities, one wide cell, or tall cells.
TEST_F(GamePage, TheActivityStripFollowsTheCount) {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    struct Case {
        int count;
        CGFloat height;
        bool wide;
    };
    for (const Case& c : {Case{0, css->detailLabelLeftRightMargin(), true}, Case{1, css->horizontalItemHeight(), true},
                          Case{2, css->verticalItemHeight(), false}, Case{3, css->verticalItemHeight(), false}}) {
        SCOPED_TRACE(c.count);
        Json entrances = Json::array();
        for (int i = 0; i < c.count; ++i) entrances.push_back(entrance(i, "活动" + std::to_string(i)));
        games.addGame("g1", sampleGame(), entrances);
        auto page = open();
        ASSERT_TRUE(page && page->gameInfo());
        page->view()->layoutIfNeeded();
        EXPECT_EQ(page->activityView()->frame().size.height, c.height);
        if (c.count > 0) {
            auto cell = page->activityCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
            EXPECT_EQ(std::dynamic_pointer_cast<ZUNGameDetailHorizontalCollectionViewCell>(cell) != nullptr, c.wide);
        }
        if (c.count >= 2) {
            auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(
                page->activityCollectionView()->collectionViewLayout());
            EXPECT_EQ(layout->minimumInteritemSpacing(), c.count == 2 ? css->type2ItemSpace() : css->type3ItemSpace());
        }
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

}  // namespace
