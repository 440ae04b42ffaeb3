#include "Sections/MySpace/Album/ZUNShowAlbumViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Lists/ScrollSwitch/UIScrollView+ZUNInteractiveScrollSwitch.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/Album/ZUNPrivateAlbumModelPhotoBrowserViewController.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

// ---- Cell ----

ZUNShowAlbumCollectionViewCell::ZUNShowAlbumCollectionViewCell(CGRect frame)
    : UICollectionViewCell(frame), css_(ZUNHomepageStyleSheet::currentStyleSheet()) {
    const auto content = contentView();
    const CGRect area = CGRectMake(0, 0, frame.size.width, frame.size.height);
    const auto flexible = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;

    imageView_ = std::make_shared<UIImageView>(area);
    imageView_->setContentMode(UIViewContentModeScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setAutoresizingMask(flexible);
    content->addSubview(imageView_);

    maskView_ = std::make_shared<UIView>(area);
    maskView_->setAutoresizingMask(flexible);
    progressLayer_ = std::make_shared<CAShapeLayer>();
    progressLayer_->setStrokeStart(0);
    progressLayer_->setFillColor(css_->colorOfBlueTint()->CGColor());
    progressLayer_->setLineWidth(css_->progressLayerLineWidth());
    maskView_->layer()->addSublayer(progressLayer_);
    content->addSubview(maskView_);

    alertImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("ic_error"));
    alertImageView_->setHidden(true);
    alertImageView_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin |
                                         UIViewAutoresizingFlexibleTopMargin | UIViewAutoresizingFlexibleBottomMargin);
    alertImageView_->setCenter(CGPointMake(frame.size.width / 2, frame.size.height / 2));
    content->addSubview(alertImageView_);

    highlightView_ = std::make_shared<UIView>(area);
    highlightView_->setAutoresizingMask(flexible);
    highlightView_->setBackgroundColor(css_->colorOfHighlightedMaskOnDarkBackground());
    highlightView_->setHidden(true);
    content->addSubview(highlightView_);

    progressLayer_->setPath(std::nullopt);
    percent_ = 0;
    maskView_->setAlpha(1);
}

ZUNShowAlbumCollectionViewCell::~ZUNShowAlbumCollectionViewCell() = default;

void ZUNShowAlbumCollectionViewCell::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
}

void ZUNShowAlbumCollectionViewCell::drawBar() {
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const CGFloat width = bounds().size.width;
    const CGFloat line = css_->progressLayerLineWidth();
    progressLayer_->setPath(UIBezierPath::bezierPathWithRect(CGRectMake(0, 0, width * percent_, line))->CGPath());
    CATransaction::commit();
}

void ZUNShowAlbumCollectionViewCell::setPercent(double percent) {
    percent_ = percent;
    if (state_ != ZUNPrivateAlbumModel::Uploaded) drawBar();
    maskView_->setAlpha(1);
}

void ZUNShowAlbumCollectionViewCell::setState(long state) {
    state_ = state;
    const bool uploaded = state == ZUNPrivateAlbumModel::Uploaded;
    maskView_->setHidden(uploaded);
    maskView_->setAlpha(uploaded ? 0 : 1);
    if (state == ZUNPrivateAlbumModel::Uploading) {
        maskView_->setBackgroundColor(css_->colorOfWhiteMask());
    } else if (state == ZUNPrivateAlbumModel::Failed) {
        maskView_->setBackgroundColor(css_->colorOfRedMask());
    } else {
        maskView_->setBackgroundColor(nullptr);
    }
    alertImageView_->setHidden(state != ZUNPrivateAlbumModel::Failed);
    progressLayer_->setHidden(uploaded);
}

void ZUNShowAlbumCollectionViewCell::updateHighlight() {
    highlightView_->setHidden(!(isHighlighted() || isSelected()));
}

void ZUNShowAlbumCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    updateHighlight();
}

void ZUNShowAlbumCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    updateHighlight();
}

void ZUNShowAlbumCollectionViewCell::prepareForReuse() {
    UICollectionViewCell::prepareForReuse();
    image_.reset();
    progressLayer_->setPath(std::nullopt);
    percent_ = 0;
    maskView_->setAlpha(1);
    updateHighlight();
}

void ZUNShowAlbumCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect area = bounds();
    const CGFloat line = css_->progressLayerLineWidth();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    progressLayer_->setFrame(CGRectMake(0, area.size.height - line, area.size.width, line));
    CATransaction::commit();
    alertImageView_->setCenter(CGPointMake(CGRectGetMidX(area), CGRectGetMidY(area)));
}

// ---- Screen ----

void ZUNShowAlbumViewController::registerScreen() {
    ZUNScreenRegistry::registerScreen(kScreenName, [](const Json&) -> std::shared_ptr<UIViewController> {
        return initWithCollectionViewLayout(defaultLayout());
    });
}

std::shared_ptr<UICollectionViewLayout> ZUNShowAlbumViewController::defaultLayout() {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    const CGFloat spacing = 2;
    const CGFloat side = (UIScreen::mainScreen()->bounds().size.width - 2 * spacing) / 3;
    layout->setItemSize(CGSizeMake(side, side));
    layout->setMinimumLineSpacing(spacing);
    layout->setMinimumInteritemSpacing(spacing);
    return layout;
}

std::shared_ptr<ZUNShowAlbumViewController> ZUNShowAlbumViewController::initWithCollectionViewLayout(
    std::shared_ptr<UICollectionViewLayout> layout) {
    return std::make_shared<ZUNShowAlbumViewController>(std::move(layout));
}

ZUNShowAlbumViewController::ZUNShowAlbumViewController(std::shared_ptr<UICollectionViewLayout> layout)
    : ZUNUICollectionViewController(std::move(layout)) {}

ZUNShowAlbumViewController::~ZUNShowAlbumViewController() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::size_t ZUNShowAlbumViewController::countOfItem() const {
    return albumManager_ ? albumManager_->countOfItem() : 0;
}

std::shared_ptr<ZUNPrivateAlbumModel> ZUNShowAlbumViewController::itemOfIndexPath(NSIndexPath indexPath) const {
    if (!albumManager_ || indexPath.item() < 0) return nullptr;
    return albumManager_->itemAtIndex(static_cast<std::size_t>(indexPath.item()));
}

void ZUNShowAlbumViewController::viewDidLoad() {
    ZUNUICollectionViewController::viewDidLoad();
    setTitle(std::string(kTitle));
    css_ = ZUNHomepageStyleSheet::currentStyleSheet();
    auto grid = collectionView();
    grid->setBackgroundColor(css_->colorOfBackground());
    grid->setAlwaysBounceVertical(true);
    grid->registerClass<ZUNShowAlbumCollectionViewCell>(kCellIdentifier);

    const CGFloat side = css_->addButtonWidthHeight();
    addImageButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addImageButton_->setFrame(CGRectMake(css_->addImageButtonX(), css_->addImageButtonY(), side, side));
    restingTop_ = css_->addImageButtonY();
    addImageButton_->setBackgroundImage(UIImage::imageNamed("fab_add_normal"), UIControlStateNormal);
    addImageButton_->setBackgroundImage(UIImage::imageNamed("fab_add_pressed"), UIControlStateHighlighted);
    addImageButton_->setAccessibilityLabel(std::string("添加相片"));
    std::weak_ptr<ZUNShowAlbumViewController> weak = self<ZUNShowAlbumViewController>();
    addImageButton_->addTarget(nullptr, bindWeak(weak, &ZUNShowAlbumViewController::addImageButtonTapped),
                               UIControlEventTouchUpInside);
    view()->addSubview(addImageButton_);
    placeAddImageButton();

    setZun_interactiveScrollSwitchOffBlock(*grid, bindWeak(weak, &ZUNShowAlbumViewController::hideAddImageButton));
    setZun_interactiveScrollSwitchOnBlock(*grid, bindWeak(weak, &ZUNShowAlbumViewController::showAddImageButton));

    albumManager_ = ZUNUserInfoAlbumManager::manager();
    albumManager_->selectedPhotos = [weak](const std::optional<ZUNUserInfoAlbumManager::Records>& records) {
        auto screen = weak.lock();
        if (!screen || !records || records->empty()) return;
        screen->collectionView()->reloadData();
        screen->collectionView()->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0),
                                                          UICollectionViewScrollPositionTop, true);
    };
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNShowAlbumViewController>();
    center->addObserver(me, &ZUNShowAlbumViewController::uploadProgressChanged,
                        ZUNUserInfoAlbumNotificationUploadProgress);
    center->addObserver(me, &ZUNShowAlbumViewController::uploadStateChanged, ZUNUserInfoAlbumNotificationUploadState);
    center->addObserver(me, &ZUNShowAlbumViewController::albumChanged, ZUNUserInfoAlbumNotificationDeleteKey);
    center->addObserver(me, &ZUNShowAlbumViewController::albumChanged, ZUNUserInfoAlbumNotificationContentChanged);
}

void ZUNShowAlbumViewController::viewWillDisappear(bool animated) {
    ZUNUICollectionViewController::viewWillDisappear(animated);
    ZUNUserInfoManager::manager()->refresh();
}

void ZUNShowAlbumViewController::addImageButtonTapped() {
    if (countOfItem() >= ZUNUserInfoAlbumManager::kMaximumCount) {
        showInfoWithStatus(kLimitMessage);
        return;
    }
    wantToShowAlbum();
}

void ZUNShowAlbumViewController::wantToShowAlbum() {
    if (albumManager_) albumManager_->showFromViewController(self<ZUNShowAlbumViewController>());
}

// The grid is the screen's view, so the button rides in its scrolled
// content: it is placed relative to the visible area's top (restingTop_) and
// kept there on every scroll.
void ZUNShowAlbumViewController::placeAddImageButton() {
    if (!addImageButton_) return;
    const CGRect visible = view()->bounds();
    CGRect frame = addImageButton_->frame();
    frame.origin.y = visible.origin.y + restingTop_;
    addImageButton_->setFrame(frame);
}

void ZUNShowAlbumViewController::slideAddImageButton(CGFloat top, double duration) {
    restingTop_ = top;
    std::weak_ptr<ZUNShowAlbumViewController> weak = self<ZUNShowAlbumViewController>();
    UIView::animateWithDuration(duration, bindWeak(weak, &ZUNShowAlbumViewController::placeAddImageButton));
}

void ZUNShowAlbumViewController::hideAddImageButton() {
    const CGFloat height = view()->bounds().size.height;
    if (restingTop_ >= height) return;
    slideAddImageButton(height, 0.3);
}

void ZUNShowAlbumViewController::showAddImageButton() {
    const CGFloat height = view()->bounds().size.height;
    if (restingTop_ < height - css_->lengthOfNavigationBarHeight()) return;
    slideAddImageButton(height - addImageButton_->frame().size.height - 15, 0.2);
}

void ZUNShowAlbumViewController::scrollViewDidScroll(UIScrollView&) {
    placeAddImageButton();
}

NSInteger ZUNShowAlbumViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(countOfItem());
}

std::shared_ptr<UICollectionViewCell> ZUNShowAlbumViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    const auto record = itemOfIndexPath(indexPath);
    if (!cell || !record) return cell;
    cell->setState(record->state);
    cell->setPercent(record->progress);
    if (record->image) {
        cell->imageView()->setContentMode(UIViewContentModeScaleAspectFill);
        cell->imageView()->setImage(record->image);
        cell->setImage(record->image);
    } else if (record->icon) {
        std::weak_ptr<ZUNShowAlbumCollectionViewCell> weakCell = cell;
        zun_setImageWithDarkDefaultPlaceholderWithURL(
            cell->imageView(), NSURL::URLWithString(*record->icon), ZUNDefaultPlaceholderSizeMedium,
            [weakCell](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
                auto shown = weakCell.lock();
                if (!shown || !image) return;
                shown->imageView()->setContentMode(UIViewContentModeScaleAspectFill);
                shown->setImage(image);
            });
    }
    return cell;
}

std::shared_ptr<ZUNShowAlbumCollectionViewCell> ZUNShowAlbumViewController::visibleCellForNotification(
    const NSNotification& notification) {
    if (!isViewLoaded() || !albumManager_) return nullptr;
    const long index = albumManager_->indexOfItem(ZUNUserInfoAlbumEntry::modelOfNotification(notification));
    if (index < 0) return nullptr;
    return std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(
        collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
}

void ZUNShowAlbumViewController::uploadProgressChanged(const NSNotification& notification) {
    const double progress = ZUNUserInfoAlbumEntry::progressOfNotification(notification);
    if (progress < 0) return;
    if (auto cell = visibleCellForNotification(notification)) cell->setPercent(static_cast<float>(progress));
}

void ZUNShowAlbumViewController::uploadStateChanged(const NSNotification& notification) {
    const long state = ZUNUserInfoAlbumEntry::stateOfNotification(notification);
    if (state < 0) return;
    if (auto cell = visibleCellForNotification(notification)) cell->setState(state);
}

void ZUNShowAlbumViewController::albumChanged(const NSNotification&) {
    if (isViewLoaded()) collectionView()->reloadData();
}

void ZUNShowAlbumViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    auto browser = ZUNPrivateAlbumModelPhotoBrowserViewController::initWithCurrentIndex(indexPath.item());
    std::weak_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> weakBrowser = browser;
    std::weak_ptr<ZUNShowAlbumViewController> weakSelf = self<ZUNShowAlbumViewController>();
    browser->setWillExitByTapped([weakBrowser, weakSelf] {
        auto shown = weakBrowser.lock();
        auto screen = weakSelf.lock();
        if (shown && screen) screen->browserWillExit(shown->currentIndex(), shown->currentImage());
    });
    auto me = self<ZUNShowAlbumViewController>();
    browser->presentedWithImageZoomTransitionFromViewController(me, me);
}

void ZUNShowAlbumViewController::browserWillExit(long index, const std::shared_ptr<UIImage>& image) {
    auto grid = collectionView();
    if (index < 0 || static_cast<std::size_t>(index) >= countOfItem()) {
        grid->reloadData();
        return;
    }
    if (image) {
        if (auto record = albumManager_->itemAtIndex(static_cast<std::size_t>(index))) record->image = image;
    }
    grid->reloadData();
    grid->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0), UICollectionViewScrollPositionNone, false);
}

// ---- Zoom transition ----

std::shared_ptr<UIImageView> ZUNShowAlbumViewController::getSelectImageView(std::optional<NSIndexPath> indexPath) {
    if (!isViewLoaded()) return nullptr;
    auto grid = collectionView();
    if (!indexPath || indexPath->item() < 0 || static_cast<std::size_t>(indexPath->item()) >= countOfItem()) {
        const auto selected = grid->indexPathsForSelectedItems();
        if (selected.empty()) return nullptr;
        indexPath = selected.front();
    }
    auto cell = std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(grid->cellForItemAtIndexPath(*indexPath));
    return cell ? cell->imageView() : nullptr;
}

std::optional<NSIndexPath> ZUNShowAlbumViewController::indexPathOfContext(const Json& context) const {
    const auto index = ZUNZoomTransitionIndexOfContext(context);
    if (!index) return std::nullopt;
    return NSIndexPath::indexPathForItem(*index, 0);
}

std::shared_ptr<UIImage> ZUNShowAlbumViewController::imageZoomTransitionSourceImage() {
    if (!isViewLoaded()) return nullptr;
    const auto selected = collectionView()->indexPathsForSelectedItems();
    if (selected.empty()) return nullptr;
    const auto record = itemOfIndexPath(selected.front());
    if (!record) return nullptr;
    if (record->icon) {
        auto images = ZUNWebImageManager::sharedManager();
        if (auto cached = images->imageCache()->imageFromMemoryCacheForKey(
                images->cacheKeyForURL(NSURL::URLWithString(*record->icon))))
            return cached;
    }
    auto cell = std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(
        collectionView()->cellForItemAtIndexPath(selected.front()));
    return cell ? cell->image() : nullptr;
}

CGRect ZUNShowAlbumViewController::imageZoomTransitionSourceImageFrame() {
    auto imageView = getSelectImageView(std::nullopt);
    return imageView ? imageView->convertRect(imageView->bounds(), nullptr) : CGRectZero;
}

CGRect ZUNShowAlbumViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    auto imageView = getSelectImageView(indexPathOfContext(context));
    return imageView ? imageView->convertRect(imageView->bounds(), nullptr) : CGRectZero;
}

std::shared_ptr<UIImage> ZUNShowAlbumViewController::imageZoomTransitionSourceImageForContext(const Json& context) {
    const auto indexPath = indexPathOfContext(context);
    if (!indexPath) return nullptr;
    const auto record = itemOfIndexPath(*indexPath);
    if (!record) return nullptr;
    if (record->image) return record->image;
    auto cell =
        std::dynamic_pointer_cast<ZUNShowAlbumCollectionViewCell>(collectionView()->cellForItemAtIndexPath(*indexPath));
    return cell ? cell->image() : nullptr;
}

std::shared_ptr<UIColor> ZUNShowAlbumViewController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNHomepageStyleSheet::currentStyleSheet()->colorOfBackground();
}

std::optional<UIViewContentMode> ZUNShowAlbumViewController::imageZoomTransitionSourceContentModeForContext(
    const Json&) {
    return UIViewContentModeScaleAspectFill;
}

std::optional<UIViewContentMode> ZUNShowAlbumViewController::imageZoomTransitionSourceContentMode() {
    return UIViewContentModeScaleAspectFill;
}
