#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>

#include "App/ZUNAppComposition.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Web/Screenshot/ZUNScreenShotManager.h"
#include "General/Web/Screenshot/ZUNScreenShotServices.h"
#include "General/Web/Share/ZUNShareServices.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameForum/Composer/ZUNGameForumPostViewController.h"
#include "Sections/Shared/Media/View/ZUNImageZoomTansitionAnimator.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/Model/ZUNAPCPHLibraryAsset.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAssetBrowsable.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

class ScreenShotTestAppDelegate : public UIApplicationDelegate {
public:
    std::shared_ptr<UIWindow> window() const override { return window_; }
    std::shared_ptr<UIWindow> window_;
};

struct FakePostUploader : ZUNScreenShotPostUploader {
    void setSaveToDatabaseWhenFailure(bool save) override { saveToDatabase = save; }
    void setSuccess(std::function<void()> block) override { success = std::move(block); }
    void upload() override { ++uploads; }
    bool saveToDatabase = false;
    std::function<void()> success;
    int uploads = 0;
};

class ZUNScreenShotManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        auto delegate = std::make_shared<ScreenShotTestAppDelegate>();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        screen = std::make_shared<UIViewController>();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        delegate->window_ = window;
        UIApplication::sharedApplication()->setDelegate(delegate);
        PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
        Flurry::resetRecording();
        // The photo-library source and the photo browser, as the launch installs them.
        ZUNAppComposition::install();

        auto& services = ZUNScreenShotServices::shared();
        services.showNotification = [this](const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item) {
            banners.push_back(item);
        };
        services.currentNotificationItem = [this] { return banners.empty() ? nullptr : banners.back(); };
        services.cancleAutoDismiss = [this] { ++autoDismissCancelled; };
        auto& share = ZUNShareServices::shared();
        share.chatDomainName = [] { return std::string("chat.example.com"); };
        share.pickFriend = [this](const std::shared_ptr<UIViewController>&, ZUNShareServices::FriendPicked picked) {
            ++pickerOpened;
            picked(pickedFriend);
        };
        services.createMessageViewer = [this](const ZUNChatAddress& address, std::uint64_t capacity,
                                              std::function<void()> added) {
            viewerAccount = address.user + "@" + address.domain;
            viewerCapacity = capacity;
            messageAdded = std::move(added);
            return std::make_shared<NSObject>();
        };
        services.sendImage = [this](const std::shared_ptr<UIImage>& image, const ZUNChatAddress& address) {
            sentImages.push_back({image, address.user + "@" + address.domain});
        };
    }
    void TearDown() override {
        // The fakes capture this fixture.
        auto createDataSource = ZUNScreenShotServices::shared().createDataSource;
        ZUNScreenShotServices::shared() = ZUNScreenShotServices();
        ZUNScreenShotServices::shared().createDataSource = createDataSource;
        ZUNShareServices::shared().pickFriend = nullptr;
        PlatformTest::TearDown();
    }

    std::shared_ptr<ZUNScreenShotManager> makeManager(const std::optional<std::string>& gameId = "g10") {
        auto manager = ZUNScreenShotManager::init();
        manager->askToSendScreenShotToFriendOrForumWithGameId(gameId);
        EXPECT_TRUE(runUntil([&] { return manager->handleScreenShot(); }, 10));
        return manager;
    }
    static std::shared_ptr<UIImage> picture() { return std::make_shared<UIImage>(CGSizeMake(750, 1334), 2); }
    std::shared_ptr<PHAsset> takeScreenshot() {
        auto asset = PHPhotoLibrary::sharedPhotoLibrary()->simulateUserDidTakeScreenshot(picture());
        settleLibrary();
        return asset;
    }
    // Lets the library's change reach the source and the manager: until the
    // library's queues (changes, posters) have nothing under way.
    void settleLibrary() {
        EXPECT_TRUE(PlatformRunUntilQuiet(10));
        runUntilIdle();
    }
    static std::size_t screenShotEvents(bool toFriend, bool toForum) {
        std::size_t count = 0;
        for (const auto& event : Flurry::recordedEvents())
            if (event.name == "SCREENSHOT" && event.parameters &&
                event.parameters->value("hasSentToFriend", !toFriend) == toFriend &&
                event.parameters->value("hasSentToGameForum", !toForum) == toForum)
                ++count;
        return count;
    }
    static std::vector<std::string> titles(const std::shared_ptr<ZUNInAppNotificationDefaultItem>& item) {
        std::vector<std::string> result;
        for (const auto& action : item->actions) result.push_back(action.title);
        return result;
    }
    // A manager whose offer is on show, its content laid out in the window.
    std::shared_ptr<ZUNScreenShotManager> offerOnShow() {
        auto manager = makeManager();
        PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
        settleLibrary();
        takeScreenshot();
        EXPECT_EQ(banners.size(), 1u);
        if (banners.empty()) return manager;
        auto content = banners[0]->displayView;
        if (!content) return manager;
        content->setFrame(CGRectMake(0, 20, 375, 60));
        window->addSubview(content);
        content->layoutIfNeeded();
        return manager;
    }
    void logIn() { ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("me", "d1", "t1")); }

    struct SentImage {
        std::shared_ptr<UIImage> image;
        std::string account;
    };
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> screen;
    std::vector<std::shared_ptr<ZUNInAppNotificationDefaultItem>> banners;
    int autoDismissCancelled = 0;
    std::shared_ptr<ZUNUserInfoModel> pickedFriend;
    int pickerOpened = 0;
    std::string viewerAccount;
    std::uint64_t viewerCapacity = 0;
    std::function<void()> messageAdded;
    std::vector<SentImage> sentImages;
};

TEST_F(ZUNScreenShotManagerTest, ScreenshotThenLibraryChangeOffersTheNewestPhoto) {
    struct Case {
        std::optional<std::string> gameId;
        std::vector<std::string> buttons;
    };
    const Case cases[] = {
        {"g10", {"发游戏圈", "发给好友"}},
        {"", {"发给好友"}},
        {std::nullopt, {"发给好友"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameId.value_or("(none)"));
        banners.clear();
        Flurry::resetRecording();
        auto manager = makeManager(c.gameId);
        PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());  // an older photo
        settleLibrary();
        auto shot = takeScreenshot();

        ASSERT_EQ(banners.size(), 1u);
        EXPECT_EQ(titles(banners[0]), c.buttons);
        EXPECT_EQ(banners[0]->duration, 4.0);
        EXPECT_FALSE(banners[0]->needAlertSound);
        EXPECT_EQ(manager->currentNotificationItem(), banners[0]);
        auto offered = std::dynamic_pointer_cast<ZUNAPCPHLibraryAsset>(manager->screenShot());
        ASSERT_NE(offered, nullptr);
        EXPECT_EQ(offered->asset(), shot);
        EXPECT_EQ(manager->screenShotStatus(), 0);
        EXPECT_EQ(screenShotEvents(false, false), 1u);
    }
}

TEST_F(ZUNScreenShotManagerTest, OnlyALibraryChangeSoonAfterAScreenshotWhileHandlingMakesAnOffer) {
    auto manager = makeManager();
    auto library = PHPhotoLibrary::sharedPhotoLibrary();
    library->simulateSaveImage(picture());
    settleLibrary();

    // A new photo without a screenshot.
    library->simulateSaveImage(picture());
    settleLibrary();
    EXPECT_TRUE(banners.empty());

    // A screenshot while the screen is away, then the screen comes back and the library changes.
    manager->stopHandlingScreenShot();
    UIApplication::sharedApplication()->simulateUserDidTakeScreenshot();
    manager->startHandlingScreenShot();
    library->simulateSaveImage(picture());
    settleLibrary();
    EXPECT_TRUE(banners.empty());
    EXPECT_EQ(manager->screenShotStatus(), 0);
    EXPECT_EQ(screenShotEvents(false, false), 0u);

    // A screenshot whose picture never lands: a photo saved much later is not offered.
    UIApplication::sharedApplication()->simulateUserDidTakeScreenshot();
    advance(ZUNScreenShotManager::kLibraryChangeWindow + 1);
    library->simulateSaveImage(picture());
    settleLibrary();
    EXPECT_TRUE(banners.empty());
    EXPECT_EQ(manager->screenShotStatus(), 0);

    // Two screenshots, one change: one offer, two events.
    Flurry::resetRecording();
    UIApplication::sharedApplication()->simulateUserDidTakeScreenshot();
    takeScreenshot();
    EXPECT_EQ(banners.size(), 1u);
    EXPECT_EQ(screenShotEvents(false, false), 2u);
}

TEST_F(ZUNScreenShotManagerTest, WithoutPhotoAccessTheManagerStaysInert) {
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    auto manager = ZUNScreenShotManager::init();
    manager->askToSendScreenShotToFriendOrForumWithGameId("g10");
    runUntilIdle();
    EXPECT_FALSE(manager->handleScreenShot());
    EXPECT_EQ(manager->libraryImageDataSource(), nullptr);
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Authorized);
    takeScreenshot();
    takeScreenshot();
    EXPECT_TRUE(banners.empty());
    EXPECT_EQ(screenShotEvents(false, false), 0u);
}

TEST_F(ZUNScreenShotManagerTest, WithoutTheBannerTheOfferEndsInAVisibleNotAvailable) {
    ZUNScreenShotServices::shared().showNotification = nullptr;
    auto manager = makeManager();
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
    settleLibrary();
    takeScreenshot();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNScreenShotBannerNotAvailable));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
}

TEST_F(ZUNScreenShotManagerTest, BannerContentLaysOutTheThumbnailAndTheText) {
    auto manager = offerOnShow();
    ASSERT_EQ(banners.size(), 1u);
    auto content = banners[0]->displayView;
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->frame().size.width, 375);

    auto thumbnail = manager->screenShotImageView();
    ASSERT_NE(thumbnail, nullptr);
    // 375 × 90 / 720 = 46.875 → 47 points; 375 × 16 / 720 = 8.33 → 8.
    EXPECT_EQ(thumbnail->frame().size.width, 47);
    EXPECT_EQ(thumbnail->frame().size.height, 47);
    EXPECT_EQ(thumbnail->frame().origin.x, 0);
    EXPECT_EQ(thumbnail->frame().origin.y, 7);
    EXPECT_EQ(thumbnail->contentMode(), UIViewContentModeScaleAspectFill);
    EXPECT_TRUE(thumbnail->clipsToBounds());
    EXPECT_NE(thumbnail->image(), nullptr);
    std::shared_ptr<UILabel> label;
    for (const auto& view : content->subviews())
        if (auto found = std::dynamic_pointer_cast<UILabel>(view)) label = found;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), std::optional<std::string>("你可能要发送的图片?"));
    EXPECT_EQ(label->numberOfLines(), 2);
    EXPECT_EQ(label->frame().origin.x, 55);
    EXPECT_EQ(label->frame().origin.y, 7);
    EXPECT_LE(CGRectGetMaxX(label->frame()), 375);

    // The zoom source: the thumbnail's place in the window, the image while this item shows.
    const CGRect frame = manager->imageZoomTransitionSourceImageFrame();
    EXPECT_EQ(frame.origin.y, 27);
    EXPECT_EQ(frame.size.width, 47);
    const Json context{{ZUNPhotoBrowserViewControllerZoomTransitionIndexKey, 0}};
    EXPECT_EQ(manager->imageZoomTransitionSourceImageFrameForContext(context), frame);
    EXPECT_NE(manager->imageZoomTransitionSourceImageForContext(context), nullptr);
    EXPECT_EQ(manager->imageZoomTransitionSourcePlaceholderColor(), nullptr);
    EXPECT_EQ(manager->imageZoomTransitionSourcePlaceholderSuperview(), nullptr);

    banners.push_back(std::make_shared<ZUNInAppNotificationDefaultItem>());
    EXPECT_EQ(manager->imageZoomTransitionSourceImageForContext(context), nullptr);
    EXPECT_NE(manager->imageZoomTransitionSourceImage(), nullptr);
}

TEST_F(ZUNScreenShotManagerTest, TappingTheThumbnailZoomsTheScreenshotIntoThePhotoBrowser) {
    auto manager = offerOnShow();
    auto thumbnail = manager->screenShotImageView();
    ASSERT_NE(thumbnail, nullptr);
    const CGRect thumbnailFrame = thumbnail->convertRect(thumbnail->bounds(), nullptr);

    ASSERT_TRUE(PlatformTouchSimulator::tap(thumbnail));
    runUntilIdle();
    EXPECT_EQ(autoDismissCancelled, 1);
    auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(screen->presentedViewController());
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->photos().size(), 1u);
    auto item = std::dynamic_pointer_cast<ZUNAPCAssetBrowsable>(browser->photos()[0]);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->asset(), manager->screenShot());
    EXPECT_EQ(browser->startIndex(), 0);
    EXPECT_FALSE(browser->saveImageWhenLongPress());
    ASSERT_NE(browser->referencedTransitionDelegate(), nullptr);
    EXPECT_EQ(browser->referencedTransitionDelegate()->source.lock(), manager);
    EXPECT_EQ(manager->imageZoomTransitionSourceImageFrame(), thumbnailFrame);

    // The page shows the screenshot itself once the flight has ended.
    advance(1);
    runUntilIdle();
    EXPECT_EQ(screen->presentedViewController(), browser);
    ASSERT_TRUE(runUntil(
        [&] {
            auto image = browser->currentImage();
            return image && image->size().width * image->scale() == 750;
        },
        10));
    EXPECT_EQ(browser->currentImage()->size().height * browser->currentImage()->scale(), 1334);
    // One photo: no page number on show.
    EXPECT_EQ(browser->pageLabel()->alpha(), 0);
}

TEST_F(ZUNScreenShotManagerTest, WithoutThePhotoBrowserTheTapEndsInAVisibleNotAvailable) {
    ZUNScreenShotServices::shared().presentPhotoBrowser = nullptr;
    auto manager = offerOnShow();
    ASSERT_NE(manager->screenShotImageView(), nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(manager->screenShotImageView()));
    runUntilIdle();
    EXPECT_EQ(autoDismissCancelled, 1);
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNScreenShotPhotoBrowserNotAvailable));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Error);
}

TEST_F(ZUNScreenShotManagerTest, SendToFriendPicksAFriendAndSendsTheImage) {
    logIn();
    auto manager = makeManager();
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
    settleLibrary();
    takeScreenshot();
    ASSERT_EQ(banners.size(), 1u);
    const auto sendAction = banners[0]->actions.back();

    // The picker cancelled: nothing is sent.
    Flurry::resetRecording();
    sendAction.action();
    runUntilIdle();
    EXPECT_EQ(pickerOpened, 1);
    EXPECT_EQ(screenShotEvents(true, false), 1u);
    EXPECT_TRUE(viewerAccount.empty());

    pickedFriend = std::make_shared<ZUNUserInfoModel>();
    pickedFriend->userId = "friend1";
    sendAction.action();
    ASSERT_TRUE(runUntil([&] { return !sentImages.empty(); }, 10));
    EXPECT_EQ(viewerAccount, "friend1@chat.example.com");
    EXPECT_EQ(viewerCapacity, 1u);
    EXPECT_NE(manager->messageViewer(), nullptr);
    EXPECT_EQ(sentImages[0].account, "friend1@chat.example.com");
    ASSERT_NE(sentImages[0].image, nullptr);
    // Prepared for upload: within 1280 × 1280 pixels.
    EXPECT_LE(sentImages[0].image->size().height * sentImages[0].image->scale(), 1280);
    EXPECT_FALSE(ZUNProgressHUD::isVisible());
    ASSERT_TRUE(messageAdded);
    messageAdded();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("已发送"));
    EXPECT_EQ(ZUNProgressHUD::currentKind(), ZUNProgressHUDKind::Success);
}

TEST_F(ZUNScreenShotManagerTest, PostToForumOpensTheComposerWithThePictureAndUploadsTheSentPost) {
    logIn();
    std::string composerGame;
    std::size_t composerImages = 0;
    ZUNScreenShotServices::PostUploaderCreated uploaderCreated;
    auto composer = std::make_shared<UIViewController>();
    ZUNScreenShotServices::shared().makeGameForumPostComposer =
        [&](const std::string& gameId, std::vector<std::shared_ptr<ZUNImageUploader>> images,
            ZUNScreenShotServices::PostUploaderCreated created) {
            composerGame = gameId;
            composerImages = images.size();
            uploaderCreated = std::move(created);
            return composer;
        };
    auto manager = makeManager();
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
    settleLibrary();
    takeScreenshot();
    ASSERT_EQ(banners.size(), 1u);
    Flurry::resetRecording();
    banners[0]->actions.front().action();
    runUntilIdle();

    EXPECT_EQ(screenShotEvents(false, true), 1u);
    EXPECT_EQ(composerGame, "g10");
    EXPECT_EQ(composerImages, 1u);
    auto presented = std::dynamic_pointer_cast<UINavigationController>(screen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->topViewController(), composer);

    auto uploader = std::make_shared<FakePostUploader>();
    ASSERT_TRUE(uploaderCreated);
    uploaderCreated(uploader);
    EXPECT_TRUE(uploader->saveToDatabase);
    EXPECT_EQ(uploader->uploads, 1);
    ASSERT_TRUE(uploader->success);
    uploader->success();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::optional<std::string>("已发送"));
}

// The launch installs the forum's composer: the offer opens it with the
// screenshot as its one picture, for the game of the offer.
TEST_F(ZUNScreenShotManagerTest, PostToForumOpensTheForumComposer) {
    logIn();
    auto manager = makeManager();
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
    settleLibrary();
    takeScreenshot();
    ASSERT_EQ(banners.size(), 1u);
    banners[0]->actions.front().action();
    runUntilIdle();
    auto presented = std::dynamic_pointer_cast<UINavigationController>(screen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    auto composer = std::dynamic_pointer_cast<ZUNGameForumPostViewController>(presented->topViewController());
    ASSERT_NE(composer, nullptr);
    EXPECT_EQ(composer->gameId(), "g10");
    EXPECT_EQ(composer->images().size(), 1u);
}

TEST_F(ZUNScreenShotManagerTest, MissingComposerAndChatAreReportedNotPretended) {
    logIn();
    ZUNScreenShotServices::shared().makeGameForumPostComposer = nullptr;
    ZUNScreenShotServices::shared().sendImage = nullptr;
    pickedFriend = std::make_shared<ZUNUserInfoModel>();
    pickedFriend->userId = "friend1";
    auto manager = makeManager();
    PHPhotoLibrary::sharedPhotoLibrary()->simulateSaveImage(picture());
    settleLibrary();
    takeScreenshot();
    ASSERT_EQ(banners.size(), 1u);

    banners[0]->actions.front().action();
    runUntilIdle();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNScreenShotForumComposerNotAvailable));
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    banners[0]->actions.back().action();
    runUntilIdle();
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), std::string(ZUNScreenShotChatImageNotAvailable));
    EXPECT_TRUE(viewerAccount.empty());
}

}  // namespace
