#include "Sections/PhotoPicking/ViewController/ZUNPhotoPickerLoadingViewController.h"

#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Sections/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"
#include "Sections/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

std::shared_ptr<ZUNPhotoPickerLoadingViewController> ZUNPhotoPickerLoadingViewController::initWithOwner(
    const std::shared_ptr<ZUNPhotoPickerViewController>& owner) {
    auto screen = std::make_shared<ZUNPhotoPickerLoadingViewController>();
    screen->owner_ = owner;
    screen->setTitle(std::string("相册"));
    std::weak_ptr<ZUNPhotoPickerViewController> weakOwner = owner;
    screen->navigationItem()->setRightBarButtonItem(UIBarButtonItem::initWithTitle(
        "取消", UIBarButtonItemStylePlain, screen, [weakOwner](const std::shared_ptr<UIBarButtonItem>&) {
            if (auto strong = weakOwner.lock()) strong->cancel();
        }));
    auto root = screen->view();
    screen->messageLabel_ = std::make_shared<UILabel>();
    screen->messageLabel_->setNumberOfLines(0);
    screen->messageLabel_->setHidden(true);
    root->addSubview(screen->messageLabel_);
    screen->settingButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    screen->settingButton_->setTitle(std::string("设置"), UIControlStateNormal);
    screen->settingButton_->setHidden(true);
    screen->settingButton_->addTarget(
        nullptr,
        [](const std::shared_ptr<UIControl>&) {
            if (auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
                UIApplication::sharedApplication()->openURL(*url);
        },
        UIControlEventTouchUpInside);
    root->addSubview(screen->settingButton_);
    return screen;
}

void ZUNPhotoPickerLoadingViewController::showLoading() {
    loading_ = true;
    messageLabel_->setHidden(true);
    settingButton_->setHidden(true);
}

void ZUNPhotoPickerLoadingViewController::showNoPermission() {
    loading_ = false;
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    const std::string displayName = name.is_string() ? name.get<std::string>() : std::string();
    const bool cameraRefused = ZUNPhotoPickerPermission::cameraAuthorizationStatus() == 1;
    messageLabel_->setText(std::string(cameraRefused ? "没有照片和相机权限" : "没有照片权限") + "\n请到系统“设置-" +
                           displayName + "”选项中开启");
    messageLabel_->setHidden(false);
    settingButton_->setHidden(false);
    const CGRect bounds = view()->bounds();
    messageLabel_->setFrame(CGRectMake(0, bounds.size.height / 3, bounds.size.width, 80));
    settingButton_->setFrame(CGRectMake(bounds.size.width / 2 - 40, bounds.size.height / 3 + 100, 80, 32));
}

std::optional<std::string> ZUNPhotoPickerLoadingViewController::messageText() const {
    if (messageLabel_->isHidden()) return std::nullopt;
    return messageLabel_->text();
}
