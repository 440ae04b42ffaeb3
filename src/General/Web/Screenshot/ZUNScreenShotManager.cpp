#include "General/Web/Screenshot/ZUNScreenShotManager.h"

#include <cxxabi.h>
#include <cmath>
#include <typeinfo>

#include "General/Analytics/FlurryWrapper.h"
#include "General/Analytics/GaugewellWrapper.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Asset/ZUNAPCPhotoLibraryDataSourceProtocol.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Upload/UIImage+ZUNUpload.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "General/Router/ZUNAppEventLog.h"
#include "General/Router/ZUNScreenRegistry.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

constexpr const char* kScreenShotSentMessage = "已发送";
constexpr const char* kScreenShotOfferText = "你可能要发送的图片?";
constexpr const char* kScreenShotForumTitle = "发游戏圈";
constexpr const char* kScreenShotFriendTitle = "发给好友";

// The frontmost screen's class name for the analytics event: the name the
// screen registry made it under, else its C++ class.
std::optional<std::string> screenShotFrontmostClassName(const std::shared_ptr<UIViewController>& screen) {
    if (!screen) return std::nullopt;
    auto name = ZUNScreenRegistry::screenClassName(screen);
    if (!name.empty()) return name;
    const UIViewController& shown = *screen;
    const char* mangled = typeid(shown).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string result = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return result;
}

void screenShotLogEvent(bool hasSentToFriend, bool hasSentToGameForum) {
    const auto from = screenShotFrontmostClassName(zun_appFrontmostViewController());
    FlurryWrapper::logScreenShotFromViewController(from, hasSentToFriend, hasSentToGameForum);
    GaugewellWrapper::logScreenShotFromViewController(from, hasSentToFriend, hasSentToGameForum);
}

// The banner's content: the thumbnail square at the leading edge, centred
// vertically, and the text beside it from the thumbnail's top.
class ZUNScreenShotDisplayView : public UIView {
public:
    ZUNScreenShotDisplayView(CGRect frame, std::shared_ptr<UIImageView> imageView, std::shared_ptr<UILabel> label,
                             CGFloat side, CGFloat gap)
        : UIView(frame), imageView_(std::move(imageView)), label_(std::move(label)), side_(side), gap_(gap) {}
    void layoutSubviews() override {
        UIView::layoutSubviews();
        const CGRect box = bounds();
        imageView_->setFrame(CGRectMake(0, std::round((box.size.height - side_) / 2), side_, side_));
        const CGFloat x = side_ + gap_;
        const CGFloat width = std::max<CGFloat>(0, box.size.width - x);
        const CGSize fits = label_->sizeThatFits(CGSizeMake(width, std::numeric_limits<CGFloat>::max()));
        label_->setFrame(CGRectMake(x, imageView_->frame().origin.y, std::min(width, fits.width), fits.height));
    }

private:
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> label_;
    CGFloat side_;
    CGFloat gap_;
};

}  // namespace

ZUNScreenShotManager::ZUNScreenShotManager(PassKey<ZUNScreenShotManager>) {}

std::shared_ptr<ZUNScreenShotManager> ZUNScreenShotManager::init() {
    auto manager = std::make_shared<ZUNScreenShotManager>(PassKey<ZUNScreenShotManager>());
    manager->commonSetup();
    return manager;
}

ZUNScreenShotManager::~ZUNScreenShotManager() {
    auto center = NSNotificationCenter::defaultCenter();
    center->removeObserver(this);
    if (libraryChangeToken_) center->removeObserver(libraryChangeToken_);
    // Dropping the viewer ends its reports to this manager.
    messageViewer_.reset();
}

bool ZUNScreenShotManager::hasAuthorizedPhotoLibrary() {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) return false;
    return PHPhotoLibrary::authorizationStatus() == PHAuthorizationStatus::Authorized;
}

void ZUNScreenShotManager::commonSetup() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!hasAuthorizedPhotoLibrary()) return;
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    auto existing = libraryImageDataSource_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weakSelf, existing] {
        if (weakSelf.expired()) return;
        auto dataSource = existing;
        auto& services = ZUNScreenShotServices::shared();
        if (!dataSource && services.createDataSource) dataSource = services.createDataSource();
        if (!dataSource && !services.createDataSource) {
            ZUNAppEventLog::shared().notAvailable("event", "ZUNScreenShotManager", "photo library source");
        }
        dispatch_sync(dispatch_get_main_queue(), [weakSelf, dataSource] {
            if (auto self = weakSelf.lock()) self->finishSetupWithDataSource(dataSource);
        });
    });
}

void ZUNScreenShotManager::finishSetupWithDataSource(std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> dataSource) {
    libraryImageDataSource_ = std::move(dataSource);
    if (!libraryImageDataSource_ || observing_) return;
    observing_ = true;
    auto center = NSNotificationCenter::defaultCenter();
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    center->addObserver(
        weakSelf,
        [weakSelf](const NSNotification&) {
            if (auto self = weakSelf.lock()) self->screenShotHasTaken();
        },
        UIApplicationUserDidTakeScreenshotNotification, nullptr);
    // The source posts on the library's queue: the state lives on the main thread.
    libraryChangeToken_ = center->addObserverForName(
        ZUNAPCPhotoLibraryChangedNotification, std::dynamic_pointer_cast<NSObject>(libraryImageDataSource_),
        [](std::function<void()> delivery) { dispatch_async(dispatch_get_main_queue(), std::move(delivery)); },
        [weakSelf](const NSNotification& notification) {
            if (auto self = weakSelf.lock()) self->photoLibraryChangedNotification(notification);
        });
    screenShotStatus_ = 0;
    startHandlingScreenShot();
}

void ZUNScreenShotManager::startHandlingScreenShot() {
    ZUN_ASSERT_MAIN_THREAD();
    handleScreenShot_ = true;
}

void ZUNScreenShotManager::stopHandlingScreenShot() {
    ZUN_ASSERT_MAIN_THREAD();
    handleScreenShot_ = false;
}

void ZUNScreenShotManager::screenShotHasTaken() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!handleScreenShot_) return;
    screenShotLogEvent(false, false);
    screenShotStatus_ = 1;
    screenShotTime_ = PlatformClock::now();
}

void ZUNScreenShotManager::photoLibraryChangedNotification(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!handleScreenShot_ || screenShotStatus_ != 1) return;
    // A change long after the screenshot is some other photo: the screenshot
    // was never saved (or was saved while nobody listened).
    if (PlatformClock::now() - screenShotTime_ > kLibraryChangeWindow) {
        screenShotStatus_ = 0;
        return;
    }
    screenShotStatus_ = 2;
    activateNotification();
}

void ZUNScreenShotManager::activateNotification() {
    ZUN_ASSERT_MAIN_THREAD();
    if (screenShotStatus_ != 2 || !libraryImageDataSource_) return;
    const long album = libraryImageDataSource_->defaultAssetsGroupIndex();
    auto asset = libraryImageDataSource_->getAssetAtGroupIndex(album, 0);
    screenShot_ = asset;
    if (completion_) completion_(asset);
}

void ZUNScreenShotManager::askToSendScreenShotToFriendOrForumWithGameId(const std::optional<std::string>& gameId) {
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    completion_ = [weakSelf, gameId](const std::shared_ptr<ZUNAPCAsset>& asset) {
        if (!asset) return;
        dispatch_async(dispatch_get_main_queue(), [weakSelf, gameId, asset] {
            auto self = weakSelf.lock();
            if (!self) return;
            self->currentNotificationItem_ = self->inAppNotificationItemForScreenShot(asset, gameId);
            self->screenShotStatus_ = 0;
            auto& services = ZUNScreenShotServices::shared();
            if (!services.showNotification) {
                ZUNProgressHUD::showErrorWithStatus(std::string(ZUNScreenShotBannerNotAvailable));
                return;
            }
            services.showNotification(self->currentNotificationItem_);
        });
    };
}

std::shared_ptr<ZUNInAppNotificationDefaultItem> ZUNScreenShotManager::inAppNotificationItemForScreenShot(
    const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::optional<std::string>& gameId) {
    auto item = std::make_shared<ZUNInAppNotificationDefaultItem>();
    if (auto forum = inAppNotificationItemActionForGameForumWithScreenShot(screenShot, gameId))
        item->actions.push_back(std::move(*forum));
    item->actions.push_back(inAppNotificationItemActionForSendingScreenShot(screenShot));
    item->displayView = inAppNotificationDisplayViewForScreenShot(screenShot);
    item->duration = kBannerDuration;
    item->needAlertSound = false;
    return item;
}

std::shared_ptr<UIView> ZUNScreenShotManager::inAppNotificationDisplayViewForScreenShot(
    const std::shared_ptr<ZUNAPCAsset>& screenShot) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat side = std::round(width * 90 / 720);
    const CGFloat gap = std::round(width * 16 / 720);

    auto imageView = std::make_shared<UIImageView>(screenShot ? screenShot->thumbnail() : nullptr);
    imageView->setContentMode(UIViewContentModeScaleAspectFill);
    imageView->setClipsToBounds(true);
    imageView->setUserInteractionEnabled(true);
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    imageView->addGestureRecognizer(
        std::make_shared<UITapGestureRecognizer>(nullptr, [weakSelf](const std::shared_ptr<UIGestureRecognizer>&) {
            if (auto self = weakSelf.lock()) self->screenShotThumbnailTapped();
        }));
    screenShotImageView_ = imageView;

    auto label = std::make_shared<UILabel>();
    label->setText(std::string(kScreenShotOfferText));
    label->setNumberOfLines(2);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    label->setTextColor(sheet->colorOfLighterText());
    label->setFont(sheet->fontOfH3());

    auto container =
        std::make_shared<ZUNScreenShotDisplayView>(CGRectMake(0, 0, width, 0), imageView, label, side, gap);
    container->addSubview(imageView);
    container->addSubview(label);
    container->setNeedsLayout();
    return container;
}

void ZUNScreenShotManager::screenShotThumbnailTapped() {
    auto& services = ZUNScreenShotServices::shared();
    if (services.cancleAutoDismiss) services.cancleAutoDismiss();
    if (!services.presentPhotoBrowser) {
        ZUNProgressHUD::showErrorWithStatus(std::string(ZUNScreenShotPhotoBrowserNotAvailable));
        return;
    }
    auto from = zun_appFrontmostViewController();
    if (!from || !screenShot_) return;
    services.presentPhotoBrowser(screenShot_, from, self<ZUNScreenShotManager>());
}

std::optional<ZUNInAppNotificationDefaultItemAction>
ZUNScreenShotManager::inAppNotificationItemActionForGameForumWithScreenShot(
    const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::optional<std::string>& gameId) {
    if (!gameId || gameId->empty()) return std::nullopt;
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    return ZUNInAppNotificationDefaultItemAction{kScreenShotForumTitle, [weakSelf, screenShot, game = *gameId] {
                                                     if (auto self = weakSelf.lock())
                                                         self->postToGameForum(screenShot, game);
                                                 }};
}

void ZUNScreenShotManager::postToGameForum(const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::string& gameId) {
    screenShotLogEvent(false, true);
    auto from = zun_appFrontmostViewController();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [screenShot, gameId] {
            auto& services = ZUNScreenShotServices::shared();
            if (!services.makeGameForumPostComposer) {
                ZUNProgressHUD::showErrorWithStatus(std::string(ZUNScreenShotForumComposerNotAvailable));
                return;
            }
            auto composer = services.makeGameForumPostComposer(
                gameId, {ZUNImageUploader::initWithAsset(screenShot)},
                [](const std::shared_ptr<ZUNScreenShotPostUploader>& uploader) {
                    if (!uploader) return;
                    uploader->setSaveToDatabaseWhenFailure(true);
                    uploader->setSuccess(
                        [] { ZUNProgressHUD::showSuccessWithStatus(std::string(kScreenShotSentMessage)); });
                    uploader->upload();
                });
            auto presenter = zun_appFrontmostViewController();
            if (!composer || !presenter) return;
            presenter->presentViewController(ZUNUINavigationController::initWithRootViewController(composer), true,
                                             nullptr);
        },
        from);
}

ZUNInAppNotificationDefaultItemAction ZUNScreenShotManager::inAppNotificationItemActionForSendingScreenShot(
    const std::shared_ptr<ZUNAPCAsset>& screenShot) {
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    return {kScreenShotFriendTitle, [weakSelf, screenShot] {
                if (auto self = weakSelf.lock()) self->sendToFriend(screenShot);
            }};
}

void ZUNScreenShotManager::sendToFriend(const std::shared_ptr<ZUNAPCAsset>& screenShot) {
    screenShotLogEvent(true, false);
    std::weak_ptr<ZUNScreenShotManager> weakSelf = self<ZUNScreenShotManager>();
    ZUNLoginManager::manager()->checkLoginBeforeExecuteBlock(
        [weakSelf, screenShot] {
            auto& shareServices = ZUNShareServices::shared();
            if (!shareServices.pickFriend) {
                ZUNProgressHUD::showErrorWithStatus(std::string(ZUNShareFriendPickerNotAvailable));
                return;
            }
            auto from = zun_appFrontmostViewController();
            if (!from) return;
            shareServices.pickFriend(from, [weakSelf, screenShot](std::shared_ptr<ZUNUserInfoModel> chosenFriend) {
                auto self = weakSelf.lock();
                if (!self || !chosenFriend || !chosenFriend->userId || chosenFriend->userId->empty()) return;
                auto& services = ZUNScreenShotServices::shared();
                if (!services.createMessageViewer || !services.sendImage) {
                    ZUNProgressHUD::showErrorWithStatus(std::string(ZUNScreenShotChatImageNotAvailable));
                    return;
                }
                const auto& domainName = ZUNShareServices::shared().chatDomainName;
                const ZUNChatAddress address{*chosenFriend->userId, domainName ? domainName() : ""};
                std::weak_ptr<ZUNScreenShotManager> viewerOwner = self;
                self->messageViewer_ = services.createMessageViewer(address, 1, [viewerOwner] {
                    if (auto owner = viewerOwner.lock()) owner->messageViewerDidAddMessage();
                });
                self->sendImageMessage(screenShot, address);
            });
        },
        zun_appFrontmostViewController());
}

void ZUNScreenShotManager::sendImageMessage(const std::shared_ptr<ZUNAPCAsset>& screenShot,
                                            const ZUNChatAddress& address) {
    if (!screenShot) return;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [screenShot, address] {
        auto image = zun_suitableImageToBeUploaded(screenShot->fullResolutionImage());
        dispatch_async(dispatch_get_main_queue(), [image, address] {
            auto& services = ZUNScreenShotServices::shared();
            if (!services.sendImage) {
                ZUNProgressHUD::showErrorWithStatus(std::string(ZUNScreenShotChatImageNotAvailable));
                return;
            }
            if (image) services.sendImage(image, address);
        });
    });
}

void ZUNScreenShotManager::messageViewerDidAddMessage() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNProgressHUD::showSuccessWithStatus(std::string(kScreenShotSentMessage));
}

std::shared_ptr<UIImage> ZUNScreenShotManager::imageZoomTransitionSourceImage() {
    return screenShot_ ? screenShot_->thumbnail() : nullptr;
}

std::shared_ptr<UIImage> ZUNScreenShotManager::imageZoomTransitionSourceImageForContext(const Json&) {
    const auto& current = ZUNScreenShotServices::shared().currentNotificationItem;
    if (!current || !currentNotificationItem_ || current() != currentNotificationItem_) return nullptr;
    return imageZoomTransitionSourceImage();
}

CGRect ZUNScreenShotManager::imageZoomTransitionSourceImageFrame() {
    if (!screenShotImageView_) return CGRectZero;
    return screenShotImageView_->convertRect(screenShotImageView_->bounds(), nullptr);
}
