/*
 * Holds the photo library as a shared pointer to a constant snapshot; a change copies the
 * snapshot, edits the copy under the mutex and swaps it in. The old and new snapshots then travel
 * together to a serial queue, where observers get them as one PHChange and ask it what differs for
 * a fetch or an album they hold. The simulated device actions edit without an access check, while
 * the app's change blocks must first pass the process-wide authorization status. That status also
 * decides whether a change is announced. The mutex guards the snapshot pointer, the observer list
 * and the album counter.
 */
#include "Platform/Photos/PHPhotoLibrary.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Photos/PHAssetChangeRequest.h"
#include "Platform/Photos/PlatformPhotoLibraryState.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

// One status for the whole process, not one per library object, so the static authorization
// functions work without an instance.
std::atomic<PHAuthorizationStatus>& photoLibraryAuthorizationStatus() {
    static std::atomic<PHAuthorizationStatus> status{PHAuthorizationStatus::NotDetermined};
    return status;
}

// Read only while the status is NotDetermined, so setting it after the question has been answered
// has no effect on access.
std::atomic<PHAuthorizationStatus>& photoLibraryAuthorizationAnswer() {
    static std::atomic<PHAuthorizationStatus> answer{PHAuthorizationStatus::Denied};
    return answer;
}

// Compares pointers, not identifiers. This works across snapshots because copying a state copies
// the shared pointers, so an untouched asset is the same object before and after a change.
bool photoLibraryContains(const std::vector<std::shared_ptr<PHAsset>>& list, const std::shared_ptr<PHAsset>& asset) {
    return std::find(list.begin(), list.end(), asset) != list.end();
}

NSErrorPtr photoLibraryAccessError() {
    return NSError::errorWithDomain(PHPhotosErrorDomain, PHPhotosErrorAccessUserDenied);
}

// Takes the assets out of the library and out of every album; answers
// whether any was there.
bool photoLibraryRemove(PlatformPhotoLibraryState& state, const std::vector<std::string>& identifiers) {
    auto gone = [&](const std::shared_ptr<PHAsset>& asset) {
        return std::find(identifiers.begin(), identifiers.end(), asset->localIdentifier()) != identifiers.end();
    };
    // Only the library's own list decides the answer. An unknown identifier leaves its size
    // unchanged, the caller's commit gets false, and the edited copy is dropped without an
    // announcement.
    const auto before = state.assets.size();
    std::erase_if(state.assets, gone);
    for (auto& album : state.albums) std::erase_if(album.assets, gone);
    return state.assets.size() != before;
}

}  // namespace

// Two separate queues, so a slow observer does not hold up change blocks and a long change block
// does not delay announcements.
struct PHPhotoLibrary::ChangeQueue {
    // Where observers hear of changes, in order.
    dispatch_queue_t announcements = dispatch_queue_create("com.apple.photos.changes", DISPATCH_QUEUE_SERIAL);
    // Where the app's change blocks run, one at a time.
    dispatch_queue_t requests = dispatch_queue_create("com.apple.photos.performChanges", DISPATCH_QUEUE_SERIAL);
};

PHPhotoLibrary::PHPhotoLibrary() : changeQueue_(std::make_shared<ChangeQueue>()) {
    // The time is set through a non-const pointer first, because state_ points to a constant
    // state. From here on state_ is not null, which commit relies on when it copies it.
    auto state = std::make_shared<PlatformPhotoLibraryState>();
    state->time = NSDate::date();
    state_ = std::move(state);
}
PHPhotoLibrary::~PHPhotoLibrary() = default;

std::shared_ptr<PHPhotoLibrary> PHPhotoLibrary::sharedPhotoLibrary() {
    static const auto library = std::make_shared<PHPhotoLibrary>();
    return library;
}

PHAuthorizationStatus PHPhotoLibrary::authorizationStatus() {
    return photoLibraryAuthorizationStatus().load();
}

bool PHPhotoLibrary::resolveAccess() {
    auto expected = PHAuthorizationStatus::NotDetermined;
    // Swaps in the answer only if the status is still NotDetermined, in one atomic step. With
    // status Denied and answer Authorized the status stays Denied; with NotDetermined and
    // Authorized it becomes Authorized. Restricted counts as no access.
    photoLibraryAuthorizationStatus().compare_exchange_strong(expected, photoLibraryAuthorizationAnswer().load());
    return authorizationStatus() == PHAuthorizationStatus::Authorized;
}

void PHPhotoLibrary::requestAuthorization(AuthorizationHandler handler) {
    resolveAccess();
    // Read before queueing: the handler gets the status as it was at the request, even if it
    // changes before the handler runs. A null handler still settles the question above.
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
    // Observers are held weakly and may vanish without unregistering, so dead entries are cleared
    // out on each registration.
    std::erase_if(observers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : observers_)
        if (weak.lock() == observer) return;
    observers_.push_back(observer);
}

// Drops expired entries along the way. An announcement already queued carries its own copy of the
// list, so an observer that is still alive can hear one more change after this returns.
void PHPhotoLibrary::unregisterChangeObserver(const std::shared_ptr<PHPhotoLibraryChangeObserver>& observer) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& weak) {
        auto strong = weak.lock();
        return !strong || strong == observer;
    });
}

std::vector<std::shared_ptr<PHAsset>> PHPhotoLibrary::platformAllAssets() const {
    return platformState()->assets;
}

// The lock covers only the pointer copy. The caller may read the snapshot without it, since later
// changes replace state_ instead of editing what it points to.
std::shared_ptr<const PlatformPhotoLibraryState> PHPhotoLibrary::platformState() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::string PHPhotoLibrary::platformReserveAssetIdentifier(unsigned long* saveOrder) {
    // Atomic, so no lock is needed, and a number is not handed out twice. The first call gives
    // order 1 and "PHAsset-1/L0/001"; a number whose asset is never saved leaves a gap.
    const unsigned long order = nextIdentifier_++;
    if (saveOrder) *saveOrder = order;
    return "PHAsset-" + std::to_string(order) + "/L0/001";
}

// The edit runs with mutex_ held, and that mutex is not recursive: an edit must not call
// platformState, commit or the observer registration, or it would deadlock.
bool PHPhotoLibrary::commit(const std::function<bool(PlatformPhotoLibraryState&)>& edit) {
    std::shared_ptr<const PlatformPhotoLibraryState> before, after;
    {
        std::lock_guard lock(mutex_);
        auto next = std::make_shared<PlatformPhotoLibraryState>(*state_);
        next->time = NSDate::date();
        // On false the copy is discarded, so an edit may give up halfway without leaving a trace
        // in the library.
        if (!edit(*next)) return false;
        before = state_;
        state_ = next;
        after = std::move(next);
    }
    // Outside the locked scope because announce takes mutex_ itself.
    announce(std::move(before), std::move(after));
    return true;
}

std::shared_ptr<PHAsset> PHPhotoLibrary::simulateSaveImage(std::shared_ptr<UIImage> image, PHAssetMediaType mediaType,
                                                           std::optional<NSDate> creationDate,
                                                           PHAssetMediaSubtype mediaSubtypes) {
    // The identifier and the asset are made before commit takes the lock; the edit only appends
    // the finished asset.
    unsigned long order = 0;
    auto identifier = platformReserveAssetIdentifier(&order);
    const NSDate now = NSDate::date();
    auto asset = std::make_shared<PHAsset>(std::move(identifier), mediaType, creationDate.value_or(now),
                                           std::move(image), order, mediaSubtypes, now);
    commit([&](PlatformPhotoLibraryState& state) {
        state.assets.push_back(asset);
        return true;
    });
    return asset;
}

bool PHPhotoLibrary::simulateDeleteAsset(const std::string& localIdentifier) {
    return commit([&](PlatformPhotoLibraryState& state) { return photoLibraryRemove(state, {localIdentifier}); });
}

std::shared_ptr<PHAsset> PHPhotoLibrary::simulateUserDidTakeScreenshot(std::shared_ptr<UIImage> screenImage) {
    // Comes before the save, so code this call runs directly does not yet find the new picture in
    // the library.
    UIApplication::sharedApplication()->simulateUserDidTakeScreenshot();
    return simulateSaveImage(std::move(screenImage), PHAssetMediaType::Image, std::nullopt,
                             PHAssetMediaSubtype::PhotoScreenshot);
}

std::shared_ptr<PHAssetCollection> PHPhotoLibrary::simulateCreateAlbum(std::string title) {
    std::shared_ptr<PHAssetCollection> made;
    commit([&](PlatformPhotoLibraryState& state) {
        // Built inside the edit because nextAlbum_ is a plain counter, protected only by the lock
        // commit holds. The first album gets "Album-1/L0/040".
        made = std::make_shared<PHAssetCollection>("Album-" + std::to_string(nextAlbum_++) + "/L0/040",
                                                   PHAssetCollectionType::Album, PHAssetCollectionSubtype::AlbumRegular,
                                                   std::move(title));
        state.albums.push_back({made, {}});
        return true;
    });
    return made;
}

bool PHPhotoLibrary::simulateAddAssetsToAlbum(const std::string& albumIdentifier,
                                              const std::vector<std::shared_ptr<PHAsset>>& assets) {
    return commit([&](PlatformPhotoLibraryState& state) {
        for (auto& album : state.albums) {
            if (album.collection->localIdentifier() != albumIdentifier) continue;
            bool added = false;
            for (const auto& asset : assets) {
                // The album is checked as it grows, so a list naming the same asset twice adds it
                // once. If every entry is skipped, added stays false and nothing is announced.
                if (!asset || !photoLibraryContains(state.assets, asset) || photoLibraryContains(album.assets, asset))
                    continue;
                album.assets.push_back(asset);
                added = true;
            }
            return added;
        }
        return false;
    });
}

bool PHPhotoLibrary::simulateRenameAlbum(const std::string& albumIdentifier, std::string title) {
    return commit([&](PlatformPhotoLibraryState& state) {
        for (auto& album : state.albums) {
            if (album.collection->localIdentifier() != albumIdentifier) continue;
            if (album.collection->localizedTitle() == title) return false;
            // A new collection object replaces the old one instead of being retitled, because the
            // earlier snapshot shares that object. The changed pointer is also how
            // changeDetailsForObject notices a rename.
            album.collection =
                std::make_shared<PHAssetCollection>(albumIdentifier, PHAssetCollectionType::Album,
                                                    PHAssetCollectionSubtype::AlbumRegular, std::move(title));
            return true;
        }
        return false;
    });
}

bool PHPhotoLibrary::simulateDeleteAlbum(const std::string& albumIdentifier) {
    return commit([&](PlatformPhotoLibraryState& state) {
        for (auto it = state.albums.begin(); it != state.albums.end(); ++it) {
            if (it->collection->localIdentifier() != albumIdentifier) continue;
            state.albums.erase(it);
            // Returns right after erasing, as the iterator is no longer valid for the loop.
            return true;
        }
        return false;
    });
}

bool PHPhotoLibrary::runChangeBlock(const std::function<void()>& changeBlock) {
    if (!resolveAccess()) return false;
    PlatformPhotoLibraryChangeSet changes;
    PlatformPhotoLibrarySetCurrentChangeSet(&changes);
    if (changeBlock) changeBlock();
    // The change set lives on this stack frame, so the pointer to it must be cleared before the
    // function returns.
    PlatformPhotoLibrarySetCurrentChangeSet(nullptr);
    // A block that asked for nothing succeeds without a commit, so observers are not told of an
    // empty change.
    if (changes.creations.empty()) return true;
    // Access may have been taken away while the block ran: the device checks
    // when it applies the requests.
    if (authorizationStatus() != PHAuthorizationStatus::Authorized) return false;
    // One commit for all the creations, so three new pictures make one change with three
    // insertions. Each asset takes its placeholder's identifier, which keeps an identifier noted
    // inside the block valid afterwards.
    commit([&](PlatformPhotoLibraryState& state) {
        const NSDate now = NSDate::date();
        for (const auto& request : changes.creations) {
            state.assets.push_back(std::make_shared<PHAsset>(
                request->placeholderForCreatedAsset()->localIdentifier(), PHAssetMediaType::Image,
                request->creationDate().value_or(now), request->platformImage(), request->platformSaveOrder(),
                PHAssetMediaSubtype::None, now));
        }
        return true;
    });
    return true;
}

void PHPhotoLibrary::performChanges(std::function<void()> changeBlock, ChangeCompletion completionHandler) {
    auto library = self<PHPhotoLibrary>();
    dispatch_async(changeQueue_->requests, [library, changeBlock = std::move(changeBlock),
                                            completion = std::move(completionHandler)] {
        const bool success = library->runChangeBlock(changeBlock);
        if (!completion) return;
        // The completion leaves the serial queue, so a slow one does not hold up the next change
        // block.
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [completion, success] { completion(success, success ? nullptr : photoLibraryAccessError()); });
    });
}

bool PHPhotoLibrary::performChangesAndWait(const std::function<void()>& changeBlock, NSErrorPtr* error) {
    // Runs directly on the caller's thread and does not wait for blocks queued by performChanges.
    const bool success = runChangeBlock(changeBlock);
    if (!success) NSErrorAssign(error, photoLibraryAccessError());
    return success;
}

void PHPhotoLibrary::announce(std::shared_ptr<const PlatformPhotoLibraryState> before,
                              std::shared_ptr<const PlatformPhotoLibraryState> after) {
    // Without access the app hears nothing of the library; a change reaches
    // the observers registered when it happened.
    if (authorizationStatus() != PHAuthorizationStatus::Authorized) return;
    std::vector<std::weak_ptr<PHPhotoLibraryChangeObserver>> observers;
    {
        std::lock_guard lock(mutex_);
        // Copied under the lock so delivery needs none, and an observer may register or unregister
        // from its callback. The copies stay weak: an observer destroyed before its turn is
        // skipped, and one being called is kept alive for that call.
        observers = observers_;
    }
    dispatch_async(changeQueue_->announcements,
                   [observers = std::move(observers), before = std::move(before), after = std::move(after)] {
                       const PHChange change(before, after);
                       for (const auto& weak : observers)
                           if (auto observer = weak.lock()) observer->photoLibraryDidChange(change);
                   });
}

// Both snapshots must be non-null, since the detail methods use them unchecked.
PHChange::PHChange(std::shared_ptr<const PlatformPhotoLibraryState> before,
                   std::shared_ptr<const PlatformPhotoLibraryState> after)
    : before_(std::move(before)), after_(std::move(after)) {}

std::optional<PHFetchResultChangeDetails> PHChange::changeDetailsForFetchResult(
    const PHFetchResult<PHAsset>& fetchResult) const {
    const auto& options = fetchResult.options();
    const auto* collection = fetchResult.platformCollection().get();
    // Both sides seen at the change's moment: an asset growing old is no change.
    const auto matchedBefore = before_->matching(collection, options, after_->time);
    const auto matchedAfter = after_->matching(collection, options, after_->time);
    const auto& objects = fetchResult.objects();
    PHFetchResultChangeDetails details;
    // Example: the fetch holds A and B, the library matched A, B, C before and B, C, D after. D is
    // inserted and A removed. C is not reported, because it already matched before this change.
    // The result is B, D.
    for (const auto& asset : matchedAfter)
        if (!photoLibraryContains(matchedBefore, asset) && !photoLibraryContains(objects, asset))
            details.insertedObjects.push_back(asset);
    for (const auto& asset : objects)
        if (photoLibraryContains(matchedBefore, asset) && !photoLibraryContains(matchedAfter, asset))
            details.removedObjects.push_back(asset);
    if (details.insertedObjects.empty() && details.removedObjects.empty()) return std::nullopt;
    details.fetchResultBeforeChanges = fetchResult;
    std::vector<std::shared_ptr<PHAsset>> now;
    for (const auto& asset : objects)
        if (!photoLibraryContains(details.removedObjects, asset)) now.push_back(asset);
    // Without a sort option the kept assets stay in their fetched order and the inserted ones
    // follow; with one, the whole list is sorted again.
    now.insert(now.end(), details.insertedObjects.begin(), details.insertedObjects.end());
    if (options.creationDateAscending) PHAssetSortByCreationDate(now, *options.creationDateAscending);
    // Keeps the options and the collection, so an observer can store this result and pass it to
    // the next change.
    details.fetchResultAfterChanges = PHFetchResult<PHAsset>(options, std::move(now), fetchResult.platformCollection());
    return details;
}

std::optional<PHObjectChangeDetails> PHChange::changeDetailsForObject(
    const std::shared_ptr<PHAssetCollection>& collection) const {
    if (!collection) return std::nullopt;
    // Looked up by identifier, so a collection object from before an earlier rename still finds
    // its album.
    auto before = before_->collectionWithIdentifier(collection->localIdentifier());
    auto after = after_->collectionWithIdentifier(collection->localIdentifier());
    // Equal pointers mean the album itself is untouched, even if assets were added to it. An album
    // created by this change has no earlier side and gives none as well.
    if (!before || before == after) return std::nullopt;
    PHObjectChangeDetails details;
    details.objectBeforeChanges = std::move(before);
    // Must be read before the next line moves from after and leaves it null.
    details.objectWasDeleted = after == nullptr;
    details.objectAfterChanges = std::move(after);
    return details;
}
