#include "Sections/GameTools/PRXE/Lineups/ZUNDeployGeneralTableViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Formation/ZUNPRXEHeroFormView.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupDetailViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXELineupSlotDetail.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

ZUNDeployGeneralTableViewController::ZUNDeployGeneralTableViewController(std::string type)
    : ZUNUITableViewController(UITableViewStylePlain),
      type_(std::move(type)),
      css_(ZUNPRXEGCStyleSheet::currentStyleSheet()) {}

ZUNDeployGeneralTableViewController::~ZUNDeployGeneralTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNDeployGeneralTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNDeployGeneralTableViewController>(),
                                                       &ZUNDeployGeneralTableViewController::deleteLineupAction,
                                                       ZUNPRXELineupDetailViewController::kDeleteNotification);
    setupTableView();
    setupLoadingView();
    loadDataFirstTime();
}

void ZUNDeployGeneralTableViewController::setupTableView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableView();
    table->setSeparatorStyle(0);  // none
    table->setBackgroundColor(css_->colorOfBackground());
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = self<ZUNDeployGeneralTableViewController>();
    zun_addPullToRefreshHandler(*table, [weak] {
        if (auto list = weak.lock()) {
            list->refreshDataAndRemoveAll(true);
            list->loadData();
        }
    });
    zun_addInfiniteScrollingHandler(*table, [weak] {
        if (auto list = weak.lock()) {
            list->loadType_ = 1;
            list->loadData();
        }
    });
}

void ZUNDeployGeneralTableViewController::setupLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNDeployGeneralTableViewController>()));
}

void ZUNDeployGeneralTableViewController::loadDataFirstTime() {
    ZUN_ASSERT_MAIN_THREAD();
    refreshDataAndRemoveAll(true);
    loadType_ = 0;
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = self<ZUNDeployGeneralTableViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNDeployGeneralTableViewController::loadData));
}

void ZUNDeployGeneralTableViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = self<ZUNDeployGeneralTableViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNDeployGeneralTableViewController::loadData));
}

void ZUNDeployGeneralTableViewController::refreshDataAndRemoveAll(bool) {
    startCount_ = 0;
    loadType_ = 0;
}

void ZUNDeployGeneralTableViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t start = loadType_ == 1 ? nextPageStart() : 0;
    const Json parameters = {{"type", type_}, {"gameId", "g10"}, {"start", start}, {"span", kSpan}};
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = self<ZUNDeployGeneralTableViewController>();
    ZUNHTTPInterfaceManager::manager()->PRXELineupsWithParameters(
        parameters,
        [weak, start](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto list = weak.lock();
            if (!list) return;
            list->pageLoaded(response ? response->objectForKey("lineups") : Json(), start);
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto list = weak.lock();
            if (!list) return;
            list->pageFailed(failure ? failure->message() : std::nullopt);
        });
}

void ZUNDeployGeneralTableViewController::pageLoaded(const Json& lineups, std::int64_t start) {
    auto records = ZUNPRXELineupModel::modelsFromJSONArray(lineups);
    auto& table = *tableView();
    if (!records.empty()) {
        setZun_pullToRefreshEnabled(table, true);
        zun_infiniteScrollingSetNormal(table);
        if (loadType_ == 1) {
            std::vector<NSIndexPath> rows;
            for (auto& record : records) {
                rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(dataSource_.size()), 0));
                dataSource_.push_back(record);
            }
            updateData();
            calculateFrameOfTextViewAndCell();
            startCount_ = static_cast<std::int64_t>(dataSource_.size());
            table.insertRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
            zun_infiniteScrollingSetNormal(table);
        } else {
            dataSource_ = std::move(records);
            refreshTableView(start);
            zun_stopRefreshing(table);
        }
        return;
    }
    if (!dataSource_.empty()) {
        if (loadType_ == 1) {
            zun_infiniteScrollingReachEnd(table);
        } else {
            zun_stopRefreshing(table);
        }
        return;
    }
    setZun_pullToRefreshEnabled(table, false);
    table.reloadData();
    showCustomEmptyLoadingView();
    if (loadType_ == 1) {
        zun_infiniteScrollingSetNormal(table);
    } else {
        zun_stopRefreshing(table);
    }
}

void ZUNDeployGeneralTableViewController::pageFailed(const std::optional<std::string>& message) {
    auto& table = *tableView();
    loadingView_->hide();
    if (loadType_ == 1) {
        const bool reachable = NetworkReachabilityManager::sharedManager()->isReachable();
        if (reachable || !dataSource_.empty()) {
            zun_infiniteScrollingFailWithText(table, std::nullopt);
        } else {
            loadingView_->failed();
        }
        return;
    }
    zun_stopRefreshing(table);
    if (!dataSource_.empty()) {
        ZUNProgressHUD::showErrorWithStatus(message && !message->empty() ? message
                                                                         : std::optional<std::string>(kRefreshFailed));
    } else {
        loadingView_->failed();
    }
}

void ZUNDeployGeneralTableViewController::refreshTableView(std::int64_t start) {
    ZUN_ASSERT_MAIN_THREAD();
    updateData();
    calculateFrameOfTextViewAndCell();
    startCount_ = static_cast<std::int64_t>(dataSource_.size());
    auto table = tableView();
    table->reloadData();
    if (!dataSource_.empty()) {
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop, false);
    }
    if (start == 0) loadingView_->hideAnimated(nullptr);
}

void ZUNDeployGeneralTableViewController::calculateFramesWithType(std::int64_t recordType) {
    const CGFloat width = view()->frame().size.width;
    for (auto& record : dataSource_) {
        record->type = static_cast<std::uint64_t>(recordType);
        if (!record->cellFrame) record->calculateFrameWithWidth(width);
    }
}

void ZUNDeployGeneralTableViewController::showCustomEmptyLoadingView() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
}

void ZUNDeployGeneralTableViewController::showDetail(const Json& lineup, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    zunPRXEShowSlot(self<UIViewController>(), lineup, index);
}

void ZUNDeployGeneralTableViewController::expandDisplayCell(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (indexPath.row < 0 || row >= dataSource_.size()) return;
    auto& record = dataSource_[row];
    if (record->cellFrame) record->cellFrame->displayMode = 1;
    tableView()->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
}

void ZUNDeployGeneralTableViewController::deleteLineupAction(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    auto it = info.is_object() ? info.find("lineupID") : info.end();
    if (it == info.end() || !it->is_string()) return;
    const std::string lineupId = it->get<std::string>();
    auto found = std::find_if(dataSource_.begin(), dataSource_.end(),
                              [&lineupId](const auto& record) { return record->identifier == lineupId; });
    if (found == dataSource_.end()) return;
    dataSource_.erase(found);
    startCount_ = static_cast<std::int64_t>(dataSource_.size());
    tableView()->reloadData();
    if (dataSource_.empty()) showCustomEmptyLoadingView();
}

NSInteger ZUNDeployGeneralTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

std::shared_ptr<UITableViewCell> ZUNDeployGeneralTableViewController::cellForRowAtIndexPath(UITableView&, NSIndexPath) {
    return nullptr;
}

CGFloat ZUNDeployGeneralTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return 0;
}

CGFloat ZUNDeployGeneralTableViewController::rowHeightForRecord(const ZUNPRXELineupModel& record) {
    if (!record.cellFrame) return 0;
    return record.cellFrame->displayMode != 0 ? record.cellFrame->fullCellHeight : record.cellFrame->cellHeight;
}

CGFloat ZUNDeployGeneralTableViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return 0.1;
}

std::shared_ptr<UIView> ZUNDeployGeneralTableViewController::viewForHeaderInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>();
}

CGFloat ZUNDeployGeneralTableViewController::heightForFooterInSection(UITableView&, NSInteger) {
    return 20;
}

std::shared_ptr<UIView> ZUNDeployGeneralTableViewController::viewForFooterInSection(UITableView&, NSInteger) {
    return std::make_shared<UIView>();
}

void ZUNDeployGeneralTableViewController::didSelectRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    table.deselectRowAtIndexPath(indexPath, true);
    auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath));
    if (cell && cell->operationView())
        cell->commentButtonClickAction(std::static_pointer_cast<UIButton>(cell->operationView()->commentButton()),
                                       false);
}

// MARK: The plain lists

namespace {

// Fills a row of a plain list; the list and the record are held weakly.
void prxeConfigurePlainRow(const std::shared_ptr<ZUNDeployGeneralTableViewController>& list,
                           ZUNPRXELineupTableViewCell& cell, const std::shared_ptr<ZUNPRXELineupModel>& record,
                           NSIndexPath indexPath) {
    const auto color = list->prxeCss()->colorOfListOrCardBackground();
    cell.setPerformanceWithBackgroundColor(color);
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = list;
    std::weak_ptr<ZUNPRXELineupModel> weakRecord = record;
    cell.setCellExpandBlock([weak](const std::shared_ptr<ZUNPRXELineupTableViewCell>& expanded) {
        auto owner = weak.lock();
        if (!owner || !expanded) return;
        if (auto path = owner->tableView()->indexPathForCell(*expanded)) owner->expandDisplayCell(*path);
    });
    (void)indexPath;
    cell.setNeedOperationView(true);
    cell.setSelfView(record, true);
    cell.operationView()->setModel(record);
    cell.operationView()->setBelongToVC(list->parentViewController());
    cell.heroFormView()->setUserInteractionEnabled(true);
    cell.heroFormView()->setTouchHeroBlock([weak, weakRecord](std::int64_t position) {
        auto owner = weak.lock();
        auto lineup = weakRecord.lock();
        if (!owner || !lineup || position < 0) return;
        owner->showDetail(lineup->heroFormModel ? lineup->heroFormModel->lineup() : Json(),
                          static_cast<long>(position));
    });
}

// Reloads the visible row of the cell class whose bar shows that very record.
template <typename Cell>
void prxeReloadRowOfRecord(UITableView& table, const std::shared_ptr<ZUNLineupModel>& model) {
    for (const auto& visible : table.visibleCells()) {
        auto cell = std::dynamic_pointer_cast<Cell>(visible);
        if (!cell || !cell->operationView() || cell->operationView()->model() != model) continue;
        if (auto path = table.indexPathForCell(*cell))
            table.reloadRowsAtIndexPaths({*path}, UITableViewRowAnimationNone);
    }
}

}  // namespace

ZUNDeployGeneralRecommandTableViewController::ZUNDeployGeneralRecommandTableViewController()
    : ZUNDeployGeneralTableViewController("system") {}

void ZUNDeployGeneralRecommandTableViewController::viewDidLoad() {
    tableView()->registerClass(
        [](const std::string& identifier) {
            return ZUNPRXELineupRecommandTableViewCell::initWithStyle(UITableViewCellStyleDefault, identifier);
        },
        ZUNPRXELineupRecommandTableViewCell::kReuseIdentifier);
    ZUNDeployGeneralTableViewController::viewDidLoad();
}

void ZUNDeployGeneralRecommandTableViewController::calculateFrameOfTextViewAndCell() {
    calculateFramesWithType(ZUNLineupTypeSystem);
}

std::shared_ptr<UITableViewCell> ZUNDeployGeneralRecommandTableViewController::cellForRowAtIndexPath(
    UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPRXELineupRecommandTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ZUNPRXELineupRecommandTableViewCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (cell && row < dataSource().size())
        prxeConfigurePlainRow(self<ZUNDeployGeneralTableViewController>(), *cell, dataSource()[row], indexPath);
    return cell;
}

CGFloat ZUNDeployGeneralRecommandTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataSource().size() ? rowHeightForRecord(*dataSource()[row]) : 0;
}

void ZUNDeployGeneralRecommandTableViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    prxeReloadRowOfRecord<ZUNPRXELineupRecommandTableViewCell>(*tableView(), model);
}

void ZUNDeployGeneralRecommandTableViewController::didHighlightRowAtIndexPath(UITableView& table,
                                                                              NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
        cell->showMaskLayer();
    }
}

void ZUNDeployGeneralRecommandTableViewController::didUnhighlightRowAtIndexPath(UITableView& table,
                                                                                NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
        cell->hideMaskLayer();
    }
}

ZUNDeployGeneralHotestTableViewController::ZUNDeployGeneralHotestTableViewController()
    : ZUNDeployGeneralTableViewController("hotest") {}

ZUNDeployGeneralHotestTableViewController::ZUNDeployGeneralHotestTableViewController(std::string type)
    : ZUNDeployGeneralTableViewController(std::move(type)) {}

void ZUNDeployGeneralHotestTableViewController::viewDidLoad() {
    tableView()->registerClass(
        [](const std::string& identifier) {
            return ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault, identifier);
        },
        ZUNPRXELineupRaidersTableViewCell::kReuseIdentifier);
    ZUNDeployGeneralTableViewController::viewDidLoad();
}

void ZUNDeployGeneralHotestTableViewController::calculateFrameOfTextViewAndCell() {
    calculateFramesWithType(ZUNLineupTypePlayer);
}

std::shared_ptr<UITableViewCell> ZUNDeployGeneralHotestTableViewController::cellForRowAtIndexPath(
    UITableView& table, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPRXELineupRaidersTableViewCell>(
        table.dequeueReusableCellWithIdentifier(ZUNPRXELineupRaidersTableViewCell::kReuseIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= dataSource().size()) return cell;
    const auto& record = dataSource()[row];
    cell->setHeaderViewPerformanceWithBackgroundColor(prxeCss()->colorOfListOrCardBackground());
    std::weak_ptr<ZUNDeployGeneralTableViewController> weak = self<ZUNDeployGeneralTableViewController>();
    std::weak_ptr<ZUNPRXELineupModel> weakRecord = record;
    cell->setTouchHeader([weak, weakRecord] {
        auto owner = weak.lock();
        auto lineup = weakRecord.lock();
        if (owner && lineup && lineup->player && lineup->player->userId) {
            gotoUserHomePageWithUid(owner, *lineup->player->userId);
        }
    });
    cell->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak, weakRecord] {
        auto owner = weak.lock();
        auto lineup = weakRecord.lock();
        if (owner && lineup) gotoPersonAuthenticationWithUserInfo(owner, lineup->player);
    });
    prxeConfigurePlainRow(self<ZUNDeployGeneralTableViewController>(), *cell, record, indexPath);
    cell->userHeaderControl()->publishDateLabel()->setHidden(false);
    cell->resendAndCancelView()->setHidden(true);
    cell->thisMaskView()->setHidden(true);
    return cell;
}

CGFloat ZUNDeployGeneralHotestTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < dataSource().size() ? rowHeightForRecord(*dataSource()[row]) : 0;
}

void ZUNDeployGeneralHotestTableViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    prxeReloadRowOfRecord<ZUNPRXELineupRaidersTableViewCell>(*tableView(), model);
}

void ZUNDeployGeneralHotestTableViewController::didHighlightRowAtIndexPath(UITableView& table, NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
        cell->showMaskLayer();
    }
}

void ZUNDeployGeneralHotestTableViewController::didUnhighlightRowAtIndexPath(UITableView& table,
                                                                             NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNPRXELineupTableViewCell>(table.cellForRowAtIndexPath(indexPath))) {
        cell->hideMaskLayer();
    }
}

ZUNDeployGeneralLatestTableViewController::ZUNDeployGeneralLatestTableViewController()
    : ZUNDeployGeneralHotestTableViewController("latest") {}
