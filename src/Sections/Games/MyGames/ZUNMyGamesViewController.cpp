#include "Sections/Games/MyGames/ZUNMyGamesViewController.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/BatchUpdates/ZUNDataSourceBatchUpdateHelper.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Games/GameList/ZUNGameListCell.h"
#include "Sections/Games/GameList/ZUNGamePageOpening.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Support/HUD/ZUNProgressHUD.h"

ZUNMyGamesViewController::ZUNMyGamesViewController(UITableViewStyle style) : ZUNUITableViewController(style) {
    setupDataSource();
}

ZUNMyGamesViewController::~ZUNMyGamesViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNMyGamesViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen("ZUNMyGamesViewController", [](const Json& arguments) {
        const bool grouped = arguments.is_object() && arguments.value("style", std::string()) == "grouped";
        return std::static_pointer_cast<UIViewController>(
            std::make_shared<ZUNMyGamesViewController>(grouped ? UITableViewStyleGrouped : UITableViewStylePlain));
    });
}

void ZUNMyGamesViewController::setupDataSource() {
    dataSource_ = ZUNCurrentPlayerManager::manager()->zones();
}

void ZUNMyGamesViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLoad();
    auto table = tableView();
    table->registerClass<ZUNGameListCell>(ZUNGameListCell::kReuseIdentifier);
    // No empty rows drawn below the last game.
    auto footer = std::make_shared<UIView>();
    footer->setBackgroundColor(UIColor::clearColor());
    table->setTableFooterView(footer);
    if (dataSource_.empty()) addEmptyViewController();
    NSNotificationCenter::defaultCenter()->addObserver(self<ZUNMyGamesViewController>(),
                                                       &ZUNMyGamesViewController::receiveZonesRefreshNotification,
                                                       ZUNCurrentPlayerManager::kZonesRefreshNotification);
}

void ZUNMyGamesViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewDidLayoutSubviews();
    restoreScrollingWhenTheEmptyPageHasLeft();
}

void ZUNMyGamesViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUITableViewController::viewWillDisappear(animated);
    tableView()->setEditing(false, true);
}

// MARK: - Following the zones

void ZUNMyGamesViewController::receiveZonesRefreshNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    restoreScrollingWhenTheEmptyPageHasLeft();
    const Games old = dataSource_;
    setupDataSource();
    if (!isViewLoaded()) return;
    if (dataSource_.empty()) addEmptyViewController();
    auto table = tableView();
    auto update = ZUNDataSourceBatchUpdateHelper::batchUpdateBlockOnView(table, old, 0, dataSource_, 0);
    if (!update) return;
    table->layoutIfNeeded();
    table->beginUpdates();
    update();
    table->endUpdates();
}

void ZUNMyGamesViewController::addEmptyViewController() {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = ZUNScreenRegistry::make(kEmptyPageClass, Json::object());
    // Without the page (the registry records it as not available) the empty
    // table shows and keeps scrolling.
    if (!page) return;
    auto root = view();
    addChildViewController(page);
    page->view()->setFrame(CGRectMake(0, 0, root->bounds().size.width, root->bounds().size.height));
    root->addSubview(page->view());
    page->didMoveToParentViewController(self<ZUNMyGamesViewController>());
    tableView()->setScrollEnabled(false);
    emptyViewController_ = page;
    emptyPageShown_ = true;
    std::weak_ptr<ZUNMyGamesViewController> weak = self<ZUNMyGamesViewController>();
    page->addObserver(self<ZUNMyGamesViewController>(), "parentViewController", NSKeyValueObservingOptionNew,
                      bindWeak(weak, &ZUNMyGamesViewController::restoreScrollingWhenTheEmptyPageHasLeft));
}

// The empty page takes itself out of this screen once the account has games
// again.
void ZUNMyGamesViewController::restoreScrollingWhenTheEmptyPageHasLeft() {
    if (!emptyPageShown_) return;
    auto page = emptyViewController_.lock();
    if (page && page->parentViewController().get() == this) return;
    emptyPageShown_ = false;
    emptyViewController_.reset();
    if (isViewLoaded()) tableView()->setScrollEnabled(true);
}

// MARK: - Table

NSInteger ZUNMyGamesViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(dataSource_.size());
}

CGFloat ZUNMyGamesViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ZUNGameListCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> ZUNMyGamesViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                 NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNGameListCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNGameListCell::kReuseIdentifier, indexPath));
    cell->setGameModel(dataSource_[static_cast<std::size_t>(indexPath.row)]);
    cell->setSeparatorInset(UIEdgeInsets{0, 0, 0, 0});
    cell->setIndentationLevel(0);
    cell->downloadOrOpenButton()->setHidden(true);
    cell->downloadButtonWidthConstraint()->setConstant(0);
    return cell;
}

void ZUNMyGamesViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNOpenGamePage(*this, dataSource_[static_cast<std::size_t>(indexPath.row)]);
}

bool ZUNMyGamesViewController::canEditRowAtIndexPath(UITableView&, NSIndexPath) {
    return true;
}

UITableViewCellEditingStyle ZUNMyGamesViewController::editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
    return UITableViewCellEditingStyleDelete;
}

std::optional<std::string> ZUNMyGamesViewController::titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&,
                                                                                                       NSIndexPath) {
    return std::string(kDeleteButtonTitle);
}

void ZUNMyGamesViewController::commitEditingStyle(UITableView&, UITableViewCellEditingStyle, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.row < 0 || indexPath.row >= static_cast<NSInteger>(dataSource_.size())) return;
    const auto& game = dataSource_[static_cast<std::size_t>(indexPath.row)];
    ZUNProgressHUD::showWithStatus(kDeletingStatus);
    auto screen = self<ZUNMyGamesViewController>();
    const auto failed = [screen](const auto&) {
        screen->tableView()->setEditing(false, true);
        ZUNProgressHUD::showErrorWithStatus(std::string(kDeleteFailedStatus));
    };
    ZUNHTTPInterfaceManager::manager()->deleteSpecialAreaWithGame(
        game->code.value_or(std::string()),
        [failed](const auto&) {
            // The row goes when the refreshed zones arrive.
            ZUNCurrentPlayerManager::manager()->refreshZonesWithSuccess([](const auto&) { ZUNProgressHUD::dismiss(); },
                                                                        failed);
        },
        failed);
}
