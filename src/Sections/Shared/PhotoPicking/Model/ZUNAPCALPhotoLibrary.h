#pragma once
#include <memory>
#include <mutex>
#include <vector>

#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class ALAssetsGroup;
class ALAssetsLibrary;

// The photo library through the assets library of systems below 8.0: the
// groups of every kind that hold at least one photo, in the order the library
// lists them. Made on any thread; it lists the groups once (the library
// answers on the main queue) and then posts
// ZUNAPCPhotoLibraryGroupsAvailableNotification; without access it stays
// empty, unavailable and silent. The list is never rebuilt: a change of the
// library is passed on as ZUNAPCPhotoLibraryChangedNotification with the
// library's own user info unchanged (absent, empty or filled), on the thread
// it arrived on. Queries are safe from any thread.
class ZUNAPCALPhotoLibrary : public NSObject, public ZUNAPCPhotoLibraryDataSourceProtocol {
public:
    // Use create(): the listing and the watching need the object to be shared.
    explicit ZUNAPCALPhotoLibrary(PassKey<ZUNAPCALPhotoLibrary>);
    static std::shared_ptr<ZUNAPCALPhotoLibrary> create();
    ~ZUNAPCALPhotoLibrary() override;

    // The one assets library of the process, made on first use and never
    // released; every source and asset works through it.
    static const std::shared_ptr<ALAssetsLibrary>& defaultAssetsLibrary();
    // Answers whether the library's status is the authorised one.
    static bool hasAuthorized();

    bool isAvailable() const override;
    long numberOfGroups() const override;
    std::optional<std::string> nameForGroupAtIndex(long groupIndex) const override;
    std::shared_ptr<UIImage> posterImageForGroupAtIndex(long groupIndex) const override;
    long numberOfAssetsForGroupAtIndex(long groupIndex) const override;
    // The saved photos; else the group named "相机胶卷"; else the group with
    // the most photos (the earlier on a tie); else NSNotFound.
    long defaultAssetsGroupIndex() const override;
    // Newest first (the group walked backwards), then none. A bad index never
    // calls the block.
    void enumerateAssetsForGroupAtIndex(long groupIndex, const AssetBlock& block) const override;
    // Index 0 is the newest photo, as in the enumeration.
    std::shared_ptr<ZUNAPCAsset> getAssetAtGroupIndex(long groupIndex, long assetIndex) const override;

    // The groups as listed now (a copy).
    std::vector<std::shared_ptr<ALAssetsGroup>> groups() const;

private:
    void prepare();
    std::shared_ptr<ALAssetsGroup> groupAt(long groupIndex) const;

    mutable std::mutex mutex_;
    bool available_ = false;
    std::vector<std::shared_ptr<ALAssetsGroup>> groups_;
    std::shared_ptr<NSObject> changeObserver_;
};
