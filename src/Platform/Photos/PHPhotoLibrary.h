#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Photos/PHAsset.h"
#include "Platform/Photos/PHAssetCollection.h"

class UIImage;
struct PlatformPhotoLibraryState;

enum class PHAuthorizationStatus : long { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// The error of a change refused because the user did not give access.
inline constexpr const char* PHPhotosErrorDomain = "PHPhotosErrorDomain";
inline constexpr long PHPhotosErrorAccessUserDenied = 3311;

// How one fetch's answer differs after a change.
struct PHFetchResultChangeDetails {
    PHFetchResult<PHAsset> fetchResultBeforeChanges;
    PHFetchResult<PHAsset> fetchResultAfterChanges;
    std::vector<std::shared_ptr<PHAsset>> insertedObjects;
    std::vector<std::shared_ptr<PHAsset>> removedObjects;
};

// How one collection itself changed (its title, or it is gone); what it holds
// is told by the details of a fetch of its assets.
struct PHObjectChangeDetails {
    std::shared_ptr<PHAssetCollection> objectBeforeChanges;
    std::shared_ptr<PHAssetCollection> objectAfterChanges;  // none when deleted
    bool objectWasDeleted = false;
};

// One change of the library: the library before and after it.
class PHChange {
public:
    PHChange(std::shared_ptr<const PlatformPhotoLibraryState> before,
             std::shared_ptr<const PlatformPhotoLibraryState> after);
    // Details when the change alters what the fetch answers (assets inserted
    // or removed among those it matches, in the library or in its
    // collection), else none. Only what this change did counts: a fetch older
    // than the change is not brought up to date with earlier ones.
    std::optional<PHFetchResultChangeDetails> changeDetailsForFetchResult(
        const PHFetchResult<PHAsset>& fetchResult) const;
    // Details when the change renamed or deleted the collection, else none.
    std::optional<PHObjectChangeDetails> changeDetailsForObject(
        const std::shared_ptr<PHAssetCollection>& collection) const;

private:
    std::shared_ptr<const PlatformPhotoLibraryState> before_;
    std::shared_ptr<const PlatformPhotoLibraryState> after_;
};

class PHPhotoLibraryChangeObserver {
public:
    virtual ~PHPhotoLibraryChangeObserver() = default;
    // On the library's own background queue, never the main thread.
    virtual void photoLibraryDidChange(const PHChange& changeInstance) = 0;
};

// The device's photo library, held in memory. The user's privacy choice
// decides access: without PHAuthorizationStatus::Authorized fetches are
// empty, changes the app asks for fail and observers hear nothing.
//
// Assets come from the app (performChanges with PHAssetChangeRequest,
// UIImageWriteToSavedPhotosAlbum) and from what the device does
// (simulateSaveImage: a photo saved by the user or the system;
// simulateUserDidTakeScreenshot: the screenshot buttons). Each change,
// however many assets it brings, is announced once: it reaches the observers
// registered when it happened, afterwards, on the library's serial background
// queue, in order. Thread-safe.
class PHPhotoLibrary : public NSObject {
public:
    using AuthorizationHandler = std::function<void(PHAuthorizationStatus)>;
    using ChangeCompletion = std::function<void(bool success, NSErrorPtr error)>;

    static std::shared_ptr<PHPhotoLibrary> sharedPhotoLibrary();

    static PHAuthorizationStatus authorizationStatus();
    // Not determined: the prompt is answered with the simulated answer (see
    // simulateAuthorizationAnswer), which becomes the status; otherwise the
    // status stays. The handler runs on a background queue either way.
    static void requestAuthorization(AuthorizationHandler handler);

    // Weakly held; registering twice keeps one entry.
    void registerChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer);
    void unregisterChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer);

    // Runs changeBlock on the library's serial background queue; the change
    // requests it makes (PHAssetChangeRequest) are applied together as one
    // change once it returns. A status not yet determined asks the user
    // first (as requestAuthorization does). Without access the block does
    // not run, nothing changes and the completion gets
    // PHPhotosErrorAccessUserDenied. The completion runs afterwards on a
    // background queue, success true also for a block that asked for
    // nothing.
    void performChanges(std::function<void()> changeBlock, ChangeCompletion completionHandler);
    // The same on the calling thread (not the main thread: the device may
    // show the access question there); answers success, *error on failure.
    bool performChangesAndWait(const std::function<void()>& changeBlock, NSErrorPtr* error = nullptr);

    // --- What the device and its user do (tests) ---
    // The user's settings choice, effective at once.
    static void simulateAuthorizationStatus(PHAuthorizationStatus status);
    // What the user answers when the app asks (default: Denied).
    static void simulateAuthorizationAnswer(PHAuthorizationStatus answer);
    // Saves a picture (creation date: the wall clock unless given) and
    // announces the change; answers the new asset.
    std::shared_ptr<PHAsset> simulateSaveImage(std::shared_ptr<UIImage> image,
                                               PHAssetMediaType mediaType = PHAssetMediaType::Image,
                                               std::optional<NSDate> creationDate = std::nullopt,
                                               PHAssetMediaSubtype mediaSubtypes = PHAssetMediaSubtype::None);
    // Removes an asset (the user deleted it; it leaves its albums too);
    // answers whether it was there.
    bool simulateDeleteAsset(const std::string& localIdentifier);
    // The screenshot buttons: posts UIApplicationUserDidTakeScreenshotNotification
    // on the main thread (call it there), then saves the picture as a new
    // image asset of the screenshot kind, whose change reaches observers later.
    std::shared_ptr<PHAsset> simulateUserDidTakeScreenshot(std::shared_ptr<UIImage> screenImage);
    // The user makes an album (empty), adds assets of the library to one
    // (those already in it or not in the library are skipped), renames one.
    // Each is one announced change; the add and rename answer false for an
    // unknown album or when nothing changed.
    std::shared_ptr<PHAssetCollection> simulateCreateAlbum(std::string title);
    bool simulateAddAssetsToAlbum(const std::string& albumIdentifier,
                                  const std::vector<std::shared_ptr<PHAsset>>& assets);
    bool simulateRenameAlbum(const std::string& albumIdentifier, std::string title);
    // The user deletes an album he made (its photos stay in the library); one
    // announced change; false for an unknown album (smart albums cannot be
    // deleted).
    bool simulateDeleteAlbum(const std::string& albumIdentifier);

    // Every asset in saving order (fetches sort and filter a copy).
    std::vector<std::shared_ptr<PHAsset>> platformAllAssets() const;
    // The library as it is now.
    std::shared_ptr<const PlatformPhotoLibraryState> platformState() const;
    // A fresh identifier for an asset about to be made (a creation
    // request's placeholder knows it before the asset exists).
    std::string platformReserveAssetIdentifier(unsigned long* saveOrder);

    PHPhotoLibrary();
    ~PHPhotoLibrary() override;

private:
    // Applies edit to a copy of the state under the lock; when it answers
    // true the copy becomes the state and the change is announced.
    bool commit(const std::function<bool(PlatformPhotoLibraryState&)>& edit);
    void announce(std::shared_ptr<const PlatformPhotoLibraryState> before,
                  std::shared_ptr<const PlatformPhotoLibraryState> after);
    // Asks the user when the status is not determined; answers whether the
    // app has access now.
    static bool resolveAccess();
    bool runChangeBlock(const std::function<void()>& changeBlock);

    mutable std::mutex mutex_;
    std::shared_ptr<const PlatformPhotoLibraryState> state_;
    std::vector<std::weak_ptr<PHPhotoLibraryChangeObserver>> observers_;
    std::atomic<unsigned long> nextIdentifier_{1};
    unsigned long nextAlbum_ = 1;
    struct ChangeQueue;
    std::shared_ptr<ChangeQueue> changeQueue_;
};
