#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerAlbumViewController.h"

#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPhotoPickerAlbumCollectionViewCell.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAssetsPickerControllerAdaptor.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

namespace {
const char* const kAlbumPhotoCellIdentifier = "ZUNPhotoPickerAlbumCollectionViewCell";
const char* const kAlbumCameraCellIdentifier = "ZUNPhotoPickerAlbumCameraCollectionViewCell";
}  // namespace

ZUNPhotoPickerAlbumViewController::ZUNPhotoPickerAlbumViewController(PassKey<ZUNPhotoPickerAlbumViewController>,
                                                                     std::shared_ptr<UICollectionViewLayout> layout)
    : ZUNUICollectionViewController(std::move(layout)) {}

ZUNPhotoPickerAlbumViewController::~ZUNPhotoPickerAlbumViewController() {
    if (changeToken_) NSNotificationCenter::defaultCenter()->removeObserver(changeToken_);
}

std::shared_ptr<ZUNPhotoPickerAlbumViewController> ZUNPhotoPickerAlbumViewController::initWithOwner(
    const std::shared_ptr<ZUNPhotoPickerViewController>& owner, long groupIndex) {
    if (!owner) return nullptr;
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setMinimumInteritemSpacing(sheet->albumCellSpacing());
    layout->setMinimumLineSpacing(sheet->albumCellSpacing());
    layout->setItemSize(CGSizeMake(sheet->albumCellSize(), sheet->albumCellSize()));
    layout->setSectionInset(UIEdgeInsetsMake(sheet->albumCellSpacing(), 0, sheet->albumCellSpacing(), 0));
    auto grid =
        std::make_shared<ZUNPhotoPickerAlbumViewController>(PassKey<ZUNPhotoPickerAlbumViewController>(), layout);
    grid->owner_ = owner;
    std::weak_ptr<ZUNPhotoPickerAlbumViewController> weak = grid;
    owner->addObserver(grid, ZUNPhotoPickerViewController::PickedBlock(
                                 bindWeak(weak, &ZUNPhotoPickerAlbumViewController::photoPicked)));
    owner->addObserver(grid, ZUNPhotoPickerViewController::CameraPhotoBlock(
                                 bindWeak(weak, &ZUNPhotoPickerAlbumViewController::photoTaken)));
    grid->groupIndex_ = groupIndex;
    if (owner->library()) grid->setTitle(owner->library()->nameForGroupAtIndex(groupIndex));
    return grid;
}

void ZUNPhotoPickerAlbumViewController::viewDidLoad() {
    ZUNUICollectionViewController::viewDidLoad();
    auto owner = owner_.lock();
    auto sheet = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    view()->setBackgroundColor(sheet->colorOfBackground());
    auto grid = collectionView();
    const CGFloat bottom = owner && owner->multiplePick() ? sheet->bottomBarHeight() : 0;
    grid->setContentInset(UIEdgeInsetsMake(0, 0, bottom, 0));
    grid->setBackgroundColor(UIColor::clearColor());
    grid->setShowsHorizontalScrollIndicator(false);
    grid->setShowsVerticalScrollIndicator(false);
    grid->setAlwaysBounceVertical(true);
    grid->registerClass<ZUNPhotoPickerAlbumCollectionViewCell>(kAlbumPhotoCellIdentifier);
    grid->registerClass<ZUNPhotoPickerAlbumCameraCollectionViewCell>(kAlbumCameraCellIdentifier);
    std::weak_ptr<ZUNPhotoPickerViewController> weakOwner = owner_;
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, self<NSObject>(),
                                       bindWeak(weakOwner, &ZUNPhotoPickerViewController::cancel)));
    std::weak_ptr<ZUNPhotoPickerAlbumViewController> weak = self<ZUNPhotoPickerAlbumViewController>();
    changeToken_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, nullptr, nullptr, [weak](const NSNotification&) {
            dispatch_async(dispatch_get_main_queue(), [weak] {
                auto strong = weak.lock();
                if (!strong) return;
                if (auto owner = strong->owner_.lock()) owner->reloadPickedPhotos();
                strong->reloadData();
            });
        });
    reloadData();
}

void ZUNPhotoPickerAlbumViewController::reloadData() {
    auto owner = owner_.lock();
    if (!owner) return;
    const auto& library = owner->library();
    if (!library || groupIndex_ < 0 || groupIndex_ >= library->numberOfGroups()) {
        // The album is gone.
        if (auto navigation = navigationController()) navigation->popToRootViewControllerAnimated(true);
        return;
    }
    std::vector<std::shared_ptr<ZUNAPCAsset>> photos;
    photos.reserve(owner->cameraPhotos().size() +
                   static_cast<std::size_t>(library->numberOfAssetsForGroupAtIndex(groupIndex_)));
    photos.insert(photos.end(), owner->cameraPhotos().begin(), owner->cameraPhotos().end());
    library->enumerateAssetsForGroupAtIndex(groupIndex_, [&](const std::shared_ptr<ZUNAPCAsset>& asset) {
        if (asset) {
            photos.push_back(asset);
            return;
        }
        photos_ = std::move(photos);
        collectionView()->reloadData();
    });
    setTitle(library->nameForGroupAtIndex(groupIndex_));
}

std::shared_ptr<ZUNAPCAsset> ZUNPhotoPickerAlbumViewController::photoAtIndexPath(NSIndexPath indexPath) const {
    const long item = indexPath.item();
    if (item < 1 || item > static_cast<long>(photos_.size())) return nullptr;
    return photos_[item - 1];
}

NSInteger ZUNPhotoPickerAlbumViewController::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return static_cast<NSInteger>(photos_.size()) + 1;
}

std::shared_ptr<UICollectionViewCell> ZUNPhotoPickerAlbumViewController::cellForItemAtIndexPath(
    UICollectionView& collectionView, NSIndexPath indexPath) {
    if (indexPath.item() == 0) {
        cameraCell_ = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumCameraCollectionViewCell>(
            collectionView.dequeueReusableCellWithReuseIdentifier(kAlbumCameraCellIdentifier, indexPath));
        return cameraCell_;
    }
    auto cell = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kAlbumPhotoCellIdentifier, indexPath));
    auto owner = owner_.lock();
    auto photo = photoAtIndexPath(indexPath);
    if (!cell || !owner) return cell;
    // A cell comes without a picture (a reused one lost it in prepareForReuse):
    // the thumbnail, at once or later, puts one in.
    cell->setChecked(owner->photoPicked(photo));
    if (photo) {
        std::weak_ptr<ZUNPhotoPickerAlbumViewController> weak = self<ZUNPhotoPickerAlbumViewController>();
        std::weak_ptr<ZUNPhotoPickerAlbumCollectionViewCell> weakCell = cell;
        photo->fetchThumbnailWithCompletion([weak, weakCell, indexPath](const std::shared_ptr<UIImage>& thumbnail) {
            auto strong = weak.lock();
            auto cell = weakCell.lock();
            if (!strong || !cell) return;
            auto owner = strong->owner_.lock();
            if (!owner) return;
            auto current = strong->collectionView()->indexPathForCell(*cell);
            // A cell reused for another item drops the late thumbnail.
            if (current && *current != indexPath) return;
            cell->setImage(thumbnail, owner->photoPicked(strong->photoAtIndexPath(indexPath)), current.has_value());
        });
    }
    std::weak_ptr<ZUNPhotoPickerAlbumViewController> weak = self<ZUNPhotoPickerAlbumViewController>();
    cell->checkTouchedBlock = bindWeak(weak, &ZUNPhotoPickerAlbumViewController::pickPhoto, photo, false);
    cell->setCheckable(owner->multiplePick());
    return cell;
}

void ZUNPhotoPickerAlbumViewController::willDisplayCell(UICollectionView&, UICollectionViewCell& cell,
                                                        NSIndexPath indexPath) {
    if (!indexPathToFlash_ || *indexPathToFlash_ != indexPath) return;
    indexPathToFlash_.reset();
    std::weak_ptr<UIView> weakCell = std::dynamic_pointer_cast<UIView>(cell.shared_from_this());
    dispatch_async(dispatch_get_main_queue(), [weakCell] {
        auto cell = weakCell.lock();
        if (!cell) return;
        cell->setAlpha(0);
        UIView::animateWithDuration(0.5, bindWeak(weakCell, &UIView::setAlpha, 1));
    });
}

void ZUNPhotoPickerAlbumViewController::viewWillAppear(bool animated) {
    ZUNUICollectionViewController::viewWillAppear(animated);
    for (const auto& path : collectionView()->indexPathsForSelectedItems())
        collectionView()->deselectItemAtIndexPath(path, animated);
    if (auto owner = owner_.lock()) owner->setPickedBarHidden(false, animated);
}

void ZUNPhotoPickerAlbumViewController::viewDidAppear(bool animated) {
    ZUNUICollectionViewController::viewDidAppear(animated);
    beginCameraCapture(true);
}

void ZUNPhotoPickerAlbumViewController::beginCameraCapture(bool running) {
    if (cameraCell_) cameraCell_->setRunning(running);
}

void ZUNPhotoPickerAlbumViewController::didSelectItemAtIndexPath(UICollectionView&, NSIndexPath indexPath) {
    auto owner = owner_.lock();
    if (!owner) return;
    if (indexPath.item() == 0) {
        cameraCellTapped();
        return;
    }
    auto photo = photoAtIndexPath(indexPath);
    if (owner->multiplePick()) {
        showPhotoAt(indexPath.item() - 1);
        return;
    }
    pickPhoto(photo, false);
}

void ZUNPhotoPickerAlbumViewController::showPhotoAt(long index) {
    auto owner = owner_.lock();
    if (!owner || !navigationController()) return;
    navigationController()->pushViewController(
        ZUNAPCAssetPhotoBrowserViewController::initWithAssets(photos_, index, owner), true);
}

void ZUNPhotoPickerAlbumViewController::cameraCellTapped() {
    auto owner = owner_.lock();
    if (!owner) return;
    if (ZUNPhotoPickerPermission::cameraAuthorizationStatus() == 1) {
        const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
        const std::string displayName = name.is_string() ? name.get<std::string>() : std::string();
        auto alert =
            std::make_shared<ZUNAlertView>(std::nullopt, "没有相机权限。请到系统“设置-" + displayName + "”选项中开启");
        alert->addButtonWithTitle("确定", nullptr);
        alert->addButtonWithTitle("设置", [] {
            dispatch_async(dispatch_get_main_queue(), [] {
                if (auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
                    UIApplication::sharedApplication()->openURL(*url);
            });
        });
        (void)alert->show();
        return;
    }
    if (!owner->canPickMorePhoto()) return;
    beginCameraCapture(false);
    owner->showStill(true);
    std::weak_ptr<ZUNPhotoPickerViewController> weakOwner = owner;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(0.5 * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), bindWeak(weakOwner, &ZUNPhotoPickerViewController::showStill, false));
    auto camera = ZUNAssetsPickerControllerAdaptor::cameraImagePickerController();
    camera->defaultCameraDevice = owner->usingFrontCameraByDefault ? 1 : 0;
    if (owner->multiplePick() || owner->postProcessViewController)
        camera->setCustomViewControllerAfterTakePicture(owner->postProcessViewController);
    camera->delegate =
        std::static_pointer_cast<ZUNAssetsPickerControllerDelegate>(self<ZUNPhotoPickerAlbumViewController>());
    camera->presentInViewController(
        self<ZUNPhotoPickerAlbumViewController>(),
        ZUNCameraImagePickerController::kDismissOptionFinish | ZUNCameraImagePickerController::kDismissOptionCancel);
}

void ZUNPhotoPickerAlbumViewController::pickerControllerDidFinishWithAssets(
    ZUNBasePickerController&, const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) {
    cameraPhotosTaken(assets);
}

void ZUNPhotoPickerAlbumViewController::pickerControllerDidCancel(ZUNBasePickerController&) {
    if (presentedViewController()) dismissViewControllerAnimated(true, nullptr);
}

void ZUNPhotoPickerAlbumViewController::cameraPhotosTaken(const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) {
    auto owner = owner_.lock();
    if (!owner) return;
    for (const auto& photo : assets) {
        owner->addCameraPhoto(photo, self<NSObject>());
        pickPhoto(photo, true);
    }
}

void ZUNPhotoPickerAlbumViewController::pickPhoto(const std::shared_ptr<ZUNAPCAsset>& photo, bool fromCamera) {
    auto owner = owner_.lock();
    if (!owner) return;
    owner->togglePhoto(photo, self<NSObject>());
    if (!owner->multiplePick()) {
        owner->completeSinglePickFromCamera(fromCamera);
        return;
    }
    if (fromCamera && presentedViewController()) dismissViewControllerAnimated(true, nullptr);
}

void ZUNPhotoPickerAlbumViewController::photoPicked(const std::shared_ptr<ZUNAPCAsset>& photo, bool picked) {
    auto index = ZUNAPCAssetIndexInList(photos_, photo);
    if (!index) return;
    const NSIndexPath path = NSIndexPath::indexPathForItem(static_cast<long>(*index) + 1, 0);
    auto cell = std::dynamic_pointer_cast<ZUNPhotoPickerAlbumCollectionViewCell>(
        collectionView()->cellForItemAtIndexPath(path));
    if (cell) {
        cell->animateToChecked(picked);
    } else {
        collectionView()->reloadItemsAtIndexPaths({path});
    }
}

void ZUNPhotoPickerAlbumViewController::photoTaken(const std::shared_ptr<ZUNAPCAsset>& photo) {
    photos_.insert(photos_.begin(), photo);
    const NSIndexPath first = NSIndexPath::indexPathForItem(1, 0);
    indexPathToFlash_ = first;
    collectionView()->reloadData();
    collectionView()->layoutIfNeeded();
    collectionView()->scrollToItemAtIndexPath(first, UICollectionViewScrollPositionNone, true);
}
