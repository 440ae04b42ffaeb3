#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/UIImageView+ZUNImageUploaderPlaceholder.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/StyleSheets/Areas/ZUNCommentListStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

std::shared_ptr<ZUNInputPickedImageViewController> ZUNInputPickedImageViewController::create() {
    return std::make_shared<ZUNInputPickedImageViewController>();
}

ZUNInputPickedImageViewController::ZUNInputPickedImageViewController() = default;

CGFloat ZUNInputPickedImageViewController::pickedImageInnerSpacing() const {
    return pickedView_ ? pickedView_->itemRightInset() : 0;
}

void ZUNInputPickedImageViewController::loadView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto sheet = ZUNCommentListStyleSheet::currentStyleSheet();
    pickedView_ = ZUNPickedItemView::initWithFrame(CGRectMake(0, 0, 200, 200),
                                                   [] { return std::make_shared<UIImageView>(CGRectZero); });
    pickedView_->setShowDoneButton(false);
    pickedView_->setShowTopSeperatorLine(false);
    pickedView_->delegate = self<ZUNInputPickedImageViewController>();
    pickedView_->setItemSize(sheet->inputCommentPickedImageSize());
    pickedView_->setItemRightInset(sheet->inputCommentPickedImageRightMargin());
    pickedView_->setItemTopInset(sheet->inputCommentPickedImageRightMargin());
    pickedView_->collectionView()->setScrollEnabled(true);
    setView(pickedView_);
}

void ZUNInputPickedImageViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    pickedView_->setBackgroundColor(UIColor::clearColor());
}

void ZUNInputPickedImageViewController::setImages(Images images) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto oldCount = images_.size();
    images_ = std::move(images);
    view();
    if (images_.size() == oldCount) {
        std::weak_ptr<ZUNPickedItemView> weakStrip = pickedView_;
        UIView::transitionWithView(pickedView_, 0.3, UIViewAnimationOptionTransitionCrossDissolve,
                                   bindWeak(weakStrip, &ZUNPickedItemView::reloadVisibleItems), nullptr);
    } else {
        pickedView_->reload();
    }
}

void ZUNInputPickedImageViewController::appendImages(const Images& images) {
    ZUN_ASSERT_MAIN_THREAD();
    if (images.empty()) return;
    images_.insert(images_.end(), images.begin(), images.end());
    view();
    pickedView_->appendItems(static_cast<long>(images.size()));
}

long ZUNInputPickedImageViewController::numberOfItemsInPickedItemView(ZUNPickedItemView&) {
    return static_cast<long>(images_.size());
}

void ZUNInputPickedImageViewController::pickedItemViewSetupItemAtIndex(ZUNPickedItemView&, long index,
                                                                       const std::shared_ptr<UIView>& itemView) {
    auto imageView = std::dynamic_pointer_cast<UIImageView>(itemView);
    if (!imageView || index < 0 || index >= static_cast<long>(images_.size())) return;
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    zun_setImageUploader(imageView, images_[static_cast<std::size_t>(index)], ZUNDefaultPlaceholderTypeLight,
                         ZUNDefaultPlaceholderSizeSmall, nullptr);
}

bool ZUNInputPickedImageViewController::pickedItemViewWillDiscardItemAtIndex(ZUNPickedItemView& view, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(images_.size())) return false;
    images_.erase(images_.begin() + index);
    view.discardItemAtIndex(index);
    if (imageDiscardedBlock) imageDiscardedBlock(index);
    return true;
}

void ZUNInputPickedImageViewController::pickedItemViewDidSelectItemAtIndex(ZUNPickedItemView&, long index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (index < 0 || index >= static_cast<long>(images_.size())) return;
    ZUNPhotoBrowserViewController::Photos photos;
    photos.reserve(images_.size());
    for (const auto& uploader : images_) {
        photos.push_back(ZUNWebImageModelBrowsable::initWithModel(uploader ? ZUNWebImageModelForImageUploader(*uploader)
                                                                           : std::make_shared<ZUNWebImageModel>()));
    }
    auto browser = ZUNPhotoBrowserViewController::initWithPhotos(std::move(photos), index);
    presentingSourceIndex_ = index;
    presentedBrowser_ = browser;
    if (willPresentImageBlock) willPresentImageBlock();
    std::weak_ptr<ZUNInputPickedImageViewController> weakSelf = self<ZUNInputPickedImageViewController>();
    browser->didExitByTapped = [weakSelf] {
        auto controller = weakSelf.lock();
        if (controller && controller->didDismissImageBlock) controller->didDismissImageBlock();
    };
    browser->presentedWithImageZoomTransitionFromViewController(self<UIViewController>(), self<NSObject>());
}

void ZUNInputPickedImageViewController::pickedItemViewDidTouchDone(ZUNPickedItemView&) {}

long ZUNInputPickedImageViewController::indexForContext(const Json& context) const {
    if (context.is_object()) {
        auto found = context.find(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey);
        if (found != context.end() && found->is_number_integer())
            return static_cast<long>(JsonNumber::integerValue(*found));
    }
    return presentingSourceIndex_;
}

std::shared_ptr<UIImage> ZUNInputPickedImageViewController::imageForIndex(long index) const {
    if (index < 0 || index >= static_cast<long>(images_.size())) return nullptr;
    if (auto imageView = std::dynamic_pointer_cast<UIImageView>(pickedView_->viewForIndex(index)))
        if (imageView->image()) return imageView->image();
    const auto& uploader = images_[static_cast<std::size_t>(index)];
    return uploader ? uploader->image() : nullptr;
}

CGRect ZUNInputPickedImageViewController::windowFrameForIndex(long index) const {
    if (!pickedView_) return CGRectZero;
    return pickedView_->convertRect(pickedView_->rectForItem(index), nullptr);
}

std::shared_ptr<UIImage> ZUNInputPickedImageViewController::imageZoomTransitionSourceImage() {
    return imageForIndex(presentingSourceIndex_);
}

CGRect ZUNInputPickedImageViewController::imageZoomTransitionSourceImageFrame() {
    return windowFrameForIndex(presentingSourceIndex_);
}

CGRect ZUNInputPickedImageViewController::imageZoomTransitionSourceImageFrameForContext(const Json& context) {
    return windowFrameForIndex(indexForContext(context));
}

std::shared_ptr<UIImage> ZUNInputPickedImageViewController::imageZoomTransitionSourceImageForContext(
    const Json& context) {
    return imageForIndex(indexForContext(context));
}
