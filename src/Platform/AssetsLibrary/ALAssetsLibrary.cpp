/*
 * Groups, assets and pictures are worked out here on each call from the Photos library's current
 * state, and Photos changes are turned into a notification that carries URLs. Group queries funnel
 * through ALAssetsGroup::assets(), which applies the access check and the group's filter, so
 * counting, poster and enumeration agree. Pictures are scaled by measuring pixels first and then
 * drawing through one shared bitmap helper. The URL helpers serve both the property getters and
 * the change notification, so a URL kept by a caller can be compared with the ones posted later.
 */
#include "Platform/AssetsLibrary/ALAssetsLibrary.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Photos/PHAssetCollection.h"
#include "Platform/Photos/PlatformPhotoLibraryState.h"
#include "Platform/Photos/UIImageWriteToSavedPhotosAlbum.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// Looks the smart album up afresh on each call and gives null when there is none, so callers test
// the result before using it.
std::shared_ptr<PHAssetCollection> assetsLibraryCameraRoll() {
    for (const auto& album : PlatformPhotoLibrarySmartAlbums())
        if (album->assetCollectionSubtype() == PHAssetCollectionSubtype::SmartAlbumUserLibrary) return album;
    return nullptr;
}

bool assetsLibraryHasAccess() {
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::Authorized;
}

// Any media type but video gets JPG, including the ones type() reports as unknown. The extension
// appears twice and both places must agree.
std::string assetsLibraryAssetURL(const PHAsset& asset) {
    const char* ext = asset.mediaType() == PHAssetMediaType::Video ? "MOV" : "JPG";
    return std::string("assets-library://asset/asset.") + ext + "?id=" + asset.localIdentifier() + "&ext=" + ext;
}

std::string assetsLibraryGroupURL(const PHAssetCollection& collection) {
    return "assets-library://group/?id=" + collection.localIdentifier();
}

// Draws the picture into a new bitmap of the pixel size at scale 1, placed at
// the rectangle.
std::shared_ptr<UIImage> assetsLibraryDraw(const UIImage& image, CGSize size, CGRect rect) {
    // The new context becomes the current one that drawInRect draws into. The image has to be
    // taken before the context is ended, and each begin needs its end, or later drawing would land
    // in a leftover context.
    UIGraphicsBeginImageContextWithOptions(size, false, 1);
    image.drawInRect(rect);
    auto result = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return result;
}

// The picture's upright size in pixels (none without pixels).
std::optional<CGSize> assetsLibraryPixels(const std::shared_ptr<UIImage>& image) {
    if (!image) return std::nullopt;
    const double width = image->size().width * image->scale(), height = image->size().height * image->scale();
    // Callers divide by these sizes, so an empty picture has to stop here.
    if (width <= 0 || height <= 0) return std::nullopt;
    return CGSizeMake(width, height);
}

}  // namespace

bool ALAssetsFilter::accepts(PHAssetMediaType mediaType) const {
    switch (kind_) {
        case Kind::Photos:
            return mediaType == PHAssetMediaType::Image;
        case Kind::Videos:
            return mediaType == PHAssetMediaType::Video;
        case Kind::All:
            return mediaType == PHAssetMediaType::Image || mediaType == PHAssetMediaType::Video;
    }
    // Reached only if kind_ holds none of the enumerators. The switch has no default, so a
    // compiler can warn when a new kind is not handled.
    return false;
}

std::shared_ptr<UIImage> ALAssetRepresentation::fullScreenImage() const {
    const auto& image = asset_->platformImage();
    const auto pixels = assetsLibraryPixels(image);
    if (!pixels) return nullptr;
    const auto screen = UIScreen::mainScreen();
    double boxWidth = screen->bounds().size.width * screen->scale();
    double boxHeight = screen->bounds().size.height * screen->scale();
    // A wide picture is shown on a phone turned sideways.
    if ((pixels->width > pixels->height) != (boxWidth > boxHeight)) std::swap(boxWidth, boxHeight);
    // The smaller ratio makes both sides fit, and the 1.0 keeps small pictures at their own size.
    // A 4000 × 3000 picture on a 640 × 1136 pixel screen uses the swapped box 1136 × 640: the
    // ratios are 0.284 and 0.2133, so the result is 853 × 640.
    const double factor = std::min({1.0, boxWidth / pixels->width, boxHeight / pixels->height});
    // A very thin picture could round to a side of 0, so each side is held to at least one pixel:
    // 10000 × 1 in a 1136 × 640 box gives 1136 × 1.
    const CGSize size = CGSizeMake(std::max(1.0, std::round(pixels->width * factor)),
                                   std::max(1.0, std::round(pixels->height * factor)));
    return assetsLibraryDraw(*image, size, CGRectMake(0, 0, size.width, size.height));
}

std::shared_ptr<UIImage> ALAssetRepresentation::fullResolutionImage() const {
    return asset_->platformImage();
}

CGSize ALAssetRepresentation::dimensions() const {
    return CGSizeMake(static_cast<double>(asset_->pixelWidth()), static_cast<double>(asset_->pixelHeight()));
}

long long ALAssetRepresentation::size() const {
    // Widened before multiplying, so a large picture does not overflow a narrower integer type.
    return static_cast<long long>(asset_->pixelWidth()) * static_cast<long long>(asset_->pixelHeight()) * 4;
}

ALAsset::ALAsset(std::shared_ptr<PHAsset> asset) : asset_(std::move(asset)) {}
ALAsset::~ALAsset() = default;

std::string ALAsset::type() const {
    switch (asset_->mediaType()) {
        case PHAssetMediaType::Image:
            return ALAssetTypePhoto;
        case PHAssetMediaType::Video:
            return ALAssetTypeVideo;
        default:
            return ALAssetTypeUnknown;
    }
}

std::string ALAsset::assetURL() const {
    return assetsLibraryAssetURL(*asset_);
}

std::shared_ptr<UIImage> ALAsset::thumbnail() const {
    const auto& image = asset_->platformImage();
    const auto pixels = assetsLibraryPixels(image);
    if (!pixels) return nullptr;
    const double side = kThumbnailSide;
    // The larger ratio fills the square, and the overhang is cut off evenly by a negative origin.
    // For 600 × 400 the ratios are 0.25 and 0.375, so the picture is drawn 225 × 150 at x = -37.5,
    // y = 0.
    const double factor = std::max(side / pixels->width, side / pixels->height);
    const double width = pixels->width * factor, height = pixels->height * factor;
    return assetsLibraryDraw(*image, CGSizeMake(side, side),
                             CGRectMake((side - width) / 2, (side - height) / 2, width, height));
}

ALAssetsGroup::ALAssetsGroup(std::shared_ptr<PHAssetCollection> collection, ALAssetsGroupType type)
    : collection_(std::move(collection)), type_(type) {}
ALAssetsGroup::~ALAssetsGroup() = default;

std::string ALAssetsGroup::name() const {
    if (!collection_) return {};
    // The album as it is now (it may have been renamed).
    const auto state = PHPhotoLibrary::sharedPhotoLibrary()->platformState();
    const auto current = state->collectionWithIdentifier(collection_->localIdentifier());
    // An album no longer in the library keeps the title held by this group's own collection
    // object.
    return (current ? current : collection_)->localizedTitle();
}

std::string ALAssetsGroup::groupURL() const {
    return collection_ ? assetsLibraryGroupURL(*collection_) : std::string();
}

std::vector<std::shared_ptr<PHAsset>> ALAssetsGroup::assets() const {
    if (!collection_ || !assetsLibraryHasAccess()) return {};
    const auto state = PHPhotoLibrary::sharedPhotoLibrary()->platformState();
    auto all = state->assetsInCollection(*collection_, state->time);
    // Filtering happens before anything is counted or indexed, so the indexes given to enumeration
    // blocks are positions among the accepted assets and shift when the filter changes.
    std::erase_if(all, [&](const auto& asset) { return !filter_.accepts(asset->mediaType()); });
    return all;
}

long ALAssetsGroup::numberOfAssets() const {
    return static_cast<long>(assets().size());
}

std::shared_ptr<UIImage> ALAssetsGroup::posterImage() const {
    const auto all = assets();
    // The list runs oldest first, so the last element is the newest.
    return all.empty() ? nullptr : ALAsset(all.back()).thumbnail();
}

void ALAssetsGroup::enumerateAssetsWithOptions(unsigned long options, const AssetEnumerationBlock& block) const {
    if (!block) return;
    // The walk uses this one list throughout, so a block that changes the library or the filter
    // does not disturb the indexes.
    const auto all = assets();
    const bool reverse = (options & NSEnumerationReverse) != 0;
    bool stop = false;
    for (std::size_t step = 0; step < all.size() && !stop; ++step) {
        // With three assets in reverse, steps 0, 1, 2 give indexes 2, 1, 0. Only the reverse bit
        // is looked at; other options leave a plain forward walk.
        const std::size_t index = reverse ? all.size() - 1 - step : step;
        block(std::make_shared<ALAsset>(all[index]), static_cast<long>(index), &stop);
    }
    // This closing call also comes after an early stop and for an empty group, so blocks must
    // expect a null asset.
    block(nullptr, -1, &stop);
}

std::shared_ptr<ALAssetsLibrary> ALAssetsLibrary::create() {
    auto library = std::make_shared<ALAssetsLibrary>(PassKey<ALAssetsLibrary>());
    // Registration needs a shared pointer to the finished object, which a constructor cannot
    // provide; hence the factory.
    PHPhotoLibrary::sharedPhotoLibrary()->registerChangeObserver(library);
    return library;
}

ALAssetsLibrary::ALAssetsLibrary(PassKey<ALAssetsLibrary>) {}
ALAssetsLibrary::~ALAssetsLibrary() = default;

ALAuthorizationStatus ALAssetsLibrary::authorizationStatus() {
    // Relies on both enums using the same numbers for the same states.
    return static_cast<ALAuthorizationStatus>(PHPhotoLibrary::authorizationStatus());
}

void ALAssetsLibrary::enumerateGroupsWithTypes(ALAssetsGroupType types, GroupsEnumerationBlock block,
                                               FailureBlock failure) {
    auto run = [types, block = std::move(block), failure = std::move(failure)] {
        // Checked when the work runs, not when it is queued, so the user's answer to a permission
        // request counts.
        if (!assetsLibraryHasAccess()) {
            if (failure)
                failure(NSError::errorWithDomain(ALAssetsLibraryErrorDomain, ALAssetsLibraryAccessUserDeniedError));
            return;
        }
        if (!block) return;
        const auto state = PHPhotoLibrary::sharedPhotoLibrary()->platformState();
        if (types & ALAssetsGroupSavedPhotos)
            if (auto roll = assetsLibraryCameraRoll())
                block(std::make_shared<ALAssetsGroup>(roll, ALAssetsGroupSavedPhotos));
        if (types & ALAssetsGroupAlbum)
            for (const auto& album : state->albums)
                block(std::make_shared<ALAssetsGroup>(album.collection, ALAssetsGroupAlbum));
        // Sent even when no group matched, so the caller can tell that the listing is over.
        block(nullptr);
    };
    if (PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::NotDetermined) {
        // The answer's argument is ignored because the work reads the status itself; the extra
        // dispatch keeps the callbacks on the main queue whichever thread the answer arrives on.
        PHPhotoLibrary::requestAuthorization(
            [run = std::move(run)](PHAuthorizationStatus) { dispatch_async(dispatch_get_main_queue(), run); });
    } else {
        dispatch_async(dispatch_get_main_queue(), std::move(run));
    }
}

void ALAssetsLibrary::photoLibraryDidChange(const PHChange& changeInstance) {
    const auto& before = *changeInstance.platformStateBefore();
    const auto& after = *changeInstance.platformStateAfter();
    auto identifiers = [](const std::vector<std::shared_ptr<PHAsset>>& assets) {
        std::map<std::string, std::shared_ptr<PHAsset>> byIdentifier;
        for (const auto& asset : assets) byIdentifier.emplace(asset->localIdentifier(), asset);
        return byIdentifier;
    };
    // Keyed by identifier, so an asset present on both sides counts as unchanged even if its
    // object was replaced. Only additions and removals reach updatedAssets.
    const auto assetsBefore = identifiers(before.assets), assetsAfter = identifiers(after.assets);
    std::set<std::string> updatedAssets;
    for (const auto& [identifier, asset] : assetsBefore)
        if (!assetsAfter.contains(identifier)) updatedAssets.insert(assetsLibraryAssetURL(*asset));
    for (const auto& [identifier, asset] : assetsAfter)
        if (!assetsBefore.contains(identifier)) updatedAssets.insert(assetsLibraryAssetURL(*asset));

    std::set<std::string> inserted, updated, deleted;
    // The camera roll is not among the albums compared below, so it is reported as updated
    // whenever an asset came or went.
    if (!updatedAssets.empty())
        if (auto roll = assetsLibraryCameraRoll()) updated.insert(assetsLibraryGroupURL(*roll));
    auto findAlbum = [](const PlatformPhotoLibraryState& state, const std::string& identifier) {
        return std::find_if(state.albums.begin(), state.albums.end(), [&](const PlatformPhotoLibraryAlbum& album) {
            return album.collection->localIdentifier() == identifier;
        });
    };
    for (const auto& album : before.albums) {
        const auto url = assetsLibraryGroupURL(*album.collection);
        const auto now = findAlbum(after, album.collection->localIdentifier());
        // Gone from the later state means deleted. An album still there counts as updated when its
        // collection object was replaced or its asset list differs, so a change of order alone is
        // enough.
        if (now == after.albums.end()) {
            deleted.insert(url);
        } else if (now->collection != album.collection || now->assets != album.assets) {
            updated.insert(url);
        }
    }
    for (const auto& album : after.albums)
        if (findAlbum(before, album.collection->localIdentifier()) == before.albums.end())
            inserted.insert(assetsLibraryGroupURL(*album.collection));

    // Starts as an object, because a default Json value is null and a change with nothing to list
    // must still deliver an empty dictionary.
    Json userInfo = Json::object();
    auto put = [&](const char* key, const std::set<std::string>& urls) {
        if (!urls.empty()) userInfo[key] = Json(urls);
    };
    put(ALAssetLibraryUpdatedAssetsKey, updatedAssets);
    put(ALAssetLibraryInsertedAssetGroupsKey, inserted);
    put(ALAssetLibraryUpdatedAssetGroupsKey, updated);
    put(ALAssetLibraryDeletedAssetGroupsKey, deleted);
    NSNotificationCenter::defaultCenter()->postNotificationName(ALAssetsLibraryChangedNotification, self<NSObject>(),
                                                                userInfo);
}
