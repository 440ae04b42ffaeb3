#include <nlohmann/json.hpp>

#include <thread>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "PlatformTest.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

class NetworkReachabilityManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
            NetworkReachabilityDidChangeNotification, nullptr, nullptr, [this](const NSNotification& note) {
                notified.push_back(note.userInfo()[NetworkReachabilityNotificationStatusItem].get<int>());
                notifiedOnMain = notifiedOnMain && NSThread::isMainThread();
            });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(token_);
        PlatformTest::TearDown();
    }

    std::vector<int> notified;
    bool notifiedOnMain = true;

private:
    std::shared_ptr<NSObject> token_;
};

TEST_F(NetworkReachabilityManagerTest, FollowsTheDeviceWhileMonitoring) {
    const auto manager = NetworkReachabilityManager::sharedManager();
    EXPECT_EQ(manager, NetworkReachabilityManager::sharedManager());
    EXPECT_EQ(manager->networkReachabilityStatus(), NetworkReachabilityStatusUnknown);
    EXPECT_FALSE(manager->isReachable());

    std::vector<NetworkReachabilityStatus> seen;
    manager->setReachabilityStatusChangeBlock([&](NetworkReachabilityStatus status) {
        EXPECT_TRUE(NSThread::isMainThread());
        seen.push_back(status);
    });
    manager->startMonitoring();
    EXPECT_TRUE(manager->isMonitoring());
    // The status is known at once; its delivery comes on the main queue.
    EXPECT_TRUE(manager->isReachableViaWiFi());
    EXPECT_TRUE(seen.empty());
    runUntilIdle();

    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    EXPECT_FALSE(manager->isReachable());
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    std::thread([] { PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN); }).join();
    EXPECT_TRUE(manager->isReachableViaWWAN());
    EXPECT_TRUE(manager->isReachable());
    runUntilIdle();

    const std::vector<NetworkReachabilityStatus> expected = {NetworkReachabilityStatusReachableViaWiFi,
                                                             NetworkReachabilityStatusNotReachable,
                                                             NetworkReachabilityStatusReachableViaWWAN};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(notified, (std::vector<int>{2, 0, 1}));
    EXPECT_TRUE(notifiedOnMain);

    // Stopped: the last status stays and changes are no longer heard.
    manager->stopMonitoring();
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
    runUntilIdle();
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_TRUE(manager->isReachableViaWWAN());

    // Starting again delivers the status found.
    manager->startMonitoring();
    runUntilIdle();
    EXPECT_EQ(seen.back(), NetworkReachabilityStatusReachableViaWiFi);
    EXPECT_EQ(notified.size(), 4u);
}

TEST_F(NetworkReachabilityManagerTest, AnUnknownDeviceStatusIsNotReachable) {
    PlatformReachability::setStatus(PlatformReachabilityStatusUnknown);
    NetworkReachabilityManager::sharedManager()->startMonitoring();
    EXPECT_EQ(NetworkReachabilityManager::sharedManager()->networkReachabilityStatus(),
              NetworkReachabilityStatusUnknown);
    EXPECT_FALSE(NetworkReachabilityManager::sharedManager()->isReachable());
    runUntilIdle();
    EXPECT_EQ(notified, (std::vector<int>{-1}));
}
