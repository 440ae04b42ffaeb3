#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/Foundation/PassKey.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNLibraryImagePickerController.h"

class UIButton;
class UIImageView;
class UILabel;
class ZUNFlowLayoutContainerView;
class ZUNLoadingView;
class ZUNPhotoPickerViewController;

// The first screen of a picking run ("相册"), complete once made: the loading
// placeholder while access is asked or a large library loads, or, when photo
// access is refused, a centred column that says how to grant it, with "设置"
// (the app's page of the system settings, shown only when the photos were
// refused) and, unless the camera is refused too, "或" and "拍照": a shot joins
// the run as a picked camera photo. "取消" cancels the run. The picking run
// replaces the screen by the album list once the library has loaded.
// Main thread only.
class ZUNPhotoPickerLoadingViewController : public ZUNUIViewController, public ZUNAssetsPickerControllerDelegate {
public:
    static std::shared_ptr<ZUNPhotoPickerLoadingViewController> initWithOwner(
        const std::shared_ptr<ZUNPhotoPickerViewController>& owner);
    explicit ZUNPhotoPickerLoadingViewController(PassKey<ZUNPhotoPickerLoadingViewController>) {}

    // The placeholder in its loading look; the column hidden.
    void showLoading();
    // The placeholder gone for good; the column shown.
    void showNoPermission();
    // The placeholder hidden.
    void reset();
    // The run's cancel.
    void cancel();

    bool isLoading() const;
    // The no-permission text while the column shows, else none.
    std::optional<std::string> messageText() const;

    const std::shared_ptr<ZUNLoadingView>& loadingView() const { return loadingView_; }
    const std::shared_ptr<ZUNFlowLayoutContainerView>& centerGuideView() const { return centerGuideView_; }
    const std::shared_ptr<UIImageView>& emptyImageView() const { return emptyImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIButton>& settingButton() const { return settingButton_; }
    const std::shared_ptr<UILabel>& orLabel() const { return orLabel_; }
    const std::shared_ptr<UIButton>& cameraButton() const { return cameraButton_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void pickerControllerDidFinishWithAssets(ZUNBasePickerController& picker,
                                             const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) override;
    bool respondsToPickerControllerDidCancel() const override { return true; }
    void pickerControllerDidCancel(ZUNBasePickerController& picker) override;

private:
    void createComponents();
    void updateUI();
    void openSettings();
    void openCamera();

    std::weak_ptr<ZUNPhotoPickerViewController> owner_;
    std::shared_ptr<ZUNLoadingView> loadingView_;
    std::shared_ptr<ZUNFlowLayoutContainerView> centerGuideView_;
    std::shared_ptr<UIImageView> emptyImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIButton> settingButton_;
    std::shared_ptr<UILabel> orLabel_;
    std::shared_ptr<UIButton> cameraButton_;
    std::vector<std::shared_ptr<NSLayoutConstraint>> buttonSizeConstraints_;
};
