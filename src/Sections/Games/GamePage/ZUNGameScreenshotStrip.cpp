#include "Sections/Games/GamePage/ZUNGameScreenshotStrip.h"

#include <algorithm>
#include <cmath>

#include "General/Additions/NSURL+ZUNText.h"
#include "General/Lists/PagingSwipeView/ZUNPageControl.h"
#include "General/Lists/PagingSwipeView/ZUNPagingSwipeView.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Games/Manager/ZUNGameManager.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerImageSwipeViewCell.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Sections/Shared/Media/Player/ZUNMediaEntryControl.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

ZUNGameListStyleSheet* stripSheet() {
    return ZUNGameListStyleSheet::currentStyleSheet();
}

CGFloat stripScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

CGRect stripWindowFrameOfView(const std::shared_ptr<UIView>& view, CGRect rect) {
    if (!view) return CGRectZero;
    return view->convertRect(rect, nullptr);
}

}  // namespace

ZUNGameScreenshotStrip::ZUNGameScreenshotStrip(PassKey<ZUNGameScreenshotStrip>, std::shared_ptr<ZUNGameManager> manager,
                                               const std::shared_ptr<UIView>& container)
    : manager_(std::move(manager)), container_(container) {}

std::shared_ptr<ZUNGameScreenshotStrip> ZUNGameScreenshotStrip::initInContainer(
    std::shared_ptr<ZUNGameManager> manager, const std::shared_ptr<UIView>& container) {
    ZUN_ASSERT_MAIN_THREAD();
    auto strip =
        std::make_shared<ZUNGameScreenshotStrip>(PassKey<ZUNGameScreenshotStrip>(), std::move(manager), container);
    strip->layout_ = std::make_shared<UICollectionViewFlowLayout>();
    strip->collectionView_ = std::make_shared<UICollectionView>(CGRectZero, strip->layout_);
    strip->collectionView_->setTag(kCollectionViewTag);
    strip->collectionView_->registerClass<UICollectionViewCell>(kCellIdentifier);
    strip->collectionView_->setBackgroundColor(UIColor::clearColor());
    strip->collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(strip));
    strip->collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(strip));
    container->addSubview(strip->collectionView_);
    strip->swipeView_ = std::make_shared<ZUNPagingSwipeView>(CGRectZero);
    strip->swipeView_->setDataSource(std::static_pointer_cast<SwipeViewDataSource>(strip));
    strip->swipeView_->setDelegate(std::static_pointer_cast<SwipeViewDelegate>(strip));
    strip->swipeView_->setPagingAutoscroll(kPagingInterval);
    container->addSubview(strip->swipeView_);
    strip->pageControl_ = std::make_shared<ZUNPageControl>(CGRectZero);
    strip->pageControl_->setEnabled(false);
    container->addSubview(strip->pageControl_);
    strip->placeholderView_ = std::make_shared<UIImageView>(CGRectZero);
    strip->placeholderView_->setImage(zun_defaultPlaceholderImage(0, ZUNDefaultPlaceholderSizeLarge));
    strip->placeholderView_->setContentMode(UIViewContentModeCenter);
    return strip;
}

void ZUNGameScreenshotStrip::makeConstraints() {
    const auto& css = stripSheet();
    auto container = container_.lock();
    if (!container) return;
    ConstraintBuilder::make(placeholderView_, [&](ConstraintMaker& make) { make.edges().equalTo(collectionView_); });
    ConstraintBuilder::make(collectionView_, [&](ConstraintMaker& make) { make.edges().equalTo(container); });
    ConstraintBuilder::make(swipeView_, [&](ConstraintMaker& make) {
        make.top().bottom().equalTo(container);
        make.leading().equalTo(container).offset(css->type3ItemLeftMargin());
        make.trailing().equalTo(container).offset(-css->type3ItemLeftMargin());
    });
    ConstraintBuilder::make(pageControl_, [&](ConstraintMaker& make) {
        make.bottom().equalTo(container).offset(-css->pageControlBottomMargin());
        make.centerX().equalTo(container);
        make.width().equalTo(css->pageControlWidth());
        make.height().equalTo(css->pageControlHeight());
    });
}

void ZUNGameScreenshotStrip::applyStyle() {
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setDecelerationRate(0.45f * UIScrollViewDecelerationRateNormal +
                                         0.55f * UIScrollViewDecelerationRateFast);
    collectionView_->setScrollsToTop(false);
    collectionView_->setDelaysContentTouches(true);
}

void ZUNGameScreenshotStrip::reload() {
    ZUN_ASSERT_MAIN_THREAD();
    placeholderView_->setHidden(false);
    if (!manager_->hasMedia()) return;
    placeholderView_->setHidden(true);
    const bool portrait = manager_->isPortraitGame();
    collectionView_->setHidden(!portrait);
    swipeView_->setHidden(portrait);
    pageControl_->setHidden(portrait);
    if (portrait) {
        updateCollectionViewLayout();
        collectionView_->reloadData();
    } else {
        updateSwipeViewLayout();
        reloadSwipeView();
    }
    placeholderView_->setHidden(readyToShowAlbum());
}

bool ZUNGameScreenshotStrip::readyToShowAlbum() const {
    const auto& info = manager_->gameInfo();
    return info && info->baseModel && manager_->screenshotWidthHeightRatio() > 0;
}

CGFloat ZUNGameScreenshotStrip::height() const {
    const auto& info = manager_->gameInfo();
    if (!info || !info->baseModel) return 100;
    if (!manager_->hasMedia()) return 0;
    const CGFloat W = stripScreenWidth();
    const float ratio = manager_->screenshotWidthHeightRatio();
    if (info->baseModel->orientation != 1 || ratio <= 0) return W * 0.75;
    return (W - 2 * stripSheet()->type3ItemLeftMargin()) / ratio;
}

CGSize ZUNGameScreenshotStrip::collectionViewCellSize() const {
    if (!readyToShowAlbum()) return CGSizeMake(1, 1);
    const float h = std::floor(static_cast<float>(height()));
    return CGSizeMake(h * manager_->screenshotWidthHeightRatio(), h);
}

void ZUNGameScreenshotStrip::updateCollectionViewLayout() {
    const auto& css = stripSheet();
    layout_->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    layout_->setSectionInset(UIEdgeInsetsMake(0, margin, 0, margin));
    layout_->setItemSize(collectionViewCellSize());
    layout_->setMinimumInteritemSpacing(css->swipeViewInnerMargin());
    layout_->setMinimumLineSpacing(css->swipeViewInnerMargin());
    const CGFloat h = height();
    ConstraintBuilder::update(collectionView_, [&](ConstraintMaker& make) { make.height().equalTo(h); });
}

void ZUNGameScreenshotStrip::updateSwipeViewLayout() {
    const CGFloat h = height();
    ConstraintBuilder::update(swipeView_, [&](ConstraintMaker& make) { make.height().equalTo(h); });
}

void ZUNGameScreenshotStrip::reloadSwipeView() {
    const long count = static_cast<long>(manager_->mediaItems().size());
    pageControl_->setNumberOfPages(count);
    pageControl_->setCurrentPage(0);
    swipeView_->setPagingAutoscroll(count >= 2 ? kPagingInterval : 0);
    pageControl_->setHidden(count < 2);
    setCurrentPage(0);
    const CGFloat width = pageControl_->intrinsicContentSize().width + stripScreenWidth() * 42 / 720;
    ConstraintBuilder::update(pageControl_, [&](ConstraintMaker& make) { make.width().equalTo(width); });
    swipeView_->reloadData();
}

void ZUNGameScreenshotStrip::setCurrentPage(long page) {
    if (pageControl_->currentPage() != page) pageControl_->setCurrentPage(page);
}

// MARK: Items

NSInteger ZUNGameScreenshotStrip::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return readyToShowAlbum() ? static_cast<NSInteger>(manager_->mediaItems().size()) : 0;
}

std::shared_ptr<UICollectionViewCell> ZUNGameScreenshotStrip::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                     NSIndexPath indexPath) {
    auto cell = collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    addEntryControlInCell(cell, cell->contentView(), indexPath.item());
    return cell;
}

long ZUNGameScreenshotStrip::numberOfItemsInSwipeView(SwipeView&) {
    return static_cast<long>(manager_->mediaItems().size());
}

std::shared_ptr<UIView> ZUNGameScreenshotStrip::swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                                            std::shared_ptr<UIView> reusingView) {
    auto item = std::dynamic_pointer_cast<ZUNDiscoveryBannerImageSwipeViewCell>(reusingView);
    if (item) {
        item->zoomImageWithNewHeight(swipeView.bounds().size.height);
    } else {
        const CGSize size = swipeView.frame().size;
        item = std::make_shared<ZUNDiscoveryBannerImageSwipeViewCell>(size, size);
        item->setBackgroundColor(stripSheet()->gameDetailBackgroundColor());
    }
    addEntryControlInCell(item, item, index);
    return item;
}

void ZUNGameScreenshotStrip::swipeViewCurrentItemIndexDidChange(SwipeView& swipeView) {
    setCurrentPage(swipeView.currentItemIndex());
}

void ZUNGameScreenshotStrip::addEntryControlInCell(const std::shared_ptr<UIView>& cell,
                                                   const std::shared_ptr<UIView>& contentView, long index) {
    auto control = std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(kMediaEntryControlTag));
    if (!control) {
        control = std::make_shared<ZUNMediaEntryControl>(contentView->bounds());
        control->setup();
        std::weak_ptr<ZUNGameScreenshotStrip> weakSelf = self<ZUNGameScreenshotStrip>();
        control->addTarget(
            self<NSObject>(),
            [weakSelf](const std::shared_ptr<UIControl>& sender) {
                auto strip = weakSelf.lock();
                if (strip && strip->itemTapped)
                    strip->itemTapped(std::dynamic_pointer_cast<ZUNMediaEntryControl>(sender));
            },
            UIControlEventTouchUpInside, "media");
        control->setTag(kMediaEntryControlTag);
        contentView->addSubview(control);
        ConstraintBuilder::make(control, [&](ConstraintMaker& make) { make.edges().equalTo(contentView); });
    }
    control->setNote(std::string());
    const auto& items = manager_->mediaItems();
    if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
    if (index == 0 && manager_->hasVideo()) {
        control->setType(0);
        control->setImageURL(zun_URLOfText(items[0]));
        return;
    }
    control->setType(1);
    const auto saved = savedImages_.find(index);
    if (saved != savedImages_.end() && saved->second) {
        control->setImage(saved->second);
    } else {
        control->setImageURL(zun_URLOfText(items[static_cast<std::size_t>(index)]));
    }
}

long ZUNGameScreenshotStrip::indexOfControl(const std::shared_ptr<ZUNMediaEntryControl>& control) const {
    if (!control) return -1;
    if (!manager_->isPortraitGame()) return pageControl_->currentPage();
    for (const auto& cell : collectionView_->visibleCells()) {
        if (cell->viewWithTag(kMediaEntryControlTag) != control) continue;
        if (auto path = collectionView_->indexPathForCell(*cell)) return path->item();
        break;
    }
    return -1;
}

std::shared_ptr<ZUNMediaEntryControl> ZUNGameScreenshotStrip::entryControlOfItem(long item) const {
    if (!manager_->isPortraitGame()) return currentSwipeEntryControl();
    auto cell = collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    return cell ? std::dynamic_pointer_cast<ZUNMediaEntryControl>(cell->viewWithTag(kMediaEntryControlTag)) : nullptr;
}

std::shared_ptr<ZUNMediaEntryControl> ZUNGameScreenshotStrip::currentSwipeEntryControl() const {
    auto view = swipeView_->itemViewAtIndex(swipeView_->currentItemIndex());
    return view ? std::dynamic_pointer_cast<ZUNMediaEntryControl>(view->viewWithTag(kMediaEntryControlTag)) : nullptr;
}

CGRect ZUNGameScreenshotStrip::windowFrameOfItem(long item) const {
    if (!manager_->isPortraitGame()) return stripWindowFrameOfView(swipeView_, swipeView_->bounds());
    auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(item, 0));
    return attributes ? stripWindowFrameOfView(collectionView_, attributes->frame()) : CGRectZero;
}

void ZUNGameScreenshotStrip::saveImage(long item, const std::shared_ptr<UIImage>& image) {
    if (image && item >= 0) savedImages_.emplace(item, image);
}

void ZUNGameScreenshotStrip::moveToItem(long item) {
    if (!manager_->isPortraitGame()) {
        swipeView_->scrollToItemAtIndex(item, 0);
        return;
    }
    const CGFloat w = layout_->itemSize().width;
    const CGFloat s = layout_->minimumInteritemSpacing();
    const long n = collectionView_->numberOfItemsInSection(0);
    if ((w + s) * static_cast<CGFloat>(n - item) > stripScreenWidth()) {
        collectionView_->setContentOffset(CGPointMake(item * w + item * s, 0));
    } else if (n > 0) {
        collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(n - 1, 0),
                                                 UICollectionViewScrollPositionLeft, false);
    }
}

// MARK: Snapping

long ZUNGameScreenshotStrip::screenshotIndexForOffset(CGFloat x) const {
    const CGFloat w = layout_->itemSize().width;
    const CGFloat s = layout_->minimumInteritemSpacing();
    const CGFloat L = layout_->sectionInset().left;
    const long n = collectionView_->numberOfItemsInSection(0);
    const CGFloat M = collectionView_->contentSize().width - collectionView_->bounds().size.width;
    long index = 0;
    if (x < w / 2 + L) {
        index = 0;
    } else if (x >= M - 1) {
        index = n - 1;
    } else {
        index = static_cast<long>((x - L - w / 2) / (w + s)) + 1;
    }
    return std::min(index, n);
}

CGFloat ZUNGameScreenshotStrip::targetOffsetForIndex(long index) const {
    const CGFloat w = layout_->itemSize().width;
    const CGFloat s = layout_->minimumInteritemSpacing();
    const long n = collectionView_->numberOfItemsInSection(0);
    const CGFloat M = collectionView_->contentSize().width - collectionView_->bounds().size.width;
    const CGFloat offset = index == n - 1 ? M : static_cast<CGFloat>(index) * (w + s);
    return std::min(offset, M);
}

void ZUNGameScreenshotStrip::scrollViewWillEndDragging(UIScrollView& scrollView, CGPoint velocity,
                                                       CGPoint* targetContentOffset) {
    if (&scrollView != collectionView_.get() || !targetContentOffset) return;
    const long n = collectionView_->numberOfItemsInSection(0);
    const long T = screenshotIndexForOffset(targetContentOffset->x);
    const long K = screenshotIndexForOffset(scrollView.contentOffset().x);
    long index = T;
    if (T == K) index = velocity.x > 0 ? K + 1 : (velocity.x < 0 ? K - 1 : K);
    index = std::clamp(index, K - 1, K + 1);
    index = std::max<long>(std::min(index, n), 0);
    targetContentOffset->x = targetOffsetForIndex(index);
    scrollTargetOffset_ = *targetContentOffset;
    if (index == 0) targetContentOffset->x += 0.1;
    if (index == n - 1) targetContentOffset->x -= 0.1;
}

void ZUNGameScreenshotStrip::scrollViewDidEndDecelerating(UIScrollView& scrollView) {
    if (&scrollView != collectionView_.get()) return;
    if (scrollTargetOffset_.x < 0) return;
    scrollView.setContentOffset(scrollTargetOffset_);
    scrollTargetOffset_.x = -1;
}
