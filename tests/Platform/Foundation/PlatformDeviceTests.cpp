#include "PlatformTest.h"

#include <atomic>
#include <cerrno>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformReachability.h"

class PlatformDeviceTest : public PlatformTest {};
// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using PlatformDeviceThreads = PlatformDeviceTest;

TEST_F(PlatformDeviceThreads, TheScreenSizeIsReadWholeWhileAnotherThreadChangesIt) {
    // Read without the lock: a read that meets a change on its way tries
    // again, so it answers one size or the other, never half of each.
    const CGSize sizes[2] = {{375, 667}, {1024, 768}};
    std::atomic<bool> reading{true};
    std::thread writer([&] {
        for (int i = 0; reading.load(); ++i) PlatformDevice::setScreen(sizes[i % 2], 2);
    });
    int torn = 0;
    for (int i = 0; i < 200000; ++i) {
        const CGRect bounds = PlatformDevice::screenBounds();
        if (bounds.origin != CGPointZero || (bounds.size != sizes[0] && bounds.size != sizes[1])) ++torn;
    }
    reading = false;
    writer.join();
    EXPECT_EQ(torn, 0);
}

TEST_F(PlatformDeviceTest, DefaultsDescribeThePhone) {
    EXPECT_EQ(PlatformDevice::systemVersion(), "9.3");
    EXPECT_EQ(PlatformDevice::model(), "iPhone");
    EXPECT_EQ(PlatformDevice::machineIdentifier(), "iPhone7,2");
    EXPECT_EQ(PlatformDevice::screenBounds(), CGRectMake(0, 0, 375, 667));
    EXPECT_EQ(PlatformDevice::screenScale(), 2);
    EXPECT_EQ(PlatformDevice::preferredLanguages(), std::vector<std::string>{"zh-Hans"});
}

TEST_F(PlatformDeviceTest, SystemVersionComparesNumerically) {
    PlatformDevice::setSystemVersion("8.4");
    EXPECT_LT(PlatformDevice::compareSystemVersion("9.0"), 0);
    EXPECT_GE(PlatformDevice::compareSystemVersion("8.0"), 0);
    PlatformDevice::setSystemVersion("10.0");
    EXPECT_EQ(PlatformDevice::compareSystemVersion("9.0"), NSOrderedDescending);
}

TEST_F(PlatformDeviceTest, SysctlByNameAnswersTheMachineInTwoSteps) {
    PlatformDevice::setMachineIdentifier("iPhone8,1");
    std::size_t size = 0;
    ASSERT_EQ(PlatformDevice::sysctlbyname("hw.machine", nullptr, &size, nullptr, 0), 0);
    EXPECT_EQ(size, 10u);
    std::string buffer(size, 'x');
    ASSERT_EQ(PlatformDevice::sysctlbyname("hw.machine", buffer.data(), &size, nullptr, 0), 0);
    EXPECT_STREQ(buffer.c_str(), "iPhone8,1");

    std::size_t small = 3;
    char tiny[3];
    EXPECT_EQ(PlatformDevice::sysctlbyname("hw.machine", tiny, &small, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOMEM);
    EXPECT_EQ(PlatformDevice::sysctlbyname("hw.model", nullptr, &size, nullptr, 0), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST_F(PlatformDeviceTest, VendorIdentifierIsStableUpperCaseUuidOrAbsent) {
    const auto id = PlatformDevice::identifierForVendor();
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 36u);
    EXPECT_EQ(id->find_first_of("abcdef"), std::string::npos);
    EXPECT_EQ(PlatformDevice::identifierForVendor(), id);
    EXPECT_TRUE(std::filesystem::exists(sandboxRoot() / "device/Device/identifierForVendor"));

    PlatformDevice::setIdentifierForVendor(std::nullopt);
    EXPECT_FALSE(PlatformDevice::identifierForVendor());
}

TEST_F(PlatformDeviceTest, ReachabilityChangesArePostedOnce) {
    EXPECT_EQ(PlatformReachability::status(), PlatformReachabilityStatusReachableViaWiFi);
    auto observer = std::make_shared<NSObject>();
    std::vector<int> posted;
    NSNotificationCenter::defaultCenter()->addObserver(
        observer,
        [&](const NSNotification& note) {
            posted.push_back(note.userInfo().at(PlatformReachabilityNotificationStatusItem).get<int>());
        },
        PlatformReachabilityDidChangeNotification);

    struct Case {
        PlatformReachabilityStatus status;
        bool reachable, wwan, wifi;
    };
    const std::vector<Case> cases = {
        {PlatformReachabilityStatusNotReachable, false, false, false},
        {PlatformReachabilityStatusReachableViaWWAN, true, true, false},
        {PlatformReachabilityStatusUnknown, false, false, false},
        {PlatformReachabilityStatusReachableViaWiFi, true, false, true},
    };
    for (const auto& c : cases) {
        PlatformReachability::setStatus(c.status);
        PlatformReachability::setStatus(c.status);  // no change, no post
        EXPECT_EQ(PlatformReachability::isReachable(), c.reachable);
        EXPECT_EQ(PlatformReachability::isReachableViaWWAN(), c.wwan);
        EXPECT_EQ(PlatformReachability::isReachableViaWiFi(), c.wifi);
    }
    EXPECT_EQ(posted, (std::vector<int>{0, 1, -1, 2}));
}

TEST_F(PlatformDeviceTest, CarrierWiFiAndAdvertisingIdentifierAsTheDeviceReportsThem) {
    EXPECT_FALSE(PlatformDevice::carrierName());  // no SIM
    EXPECT_FALSE(PlatformDevice::currentWiFiNetwork());
    PlatformDevice::setCarrierName(std::string("Carrier"));
    PlatformDevice::setCurrentWiFiNetwork(PlatformDevice::WiFiNetwork{"Home", "aa:bb:cc:dd:ee:ff"});
    EXPECT_EQ(PlatformDevice::carrierName(), "Carrier");
    EXPECT_EQ(PlatformDevice::currentWiFiNetwork()->bssid, "aa:bb:cc:dd:ee:ff");
    const std::string advertising = PlatformDevice::advertisingIdentifier();
    EXPECT_EQ(advertising.size(), 36u);
    EXPECT_EQ(PlatformDevice::advertisingIdentifier(), advertising);
    EXPECT_EQ(PlatformDevice::linkLayerAddress(), (std::vector<unsigned char>{0x02, 0, 0, 0, 0, 0}));
}
