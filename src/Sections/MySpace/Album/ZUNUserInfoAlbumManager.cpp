#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumDataBase.h"
#include "Sections/Shared/Media/Model/ZUNImageCache+JPEGStoreImage.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

std::string failureMessage(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
    return failure && failure->message() ? *failure->message() : std::string(kZUNNetworkWeakMessage);
}

bool networkReachable() {
    return NetworkReachabilityManager::sharedManager()->isReachable();
}

// What the background queue made of one picked photo.
struct StoredPicture {
    std::shared_ptr<UIImage> image;
    std::optional<std::string> path;
};

}  // namespace

// ---- Entries ----

ZUNUserInfoAlbumEntry::ZUNUserInfoAlbumEntry(std::shared_ptr<ZUNPrivateAlbumModel> model,
                                             std::shared_ptr<QWDSFilePickerTask> task)
    : model(std::move(model)), task(std::move(task)) {}

ZUNUserInfoAlbumEntry::~ZUNUserInfoAlbumEntry() = default;

std::shared_ptr<ZUNPrivateAlbumModel> ZUNUserInfoAlbumEntry::modelOfNotification(const NSNotification& notification) {
    const auto entry = std::dynamic_pointer_cast<ZUNUserInfoAlbumEntry>(notification.object());
    return entry ? entry->model : nullptr;
}

long ZUNUserInfoAlbumEntry::stateOfNotification(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || !info.contains(ZUNUserInfoAlbumNotificationUploadStateKey)) return -1;
    const Json& value = info[ZUNUserInfoAlbumNotificationUploadStateKey];
    return value.is_number_integer() ? value.get<long>() : -1;
}

double ZUNUserInfoAlbumEntry::progressOfNotification(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || !info.contains(ZUNUserInfoAlbumNotificationUploadProgressKey)) return -1;
    const Json& value = info[ZUNUserInfoAlbumNotificationUploadProgressKey];
    return value.is_number() ? value.get<double>() : -1;
}

// ---- Creation ----

ZUNUserInfoAlbumManager::ZUNUserInfoAlbumManager(PassKey<ZUNUserInfoAlbumManager>) {}

ZUNUserInfoAlbumManager::~ZUNUserInfoAlbumManager() = default;

std::shared_ptr<ZUNUserInfoAlbumManager> ZUNUserInfoAlbumManager::manager() {
    static const std::shared_ptr<ZUNUserInfoAlbumManager> shared = make();
    return shared;
}

std::shared_ptr<ZUNUserInfoAlbumManager> ZUNUserInfoAlbumManager::make() {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = std::make_shared<ZUNUserInfoAlbumManager>(PassKey<ZUNUserInfoAlbumManager>());
    manager->setUp();
    return manager;
}

void ZUNUserInfoAlbumManager::setUp() {
    css_ = ZUNHomepageStyleSheet::currentStyleSheet();
    maxSizeOfUploadImage_ = css_->maxSizeOfImage();
    loadItemsFromLocal();
    updateFromUserInfo();
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<NSObject>(), bindWeak(weak, &ZUNUserInfoAlbumManager::reloadForCurrentUser));
    ZUNUserInfoManager::manager()->addUserInfoDidChangeForTarget(
        self<NSObject>(), [weak](const std::shared_ptr<ZUNUserInfoModel>& userInfo) {
            auto strong = weak.lock();
            if (!strong) return;
            // The profile of another user than the album was made for (its
            // login announced before or after it): that user's whole album.
            if (ZUNUserInfoAlbumDataBase::userId() != strong->albumUserId_) {
                strong->reloadForCurrentUser();
                return;
            }
            const std::size_t count = userInfo ? userInfo->images.size() : 0;
            if (count == strong->countOfItem()) return;
            strong->updateFromUserInfo();
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNUserInfoAlbumNotificationContentChanged);
        });
}

void ZUNUserInfoAlbumManager::reloadForCurrentUser() {
    albumInfos_.clear();
    waiting_.clear();
    loadItemsFromLocal();
    updateFromUserInfo();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNUserInfoAlbumNotificationContentChanged);
}

// ---- Reading ----

std::optional<std::vector<std::string>> ZUNUserInfoAlbumManager::pendingDeletions() const {
    return ZUNUserInfoAlbumDataBase::loadAllIdentifiers(ZUNUserInfoAlbumDataBase::userId());
}

std::size_t ZUNUserInfoAlbumManager::maxCountCanBeSelected() const {
    const std::size_t count = countOfItem();
    return count >= kMaximumCount ? 0 : kMaximumCount - count;
}

std::size_t ZUNUserInfoAlbumManager::countOfItem() const {
    return allItems().size();
}

std::vector<ZUNUserInfoAlbumManager::Entry> ZUNUserInfoAlbumManager::allItems() const {
    const auto hidden = pendingDeletions().value_or(std::vector<std::string>{});
    std::vector<Entry> items;
    for (const auto& entry : albumInfos_) {
        const auto& model = entry->model;
        if (model->hasIdentifier() && std::find(hidden.begin(), hidden.end(), *model->identifier) != hidden.end())
            continue;
        items.push_back(entry);
    }
    return items;
}

std::optional<ZUNUserInfoAlbumManager::Records> ZUNUserInfoAlbumManager::allItemsOfPrivateAlbumModel() const {
    Records records;
    for (const auto& entry : allItems()) records.push_back(entry->model);
    if (records.empty()) return std::nullopt;
    return records;
}

std::shared_ptr<ZUNPrivateAlbumModel> ZUNUserInfoAlbumManager::itemAtIndex(std::size_t index) const {
    const auto items = allItems();
    return index < items.size() ? items[index]->model : nullptr;
}

long ZUNUserInfoAlbumManager::indexOfItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const {
    if (!item) return -1;
    const auto items = allItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i]->model == item) return static_cast<long>(i);
    }
    return -1;
}

std::size_t ZUNUserInfoAlbumManager::indexOfEntry(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const {
    for (std::size_t i = 0; i < albumInfos_.size(); ++i) {
        if (albumInfos_[i]->model == item) return i;
    }
    return albumInfos_.size();
}

bool ZUNUserInfoAlbumManager::isListed(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const {
    return indexOfEntry(item) < albumInfos_.size();
}

ZUNUserInfoAlbumManager::Entry ZUNUserInfoAlbumManager::albumItemForTask(
    const std::shared_ptr<QWDSFilePickerTask>& task) const {
    if (!task) return nullptr;
    for (const auto& entry : albumInfos_) {
        if (entry->task == task) return entry;
    }
    return nullptr;
}

// ---- Changing ----

void ZUNUserInfoAlbumManager::removeItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item) {
    const std::size_t index = indexOfEntry(item);
    if (index < albumInfos_.size()) albumInfos_.erase(albumInfos_.begin() + static_cast<long>(index));
}

void ZUNUserInfoAlbumManager::updateFromUserInfo() {
    std::erase_if(albumInfos_, [](const Entry& entry) { return entry->model->hasIdentifier(); });
    const auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !ZUNLoginManager::manager()->hasLogin()) return;
    const auto hidden = pendingDeletions().value_or(std::vector<std::string>{});
    for (const auto& image : info->images) {
        if (!image) continue;
        if (image->hasIdentifier() && std::find(hidden.begin(), hidden.end(), *image->identifier) != hidden.end())
            continue;
        albumInfos_.push_back(std::make_shared<ZUNUserInfoAlbumEntry>(image, nullptr));
    }
}

void ZUNUserInfoAlbumManager::loadItemsFromLocal() {
    const auto userId = ZUNUserInfoAlbumDataBase::userId();
    albumUserId_ = userId;
    if (const auto stored = ZUNUserInfoAlbumDataBase::loadImages(userId)) {
        for (const auto& picture : *stored) {
            auto model = ZUNPrivateAlbumModel::initWithImage(picture.image);
            model->fileURL = picture.path;
            albumInfos_.push_back(std::make_shared<ZUNUserInfoAlbumEntry>(model, nullptr));
        }
    }
    const auto pending = ZUNUserInfoAlbumDataBase::loadAllIdentifiers(userId);
    if (!pending) return;
    for (const auto& id : *pending) {
        ZUNHTTPInterfaceManager::manager()->deleteAlbumWithImageId(
            id, [id, userId](const auto&) { ZUNUserInfoAlbumDataBase::deleteIdentifier(id, userId); },
            [](const auto&) {});
    }
}

void ZUNUserInfoAlbumManager::deleteAtIndex(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= countOfItem()) return;
    const auto model = itemAtIndex(index);
    if (!model) return;
    removeItem(model);
    if (model->hasIdentifier()) {
        const auto userId = ZUNUserInfoAlbumDataBase::userId();
        const std::string id = *model->identifier;
        ZUNUserInfoAlbumDataBase::saveAlbumItem(*model, userId);
        ZUNHTTPInterfaceManager::manager()->deleteAlbumWithImageId(
            id, [id, userId](const auto&) { ZUNUserInfoAlbumDataBase::deleteIdentifier(id, userId); },
            [](const auto&) {});
    } else {
        ZUNUserInfoAlbumDataBase::deleteImageByFileURL(model->fileURL);
        model->fileURL.reset();
    }
    postDeleted(model);
}

void ZUNUserInfoAlbumManager::postDeleted(const std::shared_ptr<ZUNPrivateAlbumModel>& model) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNUserInfoAlbumNotificationDeleteKey, std::make_shared<ZUNUserInfoAlbumEntry>(model, nullptr), Json());
}

void ZUNUserInfoAlbumManager::postState(long state, const std::shared_ptr<ZUNPrivateAlbumModel>& model,
                                        const std::shared_ptr<QWDSFilePickerTask>& task) {
    if (state < 0 || state > 2 || !model) return;
    model->state = state;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNUserInfoAlbumNotificationUploadState, std::make_shared<ZUNUserInfoAlbumEntry>(model, task),
        Json{{ZUNUserInfoAlbumNotificationUploadStateKey, state}});
}

void ZUNUserInfoAlbumManager::postProgress(double progress, const std::shared_ptr<ZUNPrivateAlbumModel>& model,
                                           const std::shared_ptr<QWDSFilePickerTask>& task) {
    if (!(progress >= 0 && progress <= 1) || !model) return;
    model->progress = progress;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNUserInfoAlbumNotificationUploadProgress, std::make_shared<ZUNUserInfoAlbumEntry>(model, task),
        Json{{ZUNUserInfoAlbumNotificationUploadProgressKey, progress}});
}

// ---- Adding ----

void ZUNUserInfoAlbumManager::showFromViewController(const std::shared_ptr<UIViewController>& from, bool,
                                                     std::function<void()>) {
    const long free = static_cast<long>(maxCountCanBeSelected());
    if (free <= 0) {
        showInfoWithStatus("你的相片数量已达到上限（50张）");
        return;
    }
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    ZUNPhotoPicker::picker()->pickPhotoFromViewController(from, free,
                                                          bindWeak(weak, &ZUNUserInfoAlbumManager::uploadWithArray));
}

void ZUNUserInfoAlbumManager::uploadWithArray(const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& photos) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets;
    if (photos) {
        for (const auto& photo : *photos)
            if (photo) assets.push_back(photo);
    }
    if (assets.empty()) {
        if (selectedPhotos) selectedPhotos(std::nullopt);
        return;
    }
    Records records;
    std::vector<Entry> entries;
    for (const auto& asset : assets) {
        auto model = std::make_shared<ZUNPrivateAlbumModel>();
        model->state = ZUNPrivateAlbumModel::Uploading;
        model->progress = 0;
        model->image = asset->thumbnail();
        records.push_back(model);
        entries.push_back(std::make_shared<ZUNUserInfoAlbumEntry>(model, nullptr));
    }
    albumInfos_.insert(albumInfos_.begin(), entries.begin(), entries.end());
    if (selectedPhotos) selectedPhotos(records);

    // The pictures are read, resized and saved off the main thread; the
    // records change on the main thread only, where screens read them.
    const auto userId = ZUNUserInfoAlbumDataBase::userId();
    const CGSize maximum = maxSizeOfUploadImage_;
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    dispatch_async(dispatch_get_global_queue(0, 0), [weak, assets, records, userId, maximum] {
        auto stored = std::make_shared<std::vector<StoredPicture>>();
        for (const auto& asset : assets) {
            StoredPicture picture;
            // A picture whose pixels cannot be read would go up blank.
            auto full = asset->fullResolutionImage();
            if (full && full->CGImage()) {
                auto resized = resizedAspectImageClampedWithMaximumSize(*full, maximum, 1);
                picture.image = resized ? resized : full;
                ZUNPrivateAlbumModel copy;
                copy.image = picture.image;
                picture.path = ZUNUserInfoAlbumDataBase::saveAlbumItem(copy, userId);
            }
            stored->push_back(std::move(picture));
        }
        dispatch_async(dispatch_get_main_queue(), [weak, records, stored, userId] {
            auto strong = weak.lock();
            for (std::size_t i = 0; i < records.size(); ++i) {
                const auto& picture = (*stored)[i];
                // A photo deleted meanwhile (or a manager gone) keeps no file.
                if (!strong || !strong->isListed(records[i])) {
                    ZUNUserInfoAlbumDataBase::deleteImageByFileURL(picture.path);
                    continue;
                }
                if (picture.image) records[i]->image = picture.image;
                records[i]->fileURL = picture.path;
                if (!picture.image) strong->postState(ZUNPrivateAlbumModel::Failed, records[i], nullptr);
            }
            if (strong) strong->picturesStored(records, userId);
        });
    });
}

void ZUNUserInfoAlbumManager::picturesStored(const Records& records, const std::optional<std::string>&) {
    Records waiting;
    for (const auto& record : records) {
        if (isListed(record) && record->state == ZUNPrivateAlbumModel::Uploading) waiting.push_back(record);
    }
    if (waiting.empty()) return;
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
        [weak, waiting](const std::string& token) {
            auto strong = weak.lock();
            if (!strong) return;
            for (const auto& record : waiting) {
                if (strong->isListed(record)) strong->makeUpload(record, token);
            }
            strong->startWaitingUploads();
        },
        [weak, waiting](const auto&) {
            auto strong = weak.lock();
            if (!strong) return;
            zun_showNetworkFailure();
            for (const auto& record : waiting) {
                strong->postState(ZUNPrivateAlbumModel::Failed, record, nullptr);
                strong->postProgress(0, record, nullptr);
            }
        });
}

bool ZUNUserInfoAlbumManager::makeUpload(const std::shared_ptr<ZUNPrivateAlbumModel>& model, const std::string& token) {
    const std::size_t index = indexOfEntry(model);
    if (index >= albumInfos_.size()) return false;
    auto task = QWDSFilePickerTask::initWithImageUsingJPEGRepresentation(
        model->image, kJPEGQuality, token, std::weak_ptr<QWDSFilePickerTaskDelegate>(self<ZUNUserInfoAlbumManager>()));
    if (!task) {
        // A picture that gives no JPEG data cannot be sent: it shows failed.
        postProgress(0, model, nullptr);
        postState(ZUNPrivateAlbumModel::Failed, model, nullptr);
        return false;
    }
    albumInfos_[index] = std::make_shared<ZUNUserInfoAlbumEntry>(model, task);
    postState(ZUNPrivateAlbumModel::Uploading, model, task);
    postProgress(0, model, task);
    waiting_.push_back(task);
    return true;
}

void ZUNUserInfoAlbumManager::startWaitingUploads() {
    while (running_.size() < kMaximumParallelUploads && !waiting_.empty()) {
        auto task = waiting_.front();
        waiting_.pop_front();
        // A photo deleted while it waited is not sent.
        if (!albumItemForTask(task)) continue;
        running_.push_back(task);
        task->start();
    }
}

void ZUNUserInfoAlbumManager::uploadEnded(const std::shared_ptr<QWDSFilePickerTask>& task) {
    std::erase(running_, task);
    startWaitingUploads();
}

void ZUNUserInfoAlbumManager::retryUploadWithItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexOfItem(item) < 0 || item->state != ZUNPrivateAlbumModel::Failed) return;
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
        [weak, item](const std::string& token) {
            auto strong = weak.lock();
            if (!strong || item->state != ZUNPrivateAlbumModel::Failed) return;
            if (strong->makeUpload(item, token)) strong->startWaitingUploads();
        },
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            if (networkReachable()) {
                ZUNProgressHUD::showErrorWithStatus(failureMessage(failure));
            } else {
                zun_showNetworkFailure();
            }
        });
}

// ---- Uploads ----

void ZUNUserInfoAlbumManager::finishUploadAlbumWithFilePickerTask(const std::shared_ptr<QWDSFilePickerTask>& task) {
    const auto entry = albumItemForTask(task);
    // Deleted while it uploaded: the server is not told.
    if (!entry || !task->fileUrl) return;
    const std::string fileUrl = *task->fileUrl;
    const auto model = entry->model;
    std::weak_ptr<ZUNUserInfoAlbumManager> weak = self<ZUNUserInfoAlbumManager>();
    ZUNHTTPInterfaceManager::manager()->uploadAlbumWithURL(
        fileUrl,
        [weak, model, task, fileUrl](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& success) {
            auto strong = weak.lock();
            if (!strong) return;
            const Json& answer = success ? success->responseObject() : Json();
            if (answer.is_object() && answer.contains("image_id") && answer["image_id"].is_string() &&
                !answer["image_id"].get<std::string>().empty()) {
                model->identifier = answer["image_id"].get<std::string>();
            }
            if (model->image) {
                auto images = ZUNWebImageManager::sharedManager();
                storeJPEGImage(*images->imageCache(), model->image,
                               images->cacheKeyForURL(NSURL::URLWithString(fileUrl)));
            }
            if (!model->icon) model->icon = fileUrl;
            ZUNUserInfoAlbumDataBase::deleteImageByFileURL(model->fileURL);
            model->fileURL.reset();
            strong->postState(ZUNPrivateAlbumModel::Uploaded, model, task);
        },
        [weak, model, task](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto strong = weak.lock();
            if (!strong) return;
            if (networkReachable()) {
                showInfoWithStatus(failureMessage(failure));
            } else {
                zun_showNetworkFailure();
            }
            strong->postState(ZUNPrivateAlbumModel::Failed, model, task);
        });
}

void ZUNUserInfoAlbumManager::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    uploadEnded(task);
    finishUploadAlbumWithFilePickerTask(task);
}

void ZUNUserInfoAlbumManager::filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) {
    uploadEnded(task);
    if (const auto entry = albumItemForTask(task)) postState(ZUNPrivateAlbumModel::Failed, entry->model, task);
}

void ZUNUserInfoAlbumManager::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                                             const NSErrorPtr&) {
    uploadEnded(task);
    if (const auto entry = albumItemForTask(task)) postState(ZUNPrivateAlbumModel::Failed, entry->model, task);
}

void ZUNUserInfoAlbumManager::filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task,
                                                              float progress) {
    if (const auto entry = albumItemForTask(task)) postProgress(progress, entry->model, task);
}
