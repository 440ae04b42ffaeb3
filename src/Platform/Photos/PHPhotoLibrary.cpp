#include "Platform/Photos/PHPhotoLibrary.h"

#include <algorithm>
#include <atomic>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

std::atomic<PHAuthorizationStatus>& photoLibraryAuthorizationStatus() {
    static std::atomic<PHAuthorizationStatus> status{PHAuthorizationStatus::NotDetermined};
    return status;
}

std::atomic<PHAuthorizationStatus>& photoLibraryAuthorizationAnswer() {
    static std::atomic<PHAuthorizationStatus> answer{PHAuthorizationStatus::Denied};
    return answer;
}

bool photoLibraryContains(const std::vector<std::shared_ptr<PHAsset>>& list, const std::shared_ptr<PHAsset>& asset) {
    return std::find(list.begin(), list.end(), asset) != list.end();
}

}  // namespace

struct PHPhotoLibrary::ChangeQueue {
    dispatch_queue_t queue = dispatch_queue_create("com.apple.photos.changes", DISPATCH_QUEUE_SERIAL);
};

PHPhotoLibrary::PHPhotoLibrary() : changeQueue_(std::make_shared<ChangeQueue>()) {}
PHPhotoLibrary::~PHPhotoLibrary() = default;

std::shared_ptr<PHPhotoLibrary> PHPhotoLibrary::sharedPhotoLibrary() {
    static const auto library = std::make_shared<PHPhotoLibrary>();
    return library;
}

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() {
    return photoLibraryAuthorizationStatus().load();
}

void PHPhotoLibrary::requestAuthorization(AuthorizationHandler handler) {
    auto expected = PHAuthorizationStatus::NotDetermined;
    photoLibraryAuthorizationStatus().compare_exchange_strong(expected, photoLibraryAuthorizationAnswer().load());
    const auto status = authorizationStatus();
    if (!handler) return;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [handler = std::move(handler), status] { handler(status); });
}

void PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus status) {
    photoLibraryAuthorizationStatus().store(status);
}

void PHPhotoLibrary::simulateAuthorizationAnswer(PHAuthorizationStatus answer) {
    photoLibraryAuthorizationAnswer().store(answer);
}

void PHPhotoLibrary::registerChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer) {
    if (!observer) return;
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : observers_)
        if (weak.lock() == observer) return;
    observers_.push_back(observer);
}

void PHPhotoLibrary::unregisterChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong == observer;
    });
}

std::vector<std::shared_ptr<PHAsset>> PHPhotoLibrary::platformAllAssets() const {
    std::lock_guard lock(mutex_);
    return assets_;
}

std::shared_ptr<PHAsset> PHPhotoLibrary::simulateSaveImage(std::shared_ptr<UIImage> image, PHAssetMediaType mediaType,
                                                           std::optional<NSDate> creationDate) {
    std::vector<std::shared_ptr<PHAsset>> before, after;
    std::shared_ptr<PHAsset> asset;
    {
        std::lock_guard lock(mutex_);
        const unsigned long order = nextIdentifier_++;
        asset = std::make_shared<PHAsset>("PHAsset-" + std::to_string(order) + "/L0/001", mediaType,
                                          creationDate.value_or(NSDate::date()), std::move(image), order);
        before = assets_;
        assets_.push_back(asset);
        after = assets_;
    }
    announce(std::move(before), std::move(after));
    return asset;
}

bool PHPhotoLibrary::simulateDeleteAsset(const std::string& localIdentifier) {
    std::vector<std::shared_ptr<PHAsset>> before, after;
    {
        std::lock_guard lock(mutex_);
        before = assets_;
        std::erase_if(assets_, [&](const auto& asset) { return asset->localIdentifier() == localIdentifier; });
        if (assets_.size() == before.size()) return false;
        after = assets_;
    }
    announce(std::move(before), std::move(after));
    return true;
}

std::shared_ptr<PHAsset> PHPhotoLibrary::simulateUserDidTakeScreenshot(std::shared_ptr<UIImage> screenImage) {
    UIApplication::sharedApplication()->simulateUserDidTakeScreenshot();
    return simulateSaveImage(std::move(screenImage));
}

void PHPhotoLibrary::announce(std::vector<std::shared_ptr<PHAsset>> before,
                              std::vector<std::shared_ptr<PHAsset>> after) {
    // Without access the app hears nothing of the library; a change reaches
    // the observers registered when it happened.
    if (authorizationStatus() != PHAuthorizationStatus::Authorized) return;
    std::vector<std::weak_ptr<PHPhotoLibraryChangeObserver>> observers;
    {
        std::lock_guard lock(mutex_);
        observers = observers_;
    }
    dispatch_async(changeQueue_->queue,
                   [observers = std::move(observers), before = std::move(before), after = std::move(after)] {
                       const PHChange change(before, after);
                       for (const auto& weak : observers)
                           if (auto observer = weak.lock()) observer->photoLibraryDidChange(change);
                   });
}

std::optional<PHFetchResultChangeDetails> PHChange::changeDetailsForFetchResult(
    const PHFetchResult& fetchResult) const {
    const auto& options = fetchResult.options();
    auto matches = [&options](const std::shared_ptr<PHAsset>& asset) {
        return !options.mediaType || asset->mediaType() == *options.mediaType;
    };
    // Only what this change did counts: the fetch result may be older than it.
    const auto& objects = fetchResult.objects();
    PHFetchResultChangeDetails details;
    for (const auto& asset : after_)
        if (matches(asset) && !photoLibraryContains(before_, asset) && !photoLibraryContains(objects, asset))
            details.insertedObjects.push_back(asset);
    for (const auto& asset : objects)
        if (photoLibraryContains(before_, asset) && !photoLibraryContains(after_, asset))
            details.removedObjects.push_back(asset);
    if (details.insertedObjects.empty() && details.removedObjects.empty()) return std::nullopt;
    details.fetchResultBeforeChanges = fetchResult;
    std::vector<std::shared_ptr<PHAsset>> now;
    for (const auto& asset : objects)
        if (!photoLibraryContains(details.removedObjects, asset)) now.push_back(asset);
    now.insert(now.end(), details.insertedObjects.begin(), details.insertedObjects.end());
    if (options.creationDateAscending) PHAssetSortByCreationDate(now, *options.creationDateAscending);
    details.fetchResultAfterChanges = PHFetchResult(options, std::move(now));
    return details;
}
