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
#include "Sections/Messages/Store/ZUNMessageReadVersion.h"
#include "Sections/Messages/System/ZUNSystemNotificationModel.h"
#include "Sections/Messages/System/ZUNSystemNotificationTableViewCell.h"
#include "Sections/MySpace/Badges/ZUNMySpaceBadgeManager.h"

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
    : ZUNUITableViewController(style) {}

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
    ZUNMessageList::setExtraCellLineHidden(*table);
    ZUNSystemNotificationTableViewCell::registerIn(*table, kCellIdentifier);
    std::weak_ptr<ZUNSystemNotificationViewController> weak = self<ZUNSystemNotificationViewController>();
    buttonFooter_ = ZUNMessageList::makeButtonFooter([weak] {
        if (auto screen = weak.lock()) screen->lookupPreviousMessages();
    });
    table->setTableFooterView(buttonFooter_);
    zun_addInfiniteScrollingHandler(*table, [weak] {
        if (auto screen = weak.lock()) screen->loadMoreData();
    });
    setZun_infiniteScrollingEnabled(*table, false);
    table->setAllowsSelection(false);
    const CGFloat barHeight = ZUNStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    table->setContentInset(UIEdgeInsets{barHeight, 0, 0, 0});
    table->setScrollIndicatorInsets(UIEdgeInsets{barHeight, 0, 0, 0});
    table->setContentOffset(CGPointMake(0, -barHeight));
}

void ZUNSystemNotificationViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidAppear(animated);
    isAppearing_ = true;
    markAsReadIfAtTop();
}

void ZUNSystemNotificationViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidDisappear(animated);
    isAppearing_ = false;
}

void ZUNSystemNotificationViewController::showEmpty() {
    loadingView_->emptyWithTitle(std::string(ZUNMessageList::kEmptyTitle), std::nullopt);
}

void ZUNSystemNotificationViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNSystemNotificationViewController> weak = self<ZUNSystemNotificationViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->showAnimated(false, nullptr);
    };
    const auto readVersion = getLocalVersion();
    manager->systemNotificationWithStart(
        0, ZUNMessageList::kPageSpan, readVersion,
        [weak, readVersion](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen) return;
            const Json& answer = systemNotificationAnswer(response);
            const Json items = ZUNMessageList::itemsOf(answer);
            if (!items.empty()) {
                screen->setupDataSource(items, ZUNMessageList::versionOf(answer));
                if (screen->isAppearing_) screen->markAsRead();
                return;
            }
            if (!readVersion || readVersion->empty()) {
                screen->showEmpty();
                return;
            }
            // Nothing new: the full list, from its first page.
            ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
                0, ZUNMessageList::kPageSpan, std::nullopt,
                [screen](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& all) {
                    const Json allItems = ZUNMessageList::itemsOf(systemNotificationAnswer(all));
                    if (allItems.empty()) {
                        screen->showEmpty();
                    } else {
                        screen->setupDataSource(allItems, std::nullopt);
                    }
                },
                [screen](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
                    screen->loadingView_->failed();
                });
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto screen = weak.lock()) screen->loadingView_->failed();
        });
}

void ZUNSystemNotificationViewController::updateData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto screen = self<ZUNSystemNotificationViewController>();
    ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
        0, kUpdateSpan, targetVersion_,
        [screen](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            const Json& answer = systemNotificationAnswer(response);
            const auto models = systemNotificationModels(ZUNMessageList::itemsOf(answer));
            if (models.empty()) return;
            const auto version = ZUNMessageList::versionOf(answer);
            // An answer that is not newer than what the list shows came late.
            if (screen->targetVersion_ && !ZUNMessageList::isNewerVersion(version, screen->targetVersion_)) return;
            screen->loadingView_->hide();
            auto table = screen->tableView();
            ZUNMessageList::insertKeepingTheScreen(*table, [&] {
                screen->dataSource_.insert(screen->dataSource_.begin(), models.begin(), models.end());
                table->reloadData();
            });
            screen->markAsReadIfAtTop();
            if (version) screen->targetVersion_ = version;
        },
        nullptr);
}

void ZUNSystemNotificationViewController::loadMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNSystemNotificationViewController> weak = self<ZUNSystemNotificationViewController>();
    ZUNHTTPInterfaceManager::manager()->systemNotificationWithStart(
        static_cast<NSInteger>(dataSource_.size()), ZUNMessageList::kPageSpan, std::nullopt,
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen) return;
            const Json items = ZUNMessageList::itemsOf(systemNotificationAnswer(response));
            auto table = screen->tableView();
            ZUNMessageList::pageArrived(*table, items.size());
            const auto models = systemNotificationModels(items);
            screen->dataSource_.insert(screen->dataSource_.end(), models.begin(), models.end());
            if (!models.empty()) table->reloadData();
            if (screen->dataSource_.empty()) screen->showEmpty();
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            if (auto screen = weak.lock()) ZUNMessageList::loadMoreFailed(*screen->tableView());
        });
}

void ZUNSystemNotificationViewController::setupDataSource(const Json& items,
                                                          const std::optional<std::string>& version) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto models = systemNotificationModels(items);
    if (models.empty()) return;
    dataSource_.insert(dataSource_.end(), models.begin(), models.end());
    tableView()->reloadData();
    if (!version || version->empty() || isSameVersion(*version)) {
        setOldMessage();
    } else {
        setNewMessage();
    }
    loadingView_->hide();
    if (version && !version->empty()) targetVersion_ = version;
}

void ZUNSystemNotificationViewController::setNewMessage() {
    ZUNMessageList::setNewMessage(*tableView());
}

void ZUNSystemNotificationViewController::setOldMessage() {
    ZUNMessageList::setOldMessage(*tableView());
}

void ZUNSystemNotificationViewController::lookupPreviousMessages() {
    ZUN_ASSERT_MAIN_THREAD();
    setOldMessage();
    loadMoreData();
}

void ZUNSystemNotificationViewController::markAsRead() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!targetVersion_ || targetVersion_->empty()) return;
    setLocalVersion(*targetVersion_);
    ZUNMySpaceBadgeManager::manager()->setSystemNotificationBadge(0);
}

void ZUNSystemNotificationViewController::markAsReadIfAtTop() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !isAppearing_) return;
    if (ZUNMessageList::isAtTop(*tableView())) markAsRead();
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
    if (dataSource_.empty()) didDeleteLastRow();
}

void ZUNSystemNotificationViewController::didDeleteLastRow() {
    switch (ZUNMessageList::actionWhenEmptied(*tableView())) {
        case ZUNMessageList::EmptiedAction::ShowEmpty:
            showEmpty();
            break;
        case ZUNMessageList::EmptiedAction::LoadMore:
            loadMoreData();
            break;
        case ZUNMessageList::EmptiedAction::LookupPrevious:
            lookupPreviousMessages();
            break;
        case ZUNMessageList::EmptiedAction::Nothing:
            break;
    }
}

void ZUNSystemNotificationViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    tableView.deselectRowAtIndexPath(indexPath, true);
}

void ZUNSystemNotificationViewController::scrollViewDidScroll(UIScrollView&) {
    markAsReadIfAtTop();
}
