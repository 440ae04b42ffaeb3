#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIViewController;
class ZUNAPCAsset;
class ZUNHomepageStyleSheet;
class ZUNPrivateAlbumModel;

// The album's notifications, posted on the main thread by the album manager.
// Each carries the entry concerned as its object (ZUNUserInfoAlbumEntry: the
// record and, once there is one, its upload task) and, for state and
// progress, the value in its user info.
inline constexpr const char* ZUNUserInfoAlbumNotificationContentChanged = "ZUNUserInfoAlbumNotificationContentChanged";
inline constexpr const char* ZUNUserInfoAlbumNotificationUploadState = "ZUNUserInfoAlbumNotificationUploadState";
inline constexpr const char* ZUNUserInfoAlbumNotificationUploadProgress = "ZUNUserInfoAlbumNotificationUploadProgress";
inline constexpr const char* ZUNUserInfoAlbumNotificationDeleteKey = "ZUNUserInfoAlbumNotificationDeleteKey";
inline constexpr const char* ZUNUserInfoAlbumNotificationUploadStateKey = "ZUNUserInfoAlbumNotificationUploadStateKey";
inline constexpr const char* ZUNUserInfoAlbumNotificationUploadProgressKey =
    "ZUNUserInfoAlbumNotificationUploadProgressKey";
inline constexpr const char* ZUNUserInfoAlbumNotificationDataKey = "ZUNUserInfoAlbumNotificationDataKey";
inline constexpr const char* ZUNUserInfoAlbumNotificationFilePickerTaskKey =
    "ZUNUserInfoAlbumNotificationFilePickerTaskKey";

// One photo of the album: its record and, from the moment its upload was
// made, the upload task. Entries are told apart by the identity of their
// record.
class ZUNUserInfoAlbumEntry : public NSObject {
public:
    ZUNUserInfoAlbumEntry(std::shared_ptr<ZUNPrivateAlbumModel> model, std::shared_ptr<QWDSFilePickerTask> task);
    ~ZUNUserInfoAlbumEntry() override;
    std::shared_ptr<ZUNPrivateAlbumModel> model;
    std::shared_ptr<QWDSFilePickerTask> task;

    // The record or the state, progress of an album notification (none, -1).
    static std::shared_ptr<ZUNPrivateAlbumModel> modelOfNotification(const NSNotification& notification);
    static long stateOfNotification(const NSNotification& notification);
    static double progressOfNotification(const NSNotification& notification);
};

// The current user's album for the whole app: the server's photos (the
// profile's album images) behind the photos just picked, whose upload is
// running or failed. Picked photos are resized to at most 1080 × 1080 and
// kept on the device (ZUNUserInfoAlbumDataBase) until the server registered
// them, so they survive a restart (as failed photos to retry); a server photo
// deleted while the server cannot be reached stays hidden and its deletion
// is sent again at every start and login change until accepted.
//
// Uploads run at most kMaximumParallelUploads at a time; the others wait
// (shown as uploading at 0). A photo deleted before its upload ended is never
// registered, and its file is removed.
//
// Main thread, except that manager() may be called anywhere once the app has
// made it; pictures are resized and saved on a global queue.
class ZUNUserInfoAlbumManager : public NSObject, public QWDSFilePickerTaskDelegate {
public:
    static constexpr std::size_t kMaximumCount = 50;
    static constexpr std::size_t kMaximumParallelUploads = 3;
    static constexpr double kJPEGQuality = 0.75;

    using Entry = std::shared_ptr<ZUNUserInfoAlbumEntry>;
    using Records = std::vector<std::shared_ptr<ZUNPrivateAlbumModel>>;
    // Told about the records of newly picked photos (none when nothing was picked).
    using SelectedPhotosBlock = std::function<void(const std::optional<Records>& records)>;

    // The shared manager, made on first use (on the main thread).
    static std::shared_ptr<ZUNUserInfoAlbumManager> manager();
    // A manager of its own, as the app makes at launch: it loads the
    // leftovers of earlier runs, resends pending deletions, takes the
    // profile's album and follows login and profile changes.
    static std::shared_ptr<ZUNUserInfoAlbumManager> make();

    explicit ZUNUserInfoAlbumManager(PassKey<ZUNUserInfoAlbumManager>);
    ~ZUNUserInfoAlbumManager() override;

    std::vector<Entry>& albumInfos() { return albumInfos_; }
    ZUNHomepageStyleSheet* css() const { return css_; }
    CGSize maxSizeOfUploadImage() const { return maxSizeOfUploadImage_; }
    void setMaxSizeOfUploadImage(CGSize size) { maxSizeOfUploadImage_ = size; }
    // 50 less the count, never below 0.
    std::size_t maxCountCanBeSelected() const;
    // One slot: the last screen that set it is told.
    SelectedPhotosBlock selectedPhotos;

    std::size_t countOfItem() const;
    // The entries, without photos whose deletion is pending.
    std::vector<Entry> allItems() const;
    std::optional<Records> allItemsOfPrivateAlbumModel() const;
    std::shared_ptr<ZUNPrivateAlbumModel> itemAtIndex(std::size_t index) const;
    long indexOfItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const;
    void removeItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item);
    void deleteAtIndex(std::size_t index);

    // Presents the photo picker for the free places; the photos go to
    // uploadWithArray.
    void showFromViewController(const std::shared_ptr<UIViewController>& from, bool animated = true,
                                std::function<void()> completion = nullptr);
    void uploadWithArray(const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& photos);
    void retryUploadWithItem(const std::shared_ptr<ZUNPrivateAlbumModel>& item);
    void updateFromUserInfo();
    void loadItemsFromLocal();

    void postState(long state, const std::shared_ptr<ZUNPrivateAlbumModel>& model,
                   const std::shared_ptr<QWDSFilePickerTask>& task);
    void postProgress(double progress, const std::shared_ptr<ZUNPrivateAlbumModel>& model,
                      const std::shared_ptr<QWDSFilePickerTask>& task);
    Entry albumItemForTask(const std::shared_ptr<QWDSFilePickerTask>& task) const;
    void finishUploadAlbumWithFilePickerTask(const std::shared_ptr<QWDSFilePickerTask>& task);

    // Uploads running now (at most kMaximumParallelUploads) and waiting.
    std::size_t countOfRunningUploads() const { return running_.size(); }
    std::size_t countOfWaitingUploads() const { return waiting_.size(); }

    void filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidCancel(const std::shared_ptr<QWDSFilePickerTask>& task) override;
    void filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>& task,
                                        const NSErrorPtr& error) override;
    void filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>& task, float progress) override;

private:
    void setUp();
    // Login changes: the new user's leftovers, pending deletions and photos.
    void reloadForCurrentUser();
    std::optional<std::vector<std::string>> pendingDeletions() const;
    std::size_t indexOfEntry(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const;
    bool isListed(const std::shared_ptr<ZUNPrivateAlbumModel>& item) const;
    // Makes the record's upload from its picture; false when the picture
    // gives no JPEG data (the record is then failed).
    bool makeUpload(const std::shared_ptr<ZUNPrivateAlbumModel>& model, const std::string& token);
    void startWaitingUploads();
    void uploadEnded(const std::shared_ptr<QWDSFilePickerTask>& task);
    void picturesStored(const Records& records, const std::optional<std::string>& userId);
    void postDeleted(const std::shared_ptr<ZUNPrivateAlbumModel>& model);

    std::vector<Entry> albumInfos_;
    ZUNHomepageStyleSheet* css_ = nullptr;
    CGSize maxSizeOfUploadImage_{1080, 1080};
    std::vector<std::shared_ptr<QWDSFilePickerTask>> running_;
    std::deque<std::shared_ptr<QWDSFilePickerTask>> waiting_;
    // The user whose leftovers the album holds.
    std::optional<std::string> albumUserId_;
};
