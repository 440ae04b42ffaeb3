#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "FakeHTTPMedia.h"
#include "MediaFixtures.h"
#include "MediaLoading.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/AVPlayerItem.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformReachability.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Player/ZUNMPVideoPlayer.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

struct EngineEvent {
    long code;
    Json argument;
};

class VideoEngineTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        NetworkReachabilityManager::sharedManager()->startMonitoring();
        runUntilIdle();
        engine = std::make_shared<ZUNMPVideoPlayer>();
        engine->setCallback([this](long code, const Json& argument) {
            events.push_back({code, argument});
            return Json(true);
        });
    }
    std::vector<long> codes(long only = 0) const {
        std::vector<long> out;
        for (const auto& e : events) {
            if (only == 0 || e.code == only) out.push_back(e.code);
        }
        return out;
    }
    std::vector<long> errors() const {
        std::vector<long> out;
        for (const auto& e : events) {
            if (e.code == ZUNMPPlayerEventError) out.push_back(e.argument.get<long>());
        }
        return out;
    }
    bool has(long code) const {
        return std::any_of(events.begin(), events.end(), [code](const auto& e) { return e.code == code; });
    }

    std::shared_ptr<ZUNMPVideoPlayer> engine;
    std::vector<EngineEvent> events;
};

// The stall timer over a server that holds back the second half of the movie.
TEST_F(VideoEngineTest, AnEmptyBufferFailsOnceAfterTenSecondsUnlessRefilledOrStopped) {
    const NSData movie = MediaFixtures::movie();
    ASSERT_FALSE(movie.empty());
    enum class Then { Wait, Refill, Stop };
    struct Case {
        const char* what;
        bool reachable;
        Then then;
        std::vector<long> errors;
    };
    const Case cases[] = {
        {"stall, reachable", true, Then::Wait, {0}},
        {"stall, unreachable", false, Then::Wait, {1}},
        {"refill within 10 s", true, Then::Refill, {}},
        {"stopped", true, Then::Stop, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PlatformReachability::setStatus(PlatformReachabilityStatusReachableViaWiFi);
        runUntilIdle();
        FakeHTTPServer server;
        auto media = FakeHTTPMedia::make(movie);
        media->setPieceSize(512);
        media->setByteBudget(movie.size() / 2);
        media->serveOn(server, "/movie.mp4");
        engine = std::make_shared<ZUNMPVideoPlayer>();
        events.clear();
        engine->setCallback([this](long code, const Json& argument) {
            events.push_back({code, argument});
            return Json(true);
        });
        ASSERT_TRUE(engine->loadURL(server.URL("/movie.mp4")));
        ASSERT_TRUE(runUntil([&] { return has(ZUNMPPlayerEventLoadFinished); }, 10));
        ASSERT_TRUE(std::dynamic_pointer_cast<ZUNMPVideoPlayerImplement>(engine->playEngine()))
            << "the engine makes its own platform player";
        ASSERT_TRUE(media->waitForBytesSent(movie.size() / 2));
        ASSERT_TRUE(runUntilSentMediaBytesArrive(*engine->playEngine()->currentItem(), *media));
        engine->play();
        for (int i = 0; i < 40 && !has(ZUNMPPlayerEventBeginBuffer); ++i) advance(0.1);
        ASSERT_TRUE(has(ZUNMPPlayerEventBeginBuffer)) << "the head reached the end of the bytes";
        EXPECT_TRUE(engine->isBufferTimeoutPending());
        EXPECT_TRUE(errors().empty());
        advance(5);
        if (!c.reachable) {
            PlatformReachability::setStatus(PlatformReachabilityStatusNotReachable);
            runUntilIdle();
        }
        if (c.then == Then::Refill) {
            media->setByteBudget(std::nullopt);
            ASSERT_TRUE(runUntil([&] { return has(ZUNMPPlayerEventEndBuffer); }, 10));
            EXPECT_FALSE(engine->isBufferTimeoutPending());
        } else if (c.then == Then::Stop) {
            engine->stop();
            EXPECT_FALSE(engine->isBufferTimeoutPending());
        }
        advance(4.9);
        EXPECT_TRUE(errors().empty()) << "not before 10 s";
        advance(0.2);
        advance(30);
        EXPECT_EQ(errors(), c.errors);
        media->setByteBudget(std::nullopt);
    }
}

TEST_F(VideoEngineTest, FilesPlayToTheEndWithTimesAndProgress) {
    const NSData movie = MediaFixtures::movie();
    const std::string path = MediaFixtures::writeFile(NSTemporaryDirectory(), "movie.mp4", movie);
    std::vector<double> times;
    engine->addObserver("currentTime", NSKeyValueObservingOptionNew,
                        [&](const PlatformObservedChange& c) { times.push_back(*c.newAs<double>()); });
    std::shared_ptr<AVPlayer> handedOut;
    engine->playerEngineReady = [&](const std::shared_ptr<AVPlayer>& player) { handedOut = player; };
    EXPECT_TRUE(engine->loadURL(""));
    EXPECT_TRUE(engine->playURL().empty()) << "an empty URL changes nothing";
    EXPECT_EQ(engine->state(), 6);
    ASSERT_TRUE(engine->loadURL(path));
    ASSERT_TRUE(runUntil([&] { return has(ZUNMPPlayerEventLoadFinished); }, 10));
    ASSERT_TRUE(runUntil([&] { return engine->state() == 1; }, 10));
    // The whole file in memory first: the clock runs the playback only over loaded bytes.
    ASSERT_TRUE(runUntil(
        [&] {
            return std::any_of(events.begin(), events.end(), [](const auto& e) {
                return e.code == ZUNMPPlayerEventBufferProgress && e.argument.template get<double>() >= 0.99;
            });
        },
        10));
    EXPECT_EQ(handedOut, engine->playEngine());
    EXPECT_GT(engine->bitrate(), 0u);
    EXPECT_EQ(engine->duration(), 0) << "set by the first time update";
    advance(2);
    EXPECT_EQ(engine->currentTime(), 0) << "a paused player does not advance";
    engine->play();
    advance(1.0);
    EXPECT_NEAR(engine->currentTime(), 1.0, 0.01);
    EXPECT_NEAR(engine->duration(), 3.0, 0.05);
    advance(3);
    runUntilIdle();
    EXPECT_EQ(codes(ZUNMPPlayerEventPlaybackFinished).size(), 1u);
    EXPECT_TRUE(has(ZUNMPPlayerEventBufferProgress));
    // Seeking ends with event 10, finished or not.
    std::vector<bool> seeks;
    engine->seekComplete = [&](bool finished) { seeks.push_back(finished); };
    events.clear();
    engine->seekTime(0.5);
    engine->seekTime(1.5);
    ASSERT_TRUE(runUntil([&] { return seeks.size() == 2; }, 10));
    EXPECT_EQ(seeks, (std::vector<bool>{false, true}));
    EXPECT_EQ(codes(ZUNMPPlayerEventEndBuffer).size(), 2u);
    // A replay prepares a new item on the same platform player.
    auto player = engine->playEngine();
    events.clear();
    ASSERT_TRUE(engine->loadURL(path));
    ASSERT_TRUE(runUntil([&] { return has(ZUNMPPlayerEventLoadFinished); }, 10));
    EXPECT_EQ(engine->playEngine(), player);
    EXPECT_EQ(engine->currentTime(), 0);
}

TEST_F(VideoEngineTest, WhatCannotBePlayedIsErrorTwo) {
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(MediaFixtures::movie());
    media->serveOn(server, "/movie.mp4");
    media->failWith(404);
    const std::string corrupt = MediaFixtures::writeFile(NSTemporaryDirectory(), "bad.mp4", dataFromString("no movie"));
    struct Case {
        const char* what;
        std::string url;
    };
    const Case cases[] = {
        {"404", server.URL("/movie.mp4")},
        {"missing file", NSTemporaryDirectory() + "none.mp4"},
        {"not a movie", corrupt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        ASSERT_TRUE(engine->loadURL(c.url));
        // Once nothing is under way any more, a second report would have come.
        ASSERT_TRUE(settle([&] { return !errors().empty(); }));
        EXPECT_EQ(errors(), (std::vector<long>{2}));
    }
}

TEST_F(VideoEngineTest, NetworkUrlsAndNetworkTypes) {
    const std::pair<const char*, bool> urls[] = {{"http://a/b.mp4", true}, {"HTTPS://a/b.mp4", true},
                                                 {"Http:x", true},         {"/var/movie.mp4", false},
                                                 {"ftp://a/b.mp4", false}, {"httpx://a", false}};
    for (const auto& [text, network] : urls) EXPECT_EQ(ZUNMPNetwork::isNetworkUrl(text), network) << text;
    const std::pair<long, const char*> names[] = {{0, "无网络"}, {1, "2G"},   {2, "3G"}, {3, "4G"},
                                                  {4, ""},       {5, "WIFI"}, {-1, ""}};
    for (const auto& [type, name] : names) EXPECT_EQ(ZUNMPNetwork::networkStateName(type), name) << type;
    struct Case {
        PlatformReachabilityStatus status;
        PlatformDataNetworkType generation;
        const char* shown;
    };
    const Case cases[] = {
        {PlatformReachabilityStatusReachableViaWiFi, PlatformDataNetworkType4G, "WIFI"},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType3G, "3G"},
        {PlatformReachabilityStatusReachableViaWWAN, PlatformDataNetworkType2G, "2G"},
        {PlatformReachabilityStatusNotReachable, PlatformDataNetworkType4G, "无网络"},
    };
    for (const auto& c : cases) {
        PlatformReachability::setStatus(c.status);
        PlatformReachability::setCellularGeneration(c.generation);
        EXPECT_EQ(ZUNMPNetwork::getNetWorkStates(), c.shown);
    }
}

}  // namespace
