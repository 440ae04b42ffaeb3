#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "../../Support/FakeHTTPMedia.h"
#include "../../Support/FakeHTTPServer.h"
#include "../../Support/MediaFixtures.h"
#include "../../Support/MediaLoading.h"
#include "../../Support/PlatformTest.h"
#include "Platform/AVFoundation/AVAsset.h"
#include "Platform/AVFoundation/AVPlayer.h"
#include "Platform/AVFoundation/AVPlayerItem.h"
#include "Platform/AVFoundation/AVPlayerLayer.h"
#include "Platform/AVFoundation/PlatformMediaDemuxer.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Plugins/PlatformMediaPluginInterface.h"

namespace {

// The RGB grey of frame i: the video's luma is in the limited range (16 … 235).
int videoTestFrameGrey(int frame) {
    return static_cast<int>(std::lround((MediaFixtures::frameGrey(frame) - 16) * 255.0 / 219.0));
}

double videoTestLoadedEnd(const AVPlayerItem& item) {
    const auto& ranges = item.loadedTimeRanges();
    return ranges.empty() ? 0 : CMTimeGetSeconds(CMTimeRangeGetEnd(ranges.back()));
}

class AVVideoTest : public PlatformTest {
protected:
    std::string movieFile(const NSData& bytes, const std::string& name = "movie.mp4") {
        EXPECT_FALSE(bytes.empty()) << "the media fixture could not be made";
        return MediaFixtures::writeFile(NSTemporaryDirectory(), name, bytes);
    }
    int countNotifications(const char* name) {
        auto counter = std::make_shared<int>(0);
        tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
            name, nullptr, nullptr, [counter](const NSNotification&) { ++*counter; }));
        counters.push_back(counter);
        return static_cast<int>(counters.size()) - 1;
    }
    void TearDown() override {
        for (const auto& token : tokens) NSNotificationCenter::defaultCenter()->removeObserver(token);
        PlatformTest::TearDown();
    }
    std::vector<std::shared_ptr<NSObject>> tokens;
    std::vector<std::shared_ptr<int>> counters;
};

TEST_F(AVVideoTest, AssetLoadsItsKeysAsynchronouslyWithTheVideoDataRate) {
    const NSData movie = MediaFixtures::movie();
    ASSERT_FALSE(movie.empty());
    auto asset = AVURLAsset::URLAssetWithURL(NSURL::fileURLWithPath(movieFile(movie)));
    EXPECT_EQ(asset->statusOfValueForKey("tracks"), AVKeyValueStatusUnknown);
    std::atomic<int> completions{0};
    asset->loadValuesAsynchronouslyForKeys({"tracks", "playable"}, [&] { ++completions; });
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    EXPECT_EQ(asset->statusOfValueForKey("tracks"), AVKeyValueStatusLoaded);
    EXPECT_EQ(asset->statusOfValueForKey("playable"), AVKeyValueStatusLoaded);
    NSErrorPtr error;
    EXPECT_EQ(asset->statusOfValueForKey("lyrics", &error), AVKeyValueStatusFailed);
    EXPECT_TRUE(asset->isPlayable());
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 3.0, 0.05);
    const auto video = asset->tracksWithMediaType(AVMediaTypeVideo);
    ASSERT_EQ(video.size(), 1u);
    EXPECT_GT(video[0]->estimatedDataRate(), 0);
    EXPECT_EQ(video[0]->naturalSize().width, 160);
    EXPECT_EQ(video[0]->naturalSize().height, 120);
    EXPECT_NEAR(video[0]->nominalFrameRate(), 15, 0.01);
    EXPECT_EQ(asset->tracksWithMediaType(AVMediaTypeAudio).size(), 1u);
    // Loaded already: the completion still comes on a background thread.
    asset->loadValuesAsynchronouslyForKeys({"tracks"}, [&] { ++completions; });
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
}

TEST_F(AVVideoTest, PreciseDurationOfASoundCountsItsSamples) {
    const std::string path = movieFile(MediaFixtures::aacClip(1.5), "clip.m4a");
    auto asset = AVURLAsset::URLAssetWithURL(NSURL::fileURLWithPath(path),
                                             Json{{AVURLAssetPreferPreciseDurationAndTimingKey, true}});
    EXPECT_NEAR(CMTimeGetSeconds(asset->duration()), 1.5, 1.0 / 44100 + 1e-9);
}

TEST_F(AVVideoTest, LoadedRangesFollowTheBytesAndTheBufferRunsEmptyWhenTheHeadPassesThem) {
    const NSData movie = MediaFixtures::movie();
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(movie);
    media->setPieceSize(512);
    media->setByteBudget(movie.size() / 2);
    media->serveOn(server, "/movie.mp4");

    const int stalled = countNotifications(AVPlayerItemPlaybackStalledNotification);
    const int ended = countNotifications(AVPlayerItemDidPlayToEndTimeNotification);
    auto item = AVPlayerItem::playerItemWithURL(*NSURL::URLWithString(server.URL("/movie.mp4")));
    std::vector<std::pair<double, std::uint64_t>> growth;  // loaded end, bytes the item had when seen
    item->addObserver("loadedTimeRanges", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange&) {
        growth.emplace_back(videoTestLoadedEnd(*item), receivedMediaBytes(*item));
    });
    std::vector<std::pair<std::string, bool>> buffer;
    for (const char* key : {"playbackBufferEmpty", "playbackLikelyToKeepUp"}) {
        item->addObserver(key, NSKeyValueObservingOptionNew,
                          [&, key](const PlatformObservedChange& c) { buffer.emplace_back(key, *c.newAs<bool>()); });
    }
    auto player = AVPlayer::playerWithPlayerItem(item);
    ASSERT_TRUE(runUntil([&] { return item->status() != AVPlayerItemStatusUnknown; }));
    ASSERT_EQ(item->status(), AVPlayerItemStatusReadyToPlay)
        << (item->error() ? item->error()->localizedDescription() : "");
    ASSERT_TRUE(media->waitForBytesSent(movie.size() / 2));
    ASSERT_TRUE(runUntilSentMediaBytesArrive(*item, *media));  // the last pieces reach the item
    const double halfLoaded = videoTestLoadedEnd(*item);
    EXPECT_GT(halfLoaded, 0.5);
    EXPECT_LT(halfLoaded, 2.5) << "half the bytes cannot hold the whole movie";
    // No bytes, no growth: the budget holds the server, and once what it sent
    // has all landed the ranges stay.
    ASSERT_TRUE(runUntilSentMediaBytesArrive(*item, *media));
    EXPECT_EQ(media->bytesSent(), movie.size() / 2);
    EXPECT_EQ(videoTestLoadedEnd(*item), halfLoaded);
    for (std::size_t i = 1; i < growth.size(); ++i) {
        EXPECT_GT(growth[i].first, growth[i - 1].first);
        EXPECT_GT(growth[i].second, growth[i - 1].second) << "the ranges grew without new bytes";
    }

    EXPECT_FALSE(item->isPlaybackLikelyToKeepUp());
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    buffer.clear();
    player->play();
    advance(halfLoaded + 0.5);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), halfLoaded, 1e-3) << "the head waits at the loaded end";
    EXPECT_EQ(player->rate(), 0);
    EXPECT_TRUE(item->isPlaybackBufferEmpty());
    EXPECT_FALSE(item->isPlaybackLikelyToKeepUp());
    EXPECT_EQ(*counters[stalled], 1);
    EXPECT_EQ(*counters[ended], 0);

    media->setByteBudget(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return item->isPlaybackLikelyToKeepUp(); }));
    EXPECT_FALSE(item->isPlaybackBufferEmpty());
    ASSERT_TRUE(runUntil([&] { return item->isPlaybackBufferFull(); }));
    // Half the movie is less than two seconds ahead: never likely to keep up
    // until the rest came; empty when the head passed the loaded end.
    const std::vector<std::pair<std::string, bool>> expected{
        {"playbackBufferEmpty", true}, {"playbackBufferEmpty", false}, {"playbackLikelyToKeepUp", true}};
    EXPECT_EQ(buffer, expected);

    player->play();
    advance(5);
    EXPECT_EQ(*counters[ended], 1);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), CMTimeGetSeconds(item->duration()), 1e-3);
    player->play();
    advance(5);
    EXPECT_EQ(*counters[ended], 1) << "the end is announced once";
    EXPECT_TRUE(media->rangeViolations().empty());
}

TEST_F(AVVideoTest, AnIndexAtTheEndIsFetchedWithARangeAndTheGapFilledAfter) {
    // Long enough that its index lies well past where the first load is.
    MediaFixtures::Movie options;
    options.fastStart = false;
    options.seconds = 20;
    const NSData movie = MediaFixtures::movie(options);
    ASSERT_GT(movie.size(), 150000u);
    FakeHTTPServer server;
    auto media = FakeHTTPMedia::make(movie);
    media->setPieceSize(1024);
    media->setPieceDelay(0.001);
    media->serveOn(server, "/late-index.mp4");
    auto player = AVPlayer::playerWithURL(*NSURL::URLWithString(server.URL("/late-index.mp4")));
    auto item = player->currentItem();
    ASSERT_TRUE(runUntil([&] { return item->status() != AVPlayerItemStatusUnknown; }));
    ASSERT_EQ(item->status(), AVPlayerItemStatusReadyToPlay);
    ASSERT_TRUE(runUntil([&] { return item->isPlaybackBufferFull(); }));
    const auto asked = media->rangesAsked();
    ASSERT_GE(asked.size(), 2u);
    EXPECT_EQ(asked[0], "");
    EXPECT_EQ(asked[1].rfind("bytes=", 0), 0u);
    EXPECT_TRUE(media->rangeViolations().empty());
    const int ended = countNotifications(AVPlayerItemDidPlayToEndTimeNotification);
    player->play();
    advance(21);
    EXPECT_EQ(*counters[ended], 1);
}

TEST_F(AVVideoTest, ASeekInterruptedByAnotherCompletesOnceEach) {
    auto player = AVPlayer::playerWithURL(NSURL::fileURLWithPath(movieFile(MediaFixtures::movie())));
    ASSERT_TRUE(runUntil([&] { return player->currentItem()->status() == AVPlayerItemStatusReadyToPlay; }));
    std::vector<bool> first, second;
    player->seekToTime(CMTimeMakeWithSeconds(1.0, 600), [&](bool finished) { first.push_back(finished); });
    player->seekToTime(CMTimeMakeWithSeconds(2.0, 600), [&](bool finished) { second.push_back(finished); });
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), 2.0, 1e-6);
    ASSERT_TRUE(runUntil([&] { return !first.empty() && !second.empty(); }));
    // A late completion would come from the media queue: once a block queued
    // after the seeks' work ran there, all they handed to the main queue has run.
    std::atomic<bool> drained{false};
    player->currentItem()->asset()->performWithDemuxer([&](PlatformMediaDemuxer*) { drained = true; });
    ASSERT_TRUE(runUntil([&] { return drained.load(); }));
    runUntilIdle();
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_EQ(second, std::vector<bool>{true});
}

TEST_F(AVVideoTest, TheLayerShowsTheFrameAtThePlayHead) {
    auto player = AVPlayer::playerWithURL(NSURL::fileURLWithPath(movieFile(MediaFixtures::movie())));
    auto layer = AVPlayerLayer::playerLayerWithPlayer(player);
    layer->setVideoGravity(AVLayerVideoGravityResizeAspect);
    EXPECT_EQ(layer->contentsGravity(), kCAGravityResizeAspect);
    ASSERT_TRUE(runUntil([&] { return layer->isReadyForDisplay(); }));
    const auto greyAt = [&] {
        const auto image = layer->contentsImage();
        return image ? static_cast<int>(image->rgba()[(60 * 160 + 80) * 4]) : -1;
    };
    EXPECT_NEAR(greyAt(), videoTestFrameGrey(0), 8);
    bool done = false;
    player->seekToTime(CMTimeMakeWithSeconds(1.0, 600), [&](bool) { done = true; });
    ASSERT_TRUE(runUntil([&] { return done && std::abs(greyAt() - videoTestFrameGrey(15)) <= 8; }));
    player->play();
    advance(1.0);
    ASSERT_TRUE(runUntil([&] { return std::abs(greyAt() - videoTestFrameGrey(30)) <= 8; }));
}

TEST_F(AVVideoTest, PeriodicObserverHearsTheTimeWhilePlaying) {
    auto player = AVPlayer::playerWithURL(NSURL::fileURLWithPath(movieFile(MediaFixtures::movie())));
    ASSERT_TRUE(runUntil([&] { return player->currentItem()->status() == AVPlayerItemStatusReadyToPlay; }));
    std::vector<double> times;
    auto token = player->addPeriodicTimeObserverForInterval(CMTimeMake(1, 1), nullptr,
                                                            [&](CMTime t) { times.push_back(CMTimeGetSeconds(t)); });
    player->play();
    advance(2.5);
    player->pause();
    runUntilIdle();
    EXPECT_EQ(times, (std::vector<double>{0, 1, 2, 2.5}));
    player->removeTimeObserver(token);
    player->play();
    advance(1);
    runUntilIdle();
    EXPECT_EQ(times.size(), 4u);
}

TEST_F(AVVideoTest, BrokenOrMissingMediaGivesAFailedItemNotACrash) {
    const NSData movie = MediaFixtures::movie();
    FakeHTTPServer server;
    auto missing = FakeHTTPMedia::make(movie);
    missing->failWith(404);
    missing->serveOn(server, "/missing.mp4");
    auto broken = FakeHTTPMedia::make(movie);
    broken->failWith(500);
    broken->serveOn(server, "/broken.mp4");
    struct Case {
        const char* name;
        NSURL url;
    };
    const Case cases[] = {
        {"corrupt header", NSURL::fileURLWithPath(movieFile(MediaFixtures::corrupted(movie, 0, 64), "corrupt.mp4"))},
        {"not media", NSURL::fileURLWithPath(movieFile(dataFromString("hello"), "hello.mp4"))},
        {"cut before its index", NSURL::fileURLWithPath(movieFile(MediaFixtures::truncated(movie, 0.01), "cut.mp4"))},
        {"no such file", NSURL::fileURLWithPath(NSTemporaryDirectory() + "none.mp4")},
        {"404", *NSURL::URLWithString(server.URL("/missing.mp4"))},
        {"500", *NSURL::URLWithString(server.URL("/broken.mp4"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = AVPlayer::playerWithURL(c.url);
        auto item = player->currentItem();
        ASSERT_TRUE(runUntil([&] { return item->status() != AVPlayerItemStatusUnknown; }));
        EXPECT_EQ(item->status(), AVPlayerItemStatusFailed);
        EXPECT_TRUE(item->error());
        ASSERT_TRUE(
            runUntil([&] { return item->asset()->statusOfValueForKey("playable") != AVKeyValueStatusLoading; }));
        if (item->asset()->statusOfValueForKey("playable") == AVKeyValueStatusLoaded) {
            EXPECT_FALSE(item->asset()->isPlayable());
        } else {
            EXPECT_EQ(item->asset()->statusOfValueForKey("playable"), AVKeyValueStatusFailed);
        }
        player->play();
        advance(1);
    }
}

TEST_F(AVVideoTest, ReplacingTheItemStartsTheNewOneFromItsBeginning) {
    auto player = AVPlayer::playerWithURL(NSURL::fileURLWithPath(movieFile(MediaFixtures::movie())));
    ASSERT_TRUE(runUntil([&] { return player->currentItem()->status() == AVPlayerItemStatusReadyToPlay; }));
    player->play();
    advance(1);
    auto next = AVPlayerItem::playerItemWithURL(NSURL::fileURLWithPath(movieFile(MediaFixtures::movie(), "b.mp4")));
    player->replaceCurrentItemWithPlayerItem(next);
    EXPECT_EQ(player->currentItem(), next);
    EXPECT_EQ(CMTimeGetSeconds(player->currentTime()), 0);
    ASSERT_TRUE(runUntil([&] { return next->status() == AVPlayerItemStatusReadyToPlay; }));
    advance(1);
    EXPECT_NEAR(CMTimeGetSeconds(player->currentTime()), 1, 1e-6);
}

// Hands its bytes over a few at a time, as a download does while they arrive.
class VideoTestPieceReader : public PlatformMediaByteReader {
public:
    VideoTestPieceReader(std::shared_ptr<const std::vector<std::uint8_t>> bytes, int piece)
        : whole_(bytes), piece_(piece), size_(static_cast<std::int64_t>(bytes->size())) {}
    int read(std::uint8_t* buffer, int size) override { return whole_.read(buffer, std::min(size, piece_)); }
    std::int64_t seek(std::int64_t offset) override { return whole_.seek(offset); }
    std::int64_t size() override { return size_; }

private:
    PlatformMemoryByteReader whole_;
    int piece_;
    std::int64_t size_;
};

// What an opened file says of itself: its time and each track, and the times
// its whole byte range covers.
std::string videoTestProbe(const std::shared_ptr<PlatformMediaByteReader>& reader) {
    auto file = PlatformMediaDemuxer::open(reader);
    if (!file) return "none";
    std::string text = std::to_string(file->duration());
    for (const auto& track : file->tracks()) {
        text += " | " + std::to_string(track.trackID) + " " + track.mediaType + " " + track.codecName + " " +
                std::to_string(track.decodable) + " " + std::to_string(track.start) + "+" +
                std::to_string(track.duration) + " " + std::to_string(track.naturalSize.width) + "x" +
                std::to_string(track.naturalSize.height) + " " + std::to_string(track.estimatedDataRate) + " " +
                std::to_string(track.nominalFrameRate);
    }
    for (const auto& [start, end] : file->timeRangesForBytes({{0, std::numeric_limits<std::int64_t>::max()}})) {
        text += " [" + std::to_string(start) + ", " + std::to_string(end) + ")";
    }
    return text;
}

// One file opens with the same tracks whether its bytes are read whole or
// come in pieces of any size: movies, cut ones, and ones whose sound track's
// data reference claims a size past the end of the file (how far past decides
// whether the reader skips it by reading on or by moving, and that choice
// followed what the reader happened to hold: read in pieces, the sound track
// came out with another codec).
TEST_F(AVVideoTest, AFileOpensTheSameWhateverPiecesItsBytesComeIn) {
    MediaFixtures::Movie second;
    second.seconds = 1;
    const NSData movie = MediaFixtures::movie(second);
    ASSERT_FALSE(movie.empty());
    MediaFixtures::Movie slow = second;
    slow.fastStart = false;
    std::vector<NSData> files{movie, MediaFixtures::movie(slow), MediaFixtures::truncated(movie, 0.6)};
    // The sound track's "dref" box (the second one) and its first entry.
    const std::string dref = "dref";
    auto found = std::search(movie.begin(), movie.end(), dref.begin(), dref.end());
    ASSERT_NE(found, movie.end());
    found = std::search(found + 4, movie.end(), dref.begin(), dref.end());
    ASSERT_NE(found, movie.end());
    const std::size_t entry = static_cast<std::size_t>(found - movie.begin()) - 4 + 16;
    for (std::size_t end = movie.size() + 2500; end <= movie.size() + 60000; end += 2500) {
        NSData damaged = movie;
        const auto size = static_cast<std::uint32_t>(end - entry);
        for (int i = 0; i < 4; ++i) damaged[entry + i] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
        files.push_back(std::move(damaged));
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        SCOPED_TRACE("file " + std::to_string(f));
        const auto bytes = std::make_shared<const NSData>(files[f]);
        const std::string whole = videoTestProbe(std::make_shared<PlatformMemoryByteReader>(bytes));
        for (const int piece : {1, 13, 2049}) {
            EXPECT_EQ(videoTestProbe(std::make_shared<VideoTestPieceReader>(bytes, piece)), whole) << piece;
        }
    }
}

// A stream whose coded pictures are cropped on the left or at the top gives
// frames of the track's natural size (the decoder would keep an edge it
// cannot cut on an aligned boundary).
TEST_F(AVVideoTest, ACroppedStreamGivesFramesAtTheTracksNaturalSize) {
    const std::pair<int, int> crops[] = {{6, 0}, {0, 4}, {6, 4}, {16, 8}};
    for (const auto& [left, top] : crops) {
        SCOPED_TRACE(std::to_string(left) + "," + std::to_string(top));
        MediaFixtures::Movie cropped;
        cropped.seconds = 1;
        cropped.audio = false;
        cropped.cropLeft = left;
        cropped.cropTop = top;
        const NSData bytes = MediaFixtures::movie(cropped);
        ASSERT_FALSE(bytes.empty());
        auto file = PlatformMediaDemuxer::open(
            std::make_shared<PlatformMemoryByteReader>(std::make_shared<const std::vector<std::uint8_t>>(bytes)));
        ASSERT_TRUE(file);
        ASSERT_EQ(file->tracks().size(), 1u);
        const CGSize natural = file->tracks()[0].naturalSize;
        EXPECT_EQ(natural.width, cropped.width - left);
        EXPECT_EQ(natural.height, cropped.height - top);
        for (const double t : {0.0, 0.5}) {
            auto frame = file->frameAtTime(t);
            ASSERT_TRUE(frame);
            EXPECT_EQ(frame->width(), static_cast<std::size_t>(natural.width));
            EXPECT_EQ(frame->height(), static_cast<std::size_t>(natural.height));
            EXPECT_EQ(frame->rgba().size(), frame->width() * frame->height() * 4);
        }
    }
}

// A track whose header gives it less time than its index reaches (the media
// header's duration cut to a tenth): the time ranges of any bytes still run
// forwards and in order, also those that hold only the last packets.
TEST_F(AVVideoTest, LoadedRangesRunForwardsWhenTheIndexReachesPastTheTracksEnd) {
    MediaFixtures::Movie clip;
    clip.seconds = 1;
    clip.audio = false;
    NSData movie = MediaFixtures::movie(clip);
    ASSERT_FALSE(movie.empty());
    const std::string mdhd = "mdhd";
    const auto found = std::search(movie.begin(), movie.end(), mdhd.begin(), mdhd.end());
    ASSERT_NE(found, movie.end());
    const std::size_t header = static_cast<std::size_t>(found - movie.begin());
    ASSERT_EQ(movie[header + 4], 0) << "a version 0 media header";
    const std::size_t at = header + 4 + 4 + 4 + 4 + 4;  // version and flags, two times, the time scale
    std::uint32_t duration = 0;
    for (int i = 0; i < 4; ++i) duration = duration << 8 | movie[at + i];
    duration /= 10;
    for (int i = 0; i < 4; ++i) movie[at + i] = static_cast<std::uint8_t>(duration >> (24 - 8 * i));

    auto file = PlatformMediaDemuxer::open(
        std::make_shared<PlatformMemoryByteReader>(std::make_shared<const std::vector<std::uint8_t>>(movie)));
    ASSERT_TRUE(file);
    ASSERT_EQ(file->tracks().size(), 1u);
    ASSERT_LT(file->tracks()[0].duration, 0.5) << "the shortened header was read";
    const auto size = static_cast<std::int64_t>(movie.size());
    for (std::int64_t from = 0; from < size; from += std::max<std::int64_t>(1, size / 64)) {
        SCOPED_TRACE(from);
        double last = -std::numeric_limits<double>::infinity();
        for (const auto& [start, end] : file->timeRangesForBytes({{from, size}})) {
            EXPECT_LE(start, end);
            EXPECT_LE(last, start);
            last = end;
        }
    }
}

TEST(FakeHTTPMedia, AnswersRangesStrictly) {
    auto media = FakeHTTPMedia::make(dataFromString("0123456789"));
    struct Case {
        const char* range;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"", 200, "0123456789"},    {"bytes=2-4", 206, "234"}, {"bytes=7-", 206, "789"},
        {"bytes=-3", 206, "789"},   {"bytes=8-20", 206, "89"}, {"bytes=10-", 416, ""},
        {"bytes=1-2,4-5", 416, ""}, {"bytes=5-2", 416, ""},    {"items=1-2", 416, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        FakeHTTPRequest request;
        request.method = "GET";
        if (*c.range) request.headers.emplace_back("Range", c.range);
        const FakeHTTPAnswer answer = media->answer(request);
        EXPECT_EQ(answer.status, c.status);
        if (c.status != 416) {
            EXPECT_EQ(stringFromData(answer.body), c.body);
        }
    }
    EXPECT_EQ(media->rangeViolations().size(), 4u);
}

}  // namespace
