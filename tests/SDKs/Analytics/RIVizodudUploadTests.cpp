#include <optional>
#include <thread>

#include "AnalyticsTrackerFixture.h"
#include "Platform/CFNetwork/NSURLConnection.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/UIKit/UIApplication.h"
#include "TestBytes.h"

namespace {

using OrderedJson = nlohmann::ordered_json;

class RIVizodudUploadTest : public AnalyticsTrackerTest {
protected:
    void start(bool autoUpload = false, bool sendOnWifi = false) {
        tracker->startTrackerWithAppKey(kTrackerTestAppKey, "2.1", "AppStore", autoUpload, sendOnWifi);
    }
    std::int64_t stored(std::int64_t (DADatabase::*count)()) {
        std::int64_t value = -1;
        tracker->performAndWait([&](DADatabase* store) { value = (store->*count)(); });
        return value;
    }
};

TEST_F(RIVizodudUploadTest, ABatchReachesTheReceiverRecordByRecordAndEmptiesTheStore) {
    start(/*autoUpload*/ true);  // the start's upload sends the opening line
    ASSERT_TRUE(receiver->waitForUploads(1));
    settle();
    tracker->loginUser("u\"1");
    tracker->trackEvent("PV_TAB_MINE", Json{{"k", "v'\n"}});
    tracker->trackEvent("X");
    tracker->upload();
    ASSERT_TRUE(receiver->waitForUploads(2));
    settle();
    const auto uploads = receiver->uploads();
    for (const auto& upload : uploads) EXPECT_TRUE(upload.accepted()) << upload.rejection;
    const auto& first = uploads[0];
    ASSERT_EQ(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[0]["dataType"], "h");
    EXPECT_EQ(first.lines[0]["uploadNum"], 1);
    EXPECT_EQ(first.lines[0]["appKey"], kTrackerTestAppKey);
    EXPECT_EQ(first.lines[0]["appVersion"], "2.1");
    EXPECT_EQ(first.lines[1]["dataType"], "s");
    const auto& second = uploads[1];
    ASSERT_EQ(second.lines.size(), 4u);
    EXPECT_EQ(second.lines[0]["uploadNum"], 2);
    EXPECT_EQ(second.lines[1]["eventId"], "da_u_login");
    EXPECT_EQ(second.lines[1]["userId"], "u\"1");
    EXPECT_EQ(second.lines[2]["attributes"], (OrderedJson{{"k", "v'\n"}}));
    EXPECT_EQ(second.lines[3]["eventId"], "X");
    // The upload time header and the batch header agree.
    for (const auto& [name, value] : second.headers) {
        if (name == "x-upload-time") {
            EXPECT_LE(std::abs(std::stoll(value) - second.lines[0]["uploadTime"].get<std::int64_t>()), 1);
        }
    }
    EXPECT_EQ(stored(&DADatabase::eventCount), 0);
    EXPECT_EQ(stored(&DADatabase::metricsCount), 0);
}

// The receiver is not ours: the upload carries its labels and fields and no
// other, and the fake receiver refuses any departure from them.
TEST_F(RIVizodudUploadTest, TheUploadCarriesExactlyTheReceiversLabels) {
    start();
    tracker->trackEvent("x");
    tracker->upload();
    ASSERT_TRUE(receiver->waitForUploads(1));
    settle();
    const auto upload = receiver->uploads().at(0);
    ASSERT_TRUE(upload.accepted()) << upload.rejection;
    const auto sent = receiver->server().requests().at(0);
    std::vector<std::string> names;
    for (const auto& [name, value] : sent.headers) {
        if (name != "Host" && name != "User-Agent" && name != "Accept" && name != "Accept-Encoding" &&
            name != "Content-Length") {
            names.push_back(name);
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"x-upload-time", "Content-Type", "Content-Encoding", "SDK-Ver",
                                               "Hashed-APPKEY"}));
    EXPECT_EQ(sent.header("Content-Type"), "application/x-gzip");
    EXPECT_EQ(sent.header("Content-Encoding"), "gzip");
    EXPECT_EQ(sent.header("Content-Length"), std::to_string(sent.body.size()));
    EXPECT_EQ(sent.headerCount("X-Gaugewell-Body-Format"), 0u);

    // The same body under other labels or with other fields is refused.
    struct Variant {
        const char* name;
        std::vector<std::pair<std::string, std::optional<std::string>>> changes;  // none: leave the field out
    };
    const std::vector<Variant> variants = {
        {"as sent", {}},
        {"an extra field", {{"X-Gaugewell-Body-Format", "gzip, aes-128-ecb"}}},
        {"another content type", {{"Content-Type", "application/octet-stream"}}},
        {"no content encoding", {{"Content-Encoding", std::nullopt}}},
        {"another content encoding", {{"Content-Encoding", "identity"}}},
        {"no SDK version", {{"SDK-Ver", std::nullopt}}},
    };
    for (const auto& variant : variants) {
        SCOPED_TRACE(variant.name);
        NSURLRequest request(*NSURL::URLWithString(receiver->receiverURL()));
        request.setHTTPMethod("POST");
        for (const char* field : {"x-upload-time", "Content-Type", "Content-Encoding", "SDK-Ver", "Hashed-APPKEY"}) {
            request.setValue(sent.header(field), field);
        }
        for (const auto& [field, value] : variant.changes) request.setValue(value, field);
        request.setHTTPBody(sent.body);
        const std::size_t before = receiver->uploads().size();
        std::shared_ptr<NSURLResponse> response;
        NSErrorPtr error;
        std::thread([&] { NSURLConnection::sendSynchronousRequest(request, &response, &error); }).join();
        ASSERT_EQ(receiver->uploads().size(), before + 1);
        EXPECT_EQ(receiver->uploads().back().accepted(), variant.changes.empty())
            << receiver->uploads().back().rejection;
    }
    // Out of order.
    NSURLRequest shuffled(*NSURL::URLWithString(receiver->receiverURL()));
    shuffled.setHTTPMethod("POST");
    for (const char* field : {"Content-Type", "x-upload-time", "Content-Encoding", "SDK-Ver", "Hashed-APPKEY"}) {
        shuffled.setValue(sent.header(field), field);
    }
    shuffled.setHTTPBody(sent.body);
    std::shared_ptr<NSURLResponse> response;
    NSErrorPtr error;
    std::thread([&] { NSURLConnection::sendSynchronousRequest(shuffled, &response, &error); }).join();
    EXPECT_EQ(receiver->uploads().back().rejection, "x-upload-time is out of order");
}

TEST_F(RIVizodudUploadTest, AFailedUploadIsKeptAndSentAgainInFrontOfTheNewBatch) {
    receiver->queueUploadAnswer(FakeHTTPAnswer::json(503, R"({"code":503})"));
    start();
    tracker->trackEvent("first");
    tracker->upload();
    ASSERT_TRUE(receiver->waitForUploads(1));
    settle();
    EXPECT_EQ(stored(&DADatabase::metricsCount), 1);
    EXPECT_EQ(stored(&DADatabase::eventCount), 2);

    tracker->upload();  // nothing new: nothing is sent
    settle();
    EXPECT_EQ(receiver->uploads().size(), 1u);

    tracker->trackEvent("second");
    tracker->upload();
    ASSERT_TRUE(receiver->waitForUploads(2));
    settle();
    const auto resent = receiver->uploads()[1];
    ASSERT_TRUE(resent.accepted()) << resent.rejection;
    std::vector<std::string> order;
    for (const auto& line : resent.lines) {
        order.push_back(line["dataType"] == "h"   ? "h" + std::to_string(line["uploadNum"].get<int>())
                        : line["dataType"] == "e" ? line["eventId"].get<std::string>()
                                                  : line["dataType"].get<std::string>());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"h1", "s", "first", "h2", "second"}));
    EXPECT_EQ(stored(&DADatabase::eventCount), 0);
    EXPECT_EQ(stored(&DADatabase::metricsCount), 0);
}

TEST_F(RIVizodudUploadTest, OnlyACode200AnswerConfirms) {
    struct Case {
        const char* label;
        FakeHTTPAnswer answer;
    };
    const Case cases[] = {
        {"code 500", FakeHTTPAnswer::json(200, R"({"code":500})")},
        {"code as text", FakeHTTPAnswer::json(200, R"({"code":"200"})")},
        {"no code", FakeHTTPAnswer::json(200, R"({"status":"ok"})")},
        {"not an object", FakeHTTPAnswer::json(200, R"([200])")},
        {"1 MB of nested arrays", FakeHTTPAnswer::json(200, nestedJSONArrays(1 << 20))},
        {"status 201", FakeHTTPAnswer::json(201, R"({"code":200})")},
    };
    start();
    std::size_t expected = 0;
    for (const auto& c : cases) {
        receiver->queueUploadAnswer(c.answer);
        tracker->trackEvent(c.label);
        tracker->upload();
        ASSERT_TRUE(receiver->waitForUploads(++expected)) << c.label;
        settle();
        EXPECT_EQ(stored(&DADatabase::metricsCount), static_cast<std::int64_t>(expected)) << c.label;
    }
}

TEST_F(RIVizodudUploadTest, WifiOnlyUploadsWaitOnACellularNetwork) {
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWWAN);
    start(false, /*sendOnWifi*/ true);
    tracker->trackEvent("x");
    tracker->upload();
    settle();
    EXPECT_TRUE(receiver->uploads().empty());
    EXPECT_EQ(stored(&DADatabase::unmarkEventCount), 2);
    EXPECT_EQ(stored(&DADatabase::metricsCount), 0);
    PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
    tracker->upload();
    ASSERT_TRUE(receiver->waitForUploads(1));
}

TEST_F(RIVizodudUploadTest, APlainHttpReceiverOffLoopbackIsRefused) {
    auto config = configuration();
    config.eventReceiverURL = "http://receiver.example.com/receiver";
    RIVizodud::setConfiguration(config);
    start();
    tracker->trackEvent("x");
    tracker->upload();
    settle();
    EXPECT_TRUE(receiver->uploads().empty());
    EXPECT_EQ(stored(&DADatabase::metricsCount), 1);  // kept for a later upload
    EXPECT_TRUE(RIVizodud::isAllowedReceiverURL("https://receiver.example.com/receiver"));
    EXPECT_TRUE(RIVizodud::isAllowedReceiverURL("http://localhost:9/receiver"));
    EXPECT_FALSE(RIVizodud::isAllowedReceiverURL("ftp://127.0.0.1/receiver"));
    EXPECT_FALSE(RIVizodud::isAllowedReceiverURL(""));
}

TEST_F(RIVizodudUploadTest, EnteringTheBackgroundUploadsWithinTheBackgroundTask) {
    start(/*autoUpload*/ true);
    ASSERT_TRUE(receiver->waitForUploads(1));
    settle();
    tracker->trackEvent("x");
    UIApplication::sharedApplication()->simulateEnterBackground();
    EXPECT_EQ(UIApplication::sharedApplication()->runningBackgroundTasks().size(), 1u);
    ASSERT_TRUE(runUntil([] { return UIApplication::sharedApplication()->runningBackgroundTasks().empty(); }, 20));
    ASSERT_EQ(receiver->uploads().size(), 2u);
    EXPECT_EQ(receiver->uploads()[1].events("x").size(), 1u);
}

TEST_F(RIVizodudUploadTest, GzipAndTheBatchCipherRoundTripThroughTheReceiversOwnCode) {
    const NSData text = dataFromString(std::string(100000, 'a') + "tail\n");
    const auto gz = RIVizodud::gzipDeflateData(text);
    ASSERT_TRUE(gz);
    EXPECT_LT(gz->size(), text.size() / 10);
    const auto enciphered = RIVizodud::encryptData(*gz);
    ASSERT_TRUE(enciphered);
    EXPECT_EQ(FakeAnalyticsReceiver::openBody(*enciphered, kTrackerTestBatchKey), stringFromData(text));
    EXPECT_EQ(RIVizodud::gzipDeflateData({}), NSData());
    EXPECT_EQ(RIVizodud::SHA1("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(RIVizodud::uuid().size(), 36u);
}

TEST_F(RIVizodudUploadTest, CampaignIsActivatedOnceAndRetriedUntilAccepted) {
    receiver->setCampaignStatus(500);
    start();
    tracker->enableCampaign();
    settle();
    ASSERT_EQ(receiver->activations().size(), 1u);
    EXPECT_TRUE(receiver->activations()[0].accepted()) << receiver->activations()[0].rejection;
    bool activated = true;
    tracker->performAndWait([&](DADatabase* store) { activated = store->hasAppActivated(); });
    EXPECT_FALSE(activated);

    receiver->setCampaignStatus(200);
    tracker->enableCampaign();
    settle();
    ASSERT_EQ(receiver->activations().size(), 2u);
    const auto info = receiver->activations()[1].info;
    EXPECT_EQ(info["appKey"], kTrackerTestAppKey);
    EXPECT_EQ(info["appVersion"], "2.1");
    EXPECT_EQ(info["appChannel"], "AppStore");
    tracker->performAndWait([&](DADatabase* store) { activated = store->hasAppActivated(); });
    EXPECT_TRUE(activated);

    tracker->enableCampaign();  // accepted once: never again for this store
    tracker->enableCampaignWithKey(std::string("other"), std::nullopt, std::nullopt);
    settle();
    EXPECT_EQ(receiver->activations().size(), 2u);
}

}  // namespace
