/*
 * Drives the upload task against a fake file service and checks what is sent, what is reported and
 * how often. A task is made from data, a file or an image, started, and then reports through a
 * delegate or a pair of blocks while the test runs the main loop. The fixture points the shared
 * configuration at the fake service before each test, so tests that change the deployment or
 * environment do so on top of that state. The last tests skip the upload and check the answer
 * parser and the host matching directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "FakeFileUploadService.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "OnceBlockLossRecorder.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSThread.h"
#include "PlatformTest.h"

namespace {

// Records what a task reports.
class RecordingDelegate : public QWDSFilePickerTaskDelegate {
public:
    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>&) override { ++finished; }
    void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>&) override {
        ++cancelled;
        // The thread is asked inside the callback, since only there is it the thread the report
        // came on.
        cancelOnMain = NSThread::isMainThread();
    }
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&, const NSErrorPtr& e) override {
        ++failed;
        error = e;
    }
    void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>&, float p) override {
        progress.push_back(p);
    }
    // Counts the three ways a task can end. Progress is left out, so waiting for a report above
    // zero means waiting for the end.
    int reports() const { return finished + cancelled + failed; }
    int finished = 0;
    int cancelled = 0;
    int failed = 0;
    bool cancelOnMain = false;
    NSErrorPtr error;
    std::vector<float> progress;
};

// Byte i is i * 7 + 3 cut to eight bits: 3, 10, 17, 24, and 6 at index 37, where 262 wraps. As 7
// is odd, the 256 values all occur before the pattern repeats, so swapped or altered bytes show up
// in a comparison.
NSData bytesOf(std::size_t n) {
    NSData data(n);
    for (std::size_t i = 0; i < n; ++i) data[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return data;
}

class QWDSFilePickerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        useFileService(service, sandboxRoot() / "AppBundle", "tok-1");
        // The environment lives in the shared configuration and some tests switch it to 1, so it
        // is put back to 0, which selects the second deployment address.
        QWDSFilePicker::setEnvironmentType(0);
    }
    // Runs one upload of data to its end.
    std::shared_ptr<RecordingDelegate> upload(const NSData& data, const std::string& token = "tok-1") {
        // Returns the delegate rather than the task, as callers look at the reports. The default
        // token is the one the fake service was set up to accept.
        auto delegate = std::make_shared<RecordingDelegate>();
        auto task = QWDSFilePickerTask::initWithData(data, token, delegate);
        // The ASSERT macros need a function returning void, so a missing task is noted here and
        // the function returns a delegate without reports.
        EXPECT_TRUE(task);
        if (!task) return delegate;
        task->start();
        EXPECT_TRUE(runUntil([&] { return delegate->reports() > 0; }, 20));
        // Running on after the first report gives a second one the chance to arrive; without this,
        // a count of exactly one would prove little.
        runUntilIdle();
        return delegate;
    }
    FakeFileUploadService service;
};

TEST_F(QWDSFilePickerTest, AnUploadPostsTheRawBytesWithLengthAndTokenAndReportsURLAndSignature) {
    const NSData data = bytesOf(300000);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto task = QWDSFilePickerTask::initWithData(data, "tok-1", delegate);
    ASSERT_TRUE(task);
    task->start();
    // Were the second start to count, the service would see two requests and the checks for one
    // stored URL and one request would fail.
    task->start();  // a task runs once
    ASSERT_TRUE(runUntil([&] { return delegate->reports() > 0; }, 20));
    runUntilIdle();
    EXPECT_EQ(delegate->finished, 1);
    ASSERT_EQ(service.storedURLs().size(), 1u);
    const std::string url = service.storedURLs()[0];
    EXPECT_EQ(task->fileUrl, url);
    EXPECT_EQ(task->signature, FakeFileUploadService::signatureFor(url));
    // The body is kept as the text the service sent, down to the space after the colon, not
    // written anew from parsed JSON.
    EXPECT_EQ(task->responseBody, "{\"url\": \"" + url + "\"}");
    EXPECT_EQ(service.storedFile(url), data);
    const auto requests = service.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/zunapp-dev/file/new/");
    EXPECT_EQ(requests[0].header("Authorization"), "tok-1");
    // The length equals the 300000 bytes of the data, so nothing is wrapped around them, as a
    // multipart form would do.
    EXPECT_EQ(requests[0].header("Content-Length"), "300000");
    EXPECT_FALSE(requests[0].header("Content-Type"));
    ASSERT_FALSE(delegate->progress.empty());
    EXPECT_FLOAT_EQ(delegate->progress.back(), 1.0f);
    // Progress may repeat a value but must not go back, and it ends at 1.
    EXPECT_TRUE(std::is_sorted(delegate->progress.begin(), delegate->progress.end()));
}

TEST_F(QWDSFilePickerTest, AFileIsStreamedFromDisk) {
    const std::string path = NSTemporaryDirectory() + "/upload.bin";
    // Two mebibytes and 17 bytes, 2097169 in all, so the last piece read is a short one for any
    // power-of-two buffer above one byte.
    const NSData data = bytesOf(2 * 1024 * 1024 + 17);
    // The stream is a temporary, destroyed at the end of this statement; that flushes and closes
    // the file before the upload opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
    // Empty means not finished yet. A finish without a URL stores "none", so the wait below still
    // ends and the comparison then fails.
    std::optional<std::string> fileUrl;
    bool failed = false;
    QWDSFilePickerTask::uploadWithFileAtPath(
        path, "tok-1", [&](const auto& url, const auto&, const auto&) { fileUrl = url.value_or("none"); },
        [&](const NSErrorPtr&) { failed = true; });
    ASSERT_TRUE(runUntil([&] { return fileUrl || failed; }, 20));
    ASSERT_TRUE(fileUrl);
    EXPECT_EQ(service.storedFile(*fileUrl), data);
}

TEST_F(QWDSFilePickerTest, UnusableInputMakesNoTaskAndReportsNothing) {
    auto delegate = std::make_shared<RecordingDelegate>();
    // In turn: an empty token, empty data, a folder instead of a file, a missing file and a null
    // image. Each gives a null task, and the delegate is not involved.
    EXPECT_FALSE(QWDSFilePickerTask::initWithData(bytesOf(4), "", delegate));
    EXPECT_FALSE(QWDSFilePickerTask::initWithData(NSData(), "tok-1", delegate));
    EXPECT_FALSE(QWDSFilePickerTask::initWithFileAtPath(NSTemporaryDirectory(), "tok-1", delegate));
    EXPECT_FALSE(QWDSFilePickerTask::initWithFileAtPath(NSTemporaryDirectory() + "/missing", "tok-1", delegate));
    EXPECT_FALSE(QWDSFilePickerTask::initWithImage(nullptr, "tok-1", delegate));
    int calls = 0;
    // Made before the blocks are handed over, so that it is there to see them dropped.
    OnceBlockLossRecorder losses;
    QWDSFilePickerTask::uploadWithData(
        bytesOf(4), "", [&](const auto&, const auto&, const auto&) { ++calls; }, [&](const auto&) { ++calls; });
    runUntilIdle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(service.uploadRequestCount(), 0u);
    EXPECT_EQ(losses.count(), 0U) << "dropped on purpose";
}

// The block form's two blocks are one outcome: one of them runs, once, and
// the other is no loss.
TEST_F(QWDSFilePickerTest, TheBlockFormRunsFinishOrFailOnce) {
    // One recorder covers both rounds: the fail block goes unused in the first, the finish block
    // in the second.
    OnceBlockLossRecorder losses;
    for (const auto failure : {FakeFileUploadService::Failure::None, FakeFileUploadService::Failure::ServerError}) {
        service.setFailure(failure);
        // The blocks hold these counters by reference, so each round must run until idle before
        // the counters go out of scope.
        int finished = 0;
        int failed = 0;
        QWDSFilePickerTask::uploadWithData(
            bytesOf(100), "tok-1", [&](const auto&, const auto&, const auto&) { ++finished; },
            [&](const auto&) { ++failed; });
        ASSERT_TRUE(runUntil([&] { return finished + failed > 0; }, 20));
        runUntilIdle();
        const bool ok = failure == FakeFileUploadService::Failure::None;
        EXPECT_EQ(finished, ok ? 1 : 0);
        EXPECT_EQ(failed, ok ? 0 : 1);
    }
    service.setFailure(FakeFileUploadService::Failure::None);
    EXPECT_EQ(losses.count(), 0U) << ::testing::PrintToString(losses.places());
}

TEST_F(QWDSFilePickerTest, EnvironmentTypesOutsideTheTwoAreIgnored) {
    // Starting from 1, not the fixture's 0, shows that the 2 is ignored rather than turned into
    // the default.
    QWDSFilePicker::setEnvironmentType(1);
    QWDSFilePicker::setEnvironmentType(2);
    EXPECT_EQ(QWDSFilePickerConfig::shareConfig()->environmentType(), 1);
}

// A server error and an answer that is not JSON share -101, a refused token gives -106, and a
// broken connection gives -100, the code for not reaching the service.
TEST_F(QWDSFilePickerTest, EachServiceFailureIsReportedOnceWithItsCode) {
    struct Case {
        FakeFileUploadService::Failure failure;
        long code;
    };
    const std::vector<Case> cases = {
        {FakeFileUploadService::Failure::RefuseToken, -106},
        {FakeFileUploadService::Failure::ServerError, -101},
        {FakeFileUploadService::Failure::NotJSON, -101},
        {FakeFileUploadService::Failure::DropConnection, -100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Every attempt fails (a dropped kept-alive connection is retried once).
        service.setFailure(c.failure);
        const auto delegate = upload(bytesOf(1000));
        service.setFailure(FakeFileUploadService::Failure::None);
        EXPECT_EQ(delegate->failed, 1);
        EXPECT_EQ(delegate->finished, 0);
        ASSERT_TRUE(delegate->error);
        EXPECT_EQ(delegate->error->domain(), QWDSFilePickerErrorDomain);
        EXPECT_EQ(delegate->error->code(), c.code);
    }
    // No failure is set here: the service itself turns down a token other than the configured one.
    // The upload after it shows that earlier failures leave nothing behind.
    EXPECT_EQ(upload(bytesOf(10), "stolen")->error->code(), -106) << "the service checks the token";
    EXPECT_EQ(upload(bytesOf(10))->finished, 1);
}

TEST_F(QWDSFilePickerTest, CancelReportsOnlyTheCancelOnTheMainQueue) {
    // The service takes the request but does not answer, which keeps the task under way until it
    // is cancelled.
    service.setFailure(FakeFileUploadService::Failure::NoAnswer);
    auto delegate = std::make_shared<RecordingDelegate>();
    auto task = QWDSFilePickerTask::initWithData(bytesOf(1000), "tok-1", delegate);
    task->start();
    // Waiting for the request to arrive makes this a cancel in mid-flight, not one before sending.
    ASSERT_TRUE(runUntil([&] { return service.uploadRequestCount() == 1; }, 10));
    task->cancel();
    EXPECT_EQ(delegate->cancelled, 0) << "queued, not called at once";
    runUntilIdle();
    EXPECT_EQ(delegate->cancelled, 1);
    EXPECT_TRUE(delegate->cancelOnMain);
    // Stopping the connection must not add a failure report to the cancel.
    EXPECT_EQ(delegate->reports(), 1);
}

TEST_F(QWDSFilePickerTest, AnAddressThatIsNotHTTPSIsRefusedBeforeAnythingIsSent) {
    for (const std::string address : {"", "http://upload.example.com", "ftp://127.0.0.1"}) {
        SCOPED_TRACE(address);
        // The address goes in the second place because the fixture chose environment 0. An empty
        // one, plain http and another scheme are refused alike.
        QWDSFilePickerConfig::setDeployment({"", address});
        EXPECT_FALSE(QWDSFilePickerUtils::uploadFileUrlForConfig(*QWDSFilePickerConfig::shareConfig()));
        // The task is still made and started; the bad address is reported later as an ordinary
        // failure with -100, not as a null task.
        const auto delegate = upload(bytesOf(10));
        EXPECT_EQ(delegate->failed, 1);
        EXPECT_EQ(delegate->error->code(), -100);
    }
    EXPECT_EQ(service.uploadRequestCount(), 0u);
    QWDSFilePickerConfig::setDeployment({"https://upload.example.com", ""});
    // Environment 1 takes the first address, so the empty second one no longer matters.
    QWDSFilePicker::setEnvironmentType(1);
    EXPECT_EQ(QWDSFilePickerUtils::uploadFileUrlForConfig(*QWDSFilePickerConfig::shareConfig()),
              "https://upload.example.com/zunapp-dev/file/new/");
}

// The status alone settles some codes (405, 413, 500, 504). For others the body decides: 404 gives
// -102, -104 or -1 depending on its text. Unmatched pairs fall to -1, including 501, so not every
// status from 500 up is a server error.
TEST_F(QWDSFilePickerTest, StatusAndBodyGiveTheServiceErrorCodes) {
    struct Case {
        int status;
        const char* body;
        long code;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {500, "", -101, "Server Error"},
        {504, "x", -101, "Server Error"},
        {404, "Project Not Found", -102, "Project Not Found"},
        {405, "", -103, "Method Not Allow"},
        {404, "File Not Found", -104, "File Not Found"},
        {401, "Require Token", -105, "Require Token"},
        {401, "Invalid Token", -106, "Invalid Token"},
        {413, "", -107, "File Size Invalid"},
        {400, "File Size Invalid", -107, "File Size Invalid"},
        {400, "File Type Invalid", -108, "File Type Invalid"},
        {403, "Signature Not Match", -109, "Signature Not Match"},
        {403, "Token Timeout", -110, "Token Timeout"},
        {403, "Method Not Match", -111, "Method Not Match"},
        {403, "Path Not Match", -112, "Path Not Match"},
        {501, "", -1, "Server Response Undefined"},
        {400, "other", -1, "Server Response Undefined"},
        {404, "", -1, "Server Response Undefined"},
        {200, "not json", -101, "Server Error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.body);
        const std::string body = c.body;
        const auto answer = QWDSFilePickerUploadAnswer::parse(c.status, NSData(body.begin(), body.end()), "s");
        ASSERT_TRUE(answer.error);
        EXPECT_EQ(answer.error->code(), c.code);
        EXPECT_EQ(answer.error->userInfo()[QWDSFilePickerFailureReasonKey], c.reason);
        // The undefined answer, -1, carries a failure reason but no localized description; the
        // others have both.
        EXPECT_EQ(answer.error->userInfo().contains(NSLocalizedDescriptionKey), c.code != -1);
    }
    const std::string ok = R"({"name": "x"})";
    // Valid JSON without a url is a success with an empty file URL, so finish handlers have to
    // cope with a missing one.
    const auto noURL = QWDSFilePickerUploadAnswer::parse(200, NSData(ok.begin(), ok.end()), std::nullopt);
    EXPECT_FALSE(noURL.error);
    EXPECT_FALSE(noURL.fileUrl) << "finished without a file URL";
}

// For the first address, names below the host match at any depth, but not the host itself, nor a
// name that merely contains it. For the second, the port is part of the match:
// cdn.test.example.net matches with 8204 and not with 80.
TEST_F(QWDSFilePickerTest, FileServiceLocationsFollowTheDeployment) {
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", "https://dev-fp.test.example.net:8204"});
    struct Case {
        const char* netloc;
        bool matches;
    };
    for (const Case& c : {Case{"img.fp.example.com", true}, Case{"fp.example.com", false},
                          Case{"a.b.fp.example.com", true}, Case{"img.fp.example.com.evil.org", false},
                          Case{"dev-fp.test.example.net:8204", true}, Case{"dev-fp.test.example.net", false},
                          Case{"cdn.test.example.net:8204", true}, Case{"x1.cdn.test.example.net:8204", true},
                          Case{"cdn.test.example.net:80", false}, Case{"other.example.org", false}}) {
        SCOPED_TRACE(c.netloc);
        EXPECT_EQ(QWDSFilePickerUtils::netlocIsFilePicker(std::string(c.netloc)), c.matches);
        // The same question twice in a row must get the same answer, whether it is worked out or
        // remembered.
        EXPECT_EQ(QWDSFilePickerUtils::netlocIsFilePicker(std::string(c.netloc)), c.matches) << "asked again";
    }
    EXPECT_FALSE(QWDSFilePickerUtils::netlocIsFilePicker(std::nullopt));

    // A new deployment answers the location asked last by its own hosts.
    ASSERT_TRUE(QWDSFilePickerUtils::netlocIsFilePicker(std::string("img.fp.example.com")));
    QWDSFilePickerConfig::setDeployment({"https://pictures.example.org", ""});
    EXPECT_FALSE(QWDSFilePickerUtils::netlocIsFilePicker(std::string("img.fp.example.com")));
    EXPECT_TRUE(QWDSFilePickerUtils::netlocIsFilePicker(std::string("img.pictures.example.org")));
    // Going back flips the same location to true again, so a remembered false must not survive
    // either.
    QWDSFilePickerConfig::setDeployment({"https://fp.example.com", ""});
    EXPECT_TRUE(QWDSFilePickerUtils::netlocIsFilePicker(std::string("img.fp.example.com")));
}

}  // namespace
