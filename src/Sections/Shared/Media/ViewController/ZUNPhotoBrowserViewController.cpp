#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

#include "Platform/Photos/UIImageWriteToSavedPhotosAlbum.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "General/Controls/UIView+ZUNGradientMask.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Shared/Media/View/ZUNImageZoomTansitionAnimator.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCell.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCellSupplementaryView.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kPhotoBrowserEmptyClassSuffix = "__empty";

double photoBrowserScaled(double n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width / 720.0 * n);
}

}  // namespace

std::shared_ptr<ZUNPhotoBrowserViewController> ZUNPhotoBrowserViewController::initWithPhotos(Photos photos,
                                                                                             long startIndex) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<ZUNPhotoBrowserViewController>(std::move(photos), startIndex);
}

ZUNPhotoBrowserViewController::ZUNPhotoBrowserViewController(Photos photos, long startIndex)
    : photos_(std::move(photos)), startIndex_(startIndex) {
    setAutomaticallyAdjustsScrollViewInsets(false);
}

ZUNPhotoBrowserViewController::~ZUNPhotoBrowserViewController() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(nullptr);
    }
}

std::optional<ZUNSupplementaryViewClass> ZUNPhotoBrowserViewController::supplementaryViewClassForPhoto(
    const std::shared_ptr<ZUNPhotoBrowsable>& photo) const {
    ZUN_ASSERT_MAIN_THREAD();
    return photo ? photo->supplementaryViewClass() : std::nullopt;
}

std::string ZUNPhotoBrowserViewController::reuseIdentifierForPhoto(
    const std::shared_ptr<ZUNPhotoBrowsable>& photo) const {
    auto kind = supplementaryViewClassForPhoto(photo);
    return collectionViewCellReuseIdentifierPrefix() + (kind ? kind->name : kPhotoBrowserEmptyClassSuffix);
}

void ZUNPhotoBrowserViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto root = view();
    root->setBackgroundColor(UIColor::blackColor());
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    double margin = sheet->lengthOfGlobalLeftRightMargin();

    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    layout->setItemSize(screen);
    layout->setMinimumLineSpacing(margin);
    layout->setMinimumInteritemSpacing(margin);
    layout->setSectionInset(UIEdgeInsetsMake(0, 0, 0, margin));
    CGRect bounds = root->bounds();
    collectionView_ =
        std::make_shared<UICollectionView>(CGRectMake(0, 0, bounds.size.width + margin, bounds.size.height), layout);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    collectionView_->setPagingEnabled(true);
    auto me = self<ZUNPhotoBrowserViewController>();
    collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(me));
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(me));
    root->addSubview(collectionView_);

    std::set<std::string> registered;
    for (const auto& photo : photos_) {
        std::string identifier = reuseIdentifierForPhoto(photo);
        if (!registered.insert(identifier).second) continue;
        collectionView_->registerClass(
            UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
                return ZUNPhotoBrowserCollectionViewCell::initWithFrame(frame);
            }),
            identifier);
    }

    std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = me;
    tap_ = std::make_shared<UITapGestureRecognizer>(
        nullptr, bindWeak(weakSelf, &ZUNPhotoBrowserViewController::tapGestureRecogized));
    tap_->setDelegate(std::static_pointer_cast<UIGestureRecognizerDelegate>(me));
    collectionView_->addGestureRecognizer(tap_);
    longPress_ = std::make_shared<UILongPressGestureRecognizer>(
        nullptr, bindWeak(weakSelf, &ZUNPhotoBrowserViewController::longPressGestureRecognized));
    longPress_->setEnabled(saveImageWhenLongPress_);
    collectionView_->addGestureRecognizer(longPress_);

    zun_addBlackHorizontalGradientLayerAtTop(root, true, 75);
    updateTopGradient();

    pageLabel_ = std::make_shared<UILabel>(CGRectZero);
    pageLabel_->setTextColor(UIColor::whiteColor());
    pageLabel_->setTextAlignment(NSTextAlignmentCenter);
    pageLabel_->setFont(UIFont::systemFontOfSize(28.0 * 320 / 720));
    pageLabel_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.4));
    pageLabel_->layer()->setCornerRadius(32.0 * 320 / 720);
    pageLabel_->layer()->setMasksToBounds(true);
    double labelWidth = photoBrowserScaled(108);
    double labelHeight = photoBrowserScaled(60);
    pageLabel_->setFrame(CGRectMake((bounds.size.width - labelWidth) / 2,
                                    bounds.size.height - sheet->lengthOfVerticalSpacing1() - labelHeight, labelWidth,
                                    labelHeight));
    root->addSubview(pageLabel_);
    updatePageNumber();

    scrollToIndex(startIndex_, true);
    dispatch_async(dispatch_get_main_queue(), [weakSelf] {
        auto browser = weakSelf.lock();
        if (!browser) return;
        browser->applyViewingMode();
        browser->currentIndexDidChanged();
        browser->viewingModeDidChanged();
    });
}

void ZUNPhotoBrowserViewController::viewDidAppear(bool animated) {
    ZUNUIViewController::viewDidAppear(animated);
    if (auto navigation = navigationController()) {
        navigation->interactivePopGestureRecognizer()->setEnabled(currentIndex_ == 0);
    }
}

void ZUNPhotoBrowserViewController::viewWillDisappear(bool animated) {
    ZUNUIViewController::viewWillDisappear(animated);
    if (auto navigation = navigationController()) navigation->interactivePopGestureRecognizer()->setEnabled(true);
}

UIStatusBarStyle ZUNPhotoBrowserViewController::preferredStatusBarStyle() const {
    return UIStatusBarStyleLightContent;
}

NSInteger ZUNPhotoBrowserViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(photos_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNPhotoBrowserViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto index = static_cast<std::size_t>(indexPath.item());
    auto photo = photos_.at(index);
    auto cell = std::dynamic_pointer_cast<ZUNPhotoBrowserCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(reuseIdentifierForPhoto(photo), indexPath));
    if (!cell) return nullptr;
    std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = self<ZUNPhotoBrowserViewController>();
    std::weak_ptr<ZUNPhotoBrowserCollectionViewCell> weakCell = cell;
    std::weak_ptr<ZUNPhotoBrowsable> weakPhoto = photo;
    // The zoom transition's thumbnail stands in while the full image loads.
    std::shared_ptr<UIImage> placeholder;
    if (referencedTransitionDelegate_) {
        if (auto source =
                std::dynamic_pointer_cast<ZUNImageZoomTransitionSource>(referencedTransitionDelegate_->source.lock())) {
            placeholder = source->imageZoomTransitionSourceImageForContext(
                Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, static_cast<long>(index)}});
        }
    }
    cell->setPhoto(photo, placeholder);
    if (cell->supplementaryView()) cell->supplementaryView()->didSetPhotoBrowsable(photo, weakSelf.lock());
    cell->browserView()->expandingStateChangedBlock =
        bindWeak(weakSelf, &ZUNPhotoBrowserViewController::pageExpandingStateChanged);
    cell->imageCompletedWithPhoto = [weakSelf](const std::shared_ptr<ZUNPhotoBrowsable>& completed,
                                               const std::shared_ptr<UIImage>& image) {
        auto browser = weakSelf.lock();
        if (!browser || !browser->imageCompletedBlock) return;
        auto found = std::find(browser->photos_.begin(), browser->photos_.end(), completed);
        if (found == browser->photos_.end()) return;
        browser->imageCompletedBlock(image, static_cast<long>(found - browser->photos_.begin()));
    };
    cell->retryBlock = [weakSelf, weakCell, weakPhoto] {
        auto browser = weakSelf.lock();
        auto page = weakCell.lock();
        auto item = weakPhoto.lock();
        if (!browser || !page || !item) return;
        page->setPhoto(item, nullptr);
        if (page->supplementaryView()) page->supplementaryView()->didSetPhotoBrowsable(item, browser);
    };
    cell->setViewingMode(viewingMode_);
    cell->browserView()->setShowBlurBackground(showBlurBackground);
    return cell;
}

void ZUNPhotoBrowserViewController::scrollViewDidScroll(UIScrollView&) {
    updateCurrentIndex();
}

void ZUNPhotoBrowserViewController::scrollViewDidEndDecelerating(UIScrollView&) {
    updateCurrentIndex();
}

void ZUNPhotoBrowserViewController::updateCurrentIndex() {
    if (!collectionView_) return;
    CGRect visible = collectionView_->bounds();
    double middle = visible.origin.x + visible.size.width / 2;
    std::optional<NSIndexPath> nearest;
    double best = 0;
    for (const auto& cell : collectionView_->visibleCells()) {
        auto indexPath = collectionView_->indexPathForCell(*cell);
        if (!indexPath) continue;
        CGRect frame = cell->frame();
        double distance = std::fabs(frame.origin.x + frame.size.width / 2 - middle);
        if (!nearest || distance < best) {
            nearest = indexPath;
            best = distance;
        }
    }
    if (nearest) setCurrentIndex(static_cast<long>(nearest->item()));
}

void ZUNPhotoBrowserViewController::setCurrentIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index == currentIndex_ || index >= static_cast<long>(photos_.size())) return;
    currentIndex_ = index;
    if (auto navigation = navigationController()) navigation->interactivePopGestureRecognizer()->setEnabled(index == 0);
    updatePageNumber();
    currentIndexDidChanged();
}

void ZUNPhotoBrowserViewController::scrollToIndex(long index, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(photos_.size()) || !isViewLoaded()) return;
    collectionView_->layoutIfNeeded();
    auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0));
    if (attributes) collectionView_->setContentOffset(CGPointMake(attributes->frame().origin.x, 0));
    setCurrentIndex(index);
}

void ZUNPhotoBrowserViewController::updatePageNumber() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!pageLabel_) return;
    long shown = currentIndex_ == kNotFound ? 0 : currentIndex_ + 1;
    char text[64];
    std::snprintf(text, sizeof text, "%ld/%ld", shown, static_cast<long>(photos_.size()));
    pageLabel_->setText(std::string(text));
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    CGRect frame = pageLabel_->frame();
    double width = std::max(photoBrowserScaled(100),
                            pageLabel_->intrinsicContentSize().width + 2 * sheet->lengthOfHorizontalSpacing3());
    frame.origin.x += (frame.size.width - width) / 2;
    frame.size.width = width;
    pageLabel_->setFrame(frame);
    bool visible = showPageNumber && photos_.size() > 1 && viewingMode_ != ZUNPhotoBrowserViewingModeDedicated;
    pageLabel_->setAlpha(visible ? 1 : 0);
}

std::shared_ptr<ZUNPhotoBrowserCollectionViewCell> ZUNPhotoBrowserViewController::currentCell() const {
    if (!collectionView_ || currentIndex_ < 0 || currentIndex_ >= static_cast<long>(photos_.size())) return nullptr;
    return std::dynamic_pointer_cast<ZUNPhotoBrowserCollectionViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(currentIndex_, 0)));
}

std::shared_ptr<ZUNPhotoBrowserCollectionViewCellSupplementaryView>
ZUNPhotoBrowserViewController::supplementaryViewAtIndex(long index) const {
    if (!collectionView_ || index < 0 || index >= static_cast<long>(photos_.size())) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNPhotoBrowserCollectionViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    return cell ? cell->supplementaryView() : nullptr;
}

std::shared_ptr<UIImage> ZUNPhotoBrowserViewController::currentImage() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = currentCell();
    return cell ? cell->browserView()->image() : nullptr;
}

CGRect ZUNPhotoBrowserViewController::currentImageFrame() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = currentCell();
    if (!cell) return CGRectZero;
    return cell->browserView()->convertRect(cell->browserView()->imageFrame(),
                                            const_cast<ZUNPhotoBrowserViewController*>(this)->view());
}

CGSize ZUNPhotoBrowserViewController::initialPreferredImageSize() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<UIImage> image;
    if (currentIndex_ >= 0 && currentIndex_ < static_cast<long>(photos_.size())) {
        image = photos_[static_cast<std::size_t>(currentIndex_)]->initialImage();
    }
    if (!image) image = currentImage();
    if (!image) return CGSizeZero;
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    double w = image->size().width, h = image->size().height;
    if (w <= 0 || h <= 0 || screen.width / w > screen.height / h) return CGSizeZero;
    return CGSizeMake(screen.width, screen.width * h / w);
}

void ZUNPhotoBrowserViewController::deletePhotoAtIndex(long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(photos_.size())) return;
    photos_.erase(photos_.begin() + index);
    if (collectionView_) collectionView_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(index, 0)});
    if (!photos_.empty()) setCurrentIndex(std::min(static_cast<long>(photos_.size()) - 1, currentIndex_));
    updatePageNumber();
}

void ZUNPhotoBrowserViewController::setSaveImageWhenLongPress(bool save) {
    ZUN_ASSERT_MAIN_THREAD();
    saveImageWhenLongPress_ = save;
    if (longPress_) longPress_->setEnabled(save);
}

bool ZUNPhotoBrowserViewController::gestureRecognizerShouldRequireFailureOfGestureRecognizer(
    const std::shared_ptr<UIGestureRecognizer>& recognizer, const std::shared_ptr<UIGestureRecognizer>& other) {
    return recognizer == tap_ && std::dynamic_pointer_cast<UITapGestureRecognizer>(other) != nullptr;
}

void ZUNPhotoBrowserViewController::tapGestureRecogized(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (recognizer->state() != UIGestureRecognizerStateEnded) return;
    auto presenter = presentingViewController();
    if (!navigationController() && presenter) {
        // A dismissal cannot start while the presentation (or a dismissal)
        // runs: such a tap closes nothing, so it announces nothing either.
        if (isBeingPresented() || isBeingDismissed()) return;
        setStatusBarHidden(false);
        if (willExitByTapped) willExitByTapped();
        std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = self<ZUNPhotoBrowserViewController>();
        std::weak_ptr<UIViewController> weakPresenter = presenter;
        dispatch_async(dispatch_get_main_queue(), [weakSelf, weakPresenter] {
            auto presenting = weakPresenter.lock();
            if (!presenting) return;
            presenting->dismissViewControllerAnimated(true, [weakSelf] {
                auto browser = weakSelf.lock();
                if (browser && browser->didExitByTapped) browser->didExitByTapped();
            });
        });
        return;
    }
    if (viewingMode_ == ZUNPhotoBrowserViewingModeNormal) {
        setViewingMode(ZUNPhotoBrowserViewingModeDedicated, true);
    } else if (viewingMode_ == ZUNPhotoBrowserViewingModeDedicated) {
        setViewingMode(ZUNPhotoBrowserViewingModeNormal, true);
    }
}

void ZUNPhotoBrowserViewController::pageExpandingStateChanged(bool expanded) {
    if (!expanded) return;
    if (viewingMode_ == ZUNPhotoBrowserViewingModeNormal) {
        setViewingMode(ZUNPhotoBrowserViewingModeDedicated, true);
    } else if (viewingMode_ == ZUNPhotoBrowserViewingModeDedicated) {
        setViewingMode(ZUNPhotoBrowserViewingModeNormal, true);
    }
}

void ZUNPhotoBrowserViewController::longPressGestureRecognized(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (recognizer->state() != UIGestureRecognizerStateBegan) return;
    if (auto sheet = createLongPressActionSheet()) sheet->showInContainer(self<ZUNPhotoBrowserViewController>());
}

std::shared_ptr<ZUNActionSheet> ZUNPhotoBrowserViewController::createLongPressActionSheet() {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = currentCell();
    if (!cell) return nullptr;
    auto sheet = std::make_shared<ZUNActionSheet>(std::nullopt);
    if (cell->eligibleForSaving() && saveImageWhenLongPress_) {
        std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = self<ZUNPhotoBrowserViewController>();
        sheet->addButtonWithStyle(0, "保存图片", bindWeak(weakSelf, &ZUNPhotoBrowserViewController::saveImage));
    }
    customizeLongPressActionSheet(*sheet);
    if (sheet->buttonCount() == 0) return nullptr;
    sheet->addButtonWithStyle(1, "取消", nullptr);
    return sheet;
}

void ZUNPhotoBrowserViewController::saveImage() {
    ZUN_ASSERT_MAIN_THREAD();
    auto cell = currentCell();
    if (!cell || !cell->browserView()->image()) return;
    UIImageWriteToSavedPhotosAlbum(cell->browserView()->image(), [](std::shared_ptr<UIImage>, NSErrorPtr error) {
        if (error) {
            ZUNProgressHUD::showErrorWithStatus(std::string("存储图片失败"));
        } else {
            ZUNProgressHUD::showSuccessWithStatus(std::string("存储图片成功"));
        }
    });
}

void ZUNPhotoBrowserViewController::setViewingMode(ZUNPhotoBrowserViewingMode mode) {
    ZUN_ASSERT_MAIN_THREAD();
    setViewingMode(mode, false);
}

void ZUNPhotoBrowserViewController::setViewingMode(ZUNPhotoBrowserViewingMode mode, bool animated) {
    ZUN_ASSERT_MAIN_THREAD();
    if (mode == viewingMode_) return;
    viewingMode_ = mode;
    if (auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(mode == ZUNPhotoBrowserViewingModeDedicated, animated);
    }
    setStatusBarHidden(mode != ZUNPhotoBrowserViewingModeNormal);
    if (!isViewLoaded()) {
        viewingModeDidChanged();
        return;
    }
    std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = self<ZUNPhotoBrowserViewController>();
    auto animate = [animated](const std::function<void()>& block) {
        if (animated) {
            UIView::animateWithDuration(0.4, 0, 1.0, 0, 0, block, nullptr);
        } else {
            block();
        }
    };
    animate(bindWeak(weakSelf, &ZUNPhotoBrowserViewController::applyViewingMode));
    animate(bindWeak(weakSelf, &ZUNPhotoBrowserViewController::viewingModeDidChanged));
}

void ZUNPhotoBrowserViewController::applyViewingMode() {
    if (collectionView_) {
        for (const auto& cell : collectionView_->visibleCells()) {
            if (auto page = std::dynamic_pointer_cast<ZUNPhotoBrowserCollectionViewCell>(cell)) {
                page->setViewingMode(viewingMode_);
            }
        }
    }
    updateTopGradient();
    updatePageNumber();
}

void ZUNPhotoBrowserViewController::updateTopGradient() {
    if (!isViewLoaded()) return;
    bool hidden = viewingMode_ == ZUNPhotoBrowserViewingModeDedicated ||
                  (viewingMode_ == ZUNPhotoBrowserViewingModeFullScreen && !showTopGradientLayerWhenInFullScreenMode());
    zun_setGradientLayerHidden(view(), hidden);
}

void ZUNPhotoBrowserViewController::setStatusBarHidden(bool hidden) {
    bool controls = presentingViewController() ? capturesStatusBarAppearance_ : navigationController() != nullptr;
    if (!controls) return;
    wantStatusBarHidden_ = hidden;
    setNeedsStatusBarAppearanceUpdate();
}

void ZUNPhotoBrowserViewController::presentedWithImageZoomTransitionFromViewController(
    const std::shared_ptr<UIViewController>& controller, const std::shared_ptr<NSObject>& transitionSource,
    std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return;
    auto animator = std::make_shared<ZUNImageZoomTansitionAnimator>();
    animator->source = transitionSource;
    animator->transitionBackgroundColor = UIColor::blackColor();
    animator->destination = self<ZUNPhotoBrowserViewController>();
    setModalPresentationStyle(UIModalPresentationCustom);
    setTransitioningDelegate(animator);
    referencedTransitionDelegate_ = animator;
    showPageNumber = true;
    showBlurBackground = false;
    setViewingMode(ZUNPhotoBrowserViewingModeFullScreen, false);
    controller->presentViewController(self<ZUNPhotoBrowserViewController>(), true, std::move(completion));
    afterPresentation();
}

void ZUNPhotoBrowserViewController::presentedWithCrossDissolveTransitionFromViewController(
    const std::shared_ptr<UIViewController>& controller) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!controller) return;
    setModalPresentationStyle(UIModalPresentationFullScreen);
    setModalTransitionStyle(UIModalTransitionStyleCrossDissolve);
    showPageNumber = true;
    showBlurBackground = false;
    setViewingMode(ZUNPhotoBrowserViewingModeFullScreen, false);
    controller->presentViewController(self<ZUNPhotoBrowserViewController>(), true, nullptr);
    afterPresentation();
}

void ZUNPhotoBrowserViewController::afterPresentation() {
    std::weak_ptr<ZUNPhotoBrowserViewController> weakSelf = self<ZUNPhotoBrowserViewController>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, int64_t(0.1 * 1e9)), dispatch_get_main_queue(), [weakSelf] {
        dispatch_async(dispatch_get_main_queue(), [weakSelf] {
            auto browser = weakSelf.lock();
            if (!browser) return;
            browser->capturesStatusBarAppearance_ = true;
            browser->setStatusBarHidden(true);
        });
    });
}

std::shared_ptr<UIImage> ZUNPhotoBrowserViewController::imageZoomTransitionDestinationImage() const {
    return currentImage();
}

CGRect ZUNPhotoBrowserViewController::imageZoomTransitionDestinationImageFrame() const {
    auto cell = currentCell();
    if (!cell) return CGRectZero;
    return cell->browserView()->convertRect(cell->browserView()->imageFrame(), nullptr);
}

Json ZUNPhotoBrowserViewController::imageZoomTransitionDestinationImageFrameContext() const {
    return Json{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, currentIndex_}};
}

CGRect ZUNPhotoBrowserViewController::imageZoomTransitionDestinationImageFrameForImage(
    const std::shared_ptr<UIImage>& image) const {
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    if (!image || image->size().width <= 0 || image->size().height <= 0) return CGRectZero;
    double r = image->size().width / image->size().height;
    CGSize size = r > screen.width / screen.height ? CGSizeMake(screen.width, screen.width / r)
                                                   : CGSizeMake(screen.height * r, screen.height);
    return CGRectMake((screen.width - size.width) / 2, (screen.height - size.height) / 2, size.width, size.height);
}
