#include "Sections/Discovery/Main/ZUNDiscoveryMainViewController.h"

#include <algorithm>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Navigation/UIViewController+ZUNScrollBehaviors.h"
#include "General/Router/ZUNEntryHandler.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Sections/Discovery/Main/ZUNDiscoveryCellManager.h"
#include "Sections/Shared/Discovery/Model/ZUNDiscoveryBannerModel.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerImageSwipeViewCell.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNListFirstPagePlaceholder.h"

namespace {

// Answers a cell where a section gave none: the collection view must get one.
constexpr const char* kDiscoveryEmptyCellIdentifier = "ZUNDiscoveryMainViewControllerEmptyCell";
constexpr const char* kDiscoveryTabEvent = "PV_TAB_DISCOVERY";
// A later page this full may be followed at once by the next one.
constexpr std::size_t kDiscoveryFullPage = 10;
// The delays of the encounter and flower reloads after an answer and after
// an appearance.
constexpr double kDiscoveryReloadAfterAnswer = 1.0;
constexpr double kDiscoveryReloadAfterAppearance = 0.5;

CGFloat discoveryScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// A design length of the 720-point design, not rounded.
CGFloat discoveryDesignLength(CGFloat n) {
    return discoveryScreenWidth() * n / 720;
}

std::optional<std::string> discoveryText(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// The articles of a page, by identifier: those the round gathered already
// are left out too.
void appendNewArticles(std::vector<std::shared_ptr<ZUNNewsModel>>& gathered,
                       const std::vector<std::shared_ptr<ZUNNewsModel>>& unique, bool& anyNew) {
    std::set<std::string> seen;
    for (const auto& model : gathered) {
        if (model->identifier) seen.insert(*model->identifier);
    }
    for (const auto& model : unique) {
        if (model->identifier && !seen.insert(*model->identifier).second) continue;
        gathered.push_back(model);
        anyNew = true;
    }
}

}  // namespace

ZUNDiscoveryMainViewController::ZUNDiscoveryMainViewController() = default;

ZUNDiscoveryMainViewController::~ZUNDiscoveryMainViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
    for (const auto& timer : {bannerRefreshTimer_, encounterTimer_, flowerTimer_}) {
        if (timer) timer->invalidate();
    }
}

void ZUNDiscoveryMainViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenClassName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return std::make_shared<ZUNDiscoveryMainViewController>();
    });
}

CGFloat ZUNDiscoveryMainViewController::bannerHeight() {
    return discoveryDesignLength(400);
}

// ---- Life cycle ----

void ZUNDiscoveryMainViewController::viewDidLoad() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLoad();
    currentArticleCursor_ = 0;
    const auto& css = ZUNStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(css->colorOfBackground());
    setupBanner();
    setupScrollView();
    setupCollectionView();
    setupLoadingView();
    fetchData();
    zun_setScrollToDisplayStatusBarBehaviorWithScrollView(*this, collectionView_, css->colorOfBackground(),
                                                          bannerHeight() - collectionView_->contentInset().top);
    setupRefreshBannerData();
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    encounterTimer_ = NSTimer::scheduledTimerWithTimeInterval(kEncounterTimerInterval, false, [weakSelf](NSTimer&) {
        auto page = weakSelf.lock();
        if (!page) return;
        page->loadFromServer_ = true;
        if (page->cellManager_) page->cellManager_->reloadEncounterSection();
    });
    flowerTimer_ = NSTimer::scheduledTimerWithTimeInterval(kFlowerTimerInterval, true, [weakSelf](NSTimer&) {
        auto page = weakSelf.lock();
        if (page && page->cellManager_) page->cellManager_->refreshPresentFlowerSection();
    });
}

void ZUNDiscoveryMainViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewWillAppear(animated);
    if (cellManager_) cellManager_->viewWillAppearAction(animated);
}

void ZUNDiscoveryMainViewController::viewDidAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidAppear(animated);
    if (loadFromServer_) reloadExtraSectionsAfter(kDiscoveryReloadAfterAppearance);
    FlurryWrapper::logEvent(kDiscoveryTabEvent, true);
    GaugewellWrapper::logDiscoverTab();
}

void ZUNDiscoveryMainViewController::viewDidDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidDisappear(animated);
    FlurryWrapper::endTimedEvent(kDiscoveryTabEvent, Json());
}

void ZUNDiscoveryMainViewController::viewDidLayoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUIViewController::viewDidLayoutSubviews();
    if (!collectionView_) return;
    const CGFloat bottom = bottomLayoutGuide() ? bottomLayoutGuide()->length() : 0;
    const UIEdgeInsets insets{0, 0, bottom, 0};
    if (collectionView_->contentInset() != insets) collectionView_->setContentInset(insets);
}

UIStatusBarStyle ZUNDiscoveryMainViewController::preferredStatusBarStyle() const {
    if (!collectionView_) return UIStatusBarStyleLightContent;
    return collectionView_->contentOffset().y < bannerHeight() - collectionView_->contentInset().top
               ? UIStatusBarStyleLightContent
               : UIStatusBarStyleDefault;
}

// ---- Set-up ----

void ZUNDiscoveryMainViewController::setupBanner() {
    const CGFloat width = discoveryScreenWidth();
    bannerView_ = std::make_shared<UIView>(CGRectMake(0, 0, width, bannerHeight()));
    bannerView_->setBackgroundColor(UIColor::clearColor());
    bannerImageSwipeView_ = std::make_shared<ZUNPagingSwipeView>(bannerView_->bounds());
    bannerImageSwipeView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    bannerImageSwipeView_->setDataSource(self<ZUNDiscoveryMainViewController>());
    bannerImageSwipeView_->setDelegate(self<ZUNDiscoveryMainViewController>());
    bannerImageSwipeView_->setPagingAutoscroll(kBannerPagingInterval);
    bannerView_->addSubview(bannerImageSwipeView_);

    const CGFloat dotsWidth = discoveryDesignLength(120);
    const CGFloat dotsHeight = discoveryDesignLength(32);
    bannerPageControl_ = std::make_shared<ZUNPageControl>(CGRectMake(
        (width - dotsWidth) / 2, bannerHeight() - discoveryDesignLength(20) - dotsHeight, dotsWidth, dotsHeight));
    bannerPageControl_->setEnabled(false);
    bannerPageControl_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin |
                                            UIViewAutoresizingFlexibleRightMargin |
                                            UIViewAutoresizingFlexibleTopMargin);
    bannerPageControl_->layer()->setCornerRadius(discoveryDesignLength(16));
    bannerView_->addSubview(bannerPageControl_);
}

void ZUNDiscoveryMainViewController::setupScrollView() {
    setScrollsToTopExclusively(bannerImageSwipeView_, false);
}

void ZUNDiscoveryMainViewController::setScrollsToTopExclusively(const std::shared_ptr<UIView>& view,
                                                                bool scrollsToTop) {
    if (!view) return;
    if (auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view)) scrollView->setScrollsToTop(scrollsToTop);
    for (const auto& subview : view->subviews()) setScrollsToTopExclusively(subview, scrollsToTop);
}

void ZUNDiscoveryMainViewController::setupCollectionView() {
    auto layout = std::make_shared<ZUNSeperatorLinedCollectionViewLayout>();
    collectionView_ = std::make_shared<ZUNUICollectionView>(view()->bounds(), layout);
    collectionView_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    collectionView_->setDataSource(self<ZUNDiscoveryMainViewController>());
    collectionView_->setDelegate(self<ZUNDiscoveryMainViewController>());
    collectionView_->touchesShouldBeCancelledInControl = true;
    collectionView_->setBackgroundColor(ZUNDiscoveryStyleSheet::currentStyleSheet()->colorOfListOrCardBackground());
    for (const char* kind : {UICollectionElementKindSectionHeader, UICollectionElementKindSectionFooter})
        collectionView_->registerClass<UICollectionReusableView>(kind, kind);
    collectionView_->registerClass<UICollectionViewCell>(kDiscoveryEmptyCellIdentifier);
    view()->addSubview(collectionView_);
}

void ZUNDiscoveryMainViewController::setupLoadingView() {
    loadingView_ = ZUNLoadingView::initWithFrame(
        view()->bounds(), view(), std::weak_ptr<ZUNLoadingViewDelegate>(self<ZUNDiscoveryMainViewController>()));
}

void ZUNDiscoveryMainViewController::setupRefreshBannerData() {
    setupBannerTimer();
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(self<ZUNDiscoveryMainViewController>(), &ZUNDiscoveryMainViewController::pauseBannerTimer,
                        UIApplicationWillResignActiveNotification, nullptr);
    center->addObserver(self<ZUNDiscoveryMainViewController>(), &ZUNDiscoveryMainViewController::resumeBannerTimer,
                        UIApplicationDidBecomeActiveNotification, nullptr);
}

void ZUNDiscoveryMainViewController::setupBannerTimer() {
    if (bannerRefreshTimer_) return;
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    bannerRefreshTimer_ = NSTimer::scheduledTimerWithTimeInterval(kBannerRefreshInterval, true, [weakSelf](NSTimer&) {
        if (auto page = weakSelf.lock()) page->refreshBannerData();
    });
}

void ZUNDiscoveryMainViewController::setupLiftToLoad() {
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    zun_addInfiniteScrollingHandler(*collectionView_, [weakSelf] {
        if (auto page = weakSelf.lock()) page->fetchMoreData();
    });
}

// ---- First page ----

void ZUNDiscoveryMainViewController::fetchData() {
    ZUN_ASSERT_MAIN_THREAD();
    auto manager = ZUNHTTPInterfaceManager::manager();
    ZUNShowPlaceholderWhileLoading(*manager, loadingView_);
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    manager->discoveryWithRange(
        NSMakeRange(0, kArticleSpan),
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !response) return;
            page->firstPageAnswered(response->responseObject(), response->fromPermanentURLCache());
        },
        [weakSelf](const auto&) {
            auto page = weakSelf.lock();
            if (!page) return;
            page->loadingView_->failed();
            page->loadFromServer_ = true;
        });
}

void ZUNDiscoveryMainViewController::firstPageAnswered(const Json& answer, bool fromPermanentURLCache) {
    ++feed_;
    responseData_ = answer;
    if (cellManager_) cellManager_->cleanAllData();
    cellManager_ = ZUNDiscoveryCellManager::initWithCollectionView(collectionView_, answer,
                                                                   self<ZUNDiscoveryMainViewController>());
    const Json articles = answer.is_object() ? answer.value("articles", Json()) : Json();
    currentArticleCursor_ = articles.is_array() ? static_cast<std::int64_t>(articles.size()) : 0;
    bannerModel_ = std::make_shared<ZUNDiscoveryBannerModel>(answer);
    reloadBanner();
    collectionView_->reloadData();
    loadingView_->hide();
    setupLiftToLoad();
    if (articles.is_array() && !articles.empty()) {
        zun_infiniteScrollingSetNormal(*collectionView_);
    } else {
        zun_infiniteScrollingReachEnd(*collectionView_);
    }
    if (!fromPermanentURLCache) {
        loadFromServer_ = true;
        reloadExtraSectionsAfter(kDiscoveryReloadAfterAnswer);
    }
}

void ZUNDiscoveryMainViewController::reloadExtraSectionsAfter(double seconds) {
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(seconds * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakSelf] {
                       auto page = weakSelf.lock();
                       if (!page || !page->cellManager_) return;
                       auto manager = page->cellManager_;
                       manager->reloadEncounterSection();
                       manager->reloadPresentFlowerSection();
                   });
}

void ZUNDiscoveryMainViewController::loadingViewDidTap(ZUNLoadingView&) {
    fetchData();
}

// ---- More articles ----

void ZUNDiscoveryMainViewController::fetchMoreData() {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t feed = feed_;
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    fetchMoreData({}, kDiscoveryFullPage, kArticleSpan,
                  [weakSelf, feed](const std::vector<std::shared_ptr<ZUNNewsModel>>& gathered, bool failed) {
                      if (auto page = weakSelf.lock()) page->moreDataGathered(gathered, failed, feed);
                  });
}

void ZUNDiscoveryMainViewController::fetchMoreData(std::vector<std::shared_ptr<ZUNNewsModel>> gathered,
                                                   std::size_t target, NSInteger batch, MoreDataCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    moreDataRound(std::move(gathered), target, batch, 0, feed_, std::move(completion));
}

void ZUNDiscoveryMainViewController::moreDataRound(std::vector<std::shared_ptr<ZUNNewsModel>> gathered,
                                                   std::size_t target, NSInteger batch, int roundsWithoutNew,
                                                   std::uint64_t feed, MoreDataCompletion completion) {
    if (gathered.size() >= target) {
        if (completion) completion(gathered, false);
        return;
    }
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    auto shared = std::make_shared<std::pair<std::vector<std::shared_ptr<ZUNNewsModel>>, MoreDataCompletion>>(
        std::move(gathered), std::move(completion));
    ZUNHTTPInterfaceManager::manager()->discoveryWithRange(
        NSMakeRange(static_cast<NSUInteger>(std::max<std::int64_t>(0, currentArticleCursor_)),
                    static_cast<NSUInteger>(batch)),
        [weakSelf, shared, target, batch, roundsWithoutNew,
         feed](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            // A first page came meanwhile: this round belongs to the older feed.
            if (!page || page->feed_ != feed || !page->cellManager_) return;
            page->currentArticleCursor_ += batch;
            const Json articles = response ? (*response)["articles"] : Json();
            auto& [gathered, completion] = *shared;
            bool anyNew = false;
            appendNewArticles(gathered,
                              page->cellManager_->uniqueArticles(ZUNArticleCellManager::newsModelsOfArray(articles)),
                              anyNew);
            const int withoutNew = anyNew ? 0 : roundsWithoutNew + 1;
            const bool fullPage = articles.is_array() && articles.size() >= kDiscoveryFullPage;
            if (fullPage && gathered.size() < target && withoutNew < kMaximumRoundsWithoutNewArticles) {
                page->moreDataRound(std::move(gathered), target, batch, withoutNew, feed, std::move(completion));
                return;
            }
            if (completion) completion(gathered, false);
        },
        [weakSelf, shared, feed](const auto&) {
            auto page = weakSelf.lock();
            if (!page || page->feed_ != feed) return;
            auto& [gathered, completion] = *shared;
            if (completion) completion(gathered, gathered.empty());
        });
}

void ZUNDiscoveryMainViewController::moreDataGathered(const std::vector<std::shared_ptr<ZUNNewsModel>>& gathered,
                                                      bool failed, std::uint64_t feed) {
    if (feed != feed_ || !cellManager_) return;
    if (failed) {
        zun_infiniteScrollingFailWithText(*collectionView_, std::nullopt);
        return;
    }
    auto manager = cellManager_;
    const NSInteger section = manager->articleSection();
    const NSInteger noted = manager->numberOfItemsInSection(section);
    const NSInteger count = static_cast<NSInteger>(gathered.size());
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    manager->addMoreNews(gathered, [weakSelf, manager, feed, section, noted, count] {
        auto page = weakSelf.lock();
        if (!page) return;
        auto& view = page->collectionView_;
        // Rows are inserted only where they were counted: on the same list,
        // which took exactly this page, in the same section.
        const bool sameList =
            page->feed_ == feed && page->cellManager_ == manager && manager->articleSection() == section &&
            manager->numberOfItemsInSection(section) == noted + count &&
            view->numberOfSections() == manager->numberOfSections() && view->numberOfItemsInSection(section) == noted;
        if (!sameList) {
            view->reloadData();
            return;
        }
        if (count > 0) {
            std::vector<NSIndexPath> indexPaths;
            for (NSInteger i = 0; i < count; ++i)
                indexPaths.push_back(NSIndexPath::indexPathForItem(noted + i, section));
            view->insertItemsAtIndexPaths(indexPaths);
            zun_infiniteScrollingSetNormal(*view);
        } else {
            zun_infiniteScrollingReachEnd(*view);
        }
    });
}

// ---- Banner ----

void ZUNDiscoveryMainViewController::refreshBannerData() {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    ZUNHTTPInterfaceManager::manager()->discoveryWithRange(
        NSMakeRange(0, kArticleSpan),
        [weakSelf](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
            auto page = weakSelf.lock();
            if (!page || !response) return;
            page->bannerModel_ = std::make_shared<ZUNDiscoveryBannerModel>(response->responseObject());
            page->reloadBanner();
        },
        nullptr);
}

void ZUNDiscoveryMainViewController::reloadBanner() {
    ZUN_ASSERT_MAIN_THREAD();
    const long pages = bannerModel_ ? bannerModel_->number() : 0;
    bannerPageControl_->setNumberOfPages(pages);
    bannerImageSwipeView_->scrollToItemAtIndex(0, 0);
    bannerImageSwipeView_->setPagingAutoscroll(pages >= 2 ? kBannerPagingInterval : 0);
    bannerPageControl_->setHidden(pages < 2);
    setCurrentBannerPage(0);
    CGRect frame = bannerPageControl_->frame();
    const CGFloat width = bannerPageControl_->intrinsicContentSize().width + discoveryDesignLength(42);
    frame.origin.x += (frame.size.width - width) / 2;
    frame.size.width = width;
    bannerPageControl_->setFrame(frame);
    bannerImageSwipeView_->reloadData();
}

void ZUNDiscoveryMainViewController::setCurrentBannerPage(long page) {
    if (bannerPageControl_->currentPage() != page) bannerPageControl_->setCurrentPage(page);
}

void ZUNDiscoveryMainViewController::selectBannerAtIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json entry = bannerModel_ ? bannerModel_->entryForIndex(index) : Json();
    const Json params = entry.is_object() ? entry.value("params", Json()) : Json();
    const std::string gameCode = discoveryText(params, "game_code").value_or(std::string());
    const auto type = discoveryText(entry, "type");
    const auto title = discoveryText(entry, "title");
    FlurryWrapper::logDiscoveryBannerWithGameCode(gameCode, type, title);
    GaugewellWrapper::logDiscoveryBannerWithGameCode(gameCode, type, title);
    ZUNEntryHandler::handler()->processEntry(entry, self<ZUNDiscoveryMainViewController>());
}

void ZUNDiscoveryMainViewController::pauseBannerTimer(const NSNotification&) {
    if (bannerRefreshTimer_) bannerRefreshTimer_->invalidate();
    bannerRefreshTimer_ = nullptr;
}

void ZUNDiscoveryMainViewController::resumeBannerTimer(const NSNotification&) {
    refreshBannerData();
    if (bannerRefreshTimer_) bannerRefreshTimer_->invalidate();
    bannerRefreshTimer_ = nullptr;
    setupBannerTimer();
}

long ZUNDiscoveryMainViewController::numberOfItemsInSwipeView(SwipeView&) {
    return bannerModel_ && bannerModel_->isReady() ? bannerModel_->number() : 0;
}

std::shared_ptr<UIView> ZUNDiscoveryMainViewController::swipeViewViewForItemAtIndex(
    SwipeView& swipeView, long index, std::shared_ptr<UIView> reusingView) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = std::dynamic_pointer_cast<ZUNDiscoveryBannerImageSwipeViewCell>(reusingView);
    if (cell) {
        cell->zoomImageWithNewHeight(bannerView_->frame().size.height);
    } else {
        cell =
            std::make_shared<ZUNDiscoveryBannerImageSwipeViewCell>(swipeView.frame().size, bannerView_->frame().size);
        cell->setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
    }
    cell->setImageURL(bannerModel_ ? bannerModel_->imageURLForIndex(index) : std::nullopt);
    std::weak_ptr<ZUNDiscoveryMainViewController> weakSelf = self<ZUNDiscoveryMainViewController>();
    cell->touchedBlock = [weakSelf, index] {
        if (auto page = weakSelf.lock()) page->selectBannerAtIndex(index);
    };
    cell->trakingChangedBlock = [weakSelf](bool tracking) {
        if (auto page = weakSelf.lock())
            page->bannerImageSwipeView_->setPagingAutoscroll(tracking ? 0 : kBannerPagingInterval);
    };
    return cell;
}

std::optional<CGSize> ZUNDiscoveryMainViewController::swipeViewItemSize(SwipeView& swipeView) {
    return swipeView.frame().size;
}

void ZUNDiscoveryMainViewController::swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) {
    setCurrentBannerPage(swipeView.currentItemIndex());
}

// ---- Scrolling ----

void ZUNDiscoveryMainViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != collectionView_.get() || !bannerView_) return;
    const CGFloat y = scrollView.contentOffset().y;
    CGFloat height = bannerHeight();
    if (y <= 0) height += -y;
    const CGFloat width = height * 720 / 400;
    bannerView_->setFrame(CGRectMake((discoveryScreenWidth() - width) / 2, std::min<CGFloat>(y, 0), width, height));
    bannerImageSwipeView_->setNeedsLayout();
}

// ---- Collection view ----

NSInteger ZUNDiscoveryMainViewController::numberOfSectionsInCollectionView(UICollectionView&) {
    return cellManager_ ? cellManager_->numberOfSections() : 1;
}

NSInteger ZUNDiscoveryMainViewController::numberOfItemsInSection(UICollectionView&, NSInteger section) {
    if (section == 0 || !cellManager_) return 0;
    return cellManager_->numberOfItemsInSection(section);
}

std::shared_ptr<UICollectionViewCell> ZUNDiscoveryMainViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = cellManager_ ? cellManager_->cellForItemAtIndexPath(indexPath) : nullptr;
    if (!cell) cell = collectionView.dequeueReusableCellWithReuseIdentifier(kDiscoveryEmptyCellIdentifier, indexPath);
    if (cell) cell->setNeedsLayout();
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUNDiscoveryMainViewController::viewForSupplementaryElementOfKind(
    UICollectionView& collectionView, const std::string& kind, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (indexPath.section == 0) {
        if (kind != UICollectionElementKindSectionHeader) return nullptr;
        auto header = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kind, indexPath);
        if (!header) return nullptr;
        header->setBackgroundColor(UIColor::clearColor());
        bannerView_->removeFromSuperview();
        header->addSubview(bannerView_);
        return header;
    }
    auto view = cellManager_ ? cellManager_->viewForSupplementaryElementOfKind(kind, indexPath) : nullptr;
    // The layout asked for this view by a size: it must get one.
    if (!view) view = collectionView.dequeueReusableSupplementaryViewOfKind(kind, kind, indexPath);
    return view;
}

std::optional<CGSize> ZUNDiscoveryMainViewController::sizeForItemAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                             NSIndexPath indexPath) {
    return cellManager_ ? cellManager_->sizeForItemAtIndexPath(indexPath) : CGSizeZero;
}

std::optional<CGFloat> ZUNDiscoveryMainViewController::minimumLineSpacingForSectionAtIndex(UICollectionView&,
                                                                                           UICollectionViewLayout&,
                                                                                           NSInteger section) {
    return cellManager_ ? cellManager_->minimumLineSpacingForSectionAtIndex(section) : 0;
}

std::optional<CGFloat> ZUNDiscoveryMainViewController::minimumInteritemSpacingForSectionAtIndex(UICollectionView&,
                                                                                                UICollectionViewLayout&,
                                                                                                NSInteger section) {
    return cellManager_ ? cellManager_->minimumInteritemSpacingForSectionAtIndex(section) : 0;
}

std::optional<UIEdgeInsets> ZUNDiscoveryMainViewController::insetForSectionAtIndex(UICollectionView&,
                                                                                   UICollectionViewLayout&,
                                                                                   NSInteger section) {
    return cellManager_ ? cellManager_->insetForSectionAtIndex(section) : UIEdgeInsets{};
}

std::optional<CGSize> ZUNDiscoveryMainViewController::referenceSizeForHeaderInSection(UICollectionView&,
                                                                                      UICollectionViewLayout&,
                                                                                      NSInteger section) {
    if (section == 0) return CGSizeMake(discoveryScreenWidth(), bannerHeight());
    return cellManager_ ? cellManager_->referenceSizeForHeaderInSection(section) : CGSizeZero;
}

std::optional<CGSize> ZUNDiscoveryMainViewController::referenceSizeForFooterInSection(UICollectionView&,
                                                                                      UICollectionViewLayout&,
                                                                                      NSInteger section) {
    return cellManager_ ? cellManager_->referenceSizeForFooterInSection(section) : CGSizeZero;
}

void ZUNDiscoveryMainViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cellManager_) cellManager_->didSelectItemAtIndexPath(indexPath);
}

bool ZUNDiscoveryMainViewController::shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    return !cellManager_ || cellManager_->shouldHighlightItemAtIndexPath(indexPath);
}

void ZUNDiscoveryMainViewController::invalidateCollectionLayout() {
    if (collectionView_) collectionView_->collectionViewLayout()->invalidateLayout();
}

void ZUNDiscoveryMainViewController::didHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) {
    invalidateCollectionLayout();
}

void ZUNDiscoveryMainViewController::didUnhighlightItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    invalidateCollectionLayout();
    if (cellManager_) cellManager_->didUnhighlightItemAtIndexPath(indexPath);
}

void ZUNDiscoveryMainViewController::didDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) {
    invalidateCollectionLayout();
}

UIEdgeInsets ZUNDiscoveryMainViewController::insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                          NSIndexPath indexPath) {
    return cellManager_ ? cellManager_->insetForSeperatorAtIndexPath(indexPath) : UIEdgeInsets{};
}

bool ZUNDiscoveryMainViewController::shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&,
                                                                    NSIndexPath indexPath) {
    return cellManager_ && cellManager_->shouldShowSeperatorAtIndexPath(indexPath);
}
