#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeEncounterRoutes.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Friends/FindFriends/Match/ZUNFriendMatchedViewController.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendProfileServices.h"
#include "Sections/Friends/FindFriends/Page/ZUNFindFriendViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendCorrelationViewController.h"
#include "Sections/Shared/Friends/FindFriends/Cards/ZUNFriendLoadingStateCardView.h"
#include "Sections/Shared/Friends/FindFriends/Model/ZUNFriendCorrelationModel.h"
#include "Support/Indicators/ShimmeringView.h"

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

class FindFriendPage : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        ZUNFindFriendViewController::registerScreen();
        // A profile complete enough for friend finding.
        auto me = std::make_shared<ZUNUserInfoModel>();
        me->userId = "me";
        me->nickname = "我";
        me->gender = "male";
        me->setAvatarURL(NSURL::URLWithString("http://127.0.0.1:9/me.jpg"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(me);
    }

    // Opens the page from the registry (as every opener does), demonstration
    // already seen unless asked for.
    std::shared_ptr<ZUNFindFriendViewController> open(const Json& arguments = Json{{"from", "iOS_friends_menu"}},
                                                      bool firstVisit = false) {
        if (!firstVisit)
            NSUserDefaults::standardUserDefaults()->setBool(true, ZUNFindFriendViewController::kGuidanceKey);
        auto page = std::dynamic_pointer_cast<ZUNFindFriendViewController>(
            ZUNScreenRegistry::make("ZUNFindFriendViewController", arguments));
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        return page;
    }

    bool loaded(const std::shared_ptr<ZUNFindFriendViewController>& page) {
        return runUntil([&] { return page->loadingState() >= ZUNFindFriendLoadingStateFailed; }, 10);
    }

    static std::optional<std::string> userAtTop(const std::shared_ptr<ZUNFindFriendViewController>& page) {
        const auto& deck = page->deckView();
        for (const auto& child : page->childViewControllers()) {
            auto card = std::dynamic_pointer_cast<ZUNFriendCorrelationViewController>(child);
            if (card && card->isViewLoaded() && card->view() == deck->contentViewAtIndex(deck->currentCardIndex()))
                return card->model() && card->model()->user ? card->model()->user->userId : std::nullopt;
        }
        return std::nullopt;
    }

    // Flings the top card off to the right, as a finger would.
    void pass(const std::shared_ptr<ZUNFindFriendViewController>& page) {
        const auto& deck = page->deckView();
        const CGPoint grab = deck->convertPoint(deck->cardAnchorCenter(), nullptr);
        PlatformTouchSimulator touch(window);
        touch.down(grab);
        advance(0.125);
        touch.move(CGPointMake(grab.x + 16, grab.y));
        advance(0.125);
        touch.move(CGPointMake(grab.x + 200, grab.y));
        advance(0.0625);
        touch.move(CGPointMake(grab.x + 200, grab.y));
        touch.up();
        advance(1);
    }

    FakeEncounterRoutes routes{server};
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UINavigationController> navigation;
};

}  // namespace

TEST_F(FindFriendPage, EachOpenerAsksForTheDaysCardsOnceWithWhatItGave) {
    struct Case {
        const char* name;
        Json arguments;
        Query query;
    };
    const Case cases[] = {
        {"a menu",
         {{"game_code", nullptr}, {"user_id", nullptr}, {"from", "iOS_friends_menu"}},
         {{"from", "iOS_friends_menu"}}},
        {"the discovery feed",
         {{"game_code", nullptr}, {"user_id", "u7"}, {"from", "discovery"}},
         {{"user_id", "u7"}, {"from", "discovery"}}},
        {"an entry",
         {{"game_code", "g10"}, {"user_id", "u7"}, {"from", "zone"}},
         {{"user_id", "u7"}, {"game_code", "g10"}, {"from", "zone"}}},
        {"an entry without parameters", {{"game_code", nullptr}, {"user_id", nullptr}, {"from", nullptr}}, {}},
    };
    routes.setCards(FakeEncounterRoutes::cards(0, 3));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = routes.cardQueries().size();
        auto page = open(c.arguments);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->title(), "求交往");
        ASSERT_TRUE(loaded(page));
        EXPECT_EQ(page->loadingState(), ZUNFindFriendLoadingStateFinished);
        const auto queries = routes.cardQueries();
        ASSERT_EQ(queries.size(), before + 1);
        // The order of the items is the request layer's.
        auto asked = queries.back();
        auto expected = c.query;
        std::sort(asked.begin(), asked.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(asked, expected);
        // The first user is asked for once only.
        EXPECT_EQ(page->firstUserId(), std::nullopt);
        runUntilIdle();
        advance(1);
        EXPECT_EQ(userAtTop(page), "u0");
        // Coming back to the page asks nothing more.
        navigation->pushViewController(std::make_shared<UIViewController>(), false);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
        EXPECT_EQ(routes.cardQueries().size(), before + 1);
    }
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(FindFriendPage, AFailedLoadShowsRetryOnTheLoadingCardAndARetryDealsTheCards) {
    routes.setCards(FakeEncounterRoutes::cards(0, 2));
    server.setFailure("GET", FakeEncounterRoutes::kCardsPath, FakeApplicationServer::Failure::ServerErrorHTML);
    auto page = open();
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->loadingState(), ZUNFindFriendLoadingStateFailed);
    runUntilIdle();
    advance(1);
    const auto& deck = page->deckView();
    auto loading = std::dynamic_pointer_cast<ZUNFriendLoadingStateCardView>(deck->contentViewAtIndex(0));
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->retryButton()->isHidden());
    EXPECT_FALSE(loading->loadingShimmeringView()->isShimmering());
    // The buttons stay away; the deck goes on dealing loading cards.
    EXPECT_TRUE(page->data().empty());
    EXPECT_GT(page->buttonContainerView()->center().y, page->view()->bounds().size.height);

    server.setFailure("GET", FakeEncounterRoutes::kCardsPath, FakeApplicationServer::Failure::None);
    loading->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(page->loadingState(), ZUNFindFriendLoadingStateLoading);
    ASSERT_TRUE(runUntil([&] { return page->loadingState() == ZUNFindFriendLoadingStateFinished; }, 10));
    advance(1);
    EXPECT_EQ(routes.cardQueries().size(), 2u);
    EXPECT_EQ(userAtTop(page), "u0");
    // Only the real cards stay on the table.
    EXPECT_EQ(deck->cards().size(), 2u);
    EXPECT_LT(page->buttonContainerView()->center().y, page->view()->bounds().size.height);
}

TEST_F(FindFriendPage, CardsArrivingAfterLoadingCardsWereFlickedAwayStartAtTheCardOnTop) {
    routes.setCards(FakeEncounterRoutes::cards(0, 3));
    server.holdRoute("GET", FakeEncounterRoutes::kCardsPath);  // the cards come after the flicks
    auto page = open();
    runUntilIdle();
    advance(1);
    ASSERT_EQ(page->loadingState(), ZUNFindFriendLoadingStateLoading);
    const auto& deck = page->deckView();
    // An open-ended deck of shining loading cards, which pass freely.
    auto loading = std::dynamic_pointer_cast<ZUNFriendLoadingStateCardView>(deck->contentViewAtIndex(0));
    ASSERT_TRUE(loading);
    EXPECT_TRUE(loading->loadingShimmeringView()->isShimmering());
    pass(page);
    pass(page);
    EXPECT_EQ(deck->currentCardIndex(), 2);
    ASSERT_EQ(page->loadingState(), ZUNFindFriendLoadingStateLoading) << "the answer came too early";

    server.releaseRoute("GET", FakeEncounterRoutes::kCardsPath);
    ASSERT_TRUE(loaded(page));
    advance(1);
    std::vector<NSInteger> indexes;
    for (const auto& [index, card] : page->data()) indexes.push_back(index);
    EXPECT_EQ(indexes, (std::vector<NSInteger>{2, 3, 4}));
    EXPECT_EQ(page->maximumDataCursor(), 5);
    EXPECT_EQ(userAtTop(page), "u0");
    EXPECT_EQ(deck->cards().size(), 3u);
}

TEST_F(FindFriendPage, PassingSendsDislikesForUnlikedCardsAndTheLastCardRevealsDealingAgain) {
    routes.setCards(FakeEncounterRoutes::cards(0, 2, "location"));
    auto page = open();
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    advance(1);
    EXPECT_TRUE(page->loadingEndView()->isHidden() || page->loadingEndView()->superview() == nullptr);

    pass(page);
    ASSERT_TRUE(runUntil([&] { return !routes.marks().empty(); }, 10));
    EXPECT_EQ(routes.marks(),
              (std::vector<std::pair<std::string, std::string>>{{FakeEncounterRoutes::dislikePath("u0"), "location"}}));
    // One card left: the placeholder waits behind the deck.
    ASSERT_TRUE(page->loadingEndView()->superview());
    EXPECT_FALSE(page->loadingEndView()->isHidden());
    EXPECT_EQ(page->view()->subviews().front(), page->loadingEndView());
    EXPECT_EQ(page->loadingEndView()->button()->titleForState(UIControlStateNormal), "重新浏览今日精选");

    // Like the last card, then pass it: no dislike for a liked card.
    page->wantToMeetButtonTouched();
    advance(2);
    EXPECT_FALSE(page->chatButton()->isHidden());
    EXPECT_TRUE(page->wantToMeetButton()->isHidden());
    pass(page);
    ASSERT_TRUE(runUntil([&] { return routes.marks().size() == 2; }, 10));
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(routes.marks().size(), 2u);
    EXPECT_EQ(routes.marks().back(),
              (std::pair<std::string, std::string>{FakeEncounterRoutes::likePath("u1"), "location"}));
    EXPECT_TRUE(page->data().empty());
    advance(1);
    EXPECT_GT(page->buttonContainerView()->center().y, page->view()->bounds().size.height);

    // Dealing again brings both back; the liked one stays liked.
    page->reloadData();
    advance(2);
    EXPECT_EQ(page->data().size(), 2u);
    EXPECT_EQ(userAtTop(page), "u0");
    EXPECT_TRUE(page->data().at(1)->liked());
    EXPECT_EQ(routes.refused, 0);
}

TEST_F(FindFriendPage, AnAnswerWithoutCardsSlidesTheButtonsAwayAndShowsThePlaceholder) {
    routes.setCards(Json::array());
    auto page = open();
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    advance(2);
    EXPECT_EQ(page->loadingState(), ZUNFindFriendLoadingStateFinished);
    EXPECT_TRUE(page->deckView()->cards().empty());
    EXPECT_FALSE(page->loadingEndView()->isHidden());
    EXPECT_GT(page->buttonContainerView()->center().y, page->view()->bounds().size.height);
    // Dealing again has nothing to deal; the placeholder stays.
    page->reloadData();
    advance(1);
    EXPECT_TRUE(page->deckView()->cards().empty());
    EXPECT_FALSE(page->loadingEndView()->isHidden());
}

TEST_F(FindFriendPage, LikingAUserWhoLikedMeFirstPresentsTheMatchWithItsCountdown) {
    Json cards =
        Json::array({FakeEncounterRoutes::card("u0", "empty", true), FakeEncounterRoutes::card("u1", "empty")});
    routes.setCards(cards);
    auto page = open();
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    advance(1);
    page->wantToMeetButtonTouched();
    auto match = std::dynamic_pointer_cast<ZUNFriendMatchedViewController>(page->presentedViewController());
    ASSERT_TRUE(match);
    EXPECT_TRUE(match->countingDown());
    EXPECT_EQ(match->matchedUser()->userId, "u0");
    ASSERT_TRUE(runUntil([&] { return !routes.marks().empty(); }, 10));
    EXPECT_EQ(routes.marks(),
              (std::vector<std::pair<std::string, std::string>>{{FakeEncounterRoutes::likePath("u0"), "empty"}}));
    EXPECT_TRUE(page->data().at(0)->liked());
}

TEST_F(FindFriendPage, WithoutNetworkNeitherALikeNorAPassOfAnUnlikedCardHappens) {
    routes.setCards(FakeEncounterRoutes::cards(0, 2));
    auto page = open();
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    advance(1);
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    runUntilIdle();
    page->wantToMeetButtonTouched();
    pass(page);
    advance(3);
    EXPECT_EQ(page->deckView()->currentCardIndex(), 0);
    EXPECT_FALSE(page->data().at(0)->liked());
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(routes.marks().empty());
}

TEST_F(FindFriendPage, AFirstVisitDemonstratesTheDeckOnceAndRefusesFlingsUntilThen) {
    routes.setCards(FakeEncounterRoutes::cards(0, 4));
    auto page = open(Json{{"from", "iOS_friends_menu"}}, true);
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    // The deck comes in from its third card.
    EXPECT_EQ(page->deckView()->currentCardIndex(), 2);
    EXPECT_TRUE(page->duringGuidance());
    advance(6);
    EXPECT_FALSE(page->duringGuidance());
    EXPECT_EQ(page->deckView()->currentCardIndex(), 0);
    EXPECT_EQ(userAtTop(page), "u0");
    EXPECT_FALSE(
        NSUserDefaults::standardUserDefaults()->objectForKey(ZUNFindFriendViewController::kGuidanceKey).is_null());
}

// A profile that lacks what finding friends needs: liking a stranger presents
// the completion page my space makes; going on closes it, leaving closes it
// and the page.
TEST_F(FindFriendPage, AnIncompleteProfilePresentsTheCompletionPageWhoseCallbacksCloseIt) {
    std::function<void()> findFriend, quit;
    auto& services = ZUNFindFriendProfileServices::shared();
    const auto saved = services.makeCompletionPage;
    services.makeCompletionPage = [&](std::function<void()> onFind, std::function<void()> onQuit) {
        findFriend = std::move(onFind);
        quit = std::move(onQuit);
        return std::make_shared<UIViewController>();
    };
    auto me = std::make_shared<ZUNUserInfoModel>();
    me->userId = "me";
    me->isDefaultNickname = true;
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(me);
    routes.setCards(Json::array({FakeEncounterRoutes::card("u0", "empty"), FakeEncounterRoutes::card("u1", "empty")}));
    auto root = std::make_shared<UIViewController>();
    auto page = open();
    navigation->setViewControllers({root, page}, false);
    ASSERT_TRUE(loaded(page));
    runUntilIdle();
    advance(1);

    for (const bool leaving : {false, true}) {
        SCOPED_TRACE(leaving ? "quit" : "find friend");
        page->wantToMeetButtonTouched();
        ASSERT_TRUE(page->presentedViewController());
        ASSERT_TRUE(findFriend && quit);
        advance(1);  // the page is on screen
        runUntilIdle();
        (leaving ? quit : findFriend)();
        advance(1);
        runUntilIdle();
        EXPECT_FALSE(page->presentedViewController());
        EXPECT_EQ(navigation->topViewController(), leaving ? root : page);
    }
    EXPECT_TRUE(routes.marks().empty());  // nobody was liked
    services.makeCompletionPage = saved;
}
