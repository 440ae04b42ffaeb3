#pragma once
#include <memory>
#include <vector>

#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

class UIButton;
class ZUNAPCAsset;
class ZUNPhotoPickerViewController;

// The photos of a picking run full screen, with a pick toggle at the right of
// the browser's own bar ("radiobox_big" / "radiobox_big_checked") that picks
// and un-picks through the picking controller and follows every change of the
// picked list. The pages stay those it was opened with. The dedicated
// full-screen mode hides the run's picked strip. Main thread.
class ZUNAPCAssetPhotoBrowserViewController : public ZUNPhotoBrowserViewController {
public:
    static std::shared_ptr<ZUNAPCAssetPhotoBrowserViewController> initWithAssets(
        std::vector<std::shared_ptr<ZUNAPCAsset>> assets, long startIndex,
        const std::shared_ptr<ZUNPhotoPickerViewController>& owner);
    ZUNAPCAssetPhotoBrowserViewController(PassKey<ZUNAPCAssetPhotoBrowserViewController>, Photos photos,
                                          long startIndex);

    const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets() const { return assets_; }
    const std::shared_ptr<UIButton>& pickedBarButton() const { return pickedBarButton_; }
    bool pickedBarButtonShowsPicked() const { return shownPicked_; }

    void viewDidLoad() override;
    void currentIndexDidChanged() override;
    void viewingModeDidChanged() override;
    void pickedBarButtonTouched();
    void updatePickedBarButton();

private:
    std::vector<std::shared_ptr<ZUNAPCAsset>> assets_;
    std::weak_ptr<ZUNPhotoPickerViewController> owner_;
    std::shared_ptr<UIButton> pickedBarButton_;
    bool shownPicked_ = false;
};
