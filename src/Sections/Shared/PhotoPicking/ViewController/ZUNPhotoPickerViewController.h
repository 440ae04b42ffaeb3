#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "General/Navigation/ZUNUINavigationController.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"

class UIViewController;
class ZUNAPCAsset;
class ZUNAPCPhotoLibraryDataSourceProtocol;
class ZUNPhotoPickerLoadingViewController;

// The user-defaults entry of the default album's photo count at the last
// library load (from 5000 the next run loads the library in the background).
inline constexpr const char* ZUNPhotoPickerViewControllerPhotoCountKey = "ZUNPhotoPickerViewControllerPhotoCountKey";

// One picking run, from its first screen to its dismissal: owner of the
// picked list (pick order, never two equal photos) and of the photos taken
// with the camera during the run (newest first), within at most 9 photos a
// run and the caller's limit; a limit above 1 is multi pick (the picked strip
// floats at the bottom of every screen of the stack), otherwise single pick
// (the first pick ends the run, through the post-processor when there is
// one). The screens act only through these operations and learn of every
// change through the observer blocks (held under weak observers).
//
// The completion gets the picked list (possibly empty) after `complete`, or
// none after a cancel, on the main thread, after the dismissal, at most once.
// Main thread only.
class ZUNPhotoPickerViewController : public ZUNUINavigationController, public ZUNPickedItemViewDelegate {
public:
    using Completion = std::function<void(const std::optional<std::vector<std::shared_ptr<ZUNAPCAsset>>>& photos)>;
    using PickedBlock = std::function<void(const std::shared_ptr<ZUNAPCAsset>& photo, bool picked,
                                           const std::shared_ptr<NSObject>& sender)>;
    using CameraPhotoBlock =
        std::function<void(const std::shared_ptr<ZUNAPCAsset>& photo, const std::shared_ptr<NSObject>& sender)>;

    static constexpr long kMaximumPickedCountPerSession = 9;
    static constexpr long kMinimumPhotoCountToLoadAsync = 5000;

    static std::shared_ptr<ZUNPhotoPickerViewController> initWithCompletion(Completion completion,
                                                                            long maximumLogicalPickedCount);
    ZUNPhotoPickerViewController(Completion completion, long maximumLogicalPickedCount);
    ~ZUNPhotoPickerViewController() override;

    bool usingFrontCameraByDefault = false;
    // The post-processor of a single pick (a ZUNAPCImageProcessorViewControllerProtocol), or none.
    std::shared_ptr<UIViewController> postProcessViewController;

    long maximumLogicalPickedCount() const { return maximumLogicalPickedCount_; }
    bool multiplePick() const { return maximumLogicalPickedCount_ > 1; }
    const std::vector<std::shared_ptr<ZUNAPCAsset>>& pickedPhotos() const { return pickedPhotos_; }
    const std::vector<std::shared_ptr<ZUNAPCAsset>>& cameraPhotos() const { return cameraPhotos_; }
    const std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol>& library() const { return library_; }
    const std::shared_ptr<ZUNPickedItemView>& bottomView() const { return bottomView_; }

    // Whether one more photo may be picked; at a limit it shows the limit's
    // hint ("你一次最多只能选择%ld张相片" at 9, "你只能选择%ld张相片了" at the caller's).
    bool canPickMorePhoto();
    bool pickPhoto(const std::shared_ptr<ZUNAPCAsset>& photo, const std::shared_ptr<NSObject>& sender);
    bool discardPhoto(const std::shared_ptr<ZUNAPCAsset>& photo, const std::shared_ptr<NSObject>& sender);
    bool togglePhoto(const std::shared_ptr<ZUNAPCAsset>& photo, const std::shared_ptr<NSObject>& sender);
    bool photoPicked(const std::shared_ptr<ZUNAPCAsset>& photo) const;
    // Puts the photo first among the camera photos (it is not picked).
    void addCameraPhoto(const std::shared_ptr<ZUNAPCAsset>& photo, const std::shared_ptr<NSObject>& sender);
    void addObserver(const std::shared_ptr<NSObject>& observer, PickedBlock block);
    void addObserver(const std::shared_ptr<NSObject>& observer, CameraPhotoBlock cameraPhotoBlock);
    void setPickedBarHidden(bool hidden, bool animated);
    // A still picture of the screen laid over it (true), or taken away.
    void showStill(bool show);
    // Ends a single pick: through the post-processor when there is one.
    void completeSinglePickFromCamera(bool fromCamera);
    // Dismisses, then delivers the picked list.
    void complete();
    // Asks first when photos are picked; dismisses, then delivers none.
    void cancel();
    // A library change leaves the picked list as it is.
    void reloadPickedPhotos() {}

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    void pickedItemViewSetupItemAtIndex(ZUNPickedItemView& view, long index,
                                        const std::shared_ptr<UIView>& itemView) override;
    void pickedItemViewDidSelectItemAtIndex(ZUNPickedItemView& view, long index) override;
    bool pickedItemViewWillDiscardItemAtIndex(ZUNPickedItemView& view, long index) override;
    void pickedItemViewDidTouchDone(ZUNPickedItemView& view) override;
    long numberOfItemsInPickedItemView(ZUNPickedItemView& view) override;

    // The stored photo count reached the background threshold.
    static bool shouldLoadPhotoAsync();

private:
    void createBottomView();
    void placeBottomView();
    void loadLibrary();
    void showAlbums();
    void dismissAndDeliver(bool cancelled);
    void showStillPostProcesser();
    template <class Block>
    struct ObserverEntry {
        std::weak_ptr<NSObject> observer;
        Block block;
    };

    long maximumLogicalPickedCount_;
    Completion doneBlock_;
    std::vector<std::shared_ptr<ZUNAPCAsset>> pickedPhotos_;
    std::vector<std::shared_ptr<ZUNAPCAsset>> cameraPhotos_;
    std::vector<ObserverEntry<PickedBlock>> observeMap_;
    std::vector<ObserverEntry<CameraPhotoBlock>> cameraPhotoObservorMap_;
    std::shared_ptr<ZUNPickedItemView> bottomView_;
    bool pickedBarHidden_ = true;
    std::shared_ptr<UIView> stillNavigationBarSnapshotView_;
    std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> library_;
    std::shared_ptr<ZUNPhotoPickerLoadingViewController> loadingViewController_;
    std::shared_ptr<NSObject> libraryChangeToken_;
};
