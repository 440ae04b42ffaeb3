#include "Sections/Friends/List/ZUNFriendListViewController.h"

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Cells/ZUNTableViewDefaultPlainSectionHeaderView.h"
#include "General/Lists/Loading/UITableView+ZUNToastSectionTitle.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/PageFlow/UIViewController+CommonPageFlow.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNFriendStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/Friends/List/ZUNFriendListRequestTableViewCell.h"
#include "Sections/Friends/Manager/ZUNFriendRequestBadge.h"
#include "Sections/Friends/Requests/ZUNFriendRequestListViewController.h"
#include "Sections/Friends/Search/ZUNFriendListSearchDisplayController.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"
#include "Sections/Friends/Search/ZUNFriendTableViewCell.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr const char* kFriendListCellIdentifier = "ZUNFriendTableViewCell";
constexpr const char* kFriendListHeaderIdentifier = "ZUNTableViewDefaultPlainSectionHeaderView";
constexpr const char* kFriendListFindFriendScreen = "ZUNFindFriendViewController";
constexpr const char* kFriendListEntryCardScreen = "ZUNFindFriendEntryViewController";
constexpr double kFriendListFadeDuration = 0.25;

}  // namespace

ZUNFriendListViewController::ZUNFriendListViewController(bool selectionMode) : selectionMode_(selectionMode) {
    setTitle(std::string("朋友列表"));
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNFriendListViewController::~ZUNFriendListViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNFriendListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNFriendListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNFriendListViewController>(false);
                                      });
}

void ZUNFriendListViewController::pickFriendFromViewController(const std::shared_ptr<UIViewController>& from,
                                                               SelectedBlock selectedBlock) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!from) return;
    auto list = std::make_shared<ZUNFriendListViewController>(true);
    std::weak_ptr<ZUNFriendListViewController> weak = list;
    list->selectedBlock = [weak, selectedBlock](const std::shared_ptr<ZUNUserInfoModel>& user) {
        auto picker = weak.lock();
        const auto presenting = picker ? picker->presentingViewController() : nullptr;
        if (!presenting) return;
        presenting->dismissViewControllerAnimated(true, [selectedBlock, user] {
            if (selectedBlock) selectedBlock(user);
        });
    };
    from->presentViewController(ZUNUINavigationController::initWithRootViewController(list), true, nullptr);
}

void ZUNFriendListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    createComponents();
    bindFriendsManager();
    setupUIUsingCache(true);
    auto self = this->self<ZUNFriendListViewController>();
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self, &ZUNFriendListViewController::badgeChanged,
                        ZUNMySpaceBadgeManagerNotificationBadgeChangedNotification);
    center->addObserver(self, &ZUNFriendListViewController::friendListUpdate, ZUNFriendListUpdateNotificationName,
                        ZUNFriendRelations::friendListNotificationSender());
}

void ZUNFriendListViewController::createComponents() {
    auto self = this->self<ZUNFriendListViewController>();
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    tableView_ = std::make_shared<UITableView>(view()->bounds(), UITableViewStylePlain);
    tableView_->setDataSource(self);
    tableView_->setDelegate(self);
    tableView_->registerClass<ZUNFriendTableViewCell>(kFriendListCellIdentifier);
    tableView_->registerClassForHeaderFooterView(
        [](const std::string& identifier) {
            return std::make_shared<ZUNTableViewDefaultPlainSectionHeaderView>(identifier);
        },
        kFriendListHeaderIdentifier);
    tableView_->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    tableView_->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    tableView_->setRowHeight(css->friendListAvatarSize() + 2 * css->friendListAvatarTopBottomMargin());
    tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    tableView_->setSectionIndexBackgroundColor(UIColor::clearColor());
    view()->addSubview(tableView_);
    ConstraintBuilder::make(tableView_, [&](ConstraintMaker& make) { make.edges().equalTo(view()); });

    searchBar_ = std::make_shared<UISearchBar>(CGRectMake(0, 0, width, 40));
    searchBar_->setPlaceholder(std::string("搜索"));
    searchBar_->setTintColor(css->colorOfBlueTint());
    searchBar_->setBackgroundImage(imageWithColor(*css->friendListSearchBarBackgroundColor(), CGSize{1, 1}));
    searchBar_->sizeToFit();
    const CGFloat barHeight = searchBar_->bounds().size.height;
    auto line = std::make_shared<UIView>(CGRectMake(0, barHeight - css->lengthOf1px(), width, css->lengthOf1px()));
    line->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    searchBar_->addSubview(line);
    view()->addSubview(searchBar_);
    // The top follows the bottom of the top layout guide: each layout moves it there (updateTableViewContentInsets),
    // since the bars reach into the view only once it stands in its navigation controller.
    ConstraintBuilder::make(searchBar_, [&](ConstraintMaker& make) {
        make.leading().trailing().equalTo(view());
        make.height().equalTo(barHeight);
        make.top().equalTo(view()).offset(topLayoutGuide()->length());
    });
    updateSearchBar();

    searchController_ = std::make_shared<ZUNFriendListSearchDisplayController>(searchBar_, self);
    auto results = searchController_->searchResultsTableView();
    results->setTableFooterView(std::make_shared<UIView>(CGRectZero));
    results->setBackgroundColor(css->colorOfBackground());
    results->setSeparatorColor(css->colorOfSeperatorOnLightBackground());
    results->setSeparatorInset(UIEdgeInsets{0, css->lengthOfGlobalLeftRightMargin(), 0, 0});
    results->registerClass<ZUNFriendTableViewCell>(kFriendListCellIdentifier);
    searchDelegate_ = std::make_shared<ZUNFriendListViewControllerSearchDelegate>(
        std::static_pointer_cast<ZUNFriendListSearchOwner>(self));
    searchController_->setSearchResultsDataSource(searchDelegate_);
    searchController_->setSearchResultsDelegate(searchDelegate_);
    searchController_->setDelegate(searchDelegate_);

    friendRequestCell_ = std::make_shared<ZUNFriendListRequestTableViewCell>(UITableViewCellStyleDefault, std::nullopt);
    updateFriendRequestBadge();

    if (selectionMode_) {
        const CGRect screen = UIScreen::mainScreen()->bounds();
        loadingView_ = ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.size.width, screen.size.height), view());
    }
    setupNavigationItem();
}

void ZUNFriendListViewController::setupNavigationItem() {
    std::weak_ptr<ZUNFriendListViewController> weak = self<ZUNFriendListViewController>();
    if (selectionMode_) {
        navigationItem()->setLeftBarButtonItem(ZUNUINavigationController::createNavBarButton("取消", weak, [weak] {
            auto list = weak.lock();
            if (list && list->selectedBlock) list->selectedBlock(nullptr);
        }));
        return;
    }
    navigationItem()->setRightBarButtonItem(ZUNUINavigationController::createItemWithNormalImageName(
        "btn_seekfriend_normal", "btn_seekfriend_pressed", [weak] {
            auto list = weak.lock();
            const auto navigation = list ? list->navigationController() : nullptr;
            if (!navigation) return;
            const auto page = ZUNUnavailableScreenViewController::screenOrUnavailable(
                kFriendListFindFriendScreen,
                Json{{"user_id", nullptr}, {"game_code", nullptr}, {"from", "iOS_friends_menu"}});
            if (page) navigation->pushViewController(page, true);
        }));
}

void ZUNFriendListViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (!tableView_) return;
    for (const auto& indexPath : tableView_->indexPathsForSelectedRows()) {
        tableView_->deselectRowAtIndexPath(indexPath, animated);
    }
}

void ZUNFriendListViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    updateTableViewContentInsets();
    view()->layoutIfNeeded();
}

UIStatusBarStyle ZUNFriendListViewController::preferredStatusBarStyle() const {
    return searchDelegate_ && searchDelegate_->isSearching() ? UIStatusBarStyleDefault : UIStatusBarStyleLightContent;
}

std::uint8_t ZUNFriendListViewController::preferredNavigationBarStyle() const {
    return searchController_ && searchController_->isActive() ? ZUNNavigationBarStyleNone : ZUNNavigationBarStyleOpaque;
}

void ZUNFriendListViewController::bindFriendsManager() {
    std::weak_ptr<ZUNFriendListViewController> weak = self<ZUNFriendListViewController>();
    friendsManager_->friendsChanged = bindWeak(weak, &ZUNFriendListViewController::showFriends);
    friendsManager_->friendsLoadEnded = bindWeak(weak, &ZUNFriendListViewController::updateUIForEmptyView);
}

void ZUNFriendListViewController::setupUIUsingCache(bool usingCache) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    friendsManager_->loadFriends(usingCache);
}

void ZUNFriendListViewController::setupData(const Friends& friends) {
    ZUN_ASSERT_MAIN_THREAD();
    friendsManager_->setFriends(friends);
    showFriends();
}

void ZUNFriendListViewController::showFriends() {
    if (tableView_) tableView_->reloadData();
    updateSearchBar();
}

void ZUNFriendListViewController::updateSearchBar() {
    ZUN_ASSERT_MAIN_THREAD();
    if (searchBar_) searchBar_->setHidden(haveNoFriend());
    updateTableViewContentInsets();
}

void ZUNFriendListViewController::updateTableViewContentInsets() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!tableView_) return;
    const auto guide = isViewLoaded() ? topLayoutGuide() : nullptr;
    CGFloat top = guide ? guide->length() : 0;
    if (searchBar_) {
        ConstraintBuilder::update(searchBar_, [&](ConstraintMaker& make) { make.top().equalTo(view()).offset(top); });
    }
    if (searchBar_ && !searchBar_->isHidden()) top += searchBar_->bounds().size.height;
    adjustTopContentInset(*tableView_, top);
    tableView_->setScrollIndicatorInsets(tableView_->contentInset());
}

void ZUNFriendListViewController::updateUIForEmptyView() {
    ZUN_ASSERT_MAIN_THREAD();
    if (selectionMode_) {
        if (!loadingView_) return;
        if (haveNoFriend()) {
            loadingView_->emptyWithTitle(std::string("你还没有好友"), std::nullopt);
        } else {
            loadingView_->hide();
        }
        return;
    }
    showFindFriendEntryIfNeeded();
}

void ZUNFriendListViewController::showFindFriendEntryIfNeeded() {
    if (!tableView_) return;
    if (!haveNoFriend()) {
        if (findFriendEntryContainerView_) findFriendEntryContainerView_->setAlpha(0);
        tableView_->setTableFooterView(std::make_shared<UIView>(CGRectZero));
        return;
    }
    if (!findFriendEntryContainerView_) {
        findFriendEntryViewController_ = ZUNUnavailableScreenViewController::screenOrUnavailable(
            kFriendListEntryCardScreen, Json{{"darkStyle", false}, {"from", "iOS_no_friend_nor_chat"}});
        if (!findFriendEntryViewController_) return;
        addChildViewController(findFriendEntryViewController_);
        const auto css = ZUNFriendStyleSheet::currentStyleSheet();
        const CGRect screen = UIScreen::mainScreen()->bounds();
        const CGFloat cardHeight = css->findFriendEntryIntrinsicHeight();
        const CGFloat height = (screen.size.height - cardHeight) * 0.5 - tableView_->rowHeight() -
                               css->lengthOfNavigationBarHeight() + cardHeight;
        findFriendEntryContainerView_ = std::make_shared<UIView>(CGRectMake(0, 0, screen.size.width, height));
        const auto card = findFriendEntryViewController_->view();
        findFriendEntryContainerView_->addSubview(card);
        ConstraintBuilder::make(card, [&](ConstraintMaker& make) {
            make.leading().trailing().bottom().equalTo(findFriendEntryContainerView_);
            make.height().equalTo(cardHeight);
        });
        findFriendEntryViewController_->didMoveToParentViewController(self<ZUNFriendListViewController>());
        findFriendEntryContainerView_->setAlpha(0);
    }
    tableView_->setTableFooterView(findFriendEntryContainerView_);
    auto container = findFriendEntryContainerView_;
    UIView::animateWithDuration(kFriendListFadeDuration, [container] { container->setAlpha(1); });
}

void ZUNFriendListViewController::updateFriendRequestBadge() {
    ZUN_ASSERT_MAIN_THREAD();
    if (friendRequestCell_) friendRequestCell_->setBadge(ZUNFriendRequestBadgeCount());
}

void ZUNFriendListViewController::badgeChanged(const NSNotification&) {
    updateFriendRequestBadge();
}

void ZUNFriendListViewController::friendListUpdate(const NSNotification&) {
    setupUIUsingCache(false);
}

std::shared_ptr<UIViewController> ZUNFriendListViewController::searchOwnerViewController() {
    return self<ZUNFriendListViewController>();
}

void ZUNFriendListViewController::didSelectUser(const std::shared_ptr<ZUNUserInfoModel>& user) {
    ZUN_ASSERT_MAIN_THREAD();
    if (selectionMode_) {
        if (selectedBlock) selectedBlock(user);
    } else if (user && user->userId) {
        gotoUserHomePageWithUid(self<ZUNFriendListViewController>(), *user->userId);
    }
    if (searchBar_) searchBar_->resignFirstResponder();
}

const ZUNFriendListViewController::Friends* ZUNFriendListViewController::friendsInSection(NSInteger section) const {
    const auto& titles = sectionTitles();
    if (section < 1 || static_cast<std::size_t>(section - 1) >= titles.size()) return nullptr;
    const auto& sections = friendsManager_->friendSections();
    const auto found = sections.find(titles[static_cast<std::size_t>(section - 1)]);
    return found == sections.end() ? nullptr : &found->second;
}

NSInteger ZUNFriendListViewController::numberOfSectionsInTableView(UITableView&) {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<NSInteger>(sectionTitles().size()) + 1;
}

NSInteger ZUNFriendListViewController::numberOfRowsInSection(UITableView&, NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    if (section == 0) return selectionMode_ ? 0 : 1;
    const auto friends = friendsInSection(section);
    return friends ? static_cast<NSInteger>(friends->size()) : 0;
}

std::shared_ptr<UITableViewCell> ZUNFriendListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                    NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == 0) return friendRequestCell_;
    auto cell = std::dynamic_pointer_cast<ZUNFriendTableViewCell>(
        tableView.dequeueReusableCellWithIdentifier(kFriendListCellIdentifier, indexPath));
    const auto friends = friendsInSection(indexPath.section);
    if (cell && friends && static_cast<std::size_t>(indexPath.row) < friends->size()) {
        cell->setData((*friends)[static_cast<std::size_t>(indexPath.row)]);
    }
    return cell;
}

std::vector<std::string> ZUNFriendListViewController::sectionIndexTitlesForTableView(UITableView&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (friendTotalCount() < minimumFriendCountToShowSectionIndexes) return {};
    return sectionTitles();
}

NSInteger ZUNFriendListViewController::sectionForSectionIndexTitle(UITableView& tableView, const std::string& title,
                                                                   NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_toastSectionTitle(tableView, title);
    return index + 1;
}

CGFloat ZUNFriendListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto css = ZUNFriendStyleSheet::currentStyleSheet();
    return css->friendListAvatarSize() + 2 * css->friendListAvatarTopBottomMargin();
}

CGFloat ZUNFriendListViewController::heightForHeaderInSection(UITableView&, NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    if (section == 0) return 0;
    return ZUNFriendStyleSheet::currentStyleSheet()->tableViewDefaultPlainHeaderViewHeight();
}

std::shared_ptr<UIView> ZUNFriendListViewController::viewForHeaderInSection(UITableView& tableView, NSInteger section) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& titles = sectionTitles();
    if (section == 0 || static_cast<std::size_t>(section - 1) >= titles.size()) return nullptr;
    auto header = std::dynamic_pointer_cast<ZUNTableViewDefaultPlainSectionHeaderView>(
        tableView.dequeueReusableHeaderFooterViewWithIdentifier(kFriendListHeaderIdentifier));
    if (!header) header = std::make_shared<ZUNTableViewDefaultPlainSectionHeaderView>(kFriendListHeaderIdentifier);
    header->titleLabel()->setText(titles[static_cast<std::size_t>(section - 1)]);
    return header;
}

void ZUNFriendListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == 0) {
        if (const auto navigation = navigationController()) {
            navigation->pushViewController(std::make_shared<ZUNFriendRequestListViewController>(), true);
        }
        return;
    }
    const auto friends = friendsInSection(indexPath.section);
    if (friends && static_cast<std::size_t>(indexPath.row) < friends->size()) {
        didSelectUser((*friends)[static_cast<std::size_t>(indexPath.row)]->user);
    }
}
