#include "Sections/MySpace/Album/ZUNIconTranlationView.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNPrivateAlbumModel.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/StyleSheets/Areas/ZUNHomepageStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/MySpace/Album/ZUNPrivateAlbumModelPhotoBrowserViewController.h"
#include "Sections/MySpace/Album/ZUNUserInfoAlbumManager.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

// ---- Cell ----

ZUNIconViewCell::ZUNIconViewCell(CGRect frame) : UICollectionViewCell(frame) {
    const auto css = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGRect area = CGRectMake(0, 0, frame.size.width, frame.size.height);
    const auto flexible = UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight;
    iconImageView_ = std::make_shared<UIImageView>(area);
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    iconImageView_->setClipsToBounds(true);
    iconImageView_->setAutoresizingMask(flexible);
    contentView()->addSubview(iconImageView_);
    highlightView_ = std::make_shared<UIView>(area);
    highlightView_->setBackgroundColor(css->colorOfHighlightedMaskOnDarkBackground());
    highlightView_->setAutoresizingMask(flexible);
    highlightView_->setHidden(true);
    contentView()->addSubview(highlightView_);
    failueMaskView_ = std::make_shared<UIView>(area);
    failueMaskView_->setBackgroundColor(css->uploadFailueMaskColor());
    failueMaskView_->setAutoresizingMask(flexible);
    failueMaskView_->setHidden(true);
    contentView()->addSubview(failueMaskView_);
}

ZUNIconViewCell::~ZUNIconViewCell() = default;

void ZUNIconViewCell::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    iconImageView_->setContentMode(UIViewContentModeScaleAspectFill);
    iconImageView_->setImage(image_);
}

void ZUNIconViewCell::updateHighlight() {
    highlightView_->setHidden(!(isHighlighted() || isSelected()));
}

void ZUNIconViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    updateHighlight();
}

void ZUNIconViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    updateHighlight();
}

// ---- Strip ----

std::shared_ptr<ZUNIconTranlationView> ZUNIconTranlationView::init() {
    auto strip = std::make_shared<ZUNIconTranlationView>(PassKey<ZUNIconTranlationView>());
    strip->build();
    return strip;
}

ZUNIconTranlationView::ZUNIconTranlationView(PassKey<ZUNIconTranlationView>) : UIView(CGRectZero) {}

ZUNIconTranlationView::~ZUNIconTranlationView() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNIconTranlationView::build() {
    css_ = ZUNHomepageStyleSheet::currentStyleSheet();
    const CGSize icon = css_->iconSize();
    const CGFloat spacing = css_->lengthOfHorizontalSpacing2();

    moreIconMaskLayer_ = std::make_shared<CAGradientLayer>();
    moreIconMaskLayer_->setStartPoint(CGPointMake(0, 0.5));
    moreIconMaskLayer_->setEndPoint(CGPointMake(1, 0.5));
    moreIconMaskLayer_->setColors(
        {UIColor::blackColor()->CGColor(), UIColor::blackColor()->CGColor(), UIColor::clearColor()->CGColor()});
    moreIconMaskLayer_->setFrame(
        CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, icon.height + 2 * spacing));
    layer()->setMask(moreIconMaskLayer_);

    addIconButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    zun_addTransitionToNormalStateBehavior(addIconButton_);
    std::weak_ptr<ZUNIconTranlationView> weak = self<ZUNIconTranlationView>();
    addIconButton_->addTarget(nullptr, bindWeak(weak, &ZUNIconTranlationView::addIconButtonTapped),
                              UIControlEventTouchUpInside);
    addSubview(addIconButton_);

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(icon);
    collectionView_ = std::make_shared<UICollectionView>(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setScrollsToTop(false);
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setDataSource(self<ZUNIconTranlationView>());
    collectionView_->setDelegate(self<ZUNIconTranlationView>());
    collectionView_->registerClass<ZUNIconViewCell>(kCellIdentifier);
    addSubview(collectionView_);

    tipsLabel_ = std::make_shared<UILabel>(CGRectZero);
    tipsLabel_->setFont(css_->fontOfH6());
    tipsLabel_->setTextColor(css_->colorOfLightText());
    addSubview(tipsLabel_);

    setData();
}

void ZUNIconTranlationView::setTips(std::optional<std::string> tips) {
    tips_ = std::move(tips);
    tipsLabel_->setText(tips_);
    setNeedsLayout();
}

void ZUNIconTranlationView::setLeftImage(std::shared_ptr<UIImage> image) {
    addIconButton_->setBackgroundImage(std::move(image), UIControlStateNormal);
}

void ZUNIconTranlationView::setData() {
    setTips(std::string(kTips));
    setLeftImage(UIImage::imageNamed("btn_takephoto"));
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNIconTranlationView>();
    center->addObserver(me, &ZUNIconTranlationView::albumContentChanged, ZUNUserInfoAlbumNotificationContentChanged);
    center->addObserver(me, &ZUNIconTranlationView::uploadStateChanged, ZUNUserInfoAlbumNotificationUploadState);
    center->addObserver(me, &ZUNIconTranlationView::deleteItem, ZUNUserInfoAlbumNotificationDeleteKey);
}

void ZUNIconTranlationView::layoutSubviews() {
    UIView::layoutSubviews();
    const CGRect area = bounds();
    const CGSize icon = css_->iconSize();
    const CGFloat spacing = css_->lengthOfHorizontalSpacing2();
    const CGFloat leading = css_->addIconButtonLeading();
    addIconButton_->setFrame(CGRectMake(leading, CGRectGetMidY(area) - icon.height / 2, icon.width, icon.height));
    const CGFloat rowX = CGRectGetMaxX(addIconButton_->frame()) + spacing;
    collectionView_->setFrame(CGRectMake(rowX, 0, std::max<CGFloat>(0, area.size.width - rowX), area.size.height));
    const CGSize text = tipsLabel_->intrinsicContentSize();
    tipsLabel_->setFrame(CGRectMake(rowX, CGRectGetMidY(area) - text.height / 2, text.width, text.height));
    updateMaskLayer();
}

void ZUNIconTranlationView::updateMaskLayer() {
    if (!moreIconMaskLayer_) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const CGRect area = bounds();
    moreIconMaskLayer_->setFrame(area);
    const CGFloat remaining = collectionView_->contentInset().right + collectionView_->contentSize().width -
                              CGRectGetMaxX(collectionView_->bounds());
    const CGFloat fade = std::clamp<CGFloat>(remaining, 0, css_->pickedItemViewGradientLengthMore());
    const CGFloat width = area.size.width;
    moreIconMaskLayer_->setLocations({0, width > 0 ? (width - fade) / width : 1, 1});
    CATransaction::commit();
}

void ZUNIconTranlationView::scrollViewDidScroll(UIScrollView&) {
    updateMaskLayer();
}

bool ZUNIconTranlationView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    const bool inRow = CGRectContainsPoint(collectionView_->frame(), point);
    const bool onButton = CGRectContainsPoint(addIconButton_->frame(), point);
    const bool onTips = !tipsLabel_->isHidden() && CGRectContainsPoint(tipsLabel_->frame(), point);
    return (inRow || onButton || onTips) && UIView::pointInside(point, event);
}

std::size_t ZUNIconTranlationView::countOfItem() const {
    return ZUNUserInfoAlbumManager::manager()->countOfItem();
}

std::shared_ptr<ZUNPrivateAlbumModel> ZUNIconTranlationView::itemOfIndexPath(NSIndexPath indexPath) const {
    if (indexPath.item() < 0) return nullptr;
    return ZUNUserInfoAlbumManager::manager()->itemAtIndex(static_cast<std::size_t>(indexPath.item()));
}

void ZUNIconTranlationView::addIconButtonTapped() {
    ZUN_ASSERT_MAIN_THREAD();
    if (countOfItem() >= ZUNUserInfoAlbumManager::kMaximumCount) {
        showInfoWithStatus(kLimitMessage);
        return;
    }
    if (addIconBlock) addIconBlock();
}

void ZUNIconTranlationView::refresh() {
    ZUN_ASSERT_MAIN_THREAD();
    tipsLabel_->setHidden(countOfItem() > 0);
    collectionView_->reloadData();
    layoutIfNeeded();
}

void ZUNIconTranlationView::scrollToFirstItem() {
    if (countOfItem() == 0) return;
    collectionView_->scrollToItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0), UICollectionViewScrollPositionLeft,
                                             true);
}

void ZUNIconTranlationView::scrollToIndex(NSIndexPath indexPath) {
    if (indexPath.item() < 0 || static_cast<std::size_t>(indexPath.item()) >= countOfItem()) return;
    collectionView_->scrollToItemAtIndexPath(indexPath, UICollectionViewScrollPositionNone, false);
    collectionView_->reloadItemsAtIndexPaths({indexPath});
}

std::shared_ptr<ZUNIconViewCell> ZUNIconTranlationView::cellForindex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= countOfItem()) return nullptr;
    return std::dynamic_pointer_cast<ZUNIconViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
}

CGRect ZUNIconTranlationView::frameForIndex(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= countOfItem()) return CGRectZero;
    const auto attributes =
        collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0));
    if (!attributes) return CGRectZero;
    return collectionView_->convertRect(attributes->frame(), self<UIView>());
}

NSInteger ZUNIconTranlationView::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(countOfItem());
}

std::shared_ptr<UICollectionViewCell> ZUNIconTranlationView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                    NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNIconViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath));
    const auto item = itemOfIndexPath(indexPath);
    if (!cell || !item) return cell;
    if (item->image) {
        cell->setImage(item->image);
    } else if (item->icon) {
        std::weak_ptr<ZUNIconViewCell> weakCell = cell;
        zun_setImageWithLightDefaultPlaceholderWithURL(
            cell->iconImageView(), NSURL::URLWithString(*item->icon), 2,
            [weakCell](std::shared_ptr<UIImage> image, NSErrorPtr, ZUNImageCacheType, const std::optional<NSURL>&) {
                auto shown = weakCell.lock();
                if (shown && image) shown->setImage(image);
            });
        cell->iconImageView()->setBackgroundColor(UIColor::clearColor());
    }
    cell->failueMaskView()->setHidden(item->state == ZUNPrivateAlbumModel::Uploaded);
    return cell;
}

void ZUNIconTranlationView::didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) {
    if (touchIconBlock) touchIconBlock(indexPath.item());
    collectionView.deselectItemAtIndexPath(indexPath, true);
}

void ZUNIconTranlationView::uploadStateChanged(const NSNotification& notification) {
    const long state = ZUNUserInfoAlbumEntry::stateOfNotification(notification);
    const long index =
        ZUNUserInfoAlbumManager::manager()->indexOfItem(ZUNUserInfoAlbumEntry::modelOfNotification(notification));
    if (index < 0 || state < 0) return;
    if (auto cell = cellForindex(index)) cell->failueMaskView()->setHidden(state == ZUNPrivateAlbumModel::Uploaded);
}

void ZUNIconTranlationView::albumContentChanged(const NSNotification&) {
    refresh();
}

void ZUNIconTranlationView::deleteItem(const NSNotification&) {
    refresh();
}

// ---- Album browser ----

void ZUNIconTranlationView::showBrowserFromViewController(const std::shared_ptr<UIViewController>& from, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!from) return;
    zoomIndex_ = index;
    auto browser = ZUNPrivateAlbumModelPhotoBrowserViewController::initWithCurrentIndex(index);
    std::weak_ptr<ZUNPrivateAlbumModelPhotoBrowserViewController> weakBrowser = browser;
    std::weak_ptr<ZUNIconTranlationView> weakSelf = self<ZUNIconTranlationView>();
    browser->setWillExitByTapped([weakBrowser, weakSelf] {
        auto shown = weakBrowser.lock();
        auto strip = weakSelf.lock();
        if (!shown || !strip) return;
        const long current = shown->currentIndex();
        if (current >= 0 && static_cast<std::size_t>(current) < strip->countOfItem()) {
            strip->zoomIndex_ = current;
            if (auto image = shown->currentImage()) {
                if (auto record = ZUNUserInfoAlbumManager::manager()->itemAtIndex(static_cast<std::size_t>(current)))
                    record->image = image;
            }
            strip->refresh();
            strip->scrollToIndex(NSIndexPath::indexPathForItem(current, 0));
        } else {
            strip->refresh();
        }
    });
    browser->presentedWithImageZoomTransitionFromViewController(from, self<ZUNIconTranlationView>());
}

std::shared_ptr<UIImage> ZUNIconTranlationView::imageZoomTransitionSourceImage() {
    if (zoomIndex_ < 0) return nullptr;
    if (auto record = ZUNUserInfoAlbumManager::manager()->itemAtIndex(static_cast<std::size_t>(zoomIndex_))) {
        if (record->icon) {
            auto images = ZUNWebImageManager::sharedManager();
            if (auto cached = images->imageCache()->imageFromMemoryCacheForKey(
                    images->cacheKeyForURL(NSURL::URLWithString(*record->icon))))
                return cached;
        }
    }
    auto cell = cellForindex(zoomIndex_);
    return cell ? cell->image() : nullptr;
}

CGRect ZUNIconTranlationView::imageZoomTransitionSourceImageFrame() {
    auto cell = cellForindex(zoomIndex_);
    return cell ? cell->convertRect(cell->bounds(), nullptr) : CGRectZero;
}

CGRect ZUNIconTranlationView::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    const auto index = ZUNZoomTransitionIndexOfContext(context);
    if (!index) return CGRectZero;
    const CGRect frame = frameForIndex(*index);
    return CGRectEqualToRect(frame, CGRectZero) ? frame : convertRect(frame, nullptr);
}

std::shared_ptr<UIImage> ZUNIconTranlationView::imageZoomTransitionSourceImageForContext(const Json& context) {
    const auto index = ZUNZoomTransitionIndexOfContext(context);
    if (!index || *index < 0 || static_cast<std::size_t>(*index) >= countOfItem()) return nullptr;
    if (auto record = ZUNUserInfoAlbumManager::manager()->itemAtIndex(static_cast<std::size_t>(*index)))
        if (record->image) return record->image;
    auto cell = cellForindex(*index);
    return cell ? cell->image() : nullptr;
}

std::shared_ptr<UIColor> ZUNIconTranlationView::imageZoomTransitionSourcePlaceholderColor() {
    return UIColor::clearColor();
}
