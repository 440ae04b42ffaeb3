#pragma once
// The fixture of the comment uploader and store tests: the strict fake
// application server and file service, pictures, and runs of blocking store
// calls on a global queue while the main loop turns.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>

#include "FakeApplicationServer.h"
#include "FakeCommentRoutes.h"
#include "FakeFileUploadService.h"
#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIImage.h"
#include "Sections/Comments/Model/ZUNCommentModel.h"
#include "Sections/Comments/Upload/ZUNCommentModelUploader.h"
#include "Support/ImageCache/ZUNImageCache.h"

class CommentUploadTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        useFileServiceBundle(files, sandboxRoot() / "AppBundle");
        files.acceptToken("tok-1");
        QWDSFilePicker::setProjectName(files.project());
        server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-1"}});
    }
    void TearDown() override {
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        ApplicationServerTest::TearDown();
    }

    // A small picture in memory (not uploaded, no local copy yet).
    static std::shared_ptr<ZUNImageUploader> picture(std::uint8_t shade = 90) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 16; ++i) rgba.insert(rgba.end(), {shade, 40, 200, 255});
        return ZUNImageUploader::initWithImage(UIImage::imageWithRGBAData(4, 4, std::move(rgba)));
    }
    // A picture already on the file service.
    static std::shared_ptr<ZUNImageUploader> remotePicture(const std::string& name) {
        return ZUNImageUploader::initWithURL(NSURL::URLWithString("https://files.example.com/" + name + ".jpeg"));
    }
    static std::shared_ptr<ZUNCommentModelUploader> comment(
        const std::string& text, std::vector<std::shared_ptr<ZUNImageUploader>> images = {}) {
        auto uploader = std::make_shared<ZUNCommentModelUploader>();
        uploader->userId = "u1";
        uploader->targetId = "a1";
        uploader->type = "article";
        uploader->content = text;
        uploader->images = std::move(images);
        return uploader;
    }
    // Runs work on a global queue (the store blocks its caller) and turns the
    // main loop until it returned.
    static void offMain(const std::function<void()>& work) {
        std::atomic<bool> done{false};
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
            work();
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done.load(); }, 60)) << "a store call hangs";
    }
    static std::size_t localFileCount() {
        std::error_code ignored;
        std::size_t count = 0;
        for (auto it = std::filesystem::directory_iterator(ZUNImageUploader::localImagesFolder(), ignored);
             it != std::filesystem::directory_iterator(); ++it) {
            ++count;
        }
        return count;
    }

    FakeFileUploadService files;
};
