#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeCommentListRoutes.h"
#include "FakeVideoRoutes.h"
#include "General/Base/Database/ZUNObjectViewCountDatabase.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Controls/ZUNCycleLikeButton.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNLikeButton.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/Spotlight/ZUNSearchManager.h"
#include "NetworkReachabilityTestSupport.h"
#include "Platform/CoreSpotlight/CSSearchableItem.h"
#include "Platform/CoreSpotlight/NSUserActivity.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationBar.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoScreens.h"
#include "Sections/Discovery/Video/ZUNVideoDetailInfoView.h"
#include "Sections/Discovery/Video/ZUNVideoDetailViewController.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentViewController.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using Page = ZUNVideoDetailViewController;

// Past 2038: a 32-bit cut would turn it into a date in 1901.
constexpr std::int64_t kLateTime = 4102444800;  // 2100-01-01

// Every view-count notice of type "video", as (id, count).
class ViewCountNotices : public NSObject {
public:
    std::vector<std::pair<std::string, std::int64_t>> heard;
    void notice(const NSNotification& notification) {
        const Json& info = notification.userInfo();
        if (info.value(ZUNObjectViewCountIncreasedNotificationTypeKey, std::string()) != "video") return;
        heard.emplace_back(info.value(ZUNObjectViewCountIncreasedNotificationIdentifierKey, std::string()),
                           info.value(ZUNObjectViewCountIncreasedNotificationViewCountKey, std::int64_t{0}));
    }
};

// The video page pushed over a plain root in a window, against the fake
// server's video routes, with the network up.
// The app's window as the shell keeps it (search results open over it).
class WindowKeeper : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> keptWindow;
    std::shared_ptr<UIWindow> window() const override { return keptWindow; }
};

class VideoDetailPage : public ApplicationServerTest {
public:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        ASSERT_TRUE(setNetworkReachable(true));
        ZUNDiscoveryVideoScreens::registerScreens();
        NSNotificationCenter::defaultCenter()->addObserver(notices, &ViewCountNotices::notice,
                                                           ZUNObjectViewCountIncreasedNotificationName);
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        auto keeper = std::make_shared<WindowKeeper>();
        keeper->keptWindow = window;
        UIApplication::sharedApplication()->setDelegate(keeper);
        runUntilIdle();
    }
    void TearDown() override {
        UIApplication::sharedApplication()->setDelegate(nullptr);
        ApplicationServerTest::TearDown();
    }
    std::shared_ptr<Page> open(const std::string& id = "v1") {
        auto page = Page::initWithVideoId(id);
        EXPECT_TRUE(page);
        if (!page) return nullptr;
        navigation->pushViewController(page, false);
        runUntilIdle();
        EXPECT_TRUE(settle([&] {
            return page->videoItem() ||
                   (page->loadingView() && page->loadingView()->status() == ZUNLoadingView::Failed);
        }));
        return page;
    }
    static std::shared_ptr<ZUNLikeButton> likeOf(const Page& page) { return page.infoView()->likeButton()->button(); }
    std::size_t likeWrites() const {
        return videos.requestsTo("PUT", FakeVideoRoutes::likePath("v1")).size() +
               videos.requestsTo("DELETE", FakeVideoRoutes::likePath("v1")).size();
    }

    Json video = {{"_id", "v1"},
                  {"title", "第一支视频"},
                  {"source", "官方频道"},
                  {"time", kLateTime},
                  {"play_count", 7},
                  {"cover", "http://127.0.0.1:1/c.jpg"},
                  {"play_url", "http://127.0.0.1:1/v.mp4"},
                  {"orientation", "landscape"}};
    FakeVideoRoutes videos{server};
    FakeCommentListRoutes comments{server, "video", "v1"};
    std::shared_ptr<ViewCountNotices> notices = std::make_shared<ViewCountNotices>();
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    std::shared_ptr<ZUNUINavigationController> navigation;
};

// The router's "video" row and a tapped video search result make the page;
// each page made counts one local view.
TEST_F(VideoDetailPage, OpensFromTheRouterAndFromSearch) {
    auto routed = ZUNEntryHandler::handler()->getViewControllerWithEntry(
        Json{{"type", "video"}, {"params", {{"video_id", "v1"}}}, {"title", "视频标题"}});
    auto page = std::dynamic_pointer_cast<Page>(routed);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->videoId(), "v1");
    EXPECT_EQ(zun_jumpBackNavigationNote(*page), std::optional<std::string>("视频"));
    for (const Json& params : {Json::object(), Json{{"video_id", ""}}, Json{{"video_id", 5}}}) {
        EXPECT_FALSE(
            ZUNEntryHandler::handler()->getViewControllerWithEntry(Json{{"type", "video"}, {"params", params}}))
            << params;
    }

    ZUNSearchVideo found;
    found.videoId = "v2";
    auto activity = std::make_shared<NSUserActivity>(CSSearchableItemActionType);
    activity->userInfo = Json{
        {CSSearchableItemActivityIdentifier, ZUNSearchManager::searchableItemModelForVideo(found).uniqueIdentifier()}};
    ASSERT_TRUE(ZUNSearchManager::manager()->handleIndexedUserActivity(activity));
    runUntilIdle();
    advance(1);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(presented);
    auto searched = std::dynamic_pointer_cast<Page>(presented->viewControllers().at(0));
    ASSERT_TRUE(searched);
    EXPECT_EQ(searched->videoId(), "v2");

    ASSERT_TRUE(Page::initWithVideoId("v1"));
    EXPECT_EQ(notices->heard, (std::vector<std::pair<std::string, std::int64_t>>{{"v1", 1}, {"v2", 1}, {"v1", 2}}));
    EXPECT_FALSE(Page::initWithVideoId(std::nullopt));
    EXPECT_FALSE(Page::initWithVideoId(""));
}

// The record plays in the player, fills the header with the count settled
// against the local store (the larger wins), the whole 64-bit time, and sets
// up the video's comments; the like state comes for the video.
TEST_F(VideoDetailPage, LoadsPlaysAndShowsTheVideo) {
    videos.addVideo(video, true, 12);
    ZUNObjectViewCountDatabase::database()->increaseViewCountForObject("v1", "video",
                                                                       ZUNObjectViewCountDatabase::ServerViewCount{20});
    auto page = open();
    ASSERT_TRUE(page && page->videoItem());
    EXPECT_TRUE(settle([&] { return likeOf(*page)->liked(); }));

    ASSERT_TRUE(page->playerWrap());
    const auto& player = page->playerWrap()->playerViewController();
    ASSERT_TRUE(player && player->item());
    EXPECT_EQ(player->item()->playURL, "http://127.0.0.1:1/v.mp4");
    EXPECT_TRUE(player->item()->isLandscape);

    const auto& info = *page->infoView();
    EXPECT_EQ(info.titleLabel()->text(), std::optional<std::string>("第一支视频"));
    EXPECT_EQ(zun_jumpBackNavigationNote(*page), std::optional<std::string>("第一支视频"));
    EXPECT_EQ(info.viewCountView()->viewCount(), 21u);  // 20 stored + this opening, above the server's 7
    EXPECT_EQ(info.sourceLabel()->text(),
              "来自 官方频道  " + ZUNDateManager::manager()->serverTimeToDetailDisplayString(kLateTime, true));
    EXPECT_EQ(info.frame().size.height, Page::infoViewHeightForTitle(std::string("第一支视频")));
    EXPECT_TRUE(page->commentViewController()->dataManager());

    EXPECT_TRUE(likeOf(*page)->liked());
    EXPECT_EQ(likeOf(*page)->count(), 12u);
    EXPECT_EQ(likeOf(*page)->type(), "video");
    EXPECT_EQ(likeOf(*page)->identifier(), "v1");
    EXPECT_EQ(videos.refused.load(), 0);
}

// A failed request and an answer without a usable video both show the
// failed placeholder; its tap loads again.
TEST_F(VideoDetailPage, FailuresOfferARetry) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"server error",
         [this] {
             videos.addVideo(video);
             server.setFailure("GET", FakeVideoRoutes::detailPath("v1"),
                               FakeApplicationServer::Failure::ServerErrorHTML);
         }},
        {"no video in the answer",
         [this] {
             server.answer("GET", FakeVideoRoutes::detailPath("v1"), Json{{"status", "ok"}});
         }},
        {"video is not an object",
         [this] {
             server.answer("GET", FakeVideoRoutes::detailPath("v1"), Json{{"status", "ok"}, {"video", "v1"}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        auto page = open();
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->videoItem());
        EXPECT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);
        EXPECT_FALSE(page->loadingView()->isHidden());

        server.setFailure("GET", FakeVideoRoutes::detailPath("v1"), FakeApplicationServer::Failure::None);
        videos.addVideo(video);
        page->loadingViewDidTap(*page->loadingView());
        ASSERT_TRUE(settle([&] { return page->videoItem() != nullptr; }));
        advance(1);
        EXPECT_TRUE(page->loadingView()->isHidden());
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// The failed placeholder covers the comment area under the player, after the
// loading state that came and went before it and after a retry that failed.
TEST_F(VideoDetailPage, TheFailedPlaceholderCoversTheCommentArea) {
    server.setFailure("GET", FakeVideoRoutes::detailPath("v1"), FakeApplicationServer::Failure::ServerErrorHTML);
    auto page = open();
    ASSERT_TRUE(page);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(page->loadingView()->status(), ZUNLoadingView::Failed);
        window->layoutIfNeeded();
        auto area = page->commentViewController()->view();
        auto placeholder = page->loadingView();
        EXPECT_EQ(placeholder->superview(), area);
        EXPECT_EQ(placeholder->convertRect(placeholder->bounds(), nullptr), area->convertRect(area->bounds(), nullptr));
        page->loadingViewDidTap(*placeholder);
        ASSERT_TRUE(settle([&] { return page->loadingView()->status() == ZUNLoadingView::Failed; }));
    }
}

// A source that is not a text counts as none; an empty title gets the empty
// header.
TEST_F(VideoDetailPage, OddFieldsCountAsMissing) {
    video["source"] = 15;
    video["title"] = "";
    videos.addVideo(video);
    auto page = open();
    ASSERT_TRUE(page && page->videoItem());
    EXPECT_EQ(page->infoView()->sourceLabel()->text(),
              ZUNDateManager::manager()->serverTimeToDetailDisplayString(kLateTime, true));
    EXPECT_EQ(page->infoView()->frame().size.height, 375.0 * 177 / 720 + 60);
}

TEST_F(VideoDetailPage, SourceLineCutsLongSources) {
    const std::string time = ZUNDateManager::manager()->serverTimeToDetailDisplayString(1700000000, true);
    struct Case {
        std::optional<std::string> source;
        std::string line;
    };
    const std::vector<Case> cases = {
        {std::nullopt, time},
        {"", time},
        {"一二三四五六七八九十一二三四", "来自 一二三四五六七八九十一二三四  " + time},       // 17 characters whole
        {"一二三四五六七八九十一二三四五", "来自 一二三四五六七八九十一二三四...  " + time},  // 18: cut to 17
        {"一二三四五六七八九十一二三😀五", "来自 一二三四五六七八九十一二三...  " + time},     // no half of the pair
    };
    for (const auto& c : cases) EXPECT_EQ(Page::sourceLineText(c.source, 1700000000), c.line) << c.line;
}

// Logged in, a like goes to the server; a refusal undoes it, and the device
// limit also disables the button. Offline nothing changes.
TEST_F(VideoDetailPage, LikesAndRefusals) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
    videos.addVideo(video, false, 12);
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(settle([&] { return likeOf(*page)->type() == "video"; }));
    auto button = likeOf(*page);

    ASSERT_TRUE(PlatformTouchSimulator::tap(button));
    EXPECT_TRUE(button->liked());
    EXPECT_EQ(button->count(), 13u);
    ASSERT_TRUE(settle([&] { return videos.liked("v1"); }));
    EXPECT_EQ(videos.likeCount("v1"), 13);
    // The celebration keeps the button from taps while it plays: later likes
    // go through the page's action directly.
    advance(5);

    struct Refusal {
        const char* status;
        bool disabled;
    };
    page->like();  // unlike, accepted
    ASSERT_TRUE(settle([&] { return !videos.liked("v1"); }));
    advance(5);
    for (const Refusal& r : {Refusal{"too many likes", false}, Refusal{kZUNLikeDeviceLimitReachedStatus, true}}) {
        SCOPED_TRACE(r.status);
        videos.refuseLikesWith(std::string(r.status));
        const auto before = likeWrites();
        page->like();
        EXPECT_TRUE(button->liked());
        ASSERT_TRUE(settle([&] { return likeWrites() == before + 1 && !button->liked(); }));
        EXPECT_EQ(button->count(), 12u);
        EXPECT_EQ(button->isEnabled(), !r.disabled);
        advance(5);
    }

    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    ASSERT_TRUE(runUntil([&] { return !NetworkReachabilityManager::sharedManager()->isReachable(); }));
    button->setEnabled(true);
    videos.refuseLikesWith(std::nullopt);
    const auto before = likeWrites();
    page->like();
    runUntilIdle();
    EXPECT_FALSE(button->liked());
    EXPECT_EQ(button->count(), 12u);
    EXPECT_EQ(likeWrites(), before);
}

// Not logged in: the login comes first; cancelled (the login screen is not
// available here), nothing is sent and the button is as it was.
TEST_F(VideoDetailPage, LikeWithoutLoginAsksForOne) {
    ZUNLoginManager::manager()->setCurrentUser(nullptr);
    videos.addVideo(video, false, 3);
    auto page = open();
    ASSERT_TRUE(page);
    ASSERT_TRUE(settle([&] { return likeOf(*page)->count() == 3u; }));
    ASSERT_TRUE(PlatformTouchSimulator::tap(likeOf(*page)));
    runUntilIdle();
    EXPECT_FALSE(likeOf(*page)->liked());
    EXPECT_EQ(likeOf(*page)->count(), 3u);
    EXPECT_EQ(likeWrites(), 0u);
}

// Full screen hides the page's own bar and the status bar; leaving it brings
// them back.
TEST_F(VideoDetailPage, FullScreenHidesThePagesBar) {
    videos.addVideo(video);
    auto page = open();
    ASSERT_TRUE(page && page->playerWrap());
    auto bar = ownedNavigationBar(*page);
    ASSERT_TRUE(bar);
    EXPECT_EQ(page->preferredNavigationBarStyle(), ZUNNavigationBarStyleTransparent);
    EXPECT_FALSE(bar->isHidden());
    page->playerWrap()->setHiddenStatusBar(true);
    EXPECT_TRUE(bar->isHidden());
    EXPECT_TRUE(page->prefersStatusBarHidden());
    page->playerWrap()->setHiddenStatusBar(false);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_FALSE(page->prefersStatusBarHidden());
}

// The player's height by screen: 9 / 16 of the width, 15 points less on
// screens 480 points high.
class VideoDetailPageScreens : public PlatformTest, public testing::WithParamInterface<std::pair<CGSize, CGFloat>> {};

TEST_P(VideoDetailPageScreens, PlayerHeight) {
    PlatformDevice::setScreen(GetParam().first, 2);
    EXPECT_DOUBLE_EQ(Page::getPlayerViewHeight(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Screens, VideoDetailPageScreens,
                         testing::Values(std::make_pair(CGSizeMake(320, 480), 165.0),
                                         std::make_pair(CGSizeMake(320, 568), 180.0),
                                         std::make_pair(CGSizeMake(375, 667), 375.0 * 9 / 16)));

}  // namespace
