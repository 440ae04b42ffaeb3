#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Upload/UIImageView+ZUNImageUploader.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"

namespace {

// An asset whose full image takes until the test opens the gate.
class SlowAsset : public ZUNAPCAsset {
public:
    SlowAsset(std::shared_ptr<UIImage> thumbnail, std::shared_ptr<UIImage> full)
        : ZUNAPCAsset(std::move(thumbnail)), full_(std::move(full)) {}
    std::shared_ptr<UIImage> fullResolutionImage() const override {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, std::chrono::seconds(10), [this] { return open_; });
        loaded_ = true;
        return full_;
    }
    void open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        opened_.notify_all();
    }
    bool loaded() const { return loaded_; }

private:
    std::shared_ptr<UIImage> full_;
    mutable std::mutex mutex_;
    mutable std::condition_variable opened_;
    bool open_ = false;
    mutable std::atomic<bool> loaded_{false};
};

std::shared_ptr<UIImage> blank(double w) {
    return std::make_shared<UIImage>(CGSize{w, w}, 1);
}

class ImageViewUploaderTest : public PlatformTest {};

TEST_F(ImageViewUploaderTest, AnImageInMemoryIsShownBeforeTheCallReturns) {
    auto view = std::make_shared<UIImageView>(CGRect{{0, 0}, {50, 50}});
    auto image = blank(4);
    std::vector<bool> lateness;
    zun_setImageUploader(view, ZUNImageUploader::initWithImage(image),
                         [&](const auto&, bool late) { lateness.push_back(late); });
    EXPECT_EQ(view->image(), image);
    EXPECT_EQ(lateness, std::vector<bool>{false});
}

TEST_F(ImageViewUploaderTest, ALateFullImageNeverLandsInAReusedView) {
    auto view = std::make_shared<UIImageView>(CGRect{{0, 0}, {50, 50}});
    auto thumbnail = blank(2);
    auto full = blank(8);
    auto asset = std::make_shared<SlowAsset>(thumbnail, full);
    std::vector<std::shared_ptr<UIImage>> firstDeliveries;
    zun_setImageUploader(view, ZUNImageUploader::initWithAsset(asset),
                         [&](const auto& image, bool) { firstDeliveries.push_back(image); });
    EXPECT_EQ(view->image(), thumbnail);
    // The cell is reused for another item before the full image is read.
    auto other = blank(6);
    zun_setImageUploader(view, ZUNImageUploader::initWithImage(other), nullptr);
    asset->open();
    // What the read hands back has reached the main thread once nothing is under way.
    ASSERT_TRUE(settle([&] { return asset->loaded(); }));
    EXPECT_EQ(view->image(), other);
    EXPECT_EQ(firstDeliveries, std::vector<std::shared_ptr<UIImage>>{thumbnail});
}

TEST_F(ImageViewUploaderTest, TheFullImageFollowsTheThumbnailLate) {
    auto view = std::make_shared<UIImageView>(CGRect{{0, 0}, {50, 50}});
    auto asset = std::make_shared<SlowAsset>(blank(2), blank(8));
    asset->open();
    std::vector<bool> lateness;
    zun_setImageUploader(view, ZUNImageUploader::initWithAsset(asset),
                         [&](const auto&, bool late) { lateness.push_back(late); });
    ASSERT_TRUE(runUntil([&] { return lateness.size() == 2; }));
    EXPECT_EQ(lateness, (std::vector<bool>{false, true}));
    EXPECT_EQ(view->image()->size().width, 8);
}

}  // namespace
