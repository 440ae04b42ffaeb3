// The homepage screen against the strict fake application server, in a
// window, on the manual clock: the first tab, a second answer, the header's
// hand-over between tabs, the bottom bar by relation and its transitions,
// flowers, the dot menu and the own homepage.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FakeFlowerRoutes.h"
#include "FakeHTTPMedia.h"
#include "FakeHTTPServer.h"
#include "General/Account/ZUNReportTableViewController.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "HomepageTestSupport.h"
#include "MediaFixtures.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Homepages/View/ZUNOtherHomepageHeaderView.h"
#include "Sections/Homepages/View/ZUNTwoLineLabelWithStrokeControl.h"
#include "Sections/Homepages/ViewController/ZUNHomepageScreens.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageBottomViewController.h"
#include "Sections/Homepages/ViewController/ZUNOtherHomepageTabViewController.h"
#include "Sections/Homepages/ViewController/ZUNOthersHomepageViewController.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Shared/Homepages/Model/ZUNOtherHomepageGame.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNVoiceBubbleView.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

using Screen = ZUNOthersHomepageViewController;

class HomepageScreenTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        AppWindowTestDelegate::install(window);
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        flowers->addUser("u-me", 5);
        flowers->addUser("u-owner", 0);
        ZUNPresentManager::manager()->sendingFlowerRetryInterval = 0.5;
    }
    void TearDown() override {
        (void)settle([] { return true; });
        nav.reset();
        window.reset();
        ApplicationServerTest::TearDown();
    }

    void serve(const Json& record, const char* relation = "none", const std::string& owner = "u-owner") {
        Json envelope = record;
        envelope["status"] = "ok";
        server.answer("GET", "/shortcut/user-homepages/" + owner, envelope);
        server.answer("GET", "/friends/relation/" + owner, Json{{"status", "ok"}, {"relation", relation}});
    }

    // The owner's homepage whose voice clip is the media served at path (the
    // play record answered), opened.
    std::shared_ptr<Screen> openWithVoice(FakeHTTPServer& clips, const std::shared_ptr<FakeHTTPMedia>& media,
                                          const std::string& path, double duration) {
        media->serveOn(clips, path);
        homepageLogIn("u-me");
        Json record = homepageRecord("u-owner", 1, 2, 3);
        record["user_info"]["audio"] = {{"url", clips.URL(path)}, {"duration", duration}};
        serve(record);
        server.answer("POST", "/user-info/u-owner/audio/play-records/", Json{{"status", "ok"}});
        return open();
    }
    // Whether every tab's bubble shows, with the type and the tips.
    static bool everyBubbleShows(const Screen& screen, long type, const std::string& tips) {
        for (long tab : {0L, 1L, 2L}) {
            auto bubble = screen.headerViewForTab(tab)->voiceBubbleView();
            if (bubble->isHidden() || bubble->type() != type || bubble->tips() != tips) return false;
        }
        return true;
    }
    std::shared_ptr<Screen> open(const std::string& owner = "u-owner", bool priorAlbum = false) {
        auto screen = Screen::initWithOtherUserID(owner, priorAlbum);
        nav = ZUNUINavigationController::initWithRootViewController(screen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        EXPECT_TRUE(runUntil([&] { return screen->gameViewController() != nullptr; }));
        finishAnimations();
        return screen;
    }

    // Lets requests answer and animations (all under a few seconds) end.
    void finishAnimations() {
        for (int i = 0; i < 8; ++i) {
            (void)settle([] { return true; });
            advance(0.5);
        }
        (void)settle([] { return true; });
        window->layoutIfNeeded();
    }

    std::size_t requests(const std::string& method, const std::string& path) const {
        std::size_t n = 0;
        for (const auto& request : server.requests())
            if (request.method == method && request.path == path) ++n;
        return n;
    }

    // Taps the button of that title on the frontmost alert or sheet, once its
    // presentation has ended.
    static bool tapAlertButton(const std::string& title) {
        advance(1);
        runUntilIdle();
        return ::tapAlertButton(title);
    }
    static std::vector<std::string> frontmostButtons() {
        advance(1);
        runUntilIdle();
        auto alert = PlatformAlertRecorder::frontmostAlert();
        return alert ? alert->alertRecord().buttonTitles : std::vector<std::string>{};
    }

    static bool tapButton(const std::shared_ptr<UIView>& button) { return PlatformTouchSimulator::tap(button); }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> nav;
    std::unique_ptr<FakeFlowerRoutes> flowers;
};

TEST_F(HomepageScreenTest, FirstTabFollowsTheContentAndTheCallersPreference) {
    struct Case {
        const char* name;
        int games;
        int photos;
        int posts;
        bool priorAlbum;
        long tab;
    };
    const std::vector<Case> cases = {
        {"games, photos and posts", 2, 3, 4, false, 0},
        {"the same preferring the album", 2, 3, 4, true, 1},
        {"preferring an empty album", 2, 0, 4, true, 0},
        {"photos and posts only", 0, 3, 4, false, 1},
        {"posts only", 0, 0, 4, false, 2},
        {"nothing at all", 0, 0, 0, false, 0},
        {"nothing, preferring the album", 0, 0, 0, true, 0},
    };
    homepageLogIn("u-me");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An owner of its own: a page seen before answers from the stored copy first.
        const std::string owner = "u-owner" + std::to_string(++n);
        serve(homepageRecord(owner, c.games, c.photos, c.posts), "none", owner);
        auto screen = open(owner, c.priorAlbum);
        EXPECT_EQ(screen->currentTab(), c.tab);
        EXPECT_EQ(screen->headerView(), screen->headerViewForTab(c.tab));
        for (long tab : {0L, 1L, 2L}) {
            auto header = screen->headerViewForTab(tab);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->currentIndex(), tab);
            EXPECT_EQ(header->twolineControlLeft()->count(), static_cast<std::uint64_t>(c.games));
            EXPECT_EQ(header->twolineControlMiddle()->count(), static_cast<std::uint64_t>(c.photos));
            EXPECT_EQ(header->twolineControlRight()->count(), static_cast<std::uint64_t>(c.posts));
        }
    }
}

TEST_F(HomepageScreenTest, ASecondAnswerKeepsTheTabAndRefreshesEveryTab) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 2, 3, 4));
    auto screen = open();
    ASSERT_EQ(screen->currentTab(), 0);
    screen->setCurrentTab(2);
    auto gamesTab = screen->gameViewController();

    Json changed = homepageRecord("u-owner", 5, 3, 9);
    changed["flowers_total"] = 40;
    serve(changed);
    screen->loadData();
    ASSERT_TRUE(runUntil([&] { return screen->otherHomepageGame()->flowersTotal == 40; }));
    finishAnimations();
    EXPECT_EQ(screen->currentTab(), 2);
    EXPECT_EQ(screen->gameViewController(), gamesTab) << "the tabs are refreshed, not rebuilt";
    for (long tab : {0L, 1L, 2L}) {
        SCOPED_TRACE(tab);
        EXPECT_EQ(screen->headerViewForTab(tab)->twolineControlLeft()->count(), 5u);
        EXPECT_EQ(screen->headerViewForTab(tab)->twolineControlRight()->count(), 9u);
        EXPECT_EQ(screen->headerViewForTab(tab)->flowerCountView()->currentValue(), 40);
    }
}

TEST_F(HomepageScreenTest, ANetworkFailureAfterAShownPageKeepsThePage) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 2, 0, 0));
    auto screen = open();
    server.setFailure("GET", "/shortcut/user-homepages/u-owner", FakeApplicationServer::Failure::ServerErrorHTML);
    screen->loadData();
    finishAnimations();
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_TRUE(screen->loadingView()->isHidden());
}

TEST_F(HomepageScreenTest, AFailedFirstLoadShowsTheFailedPlaceholderAndATapReloads) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0));
    server.setFailure("GET", "/shortcut/user-homepages/u-owner", FakeApplicationServer::Failure::ServerErrorHTML);
    auto screen = Screen::initWithOtherUserID("u-owner");
    nav = ZUNUINavigationController::initWithRootViewController(screen);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ASSERT_TRUE(runUntil([&] { return screen->loadingView()->status() == ZUNLoadingView::Failed; }));
    EXPECT_FALSE(screen->gameViewController());
    EXPECT_EQ(screen->currentTab(), std::numeric_limits<long>::max());

    server.setFailure("GET", "/shortcut/user-homepages/u-owner", FakeApplicationServer::Failure::None);
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(runUntil([&] { return screen->gameViewController() != nullptr; }));
    EXPECT_EQ(screen->currentTab(), 0);
}

TEST_F(HomepageScreenTest, TheHeaderRatioIsHandedOverBetweenTabs) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 2, 3, 4));
    auto screen = open();
    const double u = UIScreen::mainScreen()->bounds().size.width / 720.0;
    // Where the background starts when the header moves: the translation its
    // transform animation starts from.
    auto shownTranslation = [](const std::shared_ptr<ZUNOtherHomepageHeaderView>& header) {
        auto layer = header->backgroundImageView()->layer();
        auto animation = std::dynamic_pointer_cast<CABasicAnimation>(layer->animationForKey("transform"));
        if (!animation || !animation->fromValue.holds<CATransform3D>()) return layer->transform().m42;
        return animation->fromValue.get<CATransform3D>()->m42;
    };

    // Games at 0.5 to posts: the posts header starts collapsed (0) and moves to its own ratio.
    screen->headerViewForTab(0)->transformWithRatio(0.5, false);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNTwoLineLabelWithStrokeControlNotification, nullptr,
                                                                Json{{"tab", 2}});
    EXPECT_EQ(screen->currentTab(), 2);
    auto posts = screen->headerViewForTab(2);
    EXPECT_NEAR(shownTranslation(posts), -250 * u, 1) << "posts at ratio 0: the background 250 units up";
    EXPECT_DOUBLE_EQ(posts->ratio(), 1);
    finishAnimations();
    EXPECT_NEAR(shownTranslation(posts), 0, 1e-6);

    // Posts collapsed to games: the games header starts at 0.5.
    posts->transformWithRatio(0, false);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNTwoLineLabelWithStrokeControlNotification, nullptr,
                                                                Json{{"tab", 0}});
    EXPECT_EQ(screen->currentTab(), 0);
    EXPECT_NEAR(shownTranslation(screen->headerViewForTab(0)), -250 * u, 1)
        << "games at ratio 0.5: the background 250 units up";

    // Any other number hides every tab.
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNTwoLineLabelWithStrokeControlNotification, nullptr,
                                                                Json{{"tab", 3}});
    EXPECT_EQ(screen->currentTab(), std::numeric_limits<long>::max());
}

TEST_F(HomepageScreenTest, TappingAnotherTabInAHeaderSwitchesTheScreen) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 2, 3, 4));
    auto screen = open();
    auto games = screen->headerViewForTab(0);
    ASSERT_TRUE(tapButton(games->twolineControlRight()));
    EXPECT_EQ(screen->currentTab(), 2);
    EXPECT_TRUE(games->twolineControlLeft()->select()) << "a header keeps its own tab underlined";
    auto posts = screen->headerViewForTab(2);
    ASSERT_TRUE(tapButton(posts->twolineControlRight()));
    EXPECT_EQ(screen->currentTab(), 2) << "the selected tab posts nothing";
}

TEST_F(HomepageScreenTest, TheBottomBarFollowsTheRelation) {
    struct Case {
        const char* relation;
        long state;
        bool big;
        double middleAlpha;
        const char* middleTitle;
        bool middleEnabled;
    };
    const std::vector<Case> cases = {
        {"friend", 2, true, 0, "加好友", true},     {"requesting", 1, false, 1, "待接受", false},
        {"requested", 0, false, 1, "加好友", true}, {"none", 0, false, 1, "加好友", true},
        {"", 0, false, 1, "加好友", true},
    };
    homepageLogIn("u-me");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.relation);
        serve(homepageRecord("u-owner", 1, 0, 0), c.relation);
        auto screen = open();
        auto bar = screen->bottomViewController();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->state(), c.state);
        EXPECT_TRUE(CGRectEqualToRect(bar->sendingPrivateMessageButton()->frame(),
                                      bar->frameOfSendingPrivateMessageButtonWithBigSize(c.big)));
        EXPECT_TRUE(CGRectEqualToRect(bar->sendingFlowersButton()->frame(),
                                      bar->frameOfSendingFlowersButtonWithBigSize(c.big)));
        EXPECT_DOUBLE_EQ(bar->addingFriendButton()->alpha(), c.middleAlpha);
        EXPECT_EQ(bar->addingFriendButton()->titleForState(UIControlStateNormal), c.middleTitle);
        EXPECT_EQ(bar->addingFriendButton()->isEnabled(), c.middleEnabled);
    }
}

TEST_F(HomepageScreenTest, AddingAFriendThroughTheBar) {
    struct Case {
        const char* name;
        const char* relation;
        Json requestAnswer;  // null: no request expected
        long state;
    };
    const std::vector<Case> cases = {
        {"a stranger: a request goes out", "none", Json{{"status", "ok"}, {"friend", false}}, 1},
        {"the owner had asked: now friends", "requested", Json{{"status", "ok"}, {"friend", true}}, 2},
    };
    homepageLogIn("u-me");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        serve(homepageRecord("u-owner", 1, 0, 0), c.relation);
        server.answer("POST", "/friends/requests/u-owner", c.requestAnswer);
        auto screen = open();
        auto bar = screen->bottomViewController();
        const auto before = requests("POST", "/friends/requests/u-owner");
        ASSERT_TRUE(tapButton(bar->addingFriendButton()));
        finishAnimations();
        EXPECT_EQ(requests("POST", "/friends/requests/u-owner"), before + 1);
        EXPECT_EQ(bar->state(), c.state);
        EXPECT_TRUE(CGRectEqualToRect(bar->sendingPrivateMessageButton()->frame(),
                                      bar->frameOfSendingPrivateMessageButtonWithBigSize(c.state == 2)));
    }
}

TEST_F(HomepageScreenTest, AnAnswerOfFriendTurnsTheBarWithoutARequest) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "none");
    auto screen = open();
    auto bar = screen->bottomViewController();
    ASSERT_EQ(bar->state(), 0);
    server.answer("GET", "/friends/relation/u-owner", Json{{"status", "ok"}, {"relation", "friend"}});
    ASSERT_TRUE(tapButton(bar->addingFriendButton()));
    finishAnimations();
    EXPECT_EQ(requests("POST", "/friends/requests/u-owner"), 0u);
    EXPECT_EQ(bar->state(), 2);
    EXPECT_DOUBLE_EQ(bar->addingFriendButton()->alpha(), 0);
}

TEST_F(HomepageScreenTest, DeletingAFriendFromTheMenu) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "friend");
    auto screen = open();
    auto bar = screen->bottomViewController();
    ASSERT_EQ(bar->state(), 2);

    struct Case {
        const char* name;
        bool serverFails;
        long stateAfter;
    };
    for (const auto& c : std::vector<Case>{{"a failed delete is undone", true, 2}, {"a delete", false, 0}}) {
        SCOPED_TRACE(c.name);
        server.answer("DELETE", "/friends/u-owner", Json{{"status", "ok"}});
        server.setFailure(
            "DELETE", "/friends/u-owner",
            c.serverFails ? FakeApplicationServer::Failure::ServerErrorHTML : FakeApplicationServer::Failure::None);
        screen->actionForDotBarItem();
        ASSERT_EQ(frontmostButtons(), (std::vector<std::string>{"删除好友", "举报", "取消"}));
        ASSERT_TRUE(tapAlertButton("删除好友"));
        ASSERT_EQ(frontmostButtons(), (std::vector<std::string>{"取消", "确认删除"}));
        EXPECT_EQ(PlatformAlertRecorder::shownAlerts().back().title, "确认删除好友?");
        ASSERT_TRUE(tapAlertButton("确认删除"));
        EXPECT_EQ(bar->state(), 0) << "the stranger bar shows at once";
        finishAnimations();
        EXPECT_EQ(bar->state(), c.stateAfter);
    }
    // A stranger's menu has no delete.
    screen->actionForDotBarItem();
    EXPECT_EQ(frontmostButtons(), (std::vector<std::string>{"举报", "取消"}));
    ASSERT_TRUE(tapAlertButton("取消"));
}

TEST_F(HomepageScreenTest, RelationNoticesForOtherUsersOrSayingRequestedChangeNothing) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "none");
    auto screen = open();
    auto bar = screen->bottomViewController();
    struct Case {
        const char* name;
        Json userInfo;
        bool asks;
    };
    const std::vector<Case> cases = {
        {"another user",
         {{ZUNFriendListChangedRemoteNotificationUserKey, "u-else"},
          {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}},
         false},
        {"requested",
         {{ZUNFriendListChangedRemoteNotificationUserKey, "u-owner"},
          {ZUNFriendListChangedRemoteNotificationRelationKey, "requested"}},
         false},
        {"the owner now a friend",
         {{ZUNFriendListChangedRemoteNotificationUserKey, "u-owner"},
          {ZUNFriendListChangedRemoteNotificationRelationKey, "friend"}},
         true},
        {"no user info", nullptr, true},
    };
    server.answer("GET", "/friends/relation/u-owner", Json{{"status", "ok"}, {"relation", "friend"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = requests("GET", "/friends/relation/u-owner");
        bar->setState(0);
        finishAnimations();
        NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName,
                                                                    std::make_shared<NSObject>(), c.userInfo);
        finishAnimations();
        EXPECT_EQ(requests("GET", "/friends/relation/u-owner"), before + (c.asks ? 1 : 0));
        EXPECT_EQ(bar->state(), c.asks ? 2 : 0);
    }
    // The bar's own notice is ignored.
    const auto before = requests("GET", "/friends/relation/u-owner");
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendListChangedRemoteNotificationName, bar,
                                                                nullptr);
    finishAnimations();
    EXPECT_EQ(requests("GET", "/friends/relation/u-owner"), before);
}

TEST_F(HomepageScreenTest, TheLastFlowerDisablesTheButtonAtOnceAndRaisesTheTotal) {
    homepageLogIn("u-me");
    flowers->setFlowers("u-me", 1);
    ZUNPresentManager::manager()->setFlowerCountForUser("u-me", 1);
    serve(homepageRecord("u-owner", 1, 0, 0), "friend");
    auto screen = open();
    auto bar = screen->bottomViewController();
    ASSERT_TRUE(bar->sendingFlowersButton()->isEnabled());
    ASSERT_TRUE(tapButton(bar->sendingFlowersButton()));
    EXPECT_FALSE(bar->sendingFlowersButton()->isEnabled()) << "disabled while the animation runs";
    EXPECT_EQ(screen->otherHomepageGame()->flowersTotal, 7);
    finishAnimations();
    EXPECT_EQ(flowers->received("u-owner"), 1);
    EXPECT_EQ(screen->otherHomepageGame()->flowersTotal, 8);
    EXPECT_EQ(screen->headerView()->flowerCountView()->lastValue(), 8);
}

TEST_F(HomepageScreenTest, AFlowerThatFinallyFailsIsTakenOffTheTotal) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "friend");
    ZUNPresentManager::manager()->setFlowerCountForUser("u-me", 5);
    auto screen = open();
    flowers->failNextSends(100);
    ASSERT_TRUE(tapButton(screen->bottomViewController()->sendingFlowersButton()));
    finishAnimations();
    finishAnimations();
    EXPECT_EQ(flowers->received("u-owner"), 0);
    EXPECT_EQ(ZUNPresentManager::manager()->flowerCount(), 5) << "the store gave the flower back";
    EXPECT_EQ(screen->otherHomepageGame()->flowersTotal, 7);
    EXPECT_EQ(screen->headerView()->flowerCountView()->lastValue(), 7);

    // A failure of a send made elsewhere does not touch this page's total.
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNPresentManager::kFlowerSendingFailedNotification, ZUNPresentManager::manager(),
        Json{{ZUNPresentManager::kFlowerSendingFailedSenderKey, "u-me"},
             {ZUNPresentManager::kFlowerSendingFailedReceiverKey, "u-owner"}});
    EXPECT_EQ(screen->otherHomepageGame()->flowersTotal, 7);
}

TEST_F(HomepageScreenTest, ReportingAsksForALoginFirst) {
    homepageLogOut();
    serve(homepageRecord("u-owner", 1, 0, 0));
    auto screen = open();
    screen->actionForDotBarItem();
    EXPECT_EQ(frontmostButtons(), (std::vector<std::string>{"举报", "取消"}));
    ASSERT_TRUE(tapAlertButton("举报"));
    finishAnimations();
    auto presented = screen->presentedViewController();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(presented);
    const bool reportShown =
        navigation && std::dynamic_pointer_cast<ZUNReportTableViewController>(navigation->topViewController());
    EXPECT_FALSE(reportShown) << "no report screen without a login";
}

TEST_F(HomepageScreenTest, ReportingWhenLoggedInOpensTheReportScreen) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0));
    auto screen = open();
    screen->actionForDotBarItem();
    ASSERT_TRUE(tapAlertButton("举报"));
    finishAnimations();
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(screen->presentedViewController());
    ASSERT_TRUE(navigation);
    auto report = std::dynamic_pointer_cast<ZUNReportTableViewController>(navigation->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reportType, "user");
    EXPECT_EQ(report->reportId, "u-owner");
}

TEST_F(HomepageScreenTest, TheOwnHomepageHasNeitherMenuNorBar) {
    struct Case {
        const char* name;
        bool loggedInAsOwner;
        bool share;
        std::size_t rightItems;
    };
    const std::vector<Case> cases = {
        {"own page with share data", true, true, 1},
        {"own page without share data", true, false, 0},
        {"logged out with share data", false, true, 2},
        {"logged out without share data", false, false, 1},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string owner = "u-owner" + std::to_string(++n);
        if (c.loggedInAsOwner) {
            homepageLogIn(owner);
        } else {
            homepageLogOut();
        }
        Json record = homepageRecord(owner, 1, 0, 0);
        if (c.share) record["share_data"] = {{"title", "主页"}, {"url", "http://127.0.0.1:1/u"}};
        serve(record, "none", owner);
        auto screen = open(owner);
        EXPECT_EQ(screen->bottomViewController() != nullptr, !c.loggedInAsOwner);
        EXPECT_EQ(screen->dotBarItem() != nullptr, !c.loggedInAsOwner);
        auto item = ownedNavigationItem(*screen);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->rightBarButtonItems().size(), c.rightItems);
        const CGFloat bottomGap =
            screen->view()->bounds().size.height - CGRectGetMaxY(screen->gameViewController()->view()->frame());
        EXPECT_DOUBLE_EQ(bottomGap,
                         c.loggedInAsOwner ? 0 : screen->bottomViewController()->view()->frame().size.height);
    }
}

TEST_F(HomepageScreenTest, LoggingInAsTheOwnerHidesTheBar) {
    homepageLogOut();
    serve(homepageRecord("u-owner", 1, 0, 0));
    auto screen = open();
    auto bar = screen->bottomViewController();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->view()->isHidden());
    EXPECT_EQ(bar->state(), 0);
    // A login as the owner through the login flow.
    ZUNLoginManager::manager()->loginDidFinishWithUser(std::make_shared<ZUNLoginUser>("u-owner", "d", "t"));
    runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_TRUE(bar->view()->isHidden());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(screen->gameViewController()->view()->frame()),
                     screen->view()->bounds().size.height);
    ZUNLoginManager::manager()->logout();
    runUntilIdle();
    window->layoutIfNeeded();
    EXPECT_FALSE(bar->view()->isHidden());
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(bar->view()->frame()), screen->view()->bounds().size.height);
}

TEST_F(HomepageScreenTest, TheVoiceBubblesFollowThePlayback) {
    FakeHTTPServer clips;
    auto media = FakeHTTPMedia::make(MediaFixtures::aacClip(1), "audio/mp4");
    auto screen = openWithVoice(clips, media, "/voice/owner.m4a", 59.9);
    auto allOf = [&](long type, const std::string& tips) { return everyBubbleShows(*screen, type, tips); };
    ASSERT_TRUE(allOf(ZUNVoiceBubbleView::kTypePlay, "59\""));

    ASSERT_TRUE(tapButton(screen->headerView()->voiceBubbleView()));
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypeLoading, "59\"")) << "fetching";
    ASSERT_TRUE(runUntil([&] { return screen->voiceProgressState() == 1; }, 10));
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypeStop, "0\"")) << "playing counts up";
    ASSERT_TRUE(runUntil([&] { return requests("POST", "/user-info/u-owner/audio/play-records/") == 1; }));
    EXPECT_TRUE(advanceUntil([&] { return screen->voiceProgressState() == 2; }, 3, 0.5));
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypePlay, "59\"")) << "at rest with the full length";
    EXPECT_EQ(requests("POST", "/user-info/u-owner/audio/play-records/"), 1u) << "one play record per playback";

    // A tap while playing stops it.
    ASSERT_TRUE(tapButton(screen->headerView()->voiceBubbleView()));
    ASSERT_TRUE(runUntil([&] { return screen->voiceProgressState() == 1; }, 10));
    ASSERT_TRUE(tapButton(screen->headerView()->voiceBubbleView()));
    runUntilIdle();
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypePlay, "59\""));
    EXPECT_NE(screen->voiceProgressState(), 1);
}

// A tap on the posts tab's bubble while the clip is still on its way (the
// player's state 0) puts every bubble back at rest with the full length but
// leaves the fetch alone: once the clip is in, it plays.
TEST_F(HomepageScreenTest, ATapWhileTheClipIsFetchedRestsTheBubblesAndLeavesTheFetch) {
    FakeHTTPServer clips;
    auto media = FakeHTTPMedia::make(MediaFixtures::aacClip(1), "audio/mp4");
    media->setByteBudget(0);
    auto screen = openWithVoice(clips, media, "/voice/slow.m4a", 12.5);
    auto allOf = [&](long type, const std::string& tips) { return everyBubbleShows(*screen, type, tips); };
    ASSERT_TRUE(tapButton(screen->headerViewForTab(0)->twolineControlRight()));
    ASSERT_EQ(screen->currentTab(), 2);
    window->layoutIfNeeded();
    auto bubble = screen->headerViewForTab(2)->voiceBubbleView();

    ASSERT_TRUE(tapButton(bubble));
    ASSERT_TRUE(clips.waitForRequests(1));
    EXPECT_EQ(screen->voiceProgressState(), 0);
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypeLoading, "12\"")) << "fetching";

    ASSERT_TRUE(tapButton(bubble));
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypePlay, "12\"")) << "the tap rests every bubble";
    EXPECT_EQ(screen->voiceProgressState(), 0) << "the player reported nothing new";

    media->setByteBudget(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return screen->voiceProgressState() == 1; }, 10)) << "the fetch went on and plays";
    EXPECT_TRUE(allOf(ZUNVoiceBubbleView::kTypeStop, "0\""));
    EXPECT_EQ(clips.requestCount(), 1u) << "nothing was fetched again";
}

TEST_F(HomepageScreenTest, PrivateMessageOpensTheChatByNameAndLoggedOutAsksForALogin) {
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "friend");
    auto screen = open();
    ASSERT_TRUE(tapButton(screen->bottomViewController()->sendingPrivateMessageButton()));
    finishAnimations();
    auto chat = std::dynamic_pointer_cast<ZUNUnavailableScreenViewController>(nav->topViewController());
    ASSERT_TRUE(chat) << "the chat page is not registered here: its visible placeholder opens";
    EXPECT_EQ(chat->screenClassName(), "ZUNChatViewController");

    // Logged out: the flower button asks for a login first and sends nothing.
    homepageLogOut();
    serve(homepageRecord("u-owner2", 1, 0, 0), "none", "u-owner2");
    auto stranger = open("u-owner2");
    ASSERT_TRUE(tapButton(stranger->bottomViewController()->sendingFlowersButton()));
    finishAnimations();
    EXPECT_EQ(flowers->sendCount("u-owner2"), 0u);
    EXPECT_EQ(nav->topViewController(), stranger);
}

// Once the homepage has the owner's profile, the chat opens with it (and
// so is named at once), not with the id alone.
TEST_F(HomepageScreenTest, PrivateMessageHandsTheChatTheOwnersProfile) {
    Json opened;
    ZUNScreenRegistry::registerScreen("ZUNChatViewController", [&](const Json& arguments) {
        opened = arguments;
        return std::make_shared<UIViewController>();
    });
    homepageLogIn("u-me");
    serve(homepageRecord("u-owner", 1, 0, 0), "friend");
    auto screen = open();
    ASSERT_TRUE(tapButton(screen->bottomViewController()->sendingPrivateMessageButton()));
    finishAnimations();
    EXPECT_EQ(opened.value("user_id", ""), "u-owner");
    ASSERT_TRUE(opened.contains("userInfo")) << opened.dump();
    EXPECT_EQ(opened["userInfo"].value("_id", ""), "u-owner");
    EXPECT_EQ(opened["userInfo"].value("nickname", ""), "Owner u-owner");
}

TEST_F(HomepageScreenTest, TheRegistryOpensTheHomepageByName) {
    ZUNHomepageScreens::registerScreens();
    auto made =
        ZUNScreenRegistry::make("ZUNOthersHomepageViewController", Json{{"user_id", "u-7"}, {"priorAlbum", true}});
    auto screen = std::dynamic_pointer_cast<Screen>(made);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->otherUserID, "u-7");
    EXPECT_TRUE(screen->priorAlbum);
    EXPECT_FALSE(ZUNScreenRegistry::make("ZUNOthersHomepageViewController", Json{{"user_id", ""}}));
    EXPECT_FALSE(ZUNScreenRegistry::make("ZUNOthersHomepageViewController", Json{{"user_id", 7}}));
    EXPECT_TRUE(ZUNScreenRegistry::make("ZUNPrivacyViewController", Json{{"style", "grouped"}}));
}

}  // namespace
