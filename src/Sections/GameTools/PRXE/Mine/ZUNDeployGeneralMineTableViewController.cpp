#include "Sections/GameTools/PRXE/Mine/ZUNDeployGeneralMineTableViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

// The post the last own list took, shared by every own list (main thread).
std::weak_ptr<const NSObject>& prxeMineLastUpload() {
    static std::weak_ptr<const NSObject> last;
    return last;
}

std::string prxeMineText(const Json& info, const char* key) {
    auto it = info.is_object() ? info.find(key) : info.end();
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

ZUNDeployGeneralMineTableViewController::ZUNDeployGeneralMineTableViewController()
    : ZUNDeployGeneralHotestTableViewController("mine") {}

ZUNDeployGeneralMineTableViewController::~ZUNDeployGeneralMineTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNDeployGeneralMineTableViewController::installInLineupHome() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNGeneralCollocationSubViewController::setMineListFactory(
        []() -> std::shared_ptr<ZUNDeployGeneralTableViewController> {
            return std::make_shared<ZUNDeployGeneralMineTableViewController>();
        });
}

void ZUNDeployGeneralMineTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNDeployGeneralMineTableViewController>(),
                                                       &ZUNDeployGeneralMineTableViewController::uploadLineup,
                                                       kUploadNotification);
    ZUNDeployGeneralHotestTableViewController::viewDidLoad();
}

bool ZUNDeployGeneralMineTableViewController::isSameNoti(const NSNotification& notification,
                                                         const NSNotification& another) {
    return &notification == &another;
}

void ZUNDeployGeneralMineTableViewController::uploadLineup(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& last = prxeMineLastUpload();
    if (auto previous = std::dynamic_pointer_cast<const NSNotification>(last.lock())) {
        if (isSameNoti(*previous, notification)) return;
    }
    last = notification.weak_from_this();

    const Json& info = notification.userInfo();
    auto record = std::dynamic_pointer_cast<ZUNHeroFormModel>(notification.object());
    if (!record) {
        auto slots = info.is_object() ? info.find("ZUNHeroFormModel") : info.end();
        if (slots == info.end() || !slots->is_array()) return;
        record = std::make_shared<ZUNPRXEHeroFormModel>();
        record->setLineup(*slots);
    }
    uploadHeroFormModel(record, prxeMineText(info, "title"), prxeMineText(info, "desc"));
}

void ZUNDeployGeneralMineTableViewController::uploadHeroFormModel(
    const std::shared_ptr<ZUNHeroFormModel>& heroFormModel, const std::string& title, const std::string& description) {
    ZUN_ASSERT_MAIN_THREAD();
    auto task = std::make_shared<ZUNPRXELineupRaidersUploadTask>();
    task->heroFormModel = heroFormModel;
    task->title = title;
    task->desc = description;
    task->taskFirstTimeUploadFlag = true;
    const double now = NSDate::date().timeIntervalSince1970() - ZUNDateManager::manager()->serverTimeOffset();
    task->sendTimeSeconds = static_cast<std::int64_t>(now);
    task->player = ZUNUserInfoManager::manager()->userInfo();
    lineupRaidersUploadTasks_.push_back(task);
    updateData();
    doUploadTask(task);
    changeLineupType();
}

void ZUNDeployGeneralMineTableViewController::doUploadTask(
    const std::shared_ptr<ZUNPRXELineupRaidersUploadTask>& task) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!task) return;
    task->state = ZUNPRXELineupRaidersUploadTask::Uploading;
    const Json slots = task->heroFormModel ? task->heroFormModel->lineup() : Json::array();
    auto list = self<ZUNDeployGeneralMineTableViewController>();
    ZUNHTTPInterfaceManager::manager()->uploadPRXELineup(
        slots, task->title, task->desc,
        [list, task](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            std::erase(list->lineupRaidersUploadTasks_, task);
            list->dropRowsWithoutTask();
            list->tableView()->reloadData();
            list->refreshDataAndRemoveAll(true);
            list->loadingView()->hideAnimated(nullptr);
            list->loadData();
        },
        [list, task](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            task->state = ZUNPRXELineupRaidersUploadTask::Failed;
            task->taskFirstTimeUploadFlag = false;
            list->loadingView()->hideAnimated(nullptr);
            list->updateData();
            list->tableView()->reloadData();
        });
}

void ZUNDeployGeneralMineTableViewController::changeLineupType() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!dataSource().empty()) {
        zun_infiniteScrollingSetNormal(*tableView());
        refreshTableView(startCount());
        return;
    }
    refreshDataAndRemoveAll(true);
    std::weak_ptr<ZUNDeployGeneralMineTableViewController> weak = self<ZUNDeployGeneralMineTableViewController>();
    loadingView()->showAnimated(true, bindWeak(weak, &ZUNDeployGeneralMineTableViewController::loadData));
}

std::shared_ptr<ZUNPRXELineupRaidersUploadTask> ZUNDeployGeneralMineTableViewController::taskForRecord(
    const ZUNLineupModel& record) const {
    if (!record.heroFormModel) return nullptr;
    for (const auto& task : lineupRaidersUploadTasks_) {
        if (task->heroFormModel == record.heroFormModel) return task;
    }
    return nullptr;
}

void ZUNDeployGeneralMineTableViewController::dropRowsWithoutTask() {
    auto isPending = [this](const std::shared_ptr<ZUNPRXELineupModel>& row) {
        return std::any_of(pendingRows_.begin(), pendingRows_.end(),
                           [&row](const auto& pending) { return pending.lock() == row; });
    };
    std::erase_if(dataSource(), [&](const auto& row) { return isPending(row) && !taskForRecord(*row); });
    std::erase_if(pendingRows_, [this](const auto& pending) {
        auto row = pending.lock();
        return !row || !taskForRecord(*row);
    });
}

void ZUNDeployGeneralMineTableViewController::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    dropRowsWithoutTask();
    auto& rows = dataSource();
    for (const auto& task : lineupRaidersUploadTasks_) {
        const bool shown = std::any_of(rows.begin(), rows.end(),
                                       [&task](const auto& row) { return row->heroFormModel == task->heroFormModel; });
        if (shown) continue;
        auto row = std::make_shared<ZUNPRXELineupModel>();
        row->setLineup(task->heroFormModel ? task->heroFormModel->lineup() : Json::array());
        row->heroFormModel = task->heroFormModel;
        row->lineupName = task->title;
        row->lineupDesc = task->desc;
        row->type = ZUNLineupTypeMine;
        row->player = task->player;
        row->time = task->sendTimeSeconds;
        rows.insert(rows.begin(), row);
        pendingRows_.push_back(row);
    }
    calculateFrameOfTextViewAndCell();
}

void ZUNDeployGeneralMineTableViewController::calculateFrameOfTextViewAndCell() {
    calculateFramesWithType(ZUNLineupTypeMine);
}

std::int64_t ZUNDeployGeneralMineTableViewController::nextPageStart() const {
    const auto& rows = dataSource();
    return std::count_if(rows.begin(), rows.end(), [this](const auto& row) {
        return std::none_of(pendingRows_.begin(), pendingRows_.end(),
                            [&row](const auto& pending) { return pending.lock() == row; });
    });
}

void ZUNDeployGeneralMineTableViewController::pageLoaded(const Json& lineups, std::int64_t start) {
    dropRowsWithoutTask();
    auto records = ZUNPRXELineupModel::modelsFromJSONArray(lineups);
    if (records.empty() && lineupRaidersUploadTasks_.empty()) {
        // Nothing to show but what the list holds: the plain lists' way.
        ZUNDeployGeneralTableViewController::pageLoaded(lineups, start);
        return;
    }
    auto& table = *tableView();
    setZun_pullToRefreshEnabled(table, true);
    zun_infiniteScrollingSetNormal(table);
    if (loadType() == 1) {
        for (auto& record : records) dataSource().push_back(std::move(record));
        updateData();
        setStartCount(static_cast<std::int64_t>(dataSource().size()));
        table.reloadData();
        zun_infiniteScrollingSetNormal(table);
        return;
    }
    dataSource() = std::move(records);
    refreshTableView(start);
    zun_stopRefreshing(table);
}

void ZUNDeployGeneralMineTableViewController::cancelTask(const std::shared_ptr<ZUNPRXELineupRaidersUploadTask>& task) {
    ZUN_ASSERT_MAIN_THREAD();
    std::erase(lineupRaidersUploadTasks_, task);
    updateData();
    if (lineupRaidersUploadTasks_.empty() && dataSource().empty()) showCustomEmptyLoadingView();
    tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> ZUNDeployGeneralMineTableViewController::cellForRowAtIndexPath(UITableView& table,
                                                                                                NSIndexPath indexPath) {
    auto cell = ZUNDeployGeneralHotestTableViewController::cellForRowAtIndexPath(table, indexPath);
    auto raiders = std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(cell);
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!raiders || indexPath.row < 0 || row >= dataSource().size()) return cell;
    raiders->setTouchRetryButtonBlock(nullptr);
    raiders->setTouchCancelButtonBlock(nullptr);
    auto task = taskForRecord(*dataSource()[row]);
    if (!task) return cell;  // a published line-up: as in the hottest list
    const auto& toolbar = raiders->resendAndCancelView();
    raiders->userHeaderControl()->publishDateLabel()->setHidden(true);
    if (task->state == ZUNPRXELineupRaidersUploadTask::Uploading) {
        raiders->thisMaskView()->setHidden(true);
        toolbar->setHidden(task->taskFirstTimeUploadFlag);
        if (!task->taskFirstTimeUploadFlag) toolbar->setRetrying(true);
        return cell;
    }
    toolbar->setHidden(false);
    toolbar->setRetrying(false);
    raiders->thisMaskView()->setHidden(false);
    std::weak_ptr<ZUNDeployGeneralMineTableViewController> weak = self<ZUNDeployGeneralMineTableViewController>();
    std::weak_ptr<ZUNPRXELineupRaidersUploadTask> weakTask = task;
    raiders->setTouchRetryButtonBlock([weak, weakTask] {
        auto list = weak.lock();
        auto failed = weakTask.lock();
        if (list && failed) list->doUploadTask(failed);
    });
    raiders->setTouchCancelButtonBlock([weak, weakTask] {
        auto list = weak.lock();
        auto failed = weakTask.lock();
        if (list && failed) list->cancelTask(failed);
    });
    return cell;
}
