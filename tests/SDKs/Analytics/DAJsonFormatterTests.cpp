#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "FakeAnalyticsReceiver.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "PlatformTest.h"
#include "SDKs/Analytics/DADeviceInfo.h"
#include "SDKs/Analytics/DAJsonFormatter.h"
#include "SDKs/Analytics/DA_Base64.h"
#include "SDKs/Analytics/DA_NSCEncryption.h"

namespace {

class DAJsonFormatterTest : public PlatformTest {};

struct LineCase {
    std::string label;
    std::string line;
    std::string expected;
};

TEST_F(DAJsonFormatterTest, LinesAreWrittenFieldByFieldInTheirOrder) {
    const LineCase cases[] = {
        {"open without coordinates", DAJsonFormatter::formatOpenEventOf(std::string("S-1"), 100.5, 3, 59.4),
         "{\"dataType\":\"s\",\"sessionUuid\":\"S-1\",\"sessionStartTime\":101,\"sessionNum\":3,"
         "\"sessionInterval\":59}\n"},
        {"open with coordinates", DAJsonFormatter::formatOpenEventOf(std::string("S"), 1, 1, 0, 31.2, 121.5),
         "{\"dataType\":\"s\",\"sessionUuid\":\"S\",\"sessionStartTime\":1,\"sessionNum\":1,\"sessionInterval\":0,"
         "\"latitude\":31.200000,\"longitude\":121.500000}\n"},
        {"close rounds each end",
         DAJsonFormatter::formatCloseEventOf(std::string("S"), 100.4, 200.6, std::string("u\"1")),
         "{\"dataType\":\"c\",\"sessionUuid\":\"S\",\"sessionStartTime\":100,\"sessionCloseTime\":201,"
         "\"sessionTotalLength\":101,\"userId\":\"u\\\"1\"}\n"},
        {"close with one zero coordinate has none",
         DAJsonFormatter::formatCloseEventOf(std::string("S"), 0, 0, std::string(""), 0, 5),
         "{\"dataType\":\"c\",\"sessionUuid\":\"S\",\"sessionStartTime\":0,\"sessionCloseTime\":0,"
         "\"sessionTotalLength\":0,\"userId\":\"\"}\n"},
        {"event without attributes",
         DAJsonFormatter::formatEventWith(std::string("E"), std::string("S"), 10.5, 2.5, std::string("u\"1"), 0, 0,
                                          std::nullopt, std::string(""), nullptr),
         "{\"dataType\":\"e\",\"sessionUuid\":\"S\",\"eventId\":\"E\",\"occurTime\":11,\"costTime\":3,"
         "\"userId\":\"u\\\"1\",\"category\":null,\"label\":\"\"}\n"},
        {"event with empty attributes",
         DAJsonFormatter::formatEventWith(std::string("E"), std::nullopt, 0, 0, std::string(""), 0, 0, std::string(""),
                                          std::string(""), Json::object()),
         "{\"dataType\":\"e\",\"sessionUuid\":null,\"eventId\":\"E\",\"occurTime\":0,\"costTime\":0,"
         "\"userId\":\"\",\"category\":\"\",\"label\":\"\",\"attributes\":{}}\n"},
        {"attribute values are texts",
         DAJsonFormatter::formatEventWith(std::string("E"), std::string("S"), 0, -2.5, std::string(""), 1.5, 2,
                                          std::string("c"), std::string("l"),
                                          Json{{"n", 17}, {"t", "a'b"}, {"b", true}}),
         "{\"dataType\":\"e\",\"sessionUuid\":\"S\",\"eventId\":\"E\",\"occurTime\":0,\"costTime\":-3,"
         "\"userId\":\"\",\"latitude\":1.500000,\"longitude\":2.000000,\"category\":\"c\",\"label\":\"l\","
         "\"attributes\":{\"b\":\"1\",\"n\":\"17\",\"t\":\"a\\'b\"}}\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.line, c.expected) << c.label;
        const auto parsed = FakeAnalyticsReceiver::parseLine(c.line.substr(0, c.line.size() - 1));
        ASSERT_TRUE(parsed) << c.label;
        EXPECT_EQ(FakeAnalyticsReceiver::formatViolation(*parsed), "") << c.label;
    }
}

TEST_F(DAJsonFormatterTest, EscapingCoversEachSequenceAndDoublesNoAddedBackslash) {
    EXPECT_EQ(DAJsonFormatter::escapeString("a\\b\"c'd\ne\tf\bg\rh\fi\vj"), "a\\\\b\\\"c\\'d\\ne\\tf\\bg\\rh\\fi\\vj");
    EXPECT_EQ(DAJsonFormatter::escapeString("名字\x01"), "名字\x01");
    EXPECT_EQ(DAJsonFormatter::roundedTime(-0.5), -1);
    EXPECT_EQ(DAJsonFormatter::roundedTime(0.49), 0);
}

TEST_F(DAJsonFormatterTest, HeaderCarriesTheDeviceFactsEscaped) {
    PlatformDevice::setCarrierName(std::string("Car\"rier"));
    PlatformDevice::setCurrentWiFiNetwork(PlatformDevice::WiFiNetwork{"Home \\ Net", "aa:bb:cc:dd:ee:ff"});
    PlatformDevice::setScreen(CGSize{320, 568}, 2);
    const std::string line = DAJsonFormatter::formatHeaderFor(4, 1000.4, 2000.6, std::string("K"), std::string("1.0"),
                                                              std::string("AppStore"), std::string("custom"));
    const auto parsed = FakeAnalyticsReceiver::parseLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(FakeAnalyticsReceiver::formatViolation(*parsed), "");
    const auto& header = *parsed;
    EXPECT_EQ(header["uploadNum"], 4);
    EXPECT_EQ(header["uploadTime"], 2001);
    EXPECT_EQ(header["persistedTime"], 1000);
    EXPECT_EQ(header["sdkVersion"], "1.5");
    EXPECT_EQ(header["deviceOsVersion"], "iOS 9.3");
    EXPECT_EQ(header["deviceModel"], "iPhone7,2");
    EXPECT_EQ(header["devicePlatform"], "iPhone");
    EXPECT_EQ(header["deviceResolution"], "640x1136");
    EXPECT_EQ(header["deviceCarrier"], "Car\"rier");
    EXPECT_EQ(header["wifiSsid"], "Home \\ Net");
    EXPECT_EQ(header["deviceNetwork"], "wifi");
    EXPECT_EQ(header["deviceMacAddr"], "02:00:00:00:00:00");
    EXPECT_EQ(header["customUDID"], "custom");
    EXPECT_EQ(header["deviceUdid"], DADeviceInfo::udid());
    EXPECT_EQ(DADeviceInfo::udid(), DADeviceInfo::udid());
}

TEST_F(DAJsonFormatterTest, DeviceFactsWithoutSimWifiOrNetwork) {
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    PlatformDevice::setIdentifierForVendor(std::nullopt);
    EXPECT_FALSE(DADeviceInfo::carrier());
    EXPECT_EQ(DADeviceInfo::wifiSsid(), "");
    EXPECT_EQ(DADeviceInfo::wifiBssid(), "");
    EXPECT_EQ(DADeviceInfo::networkType(), "unreachable");
    EXPECT_EQ(DADeviceInfo::idfv(), "");
    const std::string line =
        DAJsonFormatter::formatHeaderFor(1, 0, 0, std::string("K"), std::nullopt, std::nullopt, std::nullopt);
    EXPECT_NE(line.find("\"deviceCarrier\":null"), std::string::npos);
    EXPECT_EQ(line.find("customUDID"), std::string::npos);
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN);
    EXPECT_EQ(DADeviceInfo::networkType(), "cellular");
}

TEST_F(DAJsonFormatterTest, CampaignInfoDefaultsAndOrder) {
    PlatformClock::setWallTime(1500000000.6);
    const std::string line = DAJsonFormatter::formatCampaignInfo(std::string("K"), std::string(""), std::nullopt);
    const auto parsed = FakeAnalyticsReceiver::parseLine(line.substr(0, line.size() - 1));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(FakeAnalyticsReceiver::campaignViolation(*parsed), "");
    EXPECT_EQ((*parsed)["appChannel"], "default");
    EXPECT_EQ((*parsed)["appVersion"], "default");
    EXPECT_EQ((*parsed)["deviceOsVersion"], "9.3");
    EXPECT_EQ((*parsed)["deviceModel"], "iPhone");
    EXPECT_EQ((*parsed)["clientTime"], 1500000001);
}

TEST_F(DAJsonFormatterTest, CiphersAndBase64) {
    const NSData key = dataFromString("0123456789abcdef");
    EXPECT_FALSE(DA_NSCEncryption::encryptAES128Data(dataFromString("x"), dataFromString("0123456789abcde")));
    const auto full = DA_NSCEncryption::encryptAES128Data(NSData(16, 7), key);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->size(), 32u);  // a whole block of padding
    EXPECT_EQ(DA_NSCEncryption::decryptAES128Data(*full, key), NSData(16, 7));
    EXPECT_EQ(DA_NSCEncryption::toHexString({0x00, 0x0f, 0xab}), "000fab");
    EXPECT_EQ(DA_NSCEncryption::getIntValueFormChar('F'), 15);
    EXPECT_EQ(DA_NSCEncryption::getIntValueFormChar('g'), 0);
    EXPECT_EQ(DA_NSCEncryption::generateAES128Key().size(), 16u);
    EXPECT_EQ(DA_NSCEncryption::encryptRSAData({}), NSData());
    EXPECT_FALSE(DA_NSCEncryption::encryptRSAData({1}));  // the bundle holds no certificate

    const NSData bytes = dataFromString("any carnal pleasure.");
    EXPECT_EQ(DA_Base64::base64EncodedString(bytes), "YW55IGNhcm5hbCBwbGVhc3VyZS4=");
    EXPECT_EQ(DA_Base64::base64EncodedString(bytes, 10), "YW55IGNh\r\ncm5hbCBw\r\nbGVhc3Vy\r\nZS4=");
    EXPECT_EQ(DA_Base64::dataWithBase64EncodedString("YW55IGNh\r\ncm5hbCBw\r\nbGVhc3Vy\r\nZS4="), bytes);
    EXPECT_FALSE(DA_Base64::dataWithBase64EncodedString("==\r\n"));
}

}  // namespace
