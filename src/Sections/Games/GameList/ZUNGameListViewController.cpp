#include "Sections/Games/GameList/ZUNGameListViewController.h"

#include <cmath>

#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Tabs/ZUNUISegmentedControl.h"
#include "General/Navigation/UIViewController+ZUNJumpBackNavigationNote.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Games/GameList/ZUNGameListCell.h"
#include "Sections/Games/GameList/ZUNGamePageOpening.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Model/JSONAdapter.h"

ZUNGameListViewController::ZUNGameListViewController() = default;

ZUNGameListViewController::~ZUNGameListViewController() = default;

void ZUNGameListViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(
        "ZUNGameListViewController",
        [](const Json&) -> std::shared_ptr<UIViewController> { return std::make_shared<ZUNGameListViewController>(); });
}

// MARK: - Building

void ZUNGameListViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto root = view();
    loadingView_ = ZUNLoadingView::initWithFrame(
        root->bounds(), root, std::static_pointer_cast<ZUNLoadingViewDelegate>(self<ZUNGameListViewController>()));
    setupSegmentControl();
    setupTableView();
    getGamesData();

    const auto& css = ZUNStyleSheet::defaultStyleSheet();
    const CGFloat left = std::round(UIScreen::mainScreen()->bounds().size.width / 720 * 24);
    tableView_->setSeparatorInset(UIEdgeInsets{0, left, 0, 0});
    const UIEdgeInsets insets{css->lengthOfNavigationBarHeight(), 0, 0, 0};
    tableView_->setContentInset(insets);
    tableView_->setScrollIndicatorInsets(insets);
    setAutomaticallyAdjustsScrollViewInsets(false);
    segmentControl_->setUserInteractionEnabled(true);
    updateUIForPreviewing();
}

void ZUNGameListViewController::setupSegmentControl() {
    segmentControl_ = std::make_shared<ZUNUISegmentedControl>(std::vector<std::string>{kMobileTitle, kPCTitle});
    std::weak_ptr<ZUNGameListViewController> weakSelf = self<ZUNGameListViewController>();
    segmentControl_->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>&) {
            if (auto screen = weakSelf.lock()) screen->selectedIndexPathChanged();
        },
        UIControlEventValueChanged, "selectedIndexPathChanged");
    setZun_jumpBackNavigationNote(*this, std::string(kMobileTitle));
    CGRect frame = segmentControl_->frame();
    frame.size.width = ZUNStyleSheet::defaultStyleSheet()->sectionSegmentedControlSize().width;
    segmentControl_->setFrame(frame);
    navigationItem()->setTitleView(segmentControl_);
}

void ZUNGameListViewController::setupTableView() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    tableView_ = std::make_shared<ZUNUITableView>(CGRectMake(0, 0, screen.width, screen.height));
    tableView_->registerClass<ZUNGameListCell>(ZUNGameListCell::kReuseIdentifier);
    tableView_->setTableFooterView(std::make_shared<UIView>());
    auto self = this->self<ZUNGameListViewController>();
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setHidden(false);
    view()->addSubview(tableView_);
    // The placeholder stays over the list.
    if (loadingView_) view()->bringSubviewToFront(loadingView_);
}

void ZUNGameListViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (tableView_ && !tableView_->isHidden()) {
        if (auto selected = tableView_->indexPathForSelectedRow()) tableView_->deselectRowAtIndexPath(*selected, true);
    }
}

// MARK: - The catalogue

void ZUNGameListViewController::getGamesData() {
    auto manager = ZUNHTTPInterfaceManager::manager();
    std::weak_ptr<ZUNLoadingView> placeholder = loadingView_;
    manager->loadingStart = [placeholder] {
        if (auto view = placeholder.lock()) view->showAnimated(true, nullptr);
    };
    manager->loadingEnd = [placeholder] {
        if (auto view = placeholder.lock()) view->hideAnimated(true, nullptr);
    };
    auto screen = self<ZUNGameListViewController>();
    manager->gamesWithSuccess(
        [screen](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            screen->originalInfo_ = processGameList(response ? response->responseObject() : Json()).value_or(Games{});
            screen->setGameType(kMobile);
            screen->segmentControl_->setUserInteractionEnabled(true);
        },
        [screen](const auto&) { screen->loadingView_->failed(); });
}

std::optional<ZUNGameListViewController::Games> ZUNGameListViewController::processGameList(const Json& answer) {
    if (!answer.is_object() || !answer.contains("games")) return std::nullopt;
    return JSONAdapter::modelsOfClass<ZUNBaseGameModel>(answer["games"]);
}

std::optional<ZUNGameListViewController::Games> ZUNGameListViewController::selectGameWithType(
    const std::string& type) const {
    if (type == kAll) return originalInfo_;
    std::uint64_t platform = 0;
    if (type == kMobile) {
        platform = 1;
    } else if (type == kPC) {
        platform = 2;
    } else {
        return std::nullopt;
    }
    Games games;
    for (const auto& game : originalInfo_) {
        if (game && game->gameType == platform) games.push_back(game);
    }
    return games;
}

void ZUNGameListViewController::setGameType(const std::string& type) {
    ZUN_ASSERT_MAIN_THREAD();
    gameType_ = type;
    if (segmentControl_) segmentControl_->setSelectedSegmentIndex(type == kMobile ? 0 : 1);
    newestInfo_ = selectGameWithType(type).value_or(Games{});
    if (tableView_) tableView_->reloadData();
}

void ZUNGameListViewController::selectedIndexPathChanged() {
    ZUN_ASSERT_MAIN_THREAD();
    const bool pc = segmentControl_->selectedSegmentIndex() == 1;
    setGameType(pc ? kPC : kMobile);
    setZun_jumpBackNavigationNote(*this, std::string(pc ? kPCTitle : kMobileTitle));
}

// MARK: - Preview

void ZUNGameListViewController::setPreviewing(bool previewing) {
    ZUN_ASSERT_MAIN_THREAD();
    previewing_ = previewing;
    if (isViewLoaded()) updateUIForPreviewing();
}

void ZUNGameListViewController::updateUIForPreviewing() {
    const CGFloat top = previewing_ ? 0 : ZUNStyleSheet::defaultStyleSheet()->lengthOfNavigationBarHeight();
    UIEdgeInsets insets = tableView_->contentInset();
    const CGFloat oldTop = insets.top;
    insets.top = top;
    tableView_->setContentInset(insets);
    tableView_->setScrollIndicatorInsets(insets);
    const CGPoint offset = tableView_->contentOffset();
    tableView_->setContentOffset(CGPointMake(offset.x, offset.y + oldTop - top));
}

// MARK: - Opening and fetching games

void ZUNGameListViewController::openGame(const ZUNBaseGameModel& game) {
    auto url = ZUNBaseGameModel::launchURLForScheme(game.scheme);
    if (!url) return;
    auto application = UIApplication::sharedApplication();
    if (application->canOpenURL(*url)) application->openURL(*url);
}

void ZUNGameListViewController::downloadGame(const ZUNBaseGameModel& game) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)ZUNWebPageServices::shared().showStoreProductOrSayNotAvailable(self<ZUNGameListViewController>(),
                                                                         game.iTunesId ? Json(*game.iTunesId) : Json(),
                                                                         "event", "games: downloadGame");
}

// MARK: - Table

NSInteger ZUNGameListViewController::numberOfRowsInSection(UITableView&, NSInteger) {
    return static_cast<NSInteger>(newestInfo_.size());
}

CGFloat ZUNGameListViewController::heightForRowAtIndexPath(UITableView&, NSIndexPath) {
    return ZUNGameListCell::kRowHeight;
}

std::shared_ptr<UITableViewCell> ZUNGameListViewController::cellForRowAtIndexPath(UITableView& tableView,
                                                                                  NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNGameListCell>(
        tableView.dequeueReusableCellWithIdentifier(ZUNGameListCell::kReuseIdentifier, indexPath));
    const auto& game = newestInfo_[static_cast<std::size_t>(indexPath.row)];
    cell->setGameModel(game);
    cell->setSeparatorInset(UIEdgeInsets{0, 0, 0, 0});
    cell->setIndentationLevel(0);
    if (game->gameType == 1 && !hideDownloadButton) {
        cell->downloadButtonWidthConstraint()->setConstant(ZUNGameListCell::kButtonWidth);
        cell->downloadOrOpenButton()->setHidden(!game->canDownload());
    } else {
        cell->downloadOrOpenButton()->setHidden(true);
        cell->downloadButtonWidthConstraint()->setConstant(0);
    }
    std::weak_ptr<ZUNGameListCell> weakCell = cell;
    std::weak_ptr<ZUNGameListViewController> weakSelf = self<ZUNGameListViewController>();
    cell->touchDownloadOrOpenButtonBlock = [weakCell, weakSelf] {
        auto row = weakCell.lock();
        auto screen = weakSelf.lock();
        if (!row || !screen || !row->gameModel()) return;
        // Asked again at the tap: the game may have been installed meanwhile.
        if (row->gameModel()->downloaded()) {
            openGame(*row->gameModel());
        } else {
            screen->downloadGame(*row->gameModel());
        }
    };
    return cell;
}

void ZUNGameListViewController::didSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNOpenGamePage(*this, newestInfo_[static_cast<std::size_t>(indexPath.row)]);
}
