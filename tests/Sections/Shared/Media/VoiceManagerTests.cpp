#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "FakeHTTPMedia.h"
#include "General/Additions/NSString+MD5.h"
#include "MediaFixtures.h"
#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/AudioToolbox/PlatformMicrophone.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceManager.h"
#include "Support/Cache/KeyValueMemoryCache.h"
#include "Support/HUD/ZUNProgressHUD.h"

namespace {

namespace fs = std::filesystem;

struct RecordReport {
    long state;
    double elapsed;
    float power;
};

struct PlayReport {
    long state;
    bool error;
    double elapsed;
    double duration;
};

class VoiceTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->setRootViewController(std::make_shared<UIViewController>());
        window->makeKeyAndVisible();
        session = AVAudioSession::sharedInstance();
        session->simulateRecordPermission(AVAudioSessionRecordPermissionGranted);
        manager = ZUNVoiceManager::manager();
        ASSERT_TRUE(manager->setup());
    }

    ZUNVoiceManager::RecordProgressBlock recordInto(std::vector<RecordReport>& reports) {
        return [&reports](long state, double elapsed, float power) { reports.push_back({state, elapsed, power}); };
    }
    ZUNVoiceManager::PlayProgressBlock playInto(std::vector<PlayReport>& reports) {
        return [&reports](long state, const NSErrorPtr& error, double elapsed, double duration) {
            reports.push_back({state, error != nullptr, elapsed, duration});
        };
    }
    static std::vector<long> states(const std::vector<PlayReport>& reports) {
        std::vector<long> out;
        for (const auto& r : reports) {
            if (out.empty() || out.back() != r.state) out.push_back(r.state);
        }
        return out;
    }
    static std::vector<long> states(const std::vector<RecordReport>& reports) {
        std::vector<long> out;
        for (const auto& r : reports) {
            if (out.empty() || out.back() != r.state) out.push_back(r.state);
        }
        return out;
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<AVAudioSession> session;
    std::shared_ptr<ZUNVoiceManager> manager;
};

TEST_F(VoiceTest, RecordingReportsProgressThenEndsOnceIntoAnAACFile) {
    ASSERT_TRUE(PlatformMicrophone::feedTone(440, 3, -6));
    std::vector<RecordReport> reports;
    NSErrorPtr error;
    ASSERT_TRUE(manager->beginRecordingWithProgress(recordInto(reports), &error));
    advance(1.5);
    ASSERT_TRUE(manager->endRecording(&error));
    advance(1);
    runUntilIdle();

    ASSERT_GE(reports.size(), 3u);
    EXPECT_EQ(states(reports), (std::vector<long>{1, 2}));
    EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.state == 2; }), 1);
    // One tick every 0.05 s of the clock, plus the report at the start.
    EXPECT_NEAR(static_cast<double>(reports.size() - 1), 1.5 / 0.05 + 1, 2);
    EXPECT_NEAR(reports.back().elapsed, 1.5, 1e-6);
    float loudest = -160;
    for (const auto& r : reports) loudest = std::max(loudest, r.power);
    EXPECT_GT(loudest, -20.f) << "the meters hear the fed tone";
    // What the device wrote: 22,050 Hz AAC in "voice.mp4" of the temporary folder.
    EXPECT_EQ(manager->temporaryRecordedVoiceURL().path(), NSTemporaryDirectory() + "voice.mp4");
    EXPECT_FALSE(manager->recordedVoice().empty());
    EXPECT_NEAR(manager->preciseRecordedVoiceDuration(), 1.5, 0.05);
    // Nothing running: both ends answer true and report nothing.
    EXPECT_TRUE(manager->endRecording(nullptr));
    EXPECT_TRUE(manager->endPlaying(nullptr));
    EXPECT_EQ(states(reports), (std::vector<long>{1, 2}));
}

TEST_F(VoiceTest, InterruptionAndBackgroundEndRecordingAndPlaying) {
    const NSData clip = MediaFixtures::aacClip(3);
    ASSERT_FALSE(clip.empty());
    struct Case {
        const char* what;
        bool recording;
        bool background;
        long finalState;
    };
    const Case cases[] = {
        {"recording interrupted", true, false, 3},
        {"recording in background", true, true, 3},
        {"playing interrupted", false, false, 3},
        {"playing in background", false, true, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<RecordReport> recorded;
        std::vector<PlayReport> played;
        if (c.recording) {
            ASSERT_TRUE(PlatformMicrophone::feedTone(440, 1, -6));
            ASSERT_TRUE(manager->beginRecordingWithProgress(recordInto(recorded), nullptr));
        } else {
            ASSERT_TRUE(manager->playVoice(clip, playInto(played)));
        }
        advance(0.5);
        if (c.background) {
            UIApplication::sharedApplication()->simulateEnterBackground();
        } else {
            session->simulateInterruptionBegan();
        }
        advance(3);
        runUntilIdle();
        if (c.recording) {
            EXPECT_EQ(states(recorded), (std::vector<long>{1, c.finalState}));
            EXPECT_FALSE(manager->recorder());
        } else {
            EXPECT_EQ(states(played), (std::vector<long>{1, c.finalState}));
            EXPECT_FALSE(manager->player());
        }
        if (c.background) {
            UIApplication::sharedApplication()->simulateEnterForeground();
        } else {
            session->simulateInterruptionEnded(false);
        }
        ASSERT_TRUE(manager->setup());
    }
}

TEST_F(VoiceTest, ClipInMemoryPlaysAtOnceAndOneOnDiskIsFetchedFirst) {
    const NSData clip = MediaFixtures::aacClip(1);
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(clip, "audio/mp4");
    media->serveOn(server, "/voice/intro.m4a");
    const auto url = NSURL::URLWithString(server.URL("/voice/intro.m4a"));
    auto cache = ZUNVoiceCache::cache();

    struct Case {
        const char* where;
        std::vector<long> states;
        std::size_t requests;  // server requests after the play
    };
    const Case cases[] = {
        {"server", {0, 1, 2}, 1},
        {"memory", {1, 2}, 1},
        {"disk", {0, 1, 2}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (std::string(c.where) == "disk") cache->clearMemoryCache();
        std::vector<PlayReport> played;
        ASSERT_TRUE(manager->playVoiceURL(url, playInto(played)));
        ASSERT_TRUE(runUntil([&] { return !played.empty() && played.back().state != 0; }, 10));
        advance(1.5);
        runUntilIdle();
        EXPECT_EQ(states(played), c.states);
        EXPECT_NEAR(played.back().duration, 1.0, 0.03);
        EXPECT_EQ(media->rangesAsked().size(), c.requests) << "the clip is downloaded once";
    }
    // The download went to disk under the MD5 of the URL's text.
    cache->waitForDiskWork();
    const std::string path = cache->cachedPathForURL(*url);
    EXPECT_EQ(path, NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front() +
                        "/com.corvane.zun.voice/" + MD5Digest(url->absoluteString()));
    EXPECT_TRUE(fs::is_regular_file(path));
    EXPECT_EQ(fs::file_size(path), clip.size());
}

TEST_F(VoiceTest, AClipThatCannotBeObtainedFailsWithoutError) {
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(MediaFixtures::aacClip(1), "audio/mp4");
    media->serveOn(server, "/voice/gone.m4a");
    for (const int status : {404, 500}) {
        SCOPED_TRACE(status);
        media->failWith(status);
        const auto url = NSURL::URLWithString(server.URL("/voice/gone.m4a"));
        std::vector<PlayReport> played;
        ASSERT_TRUE(manager->playVoiceURL(url, playInto(played)));
        ASSERT_TRUE(runUntil([&] { return played.size() >= 2; }, 10));
        EXPECT_EQ(states(played), (std::vector<long>{0, 3}));
        EXPECT_FALSE(played.back().error);
        EXPECT_FALSE(ZUNVoiceCache::cache()->voiceFromDiskCacheForURL(url)) << "an error page is not kept";
    }
    // Bytes that are no sound: 3 with the player's error.
    std::vector<PlayReport> played;
    EXPECT_FALSE(manager->playVoice(dataFromString("not a sound"), playInto(played)));
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].state, 3);
    EXPECT_TRUE(played[0].error);
    EXPECT_FALSE(manager->playVoice(std::nullopt, playInto(played)));
    EXPECT_FALSE(manager->playVoiceURL(std::nullopt, playInto(played)));
}

TEST_F(VoiceTest, OutputFollowsHeadsetEarpieceAndProximity) {
    const NSData clip = MediaFixtures::aacClip(2);
    struct Case {
        const char* what;
        bool headset;
        bool headsetMicrophone;
        bool near;
        bool speakerForced;
        const char* output;
    };
    const Case cases[] = {
        {"earpiece only", false, false, false, true, AVAudioSessionPortBuiltInSpeaker},
        {"phone at the ear", false, false, true, false, AVAudioSessionPortBuiltInReceiver},
        {"headset with microphone", true, true, false, false, AVAudioSessionPortHeadphones},
        {"headphones without microphone", true, false, false, false, AVAudioSessionPortHeadphones},
        {"headset at the ear", true, true, true, false, AVAudioSessionPortHeadphones},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        session->simulateWiredHeadset(c.headset, c.headsetMicrophone);
        std::vector<PlayReport> played;
        ASSERT_TRUE(manager->playVoice(clip, playInto(played)));
        EXPECT_TRUE(UIDevice::currentDevice()->isProximityMonitoringEnabled());
        if (c.near) UIDevice::currentDevice()->simulateProximity(true);
        EXPECT_EQ(manager->updateOutputPortWithProximityForcedToNo(false), c.speakerForced);
        const auto outputs = session->currentRoute().outputs;
        ASSERT_EQ(outputs.size(), 1u);
        EXPECT_EQ(outputs[0].portType, c.output);
        ASSERT_TRUE(manager->endPlaying(nullptr));
        UIDevice::currentDevice()->simulateProximity(false);
        EXPECT_FALSE(UIDevice::currentDevice()->isProximityMonitoringEnabled())
            << "after the playback, taking the phone away ends monitoring";
    }
    session->simulateWiredHeadset(false);

    // During a playback: to the ear (earpiece) and away (loudspeaker).
    std::vector<PlayReport> played;
    ASSERT_TRUE(manager->playVoice(clip, playInto(played)));
    EXPECT_TRUE(manager->currentOutputToSpeaker());
    advance(0.5);
    UIDevice::currentDevice()->simulateProximity(true);
    EXPECT_FALSE(manager->currentOutputToSpeaker());
    EXPECT_TRUE(UIDevice::currentDevice()->isProximityMonitoringEnabled());
    advance(0.5);
    UIDevice::currentDevice()->simulateProximity(false);
    EXPECT_TRUE(manager->currentOutputToSpeaker());
    EXPECT_TRUE(UIDevice::currentDevice()->isProximityMonitoringEnabled()) << "still playing";
    advance(2);
    runUntilIdle();
    EXPECT_EQ(states(played), (std::vector<long>{1, 2}));
}

TEST_F(VoiceTest, LowVolumeHintBelowOneFifth) {
    const NSData clip = MediaFixtures::aacClip(0.5);
    const std::pair<float, bool> cases[] = {{0.1f, true}, {0.19f, true}, {0.2f, false}, {0.5f, false}};
    for (const auto& [volume, hint] : cases) {
        SCOPED_TRACE(volume);
        ZUNProgressHUD::dismiss();
        runUntilIdle();
        session->simulateOutputVolume(volume);
        ASSERT_TRUE(manager->playVoice(clip, nullptr));
        EXPECT_EQ(ZUNProgressHUD::currentStatus() == std::optional<std::string>(ZUNVoiceManager::kLowVolumeHint), hint);
        ASSERT_TRUE(manager->endPlaying(nullptr));
    }
}

TEST_F(VoiceTest, BeginUsingWarmsTheRecorderOnlyOnceThePermissionIsDecided) {
    session->simulateRecordPermission(AVAudioSessionRecordPermissionUndetermined);
    EXPECT_FALSE(manager->beginUsing());
    EXPECT_EQ(session->category(), AVAudioSessionCategoryPlayAndRecord);
    EXPECT_EQ(session->categoryOptions(), 0x13u);
    session->simulateRecordPermission(AVAudioSessionRecordPermissionDenied);
    EXPECT_TRUE(manager->beginUsing());
    EXPECT_FALSE(manager->recorder());
    EXPECT_TRUE(manager->endUsing());
    EXPECT_FALSE(session->isActive());
}

class VoiceCacheTest : public PlatformTest {
protected:
    static std::string folder() {
        return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front() +
               "/com.corvane.zun.voice";
    }
    // A file of `bytes` (sparse) last written `age` seconds ago (wall clock).
    static void putFile(const std::string& name, std::uintmax_t bytes, double age) {
        fs::create_directories(folder());
        const std::string path = folder() + "/" + name;
        { std::ofstream(path, std::ios::binary); }
        fs::resize_file(path, bytes);
        const double when = NSDate::date().timeIntervalSince1970() - age;
        timespec times[2];
        times[0].tv_sec = times[1].tv_sec = static_cast<time_t>(when);
        times[0].tv_nsec = times[1].tv_nsec = 0;
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
};

TEST_F(VoiceCacheTest, KeysMemoryAndDisk) {
    auto cache = ZUNVoiceCache::cache();
    const auto lower = NSURL::URLWithString("https://files.example.com/voice/a.m4a");
    const auto upper = NSURL::URLWithString("https://files.example.com/voice/A.m4a");
    EXPECT_NE(cache->cachedPathForURL(*lower), cache->cachedPathForURL(*upper));
    EXPECT_EQ(cache->memoryCache()->costLimit(), 20971520u);

    // A file where the folder belongs is replaced by the folder.
    fs::create_directories(fs::path(folder()).parent_path());
    { std::ofstream(folder()) << "in the way"; }
    cache->storeVoice(dataFromString("memory only"), lower, false);
    cache->storeVoice(dataFromString("on disk"), upper, true);
    cache->waitForDiskWork();
    EXPECT_TRUE(fs::is_directory(folder()));
    EXPECT_TRUE(fs::is_regular_file(cache->cachedPathForURL(*upper)));
    EXPECT_FALSE(fs::exists(cache->cachedPathForURL(*lower)));

    UIApplication::sharedApplication()->simulateMemoryWarning();
    EXPECT_FALSE(cache->voiceFromMemoryCacheForURL(lower));
    EXPECT_FALSE(cache->voiceFromDiskCacheForURL(lower));
    EXPECT_FALSE(cache->voiceFromMemoryCacheForURL(upper));
    EXPECT_EQ(cache->voiceFromDiskCacheForURL(upper), dataFromString("on disk"));
    EXPECT_EQ(cache->voiceFromMemoryCacheForURL(upper), dataFromString("on disk")) << "read back into memory";
    // Absent data or URL: nothing.
    cache->storeVoice(std::nullopt, lower, true);
    cache->storeVoice(dataFromString("x"), std::nullopt, true);
    EXPECT_FALSE(cache->voiceFromMemoryCacheForURL(std::nullopt));
}

TEST_F(VoiceCacheTest, TrimsAgeAndSizeAtLaunchInBackgroundAndAtTermination) {
    constexpr std::uintmax_t MiB = 1024 * 1024;
    struct Case {
        const char* when;
        std::function<void(ZUNVoiceCache&)> trigger;
    };
    const Case cases[] = {
        {"launch", [](ZUNVoiceCache& cache) { cache.waitForDiskWork(); }},
        {"background",
         [](ZUNVoiceCache& cache) {
             UIApplication::sharedApplication()->simulateEnterBackground();
             cache.waitForDiskWork();
             UIApplication::sharedApplication()->simulateEnterForeground();
         }},
        {"termination", [](ZUNVoiceCache&) { UIApplication::sharedApplication()->simulateTerminate(); }},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        fs::remove_all(folder());
        // 12 younger clips of 10 MiB (120 MiB, 1 to 12 hours old), one 8 days old, a hidden file.
        putFile("old", 1024, 8 * 86400.0);
        for (int i = 1; i <= 12; ++i) putFile("clip" + std::to_string(i), 10 * MiB, i * 3600.0);
        putFile(".hidden", 1024, 30 * 86400.0);
        auto cache = ZUNVoiceCache::cache();  // made here the first time: the launch
        if (!first) cache->waitForDiskWork();
        first = false;
        c.trigger(*cache);
        EXPECT_FALSE(fs::exists(folder() + "/old"));
        EXPECT_TRUE(fs::exists(folder() + "/.hidden"));
        // The oldest go until less than 50 MiB remain: 120 → 40 (the 4 youngest stay).
        std::vector<std::string> left;
        for (int i = 1; i <= 12; ++i) {
            if (fs::exists(folder() + "/clip" + std::to_string(i))) left.push_back("clip" + std::to_string(i));
        }
        EXPECT_EQ(left, (std::vector<std::string>{"clip1", "clip2", "clip3", "clip4"}));
    }
}

TEST_F(VoiceCacheTest, SoundManagerVibratesWithTheSystemId) {
    PlatformSystemSounds::clear();
    ZUNSoundManager::manager()->vibrate();
    EXPECT_EQ(PlatformSystemSounds::vibrationCount(), 1u);
    ASSERT_EQ(PlatformSystemSounds::events().size(), 1u);
    EXPECT_EQ(PlatformSystemSounds::events()[0].soundID, kSystemSoundID_Vibrate);
}

// The bundle's alert sound is made at launch and plays as an alert of its
// own length.
TEST_F(VoiceCacheTest, SoundManagerAlertsWithTheBundlesSound) {
    PlatformSystemSounds::clear();
    ASSERT_NE(ZUNSoundManager::manager()->alertSoundID(), 0u);
    ZUNSoundManager::manager()->alert();
    ASSERT_EQ(PlatformSystemSounds::events().size(), 1u);
    const auto played = PlatformSystemSounds::events()[0];
    EXPECT_EQ(played.kind, PlatformSystemSoundEvent::Kind::Alert);
    EXPECT_EQ(played.soundID, ZUNSoundManager::manager()->alertSoundID());
    EXPECT_NE(played.path.find("alert_sound.caf"), std::string::npos);
    EXPECT_NEAR(played.duration, 0.32, 0.01);
}

}  // namespace
