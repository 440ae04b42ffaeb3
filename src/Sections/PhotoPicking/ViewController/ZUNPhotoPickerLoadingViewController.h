#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/BaseControllers/ZUNUIViewController.h"

class UILabel;
class UIButton;
class ZUNPhotoPickerViewController;

// The first screen of a picking run ("相册"): the loading state while access
// is asked or the library loads, or the no-permission text with the "设置"
// button. "取消" cancels the run. Main thread.
class ZUNPhotoPickerLoadingViewController : public ZUNUIViewController {
public:
    static std::shared_ptr<ZUNPhotoPickerLoadingViewController> initWithOwner(
        const std::shared_ptr<ZUNPhotoPickerViewController>& owner);
    void showLoading();
    void showNoPermission();
    bool isLoading() const { return loading_; }
    // The no-permission text shown, none while loading.
    std::optional<std::string> messageText() const;

private:
    std::weak_ptr<ZUNPhotoPickerViewController> owner_;
    std::shared_ptr<UILabel> messageLabel_;
    std::shared_ptr<UIButton> settingButton_;
    bool loading_ = false;
};
