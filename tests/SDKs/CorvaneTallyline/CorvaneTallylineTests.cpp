#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "FakeTallylineServer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineAgent.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineConfig.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineDeviceInfo.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineFileModel.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineHTTPClient.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUploader.h"
#include "SDKs/CorvaneTallyline/CorvaneTallylineUtils.h"
#include "TestBytes.h"

namespace {

using nlohmann::json;

constexpr const char* kTallylineTestKey = "tally-key";

class CorvaneTallylineTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformClock::setWallTime(1700000000.75);
        server = std::make_unique<FakeTallylineServer>(kTallylineTestKey);
        CorvaneTallylineConfig::sharedInstance()->setServerBaseURL(server->baseURL());
    }

    std::shared_ptr<CorvaneTallylineAgent> startAgent() {
        auto agent = CorvaneTallylineAgent::sharedInstanceWithAppKey(kTallylineTestKey);
        EXPECT_TRUE(runUntil([&] { return !server->requests().empty(); }));  // "/init"
        return agent;
    }
    std::size_t recordRequests() const { return server->records().size(); }
    static std::shared_ptr<CorvaneTallylineFileModel> file() { return CorvaneTallylineFileModel::sharedInstance(); }
    // The keys of the records in the cache file, in order.
    static std::vector<std::string> fileKeys() {
        std::vector<std::string> keys;
        for (const auto& text : file()->fetchLogs()) keys.push_back(json::parse(text)["key"]);
        return keys;
    }

    std::unique_ptr<FakeTallylineServer> server;
};

TEST_F(CorvaneTallylineTest, StartSendsInitAndTheTimersRunAtFiveThenEverySixHundredSeconds) {
    auto agent = startAgent();
    EXPECT_EQ(agent, CorvaneTallylineAgent::sharedInstanceWithAppKey("another key"));
    EXPECT_EQ(CorvaneTallylineConfig::sharedInstance()->appKey(), kTallylineTestKey);
    const auto init = server->requests().at(0);
    EXPECT_EQ(init.path, "/init");
    EXPECT_TRUE(init.accepted()) << init.rejection;
    EXPECT_EQ(init.body["timestamp"], 1700000000);

    agent->recordEvent("page", json{{"name", "login"}});
    agent->recordEvent("button");
    advance(4.9);
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 0u);
    advance(0.1);
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 1; }));
    const auto first = server->records()[0];
    ASSERT_EQ(first.events.size(), 2u);
    EXPECT_EQ(first.events[0],
              (json{{"key", "page"}, {"timestamp", 1700000000}, {"segmentation", {{"name", "login"}}}}));
    EXPECT_EQ(first.events[1]["segmentation"], json::object());

    agent->recordEvent("later");
    advance(599);
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 1u);
    advance(1);
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 2; }));
    advance(600);
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 2u);  // nothing stored: a pass without a request
}

TEST_F(CorvaneTallylineTest, AFullFileGoesOutInBatchesOfAHundredAndIsEmptiedAtOnce) {
    auto agent = startAgent();
    for (int i = 0; i < 250; ++i) agent->recordEvent("e" + std::to_string(i));
    EXPECT_EQ(file()->logsNum(), 250);
    agent->uploadCachedLogs();
    EXPECT_TRUE(file()->fetchLogs().empty());  // before any answer
    EXPECT_EQ(file()->logsNum(), 0);
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 3; }));
    const auto records = server->records();
    std::vector<std::size_t> sizes;
    for (const auto& request : records) sizes.push_back(request.events.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::size_t>{50, 100, 100}));
}

TEST_F(CorvaneTallylineTest, TheWifiRuleHoldsUploadsOnAMobileNetwork) {
    auto agent = startAgent();
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN);
    agent->recordEvent("a");
    agent->uploadCachedLogs();
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 0u);
    EXPECT_EQ(fileKeys(), (std::vector<std::string>{"a"}));
    agent->setUploadOnlyWifi(false);
    agent->uploadCachedLogs();
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 1; }));
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    agent->recordEvent("b");
    agent->uploadCachedLogs();
    runUntilIdle();
    EXPECT_EQ(recordRequests(), 1u);
}

TEST_F(CorvaneTallylineTest, AFailedBatchIsWrittenBackInItsOrder) {
    auto agent = startAgent();
    server->queueRecordAnswer(FakeHTTPAnswer::json(500, R"({"reason":"busy","code":500})"));
    for (int i = 0; i < 3; ++i) agent->recordEvent("e" + std::to_string(i));
    agent->uploadCachedLogs();
    ASSERT_TRUE(runUntil([&] { return file()->logsNum() == 3; }));
    EXPECT_EQ(fileKeys(), (std::vector<std::string>{"e0", "e1", "e2"}));
    agent->uploadCachedLogs();
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 2; }));
    EXPECT_EQ(server->records().back().events.size(), 3u);
}

TEST_F(CorvaneTallylineTest, WithoutAUsableServerNothingIsSentAndNothingLost) {
    auto agent = startAgent();
    CorvaneTallylineConfig::sharedInstance()->setServerBaseURL("http://counting.example.com");
    agent->recordEvent("kept");
    agent->uploadCachedLogs();
    ASSERT_TRUE(runUntil([&] { return file()->logsNum() == 1; }));
    EXPECT_EQ(server->requests().size(), 1u);  // only "/init"
    EXPECT_FALSE(CorvaneTallylineHTTPClient::isAllowedServerURL("http://counting.example.com"));
    EXPECT_TRUE(CorvaneTallylineHTTPClient::isAllowedServerURL("https://counting.example.com"));
}

TEST_F(CorvaneTallylineTest, AFullCacheKeepsTheNewerHalf) {
    CorvaneTallylineConfig::sharedInstance()->setMaxLogsNumInCache(10);
    auto agent = startAgent();
    PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
    for (int i = 0; i < 10; ++i) agent->recordEvent("e" + std::to_string(i));
    agent->recordEvent("new");
    EXPECT_EQ(fileKeys(), (std::vector<std::string>{"e5", "e6", "e7", "e8", "e9", "new"}));
    EXPECT_EQ(file()->logsNum(), 6);
}

TEST_F(CorvaneTallylineTest, TheCacheOutlivesTheRunAndGoesOutFiveSecondsAfterTheNextStart) {
    {
        // An earlier run's model on the same file.
        CorvaneTallylineFileModel earlier;
        ASSERT_TRUE(earlier.isInit());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(earlier.appendLogToStorage(
                json{{"key", "old" + std::to_string(i)}, {"timestamp", 1}, {"segmentation", json::object()}}.dump()));
    }
    EXPECT_EQ(fileKeys(), (std::vector<std::string>{"old0", "old1", "old2"}));
    EXPECT_EQ(file()->logsNum(), 3);
    startAgent();
    advance(5);
    ASSERT_TRUE(runUntil([&] { return recordRequests() == 1; }));
    EXPECT_EQ(server->records()[0].events.size(), 3u);
}

TEST_F(CorvaneTallylineTest, ReadingStopsAtADamagedRecord) {
    const std::string good = "{\"key\":\"a\"}";
    std::string contents;
    contents += std::string("\x0b\0\0\0\0\0\0\0", 8) + good;
    EXPECT_EQ(CorvaneTallylineFileModel::parseRecords(contents), (std::vector<std::string>{good}));
    EXPECT_EQ(
        CorvaneTallylineFileModel::parseRecords(contents + std::string("\xff\xff\xff\xff\xff\xff\xff\xff", 8) + "x"),
        (std::vector<std::string>{good}));
    EXPECT_EQ(CorvaneTallylineFileModel::parseRecords(contents + "\x05\0\0"), (std::vector<std::string>{good}));
    EXPECT_TRUE(CorvaneTallylineFileModel::parseRecords("").empty());
}

TEST_F(CorvaneTallylineTest, AnswersAreReadAsTheServerMeansThem) {
    struct Case {
        std::string body;
        std::optional<std::string> failure;
    };
    const Case cases[] = {
        {R"({"code":0,"description":"ok"})", std::nullopt},
        {R"({"code":3,"description":"bad key"})", "bad key"},
        {R"({"code":0})", "record error : 服务器繁忙,请稍候再试"},
        {R"([1,2])", "record error : 网络不给力"},
        {"not json", "record error : 网络不给力"},
        {nestedJSONArrays(1 << 20), "record error : 网络不给力"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CorvaneTallylineUploader::readAnswer(dataFromString(c.body), "record error : "), c.failure) << c.body;
    }
    long code = 7;
    EXPECT_EQ(CorvaneTallylineHTTPClient::parseErrorResponse(false, std::nullopt, &code), "网络不给力");
    EXPECT_EQ(code, 0);
    EXPECT_EQ(
        CorvaneTallylineHTTPClient::parseErrorResponse(true, dataFromString(R"({"reason":"slow","code":503})"), &code),
        "slow");
    EXPECT_EQ(code, 503);
    EXPECT_EQ(CorvaneTallylineHTTPClient::parseErrorResponse(true, NSData(), &code), "服务器繁忙,请稍候再试");
    EXPECT_EQ(CorvaneTallylineHTTPClient::parseErrorResponse(true, dataFromString(nestedJSONArrays(1 << 20)), &code),
              "服务器繁忙,请稍候再试");
    // The agent's own reader: nesting beyond 512 levels is no JSON.
    EXPECT_TRUE(CorvaneTallyline_JSONObjectWithString(nestedJSONArrays(1 << 20)).is_null());
    EXPECT_TRUE(CorvaneTallyline_JSONObjectWithString("[[1]]").is_array());
    EXPECT_TRUE(CorvaneTallyline_JSONObjectWithString(std::nullopt).is_null());
}

TEST_F(CorvaneTallylineTest, RecordRequestsFailAsTheServerSays) {
    startAgent();
    struct Case {
        FakeHTTPAnswer answer;
        std::string message;
    };
    const Case cases[] = {
        {FakeHTTPAnswer::json(200, R"({"code":2,"description":"refused"})"), "refused"},
        {FakeHTTPAnswer::json(200, R"({"code":0})"), "record error : 服务器繁忙,请稍候再试"},
        {FakeHTTPAnswer::json(403, R"({"reason":"forbidden","code":403})"), "forbidden"},
        {FakeHTTPAnswer::text(502, ""), "服务器繁忙,请稍候再试"},
        {FakeHTTPAnswer::json(200, nestedJSONArrays(1 << 20)), "record error : 网络不给力"},
        {FakeHTTPAnswer::json(500, nestedJSONArrays(1 << 20)), "服务器繁忙,请稍候再试"},
    };
    for (const auto& c : cases) {
        server->queueRecordAnswer(c.answer);
        std::optional<std::string> failure;
        bool done = false;
        CorvaneTallylineUploader::uploadBatchLogs(
            std::vector<std::string>{R"({"key":"a","timestamp":1,"segmentation":{}})", "not json",
                                     R"({"key":"b","timestamp":2,"segmentation":{}})"},
            [&] { done = true; },
            [&](const std::string& message) {
                failure = message;
                done = true;
            });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_EQ(failure, c.message);
        EXPECT_EQ(server->requests().back().events.size(), 2u);  // the text that is not JSON is left out
    }
    std::optional<std::string> failure;
    CorvaneTallylineUploader::uploadBatchLogs(
        std::nullopt, [] {}, [&](const std::string& m) { failure = m; });
    EXPECT_EQ(failure, "null logs input");
}

TEST_F(CorvaneTallylineTest, EventsEncodingRoundTripsAndMatchesTheServersDecoding) {
    const json records = json::array({json{{"key", "k"}, {"timestamp", 5}, {"segmentation", {{"名", "值"}}}}});
    const std::string encoded = CorvaneTallylineUtils::encodeLogsArray(records);
    EXPECT_EQ(CorvaneTallylineUtils::decodeLogsArray(encoded), records);
    EXPECT_EQ(FakeTallylineServer::decodeEvents(encoded), records);
    EXPECT_TRUE(CorvaneTallylineUtils::decodeLogsArray("%%%").is_null());
}

TEST_F(CorvaneTallylineTest, DeviceFactsAndIdentifier) {
    PlatformDevice::setIdentifierForVendor(std::nullopt);
    const auto a = CorvaneTallylineUtils::uniqueDeviceIdentifier();
    EXPECT_EQ(a.rfind("uuid_", 0), 0u);
    EXPECT_NE(a, CorvaneTallylineUtils::uniqueDeviceIdentifier());
    auto metrics = CorvaneTallylineDeviceInfo::metrics();
    EXPECT_FALSE(metrics.contains("carrier"));
    EXPECT_EQ(metrics["resolution"], "750x1334");
    EXPECT_EQ(metrics["app_version"], "1.0.0");
    PlatformDevice::setCarrierName(std::string("Carrier"));
    EXPECT_EQ(CorvaneTallylineDeviceInfo::metrics()["carrier"], "Carrier");
    json dictionary = json::object();
    EXPECT_TRUE(CorvaneTallylineUtils::setObjectWithDictionary(dictionary, std::string("k"), nullptr));
    EXPECT_FALSE(CorvaneTallylineUtils::setObjectWithDictionary(dictionary, std::nullopt, 1));
    EXPECT_EQ(dictionary, (json{{"k", ""}}));
    EXPECT_EQ(CorvaneTallylineUtils::timestampString(), "1700000000");
}

}  // namespace
