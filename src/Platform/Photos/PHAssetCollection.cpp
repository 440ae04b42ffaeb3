#include "Platform/Photos/PHAssetCollection.h"

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/Photos/PlatformPhotoLibraryState.h"

namespace {

struct AssetCollectionTitle {
    PHAssetCollectionSubtype subtype;
    const char* english;
    const char* chinese;
};

// The smart albums in the order fetches list them, with their titles.
const AssetCollectionTitle kAssetCollectionSmartAlbums[] = {
    {PHAssetCollectionSubtype::SmartAlbumPanoramas, "Panoramas", "全景照片"},
    {PHAssetCollectionSubtype::SmartAlbumVideos, "Videos", "视频"},
    {PHAssetCollectionSubtype::SmartAlbumFavorites, "Favorites", "个人收藏"},
    {PHAssetCollectionSubtype::SmartAlbumTimelapses, "Time-lapse", "延时摄影"},
    {PHAssetCollectionSubtype::SmartAlbumAllHidden, "Hidden", "已隐藏"},
    {PHAssetCollectionSubtype::SmartAlbumRecentlyAdded, "Recently Added", "最近添加"},
    {PHAssetCollectionSubtype::SmartAlbumBursts, "Bursts", "连拍快照"},
    {PHAssetCollectionSubtype::SmartAlbumSlomoVideos, "Slo-mo", "慢动作"},
    {PHAssetCollectionSubtype::SmartAlbumUserLibrary, "Camera Roll", "相机胶卷"},
    {PHAssetCollectionSubtype::SmartAlbumSelfPortraits, "Selfies", "自拍"},
    {PHAssetCollectionSubtype::SmartAlbumScreenshots, "Screenshots", "屏幕快照"},
};

}  // namespace

PHAssetCollection::PHAssetCollection(std::string localIdentifier, PHAssetCollectionType type,
                                     PHAssetCollectionSubtype subtype, std::string title)
    : localIdentifier_(std::move(localIdentifier)), type_(type), subtype_(subtype), title_(std::move(title)) {}

PHAssetCollection::~PHAssetCollection() = default;

std::string PHAssetCollection::localizedTitle() const {
    if (type_ != PHAssetCollectionType::SmartAlbum) return title_;
    for (const auto& entry : kAssetCollectionSmartAlbums)
        if (entry.subtype == subtype_) return PlatformDevice::speaksChinese() ? entry.chinese : entry.english;
    return title_;
}

PHFetchResult<PHAssetCollection> PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionType type,
                                                                                  PHAssetCollectionSubtype subtype) {
    std::vector<std::shared_ptr<PHAssetCollection>> found;
    if (PHPhotoLibrary::authorizationStatus() != PHAuthorizationStatus::Authorized) return {{}, found};
    auto wanted = [subtype](const PHAssetCollection& collection) {
        return subtype == PHAssetCollectionSubtype::Any || collection.assetCollectionSubtype() == subtype;
    };
    if (type == PHAssetCollectionType::SmartAlbum) {
        for (const auto& album : PlatformPhotoLibrarySmartAlbums())
            if (wanted(*album)) found.push_back(album);
    } else if (type == PHAssetCollectionType::Album) {
        for (const auto& album : PHPhotoLibrary::sharedPhotoLibrary()->platformState()->albums)
            if (wanted(*album.collection)) found.push_back(album.collection);
    }
    return {{}, std::move(found)};
}

const std::vector<std::shared_ptr<PHAssetCollection>>& PlatformPhotoLibrarySmartAlbums() {
    static const auto albums = [] {
        std::vector<std::shared_ptr<PHAssetCollection>> made;
        for (const auto& entry : kAssetCollectionSmartAlbums) {
            const auto number = std::to_string(static_cast<long>(entry.subtype));
            made.push_back(std::make_shared<PHAssetCollection>(
                "SmartAlbum-" + number + "/L0/040", PHAssetCollectionType::SmartAlbum, entry.subtype, entry.english));
        }
        return made;
    }();
    return albums;
}
