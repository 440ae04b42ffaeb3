// The diamond-to-flower exchange screen with its views and its bar's exchange
// state, against the strict diamond and flower routes of the fake application
// server: the offer, the choice on the segmented slider, purchases and what
// each refusal or failure leads to.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeDiamondRoutes.h"
#include "FakeFlowerRoutes.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Loading/ZUNSpinningAnimationView.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/Assets/ZUNUserAssetManager.h"
#include "Sections/Presents/Assets/ZUNUserAssetModel.h"
#include "Sections/Presents/Exchange/ZUNBottomButtonExchangeState.h"
#include "Sections/Presents/Exchange/ZUNEarnDiamondViewController.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerHeadView.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerMiddleView.h"
#include "Sections/Presents/Exchange/ZUNExchangeFlowerViewController.h"
#include "Sections/Presents/Exchange/ZUNExchangeSlider.h"
#include "Sections/Presents/Exchange/ZUNTwoLineView.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

using ExchangeScreen = ZUNExchangeFlowerViewController;

// The app's window, where alerts are presented from.
class ExchangeTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

class ExchangeFlowerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        diamonds = std::make_unique<FakeDiamondRoutes>(server, flowers.get());
        flowers->addUser("u-me", 3);
        diamonds->addUser("u-me", 100, 5);
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        delegate = std::make_shared<ExchangeTestAppDelegate>();
        delegate->mainWindow = window;
        UIApplication::sharedApplication()->setDelegate(delegate);
    }
    void TearDown() override {
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }
    void logIn() {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d-u-me", "t-u-me"));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = "u-me";
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        ZUNUserAssetManager::manager()->updateWhenUserChange();
        ASSERT_TRUE(settle([] { return true; }));
    }
    std::shared_ptr<ExchangeScreen> open() {
        auto screen = std::make_shared<ExchangeScreen>();
        navigation = UINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        navigation->pushViewController(screen, false);
        runUntilIdle();
        EXPECT_TRUE(settle([] { return true; }));
        window->layoutIfNeeded();
        return screen;
    }
    // The slider dragged to a count and released.
    static void choose(const std::shared_ptr<ExchangeScreen>& screen, float value) {
        const auto slider = screen->middleView()->slider();
        slider->setValue(value);
        slider->valueChanged();
        slider->touchUp();
    }
    // A tap on the bar's button, through the spinner's start, the request and its end.
    bool exchange(const std::shared_ptr<ExchangeScreen>& screen) {
        if (!PlatformTouchSimulator::tap(screen->bottomView()->button())) return false;
        advance(0.8);
        if (!settle([] { return true; })) return false;
        advance(1.0);
        return settle([] { return true; });
    }
    static std::string price(const std::shared_ptr<ExchangeScreen>& screen) {
        const auto text = screen->middleView()->priceAttributeString();
        return text ? text->string() : "";
    }
    static std::string hud() { return ZUNProgressHUD::currentStatus().value_or(""); }
    std::size_t infoRequests() const { return diamonds->count("GET", FakeDiamondRoutes::kPurchasePath); }

    std::unique_ptr<FakeFlowerRoutes> flowers;
    std::unique_ptr<FakeDiamondRoutes> diamonds;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
    std::shared_ptr<ExchangeTestAppDelegate> delegate;
};

TEST(ExchangeFlowerInfoTest, TheOfferReadsTheAnswerAndNeverAllowsBelowZero) {
    struct Case {
        const char* name;
        Json answer;
        bool mapped;
        std::int64_t limit;
        std::int64_t price;
    };
    const Case cases[] = {
        {"an offer", {{"price", 10}, {"purchase_limit", 5}}, true, 5, 10},
        {"sold out", {{"price", 10}, {"purchase_limit", 0}}, true, 0, 10},
        {"no allowance given", {{"price", 10}}, true, 0, 10},
        {"a negative allowance", {{"price", 10}, {"purchase_limit", -3}}, true, 0, 10},
        {"an allowance that is text", {{"price", 10}, {"purchase_limit", "5"}}, true, 0, 10},
        {"not an object", Json::array({1, 2}), false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto info = ZUNExchangeFlowerInfo::fromJSON(c.answer);
        ASSERT_EQ(info != nullptr, c.mapped);
        if (!info) continue;
        EXPECT_EQ(info->limit, c.limit);
        EXPECT_EQ(info->price, c.price);
    }
}

TEST(ExchangeSliderTest, CountsAreWholeAndNeverBelowOne) {
    const auto slider = ZUNExchangeSlider::slider();
    std::vector<std::int64_t> reported;
    slider->actionForValueChanged = [&](std::int64_t count) { reported.push_back(count); };
    struct Case {
        float value;
        std::int64_t reported;
        float snapped;
    };
    const Case cases[] = {{0, 1, 1}, {0.4f, 1, 1}, {2.4f, 2, 2}, {2.5f, 3, 3}, {8, 8, 8}, {12, 8, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        reported.clear();
        slider->setValue(c.value);
        slider->valueChanged();
        ASSERT_EQ(reported.size(), 1u);
        EXPECT_EQ(reported[0], c.reported);
        slider->touchUp();
        EXPECT_FLOAT_EQ(slider->value(), c.snapped);
    }
}

TEST(ExchangeMiddleViewTest, TheAllowanceShapesTheSliderAndThePriceLine) {
    ZUNExchangeFlowerMiddleView middle;
    struct Case {
        std::int64_t segments;
        std::uint64_t shown;
    };
    for (const Case c : {Case{5, 5}, Case{1, 1}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.segments);
        middle.setCountOfSegment(c.segments);
        EXPECT_EQ(middle.slider()->countOfSegment(), c.shown);
        EXPECT_FLOAT_EQ(middle.slider()->maximumValue(), static_cast<float>(c.shown));
        EXPECT_EQ(middle.slider()->minimumTrackImage() != nullptr, c.shown > 0);
    }
    // The tracks' image views read unscaled: the filled one from the left,
    // the empty one from the right.
    const auto slider = ZUNExchangeSlider::slider();
    std::vector<UIViewContentMode> modes;
    for (const auto& view : slider->subviews()) {
        auto track = std::dynamic_pointer_cast<UIImageView>(view);
        if (track && track->image() == slider->minimumTrackImage()) {
            EXPECT_EQ(track->contentMode(), UIViewContentModeLeft);
        }
        if (track && track->image() == slider->maximumTrackImage()) {
            EXPECT_EQ(track->contentMode(), UIViewContentModeRight);
        }
        if (track) modes.push_back(track->contentMode());
    }
    EXPECT_EQ(modes.size(), 2u);
    struct Price {
        std::int64_t flowers;
        std::int64_t diamonds;
        const char* line;
    };
    for (const Price p : {Price{3, 30, "3朵鲜花，花费30钻石"}, Price{0, 30, ""}, Price{2, 0, ""}}) {
        middle.setCountOfFlower(p.flowers);
        middle.setCountOfDiamond(p.diamonds);
        const auto text = middle.priceAttributeString();
        EXPECT_EQ(text ? text->string() : "", p.line);
    }
}

// Allowance 5 at 10 diamonds with 100 diamonds: three flowers, then the
// remaining two, which sells today out.
TEST_F(ExchangeFlowerTest, PurchasesLowerTheAllowanceUntilItIsSoldOut) {
    logIn();
    const auto screen = open();
    const auto middle = screen->middleView();
    EXPECT_EQ(middle->limitString(), "今日可兑5朵鲜花");
    EXPECT_EQ(middle->slider()->countOfSegment(), 5u);
    EXPECT_EQ(price(screen), "1朵鲜花，花费10钻石");
    EXPECT_EQ(screen->headView()->myDiamondView()->desc(), "100");
    EXPECT_EQ(screen->headView()->digitLabelView()->currentValue(), 3);
    EXPECT_FALSE(screen->bottomView()->isHidden());
    EXPECT_TRUE(screen->bottomView()->button()->isEnabled());

    choose(screen, 3.2f);
    EXPECT_EQ(price(screen), "3朵鲜花，花费30钻石");
    ASSERT_TRUE(exchange(screen));
    EXPECT_EQ(diamonds->diamonds("u-me"), 70);
    EXPECT_EQ(screen->flownFlowers(), 3);
    EXPECT_EQ(screen->headView()->myDiamondView()->desc(), "70");
    EXPECT_EQ(middle->limitString(), "今日可兑2朵鲜花");
    EXPECT_EQ(middle->slider()->countOfSegment(), 2u);
    EXPECT_FLOAT_EQ(middle->slider()->value(), 1);
    EXPECT_EQ(price(screen), "1朵鲜花，花费10钻石");
    advance(1);
    runUntilIdle();
    EXPECT_EQ(screen->headView()->digitLabelView()->lastValue(), 6);

    choose(screen, 2);
    ASSERT_TRUE(exchange(screen));
    EXPECT_EQ(diamonds->diamonds("u-me"), 50);
    EXPECT_EQ(screen->flownFlowers(), 5);
    EXPECT_TRUE(middle->isNoExchangeFlower());
    EXPECT_FALSE(middle->noExchangeLabel()->isHidden());
    EXPECT_EQ(middle->noExchangeLabel()->text(), ZUNExchangeFlowerMiddleView::kNoExchangeText);
    EXPECT_TRUE(middle->slider()->isHidden());
    EXPECT_TRUE(screen->bottomView()->isHidden());
    EXPECT_EQ(diamonds->purchaseCount(), 2u);
}

TEST_F(ExchangeFlowerTest, ANegativeAllowanceIsSoldOut) {
    diamonds->setLimit("u-me", -2);
    logIn();
    const auto screen = open();
    EXPECT_EQ(screen->exchangeFlowerInfo()->limit, 0);
    EXPECT_TRUE(screen->middleView()->isNoExchangeFlower());
    EXPECT_TRUE(screen->bottomView()->isHidden());
}

// Too few diamonds on the device: nothing is sent; "好的" picks what they buy.
TEST_F(ExchangeFlowerTest, TooFewDiamondsAskBeforeSending) {
    struct Case {
        std::int64_t diamonds;
        float chosen;
        std::int64_t offered;
    };
    for (const Case c : {Case{25, 4, 2}, Case{5, 3, 1}}) {
        SCOPED_TRACE(c.diamonds);
        diamonds->setDiamonds("u-me", c.diamonds);
        logIn();
        const auto screen = open();
        choose(screen, c.chosen);
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->bottomView()->button()));
        runUntilIdle();
        const auto alert = PlatformAlertRecorder::frontmostAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->alertRecord().title, ExchangeScreen::kAlertTitle);
        EXPECT_EQ(alert->alertRecord().message, ExchangeScreen::kAlertMessage);
        advance(0.5);  // the alert's presentation
        ASSERT_TRUE(PlatformAlertRecorder::tapButtonAtIndex(0));
        advance(0.5);
        EXPECT_EQ(screen->middleView()->countOfFlower(), c.offered);
        EXPECT_EQ(screen->middleView()->countOfDiamond(), c.offered * 10);
        EXPECT_FLOAT_EQ(screen->middleView()->slider()->value(), static_cast<float>(c.offered));
        EXPECT_TRUE(screen->middleView()->slider()->isEnabled());
    }
    EXPECT_EQ(diamonds->purchaseCount(), 0u);
}

// Every failure says what it was: refusals before any request give their own
// cause, offers that changed are loaded again, other failures keep the choice.
TEST_F(ExchangeFlowerTest, FailuresAreReportedByTheirRealCause) {
    enum class Cause { LoggedOut, NoNetwork, PriceChanged, Busy };
    struct Case {
        const char* name;
        Cause cause;
        const char* status;   // what the state reports
        bool reloads;         // the offer is asked for again
        const char* message;  // the HUD afterwards
    };
    const Case cases[] = {
        {"logged out", Cause::LoggedOut, ZUNBottomButtonExchangeState::kStatusNotLoggedIn, false,
         ZUNUserAssetManager::kNotLoggedInMessage},
        {"no network", Cause::NoNetwork, ZUNBottomButtonExchangeState::kStatusNoNetwork, false,
         "最遥远的距离，就是没有网络"},
        {"the price changed", Cause::PriceChanged, "price error", true, ""},
        {"the server is busy", Cause::Busy, "busy", false, FakeDiamondRoutes::kBusyMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diamonds->setPrice(10);
        diamonds->setDiamonds("u-me", 100);
        ZUNProgressHUD::dismiss();
        advance(1);
        logIn();
        const auto screen = open();
        choose(screen, 2);
        std::optional<std::string> reported;
        const auto state = screen->exchangeState();
        const auto screenEnd = state->endHandleAction;
        state->endHandleAction = [&](bool success, const std::optional<std::string>& status,
                                     const std::optional<std::string>& message) {
            EXPECT_FALSE(success);
            reported = status;
            screenEnd(success, status, message);
        };
        switch (c.cause) {
            case Cause::LoggedOut:
                ZUNLoginManager::manager()->setCurrentUser(nullptr);
                break;
            case Cause::NoNetwork:
                PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
                runUntilIdle();
                break;
            case Cause::PriceChanged:
                diamonds->setPrice(12);
                break;
            case Cause::Busy:
                diamonds->failNextPurchases(1);
                break;
        }
        const auto asked = infoRequests();
        ASSERT_TRUE(PlatformTouchSimulator::tap(screen->bottomView()->button()));
        advance(0.8);
        ASSERT_TRUE(settle([] { return true; }));
        EXPECT_EQ(reported, c.status);
        advance(0.6);
        ASSERT_TRUE(settle([] { return true; }));
        EXPECT_EQ(infoRequests() > asked, c.reloads);
        if (!c.reloads) {
            EXPECT_EQ(hud(), c.message);
            EXPECT_EQ(screen->middleView()->countOfFlower(), 2);
        } else {
            EXPECT_EQ(price(screen), "1朵鲜花，花费12钻石");
        }
        EXPECT_TRUE(screen->middleView()->slider()->isEnabled());
        // Nothing was bought: the diamonds are all there.
        EXPECT_EQ(ZUNUserAssetManager::manager()->countOfAsset(ZUNUserAssetTypeDiamond), 100);
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        runUntilIdle();
    }
    EXPECT_EQ(diamonds->diamonds("u-me"), 100);
}

TEST_F(ExchangeFlowerTest, AFailedOfferLoadRetriesOnTap) {
    logIn();
    server.setFailure("GET", FakeDiamondRoutes::kPurchasePath, FakeApplicationServer::Failure::ServerErrorHTML);
    const auto screen = open();
    EXPECT_EQ(screen->loadingView()->status(), ZUNLoadingView::Failed);
    EXPECT_TRUE(screen->bottomView()->isHidden());
    server.setFailure("GET", FakeDiamondRoutes::kPurchasePath, FakeApplicationServer::Failure::None);
    screen->loadingViewDidTap(*screen->loadingView());
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(screen->middleView()->limitString(), "今日可兑5朵鲜花");
    EXPECT_FALSE(screen->bottomView()->isHidden());
}

}  // namespace

namespace {

TEST_F(ExchangeFlowerTest, TheDiamondTasksPageOpensByItsNameUnderItsTitle) {
    ZUNEarnDiamondViewController::registerScreen();
    auto page = ZUNScreenRegistry::make(ZUNEarnDiamondViewController::kScreenName,
                                        Json{{"url", "html://html/ps/html/diamond_task.html"}});
    ASSERT_TRUE(std::dynamic_pointer_cast<ZUNEarnDiamondViewController>(page));
    navigation = UINavigationController::initWithRootViewController(page);
    window->setRootViewController(navigation);
    runUntilIdle();
    EXPECT_EQ(page->title(), std::optional<std::string>("钻石任务"));
}

}  // namespace
