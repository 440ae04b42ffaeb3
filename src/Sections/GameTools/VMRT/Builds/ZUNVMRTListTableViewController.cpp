#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewController.h"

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
#include "General/Navigation/UIViewController+ZUNBlurTransition.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UILabel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTOperationView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillDBModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"
#include "Support/HTTP/NetworkReachabilityManager.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {
const char* const kVMRTListGameId = "l10";
}  // namespace

std::shared_ptr<ZUNVMRTListTableViewController> ZUNVMRTListTableViewController::initWithType(std::uint64_t type) {
    return std::make_shared<ZUNVMRTListTableViewController>(type);
}

ZUNVMRTListTableViewController::ZUNVMRTListTableViewController(std::uint64_t type)
    : ZUNUITableViewController(UITableViewStylePlain), type_(type) {}

ZUNVMRTListTableViewController::~ZUNVMRTListTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::string ZUNVMRTListTableViewController::typeStringFromType(std::uint64_t type) {
    if (type == ZUNVMRTListTypeRecommend) return "system";
    if (type == ZUNVMRTListTypeMine) return "mine";
    return "latest";
}

void ZUNVMRTListTableViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNVMRTListTableViewController>(),
                                                       &ZUNVMRTListTableViewController::deleteLineupAction,
                                                       ZUNVMRTDeletLineupNotification);
    setupTableView();
    setupLoadingView();
    loadDataFirstTime();
}

void ZUNVMRTListTableViewController::setupTableView() {
    auto table = tableView();
    table->setSeparatorStyle(0);  // none
    table->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    std::weak_ptr<ZUNVMRTListTableViewController> weak = self<ZUNVMRTListTableViewController>();
    zun_addPullToRefreshHandler(*table, [weak] {
        if (auto list = weak.lock()) {
            list->refreshDataAndRemoveAll(false);
            list->loadData();
        }
    });
    zun_addInfiniteScrollingHandler(*table, [weak] {
        if (auto list = weak.lock()) {
            list->loadType_ = 1;
            list->loadData();
        }
    });
    table->registerClass(
        [](const std::string& id) { return ZUNVMRTListTableViewCell::initWithStyle(UITableViewCellStyleDefault, id); },
        ZUNVMRTListTableViewCell::kReuseIdentifier);
}

void ZUNVMRTListTableViewController::setupLoadingView() {
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNVMRTListTableViewController>()));
}

void ZUNVMRTListTableViewController::showCustomEmptyLoadingView() {
    loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
}

void ZUNVMRTListTableViewController::loadDataFirstTime() {
    ZUN_ASSERT_MAIN_THREAD();
    refreshDataAndRemoveAll(false);
    loadType_ = 0;
    std::weak_ptr<ZUNVMRTListTableViewController> weak = self<ZUNVMRTListTableViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNVMRTListTableViewController::loadData));
}

void ZUNVMRTListTableViewController::refreshDataAndRemoveAll(bool) {
    startCount_ = 0;
    loadType_ = 0;
}

void ZUNVMRTListTableViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNVMRTListTableViewController> weak = self<ZUNVMRTListTableViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNVMRTListTableViewController::loadData));
}

void ZUNVMRTListTableViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t start = loadType_ == 1 ? nextPageStart() : 0;
    const Json parameters = {
        {"type", typeStringFromType(type_)}, {"gameId", kVMRTListGameId}, {"start", start}, {"span", kSpan}};
    std::weak_ptr<ZUNVMRTListTableViewController> weak = self<ZUNVMRTListTableViewController>();
    ZUNHTTPInterfaceManager::manager()->VMRTListWithParameters(
        parameters,
        [weak, start](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto list = weak.lock()) list->handleReply(response ? response->responseObject() : Json(), start);
        },
        [weak, start](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto list = weak.lock();
            if (!list) return;
            const auto message = failure ? failure->message() : std::nullopt;
            list->handleFailure(message.value_or(std::string()), start);
        });
}

void ZUNVMRTListTableViewController::handleReply(const Json& response, std::int64_t start) {
    const Json lineups = response.is_object() && response.contains("lineups") ? response["lineups"] : Json();
    auto records = ZUNVMRTListModel::modelsFromJSONArray(lineups);
    auto& table = *tableView();
    if (!records.empty()) {
        setZun_pullToRefreshEnabled(table, true);
        zun_infiniteScrollingSetNormal(table);
        hasDataSource_ = true;
        if (loadType_ == 1) {
            std::vector<NSIndexPath> rows;
            for (auto& record : records) {
                rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(dataSource_.size()), 0));
                dataSource_.push_back(std::move(record));
            }
            updateData();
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
    if (loadType_ == 0) {
        // An arrived first page gives the list its rows, even when it holds
        // none; rows the list keeps of its own (pending publishes) go in now.
        hasDataSource_ = true;
        updateData();
        if (!dataSource_.empty()) {
            setZun_pullToRefreshEnabled(table, true);
            refreshTableView(start);
            zun_stopRefreshing(table);
            return;
        }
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

void ZUNVMRTListTableViewController::handleFailure(const std::string& message, std::int64_t) {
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
        ZUNProgressHUD::showErrorWithStatus(message.empty() ? std::string(kRefreshFailed) : message);
    } else {
        loadingView_->failed();
    }
}

void ZUNVMRTListTableViewController::refreshTableView(std::int64_t start) {
    ZUN_ASSERT_MAIN_THREAD();
    updateData();
    startCount_ = static_cast<std::int64_t>(dataSource_.size());
    auto table = tableView();
    table->reloadData();
    if (!dataSource_.empty())
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop, false);
    if (start == 0) loadingView_->hideAnimated(true, nullptr);
}

void ZUNVMRTListTableViewController::updateData() {
    calculateFrameOfTextViewAndCell();
}

void ZUNVMRTListTableViewController::calculateFrameOfTextViewAndCell() {
    const CGFloat width = view()->frame().size.width;
    for (const auto& record : dataSource_) record->calculateFrameWithWidth(width);
}

void ZUNVMRTListTableViewController::expandDisplayCell(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return;
    const auto& record = dataSource_[static_cast<std::size_t>(indexPath.row)];
    if (!record->cellFrame) return;
    record->cellFrame->displayMode = 1;
    tableView()->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
}

void ZUNVMRTListTableViewController::showDetailOfSkillWithModel(const std::shared_ptr<ZUNVMRTSkillItemModel>& item,
                                                                std::int64_t schoolId) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto skills = ZUNVMRTSkillDBModel::initWithSchoolId(schoolId)) skills->setDescStringOfSkill(item);
    auto detail = ZUNVMRTSkillDetailViewController::initWithSkillItemModel(item);
    zun_presentViewControllerWithBlurTransition(*this, detail, true, nullptr);
}

void ZUNVMRTListTableViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    auto table = tableView();
    std::vector<NSIndexPath> rows;
    for (const auto& cell : table->visibleCells()) {
        auto row = std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(cell);
        if (!row || !row->operationView() || row->operationView()->model() != model) continue;
        if (auto path = table->indexPathForCell(*cell)) rows.push_back(*path);
    }
    if (!rows.empty()) table->reloadRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
}

void ZUNVMRTListTableViewController::deleteLineupAction(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo();
    if (!info.is_object()) return;
    const auto found = info.find(ZUNVMRTDeletLineupIDKey);
    if (found == info.end() || !found->is_string()) return;
    const std::string identifier = found->get<std::string>();
    const auto it = std::find_if(dataSource_.begin(), dataSource_.end(),
                                 [&identifier](const auto& record) { return record->identifier == identifier; });
    if (it == dataSource_.end()) return;
    dataSource_.erase(it);
    tableView()->reloadData();
    if (dataSource_.empty()) showCustomEmptyLoadingView();
}

NSInteger ZUNVMRTListTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

CGFloat ZUNVMRTListTableViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= dataSource_.size()) return 0;
    const auto& frame = dataSource_[static_cast<std::size_t>(indexPath.row)]->cellFrame;
    if (!frame) return 0;
    return frame->displayMode != 0 ? frame->fullCellHeight : frame->cellHeight;
}

std::shared_ptr<UITableViewCell> ZUNVMRTListTableViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                       NSIndexPath indexPath) {
    auto cell = std::static_pointer_cast<ZUNVMRTListTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNVMRTListTableViewCell::kReuseIdentifier, indexPath));
    const auto& record = dataSource_.at(static_cast<std::size_t>(indexPath.row));
    auto list = self<ZUNVMRTListTableViewController>();
    std::weak_ptr<ZUNVMRTListTableViewController> weak = list;
    std::weak_ptr<ZUNVMRTListModel> weakRecord = record;
    cell->setCellExpandBlock([weak](const std::shared_ptr<ZUNVMRTListTableViewCell>& shown) {
        auto owner = weak.lock();
        if (!owner || !shown) return;
        if (auto path = owner->tableView()->indexPathForCell(*shown)) owner->expandDisplayCell(*path);
    });
    cell->setTouchHeader([weak, weakRecord] {
        auto owner = weak.lock();
        auto shown = weakRecord.lock();
        if (owner && shown && shown->player && shown->player->userId)
            gotoUserHomePageWithUid(owner, *shown->player->userId);
    });
    cell->userHeaderControl()->setAuthenticatedButtonTouchedBlock([weak, weakRecord] {
        auto owner = weak.lock();
        auto shown = weakRecord.lock();
        if (owner && shown) gotoPersonAuthenticationWithUserInfo(owner, shown->player);
    });
    cell->setDidTouchSkillItem([weak, weakRecord](const std::shared_ptr<ZUNVMRTSkillItemModel>& item) {
        auto owner = weak.lock();
        auto shown = weakRecord.lock();
        if (!owner || !shown) return;
        const std::int64_t school = shown->attribute && shown->attribute->school
                                        ? static_cast<std::int64_t>(shown->attribute->school->identifier)
                                        : 0;
        owner->showDetailOfSkillWithModel(item, school);
    });
    cell->setNeedOperationView(true);
    cell->setSelfView(record, true);
    cell->operationView()->setModel(record);
    cell->operationView()->setBelongToVC(list);
    cell->userHeaderControl()->publishDateLabel()->setHidden(false);
    cell->resendAndCancelView()->setHidden(true);
    cell->thisMaskView()->setHidden(true);
    return cell;
}

void ZUNVMRTListTableViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(tableView.cellForRowAtIndexPath(indexPath));
    if (!cell || !cell->operationView()) return;
    cell->operationView()->commentButtonClickAction(cell->operationView()->commentButton(), false);
}

void ZUNVMRTListTableViewController::didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->showMaskLayer();
}

void ZUNVMRTListTableViewController::didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    if (auto cell = std::dynamic_pointer_cast<ZUNVMRTListTableViewCell>(tableView.cellForRowAtIndexPath(indexPath)))
        cell->hideMaskLayer();
}
