#include "Sections/Zones/List/ZUNSpecialAreaListViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/HTTP/ZUNRemoteDataValidation.h"
#include "General/Lists/Cells/UIScrollView+Utility.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/List/ZUNSpecialAreaListHeadView.h"
#include "Sections/Zones/List/ZUNSpecialAreaListSearchDisplayController.h"
#include "Sections/Zones/List/ZUNSpecialAreaListTableViewController.h"
#include "Support/Layout/ConstraintBuilder.h"
#include "Support/Model/JSONAdapter.h"

namespace {

constexpr double kListSwitchDuration = 0.25;

}  // namespace

ZUNSpecialAreaListViewController::ZUNSpecialAreaListViewController() = default;

ZUNSpecialAreaListViewController::~ZUNSpecialAreaListViewController() {
    if (searchBar_) searchBar_->setDelegate(nullptr);
}

void ZUNSpecialAreaListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNSpecialAreaListViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> {
                                          return std::make_shared<ZUNSpecialAreaListViewController>();
                                      });
}

void ZUNSpecialAreaListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto self = this->self<ZUNSpecialAreaListViewController>();
    std::weak_ptr<ZUNSpecialAreaListViewController> weak = self;
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;

    setTitle(std::string("专区列表"));
    setEdgesForExtendedLayout(UIRectEdgeTop);
    setAutomaticallyAdjustsScrollViewInsets(false);

    headView_ = ZUNSpecialAreaListHeadView::initWithFrame(CGRectMake(0, 0, width, css->heightOfSpecialAreaListHead()));
    headView_->selectedItemBlock = bindWeak(weak, &ZUNSpecialAreaListViewController::openSpecialAreaWithGameCode);

    tabControl_ = std::make_shared<ZUNTabControl>(std::vector<std::string>{"手游", "端游"});
    tabControl_->indexChangeBlock = [weak](long index) {
        if (auto page = weak.lock()) page->setupUIForMobileTableView(index == 0, true);
    };

    navigationItem()->setRightBarButtonItem(ZUNUINavigationController::createSearchBarButtonItemWithAction(
        bindWeak(weak, &ZUNSpecialAreaListViewController::search)));
    const CGFloat statusBar = UIApplication::sharedApplication()->statusBarFrame().size.height;
    searchBar_ = std::make_shared<UISearchBar>(CGRectMake(0, statusBar, width, css->groupSegmentedControlHeight()));
    searchBar_->sizeToFit();
    searchBar_->setPlaceholder(std::string("游戏名"));
    searchBar_->setTintColor(css->colorOfBlueTint());
    searchBar_->setBackgroundImage(imageWithColor(*css->colorOfBackground(), CGSize{1, 1}));
    auto line = std::make_shared<UIView>(
        CGRectMake(0, searchBar_->bounds().size.height - css->lengthOf1px(), width, css->lengthOf1px()));
    line->setBackgroundColor(css->colorOfSeperatorOnLightBackground());
    line->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleTopMargin);
    searchBar_->addSubview(line);
    view()->addSubview(searchBar_);

    mobileVC_ = createSubVC();
    pcVC_ = createSubVC();
    setupUIForMobileTableView(true, false);

    loadingView_ = ZUNLoadingView::initWithFrame(view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self));
}

std::shared_ptr<ZUNSpecialAreaListTableViewController> ZUNSpecialAreaListViewController::createSubVC() {
    ZUN_ASSERT_MAIN_THREAD();
    auto list = std::make_shared<ZUNSpecialAreaListTableViewController>();
    addChildViewController(list);
    auto listView = list->view();
    view()->addSubview(listView);
    const CGFloat top = ZUNSpecialAreaStyleSheet::currentStyleSheet()->lengthOfNavigationBarHeight();
    ConstraintBuilder::make(listView, [this, top](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(view());
        make.top().equalTo(view()).offset(top);
    });
    listView->setHidden(true);
    list->didMoveToParentViewController(self<ZUNSpecialAreaListViewController>());
    std::weak_ptr<ZUNSpecialAreaListViewController> weak = self<ZUNSpecialAreaListViewController>();
    list->didScrollBlock = bindWeak(weak, &ZUNSpecialAreaListViewController::layout);
    list->openSpecialAreaAction = bindWeak(weak, &ZUNSpecialAreaListViewController::openSpecialAreaWithGameCode);
    return list;
}

void ZUNSpecialAreaListViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    loadData();
}

void ZUNSpecialAreaListViewController::loadData() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    loadingView_->showAnimated(true, nullptr);
    struct Load {
        bool gameListFailed = false;
        std::vector<std::string> recentCodes;
    };
    auto load = std::make_shared<Load>();
    auto group = dispatch_group_create();
    std::weak_ptr<ZUNSpecialAreaListViewController> weak = self<ZUNSpecialAreaListViewController>();

    dispatch_group_enter(group);
    dispatch_group_enter(group);
    auto manager = std::make_shared<ZUNHTTPInterfaceManager>();
    manager->gamesWithSuccess(
        [weak, group](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            if (auto page = weak.lock()) page->processGameList(response);
            dispatch_group_leave(group);
        },
        [weak, group, load](const auto&) {
            load->gameListFailed = true;
            if (auto page = weak.lock()) page->loadingView_->failed();
            dispatch_group_leave(group);
        });
    ZUNSpecialAreaShowLogic::recentGameList(
        [group, load](const std::optional<ZUNSpecialAreaShowLogic::GameList>& games) {
            load->recentCodes.clear();
            if (games) {
                for (const auto& record : *games) {
                    if (record && record->code) load->recentCodes.push_back(*record->code);
                }
            }
            dispatch_group_leave(group);
        });
    dispatch_group_notify(group, dispatch_get_main_queue(), [weak, load] {
        if (auto page = weak.lock()) page->finishLoad(load->gameListFailed, load->recentCodes);
    });
}

void ZUNSpecialAreaListViewController::finishLoad(bool gameListFailed, const std::vector<std::string>& recentCodes) {
    ZUN_ASSERT_MAIN_THREAD();
    recentGames_.clear();
    for (const auto& code : recentCodes) {
        auto found = std::find_if(originalInfo_.begin(), originalInfo_.end(),
                                  [&code](const auto& game) { return game && game->code == code; });
        // A recent game missing from the game list has nothing to show.
        if (found != originalInfo_.end()) recentGames_.push_back(*found);
    }
    headView_->setData(recentGames_);
    headView_->setHidden(recentGames_.empty());
    view()->setNeedsLayout();
    // Without any game list the failure stays, with its retry: an empty page
    // would read as "there are no games".
    if (gameListFailed && !gameListLoaded_) return;
    loadingView_->hideAnimated(true, nullptr);
}

std::optional<ZUNSpecialAreaListViewController::Games> ZUNSpecialAreaListViewController::gameListOfAnswer(
    const Json& games) {
    if (!zun_isValidArrayAsRemoteData(games)) return std::nullopt;
    // An array holding something that is not a game is as unusable as no
    // array: the lists, the head and the search keep agreeing.
    return JSONAdapter::modelsOfClass<ZUNBaseGameModel>(games);
}

ZUNSpecialAreaListViewController::Games ZUNSpecialAreaListViewController::gamesOfType(const Games& games,
                                                                                      std::uint64_t gameType) {
    Games kept;
    std::copy_if(games.begin(), games.end(), std::back_inserter(kept),
                 [gameType](const auto& game) { return game && game->gameType == gameType; });
    return kept;
}

void ZUNSpecialAreaListViewController::processGameList(
    const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!response) return;
    auto models = gameListOfAnswer(response->objectForKey("games"));
    if (!models) return;
    originalInfo_ = std::move(*models);
    gameListLoaded_ = true;
    pcVC_->setDataSource(gamesOfType(originalInfo_, ZUNGameTypePC));
    mobileVC_->setDataSource(gamesOfType(originalInfo_, ZUNGameTypeMobile));
}

void ZUNSpecialAreaListViewController::loadingViewDidTap(ZUNLoadingView& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view.status() == ZUNLoadingView::Failed) loadData();
}

void ZUNSpecialAreaListViewController::setupUIForMobileTableView(bool mobile, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& chosen = mobile ? mobileVC_ : pcVC_;
    const auto& other = mobile ? pcVC_ : mobileVC_;
    auto table = chosen->tableView();
    for (const auto& view :
         {std::static_pointer_cast<UIView>(headView_), std::static_pointer_cast<UIView>(tabControl_)}) {
        auto from = view->superview();
        CGRect frame = view->frame();
        if (from && from != table) frame = from->convertRect(frame, table);
        view->removeFromSuperview();
        view->setFrame(frame);
        table->addSubview(view);
    }
    table->setScrollsToTop(true);
    chosen->view()->setHidden(false);
    auto otherTable = other->tableView();
    otherTable->setScrollsToTop(false);
    other->view()->setHidden(true);
    currentSubVC_ = chosen;
    if (animated) {
        std::weak_ptr<ZUNSpecialAreaListViewController> weak = self<ZUNSpecialAreaListViewController>();
        UIView::animateWithDuration(kListSwitchDuration, bindWeak(weak, &ZUNSpecialAreaListViewController::layout));
    } else {
        layout();
    }
}

CGFloat ZUNSpecialAreaListViewController::tabFrameMinYForOffsetY(CGFloat offsetY) const {
    const CGFloat section = ZUNSpecialAreaStyleSheet::currentStyleSheet()->heightOfSpecialAreaListSectionHead();
    return std::max(offsetY, -section);
}

void ZUNSpecialAreaListViewController::layout() {
    ZUN_ASSERT_MAIN_THREAD();
    auto list = currentSubVC();
    if (!list || !headView_ || !tabControl_) return;
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat head = css->heightOfSpecialAreaListHead();
    const CGFloat section = css->heightOfSpecialAreaListSectionHead();
    const CGFloat y = list->tableView()->contentOffset().y;
    const CGFloat t = tabFrameMinYForOffsetY(y);
    tabControl_->setFrame(CGRectMake(0, t, width, section));
    const CGFloat h = std::max(t - y, head);
    headView_->setFrame(CGRectMake(0, t - h, width, h));
}

void ZUNSpecialAreaListViewController::viewDidLayoutSubviews() {
    ZUNUIViewController::viewDidLayoutSubviews();
    adjustScrollViewContentInsets();
}

void ZUNSpecialAreaListViewController::adjustScrollViewContentInsets() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!mobileVC_ || !pcVC_) return;
    const auto& css = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    CGFloat top = css->heightOfSpecialAreaListSectionHead();
    if (!headView_->isHidden()) top += css->heightOfSpecialAreaListHead();
    adjustTopContentInset(*mobileVC_->tableView(), top);
    adjustTopContentInset(*pcVC_->tableView(), top);
}

std::shared_ptr<UITableView> ZUNSpecialAreaListViewController::currentTableView() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!tabControl_ || !mobileVC_ || !pcVC_) return nullptr;
    return tabControl_->selectedSegmentIndex() == 0 ? mobileVC_->tableView() : pcVC_->tableView();
}

void ZUNSpecialAreaListViewController::openSpecialAreaWithGameCode(const std::string& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNSpecialAreaListViewController>();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, self,
                                                                Json{{ZUNGoToZoneNotiificationGameCodeKey, gameCode}});
    goBack();
}

void ZUNSpecialAreaListViewController::search() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!listSearchDisplayController_) {
        listSearchDisplayController_ = ZUNSpecialAreaListSearchDisplayController::initWithSearchBar(
            searchBar_, self<ZUNSpecialAreaListViewController>());
        std::weak_ptr<ZUNSpecialAreaListViewController> weak = self<ZUNSpecialAreaListViewController>();
        listSearchDisplayController_->openSpecialAreaAction =
            bindWeak(weak, &ZUNSpecialAreaListViewController::openSpecialAreaWithGameCode);
        searchBar_->setDelegate(listSearchDisplayController_);
    }
    listSearchDisplayController_->setActive(true, true);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(true, true);
    searchBar_->becomeFirstResponder();
}

void ZUNSpecialAreaListViewController::willBeginSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    setNeedsStatusBarAppearanceUpdate();
    if (auto table = currentTableView()) table->setScrollsToTop(false);
}

void ZUNSpecialAreaListViewController::willEndSearch() {
    ZUN_ASSERT_MAIN_THREAD();
    auto ending = std::move(listSearchDisplayController_);
    if (auto navigation = navigationController()) navigation->setNavigationBarHidden(false, true);
    setNeedsStatusBarAppearanceUpdate();
    if (auto table = currentTableView()) table->setScrollsToTop(true);
    searchBar_->setDelegate(nullptr);
    // The system controller is still inside its own deactivation: let it
    // finish before it goes.
    dispatch_async(dispatch_get_main_queue(), [ending]() mutable { ending.reset(); });
}

UIStatusBarStyle ZUNSpecialAreaListViewController::preferredStatusBarStyle() const {
    return listSearchDisplayController_ ? UIStatusBarStyleDefault : UIStatusBarStyleLightContent;
}

std::uint8_t ZUNSpecialAreaListViewController::preferredNavigationBarStyle() const {
    return listSearchDisplayController_ ? ZUNNavigationBarStyleNone : ZUNNavigationBarStyleOpaque;
}
