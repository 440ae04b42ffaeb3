#include "Sections/GameTools/VMRT/Builds/ZUNVMRTMineListTableViewController.h"

#include <algorithm>
#include <cmath>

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
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTRootViewController.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeConfigModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishNotification.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

// The publish the last own list took. Every open own list hears the same
// notification; only the first queues it. A later publish, even with the
// same content, is another record and is queued again.
std::weak_ptr<ZUNVMRTPublishModel>& vmrtMineLastTakenPublish() {
    static std::weak_ptr<ZUNVMRTPublishModel> taken;
    return taken;
}

std::string vmrtMineFormatBounds(const char* format, std::uint64_t min, std::uint64_t max) {
    std::string text(format);
    for (const std::uint64_t value : {min, max}) {
        const auto at = text.find("%ld");
        if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    }
    return text;
}

}  // namespace

std::shared_ptr<ZUNVMRTMineListTableViewController> ZUNVMRTMineListTableViewController::initWithType(
    std::uint64_t type) {
    auto list =
        std::make_shared<ZUNVMRTMineListTableViewController>(PassKey<ZUNVMRTMineListTableViewController>(), type);
    list->observePublishing();
    return list;
}

ZUNVMRTMineListTableViewController::ZUNVMRTMineListTableViewController(PassKey<ZUNVMRTMineListTableViewController>,
                                                                       std::uint64_t type)
    : ZUNVMRTListTableViewController(type) {}

ZUNVMRTMineListTableViewController::~ZUNVMRTMineListTableViewController() = default;

void ZUNVMRTMineListTableViewController::observePublishing() {
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNVMRTMineListTableViewController>(),
                                                       &ZUNVMRTMineListTableViewController::uploadPublish,
                                                       ZUNVMRTSimulatorPublishModelNotification);
}

void ZUNVMRTMineListTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNVMRTListTableViewController::viewDidLoad();
}

void ZUNVMRTMineListTableViewController::uploadPublish(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    auto publish = ZUNVMRTSimulatorPublishModelNote::publishModelFromNotification(notification);
    if (!publish) return;
    auto& taken = vmrtMineLastTakenPublish();
    if (taken.lock() == publish) return;
    taken = publish;
    // A level outside the configured bounds is not published.
    const auto config = ZUNVMRTBasicAttributeConfigModel::currentModel();
    const std::uint64_t level = publish->attribute ? publish->attribute->level : 0;
    if (config && !config->isLevelWithinBounds(level)) {
        const auto bounds = config->levelBounds();
        ZUNProgressHUD::showErrorWithStatus(vmrtMineFormatBounds(kLevelOutOfBounds, bounds->first, bounds->second));
        return;
    }
    uploadHeroFormModel(publish);
    if (auto root = vmrtRootVC(self<UIViewController>())) root->switchToIndePath(NSIndexPath::indexPathForRow(0, 2));
}

std::shared_ptr<ZUNVMRTRootViewController> ZUNVMRTMineListTableViewController::vmrtRootVC(
    const std::shared_ptr<UIViewController>& controller) {
    for (auto current = controller; current; current = current->parentViewController()) {
        if (auto root = std::dynamic_pointer_cast<ZUNVMRTRootViewController>(current)) return root;
    }
    return nullptr;
}

void ZUNVMRTMineListTableViewController::uploadHeroFormModel(const std::shared_ptr<ZUNVMRTPublishModel>& publishModel) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!publishModel) return;
    auto task = std::make_shared<ZUNVMRTUploadTask>();
    task->publishModel = publishModel;
    task->taskFirstTimeUploadFlag = true;
    const double now = NSDate::date().timeIntervalSince1970();
    task->sendTimeSeconds =
        static_cast<std::int64_t>(std::trunc(now - static_cast<double>(ZUNDateManager::manager()->serverTimeOffset())));
    task->player = ZUNUserInfoManager::manager()->userInfo();
    uploadTasks_.push_back(task);
    updateData();
    doUploadTask(task);
    changeLineupType(false);
}

void ZUNVMRTMineListTableViewController::doUploadTask(const std::shared_ptr<ZUNVMRTUploadTask>& task) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!task || !task->publishModel) return;
    task->state = ZUNVMRTUploadTask::Uploading;
    std::weak_ptr<ZUNVMRTMineListTableViewController> weak = self<ZUNVMRTMineListTableViewController>();
    std::weak_ptr<ZUNVMRTUploadTask> weakTask = task;
    ZUNHTTPInterfaceManager::manager()->uploadVMRTWithParameters(
        task->publishModel->JSONForUpload(),
        [weak, weakTask](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            auto list = weak.lock();
            auto done = weakTask.lock();
            if (!list) return;
            std::erase(list->uploadTasks_, done);
            // The build is the server's now: its pending row goes, and the
            // first page brings the build back in its place. A first page that
            // is empty or fails keeps the rows it finds, so a row left behind
            // would stay as a build without an identity.
            if (done) list->removePendingRowOfTask(*done);
            list->refreshDataAndRemoveAll(false);
            list->loadingView()->hideAnimated(true, nullptr);
            list->loadData();
        },
        [weak, weakTask](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            auto list = weak.lock();
            auto failed = weakTask.lock();
            if (!list || !failed) return;
            failed->state = ZUNVMRTUploadTask::Failed;
            failed->taskFirstTimeUploadFlag = false;
            list->loadingView()->hideAnimated(true, nullptr);
            list->updateData();
            list->tableView()->reloadData();
        });
}

void ZUNVMRTMineListTableViewController::removePendingRowOfTask(const ZUNVMRTUploadTask& task) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!task.publishModel || !task.publishModel->attribute) return;
    const auto& attribute = task.publishModel->attribute;
    const auto removed = std::erase_if(mutableDataSource(), [this, &attribute](const auto& row) {
        return row->attribute == attribute && isLocalRecord(row);
    });
    if (removed > 0) tableView()->reloadData();
}

void ZUNVMRTMineListTableViewController::changeLineupType(bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!dataSource().empty()) {
        zun_infiniteScrollingSetNormal(*tableView());
        refreshTableView(startCount());
        return;
    }
    refreshDataAndRemoveAll(false);
    std::weak_ptr<ZUNVMRTMineListTableViewController> weak = self<ZUNVMRTMineListTableViewController>();
    loadingView()->showAnimated(true, bindWeak(weak, &ZUNVMRTMineListTableViewController::loadData));
}

std::shared_ptr<ZUNVMRTListModel> ZUNVMRTMineListTableViewController::pendingRecordOfTask(
    const ZUNVMRTUploadTask& task) const {
    const auto& publish = *task.publishModel;
    auto record = std::make_shared<ZUNVMRTListModel>();
    record->attribute = publish.attribute;
    record->lineupName = publish.name;
    record->lineupDesc = publish.desc;
    record->type = 0;
    record->player = task.player;
    record->time = task.sendTimeSeconds;
    if (publish.skill) {
        record->positiveSkills = publish.skill->positiveSkills;
        record->nagativeSkills = publish.skill->negativeSkills;
        record->stuntSkills = publish.skill->stuntSkills;
    }
    record->talentSkills = publish.talentSkills;
    return record;
}

bool ZUNVMRTMineListTableViewController::isLocalRecord(const std::shared_ptr<ZUNVMRTListModel>& record) const {
    std::erase_if(localRecords_, [](const auto& weak) { return weak.expired(); });
    return std::any_of(localRecords_.begin(), localRecords_.end(),
                       [&record](const auto& weak) { return weak.lock() == record; });
}

std::shared_ptr<ZUNVMRTUploadTask> ZUNVMRTMineListTableViewController::taskOfRecord(
    const std::shared_ptr<ZUNVMRTListModel>& record) const {
    if (!record || !record->attribute) return nullptr;
    for (const auto& task : uploadTasks_) {
        if (task->publishModel && task->publishModel->attribute == record->attribute) return task;
    }
    return nullptr;
}

void ZUNVMRTMineListTableViewController::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& rows = mutableDataSource();
    // Before the first page has arrived there are no rows to put them in.
    if (hasDataSource()) {
        for (const auto& task : uploadTasks_) {
            if (!task->publishModel || !task->publishModel->attribute) continue;
            const auto& attribute = task->publishModel->attribute;
            const bool shown = std::any_of(rows.begin(), rows.end(),
                                           [&attribute](const auto& row) { return row->attribute == attribute; });
            if (shown) continue;
            auto record = pendingRecordOfTask(*task);
            localRecords_.push_back(record);
            rows.insert(rows.begin(), record);
        }
    }
    const CGFloat width = view()->frame().size.width;
    for (const auto& record : rows) {
        record->type = 0;
        record->calculateFrameWithWidth(width);
    }
}

std::int64_t ZUNVMRTMineListTableViewController::nextPageStart() const {
    const auto& rows = dataSource();
    return static_cast<std::int64_t>(
        std::count_if(rows.begin(), rows.end(), [this](const auto& row) { return !isLocalRecord(row); }));
}

void ZUNVMRTMineListTableViewController::cancelTask(const std::shared_ptr<ZUNVMRTUploadTask>& task,
                                                    const std::shared_ptr<ZUNVMRTListModel>& record) {
    std::erase(uploadTasks_, task);
    std::erase(mutableDataSource(), record);
    updateData();
    if (uploadTasks_.empty() && dataSource().empty()) showCustomEmptyLoadingView();
    tableView()->reloadData();
}

std::shared_ptr<UITableViewCell> ZUNVMRTMineListTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    auto cell = ZUNVMRTListTableViewController::cellForRowAtIndexPath(tableView, indexPath);
    auto row = std::static_pointer_cast<ZUNVMRTListTableViewCell>(cell);
    const auto& record = dataSource().at(static_cast<std::size_t>(indexPath.row));
    auto task = taskOfRecord(record);
    if (!task) return cell;
    row->userHeaderControl()->publishDateLabel()->setHidden(true);
    if (task->state == ZUNVMRTUploadTask::Uploading) {
        row->thisMaskView()->setHidden(true);
        row->resendAndCancelView()->setHidden(task->taskFirstTimeUploadFlag);
        if (!task->taskFirstTimeUploadFlag) row->resendAndCancelView()->setRetrying(true);
        return cell;
    }
    row->thisMaskView()->setHidden(false);
    row->resendAndCancelView()->setHidden(false);
    row->resendAndCancelView()->setRetrying(false);
    std::weak_ptr<ZUNVMRTMineListTableViewController> weak = self<ZUNVMRTMineListTableViewController>();
    std::weak_ptr<ZUNVMRTUploadTask> weakTask = task;
    std::weak_ptr<ZUNVMRTListModel> weakRecord = record;
    row->setTouchRetryButtonBlock([weak, weakTask] {
        auto list = weak.lock();
        auto retried = weakTask.lock();
        if (list && retried) list->doUploadTask(retried);
    });
    row->setTouchCancelButtonBlock([weak, weakTask, weakRecord] {
        auto list = weak.lock();
        auto cancelled = weakTask.lock();
        if (list && cancelled) list->cancelTask(cancelled, weakRecord.lock());
    });
    return cell;
}
