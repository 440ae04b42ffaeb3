#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALPhotoLibrary.h"

#include "Platform/AssetsLibrary/ALAssetsLibrary.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCALLibraryAsset.h"

namespace {
// The camera roll's name on systems that do not mark it as the saved photos.
constexpr const char* kALPhotoLibraryCameraRollName = "相机胶卷";
}  // namespace

ZUNAPCALPhotoLibrary::ZUNAPCALPhotoLibrary(PassKey<ZUNAPCALPhotoLibrary>) {}

std::shared_ptr<ZUNAPCALPhotoLibrary> ZUNAPCALPhotoLibrary::create() {
    auto source = std::make_shared<ZUNAPCALPhotoLibrary>(PassKey<ZUNAPCALPhotoLibrary>());
    std::weak_ptr<ZUNAPCALPhotoLibrary> weak = source;
    // Changes from any library instance; passed on with their user info as
    // received.
    source->changeObserver_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ALAssetsLibraryChangedNotification, nullptr, nullptr, [weak](const NSNotification& note) {
            auto strong = weak.lock();
            if (!strong) return;
            auto center = NSNotificationCenter::defaultCenter();
            if (note.userInfo().is_null())
                center->postNotificationName(ZUNAPCPhotoLibraryChangedNotification, strong);
            else
                center->postNotificationName(ZUNAPCPhotoLibraryChangedNotification, strong, note.userInfo());
        });
    source->prepare();
    return source;
}

ZUNAPCALPhotoLibrary::~ZUNAPCALPhotoLibrary() {
    if (changeObserver_) NSNotificationCenter::defaultCenter()->removeObserver(changeObserver_);
}

const std::shared_ptr<ALAssetsLibrary>& ZUNAPCALPhotoLibrary::defaultAssetsLibrary() {
    static const auto library = ALAssetsLibrary::create();
    return library;
}

bool ZUNAPCALPhotoLibrary::hasAuthorized() {
    return ALAssetsLibrary::authorizationStatus() == ALAuthorizationStatus::Authorized;
}

void ZUNAPCALPhotoLibrary::prepare() {
    {
        std::lock_guard lock(mutex_);
        groups_.clear();
    }
    std::weak_ptr<ZUNAPCALPhotoLibrary> weak = self<ZUNAPCALPhotoLibrary>();
    // No failure handler: without access the source stays empty and silent.
    defaultAssetsLibrary()->enumerateGroupsWithTypes(
        ALAssetsGroupAll,
        [weak](const std::shared_ptr<ALAssetsGroup>& group) {
            auto strong = weak.lock();
            if (!strong) return;
            if (group) {
                group->setAssetsFilter(ALAssetsFilter::allPhotos());
                if (group->numberOfAssets() <= 0) return;
                std::lock_guard lock(strong->mutex_);
                strong->groups_.push_back(group);
                return;
            }
            {
                std::lock_guard lock(strong->mutex_);
                strong->available_ = true;
            }
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNAPCPhotoLibraryGroupsAvailableNotification,
                                                                        strong);
        },
        nullptr);
}

bool ZUNAPCALPhotoLibrary::isAvailable() const {
    std::lock_guard lock(mutex_);
    return available_;
}

std::shared_ptr<ALAssetsGroup> ZUNAPCALPhotoLibrary::groupAt(long groupIndex) const {
    std::lock_guard lock(mutex_);
    if (groupIndex < 0 || static_cast<std::size_t>(groupIndex) >= groups_.size()) return nullptr;
    return groups_[groupIndex];
}

long ZUNAPCALPhotoLibrary::numberOfGroups() const {
    std::lock_guard lock(mutex_);
    return static_cast<long>(groups_.size());
}

std::optional<std::string> ZUNAPCALPhotoLibrary::nameForGroupAtIndex(long groupIndex) const {
    const auto group = groupAt(groupIndex);
    if (!group) return std::nullopt;
    return group->name();
}

std::shared_ptr<UIImage> ZUNAPCALPhotoLibrary::posterImageForGroupAtIndex(long groupIndex) const {
    const auto group = groupAt(groupIndex);
    if (!group) return nullptr;
    return group->posterImage();
}

long ZUNAPCALPhotoLibrary::numberOfAssetsForGroupAtIndex(long groupIndex) const {
    const auto group = groupAt(groupIndex);
    return group ? group->numberOfAssets() : 0;
}

long ZUNAPCALPhotoLibrary::defaultAssetsGroupIndex() const {
    const auto list = groups();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->type() == ALAssetsGroupSavedPhotos) return static_cast<long>(i);
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->name() == kALPhotoLibraryCameraRollName) return static_cast<long>(i);
    long largest = NSNotFound;
    long largestCount = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long count = list[i]->numberOfAssets();
        if (count > largestCount) largest = static_cast<long>(i), largestCount = count;
    }
    return largest;
}

void ZUNAPCALPhotoLibrary::enumerateAssetsForGroupAtIndex(long groupIndex, const AssetBlock& block) const {
    const auto group = groupAt(groupIndex);
    if (!group || !block) return;
    // The block runs without the lock: it may ask the source again.
    group->enumerateAssetsWithOptions(NSEnumerationReverse,
                                      [&block](const std::shared_ptr<ALAsset>& asset, long, bool*) {
                                          block(asset ? std::make_shared<ZUNAPCALLibraryAsset>(asset) : nullptr);
                                      });
}

std::shared_ptr<ZUNAPCAsset> ZUNAPCALPhotoLibrary::getAssetAtGroupIndex(long groupIndex, long assetIndex) const {
    const auto group = groupAt(groupIndex);
    if (!group) return nullptr;
    const long count = group->numberOfAssets();
    if (assetIndex < 0 || assetIndex >= count) return nullptr;
    // The library reports each asset's index in the group's own order (oldest
    // first); asset indexes here count from the newest, as the enumeration
    // hands them out, so a grid position and its photo agree.
    const long wanted = count - 1 - assetIndex;
    std::shared_ptr<ZUNAPCAsset> found;
    group->enumerateAssetsWithOptions(NSEnumerationReverse,
                                      [&](const std::shared_ptr<ALAsset>& asset, long index, bool* stop) {
                                          if (!asset || index != wanted) return;
                                          found = std::make_shared<ZUNAPCALLibraryAsset>(asset);
                                          *stop = true;
                                      });
    return found;
}

std::vector<std::shared_ptr<ALAssetsGroup>> ZUNAPCALPhotoLibrary::groups() const {
    std::lock_guard lock(mutex_);
    return groups_;
}
