#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetPhotoBrowserViewController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Navigation/UIViewController+ZUNNavigationBarStyle.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

ZUNAPCAssetPhotoBrowserViewController::ZUNAPCAssetPhotoBrowserViewController(
    PassKey<ZUNAPCAssetPhotoBrowserViewController>, Photos photos, long startIndex)
    : ZUNPhotoBrowserViewController(std::move(photos), startIndex) {}

std::shared_ptr<ZUNAPCAssetPhotoBrowserViewController> ZUNAPCAssetPhotoBrowserViewController::initWithAssets(
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets, long startIndex,
    const std::shared_ptr<ZUNPhotoPickerViewController>& owner) {
    Photos photos;
    for (const auto& asset : assets) photos.push_back(ZUNAPCAssetBrowsable::initWithAsset(asset));
    auto browser = std::make_shared<ZUNAPCAssetPhotoBrowserViewController>(
        PassKey<ZUNAPCAssetPhotoBrowserViewController>(), std::move(photos), startIndex);
    browser->assets_ = std::move(assets);
    browser->owner_ = owner;
    browser->setSaveImageWhenLongPress(false);
    browser->showBlurBackground = false;
    return browser;
}

void ZUNAPCAssetPhotoBrowserViewController::viewDidLoad() {
    ZUNPhotoBrowserViewController::viewDidLoad();
    auto image = UIImage::imageNamed("radiobox_big");
    pickedBarButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    pickedBarButton_->setImage(image, UIControlStateNormal);
    pickedBarButton_->setFrame(CGRectMake(0, 0, image ? image->size().width : 30, image ? image->size().height : 30));
    std::weak_ptr<ZUNAPCAssetPhotoBrowserViewController> weak = self<ZUNAPCAssetPhotoBrowserViewController>();
    pickedBarButton_->addTarget(nullptr, bindWeak(weak, &ZUNAPCAssetPhotoBrowserViewController::pickedBarButtonTouched),
                                UIControlEventTouchUpInside);
    if (auto item = ownedNavigationItem(*this)) {
        item->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(pickedBarButton_));
    } else {
        navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithCustomView(pickedBarButton_));
    }
    updatePickedBarButton();
    if (auto owner = owner_.lock()) {
        owner->addObserver(self<NSObject>(),
                           ZUNPhotoPickerViewController::PickedBlock([weak](const std::shared_ptr<ZUNAPCAsset>& photo,
                                                                            bool, const std::shared_ptr<NSObject>&) {
                               auto strong = weak.lock();
                               if (!strong || !photo) return;
                               const long index = strong->currentIndex();
                               if (index < 0 || index >= static_cast<long>(strong->assets_.size())) return;
                               if (strong->assets_[index]->isEqualToAsset(*photo)) strong->updatePickedBarButton();
                           }));
    }
}

void ZUNAPCAssetPhotoBrowserViewController::currentIndexDidChanged() {
    updatePickedBarButton();
}

void ZUNAPCAssetPhotoBrowserViewController::viewingModeDidChanged() {
    ZUNPhotoBrowserViewController::viewingModeDidChanged();
    if (auto owner = owner_.lock())
        owner->setPickedBarHidden(viewingMode() == ZUNPhotoBrowserViewingModeDedicated, false);
}

void ZUNAPCAssetPhotoBrowserViewController::pickedBarButtonTouched() {
    const long index = currentIndex();
    auto owner = owner_.lock();
    if (!owner || index < 0 || index >= static_cast<long>(assets_.size())) return;
    owner->togglePhoto(assets_[index], self<NSObject>());
}

void ZUNAPCAssetPhotoBrowserViewController::updatePickedBarButton() {
    const long index = currentIndex();
    auto owner = owner_.lock();
    if (!pickedBarButton_ || !owner || index < 0 || index >= static_cast<long>(assets_.size())) return;
    auto asset = assets_[index];
    std::weak_ptr<ZUNAPCAssetPhotoBrowserViewController> weak = self<ZUNAPCAssetPhotoBrowserViewController>();
    UIView::transitionWithView(
        pickedBarButton_, 0.25, UIViewAnimationOptionTransitionCrossDissolve,
        [weak, asset] {
            auto strong = weak.lock();
            auto owner = strong ? strong->owner_.lock() : nullptr;
            if (!owner) return;
            strong->shownPicked_ = owner->photoPicked(asset);
            strong->pickedBarButton_->setImage(
                UIImage::imageNamed(strong->shownPicked_ ? "radiobox_big_checked" : "radiobox_big"),
                UIControlStateNormal);
        },
        nullptr);
}
