// The asset model's update transactions on their own, and the asset manager
// against the strict diamond routes of the fake application server: counts
// from the profile and the server, the diamond login reward, and buying
// flowers with diamonds (what is refused, and why).
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "FakeDiamondRoutes.h"
#include "FakeFlowerRoutes.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Presents/Assets/ZUNUserAssetManager.h"
#include "Sections/Presents/Assets/ZUNUserAssetModel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

std::shared_ptr<ZUNUserAssetModel> modelOf(const std::string& userId) {
    auto model = std::make_shared<ZUNUserAssetModel>();
    model->user = std::make_shared<ZUNUserInfoModel>();
    model->user->userId = userId;
    return model;
}

// The asset types announced, in order.
struct ChangeRecorder {
    std::vector<std::int64_t> types;
    std::shared_ptr<NSObject> token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNUserAssetModel::kChangedNotification, nullptr, nullptr, [this](const NSNotification& note) {
            types.push_back(note.userInfo()[ZUNUserAssetModel::kChangedNotificationUserAssetTypeKey].get<int>());
        });
    ~ChangeRecorder() { NSNotificationCenter::defaultCenter()->removeObserver(token); }
};

class UserAssetModelTest : public PlatformTest {};

TEST_F(UserAssetModelTest, ANewModelAnnouncesEachTypeOnceAndReadsZero) {
    ChangeRecorder changes;
    auto model = modelOf("u-me");
    EXPECT_EQ(changes.types, (std::vector<std::int64_t>{1, 2, 0}));
    for (std::int64_t type : {0, 1, 2}) {
        EXPECT_EQ(model->userAssetForAssetType(type)->count(), -1);
        EXPECT_EQ(model->countOfAsset(type), 0);
    }
    EXPECT_EQ(model->remainTaskCount(), -1);
}

// Each step acts on the diamonds of a model whose server count is 10.
TEST_F(UserAssetModelTest, TransactionsSettleAgainstTheServersCount) {
    enum class Op { Begin, Succeed, Fail, Server };
    struct Step {
        Op op;
        int transaction;     // index of the transaction begun earlier (Begin: its amount)
        std::int64_t value;  // Begin: amount; Server: the server's count
        std::int64_t count;  // the count afterwards
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"two purchases, the first failing, the second succeeding",
         {{Op::Begin, 0, -6, 4}, {Op::Begin, 1, -3, 1}, {Op::Fail, 0, 0, 7}, {Op::Succeed, 1, 0, 7}}},
        {"a server count that does not include a pending purchase yet",
         {{Op::Begin, 0, -6, 4}, {Op::Server, 0, 10, 4}, {Op::Succeed, 0, 0, 4}, {Op::Server, 0, 4, 4}}},
        {"a failed purchase brings the diamonds back",
         {{Op::Begin, 0, -6, 4}, {Op::Server, 0, 10, 4}, {Op::Fail, 0, 0, 10}}},
        {"a settled transaction ignores later answers",
         {{Op::Begin, 0, -6, 4},
          {Op::Succeed, 0, 0, 4},
          {Op::Fail, 0, 0, 4},
          {Op::Succeed, 0, 0, 4},
          {Op::Server, 0, 3, 3}}},
        {"a failed transaction ignores a later success or failure",
         {{Op::Begin, 0, -6, 4}, {Op::Fail, 0, 0, 10}, {Op::Fail, 0, 0, 10}, {Op::Succeed, 0, 0, 10}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto model = modelOf("u-me");
        model->setServerCount(10, ZUNUserAssetTypeDiamond, "u-me");
        std::vector<std::shared_ptr<ZUNUserAssetUpdateTransaction>> begun;
        for (const auto& step : c.steps) {
            switch (step.op) {
                case Op::Begin:
                    begun.push_back(model->beginUpdateUserAsset(ZUNUserAssetTypeDiamond, step.value));
                    break;
                case Op::Succeed:
                    model->successUpdate(begun.at(step.transaction));
                    break;
                case Op::Fail:
                    model->failUpdate(begun.at(step.transaction));
                    break;
                case Op::Server:
                    model->setServerCount(step.value, ZUNUserAssetTypeDiamond, "u-me");
                    break;
            }
            EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeDiamond), step.count);
        }
    }
}

TEST_F(UserAssetModelTest, ASettledTransactionAnswersNoOnTheAsset) {
    auto asset = ZUNUserAsset::initWithType(ZUNUserAssetTypeDiamond);
    asset->setServerCount(10);
    auto spent = asset->beginUpdateTransaction(-6);
    EXPECT_TRUE(asset->successUpdate(spent));
    EXPECT_FALSE(asset->successUpdate(spent));
    EXPECT_FALSE(asset->failUpdate(spent));
    EXPECT_EQ(asset->count(), 4);
    // A transaction of another asset is not this asset's to settle.
    auto other = ZUNUserAsset::initWithType(ZUNUserAssetTypeFlower);
    auto foreign = other->beginUpdateTransaction(-1);
    EXPECT_FALSE(asset->failUpdate(foreign));
    EXPECT_EQ(asset->count(), 4);
}

TEST_F(UserAssetModelTest, OnlyRealChangesOfTheOwnUserAreAnnounced) {
    auto model = modelOf("u-me");
    ChangeRecorder changes;
    model->setServerCount(10, ZUNUserAssetTypeDiamond, "u-me");
    model->setServerCount(10, ZUNUserAssetTypeDiamond, "u-me");     // unchanged
    model->setServerCount(99, ZUNUserAssetTypeDiamond, "u-other");  // another user's answer
    model->setServerCount(3, ZUNUserAssetTypeFlower, "");
    EXPECT_EQ(changes.types, (std::vector<std::int64_t>{0}));
    EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeDiamond), 10);
    EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeFlower), 0);

    int taskChanges = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNUserAssetModel::kRemainTaskChangedNotification, model, nullptr,
        [&](const NSNotification&) { ++taskChanges; });
    model->setRemainTaskCount(2);
    model->setRemainTaskCount(2);
    EXPECT_EQ(taskChanges, 1);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

// No value yet (-1) takes part in the arithmetic and reads as 0.
TEST_F(UserAssetModelTest, ACountWithoutValueStaysBelowZeroUntilTheServerAnswers) {
    auto model = modelOf("u-me");
    model->beginUpdateUserAsset(ZUNUserAssetTypeFlower, -1);
    EXPECT_EQ(model->userAssetForAssetType(ZUNUserAssetTypeFlower)->count(), -2);
    EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeFlower), 0);
    model->setServerCount(5, ZUNUserAssetTypeFlower, "u-me");
    EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeFlower), 4);
}

// Purchases begun and settled on many threads at once: every failure gives
// its amount back, every success keeps it, and count changes are announced on
// the main thread only.
class UserAssetModelThreads : public PlatformTest {};

TEST_F(UserAssetModelThreads, ConcurrentTransactionsKeepTheSum) {
    auto model = modelOf("u-me");
    model->setServerCount(10000, ZUNUserAssetTypeDiamond, "u-me");
    std::atomic<int> offMain{0};
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNUserAssetModel::kChangedNotification, nullptr, nullptr, [&](const NSNotification&) {
            if (!NSThread::isMainThread()) ++offMain;
        });
    constexpr int kThreads = 6;
    constexpr int kRounds = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([model, t] {
            for (int round = 0; round < kRounds; ++round) {
                auto transaction = model->beginUpdateUserAsset(ZUNUserAssetTypeDiamond, -3);
                if ((round + t) % 2) {
                    model->failUpdate(transaction);
                } else {
                    model->successUpdate(transaction);
                }
                model->failUpdate(transaction);  // settled already: nothing
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(model->countOfAsset(ZUNUserAssetTypeDiamond), 10000 - kThreads * kRounds / 2 * 3);
    runUntilIdle();
    EXPECT_EQ(offMain.load(), 0);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

class PurchaseTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> mainWindow;
    std::shared_ptr<UIWindow> window() const override { return mainWindow; }
};

class UserAssetManagerTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        delegate = std::make_shared<PurchaseTestAppDelegate>();
        delegate->mainWindow = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        delegate->mainWindow->setRootViewController(std::make_shared<UIViewController>());
        delegate->mainWindow->makeKeyAndVisible();
        UIApplication::sharedApplication()->setDelegate(delegate);
        flowers = std::make_unique<FakeFlowerRoutes>(server);
        diamonds = std::make_unique<FakeDiamondRoutes>(server, flowers.get());
        diamonds->addUser("u-me", 10, 5, 2);
        diamonds->addUser("u-other", 50);
        flowers->addUser("u-me", 3, 7);
        flowers->addUser("u-other", 0);
    }
    void TearDown() override {
        EXPECT_TRUE(settle([] { return true; }));
        ApplicationServerTest::TearDown();
    }
    static void logIn(const std::string& userId, std::int64_t profileDiamonds = 0) {
        ZUNLoginManager::manager()->setCurrentUser(
            std::make_shared<ZUNLoginUser>(userId, "d-" + userId, "t-" + userId));
        auto user = std::make_shared<ZUNUserInfoModel>();
        user->userId = userId;
        user->diamondCount = profileDiamonds;
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
        runUntilIdle();
    }
    static void logOut() {
        ZUNLoginManager::manager()->setCurrentUser(nullptr);
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(nullptr);
        runUntilIdle();
    }
    static std::shared_ptr<ZUNUserAssetManager> assets() { return ZUNUserAssetManager::manager(); }
    static std::int64_t diamondsShown() { return assets()->countOfAsset(ZUNUserAssetTypeDiamond); }
    static std::string hud() { return ZUNProgressHUD::currentStatus().value_or(""); }
    bool settled() {
        return settle([] { return true; });
    }

    std::shared_ptr<PurchaseTestAppDelegate> delegate;
    std::unique_ptr<FakeDiamondRoutes> diamonds;
    std::unique_ptr<FakeFlowerRoutes> flowers;
};

TEST_F(UserAssetManagerTest, CountsComeFromTheProfileThenTheServer) {
    logIn("u-me", 4);
    assets()->updateUserAssetModel();
    EXPECT_EQ(diamondsShown(), 4);
    diamonds->rewardOnNextCall("u-me", 5);
    assets()->updateWhenUserChange();
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamondsShown(), 15);
    EXPECT_EQ(assets()->countOfAsset(ZUNUserAssetTypeFlower), 3);
    EXPECT_EQ(assets()->countOfAsset(ZUNUserAssetTypeReceivedFlower), 7);
    EXPECT_EQ(assets()->remainTaskCount(), 2);
    EXPECT_EQ(diamonds->count("POST", "/diamonds/mine/login-reward"), 1u);

    logOut();
    assets()->updateWhenUserChange();
    EXPECT_EQ(assets()->userAsset, nullptr);
    EXPECT_EQ(diamondsShown(), 0);
}

// The login change can come before the user's profile: the manager asks for
// that user once the profile is current, and not again for later profiles.
TEST_F(UserAssetManagerTest, ALoginWhoseProfileComesLaterIsAskedForOnce) {
    ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u-me", "d-u-me", "t-u-me"));
    assets()->updateWhenUserChange();
    EXPECT_EQ(assets()->userAsset, nullptr);
    auto user = std::make_shared<ZUNUserInfoModel>();
    user->userId = "u-me";
    ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(user);
    assets()->updateWhenProfileChanges();
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamondsShown(), 10);
    assets()->updateWhenProfileChanges();
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamonds->count("GET", "/diamonds/mine"), 1u);
    EXPECT_EQ(diamonds->count("POST", "/diamonds/mine/login-reward"), 1u);
}

// Answers asked for one user never land on the next one's model.
TEST_F(UserAssetManagerTest, AnswersAfterALoginChangeAreDropped) {
    logIn("u-me");
    assets()->updateWhenUserChange();
    server.holdRoute("GET", "/diamonds/mine");  // the answer for u-me comes after the switch
    assets()->checkoutPresentCount();
    logIn("u-other");
    assets()->updateUserAssetModel();
    server.releaseRoute("GET", "/diamonds/mine");
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamondsShown(), 0);
    assets()->checkoutPresentCount();
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamondsShown(), 50);
}

TEST_F(UserAssetManagerTest, RefusedPurchasesSayWhyAndSendNothing) {
    struct Case {
        const char* name;
        bool loggedIn;
        bool reachable;
        std::int64_t flowerCount;
        ZUNUserAssetPurchaseStart expected;
        const char* message;
    };
    const Case cases[] = {
        {"logged out", false, true, 1, ZUNUserAssetPurchaseStart::NotLoggedIn,
         ZUNUserAssetManager::kNotLoggedInMessage},
        {"no network", true, false, 1, ZUNUserAssetPurchaseStart::NoNetwork, "最遥远的距离，就是没有网络"},
        {"too few diamonds", true, true, 2, ZUNUserAssetPurchaseStart::DiamondNotEnough, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNProgressHUD::dismiss();
        advance(1);
        logIn("u-me");
        assets()->updateWhenUserChange();
        ASSERT_TRUE(settled());
        if (!c.loggedIn) {
            logOut();
            assets()->updateWhenUserChange();
        }
        PlatformReachability::setStatus(c.reachable ? PlatformReachabilityStatusReachableViaWiFi
                                                    : PlatformReachabilityStatusNotReachable);
        runUntilIdle();
        EXPECT_EQ(assets()->purchaseFlower(c.flowerCount, 10, nullptr, nullptr), c.expected);
        runUntilIdle();
        EXPECT_EQ(hud(), c.message);
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        runUntilIdle();
    }
    ASSERT_TRUE(settled());
    EXPECT_EQ(diamonds->purchaseCount(), 0u);
}

TEST_F(UserAssetManagerTest, APurchaseTakesTheDiamondsAtOnceAndSettlesByTheAnswer) {
    struct Case {
        const char* name;
        std::size_t busy;      // the server's failures first
        std::int64_t price;    // sent
        std::int64_t during;   // diamonds while the answer is awaited
        std::int64_t after;    // diamonds once settled
        std::int64_t flowers;  // giveable flowers once settled
        const char* status;    // the failure's status, or "" on success
    };
    const Case cases[] = {
        {"bought", 0, 10, 0, 0, 4, ""},
        {"the server is busy", 1, 10, 0, 10, 3, "busy"},
        {"the price changed", 0, 5, 0, 10, 3, "price error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        diamonds->setDiamonds("u-me", 10);
        diamonds->setLimit("u-me", 5);
        flowers->setFlowers("u-me", 3);
        diamonds->failNextPurchases(c.busy);
        logIn("u-me");
        assets()->updateWhenUserChange();
        ASSERT_TRUE(settled());
        ASSERT_EQ(diamondsShown(), 10);
        server.holdRoute("POST", FakeDiamondRoutes::kPurchasePath);
        bool succeeded = false;
        std::string status;
        const auto started = assets()->purchaseFlower(
            c.price == 10 ? 1 : 2, c.price,
            [&](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) { succeeded = true; },
            [&](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
                status = failure->status().value_or("");
            });
        ASSERT_EQ(started, ZUNUserAssetPurchaseStart::Started);
        EXPECT_EQ(diamondsShown(), c.during);
        server.releaseRoute("POST", FakeDiamondRoutes::kPurchasePath);
        ASSERT_TRUE(settled());
        EXPECT_EQ(succeeded, std::string(c.status).empty());
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(diamondsShown(), c.after);
        EXPECT_EQ(assets()->countOfAsset(ZUNUserAssetTypeFlower), c.flowers);
    }
    EXPECT_EQ(diamonds->purchaseCount(), 3u);
}

}  // namespace
