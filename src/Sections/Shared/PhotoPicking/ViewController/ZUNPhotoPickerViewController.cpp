#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

#include <algorithm>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Controls/ZUNActionSheet.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCImageProcessorViewControllerProtocol.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumListViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerLoadingViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"

namespace {

std::string photoPickerFormat(const char* before, long count, const char* after) {
    return std::string(before) + std::to_string(count) + after;
}

}  // namespace

std::shared_ptr<ZUNPhotoPickerViewController> ZUNPhotoPickerViewController::initWithCompletion(
    Completion completion, long maximumLogicalPickedCount) {
    return std::make_shared<ZUNPhotoPickerViewController>(std::move(completion), maximumLogicalPickedCount);
}

ZUNPhotoPickerViewController::ZUNPhotoPickerViewController(Completion completion, long maximumLogicalPickedCount)
    : maximumLogicalPickedCount_(maximumLogicalPickedCount), doneBlock_(std::move(completion)) {}

ZUNPhotoPickerViewController::~ZUNPhotoPickerViewController() {
    if (libraryChangeToken_) NSNotificationCenter::defaultCenter()->removeObserver(libraryChangeToken_);
}

bool ZUNPhotoPickerViewController::shouldLoadPhotoAsync() {
    return NSUserDefaults::standardUserDefaults()->integerForKey(ZUNPhotoPickerViewControllerPhotoCountKey) >=
           kMinimumPhotoCountToLoadAsync;
}

void ZUNPhotoPickerViewController::viewDidLoad() {
    ZUNUINavigationController::viewDidLoad();
    if (multiplePick()) createBottomView();
    // A change keeps the picked list (the screens reload themselves).
    libraryChangeToken_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, nullptr, nullptr, [](const NSNotification&) {});
    setPickedBarHidden(true, false);
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    loadingViewController_ = ZUNPhotoPickerLoadingViewController::initWithOwner(self<ZUNPhotoPickerViewController>());
    if (ZUNPhotoPickerPermission::hasPermissionForPhoto()) {
        loadLibrary();
        return;
    }
    pushViewController(loadingViewController_, false);
    loadingViewController_->showLoading();
    ZUNPhotoPickerPermission::askPermissionWithCompletion([weak](bool granted) {
        dispatch_async(dispatch_get_main_queue(), [weak, granted] {
            auto strong = weak.lock();
            if (!strong) return;
            if (granted) {
                strong->loadLibrary();
            } else {
                strong->loadingViewController_->showNoPermission();
            }
        });
    });
}

void ZUNPhotoPickerViewController::loadLibrary() {
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    if (!shouldLoadPhotoAsync()) {
        library_ = ZUNLibraryImagePickerController::createDataSource();
        showAlbums();
        return;
    }
    const auto& children = viewControllers();
    if (std::find(children.begin(), children.end(), loadingViewController_) == children.end()) {
        pushViewController(loadingViewController_, false);
        loadingViewController_->showLoading();
    }
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weak] {
        auto library = ZUNLibraryImagePickerController::createDataSource();
        dispatch_async(dispatch_get_main_queue(), [weak, library] {
            auto strong = weak.lock();
            if (!strong) return;
            strong->library_ = library;
            strong->showAlbums();
        });
    });
}

void ZUNPhotoPickerViewController::showAlbums() {
    setPickedBarHidden(false, false);
    auto list = ZUNPhotoPickerAlbumListViewController::initWithOwner(self<ZUNPhotoPickerViewController>());
    setViewControllers({list}, false);
    list->reloadData();
    auto library = library_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [library] {
        if (!library || library->numberOfGroups() == 0) return;
        const long count = library->numberOfAssetsForGroupAtIndex(library->defaultAssetsGroupIndex());
        NSUserDefaults::standardUserDefaults()->setInteger(count, ZUNPhotoPickerViewControllerPhotoCountKey);
    });
}

bool ZUNPhotoPickerViewController::canPickMorePhoto() {
    const long count = static_cast<long>(pickedPhotos_.size());
    if (count >= kMaximumPickedCountPerSession) {
        showInfoWithStatus(photoPickerFormat("你一次最多只能选择", kMaximumPickedCountPerSession, "张相片"));
        return false;
    }
    if (count >= maximumLogicalPickedCount_) {
        showInfoWithStatus(photoPickerFormat("你只能选择", count, "张相片了"));
        return false;
    }
    return true;
}

bool ZUNPhotoPickerViewController::photoPicked(const std::shared_ptr<ZUNAPCAsset>& photo) const {
    return ZUNAPCAssetIndexInList(pickedPhotos_, photo).has_value();
}

bool ZUNPhotoPickerViewController::pickPhoto(const std::shared_ptr<ZUNAPCAsset>& photo,
                                             const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!photo) return false;
    if (photoPicked(photo)) return true;
    if (!canPickMorePhoto()) return false;
    pickedPhotos_.push_back(photo);
    auto observers = observeMap_;
    for (const auto& entry : observers) {
        if (entry.observer.lock() && entry.block) entry.block(photo, true, sender);
    }
    if (multiplePick() && bottomView_) bottomView_->appendItem();
    return true;
}

bool ZUNPhotoPickerViewController::discardPhoto(const std::shared_ptr<ZUNAPCAsset>& photo,
                                                const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    auto index = ZUNAPCAssetIndexInList(pickedPhotos_, photo);
    if (!index) return false;
    pickedPhotos_.erase(pickedPhotos_.begin() + static_cast<long>(*index));
    auto observers = observeMap_;
    for (const auto& entry : observers) {
        if (entry.observer.lock() && entry.block) entry.block(photo, false, sender);
    }
    if (multiplePick() && bottomView_) bottomView_->discardItemAtIndex(static_cast<long>(*index));
    return true;
}

bool ZUNPhotoPickerViewController::togglePhoto(const std::shared_ptr<ZUNAPCAsset>& photo,
                                               const std::shared_ptr<NSObject>& sender) {
    return photoPicked(photo) ? discardPhoto(photo, sender) : pickPhoto(photo, sender);
}

void ZUNPhotoPickerViewController::addCameraPhoto(const std::shared_ptr<ZUNAPCAsset>& photo,
                                                  const std::shared_ptr<NSObject>& sender) {
    ZUN_ASSERT_MAIN_THREAD();
    cameraPhotos_.insert(cameraPhotos_.begin(), photo);
    auto observers = cameraPhotoObservorMap_;
    for (const auto& entry : observers) {
        if (entry.observer.lock() && entry.block) entry.block(photo, sender);
    }
}

void ZUNPhotoPickerViewController::addObserver(const std::shared_ptr<NSObject>& observer, PickedBlock block) {
    std::erase_if(observeMap_, [&](const auto& entry) {
        auto held = entry.observer.lock();
        return !held || held == observer;
    });
    observeMap_.push_back({observer, std::move(block)});
}

void ZUNPhotoPickerViewController::addObserver(const std::shared_ptr<NSObject>& observer,
                                               CameraPhotoBlock cameraPhotoBlock) {
    std::erase_if(cameraPhotoObservorMap_, [&](const auto& entry) {
        auto held = entry.observer.lock();
        return !held || held == observer;
    });
    cameraPhotoObservorMap_.push_back({observer, std::move(cameraPhotoBlock)});
}

void ZUNPhotoPickerViewController::createBottomView() {
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    bottomView_ = ZUNPickedItemView::initWithFrame(CGRectZero, [] { return std::make_shared<UIImageView>(); });
    bottomView_->delegate = std::static_pointer_cast<ZUNPickedItemViewDelegate>(self<ZUNPhotoPickerViewController>());
    bottomView_->setItemSize(CGSizeMake(sheet->pickedCellWidth(), sheet->pickedCellWidth()));
    bottomView_->setItemRightInset(sheet->lengthOfHorizontalSpacing1());
    bottomView_->setItemTopInset(sheet->lengthOfHorizontalSpacing1());
    if (maximumLogicalPickedCount_ <= kMaximumPickedCountPerSession)
        bottomView_->setEmptyTitle(photoPickerFormat("还可添加", maximumLogicalPickedCount_, "张相片"));
    view()->addSubview(bottomView_);
}

void ZUNPhotoPickerViewController::placeBottomView() {
    if (!bottomView_) return;
    const CGRect bounds = view()->bounds();
    const CGFloat height = ZUNPhotoPickerStyleSheet::currentStyleSheet()->bottomBarHeight();
    const CGFloat y = pickedBarHidden_ ? bounds.size.height : bounds.size.height - height;
    const CGRect frame = CGRectMake(0, y, bounds.size.width, height);
    if (!CGRectEqualToRect(bottomView_->frame(), frame)) bottomView_->setFrame(frame);
}

void ZUNPhotoPickerViewController::viewDidLayoutSubviews() {
    ZUNUINavigationController::viewDidLayoutSubviews();
    if (!bottomView_) return;
    // The strip floats over every screen of the stack.
    const auto& subviews = view()->subviews();
    if (subviews.empty() || subviews.back() != bottomView_) view()->bringSubviewToFront(bottomView_);
    placeBottomView();
}

void ZUNPhotoPickerViewController::setPickedBarHidden(bool hidden, bool animated) {
    if (!multiplePick()) return;
    pickedBarHidden_ = hidden;
    if (!animated) {
        placeBottomView();
        return;
    }
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    UIView::animateWithDuration(0.25, 0, UIViewAnimationOptionBeginFromCurrentState,
                                bindWeak(weak, &ZUNPhotoPickerViewController::placeBottomView), nullptr);
}

void ZUNPhotoPickerViewController::showStill(bool show) {
    if (stillNavigationBarSnapshotView_) {
        stillNavigationBarSnapshotView_->removeFromSuperview();
        stillNavigationBarSnapshotView_.reset();
    }
    if (!show) return;
    auto still = std::make_shared<UIImageView>(imageWithView(view()));
    still->setFrame(view()->bounds());
    view()->addSubview(still);
    stillNavigationBarSnapshotView_ = still;
}

void ZUNPhotoPickerViewController::showStillPostProcesser() {
    showStill(false);
    if (!postProcessViewController) return;
    auto processorView = postProcessViewController->view();
    auto still = std::make_shared<UIImageView>(imageWithView(processorView));
    still->setFrame(processorView->convertRect(processorView->bounds(), nullptr));
    view()->addSubview(still);
    stillNavigationBarSnapshotView_ = still;
}

void ZUNPhotoPickerViewController::completeSinglePickFromCamera(bool fromCamera) {
    auto processor = std::dynamic_pointer_cast<ZUNAPCImageProcessorViewControllerProtocol>(postProcessViewController);
    if (!processor || pickedPhotos_.size() != 1) {
        complete();
        return;
    }
    if (fromCamera) {
        showStillPostProcesser();
        complete();
        return;
    }
    auto photo = pickedPhotos_.front();
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    processor->setImage(
        photo->fullResolutionImage(),
        [weak, photo](const std::shared_ptr<UIImage>& image) {
            auto strong = weak.lock();
            if (!strong) return;
            strong->showStillPostProcesser();
            strong->togglePhoto(photo, nullptr);
            if (image) strong->togglePhoto(std::make_shared<ZUNAPCImageAsset>(image), nullptr);
            strong->complete();
        },
        [weak, photo] {
            auto strong = weak.lock();
            if (!strong) return;
            strong->togglePhoto(photo, nullptr);
            if (auto presented = strong->postProcessViewController)
                if (auto presenter = presented->presentingViewController())
                    presenter->dismissViewControllerAnimated(true, nullptr);
        });
    presentViewController(postProcessViewController, true, nullptr);
}

void ZUNPhotoPickerViewController::dismissAndDeliver(bool cancelled) {
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    auto deliver = [weak, cancelled] {
        auto strong = weak.lock();
        if (!strong || !strong->doneBlock_) return;
        auto block = std::move(strong->doneBlock_);
        strong->doneBlock_ = nullptr;
        if (cancelled) {
            block(std::nullopt);
        } else {
            block(strong->pickedPhotos_);
        }
    };
    auto presenter = presentingViewController();
    if (!presenter) {
        deliver();
        return;
    }
    // The run stays alive until its completion has run.
    presenter->dismissViewControllerAnimated(true,
                                             [keep = self<ZUNPhotoPickerViewController>(), deliver] { deliver(); });
}

void ZUNPhotoPickerViewController::complete() {
    ZUN_ASSERT_MAIN_THREAD();
    dismissAndDeliver(false);
}

void ZUNPhotoPickerViewController::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (pickedPhotos_.empty()) {
        dismissAndDeliver(true);
        return;
    }
    auto sheet =
        std::make_shared<ZUNActionSheet>("已选择" + std::to_string(pickedPhotos_.size()) + "张照片，确定取消选择？");
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    sheet->addButtonWithStyle(0, "确定", bindWeak(weak, &ZUNPhotoPickerViewController::dismissAndDeliver, true));
    sheet->addButtonWithStyle(1, "取消", nullptr);
    sheet->showInContainer(zun_frontmostViewControllerFrom(self<ZUNPhotoPickerViewController>()));
}

long ZUNPhotoPickerViewController::numberOfItemsInPickedItemView(ZUNPickedItemView&) {
    return static_cast<long>(pickedPhotos_.size());
}

void ZUNPhotoPickerViewController::pickedItemViewSetupItemAtIndex(ZUNPickedItemView& strip, long index,
                                                                  const std::shared_ptr<UIView>& itemView) {
    auto imageView = std::dynamic_pointer_cast<UIImageView>(itemView);
    if (!imageView || index < 0 || index >= static_cast<long>(pickedPhotos_.size())) return;
    imageView->setImage(nullptr);
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    auto photo = pickedPhotos_[index];
    std::weak_ptr<ZUNPickedItemView> weakStrip = std::dynamic_pointer_cast<ZUNPickedItemView>(strip.shared_from_this());
    std::weak_ptr<UIImageView> weakView = imageView;
    std::weak_ptr<ZUNPhotoPickerViewController> weak = self<ZUNPhotoPickerViewController>();
    photo->fetchThumbnailWithCompletion([weak, weakStrip, weakView, photo](const std::shared_ptr<UIImage>& thumbnail) {
        auto strong = weak.lock();
        auto strip = weakStrip.lock();
        auto view = weakView.lock();
        if (!strong || !strip || !view) return;
        // A reused item view now shows another photo.
        for (long i = 0; i < static_cast<long>(strong->pickedPhotos_.size()); ++i) {
            if (strip->viewForIndex(i) == view && !strong->pickedPhotos_[i]->isEqualToAsset(*photo)) return;
        }
        view->setImage(thumbnail);
    });
}

void ZUNPhotoPickerViewController::pickedItemViewDidSelectItemAtIndex(ZUNPickedItemView&, long index) {
    if (std::dynamic_pointer_cast<ZUNAPCAssetPhotoBrowserViewController>(topViewController())) return;
    pushViewController(ZUNAPCAssetPhotoBrowserViewController::initWithAssets(pickedPhotos_, index,
                                                                             self<ZUNPhotoPickerViewController>()),
                       true);
}

bool ZUNPhotoPickerViewController::pickedItemViewWillDiscardItemAtIndex(ZUNPickedItemView& strip, long index) {
    if (index < 0 || index >= static_cast<long>(pickedPhotos_.size())) return false;
    return discardPhoto(pickedPhotos_[index], strip.shared_from_this());
}

void ZUNPhotoPickerViewController::pickedItemViewDidTouchDone(ZUNPickedItemView&) {
    complete();
}
