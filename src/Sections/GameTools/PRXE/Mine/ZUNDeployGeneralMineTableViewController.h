#pragma once
// "我的配将": the player's own PRXE line-ups, and where a new line-up is
// published. The publishing form posts ZUNPRXEUploadNotification; the list
// turns it into an upload task, shows it at once as a pending row above the
// published ones (newest task first), sends it, and reloads its first page
// once the server has it. A failed send leaves the row with retry (sends the
// same title, description and slots again) and cancel (drops it). Tasks live
// only as long as the list.
//
// One post of the notification is taken by one list only, however many own
// lists are alive; a later publish of the same content is a new publish. The
// next page starts after the rows the server sent, never counting pending
// rows. Main thread only; the send callbacks hold the list and the task,
// cell blocks hold the list weakly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNDeployGeneralTableViewController.h"

class NSNotification;
class ZUNHeroFormModel;
class ZUNUserInfoModel;

// One publish of a line-up, for the life of the list (nothing is stored).
class ZUNPRXELineupRaidersUploadTask : public NSObject {
public:
    enum State : std::uint64_t { Uploading = 0, Failed = 1 };

    std::shared_ptr<ZUNHeroFormModel> heroFormModel;  // its lineup holds the slots sent
    std::string title;
    std::string desc;
    std::uint64_t state = Uploading;
    std::shared_ptr<ZUNUserInfoModel> player;  // the publishing user
    std::int64_t sendTimeSeconds = 0;          // server seconds since 1970
    bool taskFirstTimeUploadFlag = true;       // true until a send failed
};

class ZUNDeployGeneralMineTableViewController : public ZUNDeployGeneralHotestTableViewController {
public:
    static constexpr const char* kUploadNotification = "ZUNPRXEUploadNotification";

    ZUNDeployGeneralMineTableViewController();
    ~ZUNDeployGeneralMineTableViewController() override;
    // Makes it the own list of the line-up home ("我的配将").
    static void installInLineupHome();

    void viewDidLoad() override;

    // Tasks neither sent successfully nor cancelled, oldest first.
    const std::vector<std::shared_ptr<ZUNPRXELineupRaidersUploadTask>>& lineupRaidersUploadTasks() const {
        return lineupRaidersUploadTasks_;
    }

    // The publishing form's notification: the record is its object (or, else,
    // a PRXE record of the slots under "ZUNHeroFormModel"), with "title" and
    // "desc". A post already taken by another own list is left alone.
    void uploadLineup(const NSNotification& notification);
    // Whether two deliveries are the same post.
    static bool isSameNoti(const NSNotification& notification, const NSNotification& another);
    void uploadHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, const std::string& title,
                             const std::string& description);
    void doUploadTask(const std::shared_ptr<ZUNPRXELineupRaidersUploadTask>& task);
    // Shows the list with the new pending row.
    void changeLineupType();
    // Pending rows of tasks without one go on top, then every row's layout.
    void updateData() override;
    void calculateFrameOfTextViewAndCell() override;
    // The server rows shown.
    std::int64_t nextPageStart() const override;
    // The task whose pending row shows the record, none for a published row.
    std::shared_ptr<ZUNPRXELineupRaidersUploadTask> taskForRecord(const ZUNLineupModel& record) const;
    void cancelTask(const std::shared_ptr<ZUNPRXELineupRaidersUploadTask>& task);

    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;

protected:
    void pageLoaded(const Json& lineups, std::int64_t start) override;

private:
    // Drops pending rows whose task is gone (sent or cancelled).
    void dropRowsWithoutTask();

    std::vector<std::shared_ptr<ZUNPRXELineupRaidersUploadTask>> lineupRaidersUploadTasks_;
    std::vector<std::weak_ptr<ZUNLineupModel>> pendingRows_;
};
