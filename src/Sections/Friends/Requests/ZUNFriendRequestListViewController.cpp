#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/Manager/ZUNFriendRequestModel.h"
#include "Sections/Friends/Requests/ZUNFriendRequestTableViewCell.h"
#include "Sections/Shared/Friends/Relations/ZUNFriendRelations.h"

namespace {

constexpr const char* kFriendRequestCellIdentifier = "ZUNFriendRequestTableViewCell";
constexpr const char* kFriendRequestFindFriendScreen = "ZUNFindFriendViewController";
constexpr const char* kFriendRequestEntryCardScreen = "ZUNFindFriendEntryViewController";
constexpr double kFriendRequestFadeDuration = 0.25;

std::vector<NSIndexPath> friendRequestIndexPaths(const std::vector<std::size_t>& rows) {
    std::vector<NSIndexPath> paths;
    for (const auto row : rows) paths.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0));
    return paths;
}

}  // namespace

ZUNFriendRequestListViewController::ZUNFriendRequestListViewController() = default;

ZUNFriendRequestListViewController::~ZUNFriendRequestListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNFriendRequestListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNFriendRequestListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNFriendRequestListViewController>();
                                      });
}

void ZUNFriendRequestListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto self = this->self<ZUNFriendRequestListViewController>();
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self;
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    setTitle(std::string("新的朋友"));

    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->registerClass<ZUNFriendRequestTableViewCell>(kFriendRequestCellIdentifier);
    tableView_->setDelegate(self);
    tableView_->setDataSource(self);
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    tableView_->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    tableView_->setRowHeight(css->friendListAvatarSize() + 2 * css->lengthOfGlobalLeftRightMargin());
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    tableView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    view()->addSubview(tableView_);

    const CGRect screen = UIScreen::mainScreen()->bounds();
    loadingView_ = ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.size.width, screen.size.height), view(),
                                                 std::weak_ptr<ZUNLoadingViewDelegate>(self));
    bindPager();

    navigationItem()->setRightBarButtonItem(ZUNUINavigationController::createItemWithNormalImageName(
        "btn_seekfriend_normal", "btn_seekfriend_pressed",
        bindWeak(weak, &ZUNFriendRequestListViewController::findFriendBarButtonItemTouched)));

    setupUI();

    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &ZUNFriendRequestListViewController::friendRequestListUpdateNotification,
                        ZUNFriendRequestListUpdateNotification, friendRequestListNotificationSender());
    center->addObserver(self, &ZUNFriendRequestListViewController::friendUpdateNotification,
                        ZUNFriendListChangedRemoteNotificationName);
}

void ZUNFriendRequestListViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    for (const auto& indexPath : tableView_->indexPathsForSelectedRows()) {
        tableView_->deselectRowAtIndexPath(indexPath, animated);
    }
}

void ZUNFriendRequestListViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    updateVersionIfAtTop();
}

void ZUNFriendRequestListViewController::bindPager() {
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    pager_->loadingStarted = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->showAnimated(true, nullptr);
    };
    pager_->loadingEnded = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->hideAnimated(true, nullptr);
    };
    pager_->firstPageLoaded = bindWeak(weak, &ZUNFriendRequestListViewController::firstPageLoaded);
    pager_->firstPageFailed = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->failed();
    };
    pager_->nextPageLoaded = bindWeak(weak, &ZUNFriendRequestListViewController::nextPageLoaded);
    pager_->nextPageFailed = [weak] {
        auto screen = weak.lock();
        if (!screen) return;
        auto& footer = *infiniteScrollingView(*screen->tableView_);
        footer.setTextForFailure(std::nullopt);
        footer.setState(ZUNInfiniteScrollingView::Failed);
    };
    pager_->headUpdated = bindWeak(weak, &ZUNFriendRequestListViewController::headUpdated);
    pager_->targetVersionChanged = bindWeak(weak, &ZUNFriendRequestListViewController::updateVersionIfAtTop);
    pager_->acceptEnded = bindWeak(weak, &ZUNFriendRequestListViewController::acceptEnded);
}

void ZUNFriendRequestListViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    pager_->loadFirstPage();
}

void ZUNFriendRequestListViewController::firstPageLoaded(const ZUNFriendRequestPager::Page& page) {
    if (page.received == 0) {
        updateFindFriendEntryIfNeeded();
        return;
    }
    tableView_->reloadData();
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    zun_addInfiniteScrollingHandler(*tableView_, bindWeak(weak, &ZUNFriendRequestListViewController::loadMore));
}

void ZUNFriendRequestListViewController::loadMore() {
    ZUN_ASSERT_MAIN_THREAD();
    pager_->loadNextPage();
}

void ZUNFriendRequestListViewController::nextPageLoaded(const ZUNFriendRequestPager::Page& page) {
    auto& footer = *infiniteScrollingView(*tableView_);
    if (page.received > 0) {
        if (!page.addedRows.empty()) {
            tableView_->beginUpdates();
            tableView_->insertRowsAtIndexPaths(friendRequestIndexPaths(page.addedRows),
                                               UITableViewRowAnimationAutomatic);
            tableView_->endUpdates();
        }
        footer.setState(ZUNInfiniteScrollingView::Normal);
    } else {
        footer.setState(ZUNInfiniteScrollingView::NoMoreData);
    }
    updateFindFriendEntryIfNeeded();
}

void ZUNFriendRequestListViewController::update() {
    ZUN_ASSERT_MAIN_THREAD();
    pager_->updateHead();
}

void ZUNFriendRequestListViewController::headUpdated() {
    if (!tableView_) return;
    // Keep what the user sees where it was.
    auto& table = *tableView_;
    const CGFloat oldHeight = table.contentSize().height;
    const CGPoint offset = table.contentOffset();
    table.reloadData();
    table.layoutIfNeeded();
    const CGFloat newHeight = table.contentSize().height;
    const CGFloat y = std::min(maximumYContentOffset(table),
                               std::max(minimumYContentOffset(table), offset.y + newHeight - oldHeight));
    table.setContentOffset(CGPointMake(offset.x, y));
    updateFindFriendEntryIfNeeded();
}

std::vector<NSIndexPath> ZUNFriendRequestListViewController::appendData(
    const std::vector<std::shared_ptr<ZUNFriendRequestModel>>& requests) {
    ZUN_ASSERT_MAIN_THREAD();
    return friendRequestIndexPaths(pager_->appendRequests(requests));
}

void ZUNFriendRequestListViewController::updateVersionIfAtTop() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& target = pager_->targetVersion();
    if (!isViewLoaded() || !tableView_ || !target || target->empty()) return;
    if (tableView_->contentOffset().y > minimumYContentOffset(*tableView_)) return;
    pager_->storeTargetVersion();
}

void ZUNFriendRequestListViewController::updateFindFriendEntryIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pager_->requests().empty()) {
        tableView_->setHidden(false);
        if (auto card = findFriendEntryViewController_) {
            UIView::animateWithDuration(kFriendRequestFadeDuration, [card] { card->view()->setAlpha(0); });
        }
        return;
    }
    tableView_->setHidden(true);
    if (!findFriendEntryViewController_) {
        findFriendEntryViewController_ = ZUNUnavailableScreenViewController::screenOrUnavailable(
            kFriendRequestEntryCardScreen, Json{{"darkStyle", false}, {"from", "iOS_no_friend_nor_chat"}});
        if (!findFriendEntryViewController_) return;
        addChildViewController(findFriendEntryViewController_);
        const auto card = findFriendEntryViewController_->view();
        const CGFloat height = ZUNFriendStyleSheet::currentStyleSheet()->findFriendEntryIntrinsicHeight();
        const CGRect bounds = view()->bounds();
        card->setFrame(CGRectMake(0, (bounds.size.height - height) / 2, bounds.size.width, height));
        card->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin |
                                  UIViewAutoresizingFlexibleBottomMargin);
        card->setAlpha(0);
        view()->addSubview(card);
        findFriendEntryViewController_->didMoveToParentViewController(self<ZUNFriendRequestListViewController>());
    }
    auto card = findFriendEntryViewController_;
    UIView::animateWithDuration(kFriendRequestFadeDuration, [card] { card->view()->setAlpha(1); });
}

void ZUNFriendRequestListViewController::friendRequestListUpdateNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    update();
}

void ZUNFriendRequestListViewController::friendUpdateNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    if (notification.object().get() == this || !tableView_) return;
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    const auto user = info.find(ZUNFriendListChangedRemoteNotificationUserKey);
    if (user == info.end() || !user->is_string()) return;
    const auto relationValue = info.find(ZUNFriendListChangedRemoteNotificationRelationKey);
    const std::string relation =
        relationValue != info.end() && relationValue->is_string() ? relationValue->get<std::string>() : std::string();
    const auto change = pager_->applyRelationChange(user->get<std::string>(), relation);
    if (change.kind == ZUNFriendRequestPager::RelationChange::Updated) {
        tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(change.row), 0)},
                                           UITableViewRowAnimationAutomatic);
    } else if (change.kind == ZUNFriendRequestPager::RelationChange::Removed) {
        rowRemoved(change.row);
    }
}

void ZUNFriendRequestListViewController::rowRemoved(std::size_t row) {
    tableView_->beginUpdates();
    tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)},
                                       UITableViewRowAnimationAutomatic);
    tableView_->endUpdates();
    if (pager_->requests().empty()) {
        auto& footer = *infiniteScrollingView(*tableView_);
        if (footer.infiniteScrollingHandler()) {
            footer.setState(ZUNInfiniteScrollingView::Loading);
        } else {
            loadMore();
        }
    }
}

void ZUNFriendRequestListViewController::findFriendBarButtonItemTouched() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto navigation = navigationController();
    if (!navigation) return;
    const auto page = ZUNUnavailableScreenViewController::screenOrUnavailable(
        kFriendRequestFindFriendScreen,
        Json{{"user_id", nullptr}, {"game_code", nullptr}, {"from", "iOS_friend_requests_menu"}});
    if (page) navigation->pushViewController(page, true);
}

void ZUNFriendRequestListViewController::didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!user || !user->userId) return;
    gotoUserHomePageWithUid(self<ZUNFriendRequestListViewController>(), *user->userId);
}

void ZUNFriendRequestListViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    setupUI();
}

void ZUNFriendRequestListViewController::acceptEnded(std::size_t row, bool succeeded) {
    auto cell = std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(
        tableView_->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)));
    if (cell) cell->stopLoadingWithSuccess(succeeded);
}

NSInteger ZUNFriendRequestListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(pager_->requests().size());
}

std::shared_ptr<UITableViewCell> ZUNFriendRequestListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kFriendRequestCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    const auto& requests = pager_->requests();
    if (!cell || row >= requests.size()) return cell;
    const auto request = requests[row];
    cell->setData(request, pager_->loadingFlags()[row]);
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    std::weak_ptr<ZUNFriendRequestModel> weakRequest = request;
    std::weak_ptr<ZUNFriendRequestTableViewCell> weakCell = cell;
    cell->willTouchButtonBlock = [weak, weakRequest] {
        auto screen = weak.lock();
        auto shown = weakRequest.lock();
        if (!screen || !shown) return;
        (void)screen->pager_->setLoading(shown.get(), true);
    };
    cell->buttonBlock = [weak, weakRequest, weakCell] {
        auto screen = weak.lock();
        auto shown = weakRequest.lock();
        if (!screen) return;
        if (!screen->pager_->acceptRequest(shown, screen)) {
            if (auto owner = weakCell.lock()) owner->stopLoadingWithSuccess(false);
        }
    };
    return cell;
}

bool ZUNFriendRequestListViewController::canEditRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return pager_->canDeleteRow(static_cast<std::size_t>(indexPath.row));
}

UITableViewCellEditingStyle ZUNFriendRequestListViewController::editingStyleForRowAtIndexPath(UITableView& tableView,
                                                                                              NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return canEditRowAtIndexPath(tableView, indexPath) ? UITableViewCellEditingStyleDelete
                                                       : UITableViewCellEditingStyleNone;
}

std::optional<std::string> ZUNFriendRequestListViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(
    UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::string("删除");
}

void ZUNFriendRequestListViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle style,
                                                            NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (style == UITableViewCellEditingStyleDelete && pager_->deleteRequestAt(row)) rowRemoved(row);
}

void ZUNFriendRequestListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < pager_->requests().size()) didSelectUser(pager_->requests()[row]->user);
}

void ZUNFriendRequestListViewController::scrollViewDidScroll(UIScrollView&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateVersionIfAtTop();
}
