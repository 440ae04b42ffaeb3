#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CoinrailTestFixture.h"
#include "FakeWeiboOpenAPI.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/ThirdParty/Social/WeiboSDK.h"
#include "Platform/UIKit/UIApplication.h"
#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailManager.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboData.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboLoginModel.h"
#include "SDKs/CorvaneCoinrail/Weibo/CorvaneCoinrailWeiboManager.h"

// The microblog app as another app on the device: it takes the SDK's
// authorisation requests (recorded) and the test decides its answer.
class FakeWeiboApp {
public:
    void install() {
        UIApplication::sharedApplication()->registerURLHandler(WeiboSDK::kAppScheme, [this](const NSURL& url) {
            const auto request = WeiboSDK::platformParseRequestURL(url);
            if (request) requests.push_back(*request);
            return request.has_value();
        });
    }
    std::string answer(long status, std::optional<std::string> uid = std::nullopt,
                       std::optional<std::string> token = std::nullopt) const {
        return WeiboSDK::platformAnswerURL(requests.back(), status, uid, token);
    }
    std::vector<WeiboSDK::PlatformRequest> requests;
};

// The SDK's servers and the microblog open API on loopback; the deployment's
// microblog root points at the fake.
class CoinrailWeiboTest : public CoinrailServerTest {
protected:
    void SetUp() override {
        CoinrailServerTest::SetUp();
        weibo = std::make_unique<FakeWeiboOpenAPI>();
        auto d = CorvaneCoinrailDeployment::current();
        d.weiboAPIBaseURL = weibo->baseURL();
        CorvaneCoinrailDeployment::setCurrent(d);
        PlatformClock::setWallTime(1'800'000'000);
    }
    void TearDown() override {
        if (weibo) {
            EXPECT_TRUE(weibo->rejections().empty()) << ::testing::PrintToString(weibo->rejections());
            weibo->stop();
        }
        CoinrailServerTest::TearDown();
    }

    static std::shared_ptr<CorvaneCoinrailWeiboData> store() { return CorvaneCoinrailWeiboData::sharedInstance(); }
    static std::shared_ptr<CorvaneCoinrailWeiboManager> friends() {
        return CorvaneCoinrailWeiboManager::sharedManager();
    }

    // Logs the player in through the microblog app: microblog user "5001"
    // with token "WBTOKEN", SDK account "W1".
    void loginWeibo() {
        sdk->addWeiboAccount("5001", "WBTOKEN", "W1", "weibo_ann");
        app.install();
        CorvaneCoinrailManager::sharedManagerWithGameId("G1")->enableSinaWeiboSSOWithAppkey(
            "WBKEY", "https://redirect.fake.example/cb");
        Outcome o;
        CorvaneCoinrailWeiboLoginModel::sharedModel()->sinaWeiboLogin(userSuccess(o), messageFailure(o));
        ASSERT_EQ(app.requests.size(), 1u);
        ASSERT_TRUE(CorvaneCoinrailManager::handleOpenURL(app.answer(0, "5001", "WBTOKEN")));
        wait(o);
        ASSERT_TRUE(o.succeeded) << o.message;
        weibo->setUser("5001", "WBTOKEN", "Ann", "https://img.fake.example/ann.png");
    }

    // Pumps the main loop, moving the manual clock a tick at a time while the
    // condition does not hold (each tick gives the loopback peers realSeconds).
    bool pumpTicks(const std::function<bool()>& done, int ticks = 60, double realSeconds = 0.3) {
        for (int i = 0; i < ticks; ++i) {
            if (runUntil(done, realSeconds)) return true;
            advance(CorvaneCoinrailWeiboManager::kTickSeconds);
        }
        return runUntil(done, realSeconds);
    }

    struct FriendQuery {
        bool done = false;
        long code = -999;
        std::string message;
        std::vector<std::shared_ptr<CorvaneCoinrailFriend>> friends;
    };
    // Runs one friend query to its end.
    FriendQuery queryFriends(int ticks = 60, double realSeconds = 0.3) {
        auto q = std::make_shared<FriendQuery>();
        friends()->getWeiboFriendListSuccess(
            [q](const std::vector<std::shared_ptr<CorvaneCoinrailFriend>>& list) {
                q->done = true;
                q->friends = list;
            },
            [q](long code, const std::string& message) {
                q->done = true;
                q->code = code;
                q->message = message;
            });
        EXPECT_TRUE(pumpTicks([&] { return q->done; }, ticks, realSeconds)) << "the friend query did not end";
        return *q;
    }

    std::unique_ptr<FakeWeiboOpenAPI> weibo;
    FakeWeiboApp app;
};
