#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Platform/AVFoundation/AVAudioSession.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSURL.h"
#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"
#include "Sections/VoiceIntroduction/Recorder/ZUNVoiceIntroductionManager.h"
#include "VoiceRecorderTestSupport.h"

namespace {

// The manager against the application server and the file service, "u1"
// logged in without a voice introduction.
class VoiceIntroductionManager : public VoiceIntroductionTest {
protected:
    void SetUp() override {
        VoiceIntroductionTest::SetUp();
        logIn(Json{{"_id", "u1"}, {"nickname", "我"}});
        server.answer("GET", "/filepicker/gen-token/type/audio", Json{{"status", "ok"}, {"token", "tok-audio"}});
        server.answer("PUT", "/user-info/audio", Json{{"status", "ok"}});
        server.answer("GET", "/shortcut/user-info/", Json{{"status", "ok"}, {"_id", "u1"}});
    }
    // Uploads and answers the completion's result.
    std::optional<bool> upload(const NSData& take, double duration = 2.5) {
        std::optional<bool> result;
        ZUNVoiceIntroductionManager::manager()->uploadVoice(take, duration, [&](bool success) { result = success; });
        EXPECT_TRUE(waitWithClock([&] { return result.has_value(); }));
        return result;
    }
    std::vector<FakeApplicationRequest> uploadRequests() const {
        std::vector<FakeApplicationRequest> requests;
        for (const auto& request : server.requests()) {
            if (request.path == "/filepicker/gen-token/type/audio" || request.path == "/user-info/audio")
                requests.push_back(request);
        }
        return requests;
    }

    const NSData take = NSData(64, 7);
};

// The take goes to the file service with the token; the profile call names
// its address, duration and the signed answer; the take is cached and the
// profile takes the address.
TEST_F(VoiceIntroductionManager, AnUploadedTakeBecomesTheProfilesVoice) {
    ASSERT_EQ(upload(take), std::optional<bool>(true));
    ASSERT_EQ(files.uploadCount(), 1);
    const std::string url = files.storedURLs().back();
    EXPECT_EQ(files.storedFile(url), take);
    const auto requests = uploadRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "PUT");
    EXPECT_EQ(requests[1].body["url"], url);
    EXPECT_DOUBLE_EQ(requests[1].body["duration"].get<double>(), 2.5);
    EXPECT_EQ(requests[1].body["fp_auth"]["sign"], FakeFileUploadService::signatureFor(url));
    EXPECT_EQ(ZUNVoiceCache::cache()->voiceFromMemoryCacheForURL(NSURL::URLWithString(url)), take);
    const auto profile = ZUNUserInfoManager::manager()->userInfo();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->audioURL, NSURL::URLWithString(url));
}

// An empty take asks nothing; each step failing in turn fails the upload and
// leaves the profile without a voice.
TEST_F(VoiceIntroductionManager, AFailingStepChangesNothing) {
    EXPECT_EQ(upload(NSData()), std::optional<bool>(false));
    EXPECT_TRUE(uploadRequests().empty());
    for (const std::string step : kUploadSteps) {
        SCOPED_TRACE(step);
        failUploadStep(step);
        EXPECT_EQ(upload(take), std::optional<bool>(false));
        EXPECT_EQ(ZUNUserInfoManager::manager()->userInfo()->audioURL, std::nullopt);
        server.setFailure("GET", "/filepicker/gen-token/type/audio", FakeApplicationServer::Failure::None);
        server.answer("PUT", "/user-info/audio", Json{{"status", "ok"}});
    }
}

// A decided permission answers inside the request (early); a question shown
// answers once the user does, later and on the main thread; each answer once.
TEST_F(VoiceIntroductionManager, TheMicrophonePermissionAnswersEarlyOnlyWhenDecided) {
    struct Case {
        const char* name;
        AVAudioSessionRecordPermission decided;
        std::optional<bool> userAnswer;  // the user's answer to the question
        bool granted;
        bool early;
    };
    for (const Case& c : {Case{"granted before", AVAudioSessionRecordPermissionGranted, std::nullopt, true, true},
                          Case{"denied before", AVAudioSessionRecordPermissionDenied, std::nullopt, false, true},
                          Case{"asked, granted", AVAudioSessionRecordPermissionUndetermined, true, true, false},
                          Case{"asked, denied", AVAudioSessionRecordPermissionUndetermined, false, false, false}}) {
        SCOPED_TRACE(c.name);
        const auto session = AVAudioSession::sharedInstance();
        session->simulateRecordPermission(c.decided);
        int answers = 0;
        bool granted = !c.granted;
        bool early = !c.early;
        bool onMain = false;
        bool inside = true;
        ZUNVoiceIntroductionManager::manager()->requestMicrophonePermission([&](bool answer, bool wasEarly) {
            ++answers;
            granted = answer;
            early = wasEarly;
            onMain = NSThread::isMainThread();
            EXPECT_EQ(inside, wasEarly);
        });
        inside = false;
        if (c.userAnswer) {
            EXPECT_EQ(answers, 0) << "no answer before the user's";
            ASSERT_TRUE(session->simulateRecordPermissionAnswer(*c.userAnswer));
            ASSERT_TRUE(runUntil([&] { return answers > 0; }, 30));
        }
        runUntilIdle();
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(granted, c.granted);
        EXPECT_EQ(early, c.early);
        EXPECT_TRUE(onMain);
    }
}

}  // namespace
