#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingListTableViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/Loading/UIScrollView+ZUNPullToRefresh.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Presents/FlowerRanking/ZUNPresentFlowerRankingTableViewCell.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerRankingListModel.h"

namespace {

ZUNPresentStyleSheet* listSheet() {
    return ZUNPresentStyleSheet::currentStyleSheet();
}

std::optional<std::string> personStatus() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info ? info->personAuthenticationStatus : std::nullopt;
}

bool loggedIn() {
    return ZUNLoginManager::manager()->hasLogin();
}

// Text in H4 and the dark text colour; numbers in the same font in red.
class StandingText {
public:
    StandingText() : text_(std::make_shared<NSMutableAttributedString>()) {}
    StandingText& plain(const std::string& part) {
        const auto css = listSheet();
        text_->appendAttributedString(NSAttributedString(
            part, {{NSFontAttributeName, css->fontOfH4()}, {NSForegroundColorAttributeName, css->colorOfDarkText()}}));
        return *this;
    }
    StandingText& number(std::int64_t value) {
        const auto css = listSheet();
        text_->appendAttributedString(NSAttributedString(
            std::to_string(value),
            {{NSFontAttributeName, css->fontOfH4()}, {NSForegroundColorAttributeName, css->colorOfRedTint()}}));
        return *this;
    }
    std::shared_ptr<NSAttributedString> text() const { return text_; }

private:
    std::shared_ptr<NSMutableAttributedString> text_;
};

}  // namespace

ZUNPresentFlowerRankingListTableViewController::ZUNPresentFlowerRankingListTableViewController(
    std::string category, std::optional<Params> params)
    : category_(std::move(category)), initialParams_(std::move(params)) {}

ZUNPresentFlowerRankingListTableViewController::~ZUNPresentFlowerRankingListTableViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNPresentFlowerRankingListTableViewController>
ZUNPresentFlowerRankingListTableViewController::initWithCategory(const std::string& category,
                                                                 const std::optional<Params>& params) {
    return std::make_shared<ZUNPresentFlowerRankingListTableViewController>(category, params);
}

std::optional<ZUNPresentFlowerRankingListTableViewController::Params>
ZUNPresentFlowerRankingListTableViewController::params() const {
    if (model_) return model_->currentParamValues();
    return initialParams_;
}

void ZUNPresentFlowerRankingListTableViewController::setTopInset(double inset) {
    if (inset == topInset_) return;
    topInset_ = inset;
    if (isViewLoaded()) view()->setNeedsLayout();
}

bool ZUNPresentFlowerRankingListTableViewController::targetForCategory(const std::string& category,
                                                                       const std::optional<Params>& asked) const {
    if (category != category_) return false;
    const auto own = params();
    const bool askedEmpty = !asked || asked->empty();
    const bool ownEmpty = !own || own->empty();
    if (asked && own && *asked == *own) return true;
    if (askedEmpty && ownEmpty) return true;
    if (!askedEmpty) return false;
    return !asked && !initialParams_;
}

// MARK: View

void ZUNPresentFlowerRankingListTableViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<ZUNPresentFlowerRankingListTableViewController>(), [weakSelf](const auto&, const auto&) {
            auto list = weakSelf.lock();
            if (!list) return;
            if (list->loadingView_->status() == ZUNLoadingView::Empty && !list->loadingView_->isHidden())
                list->loadingViewEmpty();
            dispatch_async(dispatch_get_main_queue(),
                           bindWeak(weakSelf, &ZUNPresentFlowerRankingListTableViewController::loadData));
        });
    NSNotificationCenter::defaultCenter()->addObserver(
        self<ZUNPresentFlowerRankingListTableViewController>(),
        &ZUNPresentFlowerRankingListTableViewController::flowerSendingFailed,
        ZUNPresentManager::kFlowerSendingFailedNotification);
    loadData();
}

void ZUNPresentFlowerRankingListTableViewController::createComponents() {
    const auto css = listSheet();
    tableView_ = std::make_shared<ZUNUITableView>(view()->bounds());
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    tableView_->setDataSource(self<ZUNPresentFlowerRankingListTableViewController>());
    tableView_->setDelegate(self<ZUNPresentFlowerRankingListTableViewController>());
    tableView_->setRowHeight(css->flowerRankingListCellHeight());
    tableView_->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    tableView_->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    tableView_->setTableFooterView(std::make_shared<UIView>());
    tableView_->registerClass<ZUNPresentFlowerRankingTableViewCell>(
        ZUNPresentFlowerRankingTableViewCell::kReuseIdentifier);
    view()->addSubview(tableView_);
    loadingView_ = ZUNLoadingView::initWithFrame(UIScreen::mainScreen()->bounds(), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNLoadingViewDelegate>()));
    updateTableViewContentInsets();
    userInfoView_ = std::make_shared<ZUNPresentFlowerRankingUserInfoView>(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, css->flowerRankingUserInfoViewHeight()));
}

void ZUNPresentFlowerRankingListTableViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    if (!tableView_) return;
    if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, animated);
}

void ZUNPresentFlowerRankingListTableViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    updateTableViewContentInsets();
}

void ZUNPresentFlowerRankingListTableViewController::updateTableViewContentInsets() {
    if (!tableView_) return;
    adjustTopContentInset(*tableView_, topInset_);
    UIEdgeInsets indicator = tableView_->contentInset();
    indicator.bottom = 0;
    tableView_->setScrollIndicatorInsets(indicator);
}

void ZUNPresentFlowerRankingListTableViewController::reloadData() {
    if (tableView_) tableView_->reloadData();
}

// MARK: Requests

void ZUNPresentFlowerRankingListTableViewController::requestPage(
    NSInteger start, std::function<void(std::shared_ptr<ZUNPresentFlowerRankingListModel>)> done,
    std::function<void()> failed, bool withLoadingHooks) {
    auto manager = ZUNHTTPInterfaceManager::manager();
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    if (withLoadingHooks) {
        manager->loadingStart = [weakSelf] {
            if (auto list = weakSelf.lock()) list->loadingView_->showAnimated(false, nullptr);
        };
        manager->loadingEnd = [weakSelf] {
            if (auto list = weakSelf.lock()) list->loadingView_->hide();
        };
    }
    Json query = Json::object();
    if (auto values = params())
        for (const auto& [name, value] : *values) query[name] = value;
    manager->flowerRankingWithCategory(
        category_, query, NSMakeRange(static_cast<NSUInteger>(start), kPageSpan),
        [done, failed](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto model =
                ZUNPresentFlowerRankingListModel::modelFromJSON(response ? response->responseObject() : Json());
            if (model) {
                done(std::move(model));
            } else {
                failed();
            }
        },
        [failed](const auto&) { failed(); });
}

void ZUNPresentFlowerRankingListTableViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    requestPage(
        0,
        [weakSelf](std::shared_ptr<ZUNPresentFlowerRankingListModel> answer) {
            auto list = weakSelf.lock();
            if (!list) return;
            const bool hasRecords = !answer->board().empty();
            if (list->model_) {
                list->model_->place = answer->place;
                list->model_->total = answer->total;
            } else {
                list->model_ = answer;
            }
            list->tableView_->reloadData();
            if (hasRecords) {
                list->installPagingHandlers();
            } else {
                list->loadingViewEmpty();
            }
            list->updateUserInfoView();
            if (list->dataReceivedBlock) list->dataReceivedBlock(list->model_);
        },
        [weakSelf] {
            if (auto list = weakSelf.lock()) list->loadingView_->failed();
        },
        true);
}

void ZUNPresentFlowerRankingListTableViewController::installPagingHandlers() {
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    zun_addInfiniteScrollingHandler(*tableView_,
                                    bindWeak(weakSelf, &ZUNPresentFlowerRankingListTableViewController::loadMoreData));
    zun_addPullToRefreshHandler(*tableView_,
                                bindWeak(weakSelf, &ZUNPresentFlowerRankingListTableViewController::refreshData));
}

void ZUNPresentFlowerRankingListTableViewController::refreshData() {
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    requestPage(
        0,
        [weakSelf](std::shared_ptr<ZUNPresentFlowerRankingListModel> answer) {
            auto list = weakSelf.lock();
            if (!list) return;
            list->model_ = answer;
            list->raisedFlowers_.clear();
            list->tableView_->reloadData();
            zun_infiniteScrollingSetNormal(*list->tableView_);
            if (answer->board().empty()) list->loadingViewEmpty();
            list->updateUserInfoView();
            zun_stopRefreshing(*list->tableView_);
        },
        [weakSelf] {
            if (auto list = weakSelf.lock()) zun_stopRefreshing(*list->tableView_);
        },
        false);
}

void ZUNPresentFlowerRankingListTableViewController::loadMoreData() {
    const NSInteger start = model_ ? static_cast<NSInteger>(model_->board().size()) : 0;
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    requestPage(
        start,
        [weakSelf](std::shared_ptr<ZUNPresentFlowerRankingListModel> answer) {
            auto list = weakSelf.lock();
            if (!list) return;
            if (answer->board().empty() || !list->model_) {
                zun_infiniteScrollingReachEnd(*list->tableView_);
                return;
            }
            const std::size_t old = list->model_->board().size();
            list->model_->mergeBoard(*answer);
            std::vector<NSIndexPath> rows;
            for (std::size_t row = old; row < list->model_->board().size(); ++row)
                rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0));
            list->tableView_->insertRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
            zun_infiniteScrollingSetNormal(*list->tableView_);
        },
        [weakSelf] {
            if (auto list = weakSelf.lock()) zun_infiniteScrollingFailWithText(*list->tableView_, std::nullopt);
        },
        false);
}

// MARK: Header, empty state, verification

void ZUNPresentFlowerRankingListTableViewController::updateUserInfoView() {
    if (!userInfoView_) return;
    const auto status = personStatus();
    const std::int64_t total = model_ ? model_->total : 0;
    const std::int64_t place = model_ ? model_->place : 0;
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    if (!loggedIn() || !ZUNUserInfoManager::manager()->userInfo()) {
        userInfoView_->setTitle(StandingText().plain(kLoginTitle).text());
        userInfoView_->setButtonTitle(std::string(kLoginButtonTitle));
        userInfoView_->buttonTouchedBlock = [weakSelf] {
            auto list = weakSelf.lock();
            if (!list) return;
            ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
                [weakSelf] {
                    if (auto later = weakSelf.lock()) later->tableView_->setTableHeaderView(nullptr);
                },
                list);
        };
    } else if (status == "init") {
        userInfoView_->setTitle(StandingText().plain(kReviewingTitle).text());
        userInfoView_->setButtonTitle(std::nullopt);
        userInfoView_->buttonTouchedBlock = nullptr;
    } else if (status == "pass") {
        StandingText text;
        text.plain("已获").number(total);
        if (place >= 1) {
            text.plain("朵鲜花，第").number(place).plain("名");
        } else {
            text.plain("朵鲜花，登榜尚未成功");
        }
        userInfoView_->setTitle(text.text());
        userInfoView_->setButtonTitle(std::nullopt);
        userInfoView_->buttonTouchedBlock = nullptr;
    } else {
        userInfoView_->setTitle(StandingText().plain(kVerifyTitle).text());
        userInfoView_->setButtonTitle(std::string(kVerifyButtonTitle));
        userInfoView_->buttonTouchedBlock =
            bindWeak(weakSelf, &ZUNPresentFlowerRankingListTableViewController::beginAuthentication);
    }
    tableView_->setTableHeaderView(userInfoView_);
}

void ZUNPresentFlowerRankingListTableViewController::loadingViewEmpty() {
    const auto status = personStatus();
    const bool in = loggedIn();
    std::optional<std::string> subtitle;
    bool buttonHidden = false;
    if (in && status == "init") {
        subtitle = std::string(kEmptyReviewingSubtitle);
        buttonHidden = true;
    } else if (in && status == "pass") {
        buttonHidden = true;
    }
    loadingView_->emptyWithTitle(std::string(kEmptyTitle), subtitle, UIImage::imageNamed("loadingEmpty"), buttonHidden);
    if (!buttonHidden) {
        loadingView_->button()->setTitle(std::string(kEmptyButtonTitle), UIControlStateNormal);
        loadingView_->button()->sizeToFit();
    }
}

void ZUNPresentFlowerRankingListTableViewController::loadingViewDidTap(ZUNLoadingView& loadingView) {
    if (loadingView.status() != ZUNLoadingView::Failed) return;
    loadingView.hide();
    loadData();
}

void ZUNPresentFlowerRankingListTableViewController::loadingViewClickButton(ZUNLoadingView& loadingView, UIButton&) {
    if (loadingView.status() == ZUNLoadingView::Empty) beginAuthentication();
}

void ZUNPresentFlowerRankingListTableViewController::beginAuthentication() {
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    auto step = [weakSelf] {
        auto list = weakSelf.lock();
        if (!list) return;
        const auto status = personStatus();
        if (status == "pass" || status == "init") return;
        gotoPersonAuthenticationWithUserInfo(list, ZUNUserInfoManager::manager()->userInfo());
    };
    if (loggedIn()) {
        step();
        return;
    }
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<ZUNPresentFlowerRankingListTableViewController>(),
        [weakSelf, step](const auto&, const auto&) {
            if (auto list = weakSelf.lock()) list->loadingViewEmpty();
            step();
        },
        nullptr);
}

// MARK: Sending

bool ZUNPresentFlowerRankingListTableViewController::canSend() const {
    if (!loggedIn()) return true;
    return ZUNPresentManager::manager()->flowerCount() > 0;
}

std::optional<std::string> ZUNPresentFlowerRankingListTableViewController::currentUserId() const {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    return info ? info->userId : std::nullopt;
}

void ZUNPresentFlowerRankingListTableViewController::sendFlowerFromRecord(
    const std::shared_ptr<ZUNPresentFlowerModel>& record) {
    ZUN_ASSERT_MAIN_THREAD();
    FlurryWrapper::logSendFlowerAtPresentFlowerRankingList();
    GaugewellWrapper::logSendFlowerAtPresentFlowerRankingList();
    if (loggedIn()) {
        sendStep(record, true);
        return;
    }
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(
        self<ZUNPresentFlowerRankingListTableViewController>(),
        [weakSelf, record](const auto&, const auto&) {
            auto list = weakSelf.lock();
            if (!list) return;
            list->updateCells();
            list->sendStep(record, false);
        },
        nullptr);
}

void ZUNPresentFlowerRankingListTableViewController::sendStep(const std::shared_ptr<ZUNPresentFlowerModel>& record,
                                                              bool animated) {
    const auto receiver = record && record->user ? record->user->userId : std::nullopt;
    if (!receiver || receiver == currentUserId()) return;
    const bool sent = ZUNPresentManager::manager()->sendFlowerToUser(*receiver);
    if (!canSend()) updateCells();
    if (!sent) return;
    if (auto index = indexOfRecord(record)) {
        raisedFlowers_[*receiver] += 1;
        increaseFlowerCountForModelAtIndex(*index, 1, animated);
    }
}

std::optional<std::size_t> ZUNPresentFlowerRankingListTableViewController::indexOfRecord(
    const std::shared_ptr<ZUNPresentFlowerModel>& record) const {
    if (!model_ || !record) return std::nullopt;
    const auto& board = model_->board();
    for (std::size_t i = 0; i < board.size(); ++i)
        if (board[i] == record || board[i]->isEqual(*record)) return i;
    return std::nullopt;
}

void ZUNPresentFlowerRankingListTableViewController::flowerSendingFailed(const NSNotification& notification) {
    const Json& info = notification.userInfo();
    if (!info.is_object() || !model_) return;
    const auto found = info.find(ZUNPresentManager::kFlowerSendingFailedReceiverKey);
    if (found == info.end() || !found->is_string()) return;
    const std::string receiver = found->get<std::string>();
    auto raised = raisedFlowers_.find(receiver);
    if (raised == raisedFlowers_.end() || raised->second <= 0) return;
    raised->second -= 1;
    const auto& board = model_->board();
    for (std::size_t i = 0; i < board.size(); ++i) {
        if (board[i]->user && board[i]->user->userId == receiver) {
            increaseFlowerCountForModelAtIndex(i, -1, false);
            break;
        }
    }
    // The giver has the flower back.
    updateCells();
}

void ZUNPresentFlowerRankingListTableViewController::increaseFlowerCountForModelAtIndex(std::size_t a,
                                                                                        std::int64_t increment,
                                                                                        bool animated) {
    if (!model_ || a >= model_->board().size()) return;
    auto board = model_->board();
    auto record = board[a];
    const std::int64_t d = record->count;
    record->count += increment;
    board.erase(board.begin() + static_cast<std::ptrdiff_t>(a));
    // After the last record whose count is at least the new one.
    const auto insertAt = std::upper_bound(board.begin(), board.end(), record->count,
                                           [](std::int64_t count, const auto& other) { return count > other->count; });
    const std::size_t f = static_cast<std::size_t>(insertAt - board.begin());
    board.insert(insertAt, record);

    if (increment < 0) {
        // A flower given back: the row goes down again; every place is
        // numbered afresh.
        model_->setBoard(board);
        if (tableView_) tableView_->reloadData();
        return;
    }
    std::vector<NSIndexPath> remembered;
    for (std::size_t h = f; h < board.size(); ++h) {
        auto& entry = *board[h];
        if (entry.count < d) break;
        std::int64_t place = entry.ranking;
        if (h == 0) {
            place = 1;
        } else if (entry.count < board[h - 1]->count) {
            place = static_cast<std::int64_t>(h) + 1;
        } else {
            place = board[h - 1]->ranking;
        }
        if (place != entry.ranking) {
            entry.ranking = place;
            if (h != f) remembered.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(h), 0));
        }
    }
    if (!tableView_) return;
    if (!animated) {
        if (f != a) model_->setBoard(board);
        tableView_->reloadData();
        return;
    }
    const auto rowF = NSIndexPath::indexPathForRow(static_cast<NSInteger>(f), 0);
    if (f != a) {
        model_->setBoard(board);
        tableView_->moveRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(a), 0), rowF);
        tableView_->scrollToRowAtIndexPath(rowF, UITableViewScrollPositionNone, true);
    }
    if (auto cell =
            std::dynamic_pointer_cast<ZUNPresentFlowerRankingTableViewCell>(tableView_->cellForRowAtIndexPath(rowF))) {
        cell->updateAnimatedWithData(record);
    } else if (f != a) {
        remembered.push_back(rowF);
    }
    updateCellsAtIndexPaths(remembered);
}

void ZUNPresentFlowerRankingListTableViewController::updateCells() {
    if (!tableView_) return;
    const bool send = canSend();
    for (const auto& visible : tableView_->visibleCells()) {
        auto cell = std::dynamic_pointer_cast<ZUNPresentFlowerRankingTableViewCell>(visible);
        if (!cell) continue;
        auto path = tableView_->indexPathForCell(*cell);
        if (!path) continue;
        auto record = modelForIndexPath(*path);
        if (!record) continue;
        const bool own = record->user && record->user->userId && record->user->userId == currentUserId();
        cell->setData(record, !own, send);
    }
}

void ZUNPresentFlowerRankingListTableViewController::updateCellsAtIndexPaths(const std::vector<NSIndexPath>& paths) {
    if (!tableView_ || paths.empty()) return;
    const bool send = canSend();
    std::vector<NSIndexPath> offScreen;
    for (const auto& path : paths) {
        auto record = modelForIndexPath(path);
        auto cell =
            std::dynamic_pointer_cast<ZUNPresentFlowerRankingTableViewCell>(tableView_->cellForRowAtIndexPath(path));
        if (cell && record) {
            const bool own = record->user && record->user->userId && record->user->userId == currentUserId();
            cell->setData(record, !own, send);
        } else {
            offScreen.push_back(path);
        }
    }
    if (!offScreen.empty()) tableView_->reloadRowsAtIndexPaths(offScreen, UITableViewRowAnimationNone);
}

std::shared_ptr<ZUNPresentFlowerModel> ZUNPresentFlowerRankingListTableViewController::modelForIndexPath(
    NSIndexPath indexPath) const {
    if (!model_ || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= model_->board().size())
        return nullptr;
    return model_->board()[static_cast<std::size_t>(indexPath.row)];
}

// MARK: Table

NSInteger ZUNPresentFlowerRankingListTableViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return model_ ? static_cast<NSInteger>(model_->board().size()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNPresentFlowerRankingListTableViewController::cellForRowAtIndexPath(
    UITableView& tableView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPresentFlowerRankingTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNPresentFlowerRankingTableViewCell::kReuseIdentifier, indexPath));
    auto record = modelForIndexPath(indexPath);
    if (!cell || !record) return cell;
    const auto me = currentUserId();
    const bool own = record->user && record->user->userId && me && record->user->userId == me;
    cell->setData(record, !own, canSend());
    std::weak_ptr<ZUNPresentFlowerRankingListTableViewController> weakSelf =
        self<ZUNPresentFlowerRankingListTableViewController>();
    cell->sendButtonTouchedBlock =
        bindWeak(weakSelf, &ZUNPresentFlowerRankingListTableViewController::sendFlowerFromRecord, record);
    return cell;
}

void ZUNPresentFlowerRankingListTableViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    auto record = modelForIndexPath(indexPath);
    if (!record || !record->user || !record->user->userId) return;
    gotoUserHomePageWithUid(self<ZUNPresentFlowerRankingListTableViewController>(), *record->user->userId, true);
    FlurryWrapper::logUserHomepageFromPresentFlowerRankingList();
    GaugewellWrapper::logUserHomepageFromPresentFlowerRankingList();
}
