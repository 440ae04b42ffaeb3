#include "Sections/Zones/Page/ZUNSAHeaderViewController.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/BaseControllers/ZUNPreviewableScreen.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/RootTabBar/ZUNUITabbarController.h"
#include "General/RootTabBar/ZUNUnavailableScreenViewController.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/Zones/Model/ZUNCurrentPlayerManager.h"
#include "Sections/Shared/Zones/Model/ZUNSAGameModel.h"
#include "Sections/Zones/Page/ZUNSAHeaderGameCollectionViewCellController.h"
#include "Sections/Zones/Page/ZUNSAPageNotifications.h"
#include "Sections/Zones/Page/ZUNSAPageSupport.h"

// ---- Layout ----

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNSAHeaderCollectionViewFlowLayout::canonicalAttributesForAttributes(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
    if (!attributes) return nullptr;
    auto copy = attributes->copy();
    CGRect frame = copy->frame();
    frame.origin.y = 0;
    copy->setFrame(frame);
    return copy;
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
ZUNSAHeaderCollectionViewFlowLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    auto attributes = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    for (auto& element : attributes) element = canonicalAttributesForAttributes(element);
    return attributes;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
ZUNSAHeaderCollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) const {
    return canonicalAttributesForAttributes(UICollectionViewFlowLayout::layoutAttributesForItemAtIndexPath(indexPath));
}

// ---- Carousel cell ----

ZUNSAHeaderGameCollectionViewCell::~ZUNSAHeaderGameCollectionViewCell() {
    cleanCellController();
}

void ZUNSAHeaderGameCollectionViewCell::cleanCellController() {
    if (auto controller = cellController_.lock()) {
        auto panel = controller->view();
        if (panel->superview().get() == contentView().get()) {
            controller->willMoveToParentViewController(nullptr);
            panel->removeFromSuperview();
            controller->removeFromParentViewController();
        }
    }
    cellController_.reset();
}

void ZUNSAHeaderGameCollectionViewCell::prepareForReuse() {
    ZUNBaseCollectionViewCell::prepareForReuse();
    cleanCellController();
}

// ---- Header ----

ZUNSAHeaderViewController::ZUNSAHeaderViewController() = default;

ZUNSAHeaderViewController::~ZUNSAHeaderViewController() {
    if (observing_) NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::shared_ptr<ZUNSAHeaderViewController> ZUNSAHeaderViewController::init() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNSAHeaderViewController>();
}

void ZUNSAHeaderViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNContainerViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::clearColor());
    setupCollectionView();
    setupGameListButton();
    setXContentOffsetFromLastGame(0);
    setupHeaderGameCollectionViewCellControllers();
    auto center = NSNotificationCenter::defaultCenter();
    auto self = this->self<ZUNSAHeaderViewController>();
    center->addObserver(self, &ZUNSAHeaderViewController::receiveGoToZoneNotification, ZUNGoToZoneNotification);
    center->addObserver(self, &ZUNSAHeaderViewController::receiveZoneRefreshedNotification,
                        ZUNCurrentPlayerManager::kZonesRefreshNotification);
    observing_ = true;
    registerPeek();
}

void ZUNSAHeaderViewController::setupCollectionView() {
    auto layout = std::make_shared<ZUNSAHeaderCollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setSectionInset(UIEdgeInsetsZero);
    layout->setMinimumLineSpacing(0);
    gameCollectionView_ = UICollectionView::initWithFrame(view()->bounds(), layout);
    gameCollectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    gameCollectionView_->setPagingEnabled(true);
    gameCollectionView_->setShowsHorizontalScrollIndicator(false);
    gameCollectionView_->setShowsVerticalScrollIndicator(false);
    gameCollectionView_->setScrollsToTop(false);
    gameCollectionView_->setAllowsSelection(false);
    gameCollectionView_->setBackgroundColor(UIColor::clearColor());
    gameCollectionView_->setDelaysContentTouches(true);
    gameCollectionView_->setCanCancelContentTouches(true);
    gameCollectionView_->registerClass<ZUNSAHeaderGameCollectionViewCell>(
        ZUNSAHeaderGameCollectionViewCell::kReuseIdentifier);
    gameCollectionView_->setDataSource(self<ZUNSAHeaderViewController>());
    gameCollectionView_->setDelegate(self<ZUNSAHeaderViewController>());
    view()->addSubview(gameCollectionView_);
    gameCollectionView_->layoutIfNeeded();
}

void ZUNSAHeaderViewController::setupGameListButton() {
    gameListButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    zun_addTransitionToNormalStateBehavior(*gameListButton_);
    gameListButton_->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentFill);
    gameListButton_->setContentVerticalAlignment(UIControlContentVerticalAlignmentFill);
    gameListButton_->imageView()->setContentMode(UIViewContentModeScaleAspectFill);
    gameListButton_->setImage(UIImage::imageNamed("btn_games"), UIControlStateNormal);
    gameListButton_->setImage(UIImage::imageNamed("btn_games_pressed"), UIControlStateHighlighted);
    const CGFloat side = ZUNStyleSheet::designLength(108);
    gameListButton_->setFrame(CGRectMake(view()->bounds().size.width - ZUNStyleSheet::designLength(10) - side,
                                         ZUNStyleSheet::designLength(40), side, side));
    gameListButton_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    std::weak_ptr<ZUNSAHeaderViewController> weak = self<ZUNSAHeaderViewController>();
    gameListButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            if (auto header = weak.lock()) header->openGameList();
        },
        UIControlEventTouchUpInside);
    view()->addSubview(gameListButton_);
}

void ZUNSAHeaderViewController::setXContentOffsetFromLastGame(double offset) {
    xContentOffsetFromLastGame_ = offset;
    if (xContentOffsetChanged) xContentOffsetChanged(offset);
}

void ZUNSAHeaderViewController::openGameList() {
    ZUN_ASSERT_MAIN_THREAD();
    auto list = ZUNUnavailableScreenViewController::screenOrUnavailable(ZUNSAGameListScreen, Json::object());
    if (!list) return;
    list->setHidesBottomBarWhenPushed(true);
    if (auto navigation = navigationController()) navigation->pushViewController(list, true);
}

void ZUNSAHeaderViewController::setupHeaderGameCollectionViewCellControllers() {
    ZUN_ASSERT_MAIN_THREAD();
    auto old = headerGameCollectionViewCellControllers_;
    for (const auto& controller : old) controller->showRolesChanged = nullptr;
    const auto& zones = ZUNCurrentPlayerManager::manager()->zones();
    std::vector<std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController>> list;
    while (list.size() < zones.size()) {
        std::shared_ptr<ZUNSAHeaderGameCollectionViewCellController> controller;
        if (!old.empty()) {
            controller = old.back();
            old.pop_back();
            controller->prepareForReuse();
        } else {
            controller = ZUNSAHeaderGameCollectionViewCellController::init();
        }
        controller->setGame(zones[list.size()]);
        controller->iconImageViewLongPressGestureRecognizer()->requireGestureRecognizerToFail(
            gameCollectionView_->panGestureRecognizer());
        list.push_back(controller);
    }
    headerGameCollectionViewCellControllers_ = list;
    std::weak_ptr<ZUNSAHeaderViewController> weak = self<ZUNSAHeaderViewController>();
    for (const auto& controller : headerGameCollectionViewCellControllers_) {
        controller->showRolesChanged = [weak](bool showRoles) {
            if (auto header = weak.lock()) header->showRolesChanged(showRoles);
        };
    }
    currentOrderedIndexesInGameZones_.clear();
    for (size_t i = 0; i < list.size(); ++i) currentOrderedIndexesInGameZones_.push_back(static_cast<NSInteger>(i));
}

void ZUNSAHeaderViewController::showRolesChanged(bool showRoles) {
    gameCollectionView_->setScrollEnabled(!showRoles);
    const double height = (showRoles ? kOpenHeight : kClosedHeight) * ZUNSAPageScreenWidth() / 720;
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNSAShouldChangeHeaderHeightNotification, self<ZUNSAHeaderViewController>(), Json{{"height", height}});
}

NSInteger ZUNSAHeaderViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(currentOrderedIndexesInGameZones_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNSAHeaderViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNSAHeaderGameCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(ZUNSAHeaderGameCollectionViewCell::kReuseIdentifier,
                                                              indexPath));
    if (!cell) return nullptr;
    const NSInteger item = indexPath.item();
    if (item < 0 || item >= static_cast<NSInteger>(currentOrderedIndexesInGameZones_.size())) return cell;
    const NSInteger zone = currentOrderedIndexesInGameZones_[item];
    if (zone < 0 || zone >= static_cast<NSInteger>(headerGameCollectionViewCellControllers_.size())) return cell;
    auto controller = headerGameCollectionViewCellControllers_[zone];
    // A panel shows in one cell only.
    if (auto holder = controller->view()->superview()) {
        for (const auto& other : collectionView.visibleCells()) {
            auto gameCell = std::dynamic_pointer_cast<ZUNSAHeaderGameCollectionViewCell>(other);
            if (gameCell && gameCell != cell && gameCell->contentView() == holder) gameCell->cleanCellController();
        }
    }
    addChildViewController(controller);
    controller->view()->setFrame(cell->contentView()->bounds());
    cell->contentView()->addSubview(controller->view());
    controller->didMoveToParentViewController(self<ZUNSAHeaderViewController>());
    cell->setCellController(controller);
    cell->setNeedsDisplay();
    return cell;
}

std::optional<CGSize> ZUNSAHeaderViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                        NSIndexPath) {
    const CGFloat width = ZUNSAPageScreenWidth();
    return CGSizeMake(width, width * kOpenHeight / 720);
}

double ZUNSAHeaderViewController::xContentOffsetOfItemAtIndex(NSInteger index) const {
    return static_cast<double>(index) * (gameCollectionView_ ? gameCollectionView_->bounds().size.width : 0);
}

NSInteger ZUNSAHeaderViewController::indexOfGameCode(const std::optional<std::string>& code) const {
    const auto& zones = ZUNCurrentPlayerManager::manager()->zones();
    NSInteger zone = kNotFound;
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i]->code == code) {
            zone = static_cast<NSInteger>(i);
            break;
        }
    }
    if (zone == kNotFound) return kNotFound;
    for (size_t i = 0; i < currentOrderedIndexesInGameZones_.size(); ++i) {
        if (currentOrderedIndexesInGameZones_[i] == zone) return static_cast<NSInteger>(i);
    }
    return kNotFound;
}

void ZUNSAHeaderViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != gameCollectionView_.get()) return;
    setXContentOffsetFromLastGame(scrollView.contentOffset().x - xContentOffsetOfItemAtIndex(currentIndex_));
    const NSInteger count = static_cast<NSInteger>(currentOrderedIndexesInGameZones_.size());
    if (count < 2) return;
    if (xContentOffsetFromLastGame_ > 0 && currentIndex_ == count - 1) {
        shiftZones(-1);
    } else if (xContentOffsetFromLastGame_ < 0 && currentIndex_ == 0) {
        shiftZones(1);
    }
}

void ZUNSAHeaderViewController::shiftZones(NSInteger offset) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger count = static_cast<NSInteger>(currentOrderedIndexesInGameZones_.size());
    if (offset == 0 || count < 2) return;
    if (offset < 0) offset = count + (offset % count);
    const NSInteger position = currentIndex_;
    const CGPoint contentOffset = gameCollectionView_->contentOffset();
    const double shownOffset = xContentOffsetOfItemAtIndex(position);
    std::vector<NSInteger> order(static_cast<size_t>(count));
    for (NSInteger i = 0; i < count; ++i)
        order[static_cast<size_t>((i + offset) % count)] = currentOrderedIndexesInGameZones_[i];
    currentOrderedIndexesInGameZones_ = std::move(order);
    currentIndex_ = (position + offset) % count;
    gameCollectionView_->setContentOffset(
        CGPointMake(contentOffset.x - shownOffset + xContentOffsetOfItemAtIndex(currentIndex_), contentOffset.y));
    gameCollectionView_->reloadData();
    gameCollectionView_->layoutIfNeeded();
}

void ZUNSAHeaderViewController::scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) {
    if (&scrollView != gameCollectionView_.get()) return;
    if (willDecelerate) {
        view()->setUserInteractionEnabled(false);
    } else {
        gameCollectionView_->setContentOffset(CGPointMake(xContentOffsetOfItemAtIndex(currentIndex_), 0));
    }
}

void ZUNSAHeaderViewController::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != gameCollectionView_.get()) return;
    view()->setUserInteractionEnabled(true);
    const double x = gameCollectionView_->contentOffset().x;
    std::optional<NSIndexPath> nearest;
    double best = std::numeric_limits<double>::infinity();
    for (const auto& indexPath : gameCollectionView_->indexPathsForVisibleItems()) {
        const double distance = std::fabs(xContentOffsetOfItemAtIndex(indexPath.item()) - x);
        if (distance < best) {
            best = distance;
            nearest = indexPath;
        }
    }
    if (!nearest) return;
    const NSInteger item = nearest->item();
    if (item < 0 || item >= static_cast<NSInteger>(currentOrderedIndexesInGameZones_.size())) return;
    const auto& zones = ZUNCurrentPlayerManager::manager()->zones();
    const NSInteger zone = currentOrderedIndexesInGameZones_[item];
    if (zone < 0 || zone >= static_cast<NSInteger>(zones.size())) return;
    switchToGameWithCode(zones[zone]->code);
}

void ZUNSAHeaderViewController::switchToGameWithCode(const std::optional<std::string>& code) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger position = indexOfGameCode(code);
    // A game that is not among the zones has no cell to show.
    if (position == kNotFound || position == currentIndex_) return;
    currentIndex_ = position;
    ZUNCurrentPlayerManager::manager()->setCurrentGameCode(code);
    setXContentOffsetFromLastGame(0);
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNSAShouldReloadArticleNotification, nullptr, nullptr);
}

void ZUNSAHeaderViewController::receiveGoToZoneNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    std::optional<std::string> code;
    if (auto found = info.find(ZUNGoToZoneNotiificationGameCodeKey); found != info.end() && found->is_string())
        code = found->get<std::string>();
    auto current = ZUNCurrentPlayerManager::manager()->currentGame();
    if (current && current->code == code) return;
    bool animated = false;
    if (auto found = info.find(ZUNGoToZoneNotiificationAnimatedKey); found != info.end())
        animated = JsonNumber::isNumber(*found) && JsonNumber::boolValue(*found);
    const NSInteger position = indexOfGameCode(code);
    // A code that is not among the zones: nothing to scroll to.
    if (position == kNotFound) return;
    const CGPoint target = CGPointMake(xContentOffsetOfItemAtIndex(position), 0);
    if (!animated) {
        gameCollectionView_->setContentOffset(target);
        switchToGameWithCode(code);
        return;
    }
    std::weak_ptr<ZUNSAHeaderViewController> weak = self<ZUNSAHeaderViewController>();
    std::weak_ptr<UICollectionView> carousel = gameCollectionView_;
    UIView::animateWithDuration(
        kGoToZoneAnimationDuration,
        [carousel, target] {
            if (auto view = carousel.lock()) view->setContentOffset(target);
        },
        [weak, code](bool) {
            if (auto header = weak.lock()) header->switchToGameWithCode(code);
        });
}

void ZUNSAHeaderViewController::receiveZoneRefreshedNotification(const NSNotification& notification) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json& info = notification.userInfo();
    if (!info.is_object()) return;
    auto status = info.find("status");
    if (status == info.end() || *status != ZUNCurrentPlayerManager::kZonesRefreshNotificationSuccess) return;
    setupHeaderGameCollectionViewCellControllers();
    gameCollectionView_->reloadData();
    auto manager = ZUNCurrentPlayerManager::manager();
    if (manager->zones().empty()) return;
    auto current = manager->currentGame();
    const NSInteger position = indexOfGameCode(current ? current->code : std::nullopt);
    currentIndex_ = position == kNotFound ? 0 : position;
    gameCollectionView_->layoutIfNeeded();
    gameCollectionView_->setContentOffset(CGPointMake(xContentOffsetOfItemAtIndex(currentIndex_), 0));
    NSNotificationCenter::defaultCenter()->postNotificationName(ZUNSAShouldReloadArticleNotification, nullptr, nullptr);
}

void ZUNSAHeaderViewController::registerPeek() {
    if (PlatformDevice::compareSystemVersion("9.0") == NSOrderedAscending) return;
    previewingContext_ = registerForPreviewingWithDelegate(self<ZUNSAHeaderViewController>(), view());
}

std::shared_ptr<UIViewController> ZUNSAHeaderViewController::previewingContextViewControllerForLocation(
    const std::shared_ptr<UIViewControllerPreviewing>& context, CGPoint location) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context || !gameListButton_) return nullptr;
    const CGRect area = view()->convertRectFrom(gameListButton_->bounds(), gameListButton_);
    if (!CGRectContainsPoint(area, location)) return nullptr;
    context->setSourceRect(area);
    auto list = ZUNScreenRegistry::make(ZUNSAGameListScreen, Json::object());
    if (!list) return nullptr;
    if (auto previewable = std::dynamic_pointer_cast<ZUNPreviewableScreen>(list)) previewable->setPreviewing(true);
    list->setHidesBottomBarWhenPushed(true);
    const std::optional<std::string> title = "游戏列表";
    FlurryWrapper::logPeekEventInSpecialAreaWithVCTitle(title);
    GaugewellWrapper::logPeekEventInSpecialAreaWithVCTitle(title);
    return list;
}

void ZUNSAHeaderViewController::previewingContextCommitViewController(
    const std::shared_ptr<UIViewControllerPreviewing>&, const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto previewable = std::dynamic_pointer_cast<ZUNPreviewableScreen>(controller))
        previewable->setPreviewing(false);
    if (auto navigation = navigationController())
        navigation->showViewController(controller, self<ZUNSAHeaderViewController>());
}
