/*
 * Drives the image picker's camera through a simulated device: access, cameras and supplied shots
 * are set on PlatformCamera, the picker is presented from a window's root controller, and buttons
 * are tapped by their visible text. With the system controls shown, a shot waits in review until
 * it is accepted; with them hidden, it goes straight to the delegate. Capture and access requests
 * finish only when the test runs pending work, so state is checked after runUntilIdle or advance.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "../../Support/PlatformTest.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImagePickerController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

using Device = UIImagePickerControllerCameraDevice;
using State = UIImagePickerController::PlatformCameraState;

// Records what the picker reports; dismisses it as apps do.
struct PickerTestDelegate : UIImagePickerControllerDelegate {
    std::vector<std::shared_ptr<UIImage>> picked;
    int cancels = 0;
    void imagePickerControllerDidFinishPickingMediaWithInfo(const std::shared_ptr<UIImagePickerController>& picker,
                                                            const UIImagePickerControllerMediaInfo& info) override {
        // These checks run on every delivery, in whichever test uses this delegate.
        EXPECT_EQ(info.mediaType, kUTTypeImage);
        EXPECT_EQ(info.editedImage, nullptr);
        // Unlike cancelling, a pick does not dismiss the picker, so a test can take several
        // pictures in one presentation.
        picked.push_back(info.originalImage);
        (void)picker;
    }
    void imagePickerControllerDidCancel(const std::shared_ptr<UIImagePickerController>& picker) override {
        ++cancels;
        picker->dismissViewControllerAnimated(true, nullptr);
    }
};

// Builds an image with every byte set to 200, at four bytes a pixel: 4 by 3 needs 48 bytes. The
// scale is 1, and the orientation is only attached, the pixels are not turned.
std::shared_ptr<UIImage> pickerTestShot(std::size_t width, std::size_t height, UIImageOrientation orientation) {
    std::vector<uint8_t> pixels(width * height * 4, 200);
    return UIImage::imageWithCGImage(CGImage::create(width, height, std::move(pixels)), 1, orientation);
}

class UIImagePickerControllerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>();
        root = std::make_shared<UIViewController>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        picker = std::make_shared<UIImagePickerController>();
        // This throws when no camera is available, so the fixture needs at least one at this
        // point.
        picker->setSourceType(UIImagePickerControllerSourceType::Camera);
        picker->setDelegate(delegate);
    }
    void present() {
        root->presentViewController(picker, true, nullptr);
        // The presentation is animated; moving time on lets it finish before a test looks at the
        // picker.
        advance(1);
    }
    // Taps the visible view showing the text; false when there is none.
    bool tapText(const std::string& text) {
        // Several matches also give false, so a tap is never sent to an arbitrary one of them.
        auto views = PlatformViewsShowingText(window, text);
        return views.size() == 1 && PlatformTouchSimulator::tap(views[0]);
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
    std::shared_ptr<UIImagePickerController> picker;
    // Created with the fixture, before SetUp runs, so the picker is given a non-null delegate
    // there.
    std::shared_ptr<PickerTestDelegate> delegate = std::make_shared<PickerTestDelegate>();
};

TEST_F(UIImagePickerControllerTest, TheCameraSourceFollowsTheDevicesCameras) {
    struct Case {
        bool rear, front;
        bool camera;
    };
    // Either camera alone is enough for the camera source. The last row matters beyond the loop:
    // it leaves both cameras off, which the checks after it depend on.
    const Case cases[] = {{true, true, true}, {false, true, true}, {true, false, true}, {false, false, false}};
    for (const auto& c : cases) {
        PlatformCamera::setAvailable(Device::Rear, c.rear);
        PlatformCamera::setAvailable(Device::Front, c.front);
        EXPECT_EQ(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera), c.camera);
        EXPECT_TRUE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::PhotoLibrary));
        EXPECT_EQ(UIImagePickerController::isCameraDeviceAvailable(Device::Front), c.front);
        // The rear camera has the flash; the front one has none.
        EXPECT_EQ(UIImagePickerController::isFlashAvailableForCameraDevice(Device::Rear), c.rear);
        EXPECT_FALSE(UIImagePickerController::isFlashAvailableForCameraDevice(Device::Front));
    }
    // Without a camera the camera source is refused, as on the device.
    auto another = std::make_shared<UIImagePickerController>();
    EXPECT_THROW(another->setSourceType(UIImagePickerControllerSourceType::Camera), std::invalid_argument);
    // The refused call leaves the source type as it was in the new picker.
    EXPECT_EQ(another->sourceType(), UIImagePickerControllerSourceType::PhotoLibrary);
    EXPECT_TRUE(
        UIImagePickerController::availableMediaTypesForSourceType(UIImagePickerControllerSourceType::Camera).empty());

    // A camera the device lacks cannot be chosen.
    PlatformCamera::setAvailable(Device::Rear, true);
    // Only the rear camera was switched back on, so the request for the front one is ignored
    // without an exception and the selection stays at Rear.
    picker->setCameraDevice(Device::Front);
    EXPECT_EQ(picker->cameraDevice(), Device::Rear);
}

TEST_F(UIImagePickerControllerTest, TheFrontCamerasSuppliedShotArrivesWithItsOrientation) {
    // Access is settled before presenting, so the picker can go live with no question to answer.
    PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
    auto selfie = pickerTestShot(8, 6, UIImageOrientation::LeftMirrored);
    PlatformCamera::supplyShot(Device::Front, selfie);
    picker->setCameraDevice(Device::Front);
    picker->setShowsCameraControls(false);
    auto overlay = std::make_shared<UIView>(CGRectMake(0, 0, 100, 100));
    picker->setCameraOverlayView(overlay);
    picker->setCameraViewTransform(CGAffineTransformMakeTranslation(1, 40));
    present();
    EXPECT_EQ(picker->platformCameraState(), State::Live);
    EXPECT_EQ(overlay->superview(), picker->view());
    // The last subview is drawn on top, so the overlay must come after the picker's own views.
    EXPECT_EQ(picker->view()->subviews().back(), overlay);
    // The app's own controls: no system shutter on screen.
    EXPECT_FALSE(tapText("拍照"));

    picker->takePicture();
    picker->takePicture();  // while the first is being taken: ignored
    // Taking a picture is asynchronous: nothing reaches the delegate until the pending work has
    // run.
    EXPECT_TRUE(delegate->picked.empty());
    runUntilIdle();
    ASSERT_EQ(delegate->picked.size(), 1u);
    // The supplied object itself is delivered, with no review step because the system controls are
    // hidden.
    EXPECT_EQ(delegate->picked[0], selfie);
    EXPECT_EQ(delegate->picked[0]->imageOrientation(), UIImageOrientation::LeftMirrored);
    // A supplied shot is used up by the capture that returns it.
    EXPECT_EQ(PlatformCamera::suppliedShotCount(Device::Front), 0u);

    // Nothing supplied any more: the camera photographs its grey frame.
    picker->takePicture();
    runUntilIdle();
    ASSERT_EQ(delegate->picked.size(), 2u);
    EXPECT_EQ(delegate->picked[1]->pixelSize().width, 640);
    EXPECT_EQ(delegate->picked[1]->imageOrientation(), UIImageOrientation::Right);
    const auto shots = PlatformCamera::shotsTaken();
    // Three calls to takePicture gave two shots, because the one made during a capture is not
    // recorded.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].device, Device::Front);
    EXPECT_FALSE(shots[0].flashFired);
}

TEST_F(UIImagePickerControllerTest, TheSystemControlsReviewEachShotBeforeUsingIt) {
    PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
    auto first = pickerTestShot(4, 3, UIImageOrientation::Right);
    auto second = pickerTestShot(4, 3, UIImageOrientation::Up);
    // Supplied shots are handed out in the order given, so the first capture gets first and the
    // retake gets second.
    PlatformCamera::supplyShot(Device::Rear, first);
    PlatformCamera::supplyShot(Device::Rear, second);
    picker->setCameraFlashMode(UIImagePickerControllerCameraFlashMode::On);
    present();

    ASSERT_TRUE(tapText("拍照"));
    runUntilIdle();
    EXPECT_EQ(picker->platformCameraState(), State::Reviewing);
    EXPECT_EQ(picker->platformReviewedImage(), first);
    EXPECT_TRUE(delegate->picked.empty());
    // Retaking drops the reviewed image without telling the delegate and returns to the live state
    // at once, with no pending work to run.
    ASSERT_TRUE(tapText("重拍"));
    EXPECT_EQ(picker->platformCameraState(), State::Live);
    ASSERT_TRUE(tapText("拍照"));
    runUntilIdle();
    ASSERT_TRUE(tapText("使用照片"));
    // The button is gone or inactive after its first tap, so one shot cannot be delivered twice.
    EXPECT_FALSE(tapText("使用照片"));
    ASSERT_EQ(delegate->picked.size(), 1u);
    EXPECT_EQ(delegate->picked[0], second);
    const auto shots = PlatformCamera::shotsTaken();
    // The log counts captures, not deliveries, so the discarded first shot is in it too.
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[1].flashFired);

    ASSERT_TRUE(tapText("取消"));
    EXPECT_EQ(delegate->cancels, 1);
    // The delegate has started an animated dismissal; the root still has to be given time to
    // complete it.
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(UIImagePickerControllerTest, WithoutCameraAccessNothingIsDelivered) {
    // The access in force beforehand, the reply given if the user is asked, and the state the
    // picker should then show.
    struct Case {
        PlatformCamera::Access choice;
        PlatformCamera::Access answer;
        State shown;
    };
    const Case cases[] = {
        {PlatformCamera::Access::Denied, PlatformCamera::Access::Authorized, State::NoAccess},
        {PlatformCamera::Access::Restricted, PlatformCamera::Access::Authorized, State::NoAccess},
        {PlatformCamera::Access::NotDetermined, PlatformCamera::Access::Denied, State::NoAccess},
        {PlatformCamera::Access::NotDetermined, PlatformCamera::Access::Authorized, State::Live},
    };
    for (const auto& c : cases) {
        PlatformCamera::setAccess(c.choice);
        PlatformCamera::setAnswer(c.answer);
        // Each case needs its own picker, presented only after the access values are set.
        auto camera = std::make_shared<UIImagePickerController>();
        camera->setSourceType(UIImagePickerControllerSourceType::Camera);
        auto listener = std::make_shared<PickerTestDelegate>();
        camera->setDelegate(listener);
        PlatformCamera::supplyShot(Device::Rear, pickerTestShot(4, 3, UIImageOrientation::Up));
        root->presentViewController(camera, false, nullptr);
        runUntilIdle();
        EXPECT_EQ(camera->platformCameraState(), c.shown);
        // The answer counts only when access was undetermined: Denied with an Authorized answer
        // stays Denied, while NotDetermined with the same answer becomes Authorized.
        EXPECT_EQ(PlatformCamera::access(), c.choice == PlatformCamera::Access::NotDetermined ? c.answer : c.choice);
        EXPECT_EQ(PlatformViewsShowingText(window, "此应用程序没有权限访问您的相机。").size(),
                  c.shown == State::NoAccess ? 1u : 0u);

        // Both ways of triggering a capture are tried. The tap's result is not checked, since the
        // outcome is judged by the state and by the shots left.
        camera->takePicture();
        tapText("拍照");
        runUntilIdle();
        const bool live = c.shown == State::Live;
        EXPECT_EQ(camera->platformCameraState(), live ? State::Reviewing : State::NoAccess);
        // Without access the shot stays unused. The loop's last line drains it; otherwise the next
        // case would start with one left over and its count would be off.
        EXPECT_EQ(PlatformCamera::suppliedShotCount(Device::Rear), live ? 0u : 1u);
        EXPECT_TRUE(listener->picked.empty());
        // The review shows retake and use, not cancel.
        if (live) {
            ASSERT_TRUE(tapText("重拍"));
        }
        ASSERT_TRUE(tapText("取消"));
        // The first tap already began the dismissal, so a second is refused and the cancel count
        // stays at 1.
        EXPECT_FALSE(tapText("取消"));  // on its way out
        EXPECT_EQ(listener->cancels, 1);
        advance(1);
        EXPECT_EQ(root->presentedViewController(), nullptr);
        while (PlatformCamera::suppliedShotCount(Device::Rear) > 0) PlatformCamera::takeShot(Device::Rear, {});
    }
}

TEST_F(UIImagePickerControllerTest, ADelegateWithoutTheMethodsLetsThePickerDismissItself) {
    PlatformCamera::setAccess(PlatformCamera::Access::Authorized);
    // The base delegate overrides nothing, so its default handling of a finished pick is what runs
    // here.
    auto silent = std::make_shared<UIImagePickerControllerDelegate>();
    picker->setDelegate(silent);
    // Setting the picker's delegate also sets the one held by its navigation controller base; the
    // cast gives both sides the same pointer type.
    EXPECT_EQ(std::static_pointer_cast<UINavigationControllerDelegate>(silent),
              picker->UINavigationController::delegate());
    picker->setShowsCameraControls(false);
    present();
    picker->takePicture();
    runUntilIdle();
    // The picker closes itself after the pick, and the time step lets that finish before the root
    // is checked.
    advance(1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(PlatformCamera::shotsTaken().size(), 1u);
    // Off screen the camera takes nothing.
    picker->takePicture();
    runUntilIdle();
    EXPECT_EQ(PlatformCamera::shotsTaken().size(), 1u);
}

}  // namespace
