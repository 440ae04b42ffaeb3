#include <gtest/gtest.h>

#include <filesystem>

#include "../../../General/Media/MediaTestSupport.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNImageUploaderBrowsable.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController+ImageUploader.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

// Each image an item delivered, and whether the delivery came during the call.
struct Deliveries {
    std::vector<std::shared_ptr<UIImage>> images;
    std::vector<bool> duringCall;
};

void beginShowing(ZUNPhotoBrowsable& item, const std::shared_ptr<Deliveries>& out) {
    auto returned = std::make_shared<bool>(false);
    item.beginShowPhotoWithCompletion([out, returned](std::shared_ptr<UIImage> image) {
        out->images.push_back(std::move(image));
        out->duringCall.push_back(!*returned);
    });
    *returned = true;
}

// An asset whose thumbnail deliveries the test releases.
class HeldThumbnailAsset : public ZUNAPCAsset {
public:
    HeldThumbnailAsset(std::shared_ptr<UIImage> thumbnail, std::shared_ptr<UIImage> full)
        : ZUNAPCAsset(std::move(thumbnail)), full_(std::move(full)) {}
    std::shared_ptr<UIImage> fullResolutionImage() const override { return full_; }
    void fetchThumbnailWithCompletion(const ThumbnailCompletion& completion) const override {
        held.push_back(completion);
    }
    void release() const {
        for (const auto& completion : held) completion(thumbnail());
        held.clear();
    }
    mutable std::vector<ThumbnailCompletion> held;

private:
    std::shared_ptr<UIImage> full_;
};

class PhotoItems : public PlatformTest {
protected:
    FakeHTTPServer server;
    std::string url(const std::string& path) { return server.URL(path); }
    static std::string cacheKey(const std::string& text) {
        return ZUNWebImageManager::sharedManager()->cacheKeyForURL(NSURL::URLWithString(text));
    }
};

TEST_F(PhotoItems, WebImageModelsAnswerTheirImageOrTheirDownload) {
    server.route("GET", "/a.png", mediaTestAnswer(mediaTestPNG(8, 6)));
    server.route("GET", "/gone.png", FakeHTTPAnswer::text(404, "no"));
    const auto inMemory = mediaTestImage(3, 3);
    struct Case {
        const char* name;
        std::shared_ptr<UIImage> image;
        std::optional<std::string> path;  // the icon's path on the server
        bool duringCall;
        std::optional<CGSize> delivered;  // none: null
        std::size_t requests;
    } cases[] = {
        {"image and icon: never downloads", inMemory, "/a.png", true, CGSizeMake(3, 3), 0},
        {"icon only: its download", nullptr, "/a.png", false, CGSizeMake(8, 6), 1},
        {"a failed download: null", nullptr, "/gone.png", false, std::nullopt, 1},
        {"neither: null at once", nullptr, std::nullopt, true, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZUNImageCache::sharedImageCache()->clearMemory();
        ZUNImageCache::sharedImageCache()->clearDisk();
        runUntilIdle();
        const std::size_t before = server.requestCount();
        auto model = std::make_shared<ZUNWebImageModel>();
        model->image = c.image;
        if (c.path) model->icon = url(*c.path);
        auto item = ZUNWebImageModelBrowsable::initWithModel(model);
        auto out = std::make_shared<Deliveries>();
        beginShowing(*item, out);
        ASSERT_TRUE(runUntil([&] { return out->images.size() == 1; }));
        runUntilIdle();
        ASSERT_EQ(out->images.size(), 1u) << "once";
        EXPECT_EQ(out->duringCall[0], c.duringCall);
        if (c.delivered) {
            ASSERT_TRUE(out->images[0]);
            EXPECT_EQ(out->images[0]->size(), *c.delivered);
        } else {
            EXPECT_FALSE(out->images[0]);
        }
        EXPECT_EQ(server.requestCount() - before, c.requests);
    }
}

TEST_F(PhotoItems, InitialImageIsTheModelsOrTheMemoryCopyNeverTheDisk) {
    auto cache = ZUNImageCache::sharedImageCache();
    const std::string icon = url("/cached.png");
    auto model = std::make_shared<ZUNWebImageModel>();
    model->icon = icon;
    auto item = ZUNWebImageModelBrowsable::initWithModel(model);
    EXPECT_FALSE(item->initialImage());

    cache->storeImageDataToDisk(mediaTestPNG(5, 5), cacheKey(icon));
    runUntilIdle();
    ASSERT_TRUE(cache->imageFromDiskCacheForKey(cacheKey(icon)));
    cache->clearMemory();
    EXPECT_FALSE(item->initialImage()) << "cached only on disk";

    auto remembered = mediaTestImage(5, 5);
    cache->storeImage(remembered, cacheKey(icon));
    EXPECT_EQ(item->initialImage(), remembered);
    model->image = mediaTestImage(2, 2);
    EXPECT_EQ(item->initialImage(), model->image) << "the model's own image first";
}

TEST_F(PhotoItems, UploadersShowWhatTheyHoldThumbnailsFirst) {
    server.route("GET", "/up.png", mediaTestAnswer(mediaTestPNG(12, 9)));
    const auto thumbnail = mediaTestImage(4, 3);
    const auto full = mediaTestImage(40, 30);
    const std::string file = (sandboxRoot() / "local.png").string();
    const NSData fileBytes = mediaTestPNG(20, 10);
    ASSERT_TRUE(PlatformFileIO::writeAtomically(
        file, std::string_view(reinterpret_cast<const char*>(fileBytes.data()), fileBytes.size()), std::nullopt));

    struct Case {
        const char* name;
        std::function<std::shared_ptr<ZUNImageUploader>()> make;
        std::vector<std::optional<CGSize>> delivered;  // in order; none: null
        bool firstDuringCall;
        std::size_t requests;
    };
    const Case cases[] = {
        {"an image in memory", [&] { return ZUNImageUploader::initWithImage(full); }, {CGSizeMake(40, 30)}, true, 0},
        {"a picked asset: thumbnail, then the full image",
         [&] { return ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCImageAsset>(full, thumbnail)); },
         {CGSizeMake(4, 3), CGSizeMake(40, 30)},
         true,
         0},
        {"an asset whose full image cannot be read",
         [&] { return ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCAsset>(thumbnail)); },
         {CGSizeMake(4, 3), std::nullopt},
         true,
         0},
        {"a local copy",
         [&] { return ZUNImageUploader::initWithURL(NSURL::fileURLWithPath(file)); },
         {CGSizeMake(20, 10)},
         false,
         0},
        {"an uploaded image: its download",
         [&] { return ZUNImageUploader::initWithURL(NSURL::URLWithString(url("/up.png"))); },
         {CGSizeMake(12, 9)},
         false,
         1},
        {"a local copy that is gone: null",
         [&] { return ZUNImageUploader::initWithURL(NSURL::fileURLWithPath(file + ".gone")); },
         {std::nullopt},
         true,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = server.requestCount();
        auto uploader = c.make();
        auto item = ZUNImageUploaderBrowsable::initWithImageUploader(uploader);
        auto out = std::make_shared<Deliveries>();
        beginShowing(*item, out);
        ASSERT_TRUE(runUntil([&] { return out->images.size() == c.delivered.size(); }));
        runUntilIdle();
        ASSERT_EQ(out->images.size(), c.delivered.size());
        EXPECT_EQ(out->duringCall[0], c.firstDuringCall);
        for (std::size_t i = 0; i < c.delivered.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.delivered[i]) {
                ASSERT_TRUE(out->images[i]);
                EXPECT_EQ(out->images[i]->size(), *c.delivered[i]);
            } else {
                EXPECT_FALSE(out->images[i]);
            }
        }
        EXPECT_EQ(server.requestCount() - before, c.requests);
        if (c.delivered.back()) {
            // The full image stays with the uploader: the next request answers at once.
            auto again = std::make_shared<Deliveries>();
            beginShowing(*item, again);
            ASSERT_EQ(again->images.size(), 1u);
            EXPECT_TRUE(again->duringCall[0]);
        }
    }
    EXPECT_FALSE(ZUNImageUploaderBrowsable::initWithImageUploader(nullptr)->initialImage());
}

TEST_F(PhotoItems, AThumbnailLaterThanTheFullImageIsDropped) {
    auto asset = std::make_shared<HeldThumbnailAsset>(mediaTestImage(4, 3), mediaTestImage(40, 30));
    auto item = ZUNImageUploaderBrowsable::initWithImageUploader(ZUNImageUploader::initWithAsset(asset));
    EXPECT_EQ(item->initialImage(), asset->thumbnail()) << "before loading: the asset's thumbnail";
    auto out = std::make_shared<Deliveries>();
    beginShowing(*item, out);
    ASSERT_TRUE(runUntil([&] { return out->images.size() == 1; }));
    asset->release();
    runUntilIdle();
    ASSERT_EQ(out->images.size(), 1u) << "the page keeps the full image";
    EXPECT_EQ(out->images[0]->size(), CGSizeMake(40, 30));
    EXPECT_EQ(item->initialImage()->size(), CGSizeMake(40, 30)) << "the uploader keeps the full image";
}

TEST_F(PhotoItems, UploaderBrowserShowsThePickedPhotosAndOffersNoSaving) {
    const auto full = mediaTestImage(40, 30);
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders = {
        ZUNImageUploader::initWithImage(mediaTestImage(10, 10)),
        ZUNImageUploader::initWithAsset(std::make_shared<ZUNAPCImageAsset>(full, mediaTestImage(4, 3))),
    };
    auto browser = imageUploaderPhotoBrowserViewControllerForImageUploaders(uploaders, 1);
    ASSERT_EQ(browser->photos().size(), 2u);
    for (std::size_t i = 0; i < uploaders.size(); ++i) {
        auto item = std::dynamic_pointer_cast<ZUNImageUploaderBrowsable>(browser->photos()[i]);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->imageUploader, uploaders[i]) << "in order";
    }
    EXPECT_FALSE(browser->saveImageWhenLongPress());

    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(browser);
    window->makeKeyAndVisible();
    runUntilIdle();
    window->layoutIfNeeded();
    ASSERT_TRUE(runUntil([&] { return browser->currentImage() == uploaders[1]->image() && browser->currentImage(); }));
    EXPECT_EQ(browser->currentIndex(), 1);
    EXPECT_EQ(browser->currentImage()->size(), CGSizeMake(40, 30)) << "the thumbnail gave way to the full image";
    EXPECT_FALSE(browser->createLongPressActionSheet()) << "no \"保存图片\" on a long press";
}

}  // namespace
