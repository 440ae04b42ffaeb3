/*
 * Exercises the recorder, player, audio session, system sounds, microphone, WAV reader and related
 * device state against simulated hardware and a simulated clock. Sound is fed to a fake
 * microphone, time is moved with advance(), and the results are read from the recorded file, the
 * output log or delegate counters. The fixture sets up an active play-and-record session with
 * permission granted, and single tests then change that state. Some delegate calls are delivered
 * only while the run loop turns, so tests drain it before they read those counters. The session,
 * the microphone queue and the reachability state are shared, not owned by a test object.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <filesystem>

#include "../../Support/MediaFixtures.h"
#include "../../Support/PlatformTest.h"
#include "Platform/AVFoundation/AVAudioPlayer.h"
#include "Platform/AVFoundation/AVAudioRecorder.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/AudioToolbox/PlatformAudioDecoding.h"
#include "Platform/AudioToolbox/PlatformAudioOutput.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/AudioToolbox/PlatformWAV.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "Platform/MediaPlayer/MPVolumeView.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"

namespace {

// The voice clips' settings.
Json audioTestVoiceSettings() {
    // Recording tests compare against these values: the decoded file must be AAC, mono and at
    // 22050 samples a second.
    return Json{{AVSampleRateKey, 22050.0}, {AVFormatIDKey, kAudioFormatMPEG4AAC}, {AVNumberOfChannelsKey, 1}};
}

// Only counts what it is told. Nothing here resets the counters, so a test that loops has to clear
// them between rounds.
struct AudioTestRecorderDelegate : AVAudioRecorderDelegate {
    int finished = 0;
    bool finishedSuccessfully = false;
    int encodeErrors = 0;
    int interruptions = 0;
    void audioRecorderDidFinishRecording(const std::shared_ptr<AVAudioRecorder>&, bool ok) override {
        ++finished;
        finishedSuccessfully = ok;
    }
    void audioRecorderEncodeErrorDidOccur(const std::shared_ptr<AVAudioRecorder>&, const NSErrorPtr&) override {
        ++encodeErrors;
    }
    void audioRecorderBeginInterruption(const std::shared_ptr<AVAudioRecorder>&) override { ++interruptions; }
};

struct AudioTestPlayerDelegate : AVAudioPlayerDelegate {
    int finished = 0;
    int decodeErrors = 0;
    int interruptions = 0;
    // Negative until the end of playback is reported; then it holds the time on the simulated
    // clock, which can be compared with the moment of play().
    double finishedAt = -1;
    void audioPlayerDidFinishPlaying(const std::shared_ptr<AVAudioPlayer>&, bool) override {
        ++finished;
        finishedAt = PlatformClock::now();
    }
    void audioPlayerDecodeErrorDidOccur(const std::shared_ptr<AVAudioPlayer>&, const NSErrorPtr&) override {
        ++decodeErrors;
    }
    void audioPlayerBeginInterruption(const std::shared_ptr<AVAudioPlayer>&) override { ++interruptions; }
};

class AVAudioTest : public PlatformTest {
protected:
    // The category is chosen before the session is activated, and permission is granted last.
    // Tests about a refused permission or another category override this state themselves.
    void SetUp() override {
        PlatformTest::SetUp();
        session = AVAudioSession::sharedInstance();
        ASSERT_TRUE(session->setCategory(AVAudioSessionCategoryPlayAndRecord, 0x13));
        ASSERT_TRUE(session->setActive(true));
        session->simulateRecordPermission(AVAudioSessionRecordPermissionGranted);
    }
    std::string voicePath() const { return NSTemporaryDirectory() + "voice.mp4"; }
    // Every recorder writes to the same path, so a later recording takes the place of an earlier
    // one. The check is an EXPECT because ASSERT cannot be used in a function that returns a
    // value; callers may therefore get null.
    std::shared_ptr<AVAudioRecorder> makeRecorder(Json settings = audioTestVoiceSettings()) {
        NSErrorPtr error;
        auto recorder = AVAudioRecorder::initWithURL(NSURL::fileURLWithPath(voicePath()), settings, &error);
        EXPECT_TRUE(recorder) << (error ? error->localizedDescription() : "");
        if (recorder) recorder->setDelegate(recorderDelegate);
        return recorder;
    }

    std::shared_ptr<AVAudioSession> session;
    std::shared_ptr<AudioTestRecorderDelegate> recorderDelegate = std::make_shared<AudioTestRecorderDelegate>();
    std::shared_ptr<AudioTestPlayerDelegate> playerDelegate = std::make_shared<AudioTestPlayerDelegate>();
};

// A fed tone of known level and length comes back from the file at that
// length, and the meters track its level.
TEST_F(AVAudioTest, RecordsFedToneAsAACOfItsLengthWithMetersTrackingItsLevel) {
    struct Case {
        const char* name;
        double levelDBFS;
        float expectedAverage;  // RMS of a sine: its peak − 3.01 dB
        float tolerance;
    };
    // Silence reads exactly -160, the bottom of the meter's scale, so it has no tolerance. For the
    // middle case the expected value is -20 - 3.01 = -23.01.
    const Case cases[] = {
        {"silence", -INFINITY, -160.0f, 0.0f},
        {"-20 dBFS", -20.0, -23.01f, 0.5f},
        {"full scale", 0.0, -3.01f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double seconds = 2.0;
        // The tone is queued before the recorder starts and lasts exactly as long as the
        // recording, so no reading falls into the silence after it.
        ASSERT_TRUE(PlatformMicrophone::feedTone(1000, seconds, c.levelDBFS));
        auto recorder = makeRecorder();
        ASSERT_TRUE(recorder);
        recorder->setMeteringEnabled(true);
        ASSERT_TRUE(recorder->prepareToRecord());
        ASSERT_TRUE(recorder->record());
        std::vector<float> averages;
        // Forty steps of 0.05 s make 2.0 s. The small addition keeps the last step in when the
        // product is rounded slightly above 2.0.
        for (int tick = 1; tick * 0.05 <= seconds + 1e-9; ++tick) {
            advance(0.05);
            recorder->updateMeters();
            averages.push_back(recorder->averagePowerForChannel(0));
        }
        // Read while the recorder still runs, before stop().
        EXPECT_NEAR(recorder->currentTime(), seconds, 1e-6);
        recorder->stop();
        // The finish callback arrives through the run loop, so the counter is valid only after
        // this.
        runUntilIdle();
        EXPECT_EQ(recorderDelegate->finished, 1);
        EXPECT_TRUE(recorderDelegate->finishedSuccessfully);
        // The delegate is shared by the three rounds, and each expects a count of exactly one.
        recorderDelegate->finished = 0;
        for (float average : averages) EXPECT_NEAR(average, c.expectedAverage, c.tolerance);

        auto bytes = dataWithContentsOfFile(voicePath());
        ASSERT_TRUE(bytes);
        std::string why;
        auto decoded = PlatformAudioDecoding::decode(std::make_shared<const NSData>(*bytes), &why);
        ASSERT_TRUE(decoded) << why;
        EXPECT_EQ(decoded->codecName, "aac");
        EXPECT_EQ(decoded->sampleRate, 22050);
        EXPECT_EQ(decoded->channels, 1);
        EXPECT_FALSE(decoded->failedAt) << decoded->failure;
        // AAC stores 1024 samples to a frame, about 0.046 s at this rate, so the length can be off
        // by that much from padding.
        EXPECT_NEAR(decoded->decodedDuration(), seconds, 1024.0 / 22050) << "within one AAC frame";
        EXPECT_NEAR(decoded->streamDuration, seconds, 1024.0 / 22050);
        const std::size_t middle = decoded->frameCount() / 2;
        float peak = 0;
        // The peak is taken over 2205 samples from the middle, which is 0.1 s or 100 periods of
        // the 1000 Hz tone, away from the start and end of the stream. As the sound is mono, a
        // frame index is also a sample index. For -20 dBFS the expected peak is 10^(-20/20) = 0.1.
        for (std::size_t i = middle; i < middle + 2205; ++i) peak = std::max(peak, std::fabs(decoded->samples[i]));
        EXPECT_NEAR(peak, std::isinf(c.levelDBFS) ? 0.0 : std::pow(10.0, c.levelDBFS / 20), 0.1) << "AAC is lossy";
    }
}

TEST_F(AVAudioTest, InterruptionAndBackgroundEndARecordingThroughTheDelegate) {
    for (const bool background : {false, true}) {
        SCOPED_TRACE(background ? "background" : "interruption");
        auto recorder = makeRecorder();
        ASSERT_TRUE(recorder->record());
        advance(0.5);
        if (background) {
            UIApplication::sharedApplication()->simulateEnterBackground();
        } else {
            session->simulateInterruptionBegan();
        }
        EXPECT_FALSE(recorder->isRecording());
        EXPECT_EQ(recorderDelegate->interruptions, 1);
        // Both ways of being cut off take the session down with the recording, so the app has to
        // activate it again.
        EXPECT_FALSE(session->isActive());
        // Cleared for the second round, which expects one interruption of its own.
        recorderDelegate->interruptions = 0;
        if (background) {
            UIApplication::sharedApplication()->simulateEnterForeground();
        } else {
            // Activation fails while the call goes on.
            NSErrorPtr error;
            EXPECT_FALSE(session->setActive(true, &error));
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), AVAudioSessionErrorCodeInsufficientPriority);
            // While the interruption lasts, recording is refused as well as activation.
            EXPECT_FALSE(recorder->record());
            session->simulateInterruptionEnded(true);
        }
        // Also leaves the session active for the next round.
        EXPECT_TRUE(session->setActive(true));
    }
}

TEST_F(AVAudioTest, EncodeErrorStopsTheRecordingThroughTheDelegate) {
    auto recorder = makeRecorder();
    ASSERT_TRUE(recorder->prepareToRecord());
    // The file may not grow past 4 KB from here on: writing fails as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    // Past the limit the system sends SIGXFSZ, which ends the process by default. With the signal
    // ignored the write returns an error instead, and that is what the recorder has to report. The
    // file is already open by then, so it is the writing that fails and not the preparation.
    rlimit limit{4096, RLIM_INFINITY};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    ASSERT_TRUE(PlatformMicrophone::feedTone(1000, 5, -6));
    ASSERT_TRUE(recorder->record());
    advance(5);
    runUntilIdle();
    // One error is reported although the tone goes on after the failed write.
    EXPECT_EQ(recorderDelegate->encodeErrors, 1);
    EXPECT_FALSE(recorder->isRecording());
    recorder->stop();
    runUntilIdle();
    // A recording that ended with an encode error does not also report a finish, even when stop()
    // is called afterwards.
    EXPECT_EQ(recorderDelegate->finished, 0);
}

TEST_F(AVAudioTest, RecorderRefusesSettingsItCannotRecord) {
    // Each entry sets a single key, so the refusal can only come from that value: the format, a
    // rate of zero, three channels, or a rate given as text instead of a number.
    const Json refused[] = {
        Json{{AVFormatIDKey, 0x6f707573}},  // 'opus'
        Json{{AVSampleRateKey, 0}},
        Json{{AVNumberOfChannelsKey, 3}},
        Json{{AVSampleRateKey, "22050"}},
    };
    for (const Json& settings : refused) {
        SCOPED_TRACE(settings.dump());
        NSErrorPtr error;
        EXPECT_FALSE(AVAudioRecorder::initWithURL(NSURL::fileURLWithPath(voicePath()), settings, &error));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), kAudioFormatUnsupportedDataFormatError);
    }
    // A folder that does not exist: the file cannot be made.
    auto recorder = AVAudioRecorder::initWithURL(NSURL::fileURLWithPath(NSTemporaryDirectory() + "none/voice.mp4"),
                                                 audioTestVoiceSettings());
    // A bad path is not noticed when the recorder is made, unlike bad settings. It shows up only
    // when the file has to be created.
    ASSERT_TRUE(recorder);
    EXPECT_FALSE(recorder->prepareToRecord());
    EXPECT_FALSE(recorder->record());
    // A category that does not record.
    ASSERT_TRUE(session->setCategory(AVAudioSessionCategoryPlayback));
    // Making the recorder still succeeds under this category; only record() is refused.
    EXPECT_FALSE(makeRecorder()->record());
}

TEST_F(AVAudioTest, RecordPermissionIsAskedOnceAndRecordsSilenceWhenDenied) {
    // Replaces the permission granted in SetUp, since the question is shown only while the choice
    // is open.
    session->simulateRecordPermission(AVAudioSessionRecordPermissionUndetermined);
    // Atomic because the answer may be given on another thread than the one that waits for it.
    std::atomic<int> answers{0};
    std::atomic<bool> granted{true};
    session->requestRecordPermission([&](bool g) {
        granted = g;
        ++answers;
    });
    EXPECT_TRUE(session->isRecordPermissionQuestionShowing());
    EXPECT_EQ(answers, 0);
    ASSERT_TRUE(session->simulateRecordPermissionAnswer(false));
    ASSERT_TRUE(runUntil([&] { return answers == 1; }));
    EXPECT_FALSE(granted);
    EXPECT_EQ(session->recordPermission(), AVAudioSessionRecordPermissionDenied);
    // Decided: the answer comes before the call returns.
    session->requestRecordPermission([&](bool g) {
        granted = g;
        ++answers;
    });
    // Checked without waiting: a settled permission is answered inside the call, unlike the first
    // request.
    EXPECT_EQ(answers, 2);
    // No question is showing any more, so there is nothing to answer and the refusal stands.
    EXPECT_FALSE(session->simulateRecordPermissionAnswer(true));

    // The tone is at full scale, which would read about -3 dB. A reading of -160 therefore comes
    // from the refused permission, not from a quiet source. Recording itself still starts.
    ASSERT_TRUE(PlatformMicrophone::feedTone(1000, 1, 0));
    auto recorder = makeRecorder();
    recorder->setMeteringEnabled(true);
    ASSERT_TRUE(recorder->record());
    advance(0.5);
    recorder->updateMeters();
    EXPECT_EQ(recorder->averagePowerForChannel(0), -160.0f);
}

TEST_F(AVAudioTest, PlayerFinishesOnceOnTheClockAndRecordsWhatItPlayed) {
    const NSData clip = MediaFixtures::aacClip(1.0);
    NSErrorPtr error;
    auto player = AVAudioPlayer::initWithData(clip, &error);
    ASSERT_TRUE(player) << (error ? error->localizedDescription() : "");
    player->setDelegate(playerDelegate);
    // The length may differ from one second by an AAC frame, 1024 / 44100 or about 0.023 s, so
    // later checks use the player's own duration.
    EXPECT_NEAR(player->duration(), 1.0, 1024.0 / 44100);
    ASSERT_TRUE(player->prepareToPlay());
    const double start = PlatformClock::now();
    ASSERT_TRUE(player->play());
    EXPECT_TRUE(player->isPlaying());
    advance(0.4);
    EXPECT_NEAR(player->currentTime(), 0.4, 1e-6);
    player->pause();
    // The clock moves on by a second while the player is paused, and the position must not.
    advance(1.0);
    EXPECT_NEAR(player->currentTime(), 0.4, 1e-6);
    ASSERT_TRUE(player->play());
    advance(2.0);
    EXPECT_EQ(playerDelegate->finished, 1);
    // The parts add up to 0.4 s played, 1.0 s paused and the remaining duration - 0.4 s, which is
    // 1.0 + duration after the start.
    EXPECT_NEAR(playerDelegate->finishedAt - start, 1.0 + player->duration(), 1e-6);
    EXPECT_FALSE(player->isPlaying());
    // After the natural end the position goes back to the beginning.
    EXPECT_EQ(player->currentTime(), 0);
    advance(5.0);
    EXPECT_EQ(playerDelegate->finished, 1);

    const auto played = PlatformAudioOutput::played();
    // The output log has one entry for each stretch between play() and a pause or the end: 0 to
    // 0.4, then 0.4 to the end of the clip.
    ASSERT_EQ(played.size(), 2u);
    EXPECT_NEAR(played[0].mediaEnd - played[0].mediaStart, 0.4, 1e-6);
    EXPECT_NEAR(played[1].mediaStart, 0.4, 1e-6);
    EXPECT_NEAR(played[1].mediaEnd, player->duration(), 1e-6);
    // The earpiece is the output of the play-and-record category as long as no override or headset
    // changes the route.
    EXPECT_EQ(played[1].outputPort, AVAudioSessionPortBuiltInReceiver);
    // A sine's average lies 3.01 dB under its peak, so about -9.01 dB is expected; the wide
    // tolerance leaves room for the lossy codec.
    EXPECT_NEAR(played[1].averageLevel, -6 - 3.01, 1.0);
}

TEST_F(AVAudioTest, PlayerStartsAtADeviceTimeAndStopsOnInterruption) {
    auto player = AVAudioPlayer::initWithData(MediaFixtures::aacClip(1.0));
    ASSERT_TRUE(player);
    player->setDelegate(playerDelegate);
    // The start is given on the device's clock, half a second ahead. After 0.4 s nothing has
    // played, and after 0.7 s the position is 0.7 - 0.5 = 0.2.
    ASSERT_TRUE(player->playAtTime(player->deviceCurrentTime() + 0.5));
    advance(0.4);
    EXPECT_EQ(player->currentTime(), 0);
    advance(0.3);
    EXPECT_NEAR(player->currentTime(), 0.2, 1e-6);
    session->simulateInterruptionBegan();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(playerDelegate->interruptions, 1);
    advance(2);
    // Two seconds are longer than what was left of the clip, so a player that had gone on would
    // have reported its end by now.
    EXPECT_EQ(playerDelegate->finished, 0);
}

TEST_F(AVAudioTest, SoundStopsAtSuspensionAfterTheAppsBackgroundHandlers) {
    auto player = AVAudioPlayer::initWithData(MediaFixtures::aacClip(1.0));
    ASSERT_TRUE(player);
    player->setDelegate(playerDelegate);
    ASSERT_TRUE(player->play());
    bool playingInHandler = false;
    // The observer reads the player during the background notification, which comes before the
    // suspension. It refers to local variables, so it is removed before the test ends.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIApplicationDidEnterBackgroundNotification, nullptr, nullptr,
        [&](const NSNotification&) { playingInHandler = player->isPlaying(); });
    UIApplication::sharedApplication()->simulateEnterBackground();
    NSNotificationCenter::defaultCenter()->removeObserver(token);
    EXPECT_TRUE(playingInHandler) << "the app's handler still hears its sound";
    EXPECT_FALSE(player->isPlaying()) << "the suspension stops it";
    // For the delegate, suspension counts as an interruption and not as a finish.
    EXPECT_EQ(playerDelegate->interruptions, 1);
    UIApplication::sharedApplication()->simulateEnterForeground();
}

TEST_F(AVAudioTest, BrokenSoundsFailOrReportADecodeErrorNeverCrash) {
    const NSData clip = MediaFixtures::aacClip(2.0);
    ASSERT_FALSE(clip.empty());
    struct Case {
        const char* name;
        NSData bytes;
        bool opens;
    };
    // The cut file still opens because its beginning is intact; the damage is found only when
    // decoding reaches the missing part. Files without a usable header are refused at once.
    const Case cases[] = {
        {"no sound at all", dataFromString("this is not a sound file"), false},
        {"empty", NSData(), false},
        {"header destroyed", MediaFixtures::corrupted(clip, 0, 64), false},
        {"cut in half", MediaFixtures::truncated(clip, 0.5), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NSErrorPtr error;
        auto player = AVAudioPlayer::initWithData(c.bytes, &error);
        ASSERT_EQ(player != nullptr, c.opens);
        if (!player) {
            ASSERT_TRUE(error);
            EXPECT_EQ(error->code(), kAudioFileInvalidFileError);
            continue;
        }
        // A new delegate for each case keeps the counts from adding up.
        auto delegate = std::make_shared<AudioTestPlayerDelegate>();
        player->setDelegate(delegate);
        EXPECT_NEAR(player->duration(), 2.0, 0.05) << "the stream says how long it should be";
        ASSERT_TRUE(player->play());
        advance(3);
        EXPECT_EQ(delegate->decodeErrors, 1);
        EXPECT_EQ(delegate->finished, 0);
        // About half of the two seconds can be decoded, so the position must stay well short of
        // the stated length.
        EXPECT_LT(player->currentTime(), 1.5);
    }
    // Garbage in the middle of the data: whichever way it goes, one outcome and no crash.
    auto player = AVAudioPlayer::initWithData(MediaFixtures::corrupted(clip, clip.size() / 2, 2000));
    // Opening may fail here and that is accepted. If it succeeds, the sum below asks for exactly
    // one ending, a finish or a decode error, but never both or neither.
    if (player) {
        player->setDelegate(playerDelegate);
        ASSERT_TRUE(player->play());
        advance(3);
        EXPECT_EQ(playerDelegate->finished + playerDelegate->decodeErrors, 1);
    }
}

TEST_F(AVAudioTest, RouteFollowsCategoryOverrideAndHeadset) {
    // Collects the details of each route change in order, to be checked by position below.
    std::vector<Json> changes;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        AVAudioSessionRouteChangeNotification, nullptr, nullptr,
        [&](const NSNotification& note) { changes.push_back(note.userInfo()); });
    // Reads the route anew on each call, so the same expression follows every change.
    const auto outputs = [&] { return session->currentRoute().outputs.at(0).portType; };
    EXPECT_EQ(outputs(), AVAudioSessionPortBuiltInReceiver);
    EXPECT_EQ(session->currentRoute().inputs.at(0).portType, AVAudioSessionPortBuiltInMic);
    ASSERT_TRUE(session->overrideOutputAudioPort(AVAudioSessionPortOverrideSpeaker));
    EXPECT_EQ(outputs(), AVAudioSessionPortBuiltInSpeaker);
    session->simulateWiredHeadset(true);
    // A headset takes precedence over the speaker override. The override is not lost, though: once
    // the headset is pulled out, the sound returns to the speaker and not to the earpiece.
    EXPECT_EQ(outputs(), AVAudioSessionPortHeadphones);
    EXPECT_EQ(session->currentRoute().inputs.at(0).portType, AVAudioSessionPortHeadsetMic);
    session->simulateWiredHeadset(false);
    EXPECT_EQ(outputs(), AVAudioSessionPortBuiltInSpeaker);
    ASSERT_TRUE(session->overrideOutputAudioPort(AVAudioSessionPortOverrideNone));
    EXPECT_EQ(outputs(), AVAudioSessionPortBuiltInReceiver);
    // The four changes are the override, plugging in, pulling out and dropping the override. They
    // are counted before the category changes below.
    ASSERT_EQ(changes.size(), 4u);
    EXPECT_EQ(changes[0][AVAudioSessionRouteChangeReasonKey], AVAudioSessionRouteChangeReasonOverride);
    EXPECT_EQ(changes[1][AVAudioSessionRouteChangeReasonKey], AVAudioSessionRouteChangeReasonNewDeviceAvailable);
    EXPECT_EQ(changes[2][AVAudioSessionRouteChangeReasonKey], AVAudioSessionRouteChangeReasonOldDeviceUnavailable);
    // The notification carries the route from before the change, here the earpiece that was in use
    // until the speaker override.
    EXPECT_EQ(changes[0][AVAudioSessionRouteChangePreviousRouteKey]["outputs"][0], "Receiver");
    // The speaker override belongs to play-and-record only.
    ASSERT_TRUE(session->setCategory(AVAudioSessionCategoryPlayback));
    NSErrorPtr error;
    EXPECT_FALSE(session->overrideOutputAudioPort(AVAudioSessionPortOverrideSpeaker, &error));
    // The option that defaults to the speaker is refused for the same reason as the override: this
    // category does not record.
    EXPECT_FALSE(session->setCategory(AVAudioSessionCategoryPlayback, AVAudioSessionCategoryOptionDefaultToSpeaker));
    // The observer writes into a local vector, so it must be gone before the test returns.
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(AVAudioTest, VolumeViewAndSessionShareTheSystemVolume) {
    std::vector<float> seen;
    // The observer gets a value only when the volume changes, which makes the list at the end a
    // full record of the changes.
    session->addObserver("outputVolume", NSKeyValueObservingOptionNew,
                         [&](const PlatformObservedChange& change) { seen.push_back(*change.newAs<float>()); });
    session->simulateOutputVolume(0.1f);
    auto view = std::make_shared<MPVolumeView>(CGRectMake(0, 0, 200, 40));
    std::shared_ptr<UISlider> slider;
    for (const auto& sub : view->subviews()) {
        // The slider is an ordinary subview of the volume view and is found by its type.
        if (auto s = std::dynamic_pointer_cast<MPVolumeSlider>(sub)) slider = s;
    }
    ASSERT_TRUE(slider);
    EXPECT_FLOAT_EQ(slider->value(), 0.1f);
    slider->setValue(0.7f);
    EXPECT_FLOAT_EQ(session->outputVolume(), 0.1f) << "the value alone changes nothing";
    // The volume is written by the control event that a user's touch would send, so code that
    // moves the slider itself must send the event as well.
    slider->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_FLOAT_EQ(session->outputVolume(), 0.7f);
    session->simulateOutputVolume(1.5f);
    // The value 1.5 is limited to the top of the range, and the slider follows a change made
    // outside it.
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // There is no entry for the setValue call alone, only for the event after it.
    EXPECT_EQ(seen, (std::vector<float>{0.1f, 0.7f, 1.0f}));
}

TEST_F(AVAudioTest, SystemSoundsAndVibrationAreRecordedAsEvents) {
    const std::string path =
        MediaFixtures::writeFile(NSTemporaryDirectory(), "alert_sound.wav", MediaFixtures::toneWAV(880, 0.5, -6));
    SystemSoundID sound = 0;
    ASSERT_EQ(AudioServicesCreateSystemSoundID(NSURL::fileURLWithPath(path), &sound), kAudioServicesNoError);
    // Made sounds get numbers from 4096 up, which keeps them clear of the vibration's fixed 4095.
    EXPECT_GE(sound, 4096u);
    SystemSoundID untouched = 7;
    EXPECT_NE(AudioServicesCreateSystemSoundID(NSURL::fileURLWithPath(path + ".missing"), &untouched), 0);
    // On failure the output number is left as it was, so a caller must look at the returned
    // status.
    EXPECT_EQ(untouched, 7u);
    const std::string long_ =
        MediaFixtures::writeFile(NSTemporaryDirectory(), "long.wav", MediaFixtures::toneWAV(880, 31, -6, 8000));
    // System sounds may last at most 30 seconds, and this file has 31.
    EXPECT_EQ(AudioServicesCreateSystemSoundID(NSURL::fileURLWithPath(long_), &untouched),
              kAudioServicesSystemSoundExceededMaximumDurationError);

    advance(1);
    AudioServicesPlaySystemSound(sound);
    AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
    AudioServicesPlaySystemSound(12345);  // never made: nothing
    ASSERT_EQ(AudioServicesDisposeSystemSoundID(sound), kAudioServicesNoError);
    // The sound has been disposed of, so playing its number does nothing, just like a number that
    // was never made.
    AudioServicesPlaySystemSound(sound);
    const auto events = PlatformSystemSounds::events();
    // Of the four play calls only the first two leave an event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, PlatformSystemSoundEvent::Kind::Sound);
    EXPECT_EQ(events[0].path, path);
    EXPECT_NEAR(events[0].duration, 0.5, 1e-3);
    EXPECT_EQ(events[1].kind, PlatformSystemSoundEvent::Kind::Vibration);
    EXPECT_EQ(events[1].soundID, 4095u);
    EXPECT_EQ(PlatformSystemSounds::vibrationCount(), 1u);
}

TEST_F(AVAudioTest, ProximityStateFollowsTheSensorWhileMonitoring) {
    auto device = UIDevice::currentDevice();
    int notes = 0;
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        UIDeviceProximityStateDidChangeNotification, nullptr, nullptr, [&](const NSNotification&) { ++notes; });
    device->simulateProximity(true);
    EXPECT_FALSE(device->proximityState()) << "not monitoring";
    device->setProximityMonitoringEnabled(true);
    // The sensor was already covered before monitoring began, so switching it on reports the state
    // at once and gives the first notification.
    EXPECT_TRUE(device->proximityState());
    device->simulateProximity(false);
    EXPECT_FALSE(device->proximityState());
    // Repeats the state it already has, so it sends nothing. Switching monitoring off afterwards
    // sends nothing either, as the state is already false.
    device->simulateProximity(false);
    device->setProximityMonitoringEnabled(false);
    EXPECT_EQ(notes, 2);
    NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST(PlatformDataNetworkType, FollowsReachabilityAndTheCellularGeneration) {
    struct Case {
        PlatformReachabilityStatus status;
        PlatformDataNetworkType generation;
        const char* name;
    };
    // The generation counts only over the cellular network: on Wi-Fi the 2G setting has no effect,
    // and without a connection the name is empty even with 4G set.
    const Case cases[] = {
        {PlatformReachabilityStatusReachableViaWiFi, PlatformDataNetworkType2G, "WIFI"},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType2G, "2G"},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType3G, "3G"},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType4G, "4G"},
        {PlatformReachabilityStatusNotReachable, PlatformDataNetworkType4G, ""},
    };
    for (const Case& c : cases) {
        PlatformReachability::setStatus(c.status);
        PlatformReachability::setCellularGeneration(c.generation);
        EXPECT_STREQ(PlatformReachability::dataNetworkTypeName(PlatformReachability::dataNetworkType()), c.name);
    }
    PlatformReachability::setCellularGeneration(PlatformDataNetworkTypeWiFi);  // not a generation: ignored
    // 4G is what the last case of the loop left behind, so the order of the cases matters for this
    // check.
    EXPECT_EQ(PlatformReachability::cellularGeneration(), PlatformDataNetworkType4G);
}

TEST(PlatformWAV, ReadsTheSampleFormatsAndRefusesWhatItCannot) {
    PlatformWAVAudio audio;
    audio.sampleRate = 8000;
    audio.channels = 2;
    // Six samples on two channels make three frames. The values include both ends of the range,
    // where an integer format could overflow.
    audio.samples = {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f};
    for (const auto format : {PlatformWAV::SampleFormat::Int16, PlatformWAV::SampleFormat::Float32}) {
        const NSData bytes = PlatformWAV::write(audio, format);
        auto back = PlatformWAV::read(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->sampleRate, 8000);
        EXPECT_EQ(back->channels, 2);
        ASSERT_EQ(back->samples.size(), audio.samples.size());
        // One step of a 16-bit sample is about 0.00003, so the tolerance covers rounding in that
        // format while float samples come back closer still.
        for (std::size_t i = 0; i < audio.samples.size(); ++i) EXPECT_NEAR(back->samples[i], audio.samples[i], 1e-4);
        // Cut inside the last frame: the whole frames stay.
        auto cut = PlatformWAV::read(NSData(bytes.begin(), bytes.end() - 1));
        ASSERT_TRUE(cut);
        // One missing byte spoils the third frame, and the reader drops it whole instead of
        // returning one channel without the other.
        EXPECT_EQ(cut->frameCount(), 2u);
    }
    NSData bad = PlatformWAV::write(audio);
    // Byte 22 is the low byte of the channel count in the WAV header.
    bad[22] = 9;  // nine channels
    std::string why;
    EXPECT_FALSE(PlatformWAV::read(bad, &why));
    EXPECT_EQ(why, "unsupported channel count");
    EXPECT_FALSE(PlatformWAV::read(dataFromString("RIFF\x04\0\0\0WAVE")));
}

TEST_F(AVAudioTest, MicrophoneResamplesFedSoundAndHearsQueuedSoundFirst) {
    // The tone has half the microphone's rate, so its length in seconds, not its number of
    // samples, must be kept.
    const NSData wav = MediaFixtures::toneWAV(440, 1.0, -6, 22050);
    std::string why;
    ASSERT_TRUE(PlatformMicrophone::feedWAV(wav, &why)) << why;
    EXPECT_NEAR(PlatformMicrophone::queuedDuration(), 1.0, 1e-3);
    const float odd[] = {NAN, INFINITY, -2.0f, 0.5f};
    // The values that are not finite or lie outside -1 to 1 are accepted when fed and are
    // corrected before a listener hears them. Four values on two channels make two frames.
    ASSERT_TRUE(PlatformMicrophone::feedSamples(odd, 2, 44100, 2));
    EXPECT_FALSE(PlatformMicrophone::feedSamples(odd, 1, 44100, 9));
    std::vector<float> heard;
    const auto token =
        PlatformMicrophone::addListener([&](const float* s, std::size_t n) { heard.insert(heard.end(), s, s + n); });
    advance(1.5);
    // The listener appends to a local vector, so it is removed before the vector is read and goes
    // away.
    PlatformMicrophone::removeListener(token);
    // The microphone delivers one channel at 44100 samples a second, so 1.5 s give 66150. The
    // queue holds little more than one second, and delivery goes on after it has run empty.
    EXPECT_EQ(heard.size(), 66150u);
    // Covers the fed NAN, INFINITY and -2.0 as well as the resampled tone, which must not
    // overshoot the range.
    for (float v : heard) ASSERT_TRUE(std::isfinite(v) && v >= -1 && v <= 1);
    EXPECT_NEAR(PlatformMicrophone::queuedDuration(), 0, 1e-9);
}

}  // namespace
