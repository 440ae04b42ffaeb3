#include "Sections/Zones/Page/ZUNSpecialAreaViewController.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Controls/UIDevice+ZUNEnhance.h"
#include "General/Controls/ZUNTransitonAnimationImageView.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UISwipeGestureRecognizer.h"
#include "Platform/UIKit/UITabBar.h"
#include "Platform/UIKit/UITabBarController.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Games/Model/ZUNAppScanner.h"
#include "Sections/Shared/Presents/Manager/ZUNPresentManager.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Zones/AddZones/ZUNSAEmptyGameViewController.h"
#include "Sections/Zones/Page/ZUNSAHeaderViewController.h"
#include "Sections/Zones/Page/ZUNSAPageNotifications.h"
#include "Sections/Zones/Page/ZUNSAPageSupport.h"
#include "Sections/Zones/SingleGame/ZUNSABannerCell.h"
#include "Sections/Zones/SingleGame/ZUNSAColumnCell.h"
#include "Sections/Zones/SingleGame/ZUNSANewsGroupModel.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCellInfo.h"
#include "Sections/Zones/SingleGame/ZUNSpecialAreaCollectionViewSectionHeader.h"
#include "Support/ImageCache/UIImageView+WebCache.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

std::shared_ptr<UIColor> veil() {
    return UIColor::colorWithWhite(0, 0.8);
}

std::shared_ptr<UIImage> bundleBackground(const std::optional<std::string>& code) {
    if (!code || code->empty()) return nullptr;
    return UIImage::imageNamed("game_bg_" + *code + ".jpg");
}

// The guide pictures of the device: switch game, game list.
std::pair<const char*, const char*> guidePictures() {
    if (isIPhone4Or4S()) return {"exchangeGuideImageiPhone4", "gameListGuideImageiPhone4"};
    if (isIPhone5Or5COr5S()) return {"exchangeGuideImageiPhone5", "gameListGuideImageiPhone5"};
    if (isIPhone6() || isIPhone6S()) return {"exchangeGuideImageiPhone6", "gameListGuideImageiPhone6"};
    if (isIPhone6Plus() || isIPhone6SPlus()) return {"exchangeGuideImageiPhone6P", "gameListGuideImageiPhone6P"};
    return {"exchangeGuideImageiPhone4", "gameListGuideImageiPhone5"};
}

}  // namespace

ZUNSpecialAreaViewController::ZUNSpecialAreaViewController() = default;

ZUNSpecialAreaViewController::~ZUNSpecialAreaViewController() {
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNSpecialAreaViewController> ZUNSpecialAreaViewController::init() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNSpecialAreaViewController>();
}

void ZUNSpecialAreaViewController::registerScreen() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNScreenRegistry::registerScreen("ZUNSpecialAreaViewController",
                                      [](const Json&) -> std::shared_ptr<UIViewController> { return init(); });
}

void ZUNSpecialAreaViewController::appGoToZone(const std::string& gameCode) {
    ZUN_ASSERT_MAIN_THREAD();
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNGoToZoneNotification, nullptr,
                                                                Json{{ZUNGoToZoneNotiificationGameCodeKey, gameCode}});
    auto delegate = UIApplication::sharedApplication()->delegate();
    auto window = delegate ? delegate->window() : nullptr;
    auto tabs = window ? std::dynamic_pointer_cast<UITabBarController>(window->rootViewController()) : nullptr;
    if (!tabs) return;
    tabs->setSelectedIndex(0);
    std::weak_ptr<UITabBarController> weakTabs = tabs;
    auto popAll = [weakTabs] {
        auto bar = weakTabs.lock();
        if (!bar) return;
        for (const auto& child : bar->childViewControllers()) {
            if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(child))
                navigation->popToRootViewControllerAnimated(true);
        }
    };
    if (tabs->presentedViewController()) {
        tabs->dismissViewControllerAnimated(true, popAll);
    } else {
        popAll();
    }
}

// ---- Loading ----

void ZUNSpecialAreaViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    auto root = view();
    topScrollView_ = std::make_shared<UIScrollView>(root->bounds());
    topScrollView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    topScrollView_->setAlwaysBounceVertical(true);
    grayBackgroundView_ = std::make_shared<UIView>(root->bounds());
    grayBackgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    root->addSubview(grayBackgroundView_);
    root->addSubview(topScrollView_);
    gameHeaderViewContainer_ = std::make_shared<UIView>();
    topScrollView_->addSubview(gameHeaderViewContainer_);
    auto layout = std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
    collectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    topScrollView_->addSubview(collectionView_);

    collectionView_->setScrollsToTop(false);
    collectionView_->setScrollEnabled(false);
    setupBackgroundImageView();
    setupHeader();
    setupCollectionView();
    auto center = NSNotificationCenter::defaultCenter();
    auto self = this->self<ZUNSpecialAreaViewController>();
    center->addObserver(self, &ZUNSpecialAreaViewController::reloadArticleNotification,
                        ZUNSAShouldReloadArticleNotification);
    center->addObserver(self, &ZUNSpecialAreaViewController::changeHeaderHeightNotification,
                        ZUNSAShouldChangeHeaderHeightNotification);
    center->addObserver(self, &ZUNSpecialAreaViewController::zonesRefreshNotification,
                        ZUNCurrentPlayerManager::kZonesRefreshNotification);
    observing_ = true;
    queryZones();
}

void ZUNSpecialAreaViewController::setupBackgroundImageView() {
    backgroundImageView_ = std::make_shared<ZUNTransitonAnimationImageView>(view()->bounds());
    backgroundImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    backgroundImageView_->setTransitonAnimation(true);
    backgroundImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    backgroundImageView_->setBackgroundColor(UIColor::clearColor());
    view()->insertSubview(backgroundImageView_, 0);
}

void ZUNSpecialAreaViewController::setupHeader() {
    headerViewController_ = ZUNSAHeaderViewController::init();
    addChildViewController(headerViewController_);
    auto header = headerViewController_->view();
    header->setFrame(CGRectMake(0, 0, view()->bounds().size.width, ZUNStyleSheet::designLength(kHeaderPanelHeight)));
    gameHeaderViewContainer_->addSubview(header);
    headerViewController_->didMoveToParentViewController(self<ZUNSpecialAreaViewController>());
    gameHeaderViewContainerHeight_ = ZUNStyleSheet::designLength(kHeaderHeight);
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    headerViewController_->xContentOffsetChanged = [weak](double offset) {
        auto page = weak.lock();
        if (!page || !page->collectionView_) return;
        CGRect frame = page->collectionView_->frame();
        frame.origin.x = -offset;
        page->collectionView_->setFrame(frame);
    };
}

void ZUNSpecialAreaViewController::setupCollectionView() {
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(veil());
    loadingView_ = ZUNLoadingView::initWithFrame(
        root->bounds(), root, std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNSpecialAreaViewController>()));
    topScrollView_->setDelegate(self<ZUNSpecialAreaViewController>());
    topScrollView_->setBackgroundColor(UIColor::colorWithWhite(0, 0.1));
    gameHeaderViewContainer_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setBackgroundColor(UIColor::clearColor());
    auto layout = std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
    layout->setLineColor(css->colorOfSeperatorOnDarkBackground());
    collectionView_->setCollectionViewLayout(layout);
    grayBackgroundView_->setBackgroundColor(veil());
    bottomBackgroundView_ = std::make_shared<UIView>(CGRectMake(0, 0, topScrollView_->bounds().size.width, 0));
    bottomBackgroundView_->setBackgroundColor(veil());
    bottomBackgroundView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    topScrollView_->addSubview(bottomBackgroundView_);
    // The cells and the section header come from their layout forms.
    collectionView_->registerClass(UICollectionView::SupplementaryViewFactory([](CGRect frame) {
                                       return ZUNSpecialAreaCollectionViewSectionHeader::makeFromLayoutFile(frame);
                                   }),
                                   UICollectionElementKindSectionHeader,
                                   ZUNSpecialAreaCollectionViewSectionHeader::kReuseIdentifier);
    collectionView_->registerClass<UICollectionReusableView>(UICollectionElementKindSectionFooter,
                                                             UICollectionElementKindSectionFooter);
    collectionView_->registerClass(UICollectionView::CellFactory([](CGRect frame) {
                                       return ZUNDiscoveryCell::makeFromLayoutFile<ZUNSAColumnCell>(frame);
                                   }),
                                   ZUNSAColumnCell::kReuseIdentifier);
    collectionView_->registerClass(UICollectionView::CellFactory([](CGRect frame) {
                                       return ZUNDiscoveryCell::makeFromLayoutFile<ZUNSABannerCell>(frame);
                                   }),
                                   ZUNSABannerCell::kReuseIdentifier);
    cellInfo_ = ZUNSpecialAreaCellInfo::initWithCollectionView(collectionView_);
    cellInfo_->setDelegate(self<ZUNSpecialAreaViewController>());
    collectionView_->setDataSource(self<ZUNSpecialAreaViewController>());
    collectionView_->setDelegate(self<ZUNSpecialAreaViewController>());
    layoutScroller();
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(
        *this, topScrollView_, UIColor::blackColor(),
        ZUNStyleSheet::designLength(kHeaderHeight) - topScrollView_->contentInset().top);
    setEdgesForExtendedLayout(UIRectEdgeTop | UIRectEdgeBottom);
}

void ZUNSpecialAreaViewController::layoutScroller() {
    const CGFloat width = view()->bounds().size.width;
    gameHeaderViewContainer_->setFrame(CGRectMake(0, 0, width, gameHeaderViewContainerHeight_));
    CGRect frame = collectionView_->frame();
    collectionView_->setFrame(CGRectMake(frame.origin.x, gameHeaderViewContainerHeight_, width, collectionViewHeight_));
    topScrollView_->setContentSize(CGSizeMake(width, gameHeaderViewContainerHeight_ + collectionViewHeight_));
    scrollViewDidScroll(*topScrollView_);
}

void ZUNSpecialAreaViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    CGFloat tabBarHeight = 0;
    if (auto tabs = tabBarController()) tabBarHeight = tabs->tabBar()->frame().size.height;
    const UIEdgeInsets insets{0, 0, tabBarHeight, 0};
    topScrollView_->setContentInset(insets);
    topScrollView_->setScrollIndicatorInsets(insets);
    layoutScroller();
}

// ---- Zones ----

void ZUNSpecialAreaViewController::queryZones() {
    ZUN_ASSERT_MAIN_THREAD();
    auto answered = std::make_shared<bool>(false);
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    ZUNCurrentPlayerManager::manager()->queryZonesWithLoadingStart(
        [weak, answered] {
            auto page = weak.lock();
            if (page && !*answered) page->loadingView_->showAnimated(false, nullptr);
        },
        nullptr,
        [weak, answered](const auto&) {
            auto page = weak.lock();
            if (!page) return;
            page->checkForceLogin();
            page->showGuideViewIfNeeded();
            if (!*answered) page->loadFirstBackground();
            *answered = true;
            page->loadingView_->hide();
        },
        [weak](const auto&) {
            if (auto page = weak.lock()) page->loadingView_->failed();
        });
}

void ZUNSpecialAreaViewController::loadingViewDidTap(ZUNLoadingView&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (articlesFailed_) {
        articlesFailed_ = false;
        loadingView_->showAnimated(false, nullptr);
        queryArticles();
        return;
    }
    queryZones();
}

void ZUNSpecialAreaViewController::zonesRefreshNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!ZUNCurrentPlayerManager::manager()->zones().empty()) return;
    for (const auto& child : childViewControllers()) {
        if (std::dynamic_pointer_cast<ZUNSAEmptyGameViewController>(child)) return;
    }
    const Json& info = notification.userInfo();
    if (info.is_object() && info.value("status", Json()) == ZUNCurrentPlayerManager::kZonesRefreshNotificationFailure)
        return;
    auto empty = ZUNSAEmptyGameViewController::init();
    addChildViewController(empty);
    empty->view()->setFrame(CGRectMake(0, 0, view()->bounds().size.width, view()->bounds().size.height));
    view()->addSubview(empty->view());
    empty->didMoveToParentViewController(self<ZUNSpecialAreaViewController>());
    topScrollView_->setScrollEnabled(false);
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    std::weak_ptr<ZUNSAEmptyGameViewController> weakChild = empty;
    auto token = std::make_shared<PlatformObservation>();
    *token =
        empty->addObserver(self<ZUNSpecialAreaViewController>(), "parentViewController", NSKeyValueObservingOptionNew,
                           [weak, weakChild, token](const PlatformObservedChange& change) {
                               const auto* parent = change.newAs<std::shared_ptr<UIViewController>>();
                               if (parent && *parent) return;
                               auto page = weak.lock();
                               if (!page) return;
                               page->topScrollView_->setScrollEnabled(true);
                               if (auto child = weakChild.lock()) child->removeObserver(*token);
                               if (auto navigation = page->navigationController())
                                   navigation->popToRootViewControllerAnimated(true);
                           });
}

// ---- Articles ----

void ZUNSpecialAreaViewController::reloadArticleNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    updateBackground();
    scrollToTop();
    queryArticles();
}

void ZUNSpecialAreaViewController::scrollToTop() {
    if (topScrollView_->contentOffset().y <= 0) return;
    auto root = view();
    root->setUserInteractionEnabled(false);
    std::weak_ptr<UIScrollView> scroller = topScrollView_;
    std::weak_ptr<UIView> weakRoot = root;
    UIView::animateWithDuration(
        0.3, 0, 0,
        [scroller] {
            if (auto view = scroller.lock()) view->setContentOffset(CGPointMake(view->contentOffset().x, 0));
        },
        bindWeak(weakRoot, &UIView::setUserInteractionEnabled, true));
}

void ZUNSpecialAreaViewController::queryArticles() {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = ZUNCurrentPlayerManager::manager();
    auto game = manager->currentGame();
    if (!game || !game->code) return;
    const std::string code = *game->code;
    if (lastGameCode_ != code) collectionView_->setHidden(true);
    auto role = manager->roleForCurrentGame();
    const std::optional<std::string> roleId = role ? role->identifier : std::nullopt;
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    // Only an answer for the game and role still current is used.
    auto stillCurrent = [code, roleId] {
        auto current = ZUNCurrentPlayerManager::manager();
        auto game = current->currentGame();
        auto role = current->roleForCurrentGame();
        return game && game->code == code && (role ? role->identifier : std::nullopt) == roleId;
    };
    ZUNHTTPInterfaceManager::manager()->specialAreaQueryRoleArticlesWithGameCode(
        code, roleId,
        [weak, stillCurrent](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weak.lock();
            if (!page || !stillCurrent()) return;
            const Json articles = response ? (*response)["articles"] : Json();
            auto news = ZUNArticleCellManager::newsModelsOfArray(articles);
            ZUNArticleCellManager::updateViewCountsForNewsModels(news, [weak, news, stillCurrent] {
                auto page = weak.lock();
                if (!page || !stillCurrent()) return;
                auto manager = ZUNCurrentPlayerManager::manager();
                auto role = manager->roleForCurrentGame();
                if (!role) {
                    auto game = manager->currentGame();
                    role = game ? game->common : nullptr;
                }
                page->articlesFailed_ = false;
                page->loadingView_->hide();
                page->updateCellInfoWithBanner(role ? role->banners : nullptr, role ? role->columns : nullptr,
                                               std::make_shared<ZUNSANewsGroupModel>(news));
            });
        },
        [weak, stillCurrent](const auto&) {
            auto page = weak.lock();
            if (!page || !stillCurrent()) return;
            // The sections of another game stay hidden: say so and offer a retry.
            if (!page->collectionView_->isHidden()) return;
            page->articlesFailed_ = true;
            page->loadingView_->failed();
        });
}

void ZUNSpecialAreaViewController::updateCellInfoWithBanner(const std::shared_ptr<ZUNSABannerModel>& banner,
                                                            const std::shared_ptr<ZUNSAColumnModel>& column,
                                                            const std::shared_ptr<ZUNSANewsGroupModel>& news) {
    ZUN_ASSERT_MAIN_THREAD();
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    const std::optional<std::string> code = game ? game->code : std::nullopt;
    if (code == lastGameCode_) {
        collectionView_->setHidden(false);
        cellInfo_->updateCellInfoWithBanner(banner, column, news, false);
        updateCollectionViewHeight();
        return;
    }
    lastGameCode_ = code;
    cellInfo_->updateCellInfoWithBanner(banner, column, news, true);
    updateCollectionViewHeight();
    collectionView_->setHidden(false);
    collectionView_->setAlpha(0);
    std::weak_ptr<UICollectionView> weakCollection = collectionView_;
    UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionAllowUserInteraction,
                                bindWeak(weakCollection, &UICollectionView::setAlpha, 1), nullptr);
}

void ZUNSpecialAreaViewController::updateCollectionViewHeight() {
    collectionView_->collectionViewLayout()->prepareLayout();
    const CGFloat content = collectionView_->collectionViewLayout()->collectionViewContentSize().height;
    collectionViewHeight_ =
        std::max<double>(content, view()->bounds().size.height - ZUNStyleSheet::designLength(kHeaderHeight));
    layoutScroller();
}

// ---- Background ----

void ZUNSpecialAreaViewController::loadFirstBackground() {
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    if (!game) return;
    auto image = bundleBackground(game->code);
    if (!image && game->backgroundURL) {
        auto cache = ZUNImageCache::sharedImageCache();
        const auto key = ZUNWebImageManager::sharedManager()->cacheKeyForURL(zun_URLOfText(game->backgroundURL));
        image = cache->imageFromMemoryCacheForKey(key);
        if (!image) image = cache->imageFromDiskCacheForKey(key);
    }
    if (!image) image = UIImage::imageNamed("game_bg_default.jpg");
    backgroundImageView_->setImage(image);
}

void ZUNSpecialAreaViewController::updateBackground() {
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    if (!game) return;
    if (auto image = bundleBackground(game->code)) {
        backgroundImageView_->setImage(image);
        return;
    }
    auto placeholder = backgroundImageView_->image();
    if (!placeholder) placeholder = UIImage::imageNamed("game_bg_default.jpg");
    setImageWithURL(backgroundImageView_, zun_URLOfText(game->backgroundURL), placeholder,
                    ZUNWebImageRetryFailed | ZUNWebImageDelayPlaceholder);
}

void ZUNSpecialAreaViewController::changeHeaderHeightNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object() || !info.contains("height") || !info["height"].is_number()) return;
    gameHeaderViewContainerHeight_ = info["height"].get<double>();
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    UIView::animateWithDuration(0.5, bindWeak(weak, &ZUNSpecialAreaViewController::layoutScroller));
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(
        *this, topScrollView_, UIColor::blackColor(),
        gameHeaderViewContainerHeight_ - topScrollView_->contentInset().top);
}

void ZUNSpecialAreaViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != topScrollView_.get() || !bottomBackgroundView_) return;
    const CGFloat visibleBottom = scrollView.contentOffset().y + scrollView.bounds().size.height;
    const CGFloat uncovered = visibleBottom - scrollView.contentSize().height;
    CGRect frame = bottomBackgroundView_->frame();
    frame.origin.y = CGRectGetMaxY(collectionView_->frame());
    frame.size.height = uncovered > 0 ? uncovered : 0;
    bottomBackgroundView_->setFrame(frame);
}

// ---- Force login ----

bool ZUNSpecialAreaViewController::shouldForceLogin() const {
    auto manager = ZUNCurrentPlayerManager::manager();
    if (manager->zones().size() != 1) return false;
    auto game = manager->currentGame();
    return game && game->isBlocked;
}

void ZUNSpecialAreaViewController::checkForceLogin() {
    if (ZUNLoginManager::manager()->currentUser()) return;
    const bool force = shouldForceLogin();
    if (force && ZUNAppScanner::scanner()->installedAppsGameCode().empty()) addForceLoginView();
    if (forceLoginChecked_) return;
    forceLoginChecked_ = true;
    if (!force) return;
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(
        self<ZUNSpecialAreaViewController>(), bindWeak(weak, &ZUNSpecialAreaViewController::checkForceLogin));
}

void ZUNSpecialAreaViewController::addForceLoginView() {
    if (forceLoginView_ && forceLoginView_->superview()) return;
    auto overlay = std::make_shared<UIView>(view()->bounds());
    overlay->setBackgroundColor(UIColor::clearColor());
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(nullptr, [weak](const auto&) {
        if (auto page = weak.lock())
            ZUNLoginManager::manager()->presentLoginPopUpViewControllerFromViewController(page, nullptr, nullptr);
    });
    overlay->addGestureRecognizer(tap);
    topScrollView_->addSubview(overlay);
    // Pinned to the page's edges: it covers the page wherever it scrolls.
    overlay->setFrame(view()->convertRect(view()->bounds(), topScrollView_));
    std::weak_ptr<UIView> weakOverlay = overlay;
    ZUNLoginManager::manager()->addLoginUserDidChangeForTarget(overlay, [weakOverlay](const auto&, const auto& user) {
        if (!user) return;
        if (auto cover = weakOverlay.lock()) cover->removeFromSuperview();
    });
    forceLoginView_ = overlay;
}

// ---- Guides ----

void ZUNSpecialAreaViewController::showGuideViewIfNeeded() {
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto page = weak.lock();
        if (!page) return;
        if (!page->showExchangeGuide()) page->showGameListGuide();
    });
}

bool ZUNSpecialAreaViewController::showExchangeGuide() {
    if (guildView_ || topScrollView_->contentOffset().y > 0) return false;
    const auto& zones = ZUNCurrentPlayerManager::manager()->zones();
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (zones.size() < 2 || defaults->boolForKey(kExchangeGuideKey)) return false;
    defaults->setBool(true, kExchangeGuideKey);
    defaults->synchronize();
    const std::optional<std::string> secondCode = zones[1]->code;
    auto guide = std::make_shared<UIImageView>(UIImage::imageNamed(guidePictures().first));
    guide->setFrame(view()->bounds());
    guide->setContentMode(UIViewContentModeScaleAspectFill);
    guide->setUserInteractionEnabled(true);
    auto swipe = std::make_shared<UISwipeGestureRecognizer>();
    swipe->setDirection(UISwipeGestureRecognizerDirectionLeft);
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    swipe->addTarget(nullptr, [weak, secondCode](const auto&) {
        auto page = weak.lock();
        if (!page || !page->guildView_) return;
        page->guildView_->removeFromSuperview();
        page->guildView_.reset();
        NSNotificationCenter::defaultCenter()->postNotificationName(
            ZUNGoToZoneNotification, nullptr,
            Json{{ZUNGoToZoneNotiificationAnimatedKey, true},
                 {ZUNGoToZoneNotiificationGameCodeKey, secondCode ? Json(*secondCode) : Json(nullptr)}});
    });
    guide->addGestureRecognizer(swipe);
    view()->addSubview(guide);
    guildView_ = guide;
    return true;
}

bool ZUNSpecialAreaViewController::showGameListGuide() {
    if (guildView_ || topScrollView_->contentOffset().y > 0) return false;
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (defaults->boolForKey(kGameListGuideKey)) return false;
    defaults->setBool(true, kGameListGuideKey);
    defaults->synchronize();
    auto picture = UIImage::imageNamed(guidePictures().second);
    auto guide = std::make_shared<UIImageView>(picture);
    const CGFloat width = view()->bounds().size.width;
    const CGFloat scale = picture && picture->size().width > 0 ? width / picture->size().width : 1;
    const CGSize size = picture ? picture->size() : view()->bounds().size;
    guide->setFrame(CGRectMake(0, 0, size.width * scale, size.height * scale));
    guide->setContentMode(UIViewContentModeScaleAspectFill);
    guide->setUserInteractionEnabled(true);
    std::weak_ptr<ZUNSpecialAreaViewController> weak = self<ZUNSpecialAreaViewController>();
    auto dismiss = [weak] {
        auto page = weak.lock();
        if (!page || !page->guildView_) return;
        page->guildView_->removeFromSuperview();
        page->guildView_.reset();
    };
    auto tap = std::make_shared<UITapGestureRecognizer>();
    tap->addTarget(nullptr, [dismiss](const auto&) { dismiss(); });
    guide->addGestureRecognizer(tap);
    if (auto button = headerViewController_->gameListButton()) {
        auto hotSpot = UIButton::buttonWithType(UIButtonTypeCustom);
        hotSpot->setBackgroundColor(UIColor::clearColor());
        hotSpot->setFrame(CGRectInset(guide->convertRectFrom(button->bounds(), button), -10, -10));
        hotSpot->addTarget(
            nullptr,
            [weak, dismiss](const std::shared_ptr<UIControl>&) {
                dismiss();
                if (auto page = weak.lock()) page->openGameList();
            },
            UIControlEventTouchUpInside);
        guide->addSubview(hotSpot);
    }
    view()->addSubview(guide);
    guildView_ = guide;
    return true;
}

void ZUNSpecialAreaViewController::openGameList() {
    ZUN_ASSERT_MAIN_THREAD();
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    if (game && game->code && !game->code->empty()) {
        FlurryWrapper::logZoneMoreGameEventWithGameCode(game->code);
        GaugewellWrapper::logZoneMoreGameEventWithGameCode(game->code);
    }
    auto list = ZUNUnavailableScreenViewController::screenOrUnavailable(ZUNSAGameListScreen, Json::object());
    if (!list) return;
    list->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

// ---- Appearance ----

void ZUNSpecialAreaViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    cellInfo_->recoveryBannerCellTimer();
    cellInfo_->viewWillAppearAction(animated);
}

void ZUNSpecialAreaViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    const std::optional<std::string> code = game ? game->code : std::nullopt;
    FlurryWrapper::logPVOfGameTab(code, true);
    GaugewellWrapper::logPVOfGameTab(code);
    showGuideViewIfNeeded();
    if (auto presents = ZUNPresentManager::manager()) presents->playRewardedFlowerAnimationIfPending();
}

void ZUNSpecialAreaViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillDisappear(animated);
    cellInfo_->pauseBannerCellTimer();
}

void ZUNSpecialAreaViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidDisappear(animated);
    cellInfo_->reloadIfNeeded();
    auto game = ZUNCurrentPlayerManager::manager()->currentGame();
    FlurryWrapper::endTimedEventOfGameTabPVWithGameCode(game ? game->code : std::nullopt);
}

// ---- Collection: every question goes to the sections ----

NSInteger ZUNSpecialAreaViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return cellInfo_->numberOfSections();
}

NSInteger ZUNSpecialAreaViewController::numberOfItemsInSection(UICollectionView&, NSInteger section) {
    return cellInfo_->numberOfItemsInSection(section);
}

std::shared_ptr<UICollectionViewCell> ZUNSpecialAreaViewController::cellForItemAtIndexPath(UICollectionView&,
                                                                                           NSIndexPath indexPath) {
    return cellInfo_->cellForItemAtIndexPath(indexPath);
}

std::shared_ptr<UICollectionReusableView> ZUNSpecialAreaViewController::viewForSupplementaryElementOfKind(
    UICollectionView&, const std::string& kind, NSIndexPath indexPath) {
    return cellInfo_->viewForSupplementaryElementOfKind(kind, indexPath);
}

std::optional<CGSize> ZUNSpecialAreaViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                           NSIndexPath indexPath) {
    return cellInfo_->sizeForItemAtIndexPath(indexPath);
}

std::optional<CGFloat> ZUNSpecialAreaViewController::minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                         UICollectionViewLayout&,
                                                                                         NSInteger section) {
    return cellInfo_->minimumLineSpacingForSectionAtIndex(section);
}

std::optional<CGSize> ZUNSpecialAreaViewController::referenceSizeForHeaderInSection(UICollectionView&,
                                                                                    UICollectionViewLayout&,
                                                                                    NSInteger section) {
    return cellInfo_->referenceSizeForHeaderInSection(section);
}

std::optional<CGSize> ZUNSpecialAreaViewController::referenceSizeForFooterInSection(UICollectionView&,
                                                                                    UICollectionViewLayout&,
                                                                                    NSInteger section) {
    return cellInfo_->referenceSizeForFooterInSection(section);
}

bool ZUNSpecialAreaViewController::shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                  NSIndexPath indexPath) {
    return cellInfo_->shouldShowSeperatorForIndexPath(indexPath);
}

UIEdgeInsets ZUNSpecialAreaViewController::insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                        NSIndexPath indexPath) {
    return cellInfo_->seperatorInsetsForIndexPath(indexPath);
}

bool ZUNSpecialAreaViewController::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    return cellInfo_->shouldHighlightItemAtIndexPath(indexPath);
}

void ZUNSpecialAreaViewController::didHighlightItemAtIndexPath(UICollectionView& collectionView, NSIndexPath) {
    collectionView.collectionViewLayout()->invalidateLayout();
}

void ZUNSpecialAreaViewController::didUnhighlightItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) {
    collectionView.collectionViewLayout()->invalidateLayout();
    cellInfo_->didUnhighlightItemAtIndexPath(indexPath);
}

void ZUNSpecialAreaViewController::didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    collectionView.collectionViewLayout()->invalidateLayout();
    cellInfo_->didSelectItemAtIndexPath(indexPath);
    if (indexPath.section < cellInfo_->numberOfSections() &&
        indexPath.item() < cellInfo_->numberOfItemsInSection(indexPath.section)) {
        collectionView.reloadItemsAtIndexPaths({indexPath});
    }
}

void ZUNSpecialAreaViewController::didDeselectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath) {
    collectionView.collectionViewLayout()->invalidateLayout();
}
