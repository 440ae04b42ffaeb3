#pragma once
// The fixture of the image uploader tests and of the content uploaders built
// on it: the strict fake application server and file service, photos, and the
// uploaders' folder of local copies. Header only (zun_image_upload_test_support).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/ImageCache/ZUNImageCache.h"

// A photo of w × h pixels with a gradient (so JPEG has something to keep).
inline std::shared_ptr<UIImage> uploadTestPhoto(std::size_t w, std::size_t h, std::uint8_t blue = 128) {
    std::vector<std::uint8_t> rgba(w * h * 4);
    for (std::size_t y = 0; y < h; ++y) {
        for (std::size_t x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(y * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 255 / w);
            p[1] = static_cast<std::uint8_t>(y * 255 / h);
            p[2] = blue;
            p[3] = 255;
        }
    }
    return UIImage::imageWithRGBAData(w, h, std::move(rgba));
}

// The files in the uploaders' folder of local copies.
inline std::size_t localFileCount() {
    std::error_code ignored;
    std::size_t count = 0;
    for (auto it = std::filesystem::directory_iterator(ZUNImageUploader::localImagesFolder(), ignored);
         it != std::filesystem::directory_iterator(); ++it) {
        ++count;
    }
    return count;
}

// The app's bundle names the file service, which accepts the token "tok-1";
// the application server hands that token out for image uploads.
class ImageUploadTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-1");
        server.answer("GET", "/filepicker/gen-token/type/image", Json{{"status", "ok"}, {"token", "tok-1"}});
    }
    // A finished upload stores the image in the shared image cache on its disk
    // queue; that write ends before the test process does.
    void TearDown() override {
        ZUNImageCache::sharedImageCache()->waitForDiskWork();
        ApplicationServerTest::TearDown();
    }

    FakeFileUploadService files;
};
