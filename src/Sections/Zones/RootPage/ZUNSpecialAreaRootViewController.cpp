#include "Sections/Zones/RootPage/ZUNSpecialAreaRootViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/CALayer+ZUNShake.h"
#include "General/Controls/ZUNDirectionButton.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNSpecialAreaStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURLResponse.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNColligateListTableViewController.h"
#include "Sections/Shared/Zones/Model/ZUNSpecialAreaShowLogic.h"
#include "Sections/Zones/RoleList/ZUNRoleListTableViewController.h"
#include "Sections/Zones/Root/ZUNSpecialAreaEntranceModel.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRoleView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootHeaderView.h"
#include "Sections/Zones/Root/ZUNSpecialAreaRootModel.h"
#include "Sections/Zones/Root/ZUNSpecialEntranceView.h"
#include "Support/HTTP/HTTPRequestOperation.h"
#include "Support/Model/JSONAdapter.h"

namespace {

CGFloat screenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The HTTP status of the answer behind a failure; 0 when none arrived.
int httpStatusOfFailure(const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
    if (!failure || !failure->operation()) return 0;
    const auto response = failure->operation()->response();
    return response ? response->statusCode() : 0;
}

void pushScreen(const std::shared_ptr<UIViewController>& from, const std::shared_ptr<UIViewController>& screen) {
    if (!from || !screen) return;
    if (auto navigation = from->navigationController()) navigation->pushViewController(screen, true);
}

}  // namespace

ZUNSpecialAreaRootViewController::ZUNSpecialAreaRootViewController(PassKey<ZUNSpecialAreaRootViewController>) {}

ZUNSpecialAreaRootViewController::~ZUNSpecialAreaRootViewController() {
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNSpecialAreaRootViewController> ZUNSpecialAreaRootViewController::init() {
    ZUN_ASSERT_MAIN_THREAD();
    auto page = std::make_shared<ZUNSpecialAreaRootViewController>(PassKey<ZUNSpecialAreaRootViewController>());
    NSNotificationCenter::defaultCenter()->addObserver(page, &ZUNSpecialAreaRootViewController::changeSpecialArea,
                                                       ZUNGoToZoneNotification);
    page->observing_ = true;
    return page;
}

void ZUNSpecialAreaRootViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNSpecialAreaRootViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return init(); });
}

void ZUNSpecialAreaRootViewController::setIsShowLightStatusBar(bool light) {
    ZUN_ASSERT_MAIN_THREAD();
    isShowLightStatusBar_ = light;
    setNeedsStatusBarAppearanceUpdate();
}

UIStatusBarStyle ZUNSpecialAreaRootViewController::preferredStatusBarStyle() const {
    ZUN_ASSERT_MAIN_THREAD();
    return isShowLightStatusBar_ ? UIStatusBarStyleLightContent : UIStatusBarStyleDefault;
}

void ZUNSpecialAreaRootViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    css_ = ZUNSpecialAreaStyleSheet::currentStyleSheet();
    // The menu bar is made by the container's load, from these settings.
    sliderExtension = -5;
    sliderColor = css_->colorOfRedTint();
    sliderHeight = css_->heightOfSlider();
    menuBarHeight = css_->heightOfSpecialAreaNavigation();
    menuBarBelowStatusBar = false;
    menuBarColor = UIColor::whiteColor();
    bounces = true;
    ZUNPageMenuViewController::viewDidLoad();
    setupHeaderView();
    setupPageMenu();
    view()->setBackgroundColor(css_->colorOfBackground());
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNSpecialAreaRootViewController>()));
    loadDataWithGameCode(ZUNSpecialAreaShowLogic::lastSpecialAreaId());
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self<ZUNSpecialAreaRootViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<ZUNSpecialAreaRootViewController>(),
        [weak](const std::shared_ptr<ZUNLoginUser>&, const std::shared_ptr<ZUNLoginUser>& newUser) {
            auto page = weak.lock();
            if (!page) return;
            // A login starts a new round; the logout of a "not login" answer does not.
            if (newUser) page->loggedOutForNotLogin_ = false;
            page->loadDataWithGameCode(ZUNSpecialAreaShowLogic::lastSpecialAreaId());
        });
}

void ZUNSpecialAreaRootViewController::setupHeaderView() {
    headerView_ = std::make_shared<ZUNSpecialAreaRootHeaderView>(CGRectMake(0, 0, screenWidth(), yContentInset()));
    headerView_->setBackgroundColor(css_->colorOfLighterText());
    view()->addSubview(headerView_);
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self<ZUNSpecialAreaRootViewController>();
    headerView_->gameListButton()->addTarget(nullptr, bindWeak(weak, &ZUNSpecialAreaRootViewController::showGameList),
                                             UIControlEventTouchUpInside);
    headerView_->gameIconButton()->addTarget(nullptr, bindWeak(weak, &ZUNSpecialAreaRootViewController::showGameDetail),
                                             UIControlEventTouchUpInside);
}

void ZUNSpecialAreaRootViewController::setupPageMenu() {
    setMenuBarY(CGRectGetMaxY(headerView_->frame()));
}

void ZUNSpecialAreaRootViewController::loadDataWithGameCode(const std::optional<std::string>& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!gameCode || gameCode->empty()) return;
    if (loadingView_) loadingView_->showAnimated(false, nullptr);
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self<ZUNSpecialAreaRootViewController>();
    const std::string code = *gameCode;
    ZUNHTTPInterfaceManager::manager()->newZoneWithGameId(
        code, std::nullopt,
        [weak, code](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page) return;
            if (page->loadingView_) page->loadingView_->hideAnimated(false, nullptr);
            page->loggedOutForNotLogin_ = false;
            if (auto model = JSONAdapter::modelOfClass<ZUNSpecialAreaRootModel>(response ? response->responseObject()
                                                                                         : Json::object())) {
                page->model_ = std::move(model);
            }
            page->updateHeaderView();
            page->updateMenuView();
            page->reloadData();
            page->switchToPage(0, false);
            ZUNSpecialAreaShowLogic::addRecentReviewGameWithCode(code);
        },
        bindWeak(weak, &ZUNSpecialAreaRootViewController::loadFailed, code));
}

void ZUNSpecialAreaRootViewController::loadFailed(
    const std::optional<std::string>& gameCode, const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& failure) {
    if (httpStatusOfFailure(failure) == kNotFoundHTTPStatus) {
        resetToGameList(gameCode);
        return;
    }
    const auto& status = failure ? failure->status() : std::nullopt;
    const bool notLogin = status && status->find(kNotLoginStatus) != std::string::npos;
    auto login = ZUNLoginManager::manager();
    if (notLogin && !login->isInLoginView() && !loggedOutForNotLogin_) {
        loggedOutForNotLogin_ = true;
        login->logout();
        reloadDataWithGameCode(gameCode);
        return;
    }
    if (loadingView_) loadingView_->failed();
}

void ZUNSpecialAreaRootViewController::reloadDataWithGameCode(const std::optional<std::string>& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& list : subVCs_) {
        if (list->cellManager()) list->cellManager()->cleanAllData();
        if (list->tableView()) list->tableView()->reloadData();
        if (list->isViewLoaded()) list->view()->removeFromSuperview();
        list->removeFromParentViewController();
    }
    subVCs_.clear();
    loadDataWithGameCode(gameCode);
}

void ZUNSpecialAreaRootViewController::changeSpecialArea(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto& info = notification.userInfo();
    if (!info.is_object()) return;
    const auto found = info.find(ZUNGoToZoneNotiificationGameCodeKey);
    if (found == info.end() || !found->is_string() || found->get_ref<const std::string&>().empty()) return;
    const std::string code = found->get<std::string>();
    ZUNSpecialAreaShowLogic::setFirstTime(false);
    ZUNSpecialAreaShowLogic::setLastSpecialArea(code);
    reloadDataWithGameCode(code);
}

void ZUNSpecialAreaRootViewController::resetToGameList(const std::optional<std::string>&) {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification,
                                                                self<ZUNSpecialAreaRootViewController>(),
                                                                Json{{ZUNGoToZoneNotiificationSetFirstKey, true}});
}

void ZUNSpecialAreaRootViewController::handleRoleButtonWithType(long type) {
    ZUN_ASSERT_MAIN_THREAD();
    auto self = this->self<ZUNSpecialAreaRootViewController>();
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self;
    const auto& roleView = headerView_->roleView();
    switch (type) {
        case ZUNSpecialAreaRootModel::LoginRequired:
            ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
                [weak] {
                    if (auto page = weak.lock())
                        page->loadDataWithGameCode(ZUNSpecialAreaShowLogic::lastSpecialAreaId());
                },
                self);
            break;
        case ZUNSpecialAreaRootModel::NoGameData:
            roleView->setType(ZUNSpecialAreaRootModel::NoGameData);
            zun_inflexibleShake(roleView->layer());
            break;
        case ZUNSpecialAreaRootModel::NoRole:
            zun_inflexibleShake(roleView->layer());
            break;
        case ZUNSpecialAreaRootModel::HasRole:
            pushScreen(self, ZUNRoleListTableViewController::initWithGameCode(
                                 ZUNSpecialAreaShowLogic::lastSpecialAreaId().value_or(std::string())));
            break;
        default:
            break;
    }
}

void ZUNSpecialAreaRootViewController::showGameDetail() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto code = ZUNSpecialAreaShowLogic::lastSpecialAreaId();
    pushScreen(self<ZUNSpecialAreaRootViewController>(),
               ZUNUnavailableScreenViewController::screenOrUnavailable(
                   "ZUNGameViewController", Json{{"game_code", code.value_or(std::string())}}));
}

void ZUNSpecialAreaRootViewController::showGameList() {
    ZUN_ASSERT_MAIN_THREAD();
    pushScreen(self<ZUNSpecialAreaRootViewController>(),
               ZUNUnavailableScreenViewController::screenOrUnavailable("ZUNSpecialAreaListViewController", nullptr));
}

void ZUNSpecialAreaRootViewController::openEntrance(const Json& entry) {
    auto screen = ZUNEntryHandler::handler()->getViewControllerWithEntry(entry);
    if (!screen) return;
    auto self = this->self<ZUNSpecialAreaRootViewController>();
    if (ZUNScreenRegistry::isScreenOfClass(screen, "ZUNFindFriendViewController")) {
        std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self;
        ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
            [weak, screen] {
                if (auto page = weak.lock()) pushScreen(page, screen);
            },
            self);
        return;
    }
    pushScreen(self, screen);
}

void ZUNSpecialAreaRootViewController::updateHeaderView() {
    if (!model_ || !headerView_) return;
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self<ZUNSpecialAreaRootViewController>();
    const auto& entranceView = headerView_->entranceView();
    entranceView->setEntrance(model_->entrances);
    entranceView->touchEntranceItemAction = [weak](const std::shared_ptr<ZUNSpecialAreaEntranceModel>& record) {
        auto page = weak.lock();
        if (page && record) page->openEntrance(record->entry);
    };
    const auto& roleView = headerView_->roleView();
    roleView->setType(model_->roleType);
    roleView->setRoleURL(model_->roleIconURL);
    roleView->touchRoleButtonAction = bindWeak(weak, &ZUNSpecialAreaRootViewController::handleRoleButtonWithType);
    zun_setImageWithDefaultPlaceholderWithURL(headerView_->gameIconButton(), model_->gameIconURL, UIControlStateNormal,
                                              nullptr, 1, ZUNDefaultPlaceholderSizeMedium);
    headerView_->gameNameLabel()->setText(model_->gameName);
    zun_setImageWithURL(headerView_->bannerImageView(), model_->gameBackgroundURL,
                        UIImage::imageNamed("bg_zone_others"), nullptr);
    layout();
}

void ZUNSpecialAreaRootViewController::updateMenuView() {
    if (!model_) return;
    for (const auto& list : subVCs_) {
        if (list->isViewLoaded()) list->view()->removeFromSuperview();
        list->removeFromParentViewController();
    }
    subVCs_.clear();
    menuList_.clear();
    reloadData();
    // A new zone starts with its lists at their tops.
    scrollViewOffset_ = CGPoint{0, -yContentInset()};
    const auto code = ZUNSpecialAreaShowLogic::lastSpecialAreaId().value_or(std::string());
    std::weak_ptr<ZUNSpecialAreaRootViewController> weak = self<ZUNSpecialAreaRootViewController>();
    for (const auto& tab : model_->tabs) {
        const auto name = tab.find("name");
        menuList_.push_back(name != tab.end() && name->is_string() ? name->get<std::string>() : std::string());
        const auto key = tab.find("key");
        auto list = ZUNColligateListTableViewController::initWithYContentInset(
            yContentInset(), code, key != tab.end() && key->is_string() ? key->get<std::string>() : std::string());
        addChildViewController(list);
        list->scrollBlock = bindWeak(weak, &ZUNSpecialAreaRootViewController::layout);
        subVCs_.push_back(list);
    }
}

std::shared_ptr<UIViewController> ZUNSpecialAreaRootViewController::pageMenuViewControllerAtPage(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    return index < subVCs_.size() ? subVCs_[index] : nullptr;
}

std::shared_ptr<UIButton> ZUNSpecialAreaRootViewController::pageMenuItemAtIndex(std::size_t, const std::string&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto reused = dequeueReusableMenuItemWithIdentifier(kMenuItemIdentifier)) return reused;
    auto button = std::make_shared<UIButton>();
    button->setTitleColor(css_->colorOfDarkText(), UIControlStateNormal);
    button->setTitleColor(css_->colorOfRedTint(), UIControlStateSelected);
    button->titleLabel()->setFont(css_->fontOfH4());
    return button;
}

void ZUNSpecialAreaRootViewController::pageMenuPageWillDisappear(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < subVCs_.size() && subVCs_[index]->tableView())
        scrollViewOffset_ = subVCs_[index]->tableView()->contentOffset();
}

void ZUNSpecialAreaRootViewController::pageMenuPageDidAppear(std::size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= subVCs_.size()) return;
    const auto table = subVCs_[index]->tableView();
    if (!table) return;
    table->setContentOffset(scrollViewOffset_);
    table->setScrollsToTop(true);
    layout();
    if (auto superview = table->superview()) superview->bringSubviewToFront(table);
}

void ZUNSpecialAreaRootViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    loadDataWithGameCode(ZUNSpecialAreaShowLogic::lastSpecialAreaId());
}

CGFloat ZUNSpecialAreaRootViewController::yContentInset() const {
    ZUN_ASSERT_MAIN_THREAD();
    return ZUNSpecialAreaRootModel::headerHeightForModel(model_.get());
}

CGFloat ZUNSpecialAreaRootViewController::tabFrameMinYForOffsetY(CGFloat offsetY) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat h = yContentInset();
    return std::max(-offsetY - h, -h);
}

void ZUNSpecialAreaRootViewController::layout() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!headerView_) return;
    const CGFloat W = screenWidth();
    const CGFloat h = yContentInset();
    const auto list = currentSubVC();
    const auto table = list ? list->tableView() : nullptr;
    if (!table || list->isInitScroll()) {
        headerView_->setFrame(CGRectMake(0, 0, W, h));
    } else {
        const CGFloat y = table->contentOffset().y;
        if (y >= -h) {
            setIsShowLightStatusBar(false);
            headerView_->setFrame(CGRectMake(0, tabFrameMinYForOffsetY(y), W, h));
            if (headerView_->frame().origin.y > -h) setIsShowLightStatusBar(true);
        } else {
            headerView_->setFrame(CGRectMake(0, 0, W, -y));
        }
    }
    setMenuBarY(CGRectGetMaxY(headerView_->frame()));
}

std::shared_ptr<ZUNColligateListTableViewController> ZUNSpecialAreaRootViewController::currentSubVC() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto page = currentPage();
    return page && *page < subVCs_.size() ? subVCs_[*page] : nullptr;
}

std::shared_ptr<UITableView> ZUNSpecialAreaRootViewController::currentTableView() const {
    ZUN_ASSERT_MAIN_THREAD();
    const auto list = currentSubVC();
    return list ? list->tableView() : nullptr;
}
