#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "General/Media/ZUNImageZoomTransition.h"
#include "General/Web/Screenshot/ZUNInAppNotificationDefaultItem.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class NSNotification;
class UIColor;
class UIImage;
class UIImageView;
class UIView;
struct ZUNChatAddress;
class ZUNAPCAsset;
class ZUNAPCPhotoLibraryDataSourceProtocol;

// Offers a screenshot the user just took: after the system's screenshot
// notification, the next change of the photo library (within
// kLibraryChangeWindow seconds) makes the newest photo of the camera roll the
// screenshot, and the in-app banner offers it with "发游戏圈" (the game's
// forum composer, when a game code is set) and "发给好友" (an image message
// to a chat friend); a tap on the thumbnail opens it in the photo browser.
//
// The owning screen makes one manager, calls
// askToSendScreenShotToFriendOrForumWithGameId once, and switches handling on
// while it is shown (startHandlingScreenShot / stopHandlingScreenShot).
// Without photo-library access the manager stays inert for its whole life;
// it never asks for access itself.
//
// Status: 0 waiting, 1 a screenshot was taken (the library has not changed
// since), 2 the library changed after it (the offer is being made; it goes
// back to 0 once the banner is shown, and stays 2 without a photo until the
// next screenshot).
//
// Threads: main thread only. init() creates the library source on a
// background queue and finishes set-up on the main queue; library changes
// are moved to the main queue; the image for a chat message is prepared on a
// background queue.
class ZUNScreenShotManager : public NSObject, public ZUNImageZoomTransitionSource {
public:
    using Completion = std::function<void(const std::shared_ptr<ZUNAPCAsset>& asset)>;

    // A library change counts only this long after the screenshot.
    static constexpr double kLibraryChangeWindow = 5.0;
    // How long the banner shows the offer.
    static constexpr double kBannerDuration = 4.0;

    // A new manager; set-up (commonSetup) runs at once.
    static std::shared_ptr<ZUNScreenShotManager> init();
    explicit ZUNScreenShotManager(PassKey<ZUNScreenShotManager>);
    ~ZUNScreenShotManager() override;

    void commonSetup();
    void startHandlingScreenShot();
    void stopHandlingScreenShot();
    void photoLibraryChangedNotification(const NSNotification& notification);
    // The Photos library's authorisation (from system 8.0 on; below, where no
    // photo library is available, false).
    static bool hasAuthorizedPhotoLibrary();
    void activateNotification();
    void screenShotHasTaken();
    void askToSendScreenShotToFriendOrForumWithGameId(const std::optional<std::string>& gameId);

    std::shared_ptr<ZUNInAppNotificationDefaultItem> inAppNotificationItemForScreenShot(
        const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::optional<std::string>& gameId);
    std::shared_ptr<UIView> inAppNotificationDisplayViewForScreenShot(const std::shared_ptr<ZUNAPCAsset>& screenShot);
    // None unless the game code is a non-empty text.
    std::optional<ZUNInAppNotificationDefaultItemAction> inAppNotificationItemActionForGameForumWithScreenShot(
        const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::optional<std::string>& gameId);
    ZUNInAppNotificationDefaultItemAction inAppNotificationItemActionForSendingScreenShot(
        const std::shared_ptr<ZUNAPCAsset>& screenShot);
    void sendImageMessage(const std::shared_ptr<ZUNAPCAsset>& screenShot, const ZUNChatAddress& address);
    // The conversation's viewer reported the sent message.
    void messageViewerDidAddMessage();

    // Zoom-transition source of the photo browser: the screenshot's thumbnail
    // and the banner thumbnail's place in window coordinates (the zero
    // rectangle before a banner was made). On the way back the image is none
    // once the banner shows another item.
    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override;
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json& context) override;
    CGRect imageZoomTransitionSourceImageFrame() override;
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json&) override {
        return imageZoomTransitionSourceImageFrame();
    }
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override { return nullptr; }
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return nullptr; }

    const Completion& completion() const { return completion_; }
    void setCompletion(Completion completion) { completion_ = std::move(completion); }
    const std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol>& libraryImageDataSource() const {
        return libraryImageDataSource_;
    }
    std::int64_t screenShotStatus() const { return screenShotStatus_; }
    const std::shared_ptr<NSObject>& messageViewer() const { return messageViewer_; }
    bool handleScreenShot() const { return handleScreenShot_; }
    const std::shared_ptr<ZUNAPCAsset>& screenShot() const { return screenShot_; }
    const std::shared_ptr<ZUNInAppNotificationDefaultItem>& currentNotificationItem() const {
        return currentNotificationItem_;
    }
    const std::shared_ptr<UIImageView>& screenShotImageView() const { return screenShotImageView_; }

private:
    void finishSetupWithDataSource(std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> dataSource);
    void screenShotThumbnailTapped();
    void postToGameForum(const std::shared_ptr<ZUNAPCAsset>& screenShot, const std::string& gameId);
    void sendToFriend(const std::shared_ptr<ZUNAPCAsset>& screenShot);

    Completion completion_;
    std::shared_ptr<ZUNAPCPhotoLibraryDataSourceProtocol> libraryImageDataSource_;
    std::int64_t screenShotStatus_ = 0;
    double screenShotTime_ = 0;
    std::shared_ptr<NSObject> messageViewer_;
    bool handleScreenShot_ = false;
    std::shared_ptr<ZUNAPCAsset> screenShot_;
    std::shared_ptr<ZUNInAppNotificationDefaultItem> currentNotificationItem_;
    std::shared_ptr<UIImageView> screenShotImageView_;
    std::shared_ptr<NSObject> libraryChangeToken_;
    bool observing_ = false;
};
