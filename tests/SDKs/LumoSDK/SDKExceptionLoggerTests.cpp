/*
 * Provokes validation failures and checks what the shared exception logger sends to a fake
 * feedback service: a comment first, then the attachment's upload, then a link between the two.
 * The fixture fixes the wall clock, because reports are rate-limited by it, and points the logger
 * at its own service before anything fails. Tests then run the loop until the expected requests
 * have arrived or the logger's status is back at 0, which means that no step is pending.
 */
#include <gtest/gtest.h>

#include "FakeFeedbackService.h"
#include "LumoTestSupport.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "SDKs/LumoSDK/APIManager/SDKExceptionLogger.h"
#include "SDKs/LumoSDK/APIManager/VQAPIManager.h"
#include "SDKs/LumoSDK/APIObject/VQMediaMessage.h"
#include "SDKs/LumoSDK/VQApi.h"
#include "TestBytes.h"

namespace {

constexpr const char* kReporterKey = "ab0123456789abcdef0123456789abcdef";

class SDKExceptionLoggerTest : public LumoTest {
protected:
    void SetUp() override {
        LumoTest::SetUp();
        PlatformClock::setWallTime(1800000000.5);
        // The two numbers must equal the ones the logger takes from its configuration, which
        // NumbersComeFromTheConfiguration checks.
        service = std::make_unique<FakeFeedbackService>("31742", "20815");
        logger()->setServiceBaseURL(service->baseURL());
        VQApi::registerApp(kReporterKey);
    }
    static std::shared_ptr<SDKExceptionLogger> logger() { return SDKExceptionLogger::sharedManager(); }
    // An image object that fails for its overlong URL and carries `size` bytes of data.
    static std::shared_ptr<VQImageObject> failingImage(std::size_t size) {
        auto image = VQImageObject::object();
        // One character over the limit of 10240, so the URL is what fails and the data size can be
        // chosen freely for the attachment.
        image->imageUrl = std::string(10241, 'u');
        image->imageData = NSData(size, 0x42);
        return image;
    }
    bool waitIdle() {
        // The status is also 0 before a report begins, so this wait means something only after a
        // failure has raised it. That happens inside isValid(), as the status check in
        // AnImageAttachmentIsUploadedAndLinked shows.
        return runUntil([&] { return logger()->feedBackStatus() == 0; }, 20);
    }

    std::unique_ptr<FakeFeedbackService> service;
};

TEST_F(SDKExceptionLoggerTest, NumbersComeFromTheConfiguration) {
    EXPECT_EQ(logger()->feedbackFormID(), "31742");
    EXPECT_EQ(logger()->feedbackProductID(), "20815");
}

TEST_F(SDKExceptionLoggerTest, AFailingTextRequestFilesACommentWithEscapedFields) {
    auto request = std::make_shared<SendMessageToVQReq>();
    request->bText = true;
    request->scene = 1;
    EXPECT_FALSE(request->isValid());
    // Also stops on a rejection, so that a malformed request fails with the service's reason
    // instead of a bare timeout.
    ASSERT_TRUE(runUntil([&] { return service->comments().size() == 1 || !service->rejections().empty(); }, 20));
    ASSERT_TRUE(service->rejections().empty()) << service->rejections()[0].reason;
    const auto comment = service->comments()[0];
    EXPECT_EQ(comment.title, "IOS SDK 分享Log分享失败2.2");
    EXPECT_EQ(comment.resolution, "750 * 1334; iPhone/9.3; ZunApp/1");
    // Compared whole: unset values appear as "nil", and the line breaks must survive the trip
    // through the posted form.
    EXPECT_EQ(comment.content,
              "OS:iOS9.3\ndevice:" + PlatformDevice::machineIdentifier() + "\napp:" + kReporterKey +
                  ",ZunApp,1\n sdkversion:2.2\n operation:SendMessageToVQReq\n data:{text:nil,scene:1}\n "
                  "stacktrace:nil\n reason:text == nil");
    EXPECT_EQ(logger()->feedBackStatus(), 0);  // no attachment: no steps
    EXPECT_TRUE(service->uploads().empty());
}

TEST_F(SDKExceptionLoggerTest, AnImageAttachmentIsUploadedAndLinked) {
    EXPECT_FALSE(failingImage(300)->isValid());
    // Read before the loop runs again, so the first step is already marked as pending when
    // isValid() returns.
    EXPECT_EQ(logger()->feedBackStatus(), 1);
    ASSERT_TRUE(runUntil([&] { return service->links().size() == 1 || !service->rejections().empty(); }, 20));
    ASSERT_TRUE(service->rejections().empty()) << service->rejections()[0].reason;
    EXPECT_EQ(service->uploads().at(0), NSData(300, 0x42));
    // The link carries the cid that the logger also keeps, together with the picture id of the
    // uploaded file.
    EXPECT_EQ(service->links()[0].cid, "7001");
    EXPECT_EQ(service->links()[0].pictureId, "f1");
    EXPECT_EQ(logger()->cid(), std::optional<std::string>("7001"));
    EXPECT_TRUE(waitIdle());
    // The attachment is let go once the report has ended.
    EXPECT_EQ(logger()->feedBackFile(), std::nullopt);
    EXPECT_NE(service->comments().at(0).content.find("operation:VQImageObject\n data:{imageUrl:uuu"),
              std::string::npos);
}

TEST_F(SDKExceptionLoggerTest, OneReportPerSixtySeconds) {
    struct Step {
        double advance;
        std::size_t comments;
    };
    // The first failure always reports; 60 s later is still too soon; 61 s after the last report is not.
    const std::vector<Step> steps = {{0, 1}, {60, 1}, {1, 2}, {30, 2}, {31, 3}};
    double now = 1800000000.5;
    for (const auto& step : steps) {
        now += step.advance;
        PlatformClock::setWallTime(now);
        auto page = VQWebpageObject::object();  // no image data: a comment only
        EXPECT_FALSE(page->isValid());
        // For a suppressed failure the count is already right and this returns at once, so a late
        // extra comment would show only in the final count after the loop.
        ASSERT_TRUE(runUntil([&] { return service->comments().size() == step.comments; }, 20));
    }
    runUntilIdle();
    EXPECT_EQ(service->comments().size(), 3u);
    EXPECT_TRUE(service->uploads().empty());
}

TEST_F(SDKExceptionLoggerTest, AttachmentsOfTenMegabytesOrMoreAreNotUploaded) {
    // The limit itself is already too long; the second half of the test uploads one byte less.
    EXPECT_FALSE(failingImage(SDKExceptionLogger::maxAttachmentLength)->isValid());
    ASSERT_TRUE(runUntil([&] { return service->comments().size() == 1; }, 30));
    EXPECT_EQ(logger()->feedBackStatus(), 0);

    // 99.5 seconds after the first report, outside the sixty-second wait.
    PlatformClock::setWallTime(1800000100);
    EXPECT_FALSE(failingImage(SDKExceptionLogger::maxAttachmentLength - 1)->isValid());
    ASSERT_TRUE(runUntil([&] { return service->links().size() == 1; }, 60));
    // Index 0 is the second image, because the first one left only a comment.
    EXPECT_EQ(service->uploads().at(0).size(), SDKExceptionLogger::maxAttachmentLength - 1);
}

TEST_F(SDKExceptionLoggerTest, AMediaMessageSendsItsThumbnail) {
    auto message = VQMediaMessage::message();
    message->title = "t";
    message->thumbData = NSData(70000, 1);  // too big: the failure itself
    EXPECT_FALSE(message->isValid());
    ASSERT_TRUE(runUntil([&] { return service->links().size() == 1; }, 20));
    EXPECT_EQ(service->uploads().at(0), NSData(70000, 1));
    // The thumbnail is not mentioned in the text; it travels only as the upload.
    EXPECT_NE(service->comments().at(0).content.find("operation:VQMediaMessage\n data:{title:t,desc:nil}"),
              std::string::npos);
}

TEST_F(SDKExceptionLoggerTest, FailedStepsEndTheReportWithoutLaterSteps) {
    struct Case {
        const char* name;
        std::function<void()> script;
        // 1 where the upload was made and its answer was bad, 0 where the comment step failed and
        // the upload was never tried.
        std::size_t uploads;
    };
    // The scripts read the service member when they run, so they change the instance created in
    // the loop and not the one from SetUp. The deeply nested answer checks that parsing it ends
    // the report like any other bad answer.
    const std::vector<Case> cases = {
        {"upload not successful",
         [&] { service->setUploadAnswer(FakeHTTPAnswer::json(200, R"({"success":false,"fileId":"x"})")); }, 1},
        {"upload answer not JSON", [&] { service->setUploadAnswer(FakeHTTPAnswer::text(200, "busy")); }, 1},
        {"upload answer of 1 MB of nested arrays",
         [&] { service->setUploadAnswer(FakeHTTPAnswer::json(200, nestedJSONArrays(1 << 20))); }, 1},
        {"comment refused with an error page",
         [&] { service->server().route("POST", "/ft/commentInner.fb", FakeHTTPAnswer::text(500, "server error")); }, 0},
        {"comment answer empty",
         [&] { service->server().route("POST", "/ft/commentInner.fb", FakeHTTPAnswer::text(200, "")); }, 0},
    };
    double now = 1800000000.5;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // More than sixty seconds apart; otherwise the later cases would be suppressed and would
        // pass the idle wait without testing anything.
        now += 100;
        PlatformClock::setWallTime(now);
        // A new service per case starts with empty records and default answers. The logger must
        // get its URL before the failure.
        service = std::make_unique<FakeFeedbackService>("31742", "20815");
        logger()->setServiceBaseURL(service->baseURL());
        c.script();
        EXPECT_FALSE(failingImage(10)->isValid());
        ASSERT_TRUE(waitIdle());
        // Lets a wrongly queued link request arrive before the counts are checked.
        runUntilIdle();
        EXPECT_EQ(service->uploads().size(), c.uploads);
        EXPECT_TRUE(service->links().empty());
    }
}

TEST_F(SDKExceptionLoggerTest, WithoutAUsableServiceNothingIsSent) {
    // The clock stands still during this loop, yet each pass must log its line, so a refused
    // report does not hold back the next one.
    for (const std::string url : {"", "http://feedback.example.com", "ftp://127.0.0.1/"}) {
        SCOPED_TRACE(url);
        lines.clear();
        logger()->setServiceBaseURL(url);
        EXPECT_FALSE(failingImage(10)->isValid());
        EXPECT_EQ(logger()->feedBackStatus(), 0);
        EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.find("feedback service not configured") == 0; }),
                  lines.end());
    }
    runUntilIdle();
    EXPECT_EQ(service->server().requestCount(), 0u);
}

}  // namespace
