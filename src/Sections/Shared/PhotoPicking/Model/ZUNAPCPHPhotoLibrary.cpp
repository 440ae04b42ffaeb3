#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHPhotoLibrary.h"

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Photos/PHCachingImageManager.h"
#include "Sections/Shared/PhotoPicking/Model/PHCachingImageManager+ZUNAPCSharedManager.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"

namespace {
const PHFetchOptions kPHPhotoLibraryNewestImagesFirst{PHAssetMediaType::Image, false};
}

ZUNAPCPHPhotoLibrary::ZUNAPCPHPhotoLibrary(PassKey<ZUNAPCPHPhotoLibrary>) {}

std::shared_ptr<ZUNAPCPHPhotoLibrary> ZUNAPCPHPhotoLibrary::create() {
    auto source = std::make_shared<ZUNAPCPHPhotoLibrary>(PassKey<ZUNAPCPHPhotoLibrary>());
    auto start = [weak = std::weak_ptr<ZUNAPCPHPhotoLibrary>(source)] {
        auto strong = weak.lock();
        if (!strong) return;
        PHPhotoLibrary::sharedPhotoLibrary()->registerChangeObserver(strong);
        strong->prepare();
    };
    if (hasAuthorized()) {
        start();
    } else {
        PHPhotoLibrary::requestAuthorization([start](PHAuthorizationStatus) {
            if (hasAuthorized()) start();
        });
    }
    return source;
}

ZUNAPCPHPhotoLibrary::~ZUNAPCPHPhotoLibrary() {
    // The library holds observers weakly; dead entries are pruned there.
}

bool ZUNAPCPHPhotoLibrary::hasAuthorized() {
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::Authorized;
}

bool ZUNAPCPHPhotoLibrary::isAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

void ZUNAPCPHPhotoLibrary::prepare() {
    std::vector<ZUNAPCPHPhotoLibraryGroup> groups;
    std::vector<ZUNAPCPHPhotoLibraryGroup> watched;
    auto add = [&](const PHFetchResult<PHAssetCollection>& collections) {
        for (std::size_t i = 0; i < collections.count(); ++i) {
            auto collection = collections.objectAtIndex(i);
            ZUNAPCPHPhotoLibraryGroup group{
                collection, PHAsset::fetchAssetsInAssetCollection(collection, kPHPhotoLibraryNewestImagesFirst),
                nullptr};
            if (group.assetFetchResult.count() > 0) groups.push_back(group);
            watched.push_back(std::move(group));
        }
    };
    add(PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::SmartAlbum,
                                                         PHAssetCollectionSubtype::Any));
    add(PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType::Album,
                                                         PHAssetCollectionSubtype::AlbumRegular));
    std::vector<std::shared_ptr<PHAsset>> posters;
    unsigned long preparation = 0;
    {
        std::lock_guard lock(mutex_);
        groups_ = std::move(groups);
        watched_ = std::move(watched);
        preparation = ++preparation_;
        postersAnswered_ = 0;
        for (const auto& group : groups_) posters.push_back(group.assetFetchResult.firstObject());
    }
    auto weak = std::weak_ptr<ZUNAPCPHPhotoLibrary>(self<ZUNAPCPHPhotoLibrary>());
    for (std::size_t i = 0; i < posters.size(); ++i) {
        zunapc_sharedManager()->requestImageForAsset(
            posters[i], zunapc_thumbnailTargetSize, zunapc_thumbnailContentMode, zunapc_thumbnailAsyncOptions(),
            [weak, preparation, i](std::shared_ptr<UIImage> poster, const Json&) {
                if (auto strong = weak.lock()) strong->posterArrived(preparation, i, std::move(poster));
            });
    }
}

void ZUNAPCPHPhotoLibrary::posterArrived(unsigned long preparation, std::size_t index,
                                         std::shared_ptr<UIImage> poster) {
    {
        std::lock_guard lock(mutex_);
        // A later preparation replaced the list: its own posters count.
        if (preparation != preparation_ || index >= groups_.size()) return;
        groups_[index].posterImage = std::move(poster);
        if (++postersAnswered_ != groups_.size()) return;
        available_ = true;
    }
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNAPCPhotoLibraryGroupsAvailableNotification,
                                                                self<NSObject>());
}

bool ZUNAPCPHPhotoLibrary::validIndex(long groupIndex) const {
    return groupIndex >= 0 && static_cast<std::size_t>(groupIndex) < groups_.size();
}

long ZUNAPCPHPhotoLibrary::numberOfGroups() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(groups_.size());
}

std::optional<std::string> ZUNAPCPHPhotoLibrary::nameForGroupAtIndex(long groupIndex) const {
    std::lock_guard lock(mutex_);
    if (!validIndex(groupIndex)) return std::nullopt;
    return groups_[groupIndex].collection->localizedTitle();
}

std::shared_ptr<UIImage> ZUNAPCPHPhotoLibrary::posterImageForGroupAtIndex(long groupIndex) const {
    std::lock_guard lock(mutex_);
    return validIndex(groupIndex) ? groups_[groupIndex].posterImage : nullptr;
}

long ZUNAPCPHPhotoLibrary::numberOfAssetsForGroupAtIndex(long groupIndex) const {
    std::lock_guard lock(mutex_);
    return validIndex(groupIndex) ? static_cast<long>(groups_[groupIndex].assetFetchResult.count()) : 0;
}

long ZUNAPCPHPhotoLibrary::defaultAssetsGroupIndex() const {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].collection->assetCollectionSubtype() == PHAssetCollectionSubtype::SmartAlbumUserLibrary)
            return static_cast<long>(i);
    }
    long best = NSNotFound;
    std::size_t most = 0;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        if (groups_[i].assetFetchResult.count() > most) {
            most = groups_[i].assetFetchResult.count();
            best = static_cast<long>(i);
        }
    }
    return best;
}

void ZUNAPCPHPhotoLibrary::enumerateAssetsForGroupAtIndex(long groupIndex, const AssetBlock& block) const {
    if (!block) return;
    PHFetchResult<PHAsset> photos;
    {
        std::lock_guard lock(mutex_);
        if (validIndex(groupIndex)) photos = groups_[groupIndex].assetFetchResult;
    }
    // The block runs without the lock: it may ask the source again.
    for (std::size_t i = 0; i < photos.count(); ++i)
        block(std::make_shared<ZUNAPCPHLibraryAsset>(photos.objectAtIndex(i)));
    block(nullptr);
}

std::shared_ptr<ZUNAPCAsset> ZUNAPCPHPhotoLibrary::getAssetAtGroupIndex(long groupIndex, long assetIndex) const {
    std::lock_guard lock(mutex_);
    if (!validIndex(groupIndex) || assetIndex < 0) return nullptr;
    auto asset = groups_[groupIndex].assetFetchResult.objectAtIndex(static_cast<std::size_t>(assetIndex));
    return asset ? std::make_shared<ZUNAPCPHLibraryAsset>(std::move(asset)) : nullptr;
}

std::vector<ZUNAPCPHPhotoLibraryGroup> ZUNAPCPHPhotoLibrary::groups() const {
    std::lock_guard lock(mutex_);
    return groups_;
}

void ZUNAPCPHPhotoLibrary::photoLibraryDidChange(const PHChange& changeInstance) {
    bool touched = false;
    {
        std::lock_guard lock(mutex_);
        // The empty albums are watched too, so the first photo saved into an
        // empty library (a screenshot) is announced.
        for (const auto& group : watched_) {
            if (changeInstance.changeDetailsForObject(group.collection) ||
                changeInstance.changeDetailsForFetchResult(group.assetFetchResult)) {
                touched = true;
                break;
            }
        }
    }
    if (!touched) return;
    prepare();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNAPCPhotoLibraryChangedNotification,
                                                                self<NSObject>());
}
