#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/Relations/ZUNFriendRelations.h"
#include "Sections/Friends/Requests/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Requests/ZUNFriendRequestModel.h"
#include "Sections/Friends/Requests/ZUNFriendRequestTableViewCell.h"

namespace {

constexpr const char* kFriendRequestCellIdentifier = "ZUNFriendRequestTableViewCell";
constexpr const char* kFriendRequestFindFriendScreen = "ZUNFindFriendViewController";
constexpr const char* kFriendRequestEntryCardScreen = "ZUNFindFriendEntryViewController";
constexpr double kFriendRequestFadeDuration = 0.25;

std::optional<std::string> friendRequestCurrentUserId() {
    const auto user = ZUNUserInfoManager::manager()->userInfo();
    if (!user || !user->userId) return std::nullopt;
    return user->userId;
}

// The answer's "version" when it is a non-empty text.
std::optional<std::string> friendRequestVersionOfAnswer(const Json& answer) {
    if (!answer.is_object()) return std::nullopt;
    const auto found = answer.find("version");
    if (found == answer.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) {
        return std::nullopt;
    }
    return found->get<std::string>();
}

const Json& friendRequestAnswer(const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    static const Json none;
    return response ? response->responseObject() : none;
}

}  // namespace

ZUNFriendRequestListViewController::ZUNFriendRequestListViewController()
    : targetVersion_(lastVersionForCurrentUser()) {}

ZUNFriendRequestListViewController::~ZUNFriendRequestListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNFriendRequestListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNFriendRequestListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNFriendRequestListViewController>();
                                      });
}

std::shared_ptr<NSObject> ZUNFriendRequestListViewController::friendRequestListNotificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

bool ZUNFriendRequestListViewController::isNewerVersion(const std::string& candidate,
                                                        const std::optional<std::string>& current) {
    if (candidate.empty()) return false;
    if (!current || current->empty()) return true;
    return compareVersions(candidate, *current) == NSOrderedDescending;
}

std::optional<std::string> ZUNFriendRequestListViewController::lastVersionForCurrentUser() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = friendRequestCurrentUserId();
    if (!userId) return std::nullopt;
    return NSUserDefaults::standardUserDefaults()->stringForKey(ZUNFriendRequestListViewControllerVersionPrefix +
                                                                *userId);
}

void ZUNFriendRequestListViewController::setLastVersionForCurrentUser(const std::string& version) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = friendRequestCurrentUserId();
    if (!userId) return;
    (void)NSUserDefaults::standardUserDefaults()->setObject(Json(version),
                                                            ZUNFriendRequestListViewControllerVersionPrefix + *userId);
}

void ZUNFriendRequestListViewController::checkFriendRequestCountWithCompletion(std::function<void(bool)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto asked = lastVersionForCurrentUser();
    auto shared = std::make_shared<std::function<void(bool)>>(std::move(completion));
    ZUNHTTPInterfaceManager::sharedManager()->friendRequestsCount(
        asked,
        [asked, shared](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            // Only while the user has not seen a newer list meanwhile.
            if (asked && asked == lastVersionForCurrentUser()) {
                const Json& answer = friendRequestAnswer(response);
                const Json count = answer.is_object() ? answer.value("count", Json()) : Json();
                ZUNSetFriendRequestBadgeCount(static_cast<long>(JsonNumber::integerValue(count)));
            }
            if (*shared) (*shared)(true);
        },
        [shared](const auto&) {
            if (*shared) (*shared)(false);
        });
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNFriendRequestListUpdateNotification,
                                                                friendRequestListNotificationSender());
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

    navigationItem()->setRightBarButtonItem(ZUNUINavigationController::createItemWithNormalImageName(
        "btn_seekfriend_normal", "btn_seekfriend_pressed", [weak] {
            if (auto screen = weak.lock()) screen->findFriendBarButtonItemTouched();
        }));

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

void ZUNFriendRequestListViewController::setupUI() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    auto manager = ZUNHTTPInterfaceManager::manager();
    manager->loadingStart = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->showAnimated(true, nullptr);
    };
    manager->loadingEnd = [weak] {
        if (auto screen = weak.lock()) screen->loadingView_->hideAnimated(true, nullptr);
    };
    manager->friendRequestsWithRange(
        NSMakeRange(static_cast<NSUInteger>(start_), kPageSpan),
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen) return;
            const Json& answer = friendRequestAnswer(response);
            const auto requests = ZUNFriendRequestModel::modelsFromJSONArray(
                answer.is_object() ? answer.value("requests", Json()) : Json());
            screen->start_ += static_cast<std::int64_t>(requests.size());
            if (!requests.empty()) {
                (void)screen->appendData(requests);
                screen->tableView_->reloadData();
                zun_addInfiniteScrollingHandler(*screen->tableView_, [weak] {
                    if (auto owner = weak.lock()) owner->loadMore();
                });
            } else {
                screen->updateFindFriendEntryIfNeeded();
            }
            screen->takeVersion(answer);
        },
        [weak](const auto&) {
            if (auto screen = weak.lock()) screen->loadingView_->failed();
        });
}

void ZUNFriendRequestListViewController::loadMore() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    ZUNHTTPInterfaceManager::sharedManager()->friendRequestsWithRange(
        NSMakeRange(static_cast<NSUInteger>(start_), kPageSpan),
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen) return;
            const Json& answer = friendRequestAnswer(response);
            const auto requests = ZUNFriendRequestModel::modelsFromJSONArray(
                answer.is_object() ? answer.value("requests", Json()) : Json());
            screen->start_ += static_cast<std::int64_t>(requests.size());
            auto& footer = *infiniteScrollingView(*screen->tableView_);
            if (!requests.empty()) {
                const auto rows = screen->appendData(requests);
                if (!rows.empty()) {
                    screen->tableView_->beginUpdates();
                    screen->tableView_->insertRowsAtIndexPaths(rows, UITableViewRowAnimationAutomatic);
                    screen->tableView_->endUpdates();
                }
                footer.setState(ZUNInfiniteScrollingView::Normal);
            } else {
                footer.setState(ZUNInfiniteScrollingView::NoMoreData);
            }
            screen->updateFindFriendEntryIfNeeded();
        },
        [weak](const auto&) {
            auto screen = weak.lock();
            if (!screen) return;
            auto& footer = *infiniteScrollingView(*screen->tableView_);
            footer.setTextForFailure(std::nullopt);
            footer.setState(ZUNInfiniteScrollingView::Failed);
        });
}

void ZUNFriendRequestListViewController::update() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    ZUNHTTPInterfaceManager::sharedManager()->friendRequestsWithRange(
        NSMakeRange(0, kHeadSpan),
        [weak](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto screen = weak.lock();
            if (!screen || !screen->tableView_) return;
            const Json& answer = friendRequestAnswer(response);
            const auto requests = ZUNFriendRequestModel::modelsFromJSONArray(
                answer.is_object() ? answer.value("requests", Json()) : Json());
            std::vector<std::shared_ptr<ZUNFriendRequestModel>> fresh;
            for (const auto& request : requests) {
                if (screen->currentRequests_.insert(request->identifier).second) fresh.push_back(request);
            }
            screen->data_.insert(screen->data_.begin(), fresh.begin(), fresh.end());
            screen->loadingFlags_.insert(screen->loadingFlags_.begin(), fresh.size(), false);
            // Keep what the user sees where it was.
            auto& table = *screen->tableView_;
            const CGFloat oldHeight = table.contentSize().height;
            const CGPoint offset = table.contentOffset();
            table.reloadData();
            table.layoutIfNeeded();
            const CGFloat newHeight = table.contentSize().height;
            const CGFloat y = std::min(maximumYContentOffset(table),
                                       std::max(minimumYContentOffset(table), offset.y + newHeight - oldHeight));
            table.setContentOffset(CGPointMake(offset.x, y));
            screen->updateFindFriendEntryIfNeeded();
            screen->takeVersion(answer);
        },
        nullptr);
}

std::vector<NSIndexPath> ZUNFriendRequestListViewController::appendData(
    const std::vector<std::shared_ptr<ZUNFriendRequestModel>>& requests) {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<NSIndexPath> rows;
    for (const auto& request : requests) {
        if (!request || !currentRequests_.insert(request->identifier).second) continue;
        rows.push_back(NSIndexPath::indexPathForRow(static_cast<NSInteger>(data_.size()), 0));
        data_.push_back(request);
        loadingFlags_.push_back(false);
    }
    return rows;
}

void ZUNFriendRequestListViewController::takeVersion(const Json& answer) {
    const auto version = friendRequestVersionOfAnswer(answer);
    if (!version) return;
    // An older version (an answer that arrived late) never replaces a newer
    // one, whether held as target or already stored.
    if (!isNewerVersion(*version, targetVersion_) || !isNewerVersion(*version, lastVersionForCurrentUser())) return;
    targetVersion_ = version;
    updateVersionIfAtTop();
}

void ZUNFriendRequestListViewController::updateVersionIfAtTop() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded() || !tableView_ || !targetVersion_ || targetVersion_->empty()) return;
    if (tableView_->contentOffset().y > minimumYContentOffset(*tableView_)) return;
    const std::string version = *targetVersion_;
    targetVersion_.reset();
    // The stored version stays when it is newer than this one.
    const auto stored = lastVersionForCurrentUser();
    if (stored == version || isNewerVersion(version, stored)) setLastVersionForCurrentUser(version);
    ZUNSetFriendRequestBadgeCount(0);
}

void ZUNFriendRequestListViewController::updateFindFriendEntryIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!data_.empty()) {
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
    const auto found =
        std::find_if(data_.begin(), data_.end(), [&](const auto& request) { return request->requesterId() == *user; });
    if (found == data_.end()) return;
    const auto row = static_cast<std::size_t>(found - data_.begin());
    (*found)->status = relation;
    if (relation == ZUNFriendRelationFriend) {
        loadingFlags_[row] = false;
        tableView_->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)},
                                           UITableViewRowAnimationAutomatic);
    } else if (relation == ZUNFriendRelationNone) {
        removeRow(row);
    }
}

void ZUNFriendRequestListViewController::removeRow(std::size_t row) {
    currentRequests_.erase(data_[row]->identifier);
    data_.erase(data_.begin() + static_cast<std::ptrdiff_t>(row));
    loadingFlags_.erase(loadingFlags_.begin() + static_cast<std::ptrdiff_t>(row));
    tableView_->beginUpdates();
    tableView_->deleteRowsAtIndexPaths({NSIndexPath::indexPathForRow(static_cast<NSInteger>(row), 0)},
                                       UITableViewRowAnimationAutomatic);
    tableView_->endUpdates();
    if (data_.empty()) {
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

std::optional<std::size_t> ZUNFriendRequestListViewController::rowOfRequest(
    const ZUNFriendRequestModel* request) const {
    const auto found =
        std::find_if(data_.begin(), data_.end(), [request](const auto& shown) { return shown.get() == request; });
    if (found == data_.end()) return std::nullopt;
    return static_cast<std::size_t>(found - data_.begin());
}

void ZUNFriendRequestListViewController::acceptRequest(const std::shared_ptr<ZUNFriendRequestModel>& request) {
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    std::weak_ptr<ZUNFriendRequestModel> weakRequest = request;
    ZUNFriendRelations::requestFriendWithUser(
        request->requesterId(), self<ZUNFriendRequestListViewController>(),
        [weak, weakRequest](const std::optional<std::string>& relation) {
            auto screen = weak.lock();
            auto shown = weakRequest.lock();
            if (!screen || !shown) return;
            const auto row = screen->rowOfRequest(shown.get());
            if (!row) return;
            screen->loadingFlags_[*row] = false;
            if (relation) shown->setAccepted(*relation == ZUNFriendRelationFriend);
            auto cell =
                std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(screen->tableView_->cellForRowAtIndexPath(
                    NSIndexPath::indexPathForRow(static_cast<NSInteger>(*row), 0)));
            if (cell) cell->stopLoadingWithSuccess(relation.has_value());
        });
}

NSInteger ZUNFriendRequestListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(data_.size());
}

std::shared_ptr<UITableViewCell> ZUNFriendRequestListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                           NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNFriendRequestTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kFriendRequestCellIdentifier, indexPath));
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (!cell || row >= data_.size()) return cell;
    const auto request = data_[row];
    cell->setData(request, loadingFlags_[row]);
    std::weak_ptr<ZUNFriendRequestListViewController> weak = self<ZUNFriendRequestListViewController>();
    std::weak_ptr<ZUNFriendRequestModel> weakRequest = request;
    std::weak_ptr<ZUNFriendRequestTableViewCell> weakCell = cell;
    cell->willTouchButtonBlock = [weak, weakRequest] {
        auto screen = weak.lock();
        auto shown = weakRequest.lock();
        if (!screen || !shown) return;
        if (const auto at = screen->rowOfRequest(shown.get())) screen->loadingFlags_[*at] = true;
    };
    cell->buttonBlock = [weak, weakRequest, weakCell] {
        auto screen = weak.lock();
        auto shown = weakRequest.lock();
        if (!screen) return;
        if (!shown || !screen->rowOfRequest(shown.get())) {
            if (auto owner = weakCell.lock()) owner->stopLoadingWithSuccess(false);
            return;
        }
        screen->acceptRequest(shown);
    };
    return cell;
}

bool ZUNFriendRequestListViewController::canEditRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    return row < loadingFlags_.size() && !loadingFlags_[row];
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
    if (style != UITableViewCellEditingStyleDelete || row >= data_.size() || loadingFlags_[row]) return;
    ZUNHTTPInterfaceManager::sharedManager()->deleteFriendRequest(data_[row]->requesterId(), nullptr, nullptr);
    removeRow(row);
}

void ZUNFriendRequestListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto row = static_cast<std::size_t>(indexPath.row);
    if (row < data_.size()) didSelectUser(data_[row]->user);
}

void ZUNFriendRequestListViewController::scrollViewDidScroll(UIScrollView&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateVersionIfAtTop();
}
