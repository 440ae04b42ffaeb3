#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Photos/PHAsset.h"

class UIImage;

enum class PHAuthorizationStatus : long { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

// How one fetch's answer differs after a change.
struct PHFetchResultChangeDetails {
    PHFetchResult fetchResultBeforeChanges;
    PHFetchResult fetchResultAfterChanges;
    std::vector<std::shared_ptr<PHAsset>> insertedObjects;
    std::vector<std::shared_ptr<PHAsset>> removedObjects;
};

// One change of the library: the assets before and after it.
class PHChange {
public:
    PHChange(std::vector<std::shared_ptr<PHAsset>> before, std::vector<std::shared_ptr<PHAsset>> after)
        : before_(std::move(before)), after_(std::move(after)) {}
    // Details when the change alters what the fetch answers (assets inserted
    // or removed among those it matches), else none.
    std::optional<PHFetchResultChangeDetails> changeDetailsForFetchResult(const PHFetchResult& fetchResult) const;

private:
    std::vector<std::shared_ptr<PHAsset>> before_;
    std::vector<std::shared_ptr<PHAsset>> after_;
};

class PHPhotoLibraryChangeObserver {
public:
    virtual ~PHPhotoLibraryChangeObserver() = default;
    // On the library's own background queue, never the main thread.
    virtual void photoLibraryDidChange(const PHChange& changeInstance) = 0;
};

// The device's photo library, held in memory. The user's privacy choice
// decides access: without PHAuthorizationStatus::Authorized fetches are
// empty and observers hear nothing. Assets come from what the device does
// (simulateSaveImage: a photo saved by the user or the system;
// simulateUserDidTakeScreenshot: the screenshot buttons, which post the
// screenshot notification and then save the screen's picture). Every change
// reaches the observers registered when it happened, afterwards, on the
// library's serial background queue, in order. Thread-safe.
class PHPhotoLibrary : public NSObject {
public:
    using AuthorizationHandler = std::function<void(PHAuthorizationStatus)>;

    static std::shared_ptr<PHPhotoLibrary> sharedPhotoLibrary();

    static PHAuthorizationStatus authorizationStatus();
    // Not determined: the prompt is answered with the simulated answer (see
    // simulateAuthorizationAnswer), which becomes the status; otherwise the
    // status stays. The handler runs on a background queue either way.
    static void requestAuthorization(AuthorizationHandler handler);

    // Weakly held; registering twice keeps one entry.
    void registerChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer);
    void unregisterChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer);

    // --- What the device and its user do (tests) ---
    // The user's settings choice, effective at once.
    static void simulateAuthorizationStatus(PHAuthorizationStatus status);
    // What the user answers when the app asks (default: Denied).
    static void simulateAuthorizationAnswer(PHAuthorizationStatus answer);
    // Saves a picture (creation date: the wall clock unless given) and
    // announces the change; answers the new asset.
    std::shared_ptr<PHAsset> simulateSaveImage(std::shared_ptr<UIImage> image,
                                               PHAssetMediaType mediaType = PHAssetMediaType::Image,
                                               std::optional<NSDate> creationDate = std::nullopt);
    // Removes an asset (the user deleted it); answers whether it was there.
    bool simulateDeleteAsset(const std::string& localIdentifier);
    // The screenshot buttons: posts UIApplicationUserDidTakeScreenshotNotification
    // on the main thread (call it there), then saves the picture as a new
    // image asset, whose change reaches observers later.
    std::shared_ptr<PHAsset> simulateUserDidTakeScreenshot(std::shared_ptr<UIImage> screenImage);

    // Every asset in saving order (fetches sort and filter a copy).
    std::vector<std::shared_ptr<PHAsset>> platformAllAssets() const;

    PHPhotoLibrary();
    ~PHPhotoLibrary() override;

private:
    void announce(std::vector<std::shared_ptr<PHAsset>> before, std::vector<std::shared_ptr<PHAsset>> after);

    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<PHAsset>> assets_;
    std::vector<std::weak_ptr<PHPhotoLibraryChangeObserver>> observers_;
    unsigned long nextIdentifier_ = 1;
    struct ChangeQueue;
    std::shared_ptr<ChangeQueue> changeQueue_;
};
