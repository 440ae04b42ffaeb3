#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppWindowTestDelegate.h"
#include "FakeApplicationServer.h"
#include "FakeFileUploadService.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/Login/ZUNLoginUser.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Navigation/ZUNUINavigationController.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/ThirdParty/Flurry/Flurry.h"
#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "RunLoopPump.h"
#include "ScreenTesting.h"

// A logged-in user "u1" in a window with a navigation stack, the application
// server and the file-upload service as strict fakes (unrouted requests are
// refused), the microphone permission granted.
class VoiceIntroductionTest : public ApplicationServerTest {
protected:
    void SetUp() override {
        ApplicationServerTest::SetUp();
        useFileService(files, sandboxRoot() / "AppBundle", "tok-audio");
        Flurry::resetRecording();
        AVAudioSession::sharedInstance()->simulateRecordPermission(AVAudioSessionRecordPermissionGranted);
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        navigation = ZUNUINavigationController::initWithRootViewController(std::make_shared<UIViewController>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        AppWindowTestDelegate::install(window);
    }
    void TearDown() override {
        PlatformMicrophone::clearQueue();
        ApplicationServerTest::TearDown();
    }
    // The upload's steps, in order: the upload token, the file upload, the
    // profile update.
    static constexpr const char* kUploadSteps[] = {"token", "upload", "profile"};
    // Makes one step of the next upload fail once.
    void failUploadStep(const std::string& step) {
        if (step == "token") {
            server.setFailure("GET", "/filepicker/gen-token/type/audio",
                              FakeApplicationServer::Failure::ServerErrorHTML);
        } else if (step == "upload") {
            files.setFailure(FakeFileUploadService::Failure::ServerError, 1);
        } else {
            server.answer("PUT", "/user-info/audio", Json{{"status", "error"}, {"message", "失败"}});
        }
    }
    static void logIn(const Json& profile) {
        ZUNLoginManager::manager()->setCurrentUser(std::make_shared<ZUNLoginUser>("u1", "d1", "t1"));
        ZUNUserInfoManager::manager()->notifyUserInfoDidChangeWithUserInfo(ZUNUserInfoModel::modelFromJSON(profile));
    }
    // Pushes the screen right above the root (a screen left from before
    // goes) and lets it appear.
    void push(const std::shared_ptr<UIViewController>& screen) {
        navigation->popToRootViewControllerAnimated(false);
        advance(0.5);  // a transition still running ends first
        navigation->pushViewController(screen, false);
        runUntilIdle();
        window->layoutIfNeeded();
        advance(0.1);
    }
    // Moves the clock a tenth of a second at a time (spinners and
    // animations run on it) while the fakes answer (advanceUntil).
    static bool waitWithClock(const std::function<bool()>& done, double seconds = 30) {
        return advanceUntil(done, seconds);
    }
    std::vector<std::string> requestLines() const {
        std::vector<std::string> lines;
        for (const auto& request : server.requests()) lines.push_back(request.method + " " + request.path);
        return lines;
    }
    // The events of that name recorded by the usage-analytics facade.
    static std::vector<Json> flurryEvents(const std::string& name) {
        std::vector<Json> out;
        for (const auto& event : Flurry::recordedEvents()) {
            if (event.name == name) out.push_back(event.parameters ? *event.parameters : Json());
        }
        return out;
    }
    // Taps the button of that title on the front-most alert or sheet.
    static bool tapAlertButton(const std::string& title) {
        advance(0.5);
        return ::tapAlertButton(title);
    }

    FakeFileUploadService files;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUINavigationController> navigation;
};
