#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHPhotoLibrary.h"

class UIImage;
class PHAssetCollection;

// The older framework over the same photo library as Photos (PHPhotoLibrary):
// the same pictures, albums, privacy choice and changes, seen as groups of
// assets. Everything here reads the library as it is at the moment of the
// call; nothing is cached.

enum class ALAuthorizationStatus : long { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// Group kinds, a bit set.
using ALAssetsGroupType = unsigned long;
inline constexpr ALAssetsGroupType ALAssetsGroupLibrary = 1 << 0;
inline constexpr ALAssetsGroupType ALAssetsGroupAlbum = 1 << 1;
inline constexpr ALAssetsGroupType ALAssetsGroupEvent = 1 << 2;
inline constexpr ALAssetsGroupType ALAssetsGroupFaces = 1 << 3;
inline constexpr ALAssetsGroupType ALAssetsGroupSavedPhotos = 1 << 4;
inline constexpr ALAssetsGroupType ALAssetsGroupPhotoStream = 1 << 5;
inline constexpr ALAssetsGroupType ALAssetsGroupAll = 0xFFFFFFFF;

inline constexpr const char* ALAssetTypePhoto = "ALAssetTypePhoto";
inline constexpr const char* ALAssetTypeVideo = "ALAssetTypeVideo";
inline constexpr const char* ALAssetTypeUnknown = "ALAssetTypeUnknown";

// Posted on the default center, by the library, when the photo library
// changed while at least one ALAssetsLibrary exists; on the Photos library's
// change queue (never the main thread). The user info lists the asset URLs
// inserted or removed (ALAssetLibraryUpdatedAssetsKey) and the group URLs
// made, changed or deleted (the group keys), each key only when it names
// something; a change that touched nothing of this kind gives an empty
// dictionary.
inline constexpr const char* ALAssetsLibraryChangedNotification = "ALAssetsLibraryChangedNotification";
inline constexpr const char* ALAssetLibraryUpdatedAssetsKey = "ALAssetLibraryUpdatedAssetsKey";
inline constexpr const char* ALAssetLibraryInsertedAssetGroupsKey = "ALAssetLibraryInsertedAssetGroupsKey";
inline constexpr const char* ALAssetLibraryUpdatedAssetGroupsKey = "ALAssetLibraryUpdatedAssetGroupsKey";
inline constexpr const char* ALAssetLibraryDeletedAssetGroupsKey = "ALAssetLibraryDeletedAssetGroupsKey";

// Walk options of ALAssetsGroup::enumerateAssetsWithOptions.
enum NSEnumerationOptions : unsigned long { NSEnumerationConcurrent = 1UL << 0, NSEnumerationReverse = 1UL << 1 };

// Which assets a group shows and counts.
class ALAssetsFilter {
public:
    static ALAssetsFilter allPhotos() { return ALAssetsFilter(Kind::Photos); }
    static ALAssetsFilter allVideos() { return ALAssetsFilter(Kind::Videos); }
    static ALAssetsFilter allAssets() { return ALAssetsFilter(Kind::All); }
    bool accepts(PHAssetMediaType mediaType) const;
    bool operator==(const ALAssetsFilter&) const = default;

private:
    enum class Kind { Photos, Videos, All };
    explicit ALAssetsFilter(Kind kind) : kind_(kind) {}
    Kind kind_;
};

// One stored file of an asset (the only one: its picture).
class ALAssetRepresentation {
public:
    explicit ALAssetRepresentation(std::shared_ptr<PHAsset> asset) : asset_(std::move(asset)) {}
    // The picture upright, fitted inside the main screen's pixels (held the
    // way the picture's shape suits), never enlarged; scale 1. None without
    // a picture.
    std::shared_ptr<UIImage> fullScreenImage() const;
    // The stored picture itself.
    std::shared_ptr<UIImage> fullResolutionImage() const;
    // The full picture's size in pixels, and the scale the dimensions are in
    // (always 1).
    CGSize dimensions() const;
    float scale() const { return 1; }
    // The stored file's bytes (the library keeps pictures as 4 bytes a pixel).
    long long size() const;

private:
    std::shared_ptr<PHAsset> asset_;
};

// One item of the library. A value over the Photos asset; any thread.
class ALAsset : public NSObject {
public:
    explicit ALAsset(std::shared_ptr<PHAsset> asset);
    ~ALAsset() override;

    // ALAssetPropertyType: ALAssetTypePhoto, ALAssetTypeVideo or ALAssetTypeUnknown.
    std::string type() const;
    // ALAssetPropertyAssetURL: "assets-library://asset/asset.JPG?id=<identifier>&ext=JPG"
    // (MOV for a video); the asset's identity across library instances.
    std::string assetURL() const;
    // A square picture of the middle of the photo (150 × 150 pixels, aspect
    // fill), scale 1; made on each call. None without a picture.
    std::shared_ptr<UIImage> thumbnail() const;
    ALAssetRepresentation defaultRepresentation() const { return ALAssetRepresentation(asset_); }
    const std::shared_ptr<PHAsset>& platformAsset() const { return asset_; }

    static constexpr double kThumbnailSide = 150;

private:
    std::shared_ptr<PHAsset> asset_;
};

// One group (the saved photos or an album the user made), read live from the
// library. The filter belongs to this group object (all assets until set).
class ALAssetsGroup : public NSObject {
public:
    // block(asset, index, stop): index is the asset's position in the group's
    // own order (oldest first), also when walking in reverse; setting *stop
    // ends the walk. A last call passes no asset and index -1.
    using AssetEnumerationBlock = std::function<void(const std::shared_ptr<ALAsset>& asset, long index, bool* stop)>;

    ALAssetsGroup(std::shared_ptr<PHAssetCollection> collection, ALAssetsGroupType type);
    ~ALAssetsGroup() override;

    // ALAssetsGroupPropertyName (the camera roll's localised name, or the
    // album's title), ALAssetsGroupPropertyType, ALAssetsGroupPropertyURL.
    std::string name() const;
    ALAssetsGroupType type() const { return type_; }
    std::string groupURL() const;

    void setAssetsFilter(const ALAssetsFilter& filter) { filter_ = filter; }
    // Assets under the filter (0 without access or when the album is gone).
    long numberOfAssets() const;
    // The newest asset's thumbnail under the filter; none for an empty group.
    std::shared_ptr<UIImage> posterImage() const;
    // Synchronous, on the calling thread.
    void enumerateAssetsWithOptions(unsigned long options, const AssetEnumerationBlock& block) const;
    void enumerateAssetsUsingBlock(const AssetEnumerationBlock& block) const { enumerateAssetsWithOptions(0, block); }

    const std::shared_ptr<PHAssetCollection>& platformCollection() const { return collection_; }

private:
    std::vector<std::shared_ptr<PHAsset>> assets() const;

    std::shared_ptr<PHAssetCollection> collection_;
    ALAssetsGroupType type_;
    ALAssetsFilter filter_ = ALAssetsFilter::allAssets();
};

// The library. Make it with create(): while one exists the library's changes
// are posted as ALAssetsLibraryChangedNotification. Any thread.
class ALAssetsLibrary : public NSObject, public PHPhotoLibraryChangeObserver {
public:
    // block(group): once per group of the asked types (the saved photos, then
    // the user's albums in the order they were made, the empty ones too),
    // then once with none. The calls come later, on the main queue. A status
    // not yet determined asks the user first. Without access the failure
    // handler (when given) gets ALAssetsLibraryAccessUserDeniedError and the
    // block is never called.
    using GroupsEnumerationBlock = std::function<void(const std::shared_ptr<ALAssetsGroup>& group)>;
    using FailureBlock = std::function<void(const NSErrorPtr& error)>;

    static std::shared_ptr<ALAssetsLibrary> create();
    explicit ALAssetsLibrary(PassKey<ALAssetsLibrary>);
    ~ALAssetsLibrary() override;

    // The same privacy choice as the Photos library's.
    static ALAuthorizationStatus authorizationStatus();

    void enumerateGroupsWithTypes(ALAssetsGroupType types, GroupsEnumerationBlock block, FailureBlock failure);

    void photoLibraryDidChange(const PHChange& changeInstance) override;
};
