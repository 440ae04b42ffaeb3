#include "PlatformTest.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppHost/AppHost.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Photos/PHPhotoLibrary.h"
#include "Platform/UIKit/PlatformCamera.h"
#include "Platform/UIKit/UIImage.h"

namespace {

const std::string kCameraCommandsPhoto = ZUN_TEST_RESOURCES_DIR "/../tests/Platform/CoreImage/fixtures/astronaut.jpg";

class AppHostCameraCommands : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        AppHost::Options options;
        options.home = sandboxRoot() / "host";
        options.manualClock = true;
        host = std::make_unique<AppHost>(options);
    }
    std::string run(const std::string& line) {
        const auto result = host->commands().execute(line);
        if (result.ok) return result.message;
        // "COMMAND: WHY (usage: …)": the reason alone.
        std::string why = result.message;
        const auto name = line.substr(0, line.find(' ')) + ": ";
        if (why.rfind(name, 0) == 0) why.erase(0, name.size());
        if (const auto usage = why.rfind(" (usage: "); usage != std::string::npos) why.erase(usage);
        return "error: " + why;
    }
    std::unique_ptr<AppHost> host;
};

TEST_F(AppHostCameraCommands, ShotsWaitInFrontOfTheCameraWithTheirOrientation) {
    EXPECT_EQ(run("camera shot front " + kCameraCommandsPhoto + " right"),
              "camera front: astronaut.jpg 512x512 right, 1 waiting");
    EXPECT_EQ(run("camera shot front " + kCameraCommandsPhoto), "camera front: astronaut.jpg 512x512 up, 2 waiting");
    auto shot = PlatformCamera::takeShot(UIImagePickerControllerCameraDevice::Front, {});
    EXPECT_EQ(shot->imageOrientation(), UIImageOrientation::Right);
    EXPECT_EQ(PlatformCamera::suppliedShotCount(UIImagePickerControllerCameraDevice::Rear), 0u);

    EXPECT_EQ(run("camera shot rear /no/such/picture.jpg"),
              "error: not a PNG, JPEG or GIF picture: /no/such/picture.jpg");
    EXPECT_EQ(run("camera shot side " + kCameraCommandsPhoto), "error: expected front or rear");
    EXPECT_EQ(run("camera shot rear " + kCameraCommandsPhoto + " sideways").rfind("error: orientation must be", 0), 0u);
    EXPECT_EQ(run("camera device front absent"), "camera front: absent");
    EXPECT_FALSE(PlatformCamera::isAvailable(UIImagePickerControllerCameraDevice::Front));
}

TEST_F(AppHostCameraCommands, PermissionsAnswerTheQuestionOrSetTheChoice) {
    EXPECT_EQ(run("camera-permission grant"), "answer: granted");
    EXPECT_EQ(PlatformCamera::requestAccess(), PlatformCamera::Access::Authorized);
    EXPECT_EQ(run("camera-permission deny"), "set: denied");
    EXPECT_EQ(PlatformCamera::access(), PlatformCamera::Access::Denied);
    EXPECT_EQ(run("camera-permission maybe"), "error: expected grant or deny");

    EXPECT_EQ(run("photos"), "no access to the photo library");
    EXPECT_EQ(run("photos-permission deny"), "answer: denied");
    PHPhotoLibrary::simulateAuthorizationStatus(PHAuthorizationStatus::Denied);
    EXPECT_EQ(run("photos-permission grant"), "set: granted");
    EXPECT_EQ(run("photos"), "the library is empty");
    EXPECT_EQ(run("photos add " + kCameraCommandsPhoto), "saved astronaut.jpg, 1 in the library");
    EXPECT_EQ(run("photos"), "最近添加: 1\n相机胶卷: 1");
}

// A script names its pictures from its own folder, wherever it is played
// from.
TEST_F(AppHostCameraCommands, AScriptsPicturesAreFoundBesideIt) {
    const auto folder = sandboxRoot() / "tour";
    std::filesystem::create_directories(folder / "pictures");
    std::filesystem::copy_file(kCameraCommandsPhoto, folder / "pictures" / "shot.jpg");
    std::ofstream(folder / "tour.zun") << "photos-permission grant\ncamera shot rear pictures/shot.jpg\n"
                                          "photos add pictures/shot.jpg\n";
    AppHost::Options options;
    options.home = sandboxRoot() / "scripted";
    options.manualClock = true;
    options.script = folder / "tour.zun";
    host = std::make_unique<AppHost>(options);
    std::ifstream script(*options.script);
    std::ostringstream out;
    EXPECT_EQ(host->run(script, out), 0) << out.str();
    EXPECT_NE(out.str().find("camera rear: shot.jpg 512x512 up, 1 waiting"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("saved shot.jpg, 1 in the library"), std::string::npos) << out.str();
}

TEST_F(AppHostCameraCommands, MotionCommandsMoveTheDeviceOnTheClock) {
    auto manager = std::make_shared<CMMotionManager>();
    std::vector<double> rates;
    manager->setDeviceMotionUpdateInterval(0.25);
    manager->startDeviceMotionUpdatesToQueue(
        NSOperationQueue::mainQueue(),
        [&](std::shared_ptr<CMDeviceMotion> motion, NSErrorPtr) { rates.push_back(motion->rotationRate().y); });
    EXPECT_EQ(run("motion rotate 0 2 0 0.6"), "motion: rotating");
    host->advance(1);
    EXPECT_EQ(rates, (std::vector<double>{2, 2, 0, 0}));

    const auto file = sandboxRoot() / "samples.txt";
    std::ofstream(file) << "# seconds x y z\n0 0 1 0\n\n0.3 0 -1 0  # back\n";
    EXPECT_EQ(run("motion samples " + file.string()), "motion: 2 samples");
    host->advance(0.5);
    EXPECT_EQ(rates, (std::vector<double>{2, 2, 0, 0, 1, -1}));
    std::ofstream(file) << "0 1 2\n";
    EXPECT_EQ(run("motion samples " + file.string()), "error: samples.txt line 1: expected SECONDS X Y Z");
    EXPECT_EQ(run("motion still"), "motion: still");
    EXPECT_EQ(run("motion sensors absent"), "motion sensors: absent");
    EXPECT_FALSE(PlatformMotion::isAvailable());
}

}  // namespace
