#include "Sections/Shared/Media/ViewController/ZUNPhotosWallViewController.h"

#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/StyleSheets/Areas/ZUNPhotosViewerStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/View/ZUNPhotosWallCollectionViewCell.h"
#include "Sections/Shared/Media/ViewController/ZUNWebImageModelPhotoBrowserViewController.h"

namespace {

constexpr const char* kCellIdentifier = "ZUNPhotosWallCollectionViewCell";

using Tiles = std::vector<ZUNCollectionViewGridLayoutItem>;

// The fixed arrangements of one to four photos.
const std::map<long, Tiles>& tileTable() {
    static const std::map<long, Tiles> table = {
        {1, {{0, 0, 3, 3}}},
        {2, {{0, 0, 3, 3}, {3, 0, 3, 3}}},
        {3, {{0, 0, 4, 4}, {4, 0, 2, 2}, {4, 2, 2, 2}}},
        {4, {{0, 0, 3, 3}, {3, 0, 3, 3}, {0, 3, 3, 3}, {3, 3, 3, 3}}},
    };
    return table;
}

long indexInContext(const Json& context) {
    if (!context.is_object()) return -1;
    auto found = context.find(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey);
    if (found == context.end() || !found->is_number_integer()) return -1;
    return found->get<long>();
}

}  // namespace

std::shared_ptr<ZUNPhotosWallViewController> ZUNPhotosWallViewController::initWithPhotos(Photos photos) {
    ZUN_ASSERT_MAIN_THREAD();
    auto layout = std::make_shared<ZUNCollectionViewGridLayout>();
    const auto& sheet = ZUNPhotosViewerStyleSheet::currentStyleSheet();
    const CGFloat size = sheet->photosWallGridSize(), spacing = sheet->photosWallGridSpacing();
    layout->setGridSize(CGSizeMake(size, size));
    layout->setSpacing(CGSizeMake(spacing, spacing));
    layout->setInsets(UIEdgeInsetsMake(spacing, spacing, spacing, spacing));
    auto wall = std::make_shared<ZUNPhotosWallViewController>(PassKey<ZUNPhotosWallViewController>(), layout);
    layout->setDelegate(wall);
    wall->animationInterval = 4.0;
    wall->setPhotos(std::move(photos));
    return wall;
}

ZUNPhotosWallViewController::ZUNPhotosWallViewController(PassKey<ZUNPhotosWallViewController>,
                                                         std::shared_ptr<ZUNCollectionViewGridLayout> layout)
    : ZUNUICollectionViewController(std::move(layout)) {}

ZUNPhotosWallViewController::~ZUNPhotosWallViewController() {
    if (animationTimer_) animationTimer_->invalidate();
}

void ZUNPhotosWallViewController::setPhotos(Photos photos) {
    ZUN_ASSERT_MAIN_THREAD();
    photos_ = std::move(photos);
    stopTimer();
    if (isViewLoaded()) collectionView()->reloadData();
    if (!photos_.empty()) startTimer();
}

void ZUNPhotosWallViewController::startTimer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (animationTimer_) animationTimer_->invalidate();
    std::weak_ptr<ZUNPhotosWallViewController> weakSelf = self<ZUNPhotosWallViewController>();
    animationTimer_ = NSTimer::timerWithTimeInterval(
        animationInterval, true, bindWeak(weakSelf, &ZUNPhotosWallViewController::animationTimerTicked));
    NSRunLoop::mainRunLoop()->addTimer(animationTimer_, NSRunLoopCommonModes);
}

void ZUNPhotosWallViewController::stopTimer() {
    if (animationTimer_) animationTimer_->invalidate();
    animationTimer_ = nullptr;
}

void ZUNPhotosWallViewController::animationTimerTicked() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!isViewLoaded()) return;
    // A wall nobody sees (off screen, or under a hidden view such as a tab
    // not chosen) does not pan its photos.
    if (!view()->window()) return;
    for (auto ancestor = view(); ancestor; ancestor = ancestor->superview()) {
        if (ancestor->isHidden()) return;
    }
    std::vector<std::shared_ptr<ZUNPhotosWallCollectionViewCell>> eligible;
    for (const auto& cell : collectionView()->visibleCells()) {
        auto tile = std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(cell);
        if (tile && tile->eligibleForAnimation()) eligible.push_back(tile);
    }
    if (eligible.empty()) return;
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, eligible.size() - 1);
    eligible[pick(generator)]->animate();
}

std::optional<ZUNCollectionViewGridLayoutItem> ZUNPhotosWallViewController::collectionViewGridLayoutItemForItem(
    long index, long count) {
    if (count < 1 || index < 0) return std::nullopt;
    const Tiles& tiles = tileTable().at(count > 4 ? 3 : count);
    if (index < static_cast<long>(tiles.size())) return tiles[static_cast<std::size_t>(index)];
    const auto rest = static_cast<unsigned long>(index - 3);
    return ZUNCollectionViewGridLayoutItem{(rest % 3) * 2, (rest / 3) * 2 + 4, 2, 2};
}

std::optional<ZUNCollectionViewGridLayoutItem> ZUNPhotosWallViewController::collectionViewGridLayout(
    ZUNCollectionViewGridLayout&, NSInteger index) {
    return collectionViewGridLayoutItemForItem(static_cast<long>(index), static_cast<long>(photos_.size()));
}

void ZUNPhotosWallViewController::viewDidLoad() {
    ZUNUICollectionViewController::viewDidLoad();
    const auto& sheet = ZUNPhotosViewerStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(sheet->colorOfBackground());
    auto list = collectionView();
    list->setBackgroundColor(UIColor::clearColor());
    list->setShowsHorizontalScrollIndicator(false);
    list->setShowsVerticalScrollIndicator(false);
    list->setAlwaysBounceVertical(true);
    list->registerClass<ZUNPhotosWallCollectionViewCell>(kCellIdentifier);
}

void ZUNPhotosWallViewController::viewWillAppear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUICollectionViewController::viewWillAppear(animated);
    startTimer();
}

void ZUNPhotosWallViewController::viewWillDisappear(bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNUICollectionViewController::viewWillDisappear(animated);
    stopTimer();
}

NSInteger ZUNPhotosWallViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(photos_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNPhotosWallViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    if (!cell) return nullptr;
    const auto index = static_cast<std::size_t>(indexPath.item());
    cell->setData(index < photos_.size() ? photos_[index] : nullptr);
    return cell;
}

void ZUNPhotosWallViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    const long index = static_cast<long>(indexPath.item());
    auto browser = ZUNWebImageModelPhotoBrowserViewController::initWithModels(photos_, index);
    if (!browser) return;
    std::weak_ptr<ZUNWebImageModelPhotoBrowserViewController> weakBrowser = browser;
    std::weak_ptr<ZUNPhotosWallViewController> weakSelf = self<ZUNPhotosWallViewController>();
    browser->setWillExitByTapped([weakBrowser, weakSelf] {
        auto shown = weakBrowser.lock();
        auto wall = weakSelf.lock();
        if (shown && wall) wall->browserWillExit(shown->currentIndex(), shown->currentImage());
    });
    browser->didExitByTapped = bindWeak(weakSelf, &ZUNPhotosWallViewController::startTimer);
    auto self = this->self<ZUNPhotosWallViewController>();
    browser->presentedWithImageZoomTransitionFromViewController(self, self);
    if (photoTouchedBlock) photoTouchedBlock(index);
    stopTimer();
}

void ZUNPhotosWallViewController::browserWillExit(long index, const std::shared_ptr<UIImage>& image) {
    auto list = collectionView();
    for (const auto& selected : list->indexPathsForSelectedItems()) list->deselectItemAtIndexPath(selected, true);
    if (index < 0 || index >= static_cast<long>(photos_.size())) return;
    if (image) photos_[static_cast<std::size_t>(index)]->image = image;
    const auto path = NSIndexPath::indexPathForItem(index, 0);
    if (auto attributes = list->layoutAttributesForItemAtIndexPath(path)) {
        list->scrollRectToVisible(attributes->frame(), false);
    }
    list->reloadItemsAtIndexPaths({path});
    list->layoutIfNeeded();
    // The zoom-out lands on a centred photo, whatever the tile's own alignment.
    if (auto cell = std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(list->cellForItemAtIndexPath(path))) {
        cell->centerImageView();
    }
}

CGRect ZUNPhotosWallViewController::tileFrameInWindow(long index) {
    if (!isViewLoaded() || index < 0) return CGRectZero;
    auto list = collectionView();
    auto attributes = list->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0));
    if (!attributes) return CGRectZero;
    return list->convertRect(attributes->frame(), nullptr);
}

std::shared_ptr<UIImage> ZUNPhotosWallViewController::imageZoomTransitionSourceImage() {
    if (!isViewLoaded()) return nullptr;
    auto list = collectionView();
    const auto selected = list->indexPathsForSelectedItems();
    if (selected.empty()) return nullptr;
    const auto index = static_cast<std::size_t>(selected.front().item());
    if (index < photos_.size() && photos_[index] && photos_[index]->icon) {
        if (auto cached = zun_memoryCachedBrowsableImage(NSURL::URLWithString(*photos_[index]->icon))) return cached;
    }
    auto cell =
        std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(list->cellForItemAtIndexPath(selected.front()));
    return cell ? cell->image() : nullptr;
}

CGRect ZUNPhotosWallViewController::imageZoomTransitionSourceImageFrame() {
    if (!isViewLoaded()) return CGRectZero;
    const auto selected = collectionView()->indexPathsForSelectedItems();
    if (selected.empty()) return CGRectZero;
    return tileFrameInWindow(static_cast<long>(selected.front().item()));
}

CGRect ZUNPhotosWallViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    return tileFrameInWindow(indexInContext(context));
}

std::shared_ptr<UIImage> ZUNPhotosWallViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    const long index = indexInContext(context);
    if (!isViewLoaded() || index < 0) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNPhotosWallCollectionViewCell>(
        collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    return cell ? cell->image() : nullptr;
}

std::shared_ptr<UIColor> ZUNPhotosWallViewController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNPhotosViewerStyleSheet::currentStyleSheet()->defaultPlaceholderLightBackgroundColor();
}

std::shared_ptr<UIView> ZUNPhotosWallViewController::imageZoomTransitionSourcePlaceholderSuperview() {
    return isViewLoaded() ? collectionView() : nullptr;
}

std::optional<UIViewContentMode> ZUNPhotosWallViewController::imageZoomTransitionSourceContentModeForContext(
    const Json&) {
    return UIViewContentModeScaleAspectFill;
}

std::optional<UIViewContentMode> ZUNPhotosWallViewController::imageZoomTransitionSourceContentMode() {
    return UIViewContentModeScaleAspectFill;
}
