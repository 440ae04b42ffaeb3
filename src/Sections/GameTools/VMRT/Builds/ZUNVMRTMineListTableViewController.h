#pragma once
// The player's own builds ("我的搭配") with the publishing queue: a build
// finished on the publish page arrives by "ZUNVMRTSimulatorPublishModel-
// Notification", shows at once at the top of the list (newest first, above
// the server's rows), is sent (POST "/lineups/l10/") and, once the server has
// it, comes back with the next first page. A failed upload keeps its row,
// masked, with the resend-and-cancel bar; a resend sends the same body again,
// a cancel drops the row. The queue lives in memory, with this list.
//
// One publish reaches every open own list but is queued by the first one
// only; a new publish with the same content is a new build. A build whose
// level lies outside the configured bounds is refused and not sent. The next
// page starts after the server's rows (the pending rows are not the server's).
// Main thread only; answers hold the list weakly.

#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"

class ZUNUserInfoModel;
class ZUNVMRTPublishModel;
class ZUNVMRTRootViewController;

// One build waiting for or failing its upload.
class ZUNVMRTUploadTask {
public:
    enum State : std::uint64_t { Uploading = 0, Failed = 1 };

    std::shared_ptr<ZUNVMRTPublishModel> publishModel;  // its attribute object names the task's row
    std::uint64_t state = Uploading;
    std::shared_ptr<ZUNUserInfoModel> player;  // the profile when it was published
    std::int64_t sendTimeSeconds = 0;          // device time corrected by the server offset
    bool taskFirstTimeUploadFlag = true;       // until the first upload failed
};

class ZUNVMRTMineListTableViewController : public ZUNVMRTListTableViewController {
public:
    // The refusal of a build whose level lies outside the bounds ("%ld" the bounds).
    static constexpr const char* kLevelOutOfBounds = "等级需在%ld~%ld级之间，未能发布";

    static std::shared_ptr<ZUNVMRTMineListTableViewController> initWithType(std::uint64_t type);
    ZUNVMRTMineListTableViewController(PassKey<ZUNVMRTMineListTableViewController>, std::uint64_t type);
    ~ZUNVMRTMineListTableViewController() override;

    // Observes the publish notification (the queue exists before the view).
    void viewDidLoad() override;

    const std::vector<std::shared_ptr<ZUNVMRTUploadTask>>& uploadTasks() const { return uploadTasks_; }
    void setUploadTasks(std::vector<std::shared_ptr<ZUNVMRTUploadTask>> tasks) { uploadTasks_ = std::move(tasks); }

    // The notification: queue the build, then show "我的搭配".
    void uploadPublish(const NSNotification& notification);
    // The nearest build tool root from the controller up its parents.
    static std::shared_ptr<ZUNVMRTRootViewController> vmrtRootVC(const std::shared_ptr<UIViewController>& controller);
    void uploadHeroFormModel(const std::shared_ptr<ZUNVMRTPublishModel>& publishModel);
    void doUploadTask(const std::shared_ptr<ZUNVMRTUploadTask>& task);
    void changeLineupType(bool unused = false);
    // The pending rows, then every row's type and layout.
    void updateData() override;
    // The first task a row belongs to (its attribute object), or none.
    std::shared_ptr<ZUNVMRTUploadTask> taskOfRecord(const std::shared_ptr<ZUNVMRTListModel>& record) const;

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    // The server's rows only.
    std::int64_t nextPageStart() const override;

private:
    void observePublishing();
    std::shared_ptr<ZUNVMRTListModel> pendingRecordOfTask(const ZUNVMRTUploadTask& task) const;
    bool isLocalRecord(const std::shared_ptr<ZUNVMRTListModel>& record) const;
    // Drops the row made for the task (once its upload has succeeded).
    void removePendingRowOfTask(const ZUNVMRTUploadTask& task);
    void cancelTask(const std::shared_ptr<ZUNVMRTUploadTask>& task, const std::shared_ptr<ZUNVMRTListModel>& record);

    std::vector<std::shared_ptr<ZUNVMRTUploadTask>> uploadTasks_;
    // The rows made here for tasks (not the server's), while they live.
    mutable std::vector<std::weak_ptr<ZUNVMRTListModel>> localRecords_;
};
