#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNCommentButton.h"
#include "General/Controls/ZUNDateManager.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNKDLWLineupStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupCellParts.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupHeaderView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupSystemTableViewCell.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

CGFloat lineupScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The operation bar of either card.
std::shared_ptr<ZUNKDLWLineupOperationView> operationViewOfCell(const std::shared_ptr<UITableViewCell>& cell) {
    if (auto system = std::dynamic_pointer_cast<ZUNKDLWLineupSystemTableViewCell>(cell)) return system->operationView();
    if (auto player = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(cell))
        return player->operationView();
    return nullptr;
}

}  // namespace

ZUNKDLWLineupRaidersViewController::ZUNKDLWLineupRaidersViewController() = default;
ZUNKDLWLineupRaidersViewController::~ZUNKDLWLineupRaidersViewController() = default;

void ZUNKDLWLineupRaidersViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(
        "ZUNKDLWLineupRaidersViewController", [](const Json& arguments) -> std::shared_ptr<UIViewController> {
            auto page = std::make_shared<ZUNKDLWLineupRaidersViewController>();
            if (arguments.is_object() && arguments.contains("game_code") && arguments["game_code"].is_string())
                page->setGameId(arguments["game_code"].get<std::string>());
            return page;
        });
}

std::string ZUNKDLWLineupRaidersViewController::serverStringForType(std::uint64_t type) {
    switch (type) {
        case System:
            return "system";
        case Hotest:
            return "hotest";
        case Latest:
            return "latest";
        default:
            return "mine";
    }
}

std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& ZUNKDLWLineupRaidersViewController::listForType(std::uint64_t type) {
    switch (type) {
        case System:
            return systemLineupArray_;
        case Hotest:
            return hotestLineupArray_;
        case Latest:
            return latestLineupArray_;
        default:
            return myLineupArray_;
    }
}

const std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& ZUNKDLWLineupRaidersViewController::lineupArrayForType(
    std::uint64_t type) const {
    return const_cast<ZUNKDLWLineupRaidersViewController*>(this)->listForType(type);
}

// MARK: Opening

void ZUNKDLWLineupRaidersViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    tableView_ = std::make_shared<UITableView>(view()->bounds());
    view()->addSubview(tableView_);
    setupData();
    setupView();
}

void ZUNKDLWLineupRaidersViewController::setupData() {
    if (gameId_.empty()) {
        auto game = ZUNCurrentPlayerManager::manager()->currentGame();
        if (game && game->identifier) gameId_ = *game->identifier;
    }
    lineupRaidersUploadTasks_.clear();
    tableView_->registerClass(
        [](const std::string& id) {
            return ZUNKDLWLineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault, id);
        },
        ZUNKDLWLineupRaidersTableViewCell::kReuseIdentifier);
    tableView_->registerClass(
        [](const std::string& id) {
            return ZUNKDLWLineupSystemTableViewCell::initWithStyle(UITableViewCellStyleDefault, id);
        },
        ZUNKDLWLineupSystemTableViewCell::kReuseIdentifier);
    resetPaging();
    lineupModelArray_.clear();
    httpManager_ = ZUNHTTPInterfaceManager::manager();
    loginManager_ = ZUNLoginManager::manager();
    userInfoManager_ = ZUNUserInfoManager::manager();
    css_ = ZUNKDLWLineupStyleSheet::currentStyleSheet();
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNKDLWLineupRaidersViewController>()));

    auto defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->integerForKey(kFirstTimeKey) != 1) {
        type_ = System;
        defaults->setInteger(1, kFirstTimeKey);
    } else {
        type_ = Latest;
    }
    loadWithLoadingView();
}

void ZUNKDLWLineupRaidersViewController::setupView() {
    tableView_->setDataSource(
        std::static_pointer_cast<UITableViewDataSource>(self<ZUNKDLWLineupRaidersViewController>()));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self<ZUNKDLWLineupRaidersViewController>()));
    tableView_->setSeparatorStyle(0);
    tableView_->setBackgroundColor(css_->colorOfBackground());
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();

    segmentedControl_ =
        std::make_shared<ZUNUISegmentedControl>(std::vector<std::string>{"推荐阵容", "玩家布阵", "我的布阵"});
    segmentedControl_->setTintColor(UIColor::whiteColor());
    segmentedControl_->setSelectedSegmentIndex(type_ == System ? 0 : type_ == Mine ? 2 : 1);
    segmentedControl_->addTarget(nullptr, bindWeak(weak, &ZUNKDLWLineupRaidersViewController::changeLineupType),
                                 UIControlEventValueChanged);
    properNavigationItem(*this)->setTitleView(segmentedControl_);

    headerView_ =
        ZUNKDLWLineupHeaderView::initWithFrame(CGRectMake(0, 0, lineupScreenWidth(), css_->zunTabControlHeight()));
    headerView_->setSelectedIndex(type_ == Hotest ? 1 : 0);
    headerView_->setRefreshDataWithHotOrNew([weak](long index) {
        auto page = weak.lock();
        if (!page) return;
        page->type_ = index == 1 ? Hotest : Latest;
        if (!page->listForType(page->type_).empty()) {
            page->refreshTableView(page->startCount_);
        } else {
            page->resetPaging();
            page->getDataFromNetwork();
        }
    });

    const CGFloat side = css_->addButtonWidthHeight();
    addButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addButton_->setImage(UIImage::imageNamed("fab_add_normal"), UIControlStateNormal);
    addButton_->setImage(UIImage::imageNamed("fab_add_pressed"), UIControlStateHighlighted);
    addButton_->addTarget(nullptr, bindWeak(weak, &ZUNKDLWLineupRaidersViewController::addButtonClickAction),
                          UIControlEventTouchUpInside);
    addButton_->setFrame(CGRectMake((lineupScreenWidth() - side) / 2,
                                    UIScreen::mainScreen()->bounds().size.height - css_->addButtonBottomMargin() - side,
                                    side, side));
    view()->insertSubviewAboveSubview(addButton_, tableView_);

    zun_addPullToRefreshHandler(*tableView_, [weak] {
        if (auto page = weak.lock()) {
            page->resetPaging();
            page->getDataFromNetwork();
        }
    });
    zun_addInfiniteScrollingHandler(*tableView_, [weak] {
        if (auto page = weak.lock()) {
            page->loadType_ = 1;
            page->getDataFromNetwork();
        }
    });
    setZun_estimatedScreenHeightMutiplierPerBatch(*tableView_, 6);
}

void ZUNKDLWLineupRaidersViewController::resetPaging() {
    startCount_ = 0;
    loadType_ = 0;
}

void ZUNKDLWLineupRaidersViewController::loadWithLoadingView() {
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    loadingView_->showAnimated(true, bindWeak(weak, &ZUNKDLWLineupRaidersViewController::getDataFromNetwork));
}

// MARK: Loading

std::shared_ptr<ZUNKDLWLineupRaidersUploadTask> ZUNKDLWLineupRaidersViewController::taskForRecord(
    const ZUNLineupModel& record) const {
    if (!record.heroFormModel) return nullptr;
    for (const auto& task : lineupRaidersUploadTasks_)
        if (task->heroFormModel == record.heroFormModel) return task;
    return nullptr;
}

std::int64_t ZUNKDLWLineupRaidersViewController::nextPageStart() const {
    const auto& list = lineupArrayForType(type_);
    return std::count_if(list.begin(), list.end(), [this](const auto& record) { return !taskForRecord(*record); });
}

void ZUNKDLWLineupRaidersViewController::getDataFromNetwork() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t start = loadType_ == 1 ? nextPageStart() : 0;
    const Json parameters = {
        {"type", serverStringForType(type_)}, {"gameId", gameId_}, {"start", start}, {"span", kSpan}};
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    httpManager_->KDLWLineupsWithParameters(
        parameters,
        [weak, start](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            auto records =
                ZUNKDLWLineupModel::modelsFromJSONArray(response ? response->objectForKey("lineups") : Json());
            auto& table = *page->tableView_;
            if (!records.empty() || !page->lineupRaidersUploadTasks_.empty()) {
                setZun_pullToRefreshEnabled(table, true);
                zun_infiniteScrollingSetNormal(table);
                if (page->loadType_ == 0) {
                    page->listForType(page->type_) = records;
                    page->refreshTableView(start);
                    zun_stopRefreshing(table);
                } else {
                    std::vector<NSIndexPath> rows;
                    for (auto& record : records) {
                        rows.push_back(
                            NSIndexPath::indexPathForRow(static_cast<NSInteger>(page->lineupModelArray_.size()), 0));
                        page->lineupModelArray_.push_back(record);
                    }
                    page->listForType(page->type_) = page->lineupModelArray_;
                    page->updateData();
                    page->startCount_ = static_cast<std::int64_t>(page->lineupModelArray_.size());
                    table.insertRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
                    zun_infiniteScrollingSetNormal(table);
                }
                return;
            }
            if (!page->lineupModelArray_.empty()) {
                if (page->loadType_ == 0) {
                    zun_stopRefreshing(table);
                } else {
                    zun_infiniteScrollingReachEnd(table);
                }
                return;
            }
            setZun_pullToRefreshEnabled(table, false);
            page->showEmptyState();
            if (page->loadType_ == 0) {
                zun_stopRefreshing(table);
            } else {
                zun_infiniteScrollingSetNormal(table);
            }
        },
        [weak](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
            auto page = weak.lock();
            if (!page) return;
            auto& table = *page->tableView_;
            page->loadingView_->hide();
            if (page->loadType_ == 1) {
                zun_infiniteScrollingFailWithText(table, std::nullopt);
                return;
            }
            if (!page->lineupModelArray_.empty()) {
                zun_stopRefreshing(table);
                const auto message = failure ? failure->message() : std::nullopt;
                ZUNProgressHUD::showErrorWithStatus(message ? message : std::optional<std::string>("刷新失败"));
            } else {
                page->loadingView_->failed();
            }
        });
}

void ZUNKDLWLineupRaidersViewController::showEmptyState() {
    tableView_->reloadData();
    loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
    view()->bringSubviewToFront(addButton_);
}

void ZUNKDLWLineupRaidersViewController::refreshTableView(std::int64_t start) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak, start] {
        auto page = weak.lock();
        if (!page) return;
        page->lineupModelArray_ = page->listForType(page->type_);
        page->updateData();
        page->startCount_ = static_cast<std::int64_t>(page->lineupModelArray_.size());
        page->tableView_->reloadData();
        if (!page->lineupModelArray_.empty())
            page->tableView_->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPositionTop,
                                                     false);
        if (start == 0) page->loadingView_->hideAnimated(true, nullptr);
    });
}

void ZUNKDLWLineupRaidersViewController::updateData() {
    if (type_ == Mine) {
        for (const auto& task : lineupRaidersUploadTasks_) {
            const bool shown = std::any_of(lineupModelArray_.begin(), lineupModelArray_.end(), [&task](const auto& r) {
                return r->heroFormModel && r->heroFormModel == task->heroFormModel;
            });
            if (shown) continue;
            auto placeholder = std::make_shared<ZUNKDLWLineupModel>();
            placeholder->heroFormModel = task->heroFormModel;
            placeholder->lineupName = task->title;
            placeholder->lineupDesc = task->desc;
            placeholder->type = ZUNLineupTypeMine;
            placeholder->player = task->player;
            placeholder->time = task->sendTimeSeconds;
            lineupModelArray_.insert(lineupModelArray_.begin(), placeholder);
        }
    }
    const std::uint64_t recordType = type_ == System ? ZUNLineupTypeSystem
                                     : type_ == Mine ? ZUNLineupTypeMine
                                                     : ZUNLineupTypePlayer;
    const CGFloat width = view()->frame().size.width;
    for (const auto& record : lineupModelArray_) {
        record->type = recordType;
        record->calculateFrameWithWidth(width);
    }
}

// MARK: Table

NSInteger ZUNKDLWLineupRaidersViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(lineupModelArray_.size());
}

CGFloat ZUNKDLWLineupRaidersViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= lineupModelArray_.size()) return 0;
    const auto& frame = lineupModelArray_[static_cast<std::size_t>(indexPath.row)]->cellFrame;
    return frame ? frame->rowHeight() : 0;
}

CGFloat ZUNKDLWLineupRaidersViewController::heightForHeaderInSection(UITableView&, NSInteger) {
    return type_ == Hotest || type_ == Latest ? css_->zunTabControlHeight() : 0;
}

std::shared_ptr<UIView> ZUNKDLWLineupRaidersViewController::viewForHeaderInSection(UITableView&, NSInteger) {
    return type_ == Hotest || type_ == Latest ? std::static_pointer_cast<UIView>(headerView_) : nullptr;
}

std::shared_ptr<UITableViewCell> ZUNKDLWLineupRaidersViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    const auto& record = lineupModelArray_.at(static_cast<std::size_t>(indexPath.row));
    auto page = self<ZUNKDLWLineupRaidersViewController>();
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = page;
    std::weak_ptr<ZUNKDLWLineupModel> weakRecord = record;
    auto expand = [weak, weakRecord](const auto&) {
        auto owner = weak.lock();
        auto shown = weakRecord.lock();
        if (!owner || !shown) return;
        auto it = std::find(owner->lineupModelArray_.begin(), owner->lineupModelArray_.end(), shown);
        if (it == owner->lineupModelArray_.end()) return;
        owner->expandDisplayCell(
            NSIndexPath::indexPathForRow(static_cast<NSInteger>(it - owner->lineupModelArray_.begin()), 0));
    };
    if (record->type == ZUNLineupTypeSystem) {
        auto cell = std::static_pointer_cast<ZUNKDLWLineupSystemTableViewCell>(
            tableView.dequeueReusableCellWithIdentifier(ZUNKDLWLineupSystemTableViewCell::kReuseIdentifier));
        cell->setCellExpandBlock(expand);
        cell->setNeedOperationView(true);
        cell->setSelfView(record, true);
        cell->operationView()->setModel(record);
        cell->operationView()->setBelongToVC(page);
        zunSetupLineupFormationTouches(cell->heroFormView(), page);
        return cell;
    }
    auto cell = std::static_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNKDLWLineupRaidersTableViewCell::kReuseIdentifier));
    cell->setCellExpandBlock(expand);
    cell->setNeedOperationView(true);
    cell->setSelfView(record, true);
    cell->operationView()->setModel(record);
    cell->operationView()->setBelongToVC(page);
    zunSetupLineupFormationTouches(cell->heroFormView(), page);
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
    cell->setShowOperationActionSheetBlock([weak, weakRecord] {
        auto owner = weak.lock();
        auto shown = weakRecord.lock();
        if (!owner || !shown) return;
        owner->idForOperation_ = shown->identifier;
        auto sheet = std::make_shared<ZUNActionSheet>();
        std::weak_ptr<ZUNKDLWLineupRaidersViewController> weakOwner = owner;
        sheet->addButtonWithStyle(
            2, "删除", bindWeak(weakOwner, &ZUNKDLWLineupRaidersViewController::actionSheetClickedButtonAtIndex, 0));
        sheet->addButtonWithStyle(
            1, "取消", bindWeak(weakOwner, &ZUNKDLWLineupRaidersViewController::actionSheetClickedButtonAtIndex, 1));
        sheet->showInContainer(owner);
    });
    configureUploadState(cell, record);
    return cell;
}

void ZUNKDLWLineupRaidersViewController::configureUploadState(const std::shared_ptr<UITableViewCell>& tableCell,
                                                              const std::shared_ptr<ZUNKDLWLineupModel>& record) {
    auto cell = std::static_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(tableCell);
    auto task = taskForRecord(*record);
    auto dateLabel = cell->userHeaderControl()->publishDateLabel();
    const auto& toolbar = cell->resendAndCancelView();
    if (!task) {
        dateLabel->setHidden(false);
        cell->uploadingIndicator()->stopAnimating();
        toolbar->setHidden(true);
        cell->thisMaskView()->setHidden(true);
        return;
    }
    dateLabel->setHidden(true);
    if (task->state == ZUNKDLWLineupRaidersUploadTask::Uploading) {
        cell->uploadingIndicator()->startAnimating();
        cell->thisMaskView()->setHidden(true);
        if (task->taskFirstTimeUploadFlag) {
            toolbar->setHidden(true);
        } else {
            toolbar->setHidden(false);
            toolbar->setRetrying(true);
        }
        return;
    }
    cell->uploadingIndicator()->stopAnimating();
    toolbar->setHidden(false);
    toolbar->setRetrying(false);
    cell->thisMaskView()->setHidden(false);
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    std::weak_ptr<ZUNKDLWLineupRaidersUploadTask> weakTask = task;
    cell->setTouchRetryButtonBlock([weak, weakTask] {
        auto page = weak.lock();
        auto failed = weakTask.lock();
        if (page && failed) page->doUploadTask(failed);
    });
    cell->setTouchCancelButtonBlock([weak, weakTask] {
        auto page = weak.lock();
        auto failed = weakTask.lock();
        if (page && failed) page->cancelTask(failed);
    });
}

void ZUNKDLWLineupRaidersViewController::cancelTask(const std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>& task) {
    std::erase(lineupRaidersUploadTasks_, task);
    std::erase_if(lineupModelArray_, [&task](const auto& r) { return r->heroFormModel == task->heroFormModel; });
    updateData();
    if (lineupRaidersUploadTasks_.empty() && lineupModelArray_.empty() && type_ == Mine) {
        loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
        view()->bringSubviewToFront(addButton_);
    }
    tableView_->reloadData();
}

void ZUNKDLWLineupRaidersViewController::didSelectRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto bar = operationViewOfCell(tableView.cellForRowAtIndexPath(indexPath));
    if (bar) bar->commentButtonClickAction(bar->commentButton(), false);
}

void ZUNKDLWLineupRaidersViewController::didHighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    if (auto system = std::dynamic_pointer_cast<ZUNKDLWLineupSystemTableViewCell>(cell)) system->showMaskLayer();
    if (auto player = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(cell)) player->showMaskLayer();
}

void ZUNKDLWLineupRaidersViewController::didUnhighlightRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) {
    auto cell = tableView.cellForRowAtIndexPath(indexPath);
    if (auto system = std::dynamic_pointer_cast<ZUNKDLWLineupSystemTableViewCell>(cell)) system->hideMaskLayer();
    if (auto player = std::dynamic_pointer_cast<ZUNKDLWLineupRaidersTableViewCell>(cell)) player->hideMaskLayer();
}

void ZUNKDLWLineupRaidersViewController::expandDisplayCell(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= lineupModelArray_.size()) return;
    const auto& record = lineupModelArray_[static_cast<std::size_t>(indexPath.row)];
    if (record->cellFrame) record->cellFrame->displayMode = 1;
    tableView_->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
}

void ZUNKDLWLineupRaidersViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<NSIndexPath> rows;
    for (const auto& cell : tableView_->visibleCells()) {
        auto bar = operationViewOfCell(cell);
        if (!bar || bar->model() != model) continue;
        if (auto path = tableView_->indexPathForCell(*cell)) rows.push_back(*path);
    }
    if (!rows.empty()) tableView_->reloadRowsAtIndexPaths(rows, UITableViewRowAnimationNone);
}

// MARK: Switching lists

void ZUNKDLWLineupRaidersViewController::changeLineupType() {
    ZUN_ASSERT_MAIN_THREAD();
    tableView_->setContentOffset(tableView_->contentOffset(), false);
    const long index = segmentedControl_->selectedSegmentIndex();
    if (index == 0) {
        switchToList(System);
    } else if (index == 1) {
        type_ = Latest;
        headerView_->setSelectedIndex(0);
        switchToList(Latest);
    } else if (loginManager_->hasLogin()) {
        switchToList(Mine);
    } else {
        segmentedControl_->setSelectedSegmentIndex(type_ == System ? 0 : 1);
        std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
        loginManager_->presentLoginPopUpViewControllerFromViewController(
            self<UIViewController>(),
            [weak](const auto&...) {
                auto page = weak.lock();
                if (!page) return;
                page->type_ = Mine;
                page->resetAddButton();
                page->segmentedControl_->setSelectedSegmentIndex(2);
                page->changeLineupType();
            },
            nullptr);
        // The current list stays and goes on.
        if (!lineupModelArray_.empty()) {
            zun_infiniteScrollingSetNormal(*tableView_);
            refreshTableView(startCount_);
        } else {
            resetPaging();
            loadWithLoadingView();
        }
    }
}

void ZUNKDLWLineupRaidersViewController::switchToList(std::uint64_t type) {
    type_ = type;
    lineupModelArray_ = listForType(type);
    resetAddButton();
    if (!lineupModelArray_.empty()) {
        zun_infiniteScrollingSetNormal(*tableView_);
        refreshTableView(startCount_);
    } else {
        resetPaging();
        loadWithLoadingView();
    }
}

void ZUNKDLWLineupRaidersViewController::resetAddButton() {
    const CGFloat side = css_->addButtonWidthHeight();
    const CGRect bounds = view()->bounds();
    addButton_->setHidden(false);
    addButton_->setFrame(CGRectMake((bounds.size.width - side) / 2,
                                    bounds.size.height - css_->addButtonBottomMargin() - side, side, side));
}

// MARK: Add button

void ZUNKDLWLineupRaidersViewController::scrollViewWillBeginDragging(UIScrollView& scrollView) {
    lastPosition_ = scrollView.contentOffset().y;
}

void ZUNKDLWLineupRaidersViewController::scrollViewWillBeginDecelerating(UIScrollView& scrollView) {
    const double delta = scrollView.contentOffset().y - lastPosition_;
    if (std::fabs(delta) <= 50) return;
    addButton_->setHidden(false);
    const CGRect bounds = view()->bounds();
    const CGRect frame = addButton_->frame();
    const CGFloat side = frame.size.height;
    const CGFloat bottom = bounds.origin.y + bounds.size.height;
    auto button = addButton_;
    if (delta > 0 && frame.origin.y < bottom) {
        UIView::animateWithDuration(css_->addButtonDismissDuration(), [button, bottom, side] {
            CGPoint center = button->center();
            center.y = bottom + side / 2;
            button->setCenter(center);
        });
    } else if (delta < 0 && frame.origin.y >= bottom) {
        const CGFloat margin = css_->addButtonBottomMargin();
        UIView::animateWithDuration(css_->addButtonShowDuration(), [button, bottom, side, margin] {
            CGPoint center = button->center();
            center.y = bottom - side / 2 - margin;
            button->setCenter(center);
        });
    }
}

void ZUNKDLWLineupRaidersViewController::addButtonClickAction() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    auto pushPicking = [weak] {
        auto page = weak.lock();
        if (!page || !page->navigationController()) return;
        auto picking =
            ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNKDLWHeroFormPickingViewController", nullptr);
        if (!picking) return;
        picking->setHidesBottomBarWhenPushed(true);
        page->navigationController()->pushViewController(picking, true);
    };
    if (loginManager_->hasLogin()) {
        pushPicking();
        return;
    }
    loginManager_->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(), [pushPicking](const auto&...) { pushPicking(); }, nullptr);
}

// MARK: Publishing

void ZUNKDLWLineupRaidersViewController::uploadHeroFormModel(const std::shared_ptr<ZUNHeroFormModel>& heroFormModel,
                                                             const std::string& title, const std::string& description) {
    ZUN_ASSERT_MAIN_THREAD();
    auto task = std::make_shared<ZUNKDLWLineupRaidersUploadTask>();
    task->heroFormModel = heroFormModel;
    task->title = title;
    task->desc = description;
    task->taskFirstTimeUploadFlag = true;
    const double now = NSDate::date().timeIntervalSince1970() - ZUNDateManager::manager()->serverTimeOffset();
    task->sendTimeSeconds = static_cast<std::int64_t>(now);
    task->player = userInfoManager_->userInfo();
    lineupRaidersUploadTasks_.push_back(task);
    updateData();
    doUploadTask(task);
    segmentedControl_->setSelectedSegmentIndex(2);
    changeLineupType();
}

void ZUNKDLWLineupRaidersViewController::doUploadTask(const std::shared_ptr<ZUNKDLWLineupRaidersUploadTask>& task) {
    ZUN_ASSERT_MAIN_THREAD();
    task->state = ZUNKDLWLineupRaidersUploadTask::Uploading;
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    const Json slots = task->heroFormModel ? task->heroFormModel->lineup() : Json::array();
    httpManager_->uploadKDLWHeroLineup(
        slots, task->title, task->desc,
        [weak, task](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
            auto page = weak.lock();
            if (!page) return;
            std::erase(page->lineupRaidersUploadTasks_, task);
            page->resetPaging();
            page->getDataFromNetwork();
        },
        [weak, task](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            task->state = ZUNKDLWLineupRaidersUploadTask::Failed;
            task->taskFirstTimeUploadFlag = false;
            auto page = weak.lock();
            if (!page) return;
            page->updateData();
            page->tableView_->reloadData();
        });
}

// MARK: Deleting

void ZUNKDLWLineupRaidersViewController::actionSheetClickedButtonAtIndex(long buttonIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    if (buttonIndex != 0) return;
    const std::string lineupId = idForOperation_;
    std::weak_ptr<ZUNKDLWLineupRaidersViewController> weak = self<ZUNKDLWLineupRaidersViewController>();
    httpManager_->KDLWDeleteLineupWithParameter(
        Json{{"game_id", gameId_}, {"lineup_id", lineupId}},
        bindWeak(weak, &ZUNKDLWLineupRaidersViewController::deleteLineupWithId, lineupId),
        [](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
            ZUNProgressHUD::showErrorWithStatus(std::optional<std::string>("删除失败"));
        });
}

void ZUNKDLWLineupRaidersViewController::deleteLineupWithId(const std::string& lineupId) {
    auto dropFirst = [&lineupId](std::vector<std::shared_ptr<ZUNKDLWLineupModel>>& list) -> std::optional<std::size_t> {
        auto it =
            std::find_if(list.begin(), list.end(), [&lineupId](const auto& r) { return r->identifier == lineupId; });
        if (it == list.end()) return std::nullopt;
        const auto index = static_cast<std::size_t>(it - list.begin());
        list.erase(it);
        return index;
    };
    dropFirst(myLineupArray_);
    dropFirst(latestLineupArray_);
    dropFirst(hotestLineupArray_);
    if (auto row = dropFirst(lineupModelArray_)) {
        tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), 0)},
                                           UITableViewRowAnimationAutomatic);
    }
    if (lineupModelArray_.empty()) {
        loadingView_->emptyWithTitle(std::string(kEmptyTitle), std::nullopt);
        view()->bringSubviewToFront(addButton_);
        tableView_->reloadData();
    }
}

void ZUNKDLWLineupRaidersViewController::loadingViewDidTap(ZUNLoadingView& view) {
    if (&view != loadingView_.get()) return;
    loadWithLoadingView();
}
