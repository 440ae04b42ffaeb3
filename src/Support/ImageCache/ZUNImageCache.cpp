#include "Support/ImageCache/ZUNImageCache.h"

#include <cstring>
#include <list>
#include <unordered_map>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Support/Cache/KeyValueCache.h"
#include "Support/Cache/KeyValueDiskCache.h"

void ZUNImageCacheQuery::cancel() {
    std::lock_guard lock(mutex_);
    cancelled_ = true;
}

bool ZUNImageCacheQuery::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

struct ZUNImageCache::Impl {
    struct Entry {
        std::string key;
        std::shared_ptr<UIImage> image;
        std::size_t cost;
    };
    mutable std::mutex mutex;
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> entries;
    std::size_t totalCost = 0;
    std::size_t costLimit = 0;
    std::size_t countLimit = 0;
    std::shared_ptr<KeyValueDiskCache> disk;
    dispatch_queue_t ioQueue;
    std::shared_ptr<NSObject> observerToken;

    void trimLocked() {
        while (!order.empty() &&
               ((costLimit > 0 && totalCost > costLimit) || (countLimit > 0 && order.size() > countLimit))) {
            totalCost -= order.back().cost;
            entries.erase(order.back().key);
            order.pop_back();
        }
    }
    void put(const std::string& key, const std::shared_ptr<UIImage>& image) {
        std::size_t cost = costOfImage(*image);
        std::lock_guard lock(mutex);
        if (auto found = entries.find(key); found != entries.end()) {
            totalCost -= found->second->cost;
            order.erase(found->second);
            entries.erase(found);
        }
        order.push_front({key, image, cost});
        entries[key] = order.begin();
        totalCost += cost;
        trimLocked();
    }
    std::shared_ptr<UIImage> get(const std::string& key) {
        std::lock_guard lock(mutex);
        auto found = entries.find(key);
        if (found == entries.end()) return nullptr;
        order.splice(order.begin(), order, found->second);
        return found->second->image;
    }
    void remove(const std::string& key) {
        std::lock_guard lock(mutex);
        auto found = entries.find(key);
        if (found == entries.end()) return;
        totalCost -= found->second->cost;
        order.erase(found->second);
        entries.erase(found);
    }
    void clear() {
        std::lock_guard lock(mutex);
        order.clear();
        entries.clear();
        totalCost = 0;
    }
};

namespace {

// "@2x" / "@3x" before the extension of the key's last path segment.
CGFloat imageCacheScaleOfKey(const std::string& key) {
    auto slash = key.find_last_of('/');
    std::string name = slash == std::string::npos ? key : key.substr(slash + 1);
    if (name.find("@2x.") != std::string::npos) return 2;
    if (name.find("@3x.") != std::string::npos) return 3;
    return 1;
}

bool imageCacheHasPNGSignature(const NSData& data) {
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return data.size() >= 8 && std::memcmp(data.data(), png, 8) == 0;
}

}  // namespace

ZUNImageCache::ZUNImageCache(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

ZUNImageCache::~ZUNImageCache() {
    if (impl_->observerToken) NSNotificationCenter::defaultCenter()->removeObserver(impl_->observerToken);
}

std::shared_ptr<ZUNImageCache> ZUNImageCache::sharedImageCache() {
    static std::shared_ptr<ZUNImageCache> shared = initWithNamespace("default");
    return shared;
}

std::shared_ptr<ZUNImageCache> ZUNImageCache::initWithNamespace(const std::string& ns,
                                                                const std::optional<std::string>& rootPath) {
    std::string root =
        rootPath ? *rootPath : NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front();
    auto disk = KeyValueDiskCache::initWithPath(root + "/" + KeyValueCache::folderNameForName("ZUNImageCache." + ns));
    if (!disk) return nullptr;
    auto impl = std::make_unique<Impl>();
    impl->disk = std::move(disk);
    impl->ioQueue = dispatch_queue_create("ZUNImageCacheIOQueue", DISPATCH_QUEUE_SERIAL);
    auto cache = std::make_shared<ZUNImageCache>(std::move(impl));
    std::weak_ptr<ZUNImageCache> weak = cache;
    cache->impl_->observerToken = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIApplicationDidReceiveMemoryWarningNotification, nullptr, nullptr,
        bindWeak(weak, &ZUNImageCache::clearMemory));
    return cache;
}

std::size_t ZUNImageCache::maxMemoryCost() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->costLimit;
}
void ZUNImageCache::setMaxMemoryCost(std::size_t bytes) {
    std::lock_guard lock(impl_->mutex);
    impl_->costLimit = bytes;
    impl_->trimLocked();
}
std::size_t ZUNImageCache::maxMemoryCountLimit() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->countLimit;
}
void ZUNImageCache::setMaxMemoryCountLimit(std::size_t count) {
    std::lock_guard lock(impl_->mutex);
    impl_->countLimit = count;
    impl_->trimLocked();
}
std::size_t ZUNImageCache::totalMemoryCost() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->totalCost;
}
std::size_t ZUNImageCache::memoryCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->order.size();
}
std::size_t ZUNImageCache::costOfImage(const UIImage& image) {
    return std::size_t(image.pixelSize().width) * std::size_t(image.pixelSize().height) * 4;
}

std::shared_ptr<UIImage> ZUNImageCache::imageFromMemoryCacheForKey(const std::string& key) {
    if (key.empty()) return nullptr;
    return impl_->get(key);
}

std::shared_ptr<UIImage> ZUNImageCache::diskImageForKey(const std::string& key) {
    auto bytes = impl_->disk->objectForKey(key);
    if (!bytes) return nullptr;
    auto image = UIImage::imageWithData(*bytes, imageCacheScaleOfKey(key));
    if (!image || !image->CGImage()) {  // decoded here, off the main thread
        impl_->disk->removeObjectForKey(key);
        return nullptr;
    }
    return image;
}

std::shared_ptr<UIImage> ZUNImageCache::imageFromDiskCacheForKey(const std::string& key) {
    if (key.empty()) return nullptr;
    if (auto image = impl_->get(key)) return image;
    std::shared_ptr<UIImage> image;
    dispatch_sync(impl_->ioQueue, [&] { image = diskImageForKey(key); });
    if (image) impl_->put(key, image);
    return image;
}

std::shared_ptr<ZUNImageCacheQuery> ZUNImageCache::queryDiskCacheForKey(const std::string& key,
                                                                        QueryCompletedBlock done) {
    if (!done) return nullptr;
    if (key.empty()) {
        done(nullptr, ZUNImageCacheType::None);
        return nullptr;
    }
    if (auto image = impl_->get(key)) {
        done(image, ZUNImageCacheType::Memory);
        return nullptr;
    }
    auto query = std::make_shared<ZUNImageCacheQuery>();
    auto self = std::static_pointer_cast<ZUNImageCache>(shared_from_this());
    dispatch_async(impl_->ioQueue, [self, query, key, done = std::move(done)] {
        if (query->isCancelled()) return;
        auto image = self->diskImageForKey(key);
        if (image) self->impl_->put(key, image);
        dispatch_async(dispatch_get_main_queue(), [query, image, done] {
            if (query->isCancelled()) return;
            done(image, image ? ZUNImageCacheType::Disk : ZUNImageCacheType::None);
        });
    });
    return query;
}

void ZUNImageCache::storeImage(const std::shared_ptr<UIImage>& image, const std::string& key) {
    storeImage(image, true, std::nullopt, key, true);
}

void ZUNImageCache::storeImage(const std::shared_ptr<UIImage>& image, bool recalculateFromImage,
                               const std::optional<NSData>& imageData, const std::string& key, bool toDisk) {
    if (!image || key.empty()) return;
    impl_->put(key, image);
    if (!toDisk) return;
    auto self = std::static_pointer_cast<ZUNImageCache>(shared_from_this());
    dispatch_async(impl_->ioQueue, [self, image, recalculateFromImage, imageData, key] {
        std::optional<NSData> bytes;
        if (imageData && !recalculateFromImage) {
            bytes = imageData;
        } else {
            bool png =
                imageData ? imageCacheHasPNGSignature(*imageData) : (image->CGImage() && image->CGImage()->hasAlpha());
            bytes = png ? UIImagePNGRepresentation(image) : UIImageJPEGRepresentation(image, 1.0);
        }
        if (bytes) self->impl_->disk->setObject(*bytes, key);
    });
}

void ZUNImageCache::storeImageDataToDisk(const NSData& data, const std::string& key) {
    if (key.empty()) return;
    dispatch_sync(impl_->ioQueue, [&] { impl_->disk->setObject(data, key); });
}

void ZUNImageCache::removeImageForKey(const std::string& key, bool fromDisk, DoneBlock completion) {
    impl_->remove(key);
    if (!fromDisk) {
        if (completion) dispatch_async(dispatch_get_main_queue(), std::move(completion));
        return;
    }
    auto self = std::static_pointer_cast<ZUNImageCache>(shared_from_this());
    dispatch_async(impl_->ioQueue, [self, key, completion = std::move(completion)] {
        self->impl_->disk->removeObjectForKey(key);
        if (completion) dispatch_async(dispatch_get_main_queue(), completion);
    });
}

void ZUNImageCache::clearMemory() {
    impl_->clear();
}

void ZUNImageCache::clearDisk(DoneBlock completion) {
    auto self = std::static_pointer_cast<ZUNImageCache>(shared_from_this());
    dispatch_async(impl_->ioQueue, [self, completion = std::move(completion)] {
        self->impl_->disk->removeAllObjects();
        if (completion) dispatch_async(dispatch_get_main_queue(), completion);
    });
}

bool ZUNImageCache::diskImageExistsWithKey(const std::string& key) {
    bool exists = false;
    dispatch_sync(impl_->ioQueue, [&] { exists = impl_->disk->containsObjectForKey(key); });
    return exists;
}

std::shared_ptr<KeyValueDiskCache> ZUNImageCache::diskCache() const {
    return impl_->disk;
}

void ZUNImageCache::waitForDiskWork() {
    dispatch_sync(impl_->ioQueue, [] {});
}
