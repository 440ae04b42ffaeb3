#include "Sections/MySpace/UserInfo/ZUNUserInfoAvatarChanger.h"

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/ZUNAlertView.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIViewController.h"
#include "Sections/Shared/Media/Model/ZUNImageCache+JPEGStoreImage.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorAvatarCutterViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNPhotoPicker.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "Support/ImageCache/ZUNImageCache.h"

std::shared_ptr<ZUNUserInfoAvatarChanger> ZUNUserInfoAvatarChanger::initWithViewController(
    const std::shared_ptr<UIViewController>& page) {
    auto changer = std::make_shared<ZUNUserInfoAvatarChanger>(PassKey<ZUNUserInfoAvatarChanger>());
    changer->page_ = page;
    return changer;
}

void ZUNUserInfoAvatarChanger::wantToChangeAvatar() {
    ZUN_ASSERT_MAIN_THREAD();
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    const auto status = profile ? profile->personAuthenticationStatus.value_or("") : std::string();
    const std::weak_ptr<ZUNUserInfoAvatarChanger> weakSelf = NSObject::self<ZUNUserInfoAvatarChanger>();
    if (status == "pass") {
        auto alert =
            std::make_shared<ZUNAlertView>("替换头像将重新审核“真人认证”", "申请提交后，3个工作日反馈审核结果");
        alert->addButtonWithTitle("取消", nullptr);
        alert->addButtonWithTitle("确定", bindWeak(weakSelf, &ZUNUserInfoAvatarChanger::pickAvatarPhoto));
        (void)alert->show();
        return;
    }
    if (status == "init") {
        auto alert = std::make_shared<ZUNAlertView>("真人认证审核中，暂时无法更换头像");
        alert->addButtonWithTitle("确定", nullptr);
        (void)alert->show();
        return;
    }
    pickAvatarPhoto();
}

void ZUNUserInfoAvatarChanger::pickAvatarPhoto() {
    const auto page = page_.lock();
    if (!page) return;
    const std::weak_ptr<ZUNUserInfoAvatarChanger> weakSelf = NSObject::self<ZUNUserInfoAvatarChanger>();
    ZUNPhotoPicker::picker()->singlePickPhotoFromViewController(
        page, bindWeak(weakSelf, &ZUNUserInfoAvatarChanger::avatarPhotoPicked),
        ZUNAPCAdaptorAvatarCutterViewController::create(), true, true);
}

void ZUNUserInfoAvatarChanger::avatarPhotoPicked(const std::shared_ptr<ZUNAPCAsset>& photo) {
    if (!photo) return;
    const auto image = photo->fullResolutionImage();
    if (!image) return;
    const CGSize maximum = ZUNMySpaceStyleSheet::currentStyleSheet()->maxSizeOfAvatarImage();
    avatarImage_ = resizedImageClampedWithMinimumSize(*image, CGSizeMake(0, 0), maximum, 1);
    if (!avatarImage_) return;
    saveAvatar();
}

void ZUNUserInfoAvatarChanger::saveAvatar() {
    const std::weak_ptr<ZUNUserInfoAvatarChanger> weakSelf = NSObject::self<ZUNUserInfoAvatarChanger>();
    ZUNHTTPInterfaceManager::manager()->getFilePickerImageTokenWithSuccess(
        [weakSelf](const std::string& token) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            auto task = QWDSFilePickerTask::initWithImage(strong->avatarImage_, token,
                                                          std::static_pointer_cast<QWDSFilePickerTaskDelegate>(strong));
            if (!task) {
                zun_showNetworkFailure();
                return;
            }
            strong->uploadImageTask_ = task;
            task->start();
        },
        [](const auto&) { zun_showNetworkFailure(); });
    ZUNProgressHUD::showProgress(0, "上传中");
}

void ZUNUserInfoAvatarChanger::filePickerTaskDidUpdateProgress(const std::shared_ptr<QWDSFilePickerTask>&,
                                                               float progress) {
    ZUNProgressHUD::showProgress(progress, "上传中");
}

void ZUNUserInfoAvatarChanger::filePickerTaskDidFailWithError(const std::shared_ptr<QWDSFilePickerTask>&,
                                                              const NSErrorPtr&) {
    zun_showNetworkFailure();
}

void ZUNUserInfoAvatarChanger::filePickerTaskDidFinish(const std::shared_ptr<QWDSFilePickerTask>& task) {
    if (!task || !task->fileUrl || task->fileUrl->empty()) {
        zun_showNetworkFailure();
        return;
    }
    finishUploadAvatarWithURL(*task->fileUrl);
}

void ZUNUserInfoAvatarChanger::finishUploadAvatarWithURL(const std::string& url) {
    const std::weak_ptr<ZUNUserInfoAvatarChanger> weakSelf = NSObject::self<ZUNUserInfoAvatarChanger>();
    ZUNHTTPInterfaceManager::manager()->mySpaceChangeAvatarUrl(
        url,
        [weakSelf, url](const auto&) {
            auto strong = weakSelf.lock();
            if (!strong) return;
            ZUNProgressHUD::dismiss();
            storeJPEGImage(*ZUNImageCache::sharedImageCache(), strong->avatarImage_, url);
            ZUNUserInfoManager::manager()->refresh();
        },
        [](const auto&) { zun_showNetworkFailure(); });
}
