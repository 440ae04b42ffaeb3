#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class UIImage;
class KeyValueDiskCache;

// Where an image came from.
enum class ZUNImageCacheType : long {
    None = 0,    // downloaded
    Disk = 1,    // read from the disk store
    Memory = 2,  // found in memory
};

// A cancellable disk query (see queryDiskCacheForKey).
class ZUNImageCacheQuery : public NSObject {
public:
    void cancel();
    bool isCancelled() const;

private:
    mutable std::mutex mutex_;
    bool cancelled_ = false;
};

// The image cache: decoded images in memory under a cost limit, encoded
// bytes on disk (the key-value disk cache of src/Support/Cache, one file per
// key). Keys are text, normally the cache key of an image URL (its absolute
// text, ZUNWebImageManager::cacheKeyForURL).
//
// Memory: least recently used images go first once the total cost (the
// bytes of their decoded pixels: width × height × 4) or the count is over
// its limit (0: no limit, the default). Emptied on the memory-warning
// notification. Images stored are decoded at once (on the cache's queue for
// disk reads), so the main thread never decodes a cached image.
//
// Disk: the bytes as downloaded, or encoded from the image: PNG when the data
// given starts with the PNG signature, or when no data is given and the image
// has alpha; JPEG (quality 1) otherwise. A file that no longer decodes is a
// miss (and is removed).
//
// Threads: every call may come from any thread. Disk reads and writes run on
// the cache's serial queue in call order (a read sees every store queued
// before it); query completions run on the main queue.
class ZUNImageCache : public NSObject {
public:
    using QueryCompletedBlock = std::function<void(std::shared_ptr<UIImage> image, ZUNImageCacheType cacheType)>;
    using DoneBlock = std::function<void()>;

    // Namespace "default" under Library/Caches.
    static std::shared_ptr<ZUNImageCache> sharedImageCache();
    // The disk store in <Library/Caches or rootPath>/<escaped "ZUNImageCache." + ns>.
    // Null when the folder cannot be made.
    static std::shared_ptr<ZUNImageCache> initWithNamespace(const std::string& ns,
                                                            const std::optional<std::string>& rootPath = {});

    ~ZUNImageCache() override;

    std::size_t maxMemoryCost() const;
    void setMaxMemoryCost(std::size_t bytes);
    std::size_t maxMemoryCountLimit() const;
    void setMaxMemoryCountLimit(std::size_t count);
    std::size_t totalMemoryCost() const;
    std::size_t memoryCount() const;
    // The memory cost of an image: its decoded bytes.
    static std::size_t costOfImage(const UIImage& image);

    // Memory only.
    std::shared_ptr<UIImage> imageFromMemoryCacheForKey(const std::string& key);
    // Memory, then the disk read on the calling thread (it waits for stores
    // queued before); a disk hit is kept in memory.
    std::shared_ptr<UIImage> imageFromDiskCacheForKey(const std::string& key);
    // Memory at once (the block runs before this returns, on the calling
    // thread); else the disk read on the cache's queue and the block on the
    // main queue with the image or none (Disk or None). Nothing runs after a
    // cancel that came before the block was called on the main thread.
    std::shared_ptr<ZUNImageCacheQuery> queryDiskCacheForKey(const std::string& key, QueryCompletedBlock done);

    // Memory at once; the disk write on the cache's queue (toDisk).
    // imageData: the bytes to keep (nullopt: encode the image, see above;
    // with recalculateFromImage the image is always encoded, the data only
    // choosing PNG by its signature).
    void storeImage(const std::shared_ptr<UIImage>& image, const std::string& key);
    void storeImage(const std::shared_ptr<UIImage>& image, bool recalculateFromImage,
                    const std::optional<NSData>& imageData, const std::string& key, bool toDisk);
    // The disk write has finished when this returns.
    void storeImageDataToDisk(const NSData& data, const std::string& key);

    void removeImageForKey(const std::string& key, bool fromDisk = true, DoneBlock completion = nullptr);
    void clearMemory();
    // Removes every file; completion on the main queue.
    void clearDisk(DoneBlock completion = nullptr);
    bool diskImageExistsWithKey(const std::string& key);
    std::shared_ptr<KeyValueDiskCache> diskCache() const;

    // Waits until the disk work queued so far has run (tests, shutdown).
    void waitForDiskWork();

    struct Impl;
    explicit ZUNImageCache(std::unique_ptr<Impl> impl);

private:
    std::shared_ptr<UIImage> diskImageForKey(const std::string& key);
    std::unique_ptr<Impl> impl_;
};
