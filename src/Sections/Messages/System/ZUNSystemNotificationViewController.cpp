#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Support/HUD/ZUNProgressHUD.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StartupConfig/ZUNStartupModel.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/Lists/ZUNMessageListModes.h"
#include "Sections/Messages/Lists/ZUNMessageListPager.h"
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/Messages/System/ZUNSystemNotificationModel.h"
#include "Sections/Messages/System/ZUNSystemNotificationTableViewCell.h"
#include "Sections/Shared/MySpace/Badges/ZUNMySpaceBadgeManager.h"

namespace {

const ZUNMessageReadVersion& systemNotificationReadVersion() {
    static const ZUNMessageReadVersion version("ZUNSystemNotificationVersion");
    return version;
}

const Json& systemNotificationAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    static const Json none;
    return response ? response->responseObject() : none;
}

std::vector<std::shared_ptr<ZUNSystemNotificationModel>> systemNotificationModels(const Json& items) {
    auto models = ZUNSystemNotificationModel::modelsFromJSONArray(items);
    return models ? *models : std::vector<std::shared_ptr<ZUNSystemNotificationModel>>{};
}

}  // namespace

void ZUNSystemNotificationViewController::checkNewSystemNotificationWithCompletion(CheckCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto model = ZUNStartupModel::currentModel();
    if (!model || !model->isItemAvaliable("我的消息")) {
        ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0);
        if (completion) completion(false);
        return;
    }
    auto done = std::make_shared<CheckCompletion>(std::move(completion));
    ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
        0, 10, getLocalVersion(),
        [done](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json& answer = systemNotificationAnswer(response);
            auto badges = ZUNMySpaceBadgeManager::manager();
            const auto version = ZUNMessageList::versionOf(answer);
            if (!version || isSameVersion(*version) || ZUNMessageList::itemsOf(answer).empty()) {
                badges->setSystemNotificationBadge(0);
                if (*done) (*done)(false);
                return;
            }
            badges->setSystemNotificationBadge(1);
            NSNotificationCenter::defaultCenter()->postNotificationName(ZUNNewSystemNotificationNotificationName,
                                                                        notificationSender());
            if (*done) (*done)(true);
        },
        [done](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0);
            if (*done) (*done)(false);
        });
}

std::shared_ptr<NSObject> ZUNSystemNotificationViewController::notificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

std::string ZUNSystemNotificationViewController::localVersionKey() {
    return systemNotificationReadVersion().localVersionKey();
}

std::optional<std::string> ZUNSystemNotificationViewController::getLocalVersion() {
    return systemNotificationReadVersion().getLocalVersion();
}

void ZUNSystemNotificationViewController::setLocalVersion(const std::string& version) {
    systemNotificationReadVersion().setLocalVersion(version);
}

bool ZUNSystemNotificationViewController::isSameVersion(const std::string& version) {
    return systemNotificationReadVersion().isSameVersion(version);
}

void ZUNSystemNotificationViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(
        "ZUNSystemNotificationViewController", [](const Json&) -> std::shared_ptr<UIViewController> {
            return std::make_shared<ZUNSystemNotificationViewController>(UITableViewStylePlain);
        });
}

ZUNSystemNotificationViewController::ZUNSystemNotificationViewController(UITableViewStyle style)
    : ZUNUITableViewController(style), pager_(std::make_shared<ZUNMessageListPager>(systemNotificationReadVersion())) {
    setupPager();
}

// The list's rows and requests for the pager.
void ZUNSystemNotificationViewController::setupPager() {
    auto& hooks = pager_->hooks;
    hooks.request = [](NSInteger start, NSInteger span, const std::optional<std::string>& version,
                       std::function<void(const Json&)> answered, std::function<void()> failed) {
        ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
            start, span, version,
            [answered](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
                answered(systemNotificationAnswer(response));
            },
            failed ? ZUNHTTPInterfaceManager::Failure(
                         [failed](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) { failed(); })
                   : nullptr);
    };
    // The pager lives only as long as the screen: its hooks may use the screen.
    hooks.appendRows = [this](const Json& items) {
        const auto models = systemNotificationModels(items);
        dataSource_.insert(dataSource_.end(), models.begin(), models.end());
        return models.size();
    };
    hooks.insertRowsAtTop = [this](const Json& items) {
        const auto models = systemNotificationModels(items);
        if (models.empty()) return std::size_t{0};
        dataSource_.insert(dataSource_.begin(), models.begin(), models.end());
        tableView()->reloadData();
        return models.size();
    };
    hooks.rowCount = [this] { return dataSource_.size(); };
    hooks.markedRead = [] { ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0); };
}

ZUNSystemNotificationViewController::~ZUNSystemNotificationViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNSystemNotificationViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    auto self = this->self<ZUNSystemNotificationViewController>();
    const CGFloat barHeight = ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    CGRect frame = view()->bounds();
    frame.origin.y -= barHeight;
    loadingView_ = ZUNLoadingView::initWithFrame(frame, view(), std::weak_ptr<ZUNLoadingViewDelegate>(self));
    setupTableView();
    loadData();
    NSNotificationCenter::defaultCenter()->addObserver(self,
                                                       &ZUNSystemNotificationViewController::newSystemNotification,
                                                       ZUNNewSystemNotificationNotificationName, notificationSender());
}

void ZUNSystemNotificationViewController::setupTableView() {
    auto table = tableView();
    ZUNSystemNotificationTableViewCell::registerIn(*table, kCellIdentifier);
    pager_->attach(table, loadingView_, ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight());
    table->setAllowsSelection(false);
}

const std::optional<std::string>& ZUNSystemNotificationViewController::targetVersion() const {
    return pager_->targetVersion();
}

bool ZUNSystemNotificationViewController::isAppearing() const {
    return pager_->isAppearing();
}

const std::shared_ptr<UIView>& ZUNSystemNotificationViewController::buttonFooter() const {
    return pager_->buttonFooter();
}

void ZUNSystemNotificationViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidAppear(animated);
    pager_->appeared();
}

void ZUNSystemNotificationViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidDisappear(animated);
    pager_->disappeared();
}

void ZUNSystemNotificationViewController::loadData() {
    pager_->loadFirstPage();
}

void ZUNSystemNotificationViewController::updateData() {
    pager_->update();
}

void ZUNSystemNotificationViewController::loadMoreData() {
    pager_->loadMore();
}

void ZUNSystemNotificationViewController::lookupPreviousMessages() {
    pager_->lookupPreviousMessages();
}

void ZUNSystemNotificationViewController::pushVC(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSource_.size()) return;
    const auto& model = dataSource_[row];
    if (!model->entry.is_object()) return;
    const auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(model->entry);
    const auto navigation = navigationController();
    if (screen && navigation) navigation->pushViewController(screen, true);
}

void ZUNSystemNotificationViewController::newSystemNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNMySpaceBadgeManager::manager()->systemNotificationBadge() > 0) updateData();
}

void ZUNSystemNotificationViewController::loadingViewDidTap(ZUNLoadingView&) {
    loadData();
}

NSInteger ZUNSystemNotificationViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

std::shared_ptr<UITableViewCell> ZUNSystemNotificationViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                            NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNSystemNotificationTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= dataSource_.size()) return cell;
    cell->updateInfo(dataSource_[row]);
    std::weak_ptr<ZUNSystemNotificationViewController> weak = self<ZUNSystemNotificationViewController>();
    std::weak_ptr<ZUNSystemNotificationModel> weakModel = dataSource_[row];
    cell->touchAction = [weak, weakModel](const std::shared_ptr<UIButton>&) {
        auto screen = weak.lock();
        auto model = weakModel.lock();
        if (!screen || !model) return;
        // The row the notification has now (rows above may have come or gone).
        const auto& rows = screen->dataSource_;
        const auto found = std::find(rows.begin(), rows.end(), model);
        if (found != rows.end()) {
            screen->pushVC(NSIndexPath::indexPathForRow(static_cast<NSInteger>(found - rows.begin()), 0));
        }
    };
    return cell;
}

CGFloat ZUNSystemNotificationViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row >= dataSource_.size()) return 0;
    return ZUNSystemNotificationTableViewCell::cellHeight(*dataSource_[row]);
}

bool ZUNSystemNotificationViewController::canEditRowAtIndexPath(UITableView&, NSIndexPath) {
    return true;
}

UITableViewCellEditingStyle ZUNSystemNotificationViewController::editingStyleForRowAtIndexPath(UITableView&,
                                                                                               NSIndexPath) {
    return UITableViewCellEditingStyleDelete;
}

std::optional<std::string> ZUNSystemNotificationViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    UITableView&, NSIndexPath) {
    return std::string(ZUNMessageList::kDeleteTitle);
}

void ZUNSystemNotificationViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style,
                                                             NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (style != UITableViewCellEditingStyleDelete || row >= dataSource_.size()) return;
    ZUNProgressHUD::showWithStatus("删除系统通知");
    const auto model = dataSource_[row];
    std::weak_ptr<ZUNSystemNotificationViewController> weak = self<ZUNSystemNotificationViewController>();
    std::weak_ptr<ZUNSystemNotificationModel> weakModel = model;
    ZUNHTTPInterfaceManager::manager()->deleteSystemNotificationWithId(
        model->identify.value_or(std::string()),
        [weak, weakModel](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            ZUNProgressHUD::dismiss();
            auto screen = weak.lock();
            auto deleted = weakModel.lock();
            if (!screen || !deleted) return;
            const auto& rows = screen->dataSource_;
            const auto found = std::find(rows.begin(), rows.end(), deleted);
            if (found != rows.end()) screen->deleteRow(static_cast<std::size_t>(found - rows.begin()));
        },
        [weak, weakModel](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNProgressHUD::showErrorWithStatus(std::string("删除失败"));
            auto screen = weak.lock();
            auto kept = weakModel.lock();
            if (!screen || !kept) return;
            const auto& rows = screen->dataSource_;
            const auto found = std::find(rows.begin(), rows.end(), kept);
            if (found == rows.end()) return;
            screen->tableView()->reloadRowsAtIndexPaths(
                {NSIndexPath::indexPathForRow(static_cast<NSInteger>(found - rows.begin()), 0)},
                UITableViewRowAnimationNone);
        });
}

void ZUNSystemNotificationViewController::deleteRow(std::size_t row) {
    dataSource_.erase(dataSource_.begin() + static_cast<std::ptrdiff_t>(row));
    tableView()->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)},
                                        UITableViewRowAnimationNone);
    pager_->rowsDeleted();
}

void ZUNSystemNotificationViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZUNSystemNotificationViewController::scrollViewDidScroll(UIScrollView&) {
    pager_->markAsReadIfAtTop();
}
