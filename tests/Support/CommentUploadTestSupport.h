#pragma once
// The fixture of the comment uploader and store tests: the image uploader's
// fixture (the strict fake application server and file service), pictures,
// comments, runs of blocking store calls on a global queue while the main
// loop turns, and what a content uploader's run reports.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "FakeCommentRoutes.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "ImageUploadTestSupport.h"
#include "Platform/Foundation/NSThread.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"

// The outcomes of an uploader's runs; each callback checks its thread.
struct UploadOutcome {
    int successes = 0;
    int failures = 0;
    bool offMainThread = false;
    bool nullFailure = false;
};

// Counts the uploader's success and failure callbacks into outcome.
template <typename Uploader>
void watchUpload(const std::shared_ptr<Uploader>& uploader, UploadOutcome& outcome) {
    uploader->success = [&outcome](const auto&) {
        ++outcome.successes;
        if (!NSThread::isMainThread()) outcome.offMainThread = true;
    };
    uploader->failure = [&outcome](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
        ++outcome.failures;
        outcome.nullFailure = response == nullptr;
        if (!NSThread::isMainThread()) outcome.offMainThread = true;
    };
}

// Runs the uploader's run to its end (uploading false again).
template <typename Uploader>
void runUploadToEnd(const std::shared_ptr<Uploader>& uploader) {
    ASSERT_TRUE(runUntil([&] { return !uploader->uploading(); }, 60)) << "the run does not end";
    runUntilIdle();
}

class CommentUploadTest : public ImageUploadTest {
protected:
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
    static void offMain(const std::function<void()>& work) { ASSERT_TRUE(runOffMain(work)) << "a store call hangs"; }
};
