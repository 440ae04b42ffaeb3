#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerLoadingViewController.h"

#include <cmath>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Lists/FlowLayout/ZUNFlowLayoutContainerView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StyleSheets/Areas/ZUNPhotoPickerStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIBarButtonItem.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationItem.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAssetsPickerControllerAdaptor.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerPermission.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPickerViewController.h"

namespace {

std::string appDisplayName() {
    const Json name = NSBundle::mainBundle()->objectForInfoDictionaryKey("CFBundleDisplayName");
    return name.is_string() ? name.get<std::string>() : std::string();
}

// The no-permission text: which access is refused, and where to grant it
// (the app's own settings page when the photos were refused on a system that
// has one, else the privacy section).
std::string noPermissionText(bool photoRefused, bool cameraRefused) {
    const std::string name = appDisplayName();
    if (photoRefused) {
        return std::string(cameraRefused ? "没有照片和相机权限" : "没有照片权限") + "\n请到系统“设置-" + name +
               "”选项中开启";
    }
    if (cameraRefused)
        return "没有照片和相机权限\n请在系统“设置-隐私-照片/相机”选项中\n允许" + name + "访问你的手机相册/相机";
    return "没有照片权限\n请在系统“设置-隐私-照片”选项中\n允许" + name + "访问你的手机相册";
}

std::shared_ptr<UIButton> hollowButton(const std::string& title) {
    const auto& css = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    applyHollowStyleWithTintColor(*button, *css->colorOfDarkerText());
    button->titleLabel()->setFont(css->fontOfH3());
    button->setTitle(title, UIControlStateNormal);
    return button;
}

}  // namespace

std::shared_ptr<ZUNPhotoPickerLoadingViewController> ZUNPhotoPickerLoadingViewController::initWithOwner(
    const std::shared_ptr<ZUNPhotoPickerViewController>& owner) {
    auto screen = std::make_shared<ZUNPhotoPickerLoadingViewController>(PassKey<ZUNPhotoPickerLoadingViewController>());
    screen->owner_ = owner;
    screen->setTitle(std::string("相册"));
    // The screen is complete when it is handed out.
    (void)screen->view();
    return screen;
}

void ZUNPhotoPickerLoadingViewController::viewDidLoad() {
    ZUNUIViewController::viewDidLoad();
    createComponents();
    updateUI();
}

void ZUNPhotoPickerLoadingViewController::createComponents() {
    const auto& css = ZUNPhotoPickerStyleSheet::currentStyleSheet();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto root = view();
    loadingView_ = ZUNLoadingView::initWithFrame(CGRectMake(0, 0, screen.size.width, screen.size.height), root);
    root->addSubview(loadingView_);

    std::weak_ptr<ZUNPhotoPickerLoadingViewController> weak = self<ZUNPhotoPickerLoadingViewController>();
    navigationItem()->setRightBarButtonItem(
        UIBarButtonItem::initWithTitle("取消", UIBarButtonItemStylePlain, self<NSObject>(),
                                       bindWeak(weak, &ZUNPhotoPickerLoadingViewController::cancel)));

    centerGuideView_ = std::make_shared<ZUNFlowLayoutContainerView>();
    centerGuideView_->setLayoutVertically(true);
    centerGuideView_->setTranslatesAutoresizingMaskIntoConstraints(false);

    emptyImageView_ = std::make_shared<UIImageView>(UIImage::imageNamed("loadingEmpty"));
    centerGuideView_->addSubview(emptyImageView_, UIEdgeInsetsMake(0, 0, css->lengthOfVerticalSpacing2(), 0));

    titleLabel_ = std::make_shared<UILabel>();
    titleLabel_->setFont(css->fontOfH4());
    titleLabel_->setTextColor(css->colorOfDarkerText());
    titleLabel_->setNumberOfLines(0);
    titleLabel_->setTextAlignment(NSTextAlignmentCenter);
    centerGuideView_->addSubview(titleLabel_, UIEdgeInsetsMake(0, 0, std::round(screen.size.width * 40 / 720), 0));

    settingButton_ = hollowButton("设置");
    settingButton_->addTarget(nullptr, bindWeak(weak, &ZUNPhotoPickerLoadingViewController::openSettings),
                              UIControlEventTouchUpInside);
    centerGuideView_->addSubview(settingButton_, UIEdgeInsetsMake(0, 0, css->lengthOfVerticalSpacing1(), 0));

    orLabel_ = std::make_shared<UILabel>();
    orLabel_->setTextColor(css->colorOfLessDarkText());
    orLabel_->setFont(css->fontOfH4());
    orLabel_->setText(std::string("或"));
    centerGuideView_->addSubview(orLabel_, UIEdgeInsetsMake(0, 0, css->lengthOfVerticalSpacing1(), 0));

    cameraButton_ = hollowButton("拍照");
    cameraButton_->addTarget(nullptr, bindWeak(weak, &ZUNPhotoPickerLoadingViewController::openCamera),
                             UIControlEventTouchUpInside);
    centerGuideView_->addSubview(cameraButton_, UIEdgeInsetsZero);

    for (const auto& button : {settingButton_, cameraButton_}) {
        button->setTranslatesAutoresizingMaskIntoConstraints(false);
        buttonSizeConstraints_.push_back(NSLayoutConstraint::constraintWithItem(
            button, NSLayoutAttributeWidth, NSLayoutRelationEqual, nullptr, NSLayoutAttributeNotAnAttribute, 1, 0));
        buttonSizeConstraints_.push_back(NSLayoutConstraint::constraintWithItem(
            button, NSLayoutAttributeHeight, NSLayoutRelationEqual, nullptr, NSLayoutAttributeNotAnAttribute, 1, 0));
    }
    NSLayoutConstraint::activateConstraints(buttonSizeConstraints_);

    root->addSubview(centerGuideView_);
    NSLayoutConstraint::activateConstraints(
        {NSLayoutConstraint::constraintWithItem(centerGuideView_, NSLayoutAttributeCenterX, NSLayoutRelationEqual, root,
                                                NSLayoutAttributeCenterX, 1, 0),
         NSLayoutConstraint::constraintWithItem(centerGuideView_, NSLayoutAttributeCenterY, NSLayoutRelationEqual, root,
                                                NSLayoutAttributeCenterY, 1, 0)});
    centerGuideView_->setHidden(true);
}

void ZUNPhotoPickerLoadingViewController::updateUI() {
    const bool photoRefused =
        ZUNPhotoPickerPermission::photoAuthorizationStatus() == ZUNPhotoPickerAuthorizationStatusDenied &&
        PlatformDevice::compareSystemVersion("8.0") != NSOrderedAscending;
    const bool cameraRefused =
        ZUNPhotoPickerPermission::cameraAuthorizationStatus() == ZUNPhotoPickerAuthorizationStatusDenied;
    centerGuideView_->setSubviewHidden(settingButton_, !photoRefused);
    centerGuideView_->setSubviewHidden(cameraButton_, cameraRefused);
    centerGuideView_->setSubviewHidden(orLabel_, cameraRefused);
    titleLabel_->setText(noPermissionText(photoRefused, cameraRefused));
    const CGSize size = ZUNPhotoPickerStyleSheet::currentStyleSheet()->emptyButtonSize();
    for (std::size_t i = 0; i + 1 < buttonSizeConstraints_.size(); i += 2) {
        buttonSizeConstraints_[i]->setConstant(size.width);
        buttonSizeConstraints_[i + 1]->setConstant(size.height);
    }
}

void ZUNPhotoPickerLoadingViewController::viewWillAppear(bool animated) {
    ZUNUIViewController::viewWillAppear(animated);
    updateUI();
    auto owner = owner_.lock();
    if (!owner) return;
    const bool cameraAllowed =
        ZUNPhotoPickerPermission::cameraAuthorizationStatus() == ZUNPhotoPickerAuthorizationStatusAuthorized;
    owner->setPickedBarHidden(!cameraAllowed, animated);
}

void ZUNPhotoPickerLoadingViewController::showLoading() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->showAnimated(false, nullptr);
    centerGuideView_->setHidden(true);
}

void ZUNPhotoPickerLoadingViewController::showNoPermission() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->hide();
    loadingView_->removeFromSuperview();
    centerGuideView_->setHidden(false);
}

void ZUNPhotoPickerLoadingViewController::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    loadingView_->setHidden(true);
}

void ZUNPhotoPickerLoadingViewController::cancel() {
    ZUN_ASSERT_MAIN_THREAD();
    if (auto owner = owner_.lock()) owner->cancel();
}

bool ZUNPhotoPickerLoadingViewController::isLoading() const {
    return loadingView_->superview() && !loadingView_->isHidden() && loadingView_->status() == ZUNLoadingView::Loading;
}

std::optional<std::string> ZUNPhotoPickerLoadingViewController::messageText() const {
    if (centerGuideView_->isHidden()) return std::nullopt;
    return titleLabel_->text();
}

void ZUNPhotoPickerLoadingViewController::openSettings() {
    if (auto url = NSURL::URLWithString(UIApplicationOpenSettingsURLString))
        UIApplication::sharedApplication()->openURL(*url);
}

void ZUNPhotoPickerLoadingViewController::openCamera() {
    auto owner = owner_.lock();
    if (!owner || !owner->canPickMorePhoto()) return;
    auto camera = ZUNAssetsPickerControllerAdaptor::cameraImagePickerController();
    camera->defaultCameraDevice = owner->usingFrontCameraByDefault ? 1 : 0;
    // In multi pick a shot goes straight to the run; in single pick the
    // post-processor, when there is one, confirms it.
    if (owner->multiplePick() || owner->postProcessViewController)
        camera->setCustomViewControllerAfterTakePicture(owner->postProcessViewController);
    camera->delegate =
        std::static_pointer_cast<ZUNAssetsPickerControllerDelegate>(self<ZUNPhotoPickerLoadingViewController>());
    camera->presentInViewController(
        self<ZUNPhotoPickerLoadingViewController>(),
        ZUNCameraImagePickerController::kDismissOptionFinish | ZUNCameraImagePickerController::kDismissOptionCancel);
}

void ZUNPhotoPickerLoadingViewController::pickerControllerDidFinishWithAssets(
    ZUNBasePickerController&, const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) {
    auto owner = owner_.lock();
    if (!owner) return;
    for (const auto& photo : assets) {
        owner->addCameraPhoto(photo, self<NSObject>());
        owner->togglePhoto(photo, self<NSObject>());
    }
    if (owner->multiplePick()) {
        if (presentedViewController()) dismissViewControllerAnimated(true, nullptr);
        return;
    }
    owner->completeSinglePickFromCamera(true);
}

void ZUNPhotoPickerLoadingViewController::pickerControllerDidCancel(ZUNBasePickerController&) {
    if (presentedViewController()) dismissViewControllerAnimated(true, nullptr);
}
