#include <gtest/gtest.h>

#include "General/Controls/ZUNEasyHitButton.h"
#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UILongPressGestureRecognizer.h"
#include "Platform/UIKit/UIScreenEdgePanGestureRecognizer.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceCircleWaveView.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchView.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoicePlayedViewController.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNMySpaceVoiceViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "VoiceRecorderTestSupport.h"

namespace {

const Json kNoVoice{{"_id", "u1"}, {"nickname", "我"}};

class ZUNMySpaceVoiceRecorderTest : public VoiceIntroductionTest {
protected:
    void SetUp() override {
        VoiceIntroductionTest::SetUp();
        logIn(kNoVoice);
    }
    void open() {
        screen = std::make_shared<ZUNMySpaceVoiceViewController>();
        push(screen);
    }
    CGPoint recordButtonCentre() const {
        const auto button = screen->recordGestureImageView();
        const CGRect bounds = button->bounds();
        return button->convertPoint(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)), nullptr);
    }
    // Puts the finger on the record button; the press begins on the next
    // turn of the run loop.
    void pressDown() {
        touch = std::make_unique<PlatformTouchSimulator>(window);
        start = recordButtonCentre();
        hit = touch->down(start);
        advance(0.0);
    }
    void moveUp(double travel) { touch->move(CGPointMake(start.x, start.y - travel)); }
    // Lifts the finger and waits until the take was judged.
    void release() {
        touch->up();
        touch.reset();
        settle();
    }
    void settle() {
        ASSERT_TRUE(runUntil([&] { return screen->view()->isUserInteractionEnabled(); }));
        runUntilIdle();
    }
    // A press held for seconds of fed sound, released after moving travel
    // points up.
    void record(double seconds, double travel = 0) {
        ASSERT_TRUE(PlatformMicrophone::feedTone(440, seconds + 1, -6));
        pressDown();
        ASSERT_EQ(screen->state(), 1) << "recorder " << (ZUNVoiceManager::manager()->recorder() != nullptr)
                                      << " gesture " << static_cast<long>(screen->recordGesture()->state())
                                      << " interaction " << screen->view()->isUserInteractionEnabled()
                                      << " hit the button " << (hit == screen->recordGestureImageView());
        advance(seconds);
        if (travel != 0) moveUp(travel);
        release();
    }
    bool stopwatchRed() const {
        return screen->stopwatchView()->label()->textColor()->CGColor() ==
               ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfRedTint()->CGColor();
    }
    std::shared_ptr<UIViewController> topScreen() const { return navigation->viewControllers().back(); }
    std::shared_ptr<ZUNMySpaceVoiceViewController> screen;
    std::unique_ptr<PlatformTouchSimulator> touch;
    CGPoint start{};
    std::shared_ptr<UIView> hit;
};

TEST_F(ZUNMySpaceVoiceRecorderTest, OpensEmptyWithoutAVoiceAndOnTheListenersWithOne) {
    open();
    EXPECT_EQ(screen->title(), std::optional<std::string>("录音"));
    EXPECT_EQ(screen->state(), 0);
    EXPECT_EQ(screen->recordBuddyLabel()->text(), std::optional<std::string>("按住进行录音"));
    EXPECT_EQ(screen->recordGestureImageView()->alpha(), 1);
    EXPECT_EQ(screen->playedViewController()->view()->alpha(), 0);
    EXPECT_EQ(screen->retryPlayDoneButtonContainer()->alpha(), 0);
    EXPECT_EQ(flurryEvents("PV_MY_VOICE").size(), 1u);

    server.answer("GET", "/user-info/audio/play-records/",
                  Json{{"status", "ok"}, {"count", 0}, {"records", Json::array()}});
    logIn(Json{{"_id", "u1"}, {"audio", {{"url", "http://127.0.0.1:1/v.mp4"}, {"duration", 4.2}}}});
    open();
    EXPECT_EQ(screen->state(), 4);
    EXPECT_EQ(screen->playedViewController()->view()->alpha(), 1);
    EXPECT_EQ(screen->recordGestureImageView()->alpha(), 0);
    EXPECT_EQ(screen->recordWaveView()->alpha(), 0);
    EXPECT_TRUE(screen->canGoBackWithoutConfirmed());
    // Back leaves without a question there.
    screen->goBackButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.5);
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    EXPECT_EQ(topScreen(), navigation->viewControllers().front());
}

TEST_F(ZUNMySpaceVoiceRecorderTest, ReleasingSixtyPointsUpThrowsTheTakeAway) {
    struct Case {
        double travel;
        long state;  // after the release
    };
    for (const Case c : {Case{60.0, 0}, Case{59.9, 3}, Case{0, 3}}) {
        SCOPED_TRACE(c.travel);
        open();
        record(2, c.travel);
        EXPECT_EQ(screen->state(), c.state);
        EXPECT_EQ(screen->voice().has_value(), c.state == 3);
    }
}

TEST_F(ZUNMySpaceVoiceRecorderTest, TheFingerCrossingTheCancelLineSwitchesRecordingAndReleasing) {
    open();
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 5, -6));
    pressDown();
    ASSERT_EQ(screen->state(), 1);
    EXPECT_FALSE(screen->goBackButton()->isEnabled());
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
    EXPECT_EQ(screen->recordBuddyLabel()->text(), std::optional<std::string>("上滑取消录音"));
    advance(0.5);
    const std::pair<double, long> moves[] = {{30, 1}, {60, 2}, {90, 2}, {59, 1}, {10, 1}, {61, 2}};
    for (const auto& [travel, state] : moves) {
        moveUp(travel);
        EXPECT_EQ(screen->state(), state) << travel;
        advance(0.1);
    }
    EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("松手取消录音"));
    moveUp(20);
    advance(0.5);
    // The hint hidden while releasing is back.
    EXPECT_EQ(screen->recordBuddyLabel()->alpha(), 1);
    EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("正在录音..."));
    release();
    EXPECT_EQ(screen->state(), 3);
}

TEST_F(ZUNMySpaceVoiceRecorderTest, ATakeShorterThanASecondIsRefused) {
    struct Case {
        double hold;
        long state;
    };
    ZUNProgressHUD::sharedView();
    for (const Case c : {Case{0.99, 0}, Case{1.0, 3}}) {
        SCOPED_TRACE(c.hold);
        open();
        record(c.hold);
        EXPECT_EQ(screen->state(), c.state);
        if (c.state == 0) {
            EXPECT_EQ(ZUNProgressHUD::sharedView()->statusLabel()->text(), std::optional<std::string>("录音时间太短"));
            EXPECT_FALSE(screen->voice().has_value());
        } else {
            EXPECT_GE(screen->duration(), 1.0);
            EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("录音完成"));
            const auto logged = flurryEvents("MY_VOICE_RECORDING");
            ASSERT_EQ(logged.size(), 1u);
            EXPECT_EQ(logged[0]["upload"], 0);
        }
    }
}

TEST_F(ZUNMySpaceVoiceRecorderTest, ARecordingStopsByItselfAtSixtyAndAHalfSecondsAndBlinksFromSecondFiftyFive) {
    open();
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 62, -6));
    pressDown();
    std::vector<std::string> blinks;
    bool wasRed = false;
    while (screen->state() == 1 || screen->state() == 2) {
        advance(0.05);
        if (stopwatchRed() && !wasRed) blinks.push_back(*screen->stopwatchView()->label()->text());
        wasRed = stopwatchRed();
        // Above the cancel line for the last second: the limit still keeps the take.
        if (screen->state() == 1 && screen->stopwatchView()->time() >= 59.5) moveUp(80);
        ASSERT_LT(screen->stopwatchView()->time(), 61);
    }
    EXPECT_EQ(blinks, (std::vector<std::string>{"00:55", "00:56", "00:57", "00:58", "00:59", "01:00"}));
    settle();
    EXPECT_EQ(screen->state(), 3);
    EXPECT_NEAR(screen->duration(), 60.5, 0.06);
    EXPECT_EQ(screen->stopwatchView()->label()->text(), std::optional<std::string>("01:00"));
    // Lifting the finger afterwards does nothing.
    touch->up();
    touch.reset();
    advance(0.5);
    EXPECT_EQ(screen->state(), 3);
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());

    // Listening to the take never blinks.
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(ZUNVoiceManager::manager()->isPlaying());
    EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>(""));
    advance(54);
    for (int i = 0; i < 140; ++i) {
        advance(0.05);
        EXPECT_FALSE(stopwatchRed()) << screen->stopwatchView()->time();
    }
    EXPECT_FALSE(ZUNVoiceManager::manager()->isPlaying());
    EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("录音完成"));
}

TEST_F(ZUNMySpaceVoiceRecorderTest, TheFirstPressOnlyAsksForTheMicrophone) {
    const auto session = AVAudioSession::sharedInstance();
    session->simulateRecordPermission(AVAudioSessionRecordPermissionUndetermined);
    open();
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 5, -6));
    pressDown();
    EXPECT_TRUE(session->isRecordPermissionQuestionShowing());
    EXPECT_EQ(screen->state(), 0);
    EXPECT_FALSE(ZUNVoiceManager::manager()->recorder());
    ASSERT_TRUE(session->simulateRecordPermissionAnswer(true));
    runUntilIdle();
    advance(1);
    touch->up();
    touch.reset();
    advance(0.5);
    EXPECT_EQ(screen->state(), 0);
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    // Answered: the next press records.
    record(1.5);
    EXPECT_EQ(screen->state(), 3);

    // Refused in the settings: the press shows the no-permission alert.
    session->simulateRecordPermission(AVAudioSessionRecordPermissionDenied);
    open();
    pressDown();
    EXPECT_EQ(screen->state(), 0);
    advance(0.5);
    const auto shown = PlatformAlertRecorder::shownAlerts();
    ASSERT_FALSE(shown.empty());
    const auto& alert = shown.back();
    const std::string text = alert.message.value_or("") + alert.title.value_or("");
    EXPECT_NE(text.find("没有麦克风权限。请到系统“设置-"), std::string::npos) << text;
    touch->up();
    touch.reset();
}

TEST_F(ZUNMySpaceVoiceRecorderTest, InStateThreeBackAsksAndCancellingKeepsTheTake) {
    open();
    record(2);
    ASSERT_EQ(screen->state(), 3);
    EXPECT_TRUE(screen->goBackButton()->isEnabled());
    EXPECT_FALSE(navigation->interactivePopGestureRecognizer()->isEnabled());
    screen->goBackButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.5);
    ASSERT_FALSE(PlatformAlertRecorder::visibleAlerts().empty());
    EXPECT_EQ(PlatformAlertRecorder::shownAlerts().back().title,
              std::optional<std::string>("刚才的录音将被清除，确定退出？"));
    ASSERT_TRUE(tapAlertButton("取消"));
    advance(0.5);
    EXPECT_EQ(screen->state(), 3);
    EXPECT_TRUE(screen->voice().has_value());
    EXPECT_EQ(topScreen(), screen);

    screen->goBackButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapAlertButton("退出"));
    advance(1);
    EXPECT_NE(topScreen(), screen);
    EXPECT_TRUE(navigation->interactivePopGestureRecognizer()->isEnabled());
}

TEST_F(ZUNMySpaceVoiceRecorderTest, ReRecordingWhilePlayingStopsWithoutTheStopLook) {
    open();
    record(2);
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(ZUNVoiceManager::manager()->isPlaying());
    advance(0.5);
    screen->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapAlertButton("重录"));
    advance(0.1);
    EXPECT_FALSE(ZUNVoiceManager::manager()->isPlaying());
    EXPECT_EQ(screen->state(), 0);
    EXPECT_FALSE(screen->voice().has_value());
    EXPECT_NE(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("录音完成"));
    advance(1);
    EXPECT_EQ(screen->retryPlayDoneButtonContainer()->alpha(), 0);
    EXPECT_EQ(screen->view()->subviews().front(), screen->retryPlayDoneButtonContainer());
}

TEST_F(ZUNMySpaceVoiceRecorderTest, PlayTappedWhilePlayingStopsAndShowsTheTakesLength) {
    open();
    record(3);
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(1.2);
    EXPECT_EQ(screen->stopwatchView()->label()->text(), std::optional<std::string>("00:01"));
    screen->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    advance(0.1);
    EXPECT_FALSE(ZUNVoiceManager::manager()->isPlaying());
    EXPECT_EQ(screen->stopwatchView()->label()->text(), std::optional<std::string>("00:03"));
    EXPECT_EQ(screen->stopwatchBuddyLabel()->text(), std::optional<std::string>("录音完成"));
    EXPECT_EQ(screen->state(), 3);
}

// Uploading.

class ZUNMySpaceVoiceUploadTest : public ZUNMySpaceVoiceRecorderTest {
protected:
    void SetUp() override {
        ZUNMySpaceVoiceRecorderTest::SetUp();
        server.answer("GET", "/filepicker/gen-token/type/audio", Json{{"status", "ok"}, {"token", "tok-audio"}});
        server.answer("PUT", "/user-info/audio", Json{{"status", "ok"}});
        server.answer("GET", "/shortcut/user-info/", [this](const FakeApplicationRequest&) {
            return Json{{"status", "ok"}, {"_id", "u1"}, {"audio", {{"url", uploadedURL()}, {"duration", 2}}}};
        });
        server.answer("GET", "/user-info/audio/play-records/",
                      Json{{"status", "ok"}, {"count", 0}, {"records", Json::array()}});
    }
    std::string uploadedURL() const {
        const auto urls = files.storedURLs();
        return urls.empty() ? std::string() : urls.back();
    }
    void tapDone() {
        screen->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
        ASSERT_TRUE(waitWithClock([&] {
            return topScreen() != screen || (screen->doneSpinner() == nullptr && screen->doneButton()->alpha() == 1);
        }));
    }
    std::vector<Json> uploadedLogs() const {
        std::vector<Json> out;
        for (const auto& event : flurryEvents("MY_VOICE_RECORDING")) {
            if (event["upload"] == 1) out.push_back(event);
        }
        return out;
    }
};

TEST_F(ZUNMySpaceVoiceUploadTest, ASuccessfulUploadSetsTheProfileCachesTheTakeAndLeaves) {
    open();
    record(2);
    ASSERT_EQ(screen->state(), 3);
    const NSData take = *screen->voice();
    const double duration = screen->duration();
    screen->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    // Nothing is logged as uploaded before the server has the take.
    EXPECT_TRUE(uploadedLogs().empty());
    EXPECT_FALSE(screen->playButton()->isEnabled());
    EXPECT_FALSE(screen->retryButton()->isEnabled());
    const bool left = waitWithClock([&] { return topScreen() != screen; });
    ASSERT_TRUE(left) << "uploads " << files.uploadRequestCount() << " requests " << requestLines().size() << " url "
                      << ZUNUserInfoManager::manager()->userInfo()->audioURL.has_value() << " spinner "
                      << (screen->doneSpinner() != nullptr);

    ASSERT_EQ(files.uploadCount(), 1);
    const std::string url = uploadedURL();
    EXPECT_EQ(files.storedFile(url), take);
    // The upload's calls, in order, among the screen's other requests.
    std::vector<FakeApplicationRequest> requests;
    for (const auto& request : server.requests()) {
        if (request.path == "/filepicker/gen-token/type/audio" || request.path == "/user-info/audio") {
            requests.push_back(request);
        }
    }
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body["url"], url);
    EXPECT_DOUBLE_EQ(requests[1].body["duration"].get<double>(), duration);
    EXPECT_EQ(requests[1].body["fp_auth"]["sign"], FakeFileUploadService::signatureFor(url));
    EXPECT_TRUE(requests[1].body["fp_auth"]["body"].is_string());
    EXPECT_EQ(ZUNVoiceCache::cache()->voiceFromMemoryCacheForURL(NSURL::URLWithString(url)), take);
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->audioURL, NSURL::URLWithString(url));
    EXPECT_EQ(uploadedLogs().size(), 1u);

    // The next visit opens on the listeners, and the introduction plays from
    // the cache at once.
    open();
    ASSERT_EQ(screen->state(), 4);
    screen->playedViewController()->playButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_TRUE(ZUNVoiceManager::manager()->isPlaying());
    EXPECT_FALSE(screen->playedViewController()->activityIndicatorView()->isAnimating());
}

TEST_F(ZUNMySpaceVoiceUploadTest, AFailedUploadKeepsTheTakeAndTheButtons) {
    // Each step of the upload failing once in turn.
    open();
    record(2);
    const NSData take = *screen->voice();
    for (const std::string step : kUploadSteps) {
        SCOPED_TRACE(step);
        failUploadStep(step);
        tapDone();
        EXPECT_EQ(topScreen(), screen);
        EXPECT_EQ(screen->state(), 3);
        EXPECT_EQ(screen->voice(), take);
        EXPECT_TRUE(screen->playButton()->isEnabled());
        EXPECT_TRUE(screen->retryButton()->isEnabled());
        EXPECT_EQ(screen->doneButton()->alpha(), 1);
        EXPECT_TRUE(uploadedLogs().empty());
        EXPECT_EQ(ZUNUserInfoManager::manager()->userInfo()->audioURL, std::nullopt);
        server.setFailure("GET", "/filepicker/gen-token/type/audio", FakeApplicationServer::Failure::None);
        server.answer("PUT", "/user-info/audio", Json{{"status", "ok"}});
    }
    // Done again, with everything working.
    screen->doneButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(waitWithClock([&] { return topScreen() != screen; }));
    EXPECT_EQ(uploadedLogs().size(), 1u);
}

}  // namespace

namespace {

TEST_F(ZUNMySpaceVoiceRecorderTest, AnInterruptedRecordingLosesTheTakeWithoutAMessage) {
    open();
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 5, -6));
    pressDown();
    ASSERT_EQ(screen->state(), 1);
    advance(1.5);
    AVAudioSession::sharedInstance()->simulateInterruptionBegan();
    runUntilIdle();
    advance(0.1);
    EXPECT_EQ(screen->state(), 0);
    EXPECT_FALSE(screen->voice().has_value());
    // The finger still down records nothing and lifting it cancels nothing.
    touch->up();
    touch.reset();
    advance(0.5);
    EXPECT_EQ(screen->state(), 0);
    EXPECT_TRUE(PlatformAlertRecorder::visibleAlerts().empty());
    AVAudioSession::sharedInstance()->simulateInterruptionEnded(false);
}

TEST_F(ZUNMySpaceVoiceRecorderTest, ZoomsEndAtTheIdentityAndOnlyAFinishedSlideResetsItsShift) {
    open();
    const auto view = screen->emptyContainerView();
    // Zooming out: alpha 0 and the identity once done, so a later zoom in
    // starts from its own scale.
    screen->zoomAnimateViewVisibility(view, false, true);
    EXPECT_DOUBLE_EQ(view->transform().a, 1.1);
    advance(0.5);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));
    screen->zoomAnimateViewVisibility(view, true, true);
    EXPECT_DOUBLE_EQ(view->layer()->presentationLayer()->transform().m11, 0.93);
    advance(0.5);
    EXPECT_EQ(view->alpha(), 1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));

    // A slide cut short by another animation of the same view keeps its
    // shift; a finished one drops it.
    screen->translateYAnimateViewVisibility(view, false, true);
    advance(0.2);
    screen->fadeAnimateViewVisibility(view, true);
    advance(1);
    EXPECT_DOUBLE_EQ(view->transform().ty, 10);
    screen->translateYAnimateViewVisibility(view, true, true);
    advance(1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(view->transform()));
}

TEST_F(ZUNMySpaceVoiceRecorderTest, TheRingsLieBehindEverythingAndFollowTheRecording) {
    open();
    EXPECT_EQ(screen->view()->subviews().front(), screen->recordWaveView());
    EXPECT_TRUE(screen->recordWaveView()->timer()->isPaused());
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 5, -6));
    pressDown();
    EXPECT_FALSE(screen->recordWaveView()->timer()->isPaused());
    advance(0.5);
    EXPECT_EQ(screen->recordWaveView()->alpha(), 1);
    // A -6 dBFS tone reads about -9 dB: (power + 40) / 50 of the way up.
    EXPECT_NEAR(screen->recordWaveView()->frequencyRatio(), (-9.0 + 40) / 50, 0.05);
    release();
    EXPECT_TRUE(screen->recordWaveView()->timer()->isPaused());
}

}  // namespace
