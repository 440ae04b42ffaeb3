#include <atomic>
#include <chrono>
#include <thread>

#include "FakeHTTPServer.h"
#include "Platform/CFNetwork/NSURLSession.h"
#include "Platform/CFNetwork/PlatformQuiet.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "PlatformTest.h"

namespace {

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
class PlatformQuietThreads : public PlatformTest {};

std::chrono::steady_clock::time_point quietIn(double seconds) {
    return std::chrono::steady_clock::now() +
           std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

TEST_F(PlatformQuietThreads, AWaitForActivityEndsWhenAnotherThreadNotesSomeAndAtItsDeadlineOtherwise) {
    const auto seen = PlatformActivity::count();
    std::thread noter([] { PlatformActivity::note(); });
    EXPECT_TRUE(PlatformActivity::waitForChange(seen, quietIn(10)));
    noter.join();
    EXPECT_GT(PlatformActivity::count(), seen);
    // Nothing moves on: the wait ends at its deadline, answering so.
    EXPECT_FALSE(PlatformActivity::waitForChange(PlatformActivity::count(), quietIn(0.02)));
    // A count already past the one seen answers at once.
    EXPECT_TRUE(PlatformActivity::waitForChange(seen, quietIn(0)));
}

TEST_F(PlatformQuietThreads, QuietHasRunWhatABackgroundBlockAndATransferHandedBack) {
    bool handedBack = false;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [&handedBack] { dispatch_async(dispatch_get_main_queue(), [&handedBack] { handedBack = true; }); });
    FakeHTTPServer server;
    FakeHTTPAnswer answer;
    answer.body = dataFromString("ok");
    server.route("GET", "/quiet", answer);
    std::string body;
    auto url = NSURL::URLWithString(server.baseURL() + "/quiet");
    ASSERT_TRUE(url);
    NSURLSession::sharedSession()
        ->dataTaskWithURL(*url,
                          [&body](std::optional<NSData> data, std::shared_ptr<NSURLResponse>, NSErrorPtr) {
                              if (data) body.assign(data->begin(), data->end());
                          })
        ->resume();
    EXPECT_TRUE(PlatformRunUntilQuiet(10));
    EXPECT_TRUE(handedBack);
    EXPECT_EQ(body, "ok");
    EXPECT_EQ(PlatformDispatchBusyCount(), 0u);
}

TEST_F(PlatformQuietThreads, TheCallersConditionIsAskedAgainWhenItsEndIsNoted) {
    // Busy until a helper clears it and notes so: the waiting thread wakes
    // and finds the app quiet.
    std::atomic<bool> busy{true};
    std::atomic<int> asked{0};
    std::thread helper([&] {
        while (asked.load() == 0) std::this_thread::yield();
        busy = false;
        PlatformActivity::note();
    });
    EXPECT_TRUE(PlatformRunUntilQuiet(10, [&] {
        ++asked;
        return busy.load();
    }));
    helper.join();
    EXPECT_GE(asked.load(), 2);
    // A condition that never clears: false at the deadline.
    EXPECT_FALSE(PlatformRunUntilQuiet(0.05, [] { return true; }));
}

TEST_F(PlatformQuietThreads, ABackgroundBlockThatWaitsForTheMainQueueIsServedAndEnds) {
    // The block stays under way until the main thread has run what it handed
    // over: the quiet check must wake for that hand-over, not only when a
    // block ends, and end once the block has.
    std::atomic<bool> served{false};
    std::atomic<bool> ended{false};
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        dispatch_async(dispatch_get_main_queue(), [&served] { served = true; });
        while (!served.load()) std::this_thread::yield();
        ended = true;
    });
    EXPECT_TRUE(PlatformRunUntilQuiet(30));
    EXPECT_TRUE(served.load());
    EXPECT_TRUE(ended.load());
}

}  // namespace
