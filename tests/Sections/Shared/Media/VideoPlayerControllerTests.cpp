#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "FakeHTTPMedia.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNRingLoadingView.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "MediaFixtures.h"
#include "MediaLoading.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIProgressView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Player/ZUNMPVideoPlayer.h"
#include "Sections/Shared/Media/Player/ZUNMPViewController.h"
#include "Sections/Shared/Media/Player/ZUNPlayerWrap.h"
#include "Sections/Shared/Media/Player/ZUNRetryViewForPlayer.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNWebPagePlayerWrapAdapter.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

class VideoPlayerAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
    std::shared_ptr<UIWindow> mainWindow;
};

class VideoPlayerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        page = std::make_shared<UIViewController>();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        delegate = std::make_shared<VideoPlayerAppDelegate>();
        delegate->mainWindow = window;
        UIApplication::sharedApplication()->setDelegate(delegate);
        runUntilIdle();
        movie = MediaFixtures::movie();
        ASSERT_FALSE(movie.empty());
        moviePath = MediaFixtures::writeFile(NSTemporaryDirectory(), "movie.mp4", movie);
    }

    std::shared_ptr<ZUNVideoItem> video(const std::string& url, const char* orientation = nullptr) {
        auto item = std::make_shared<ZUNVideoItem>();
        item->videoURL = url;
        if (orientation) item->orientation = std::string(orientation);
        return item;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<VideoPlayerAppDelegate> delegate;
    std::shared_ptr<UIViewController> page;
    NSData movie;
    std::string moviePath;
};

TEST_F(VideoPlayerTest, NetworkDecidesWhetherToAskLoadOrFail) {
    struct Case {
        PlatformReachabilityStatus status;
        PlatformDataNetworkType generation;
        const char* asked;  // the network type the question names, or null
        std::vector<long> errors;
    };
    const Case cases[] = {
        {PlatformReachabilityStatusReachableViaWiFi, PlatformDataNetworkType4G, nullptr, {}},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType3G, "3G", {}},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType2G, "2G", {}},
        {PlatformReachabilityStatusNotReachable, PlatformDataNetworkType4G, nullptr, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ZUNMPNetwork::networkStateName(c.generation));
        PlatformReachability::setStatus(c.status);
        PlatformReachability::setCellularGeneration(c.generation);
        auto wrap = ZUNPlayerWrap::initWithFrame(CGRect{{0, 20}, {375, 211}}, page);
        auto item = wrap->setupPlayerItemWithVideoItem(video(moviePath));
        std::vector<long> errors;
        auto retry = item->retry;
        item->retry = [&errors, retry](long code) {
            errors.push_back(code);
            retry(code);
        };
        const auto alertsBefore = PlatformAlertRecorder::shownAlerts().size();
        wrap->playerViewController()->playWithItem(item);
        advance(1);
        runUntilIdle();
        const auto alerts = PlatformAlertRecorder::shownAlerts();
        if (c.asked) {
            ASSERT_EQ(alerts.size(), alertsBefore + 1);
            EXPECT_EQ(alerts.back().title, "确认播放");
            EXPECT_EQ(alerts.back().message, std::string("当前不是wifi环境，使用") + c.asked + "播放将消耗部分流量");
            EXPECT_EQ(alerts.back().buttonTitles, (std::vector<std::string>{"取消", "确认播放"}));
            EXPECT_TRUE(wrap->playerViewController()->url().empty()) << "nothing loads before the answer";
            // Cancelling loads nothing; the play button asks again.
            ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
            advance(1);
            runUntilIdle();
            EXPECT_TRUE(wrap->playerViewController()->url().empty());
            wrap->playerViewController()->playerView()->onPlayAndStopButton();
            advance(1);
            runUntilIdle();
            EXPECT_EQ(PlatformAlertRecorder::shownAlerts().size(), alertsBefore + 2);
            ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(1));
            advance(1);
            runUntilIdle();
            EXPECT_EQ(wrap->playerViewController()->url(), moviePath);
        } else {
            EXPECT_EQ(alerts.size(), alertsBefore);
        }
        EXPECT_EQ(errors, c.errors);
        if (!c.errors.empty()) {
            EXPECT_FALSE(wrap->retryViewInPlayer()->isHidden());
            EXPECT_EQ(wrap->retryViewInPlayer()->titleLabel()->text(), "最遥远的距离，就是没有网络");
            EXPECT_TRUE(wrap->retryViewInPlayer()->retryButton()->isHidden());
        }
        wrap->playerViewController()->view()->removeFromSuperview();
    }
}

TEST_F(VideoPlayerTest, FailureTextsByCode) {
    const std::tuple<long, std::optional<std::string>, bool> cases[] = {{0, "网络不给力，请稍后", false},
                                                                        {1, "最遥远的距离，就是没有网络", true},
                                                                        {2, "视频无法播放", true},
                                                                        {7, std::nullopt, false}};
    for (const auto& [code, text, buttonHidden] : cases) {
        auto wrap = std::make_shared<ZUNPlayerWrap>();
        auto item = wrap->setupPlayerItemWithVideoItem(nullptr);
        EXPECT_TRUE(item->playURL.empty());
        item->startLoading();
        EXPECT_FALSE(wrap->loadingViewInPlayer()->isHidden());
        item->retry(code);
        EXPECT_TRUE(wrap->loadingViewInPlayer()->isHidden());
        EXPECT_FALSE(wrap->retryViewInPlayer()->isHidden());
        EXPECT_EQ(wrap->retryViewInPlayer()->titleLabel()->text(), text) << code;
        EXPECT_EQ(wrap->retryViewInPlayer()->retryButton()->isHidden(), buttonHidden) << code;
    }
}

TEST_F(VideoPlayerTest, UserPauseSurvivesBackgroundAndRefill) {
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(movie);
    media->setPieceSize(512);
    media->setByteBudget(movie.size() / 2);
    media->serveOn(server, "/movie.mp4");
    auto wrap = ZUNPlayerWrap::initWithFrame(CGRect{{0, 20}, {375, 211}}, page);
    auto controller = wrap->playerViewController();
    controller->playWithItem(wrap->setupPlayerItemWithVideoItem(video(server.URL("/movie.mp4"))));
    ASSERT_TRUE(runUntil([&] { return controller->player()->playEngine() != nullptr; }, 10));
    auto platformPlayer = controller->player()->playEngine();
    ASSERT_TRUE(media->waitForBytesSent(movie.size() / 2));
    ASSERT_TRUE(runUntilSentMediaBytesArrive(*platformPlayer->currentItem(), *media));
    EXPECT_EQ(platformPlayer->rate(), 1) << "the first prepared item plays";

    // Without a user pause, background pauses and foreground resumes.
    UIApplication::sharedApplication()->simulateEnterBackground();
    EXPECT_EQ(platformPlayer->rate(), 0);
    UIApplication::sharedApplication()->simulateEnterForeground();
    EXPECT_EQ(platformPlayer->rate(), 1);

    wrap->pause();
    EXPECT_FALSE(controller->playerView()->isPlaying());
    UIApplication::sharedApplication()->simulateEnterBackground();
    UIApplication::sharedApplication()->simulateEnterForeground();
    EXPECT_EQ(platformPlayer->rate(), 0) << "the user's pause holds through the background";

    // Play to the end of the bytes, pause there, then the refill comes.
    wrap->play();
    for (int i = 0; i < 40 && wrap->loadingViewInPlayer()->isHidden(); ++i) advance(0.1);
    ASSERT_FALSE(wrap->loadingViewInPlayer()->isHidden()) << "the stall shows the ring";
    wrap->pause();
    media->setByteBudget(std::nullopt);
    auto engine = std::dynamic_pointer_cast<ZUNMPVideoPlayer>(controller->player());
    ASSERT_TRUE(runUntil([&] { return !engine->isBufferTimeoutPending(); }, 10));
    runUntilIdle();
    EXPECT_TRUE(wrap->loadingViewInPlayer()->isHidden());
    EXPECT_EQ(platformPlayer->rate(), 0) << "the refill does not resume a user pause";
    advance(11);
    EXPECT_TRUE(wrap->retryViewInPlayer()->isHidden()) << "no stall failure after the refill";
}

TEST_F(VideoPlayerTest, LandscapeTurnsAQuarterInFullScreenAndBack) {
    for (const char* orientation : {"landscape", "Landscape", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(orientation ? orientation : "none");
        const bool landscape = orientation && std::string(orientation) == "landscape";
        const CGRect frame{{0, 20}, {375, 211}};
        auto wrap = ZUNPlayerWrap::initWithFrame(frame, page);
        auto controller = wrap->playerViewController();
        auto item = wrap->setupPlayerItemWithVideoItem(video("", orientation));
        EXPECT_EQ(item->isLandscape, landscape);
        controller->playWithItem(item);
        controller->enterFullScreen();
        advance(0.3);
        EXPECT_TRUE(wrap->hiddenStatusBar());
        const CGAffineTransform turned = controller->view()->transform();
        if (landscape) {
            EXPECT_NEAR(turned.b, 1, 1e-9) << "+π/2";
            EXPECT_NEAR(turned.c, -1, 1e-9);
            const CGRect frame = controller->view()->frame();
            const CGRect whole = page->view()->bounds();
            EXPECT_NEAR(frame.origin.x, whole.origin.x, 1e-9);
            EXPECT_NEAR(frame.origin.y, whole.origin.y, 1e-9);
            EXPECT_NEAR(frame.size.width, whole.size.width, 1e-9);
            EXPECT_NEAR(frame.size.height, whole.size.height, 1e-9);
            EXPECT_EQ(controller->view()->bounds().size.width, page->view()->bounds().size.height)
                << "the picture fills the screen turned sideways";
        } else {
            EXPECT_EQ(turned, CGAffineTransform{});
        }
        EXPECT_FALSE(controller->playerView()->backButton()->isHidden());
        EXPECT_TRUE(controller->playerView()->fullScreenButton()->isHidden());
        // The back button in full screen only leaves full screen.
        controller->playerView()->onBackButton();
        advance(0.3);
        EXPECT_EQ(controller->view()->transform(), CGAffineTransform{});
        EXPECT_FALSE(wrap->hiddenStatusBar());
        EXPECT_EQ(controller->view()->frame().origin.y, 20) << "back at 20 points from the top";
        EXPECT_EQ(controller->view()->frame().size, frame.size);
        EXPECT_TRUE(controller->url().empty()) << "an item without a play URL loads nothing";
        controller->view()->removeFromSuperview();
    }
}

TEST_F(VideoPlayerTest, TimesUseTheTwentyFourHourField) {
    const std::pair<double, const char*> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {3599, "59:59"}, {3600, "01:00:00"}, {13 * 3600 + 5, "13:00:05"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ZUNMPPlayerView::dateFormatterStringWithTimeInsterval(seconds), text) << seconds;
}

TEST_F(VideoPlayerTest, PagePlaysItsVideoThroughTheInstalledWrapToTheEnd) {
    ZUNMediaScreens::installServices();
    const auto& make = ZUNWebPageServices::shared().makePlayerWrap;
    ASSERT_TRUE(make) << "the web page's player is installed";
    auto wrap = make();
    ASSERT_TRUE(wrap);
    const Json data{{"play_url", moviePath}, {"cover", 7}, {"orientation", "landscape"}};
    auto item = wrap->setupPlayerItemWithVideoItem(ZUNWebPageVideoItem::fromPlayData(data));
    ASSERT_TRUE(item);
    int backs = 0;
    std::vector<bool> fullscreens;
    item->setParentViewController(page);
    item->setDefaultFullscreen(true);
    item->setOriginFrame(CGRect{{10, 100}, {300, 170}});
    item->setBackAction([&] { ++backs; });
    item->setFullscreenAction([&](bool full) { fullscreens.push_back(full); });
    wrap->playWithOriginalFrame(CGRect{}, item);
    auto controller = std::dynamic_pointer_cast<ZUNMPViewController>(wrap->playerViewController());
    ASSERT_TRUE(controller);
    EXPECT_EQ(controller->view()->superview(), page->view());
    EXPECT_EQ(fullscreens, (std::vector<bool>{true}));
    ASSERT_TRUE(runUntil([&] { return controller->player()->state() == 1; }, 10));
    // The whole file in memory first: the clock runs the playback only over loaded bytes.
    ASSERT_TRUE(runUntil([&] { return controller->playerView()->bufferProgressView()->progress() >= 0.99f; }, 10));
    ASSERT_TRUE(controller->playerView()->isPlaying());
    EXPECT_EQ(controller->player()->playEngine()->rate(), 1);
    advance(4);
    runUntilIdle();
    // Time updates come once a second while playing: the last one before the end.
    EXPECT_NEAR(controller->player()->currentTime(), 2, 0.1);
    EXPECT_FALSE(controller->playerView()->isPlaying()) << "played to its end";
    ASSERT_TRUE(controller->playerView()->replayView());
    EXPECT_FALSE(controller->playerView()->replayView()->isHidden());
    // Leaving full screen closes a player opened from a frame alone.
    controller->playerView()->onBackButton();
    advance(0.3);
    EXPECT_EQ(fullscreens, (std::vector<bool>{true, false}));
    EXPECT_EQ(backs, 1);
}

}  // namespace
