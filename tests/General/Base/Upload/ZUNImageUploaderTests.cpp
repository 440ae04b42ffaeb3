#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/Upload/UIImage+ZUNUpload.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "ImageUploadTestSupport.h"
#include "OnceBlockLossRecorder.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformSandbox.h"
#include "Platform/UIKit/UIImage.h"

namespace fs = std::filesystem;

namespace {

using Uploaders = std::vector<std::shared_ptr<ZUNImageUploader>>;

class ZUNImageUploaderTest : public ImageUploadTest {
protected:
    void SetUp() override {
        ImageUploadTest::SetUp();
        server.answer("GET", "/filepicker/gen-token/type/image", [this](const FakeApplicationRequest&) {
            ++tokenRequests;
            return Json{{"status", "ok"}, {"token", "tok-1"}};
        });
        // Every test here uploads prepared photos: a preparation that gives
        // nothing is a failure of each, never a reason to skip them.
        ASSERT_NE(zun_suitableImageToBeUploaded(photo(4, 4)), nullptr) << "image preparation gives no image";
    }
    static std::shared_ptr<UIImage> photo(std::size_t w, std::size_t h) { return uploadTestPhoto(w, h); }
    // Runs the blocking list upload on a global queue, as the content
    // uploaders do, pumping the main run loop meanwhile.
    bool uploadAll(const Uploaders& uploaders, double timeout = 60) {
        std::atomic<int> result{-1};
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [&] { result = ZUNImageUploader::fetchFilePickerURLs(uploaders) ? 1 : 0; });
        EXPECT_TRUE(runUntil([&] { return result >= 0; }, timeout)) << "the blocking upload hangs";
        runUntilIdle();
        return result == 1;
    }
    // Saves the uploader's local copy (blocking form on a global queue).
    static void save(const std::shared_ptr<ZUNImageUploader>& uploader) {
        ASSERT_TRUE(runOffMain([&] { uploader->saveFile(); }, 30));
    }
    std::atomic<int> tokenRequests{0};
};

TEST_F(ZUNImageUploaderTest, NineImagesArePreparedOnceUploadedInParallelAndThenTheCommentIsSent) {
    server.answer("POST", "/comments/thread/42", Json{{"status", "ok"}, {"comment", Json::object()}});
    Uploaders uploaders;
    std::vector<std::shared_ptr<UIImage>> images;
    for (int i = 0; i < 9; ++i) {
        images.push_back(photo(1600 + i, 1200));
        uploaders.push_back(ZUNImageUploader::initWithImage(images.back()));
        uploaders.back()->setImageUploaderTaskName("comment | thread");
    }
    // URL connections keep at most six connections per host, as on the device:
    // answers wait until six uploads are in at once, which sequential uploads
    // never reach (the service then gives up holding after 10 s).
    files.holdAnswersUntilUploads(6);
    std::atomic<bool> posted{false};
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
        if (!ZUNImageUploader::fetchFilePickerURLs(uploaders)) return;
        Json urls = Json::array();
        for (const auto& uploader : uploaders) urls.push_back(*uploader->URLString());
        dispatch_async(dispatch_get_main_queue(), [&, urls] {
            ZUNHTTPInterfaceManager::manager()->POST(
                "/comments/thread/42", Json{{"text", "nine"}, {"images", urls}}, [&](const auto&) { posted = true; },
                [&](const auto&) { posted = true; });
        });
    });
    ASSERT_TRUE(runUntil([&] { return posted.load(); }, 120));
    EXPECT_EQ(files.uploadCount(), 9);
    EXPECT_FALSE(files.holdGaveUp()) << "six uploads were in flight at once";
    EXPECT_EQ(tokenRequests, 9) << "each uploader asks for its own token";
    const auto comment = server.requests().back();
    EXPECT_EQ(comment.path, "/comments/thread/42");
    ASSERT_EQ(comment.body["images"].size(), 9u);
    for (std::size_t i = 0; i < 9; ++i) {
        const auto& uploader = uploaders[i];
        ASSERT_TRUE(uploader->filePickerURL());
        EXPECT_EQ(comment.body["images"][i], uploader->URLString());
        EXPECT_EQ(uploader->authentication()["sign"], FakeFileUploadService::signatureFor(*uploader->URLString()));
        // What was sent is the prepared image: at most 1280 pixels wide, made once.
        const auto sent = UIImage::imageWithData(*files.storedFile(*uploader->URLString()));
        ASSERT_TRUE(sent);
        EXPECT_EQ(sent->pixelSize().width, 1280);
        const auto prepared = zun_suitableImageToBeUploaded(images[i]);
        EXPECT_EQ(zun_suitableImageToBeUploaded(images[i]), prepared);
        EXPECT_EQ(zun_suitableImageToBeUploaded(prepared), prepared);
    }
}

TEST_F(ZUNImageUploaderTest, ARetryReusesThePreparedImageAndTheToken) {
    auto image = photo(2000, 1000);
    auto uploader = ZUNImageUploader::initWithImage(image);
    files.setFailure(FakeFileUploadService::Failure::ServerError, 1);
    EXPECT_FALSE(uploadAll({uploader}));
    EXPECT_FALSE(uploader->filePickerURL());
    EXPECT_EQ(uploader->filePickerToken(), "tok-1") << "kept after a failure";
    const auto prepared = zun_suitableImageToBeUploaded(image);
    EXPECT_TRUE(uploadAll({uploader}));
    EXPECT_EQ(tokenRequests, 1);
    EXPECT_EQ(zun_suitableImageToBeUploaded(image), prepared);
    EXPECT_EQ(files.uploadCount(), 1);
    // Uploaded is final: no second upload.
    EXPECT_TRUE(uploadAll({uploader}));
    EXPECT_EQ(files.uploadRequestCount(), 2u);
}

TEST_F(ZUNImageUploaderTest, EachFailureKindGivesOneFailureAndKeepsTheLocalCopy) {
    struct Case {
        const char* name;
        FakeFileUploadService::Failure failure;
        bool tokenFails;
    };
    const std::vector<Case> cases = {
        {"refused token", FakeFileUploadService::Failure::RefuseToken, false},
        {"5xx", FakeFileUploadService::Failure::ServerError, false},
        {"dropped connection", FakeFileUploadService::Failure::DropConnection, false},
        {"not JSON", FakeFileUploadService::Failure::NotJSON, false},
        {"no token", FakeFileUploadService::Failure::None, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tokenFails)
            server.setFailure("GET", "/filepicker/gen-token/type/image",
                              FakeApplicationServer::Failure::DropConnection);
        files.setFailure(c.failure);
        auto uploader = ZUNImageUploader::initWithImage(photo(64, 48));
        save(uploader);
        const auto local = uploader->localURL();
        ASSERT_TRUE(local);
        EXPECT_FALSE(uploadAll({uploader}));
        EXPECT_FALSE(uploader->filePickerURL());
        EXPECT_EQ(uploader->localURL(), local) << "nothing half-recorded: the copy stays the uploader's";
        EXPECT_TRUE(fs::exists(local->path()));
        EXPECT_TRUE(uploader->authentication().is_null());
        server.setFailure("GET", "/filepicker/gen-token/type/image", FakeApplicationServer::Failure::None);
        files.setFailure(FakeFileUploadService::Failure::None);
    }
}

TEST_F(ZUNImageUploaderTest, AServiceThatNeverAnswersTimesOutOnThePlatformClock) {
    ZUNImageUploader::setBlockingWaitTimeout(30);
    files.setFailure(FakeFileUploadService::Failure::NoAnswer);
    auto uploader = ZUNImageUploader::initWithImage(photo(32, 32));
    std::atomic<int> result{-1};
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [&] { result = ZUNImageUploader::fetchFilePickerURLs({uploader}) ? 1 : 0; });
    ASSERT_TRUE(runUntil([&] { return files.uploadRequestCount() == 1; }, 30));
    advance(29);
    runUntilIdle();
    EXPECT_EQ(result, -1) << "still waiting before the limit";
    advance(2);
    ASSERT_TRUE(runUntil([&] { return result >= 0; }, 10));
    EXPECT_EQ(result, 0);
    EXPECT_FALSE(uploader->filePickerURL());
}

TEST_F(ZUNImageUploaderTest, ASavedCopyIsDeletedOnlyAfterTheRemoteURLIsRecorded) {
    auto uploader = ZUNImageUploader::initWithImage(photo(40, 30));
    save(uploader);
    ASSERT_TRUE(uploader->localURL());
    EXPECT_EQ(localFileCount(), 1u);
    EXPECT_TRUE(uploadAll({uploader}));
    EXPECT_EQ(localFileCount(), 0u);
    ASSERT_TRUE(uploader->URLString());
    EXPECT_EQ(*uploader->URLString(), files.storedURLs().at(0));
    // The saved copy's bytes went up unchanged? No: the loaded image is prepared
    // and re-encoded; the file service has a JPEG of the same size.
    const auto sent = UIImage::imageWithData(*files.storedFile(files.storedURLs().at(0)));
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->pixelSize().width, 40);
    // Saving an uploaded image writes nothing.
    save(uploader);
    EXPECT_EQ(localFileCount(), 0u);
}

TEST_F(ZUNImageUploaderTest, NothingToUploadCompletesWithoutARequest) {
    auto empty = ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCAsset>());
    EXPECT_FALSE(uploadAll({empty}));
    EXPECT_TRUE(uploadAll({}));
    auto remote = ZUNImageUploader::initWithURL(NSURL::URLWithString("https://img.example.com/a.jpeg"));
    EXPECT_TRUE(uploadAll({remote}));
    EXPECT_EQ(files.uploadRequestCount(), 0u);
}

// Completions are OnceBlocks: each call's runs once on the main thread,
// whatever happened, and none is lost on the way.
TEST_F(ZUNImageUploaderTest, EveryCompletionRunsOnceOnTheMainThreadAndNoneIsLost) {
    OnceBlockLossRecorder losses;
    using Operation = void (ZUNImageUploader::*)(ZUNImageUploader::Completion);
    const struct {
        const char* name;
        Operation operation;
        FakeFileUploadService::Failure failure;
        bool tokenFails;
        bool withImage;
    } cases[] = {
        {"upload", &ZUNImageUploader::uploadWithCompletion, FakeFileUploadService::Failure::None, false, true},
        {"upload refused", &ZUNImageUploader::uploadWithCompletion, FakeFileUploadService::Failure::ServerError, false,
         true},
        {"no token", &ZUNImageUploader::fetchFilePickerURLWithCompletion, FakeFileUploadService::Failure::None, true,
         true},
        {"nothing to upload", &ZUNImageUploader::fetchFilePickerURLWithCompletion, FakeFileUploadService::Failure::None,
         false, false},
        {"save", &ZUNImageUploader::saveFileWithCompletion, FakeFileUploadService::Failure::None, false, true},
        {"token", &ZUNImageUploader::fetchFilePickerTokenWithCompletion, FakeFileUploadService::Failure::None, false,
         true},
        {"load", &ZUNImageUploader::fetchLocalImageWithCompletion, FakeFileUploadService::Failure::None, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.setFailure(
            "GET", "/filepicker/gen-token/type/image",
            c.tokenFails ? FakeApplicationServer::Failure::DropConnection : FakeApplicationServer::Failure::None);
        files.setFailure(c.failure);
        auto uploader = c.withImage ? ZUNImageUploader::initWithImage(photo(24, 16))
                                    : ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCAsset>());
        std::atomic<int> runs{0};
        std::atomic<bool> onMain{false};
        ((*uploader).*c.operation)([&] {
            onMain = NSThread::isMainThread();
            ++runs;
        });
        ASSERT_TRUE(runUntil([&] { return runs > 0; }, 30));
        runUntilIdle();
        EXPECT_EQ(runs, 1);
        EXPECT_TRUE(onMain);
    }
    server.setFailure("GET", "/filepicker/gen-token/type/image", FakeApplicationServer::Failure::None);
    files.setFailure(FakeFileUploadService::Failure::None);
    EXPECT_EQ(losses.count(), 0U) << ::testing::PrintToString(losses.places());
}

TEST_F(ZUNImageUploaderTest, TheAssetWinsOverTheLocalCopy) {
    auto fromAsset = photo(20, 10);
    auto uploader = ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCImageAsset>(fromAsset));
    save(uploader);
    ASSERT_TRUE(uploader->localURL());
    uploader->setImage(nullptr);
    ASSERT_TRUE(runOffMain([&] { uploader->fetchLocalImage(); }));
    EXPECT_EQ(uploader->image(), fromAsset);
}

// The child half of the kill test (run only by it, in a process of its own):
// the sandbox of the parent, a saved image whose row is stored, then an
// upload that the service never answers.
TEST_F(ZUNImageUploaderTest, DISABLED_KilledUploadChild) {
    const char* parentRoot = std::getenv("ZUN_UPLOAD_CHILD_ROOT");
    ASSERT_TRUE(parentRoot);
    PlatformSandbox::setRoot(fs::path(parentRoot) / "device");
    PlatformSandbox::setBundlePath(fs::path(parentRoot) / "AppBundle");
    auto uploader = ZUNImageUploader::initWithImage(photo(48, 32));
    save(uploader);
    uploader->setFilePickerToken("tok-1");
    std::ofstream(fs::path(parentRoot) / "row.json") << ZUNImageUploader::databaseStringFromImageLoaders({uploader});
    uploadAll({uploader}, 600);  // killed while waiting
}

TEST_F(ZUNImageUploaderTest, AnUploadKilledMidwayLeavesNothingThatReadsAsUploadedAndCanBeResent) {
    files.setFailure(FakeFileUploadService::Failure::NoAnswer);
    const std::string root = sandboxRoot().string();
    const std::string filter = "--gtest_filter=ZUNImageUploaderTest.DISABLED_KilledUploadChild";
    const std::string env = "ZUN_UPLOAD_CHILD_ROOT=" + root;
    std::vector<char*> argv{const_cast<char*>("child"), const_cast<char*>(filter.c_str()),
                            const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
    std::vector<char*> envp{const_cast<char*>(env.c_str()), nullptr};
    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), envp.data()), 0);
    ASSERT_TRUE(runUntil([&] { return files.uploadRequestCount() == 1; }, 60)) << "the child started uploading";
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    // The next start: the stored row reads back as a saved, not uploaded, image.
    std::ifstream in(sandboxRoot() / "row.json");
    const std::string row((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto restored = ZUNImageUploader::imageLoadersFromDatabaseString(row);
    ASSERT_EQ(restored.size(), 1u);
    EXPECT_FALSE(restored[0]->filePickerURL());
    ASSERT_TRUE(restored[0]->localURL());
    files.setFailure(FakeFileUploadService::Failure::None);
    EXPECT_TRUE(uploadAll(restored));
    EXPECT_TRUE(restored[0]->filePickerURL());
    EXPECT_EQ(files.uploadCount(), 1);
}

class ZUNImageUploaderStoredFormTest : public ZUNImageUploaderTest {};

TEST_F(ZUNImageUploaderStoredFormTest, ListsRoundTripAndDropWhatCannotBeRestored) {
    auto uploaded = ZUNImageUploader::initWithURL(NSURL::URLWithString("https://img.example.com/1.jpeg"),
                                                  Json{{"body", "{\"url\":1}"}, {"sign", "s1"}});
    auto saved = ZUNImageUploader::initWithImage(photo(8, 8));
    save(saved);
    auto gone = ZUNImageUploader::initWithImage(photo(8, 8));
    save(gone);
    auto bare = ZUNImageUploader::initWithImage(photo(8, 8));
    const std::string text = ZUNImageUploader::databaseStringFromImageLoaders({uploaded, gone, saved, bare});
    const Json parsed = Json::parse(text);
    EXPECT_EQ(parsed[0], (Json{{"url", "https://img.example.com/1.jpeg"},
                               {"authentication", {{"body", "{\"url\":1}"}, {"sign", "s1"}}}}));
    EXPECT_EQ(parsed[3], Json::object());
    gone->deleteLocalFile();
    EXPECT_FALSE(gone->URL());
    const auto restored = ZUNImageUploader::imageLoadersFromDatabaseString(text);
    ASSERT_EQ(restored.size(), 2u);
    EXPECT_EQ(restored[0]->URLString(), uploaded->URLString());
    EXPECT_EQ(restored[0]->authentication(), uploaded->authentication());
    EXPECT_TRUE(restored[0]->filePickerToken().empty());
    EXPECT_EQ(restored[1]->localURL(), saved->localURL());
    EXPECT_FALSE(restored[1]->image()) << "images of restored uploaders are not loaded";
    EXPECT_EQ(ZUNImageUploader::databaseStringFromImageLoaders({}), "[]");
    for (const auto& bad : {std::optional<std::string>(), std::optional<std::string>("nope"),
                            std::optional<std::string>("{\"url\":\"x\"}"),
                            std::optional<std::string>("[1, {\"url\": 5}, {\"url\": \"\"}]")}) {
        EXPECT_TRUE(ZUNImageUploader::imageLoadersFromDatabaseString(bad).empty());
    }
}

TEST_F(ZUNImageUploaderStoredFormTest, URLsAreCheckedAtCreation) {
    EXPECT_FALSE(ZUNImageUploader::initWithURL(NSURL::fileURLWithPath("/nonexistent/x.jpeg")));
    EXPECT_FALSE(ZUNImageUploader::initWithURL(std::nullopt));
    EXPECT_FALSE(ZUNImageUploader::initWithImage(nullptr));
    EXPECT_FALSE(ZUNImageUploader::initWithAsset(nullptr));
    EXPECT_TRUE(ZUNImageUploader::authenticationForFilePickerResponseBody("b", "").is_null());
    EXPECT_TRUE(ZUNImageUploader::authenticationForFilePickerResponseBody(std::nullopt, "s").is_null());
}

class ZUNImageUploaderThreads : public ZUNImageUploaderTest {};

TEST_F(ZUNImageUploaderThreads, LoadsAndUploadsMayTouchOneUploaderFromSeveralThreads) {
    auto image = photo(16, 16);
    auto uploader = ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCImageAsset>(image));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 100; ++i) {
                uploader->setImage(nullptr);
                uploader->fetchLocalImage();
                (void)uploader->image();
                (void)uploader->URLString();
                (void)uploader->localURL();
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(uploader->image(), image);
}

}  // namespace
