#include "Sections/GameTools/PRXE/Lineups/ZUNGeneralCollocationViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNDeployGeneralTableViewController.h"
#include "Sections/GameTools/PRXE/Lineups/ZUNPRXEListSearchDisplayController.h"
#include "Sections/GameTools/PRXE/Model/NSUserDefaults+PRXE.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char* const kPRXEArmyConfigScreen = "ZUNPRXEArmConfigCollectionViewController";

ZUNGeneralCollocationSubViewController::ListFactory& prxeMineListFactory() {
    static ZUNGeneralCollocationSubViewController::ListFactory factory;
    return factory;
}

bool prxeShowsGroupTabs(std::uint64_t type) {
    return type == ZUNPRXELineupListHotest || type == ZUNPRXELineupListLatest;
}

}  // namespace

// MARK: Sub-page

ZUNGeneralCollocationSubViewController::ZUNGeneralCollocationSubViewController(std::uint64_t type) : type_(type) {}
ZUNGeneralCollocationSubViewController::~ZUNGeneralCollocationSubViewController() = default;

std::shared_ptr<ZUNGeneralCollocationSubViewController> ZUNGeneralCollocationSubViewController::initWithType(
    std::uint64_t type) {
    return std::make_shared<ZUNGeneralCollocationSubViewController>(type);
}

void ZUNGeneralCollocationSubViewController::setMineListFactory(ListFactory factory) {
    ZUN_ASSERT_MAIN_THREAD();
    prxeMineListFactory() = std::move(factory);
}

std::shared_ptr<ZUNDeployGeneralTableViewController> ZUNGeneralCollocationSubViewController::makeList(
    std::uint64_t type) {
    ZUN_ASSERT_MAIN_THREAD();
    switch (type) {
        case ZUNPRXELineupListRecommand:
            return std::make_shared<ZUNDeployGeneralRecommandTableViewController>();
        case ZUNPRXELineupListHotest:
            return std::make_shared<ZUNDeployGeneralHotestTableViewController>();
        case ZUNPRXELineupListLatest:
            return std::make_shared<ZUNDeployGeneralLatestTableViewController>();
        default:
            if (const auto& factory = prxeMineListFactory()) {
                if (auto mine = factory()) return mine;
            }
            return std::make_shared<ZUNDeployGeneralTableViewController>("mine");
    }
}

void ZUNGeneralCollocationSubViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    css_ = ZUNStyleSheet::currentStyleSheet();
    list_ = makeList(type_);
    addChildViewController(list_);
    view()->addSubview(list_->view());
    ConstraintBuilder::make(list_->view(), [this](ConstraintMaker& make) { make.edges().equalTo(view()); });
    list_->didMoveToParentViewController(self<UIViewController>());

    addLineupButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addLineupButton_->setBackgroundImage(UIImage::imageNamed(kAddNormalImage), UIControlStateNormal);
    addLineupButton_->setBackgroundImage(UIImage::imageNamed(kAddPressedImage), UIControlStateHighlighted);
    std::weak_ptr<ZUNGeneralCollocationSubViewController> weak = self<ZUNGeneralCollocationSubViewController>();
    addLineupButton_->addTarget(nullptr, bindWeak(weak, &ZUNGeneralCollocationSubViewController::addLineupButtonAction),
                                UIControlEventTouchUpInside);
    view()->addSubview(addLineupButton_);
    setZun_interactiveScrollSwitchOnBlock(*list_->tableView(),
                                          bindWeak(weak, &ZUNGeneralCollocationSubViewController::showAddButton));
    setZun_interactiveScrollSwitchOffBlock(*list_->tableView(),
                                           bindWeak(weak, &ZUNGeneralCollocationSubViewController::hideAddButton));
}

void ZUNGeneralCollocationSubViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    // Swiping back works again after pages that switched it off.
    if (auto navigation = navigationController()) {
        if (auto pop = navigation->interactivePopGestureRecognizer()) pop->setEnabled(true);
    }
}

void ZUNGeneralCollocationSubViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!addLineupButton_ || !css_) return;
    const CGSize size = view()->bounds().size;
    const CGFloat side = css_->addButtonWidthHeight();
    addLineupButton_->setFrame(
        CGRectMake((size.width - side) / 2, size.height - side - css_->addButtonBottomMargin(), side, side));
    // The button was added after the list, so it already lies over it. Moving
    // it to the front here would ask for another layout pass on every pass.
}

void ZUNGeneralCollocationSubViewController::addLineupButtonAction() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNGeneralCollocationSubViewController> weak = self<ZUNGeneralCollocationSubViewController>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weak] {
            auto page = weak.lock();
            auto navigation = page ? page->navigationController() : nullptr;
            if (!navigation) return;
            auto army = ZUNUnavailableScreenViewController::screenOrUnavailable(kPRXEArmyConfigScreen, Json::object());
            if (army) navigation->pushViewController(army, true);
        },
        self<UIViewController>());
}

void ZUNGeneralCollocationSubViewController::showAddButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = view()->bounds().size;
    const CGFloat side = css_->addButtonWidthHeight();
    addLineupButton_->setHidden(false);
    if (addLineupButton_->frame().origin.y < size.height - css_->lengthOfNavigationBarHeight()) return;
    auto button = addLineupButton_;
    const CGPoint centre = CGPointMake(size.width / 2, size.height - side / 2 - css_->addButtonBottomMargin());
    UIView::animateWithDuration(css_->addButtonShowDuration(), [button, centre] { button->setCenter(centre); });
}

void ZUNGeneralCollocationSubViewController::hideAddButton() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = view()->bounds().size;
    const CGFloat side = css_->addButtonWidthHeight();
    addLineupButton_->setHidden(false);
    if (addLineupButton_->frame().origin.y >= size.height) return;
    auto button = addLineupButton_;
    const CGPoint centre = CGPointMake(size.width / 2, size.height + side / 2);
    UIView::animateWithDuration(css_->addButtonDismissDuration(), [button, centre] { button->setCenter(centre); });
}

void ZUNGeneralCollocationSubViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (list_) list_->reloadCellForModel(model);
}

// MARK: Home page

ZUNGeneralCollocationViewController::ZUNGeneralCollocationViewController()
    : ZUNGeneralCollocationViewController([] {
          if (NSUserDefaultsPRXE::isFirstTimeLaunchPXRE()) {
              NSUserDefaultsPRXE::setFirstTimeLaunchPXRE();
              return static_cast<std::uint64_t>(ZUNPRXELineupListRecommand);
          }
          return static_cast<std::uint64_t>(ZUNPRXELineupListLatest);
      }()) {}

ZUNGeneralCollocationViewController::ZUNGeneralCollocationViewController(std::uint64_t startType)
    : startType_(startType) {
    notNeedInitDropDownButton = true;
}

ZUNGeneralCollocationViewController::~ZUNGeneralCollocationViewController() = default;

std::shared_ptr<ZUNGeneralCollocationViewController> ZUNGeneralCollocationViewController::initWithType(
    std::uint64_t startType) {
    return std::make_shared<ZUNGeneralCollocationViewController>(startType);
}

void ZUNGeneralCollocationViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<ZUNGeneralCollocationViewController>();
    });
}

std::uint64_t ZUNGeneralCollocationViewController::listTypeForIndexPath(NSIndexPath indexPath) {
    if (indexPath.section == 2) return ZUNPRXELineupListMine;
    if (indexPath.section == 1) return indexPath.row == 1 ? ZUNPRXELineupListHotest : ZUNPRXELineupListLatest;
    return ZUNPRXELineupListRecommand;
}

void ZUNGeneralCollocationViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::viewDidLoad();
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    const NSIndexPath paths[] = {NSIndexPath::indexPathForRow(0, 0), NSIndexPath::indexPathForRow(0, 1),
                                 NSIndexPath::indexPathForRow(1, 1), NSIndexPath::indexPathForRow(0, 2)};
    suppressIndexPathChangeEvent = true;
    for (const auto& path : paths) {
        const std::uint64_t type = listTypeForIndexPath(path);
        auto sub = ZUNGeneralCollocationSubViewController::initWithType(type);
        addChildViewController(sub);
        sub->view();
        const CGFloat top =
            css->lengthOfNavigationBarHeight() + (prxeShowsGroupTabs(type) ? css->groupSegmentedControlHeight() : 0);
        embedView(sub->view(), [top](ConstraintMaker& make, const std::shared_ptr<UIView>& content) {
            make.leading().trailing().bottom().equalTo(content);
            make.top().equalTo(content).offset(top);
        });
        sub->view()->setHidden(true);
        sub->didMoveToParentViewController(self<UIViewController>());
        subViewControllers_.push_back(sub);
    }
    setTitles({{"推荐配将"}, {"玩家配将", "最新", "最热"}, {"我的配将"}});
    switch (startType_) {
        case ZUNPRXELineupListRecommand:
            setDefaultSegmentIndex(0);
            break;
        case ZUNPRXELineupListHotest:
        case ZUNPRXELineupListLatest:
            setDefaultSegmentIndex(1);
            break;
        case ZUNPRXELineupListMine:
            setDefaultSegmentIndex(2);
            break;
        default:
            break;
    }
    suppressIndexPathChangeEvent = false;
    const NSIndexPath selected = selectedIndexPath();
    setShowGroupSegmentedControl(prxeShowsGroupTabs(listTypeForIndexPath(selected)));
    showSubViewControllerForIndexPath(selected);

    setupSearchBar();
    screenshotManager_ = ZUNScreenShotManager::init();
    screenshotManager_->askToSendScreenShotToFriendOrForumWithGameId(std::string("g10"));
}

void ZUNGeneralCollocationViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::viewWillAppear(animated);
    if (screenshotManager_) screenshotManager_->startHandlingScreenShot();
}

void ZUNGeneralCollocationViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSegmentedViewController::viewWillDisappear(animated);
    if (screenshotManager_) screenshotManager_->stopHandlingScreenShot();
}

void ZUNGeneralCollocationViewController::selectedIndexPathChanged(NSIndexPath indexPath, NSIndexPath oldIndexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto proceed = [](const std::shared_ptr<ZUNGeneralCollocationViewController>& page, NSIndexPath path) {
        page->setShowGroupSegmentedControl(prxeShowsGroupTabs(listTypeForIndexPath(path)));
        page->showSubViewControllerForIndexPath(path);
    };
    auto login = ZUNLoginManager::manager();
    if (indexPath.section != 2 || login->hasLogin()) {
        proceed(self<ZUNGeneralCollocationViewController>(), indexPath);
        return;
    }
    std::weak_ptr<ZUNGeneralCollocationViewController> weak = self<ZUNGeneralCollocationViewController>();
    login->presentLoginPopUpViewControllerFromViewController(
        self<UIViewController>(),
        [weak, proceed, indexPath](const auto&...) {
            if (auto page = weak.lock()) proceed(page, indexPath);
        },
        [weak, oldIndexPath] {
            // Back to the tab shown before.
            if (auto page = weak.lock()) page->switchToIndePath(oldIndexPath);
        });
}

void ZUNGeneralCollocationViewController::showSubViewControllerForIndexPath(NSIndexPath indexPath) {
    std::size_t index = 0;
    if (indexPath.section == 1) index = indexPath.row == 1 ? 2 : 1;
    if (indexPath.section == 2) index = 3;
    if (index >= subViewControllers_.size()) return;
    auto next = subViewControllers_[index];
    next->view()->setHidden(false);
    if (current_ && current_ != next) {
        const auto& css = ZUNStyleSheet::currentStyleSheet();
        UIView::transitionFromView(
            current_->view(), next->view(), css->transitionDuration(),
            UIViewAnimationOptionTransitionCrossDissolve | UIViewAnimationOptionShowHideTransitionViews, nullptr);
    }
    if (auto parent = next->view()->superview()) parent->bringSubviewToFront(next->view());
    current_ = next;
}

void ZUNGeneralCollocationViewController::switchToIndePath(NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section < 0) return;
    setDefaultSegmentIndex(static_cast<std::size_t>(indexPath.section));
}

void ZUNGeneralCollocationViewController::showDetail(const Json& lineup, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (current_ && current_->deployGeneralTableViewController()) {
        current_->deployGeneralTableViewController()->showDetail(lineup, index);
    }
}

void ZUNGeneralCollocationViewController::reloadCellForModel(const std::shared_ptr<ZUNLineupModel>& model) {
    ZUN_ASSERT_MAIN_THREAD();
    if (current_) current_->reloadCellForModel(model);
}

void ZUNGeneralCollocationViewController::setupSearchBar() {
    std::weak_ptr<ZUNGeneralCollocationViewController> weak = self<ZUNGeneralCollocationViewController>();
    navigationItem()->setRightBarButtonItem(ZUNUINavigationController::createSearchBarButtonItemWithAction(
        bindWeak(weak, &ZUNGeneralCollocationViewController::startSearch)));
    // Under the status bar, covered by the navigation bar until a search
    // hides that.
    searchBar_ = ZUNPRXEMakeSearchBar();
    CGRect frame = searchBar_->frame();
    frame.origin.y = UIApplication::sharedApplication()->statusBarFrame().size.height;
    searchBar_->setFrame(frame);
    view()->addSubview(searchBar_);
}

void ZUNGeneralCollocationViewController::startSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!searchBar_) return;
    if (!listSearchDisplayController_) {
        listSearchDisplayController_ = ZUNPRXEListSearchDisplayController::initWithSearchBar(
            searchBar_, self<ZUNGeneralCollocationViewController>());
        searchBar_->setDelegate(listSearchDisplayController_);
    }
    auto search = listSearchDisplayController_;
    search->setActive(true, true);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    searchBar_->becomeFirstResponder();
}

bool ZUNGeneralCollocationViewController::searchActive() const {
    return listSearchDisplayController_ && listSearchDisplayController_->isActive();
}

void ZUNGeneralCollocationViewController::setCurrentListScrollsToTop(bool scrolls) {
    if (current_ && current_->deployGeneralTableViewController()) {
        if (auto table = current_->deployGeneralTableViewController()->tableView()) table->setScrollsToTop(scrolls);
    }
}

void ZUNGeneralCollocationViewController::willBeginSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    setCurrentListScrollsToTop(false);
}

void ZUNGeneralCollocationViewController::willEndSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    setNeedsStatusBarAppearanceUpdate();
    setCurrentListScrollsToTop(true);
    // The search ending is still running; it keeps itself until it is done.
    listSearchDisplayController_.reset();
    if (searchBar_) searchBar_->setDelegate(nullptr);
}

UIStatusBarStyle ZUNGeneralCollocationViewController::preferredStatusBarStyle() const {
    return searchActive() ? UIStatusBarStyleDefault : UIStatusBarStyleLightContent;
}

std::uint8_t ZUNGeneralCollocationViewController::preferredNavigationBarStyle() const {
    return searchActive() ? ZUNNavigationBarStyleNone : ZUNNavigationBarStyleOpaque;
}
