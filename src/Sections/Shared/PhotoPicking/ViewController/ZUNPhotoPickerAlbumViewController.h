#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "General/BaseControllers/ZUNUITableViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

class ZUNAPCAsset;
class ZUNPhotoPickerAlbumCameraCollectionViewCell;
class ZUNPhotoPickerViewController;

// The photo grid of one album: the camera cell first, then the run's camera
// photos, then the album's photos newest first. Multi pick: check buttons
// pick and un-pick within the limits; single pick: a tap on a photo picks it
// and ends the run. Pick changes made anywhere reach the grid through the
// picking controller's observers. A library change reloads it; an album that
// is gone pops back to the list. Main thread.
class ZUNPhotoPickerAlbumViewController : public ZUNUICollectionViewController,
                                          public ZUNAssetsPickerControllerDelegate {
public:
    // None without an owner.
    static std::shared_ptr<ZUNPhotoPickerAlbumViewController> initWithOwner(
        const std::shared_ptr<ZUNPhotoPickerViewController>& owner, long groupIndex);
    ZUNPhotoPickerAlbumViewController(PassKey<ZUNPhotoPickerAlbumViewController>,
                                      std::shared_ptr<UICollectionViewLayout> layout);
    ~ZUNPhotoPickerAlbumViewController() override;

    long groupIndex() const { return groupIndex_; }
    const std::vector<std::shared_ptr<ZUNAPCAsset>>& photos() const { return photos_; }

    void reloadData();
    // photos_[item − 1], none outside.
    std::shared_ptr<ZUNAPCAsset> photoAtIndexPath(NSIndexPath indexPath) const;
    // Pushes the picked-photo browser over the grid's photos at the index.
    void showPhotoAt(long index);
    void pickPhoto(const std::shared_ptr<ZUNAPCAsset>& photo, bool fromCamera);
    void photoPicked(const std::shared_ptr<ZUNAPCAsset>& photo, bool picked);
    void photoTaken(const std::shared_ptr<ZUNAPCAsset>& photo);
    void beginCameraCapture(bool running);
    // The camera's results: each photo joins the run's camera photos, then
    // is picked (multi pick: the camera is dismissed).
    void cameraPhotosTaken(const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets);
    void pickerControllerDidFinishWithAssets(ZUNBasePickerController& picker,
                                             const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) override;
    bool respondsToPickerControllerDidCancel() const override { return true; }
    // Dismisses the camera.
    void pickerControllerDidCancel(ZUNBasePickerController& picker) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;
    void willDisplayCell(UICollectionView&, UICollectionViewCell& cell, NSIndexPath indexPath) override;

private:
    void cameraCellTapped();

    std::weak_ptr<ZUNPhotoPickerViewController> owner_;
    long groupIndex_ = 0;
    std::vector<std::shared_ptr<ZUNAPCAsset>> photos_;
    std::shared_ptr<ZUNPhotoPickerAlbumCameraCollectionViewCell> cameraCell_;
    std::optional<NSIndexPath> indexPathToFlash_;
    std::shared_ptr<NSObject> changeToken_;
};
