#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewDisplayController.h"

#include <nlohmann/json.hpp>

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UploadDisplay/ZUNImageUploaderCollectionViewCell.h"
#include "General/Media/ZUNPhotoBrowserServices.h"
#include "General/Media/ZUNWebImageModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"
#include "Support/ImageCache/ZUNWebImageManager.h"

namespace {

const std::string kUploaderGridCellIdentifier = "ZUNImageUploaderCollectionViewCell";

}  // namespace

std::shared_ptr<ZUNWebImageModel> ZUNWebImageModelForImageUploader(const ZUNImageUploader& uploader) {
    auto model = std::make_shared<ZUNWebImageModel>();
    if (auto remote = uploader.filePickerURL()) {
        model->icon = remote->absoluteString();
    } else if (auto image = uploader.image()) {
        model->image = image;
    } else if (auto asset = uploader.asset()) {
        model->image = asset->fullResolutionImage();
    } else if (auto local = uploader.localURL()) {
        model->icon = local->absoluteString();
    }
    return model;
}

std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>
ZUNImageUploaderCollectionViewDisplayController::initWithOwnerViewController(
    const std::shared_ptr<UIViewController>& owner, const std::shared_ptr<UICollectionView>& collectionView) {
    auto controller = std::make_shared<ZUNImageUploaderCollectionViewDisplayController>(
        PassKey<ZUNImageUploaderCollectionViewDisplayController>());
    controller->ownerViewController = owner;
    controller->presentImageWithImageZoomTransition = true;
    controller->setupCollectionView(collectionView);
    return controller;
}

ZUNImageUploaderCollectionViewDisplayController::~ZUNImageUploaderCollectionViewDisplayController() {
    auto collectionView = targetCollectionView_.lock();
    if (!collectionView) return;
    // Through the control blocks: this object can no longer hand out pointers to itself.
    if (!collectionView->dataSource()) collectionView->setDataSource(nullptr);
    if (!collectionView->delegate()) collectionView->setDelegate(nullptr);
}

void ZUNImageUploaderCollectionViewDisplayController::setupCollectionView(
    const std::shared_ptr<UICollectionView>& collectionView) {
    ZUN_ASSERT_MAIN_THREAD();
    targetCollectionView_ = collectionView;
    if (!collectionView) return;
    collectionView->setBackgroundColor(UIColor::clearColor());
    auto me = self<ZUNImageUploaderCollectionViewDisplayController>();
    collectionView->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(me));
    collectionView->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(me));
    collectionView->setShowsHorizontalScrollIndicator(false);
    collectionView->setShowsVerticalScrollIndicator(false);
    collectionView->setScrollsToTop(false);
    collectionView->registerClass(
        UICollectionView::CellFactory([](CGRect frame) -> std::shared_ptr<UICollectionViewCell> {
            return ZUNImageUploaderCollectionViewCell::initWithFrame(frame);
        }),
        kUploaderGridCellIdentifier);
}

void ZUNImageUploaderCollectionViewDisplayController::setImageUploaders(
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders) {
    imageUploaders_ = std::move(uploaders);
    if (auto collectionView = targetCollectionView_.lock()) collectionView->reloadData();
}

void ZUNImageUploaderCollectionViewDisplayController::setImageUploadersWithURLStrings(
    const std::vector<std::string>& urls) {
    std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    uploaders.reserve(urls.size());
    for (const auto& url : urls) uploaders.push_back(ZUNImageUploader::initWithURL(NSURL::URLWithString(url)));
    setImageUploaders(std::move(uploaders));
}

NSInteger ZUNImageUploaderCollectionViewDisplayController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(imageUploaders_.size());
}

std::shared_ptr<UICollectionViewCell> ZUNImageUploaderCollectionViewDisplayController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNImageUploaderCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kUploaderGridCellIdentifier, indexPath));
    if (!cell) return nullptr;
    if (auto flow = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collectionView.collectionViewLayout())) {
        CGRect bounds = cell->bounds();
        bounds.size = flow->itemSize();
        cell->setBounds(bounds);
    }
    cell->layoutIfNeeded();
    const auto index = static_cast<std::size_t>(indexPath.item());
    cell->setImageUploader(index < imageUploaders_.size() ? imageUploaders_[index] : nullptr);
    return cell;
}

void ZUNImageUploaderCollectionViewDisplayController::didSelectItemAtIndexPath(UICollectionView&,
                                                                               NSIndexPath indexPath) {
    openBrowserAtIndex(indexPath.item());
}

void ZUNImageUploaderCollectionViewDisplayController::openBrowserAtIndex(std::int64_t index) {
    auto owner = ownerViewController.lock();
    if (!owner) return;
    const auto& make = ZUNPhotoBrowserServices::shared().makeWebImageModelBrowser;
    if (!make) {
        ZUNAppEventLog::shared().notAvailable("event", "ZUNImageUploaderCollectionViewDisplayController open browser",
                                              "photo browser");
        ZUNProgressHUD::showErrorWithStatus(std::string(ZUNPhotoBrowserNotAvailable));
        return;
    }
    presentingIndex = index;
    ZUNPhotoBrowserServices::WebImageModels models;
    models.reserve(imageUploaders_.size());
    for (const auto& uploader : imageUploaders_) {
        models.push_back(uploader ? ZUNWebImageModelForImageUploader(*uploader) : std::make_shared<ZUNWebImageModel>());
    }
    auto browser = make(std::move(models), static_cast<long>(index));
    if (!browser) return;
    browser_ = browser->photoBrowserViewController();
    std::weak_ptr<ZUNPhotoBrowserScreen> weakBrowser = browser;
    std::weak_ptr<ZUNImageUploaderCollectionViewDisplayController> weakSelf =
        self<ZUNImageUploaderCollectionViewDisplayController>();
    browser->setWillExitByTapped([weakBrowser, weakSelf] {
        auto shown = weakBrowser.lock();
        auto controller = weakSelf.lock();
        if (!shown || !controller) return;
        auto collectionView = controller->targetCollectionView_.lock();
        if (!collectionView) return;
        auto attributes =
            collectionView->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(shown->currentIndex(), 0));
        if (!attributes) return;
        const CGRect frame = attributes->frame();
        collectionView->scrollRectToVisible(frame, false);
        if (controller->dismissImageWithRectBlock) controller->dismissImageWithRectBlock(frame);
    });
    if (presentImageWithImageZoomTransition) {
        browser->presentedWithImageZoomTransitionFromViewController(owner, self<NSObject>());
    } else {
        browser->presentedWithCrossDissolveTransitionFromViewController(owner);
    }
}

std::int64_t ZUNImageUploaderCollectionViewDisplayController::indexForContext(const Json& context) const {
    if (context.is_object()) {
        auto found = context.find(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey);
        if (found != context.end() && found->is_number_integer()) return JsonNumber::integerValue(*found);
    }
    return presentingIndex;
}

std::shared_ptr<UIImage> ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImageForIndex(
    std::int64_t index) {
    if (index < 0 || index >= static_cast<std::int64_t>(imageUploaders_.size())) return nullptr;
    const auto& uploader = imageUploaders_[static_cast<std::size_t>(index)];
    if (!uploader) return nullptr;
    if (auto remote = uploader->filePickerURL()) {
        const std::string key = ZUNWebImageManager::sharedManager()->cacheKeyForURL(fp_originalURL(*remote));
        if (auto image = ZUNImageCache::sharedImageCache()->imageFromMemoryCacheForKey(key)) return image;
    }
    if (auto image = uploader->image()) return image;
    auto collectionView = targetCollectionView_.lock();
    if (!collectionView) return nullptr;
    auto cell = std::dynamic_pointer_cast<ZUNImageUploaderCollectionViewCell>(
        collectionView->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<long>(index), 0)));
    return cell ? cell->displayImage() : nullptr;
}

CGRect ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImageFrameForIndex(
    std::int64_t index) {
    auto collectionView = targetCollectionView_.lock();
    if (!collectionView) return CGRectZero;
    auto attributes =
        collectionView->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(static_cast<long>(index), 0));
    if (!attributes) return CGRectZero;
    return collectionView->convertRect(attributes->frame(), nullptr);
}

std::shared_ptr<UIImage> ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImage() {
    return imageZoomTransitionSourceImageForIndex(presentingIndex);
}

CGRect ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImageFrame() {
    return imageZoomTransitionSourceImageFrameForIndex(presentingIndex);
}

CGRect ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImageFrameForContext(
    const Json& context) {
    return imageZoomTransitionSourceImageFrameForIndex(indexForContext(context));
}

std::shared_ptr<UIImage> ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourceImageForContext(
    const Json& context) {
    return imageZoomTransitionSourceImageForIndex(indexForContext(context));
}

std::shared_ptr<UIColor> ZUNImageUploaderCollectionViewDisplayController::imageZoomTransitionSourcePlaceholderColor() {
    return ZUNStyleSheet::currentStyleSheet()->colorOfBackground();
}
