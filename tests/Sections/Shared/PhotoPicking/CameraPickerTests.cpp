#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "General/Base/Asset/ZUNAPCAsset.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Shared/PhotoPicking/View/ZUNDefaultCameraOverlayView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAPCAdaptorDefaultAfterTakePictureViewController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNAssetsPickerControllerAdaptor.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNCameraImagePickerController.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNDefaultAfterTakePictureViewController.h"

namespace {

using Overlay = ZUNDefaultCameraOverlayView;

std::shared_ptr<UIButton> titled(const std::string& title) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    return button;
}

// The text button the current place shows ("" for none), and how many text
// buttons the overlay holds in all.
std::string currentText(const Overlay& overlay) {
    const auto& inside = overlay.flashTextCurrentPlaceView()->subviews();
    if (inside.empty()) return "";
    auto button = std::dynamic_pointer_cast<UIButton>(inside.front());
    return button ? button->titleForState(UIControlStateNormal).value_or("") : "?";
}
std::size_t textButtonCount(const Overlay& overlay) {
    return overlay.flashTextCurrentPlaceView()->subviews().size() + overlay.flashTextOnPlaceView()->subviews().size() +
           overlay.flashTextOffPlaceView()->subviews().size() + overlay.flashTextAutoPlaceView()->subviews().size();
}

class CameraOverlay : public PlatformTest {
protected:
    std::shared_ptr<Overlay> withTexts() {
        auto overlay = Overlay::create();
        overlay->addFlashTextButton(titled("on"), Overlay::kFlashModeOn);
        overlay->addFlashTextButton(titled("off"), Overlay::kFlashModeOff);
        overlay->addFlashTextButton(titled("auto"), Overlay::kFlashModeAuto);
        overlay->moveFlashTextFromOriginToCurrent();
        return overlay;
    }
};

TEST_F(CameraOverlay, BarsFollowTheScreen) {
    struct Case {
        CGFloat width, height;
        double offset, top, bottom;
    };
    const Case cases[] = {
        // Too little room above the preview: the top bar lies over it.
        {320, 480, 0, 40, 80},
        {320, 568, 47.111111, 47.111111, 94.222222},
        {375, 667, 55.666667, 55.666667, 111.333333},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        PlatformDevice::setScreen(CGSizeMake(c.width, c.height), 2);
        // Another frame changes nothing: the bars follow the screen.
        auto overlay = Overlay::initWithFrame(CGRectMake(0, 0, 100, 100));
        EXPECT_NEAR(overlay->requireCameraViewOffset(), c.offset, 1e-5);
        EXPECT_NEAR(overlay->topBar()->frame().size.height, c.top, 1e-5);
        EXPECT_NEAR(overlay->bottomBar()->frame().size.height, c.bottom, 1e-5);
        EXPECT_NEAR(overlay->bottomBar()->frame().origin.y, c.height - c.bottom, 1e-5);
        EXPECT_EQ(overlay->bottomBar()->frame().size.width, c.width);
        // The shutter in the middle of the bottom bar, front/rear at the
        // right of the top bar, the chooser row from the left.
        EXPECT_NEAR(CGRectGetMidX(overlay->takePicturePlaceView()->frame()), c.width / 2, 1e-9);
        EXPECT_NEAR(CGRectGetMidY(overlay->takePicturePlaceView()->frame()),
                    CGRectGetMidY(overlay->bottomBar()->frame()), 1e-9);
        EXPECT_NEAR(CGRectGetMaxX(overlay->switchCameraDevicePlaceView()->frame()), c.width - 16, 1e-9);
        EXPECT_EQ(overlay->flashTextOnPlaceView()->frame().origin.x, 46 + 40 + 33);
        EXPECT_EQ(overlay->flashTextOffPlaceView()->frame().origin.x, 46 + 2 * (40 + 33));
        EXPECT_TRUE(CGRectEqualToRect(overlay->flashTextCurrentPlaceView()->frame(),
                                      overlay->flashTextAutoPlaceView()->frame()));
        // The home places start hidden.
        EXPECT_TRUE(overlay->flashTextOnPlaceView()->isHidden());
        EXPECT_FALSE(overlay->flashTextCurrentPlaceView()->isHidden());
    }
}

TEST_F(CameraOverlay, ButtonsFillTheirPlacesAndAnUnknownModeAddsNothing) {
    auto overlay = Overlay::create();
    auto shutter = titled("shutter");
    overlay->addTakePictureButton(shutter);
    EXPECT_EQ(shutter->superview(), overlay->takePicturePlaceView());
    EXPECT_TRUE(CGRectEqualToRect(shutter->frame(), overlay->takePicturePlaceView()->bounds()));
    auto stray = titled("stray");
    overlay->addFlashTextButton(stray, 3);
    EXPECT_EQ(stray->superview(), nullptr);
    EXPECT_EQ(textButtonCount(*overlay), 0u);
}

TEST_F(CameraOverlay, TheCurrentModeMovesItsButton) {
    auto overlay = withTexts();
    EXPECT_EQ(currentText(*overlay), "on");
    // Closed: the off button comes, the on button goes home.
    overlay->setCurrentFlashMode(Overlay::kFlashModeOff);
    EXPECT_EQ(currentText(*overlay), "off");
    EXPECT_EQ(overlay->flashTextOnPlaceView()->subviews().size(), 1u);
    // Open: only the mode changes; the closing shows the new one.
    overlay->expandFlashChosenView();
    EXPECT_TRUE(overlay->flashChosenViewHasExpanded());
    EXPECT_EQ(currentText(*overlay), "");
    EXPECT_TRUE(overlay->flashTextCurrentPlaceView()->isHidden());
    EXPECT_FALSE(overlay->flashTextOffPlaceView()->isHidden());
    overlay->setCurrentFlashMode(Overlay::kFlashModeAuto);
    EXPECT_EQ(currentText(*overlay), "");
    overlay->shrinkFlashChosenView();
    EXPECT_TRUE(overlay->flashChosenViewHasExpanded());  // until the folding ends
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(overlay->flashChosenViewHasExpanded());
    EXPECT_EQ(currentText(*overlay), "auto");
    EXPECT_TRUE(overlay->flashTextOnPlaceView()->isHidden());
    EXPECT_EQ(textButtonCount(*overlay), 3u);
}

TEST_F(CameraOverlay, QuickOpeningAndClosingKeepsOneButtonAndTheFan) {
    auto overlay = withTexts();
    const CGRect offHome = overlay->flashTextOffPlaceView()->frame();
    for (int i = 0; i < 3; ++i) {
        overlay->expandFlashChosenView();
        advance(0.1);
        overlay->shrinkFlashChosenView();
        advance(0.1);
        // A second close while the first folds.
        overlay->shrinkFlashChosenView();
        advance(0.1);
    }
    advance(1);
    runUntilIdle();
    EXPECT_FALSE(overlay->flashChosenViewHasExpanded());
    EXPECT_EQ(overlay->flashTextCurrentPlaceView()->subviews().size(), 1u);
    EXPECT_EQ(currentText(*overlay), "on");
    EXPECT_EQ(textButtonCount(*overlay), 3u);
    // The places rest at home, so the next opening fans out again.
    EXPECT_TRUE(CGRectEqualToRect(overlay->flashTextOffPlaceView()->frame(), offHome));
    overlay->expandFlashChosenView();
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(CGRectEqualToRect(overlay->flashTextOffPlaceView()->frame(), offHome));
    EXPECT_EQ(overlay->flashTextOffPlaceView()->alpha(), 1);
}

TEST_F(CameraOverlay, AHiddenFlashStaysHiddenAfterClosing) {
    auto overlay = withTexts();
    overlay->expandFlashChosenView();
    overlay->setFlashHidden(true);
    overlay->shrinkFlashChosenView();
    advance(0.3);
    runUntilIdle();
    EXPECT_TRUE(overlay->flashTextCurrentPlaceView()->isHidden());
    EXPECT_TRUE(overlay->flashImagePlaceView()->isHidden());
    overlay->setFlashHidden(false);
    EXPECT_FALSE(overlay->flashTextCurrentPlaceView()->isHidden());
}

class ConfirmScreen : public PlatformTest {};

TEST_F(ConfirmScreen, APhotoGivenEarlyShowsAndUseHandsItBack) {
    auto screen = std::make_shared<ZUNDefaultAfterTakePictureViewController>();
    auto photo = std::make_shared<UIImage>(CGSizeMake(640, 480), 1);
    std::vector<std::shared_ptr<UIImage>> used;
    int retakes = 0;
    screen->setImage(
        photo, [&](const std::shared_ptr<UIImage>& image) { used.push_back(image); }, [&] { ++retakes; });
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    auto window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setRootViewController(screen);
    window->makeKeyAndVisible();
    runUntilIdle();
    EXPECT_EQ(screen->imageView()->image(), photo);
    auto use = PlatformViewsShowingText(window, "使用照片");
    auto retake = PlatformViewsShowingText(window, "重拍");
    ASSERT_EQ(use.size(), 1u);
    ASSERT_EQ(retake.size(), 1u);
    // Both in the bottom bar, retake left, use right.
    EXPECT_LT(use[0]->convertRect(use[0]->bounds(), nullptr).origin.x, UIScreen::mainScreen()->bounds().size.width);
    EXPECT_EQ(retake[0]->convertRect(retake[0]->bounds(), nullptr).origin.x, 0);
    EXPECT_NEAR(retake[0]->convertRect(retake[0]->bounds(), nullptr).origin.y,
                UIScreen::mainScreen()->bounds().size.height - 75, 1e-9);
    ASSERT_TRUE(PlatformTouchSimulator::tap(use[0]));
    ASSERT_TRUE(PlatformTouchSimulator::tap(retake[0]));
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0], photo);
    EXPECT_EQ(retakes, 1);
    // A later photo replaces the shown one; without blocks the buttons do
    // nothing.
    auto next = std::make_shared<UIImage>(CGSizeMake(480, 640), 1);
    screen->setImage(next, nullptr, nullptr);
    EXPECT_EQ(screen->imageView()->image(), next);
    ASSERT_TRUE(PlatformTouchSimulator::tap(use[0]));
    EXPECT_EQ(used.size(), 1u);
}

// A delegate that records what the camera reports and whether the camera was
// still on screen then.
class CameraClient : public ZUNAssetsPickerControllerDelegate {
public:
    explicit CameraClient(std::shared_ptr<UIViewController> root) : root_(std::move(root)) {}
    void pickerControllerDidFinishWithAssets(ZUNBasePickerController&,
                                             const std::vector<std::shared_ptr<ZUNAPCAsset>>& assets) override {
        finished.push_back(assets);
        onScreenAtReport.push_back(root_->presentedViewController() != nullptr);
    }
    bool respondsToPickerControllerDidCancel() const override { return true; }
    void pickerControllerDidCancel(ZUNBasePickerController&) override {
        ++cancelled;
        onScreenAtReport.push_back(root_->presentedViewController() != nullptr);
    }

    std::vector<std::vector<std::shared_ptr<ZUNAPCAsset>>> finished;
    int cancelled = 0;
    std::vector<bool> onScreenAtReport;

private:
    std::shared_ptr<UIViewController> root_;
};

class CameraPicker : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
    }
    void present(const std::shared_ptr<ZUNCameraImagePickerController>& camera, unsigned long options = 0) {
        camera->delegate = client;
        camera->presentInViewController(root, options);
        settle();
    }
    void settle() { settleScreens(); }
    bool tapText(const std::string& text) {
        auto views = PlatformViewsShowingText(window, text);
        if (views.size() != 1) return false;
        const bool tapped = PlatformTouchSimulator::tap(views[0]);
        settle();
        return tapped;
    }
    std::shared_ptr<UIImage> reportedImage(std::size_t i = 0) const {
        if (client->finished.size() <= i || client->finished[i].size() != 1) return nullptr;
        return client->finished[i][0]->fullResolutionImage();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<CameraClient> client = std::make_shared<CameraClient>(root);
};

TEST_F(CameraPicker, WithoutCustomisingTheSystemControlsAndReviewAreUsed) {
    auto shot = std::make_shared<UIImage>(CGSizeMake(1280, 960), 1);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, shot);
    auto camera = ZUNCameraImagePickerController::create();
    present(camera);
    EXPECT_FALSE(camera->hasCustom());
    EXPECT_TRUE(camera->picker()->showsCameraControls());
    EXPECT_EQ(camera->picker()->cameraOverlayView(), nullptr);
    camera->picker()->takePicture();
    settle();
    ASSERT_EQ(camera->picker()->platformCameraState(), UIImagePickerController::PlatformCameraState::Reviewing);
    ASSERT_TRUE(tapText("Use Photo") || tapText("使用照片"));
    ASSERT_EQ(client->finished.size(), 1u);
    EXPECT_EQ(reportedImage(), shot);
    EXPECT_EQ(client->onScreenAtReport, std::vector<bool>{false});
}

// The default look: titled buttons in the overlay, the confirm screen after a
// shot; retake shows the next shot, use reports it; with options 0 the report
// comes after the camera has gone.
TEST_F(CameraPicker, TheDefaultOverlayAndConfirmScreen) {
    auto first = std::make_shared<UIImage>(CGSizeMake(1280, 960), 1);
    auto second = std::make_shared<UIImage>(CGSizeMake(960, 1280), 1);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, first);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, second);
    auto camera = ZUNCameraImagePickerController::create();
    camera->setFlashOnTextColor(UIColor::redColor());  // any customising setter
    ASSERT_TRUE(camera->hasCustom());
    EXPECT_NE(std::dynamic_pointer_cast<ZUNDefaultAfterTakePictureViewController>(
                  camera->customViewControllerAfterTakePicture()),
              nullptr);
    present(camera);
    EXPECT_FALSE(camera->picker()->showsCameraControls());
    auto overlay = std::dynamic_pointer_cast<Overlay>(camera->picker()->cameraOverlayView());
    ASSERT_NE(overlay, nullptr);
    const CGAffineTransform moved = camera->picker()->cameraViewTransform();
    EXPECT_EQ(moved.tx, 1);
    EXPECT_NEAR(moved.ty, overlay->requireCameraViewOffset(), 1e-9);
    // The system picker starts on auto, which the current place shows.
    EXPECT_EQ(currentText(*overlay), "自动");

    ASSERT_TRUE(tapText("拍照"));
    auto confirm = std::dynamic_pointer_cast<ZUNDefaultAfterTakePictureViewController>(
        camera->picker()->presentedViewController());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->image(), first);
    ASSERT_TRUE(tapText("重拍"));
    EXPECT_EQ(camera->picker()->presentedViewController(), nullptr);
    EXPECT_TRUE(client->finished.empty());
    ASSERT_TRUE(tapText("拍照"));
    ASSERT_EQ(confirm->image(), second);
    EXPECT_EQ(confirm->imageView()->image(), second);
    // A second "use" while the dismissals run reports nothing more.
    auto use = PlatformViewsShowingText(window, "使用照片");
    ASSERT_EQ(use.size(), 1u);
    ASSERT_TRUE(PlatformTouchSimulator::tap(use[0]));
    confirm->finish();
    runUntilIdle();
    confirm->finish();
    settle();
    ASSERT_EQ(client->finished.size(), 1u);
    EXPECT_EQ(reportedImage(), second);
    EXPECT_EQ(client->onScreenAtReport, std::vector<bool>{false});
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Dismiss options by report: 3 reports with the screens still up (the caller
// dismisses), 0 after they are gone; a none after-shot screen reports at the
// shutter.
TEST_F(CameraPicker, DismissOptionsDecideWhoDismisses) {
    struct Case {
        const char* name;
        unsigned long options;
        bool confirm;   // the default confirm screen stays
        bool cancel;    // cancel instead of a shot
        bool onScreen;  // the camera is still up at the report
    };
    const Case cases[] = {
        {"photo, options 3, no confirm", 3, false, false, true},
        {"photo, options 0, no confirm", 0, false, false, false},
        {"photo, options 3, confirm", 3, true, false, true},
        {"photo, options 1, confirm", 1, true, false, true},
        {"photo, options 2, confirm", 2, true, false, false},
        {"cancel, options 3", 3, true, true, true},
        {"cancel, options 1", 1, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        client = std::make_shared<CameraClient>(root);
        auto camera = ZUNCameraImagePickerController::create();
        if (!c.confirm) camera->setCustomViewControllerAfterTakePicture(nullptr);
        camera->setCancelButton(titled("关掉"));
        present(camera, c.options);
        if (c.cancel) {
            ASSERT_TRUE(tapText("关掉"));
            EXPECT_EQ(client->cancelled, 1);
        } else {
            ASSERT_TRUE(tapText("拍照"));
            if (c.confirm) {
                ASSERT_TRUE(tapText("使用照片"));
            }
            ASSERT_EQ(client->finished.size(), 1u);
            EXPECT_NE(reportedImage(), nullptr);
        }
        EXPECT_EQ(client->onScreenAtReport, std::vector<bool>{c.onScreen});
        // A second cancel or finish in the same presentation (a quick second
        // tap while the caller dismisses) reports nothing.
        camera->cancel();
        camera->imagePickerControllerDidFinishPickingMediaWithInfo(camera->picker(), {});
        settle();
        EXPECT_EQ(client->onScreenAtReport.size(), 1u);
        if (root->presentedViewController()) {
            root->dismissViewControllerAnimated(false, nullptr);
            settle();
        }
        // The picker let go of itself after its report.
        std::weak_ptr<ZUNCameraImagePickerController> weak = camera;
        camera.reset();
        settle();
        EXPECT_TRUE(weak.expired());
    }
}

TEST_F(CameraPicker, FlashImagesFillUntilSetThemselves) {
    auto on = std::make_shared<UIImage>(CGSizeMake(27, 24), 1);
    auto off = std::make_shared<UIImage>(CGSizeMake(27, 24), 1);
    auto camera = ZUNCameraImagePickerController::create();
    camera->setFlashOnImage(on);
    EXPECT_EQ(camera->flashOffImage(), on);
    EXPECT_EQ(camera->flashAutoImage(), on);
    camera->setFlashOffImage(off);
    EXPECT_EQ(camera->flashOffImage(), off);
    EXPECT_EQ(camera->flashOnImage(), on);
    EXPECT_EQ(camera->flashAutoImage(), on);
    // The icon shows the auto image in place of the titled default button.
    present(camera);
    EXPECT_EQ(camera->flashButton()->backgroundImageForState(UIControlStateNormal), on);
    EXPECT_EQ(camera->flashButton()->titleForState(UIControlStateNormal), std::nullopt);
}

// The flash chooser sets the system picker's mode (the next shot fires the
// flash), the icon's image and the overlay's current text; a camera without
// a flash hides the flash controls, and switching back shows the system's
// mode again; switching while the chooser is open closes it.
TEST_F(CameraPicker, FlashChooserAndCameraSwitch) {
    PlatformCamera::setHasFlash(UIImagePickerControllerCameraDevice::Front, false);
    auto onImage = std::make_shared<UIImage>(CGSizeMake(27, 24), 1);
    auto offImage = std::make_shared<UIImage>(CGSizeMake(27, 24), 1);
    auto camera = ZUNCameraImagePickerController::create();
    camera->setFlashOnImage(onImage);
    camera->setFlashOffImage(offImage);
    camera->setCustomViewControllerAfterTakePicture(nullptr);
    present(camera, 3);
    auto overlay = std::dynamic_pointer_cast<Overlay>(camera->picker()->cameraOverlayView());
    ASSERT_NE(overlay, nullptr);

    // The current text opens the chooser; "打开" picks on.
    ASSERT_TRUE(tapText("自动"));
    advance(0.3);
    EXPECT_TRUE(overlay->flashChosenViewHasExpanded());
    ASSERT_TRUE(tapText("打开"));
    advance(0.3);
    runUntilIdle();
    EXPECT_FALSE(overlay->flashChosenViewHasExpanded());
    EXPECT_EQ(camera->picker()->cameraFlashMode(), UIImagePickerControllerCameraFlashMode::On);
    EXPECT_EQ(overlay->currentFlashMode(), Overlay::kFlashModeOn);
    EXPECT_EQ(currentText(*overlay), "打开");
    EXPECT_EQ(camera->flashButton()->backgroundImageForState(UIControlStateNormal), onImage);

    // To the front camera, which has no flash, with the chooser open.
    camera->clickFlashButton();
    EXPECT_TRUE(overlay->flashChosenViewHasExpanded());
    camera->switchCameraDevice();
    advance(0.3);
    runUntilIdle();
    EXPECT_EQ(camera->picker()->cameraDevice(), UIImagePickerControllerCameraDevice::Front);
    EXPECT_FALSE(overlay->flashChosenViewHasExpanded());
    EXPECT_TRUE(overlay->flashImagePlaceView()->isHidden());
    EXPECT_TRUE(overlay->flashTextCurrentPlaceView()->isHidden());
    // And back: shown, with the system picker's mode.
    camera->switchCameraDevice();
    EXPECT_FALSE(overlay->flashImagePlaceView()->isHidden());
    EXPECT_FALSE(overlay->flashTextCurrentPlaceView()->isHidden());
    EXPECT_EQ(currentText(*overlay), "打开");

    ASSERT_TRUE(tapText("拍照"));
    const auto shots = PlatformCamera::shotsTaken();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_TRUE(shots[0].flashFired);
    EXPECT_EQ(client->finished.size(), 1u);
}

// The app's cameras: the bundle's pictures on the overlay's buttons, yellow
// flash texts, and the app's confirm screen, whose retake shows the next shot
// and whose use reports it.
TEST_F(CameraPicker, TheAppsLook) {
    auto first = std::make_shared<UIImage>(CGSizeMake(1280, 960), 1);
    auto second = std::make_shared<UIImage>(CGSizeMake(960, 1280), 1);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, first);
    PlatformCamera::supplyShot(UIImagePickerControllerCameraDevice::Rear, second);
    auto camera = ZUNAssetsPickerControllerAdaptor::cameraImagePickerController();
    ASSERT_TRUE(camera->hasCustom());
    const std::pair<std::shared_ptr<UIButton>, const char*> pictured[] = {
        {camera->takePictureButton(), "cameraTakePicture"},
        {camera->cancelButton(), "cameraClose"},
        {camera->switchCameraDeviceButton(), "cameraSwitchDevice"},
    };
    for (const auto& [button, name] : pictured) {
        SCOPED_TRACE(name);
        ASSERT_NE(UIImage::imageNamed(name), nullptr);
        EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed(name));
    }
    EXPECT_EQ(camera->takePictureButton()->backgroundImageForState(UIControlStateHighlighted),
              UIImage::imageNamed("cameraTakePictureHighlighted"));
    EXPECT_EQ(camera->flashOnImage(), UIImage::imageNamed("cameraFlashOn"));
    EXPECT_EQ(camera->flashAutoImage(), UIImage::imageNamed("cameraFlashOn"));
    EXPECT_EQ(camera->flashOffImage(), UIImage::imageNamed("cameraFlashOff"));
    ASSERT_NE(camera->flashOffImage(), nullptr);
    EXPECT_NEAR(camera->flashOnTextColor()->red(), 0xFE / 255.0, 1e-6);
    EXPECT_NEAR(camera->flashOnTextColor()->green(), 0xCB / 255.0, 1e-6);
    EXPECT_NEAR(camera->flashOnTextColor()->blue(), 0, 1e-6);
    EXPECT_NEAR(camera->flashAutoTextColor()->green(), 0xCB / 255.0, 1e-6);
    CGFloat red = 0, green = 0, blue = 0, alpha = 0;
    ASSERT_TRUE(camera->flashOffTextColor()->getRed(&red, &green, &blue, &alpha));
    EXPECT_EQ(red + green + blue, 3);

    present(camera);
    ASSERT_TRUE(PlatformTouchSimulator::tap(camera->takePictureButton()));
    settle();
    auto confirm = std::dynamic_pointer_cast<ZUNAPCAdaptorDefaultAfterTakePictureViewController>(
        camera->picker()->presentedViewController());
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->imageView()->image(), first);
    // The bar's buttons: squares inside the 75-point bar at its two ends.
    const CGRect bar = confirm->bottomBar()->frame();
    EXPECT_NEAR(bar.size.height, 75, 1e-9);
    EXPECT_NEAR(CGRectGetMaxY(bar), confirm->view()->bounds().size.height, 1e-9);
    const CGRect retakeFrame = confirm->retakeButton()->frame();
    const CGRect useFrame = confirm->useButton()->frame();
    EXPECT_NEAR(retakeFrame.origin.x, 128.0 / 9, 0.5);  // laid out on the pixel grid
    EXPECT_NEAR(retakeFrame.origin.y, 176.0 / 9, 0.5);
    EXPECT_NEAR(retakeFrame.size.width, 75 - 2 * 176.0 / 9, 0.5);
    EXPECT_NEAR(retakeFrame.size.width, retakeFrame.size.height, 1e-6);
    EXPECT_NEAR(CGRectGetMaxX(useFrame), bar.size.width - 128.0 / 9, 0.5);
    EXPECT_EQ(confirm->useButton()->backgroundImageForState(UIControlStateNormal), UIImage::imageNamed("cameraDone"));

    ASSERT_TRUE(PlatformTouchSimulator::tap(confirm->retakeButton()));
    settle();
    EXPECT_EQ(camera->picker()->presentedViewController(), nullptr);
    ASSERT_TRUE(PlatformTouchSimulator::tap(camera->takePictureButton()));
    settle();
    EXPECT_EQ(confirm->imageView()->image(), second);
    ASSERT_TRUE(PlatformTouchSimulator::tap(confirm->useButton()));
    settle();
    ASSERT_EQ(client->finished.size(), 1u);
    EXPECT_EQ(reportedImage(), second);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(CameraPicker, FrontCameraFirstWhenAsked) {
    auto camera = ZUNCameraImagePickerController::create();
    camera->defaultCameraDevice = 1;
    present(camera, 3);
    EXPECT_EQ(camera->picker()->cameraDevice(), UIImagePickerControllerCameraDevice::Front);
}

TEST_F(CameraPicker, WithoutACameraTheRunEndsAsACancel) {
    PlatformCamera::setAvailable(UIImagePickerControllerCameraDevice::Rear, false);
    PlatformCamera::setAvailable(UIImagePickerControllerCameraDevice::Front, false);
    auto camera = ZUNCameraImagePickerController::create();
    camera->setCancelButton(titled("关掉"));
    present(camera, 3);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(client->cancelled, 1);
    EXPECT_TRUE(client->finished.empty());
}

}  // namespace
