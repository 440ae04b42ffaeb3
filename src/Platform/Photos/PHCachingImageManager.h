#pragma once
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Platform/Photos/PHImageManager.h"

// An image manager that prepares pictures ahead: startCaching renders the
// best picture of each asset for the target size and content mode on its own
// background queue (from the library's stored thumbnails, as any request);
// a later request for exactly that asset, size and mode answers the prepared
// picture at once (the same object each time, once, never degraded).
// Stopping drops the prepared pictures (a preparation still under way is then
// not kept). Any thread.
class PHCachingImageManager : public PHImageManager {
public:
    PHCachingImageManager();
    ~PHCachingImageManager() override;

    void startCachingImagesForAssets(const std::vector<std::shared_ptr<PHAsset>>& assets, CGSize targetSize,
                                     PHImageContentMode contentMode, const PHImageRequestOptions& options);
    void stopCachingImagesForAssets(const std::vector<std::shared_ptr<PHAsset>>& assets, CGSize targetSize,
                                    PHImageContentMode contentMode, const PHImageRequestOptions& options);
    void stopCachingImagesForAllAssets();

    // Pictures prepared and kept now.
    std::size_t platformPreparedImageCount() const;

protected:
    std::shared_ptr<UIImage> platformPreparedImage(const PHAsset& asset, CGSize targetSize,
                                                   PHImageContentMode contentMode) const override;

private:
    using Key = std::tuple<std::string, double, double, long>;
    static Key keyFor(const PHAsset& asset, CGSize targetSize, PHImageContentMode contentMode);

    mutable std::mutex mutex_;
    // Asked for; null until prepared. A key erased by stop stays erased.
    std::map<Key, std::shared_ptr<UIImage>> prepared_;
    struct PreparationQueue;
    std::shared_ptr<PreparationQueue> queue_;
};
