#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

class NSRunLoopTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        start_ = PlatformClock::now();
    }
    // Seconds since the test started, on the manual clock.
    double elapsed() const { return PlatformClock::now() - start_; }
    double start_ = 0;
};

TEST_F(NSRunLoopTest, MainQueueRunsBlocksInFifoOrderOnlyWhenThePumpRuns) {
    std::vector<int> order;
    auto main = dispatch_get_main_queue();
    for (int i = 0; i < 5; ++i) dispatch_async(main, [&order, i] { order.push_back(i); });
    dispatch_async(main, [&] {
        order.push_back(5);
        dispatch_async(main, [&] { order.push_back(7); });  // behind what was queued before it
    });
    dispatch_async(main, [&] { order.push_back(6); });
    EXPECT_TRUE(order.empty());

    runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using NSRunLoopThreads = NSRunLoopTest;

TEST_F(NSRunLoopThreads, BlocksPostedFromAWorkerRunOnTheMainThreadInTheirOrder) {
    constexpr int kCount = 2000;
    std::vector<int> order;
    std::atomic<bool> offMain{false};
    std::thread worker([&] {
        for (int i = 0; i < kCount; ++i) {
            dispatch_async(dispatch_get_main_queue(), [&, i] {
                if (!NSThread::isMainThread()) offMain = true;
                order.push_back(i);
            });
        }
    });
    EXPECT_TRUE(runUntil([&] { return order.size() == kCount; }));
    worker.join();
    EXPECT_FALSE(offMain);
    for (int i = 0; i < kCount; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(NSRunLoopTest, AdvanceFiresTimersAndDelayedBlocksInTimeOrderAtTheirInstants) {
    std::vector<std::pair<std::string, double>> fired;
    auto record = [&](const std::string& what) { fired.emplace_back(what, elapsed()); };
    auto main = dispatch_get_main_queue();

    auto repeating = NSTimer::scheduledTimerWithTimeInterval(0.25, true, [&](NSTimer&) { record("repeating"); });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC), main, [&] {
        record("after 0.1");
        dispatch_async(main, [&] { record("queued by after 0.1"); });
    });
    NSTimer::scheduledTimerWithTimeInterval(0.1, false, [&](NSTimer&) { record("timer 0.1"); });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 300 * NSEC_PER_MSEC), main, [&] { record("after 0.3"); });
    NSTimer::scheduledTimerWithTimeInterval(0.7, false, [&](NSTimer&) { record("timer 0.7"); });

    advance(0.6);

    const std::vector<std::pair<std::string, double>> expected = {
        {"after 0.1", 0.1},  {"queued by after 0.1", 0.1}, {"timer 0.1", 0.1},
        {"repeating", 0.25}, {"after 0.3", 0.3},           {"repeating", 0.5},
    };
    ASSERT_EQ(fired.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(fired[i].first, expected[i].first) << i;
        EXPECT_NEAR(fired[i].second, expected[i].second, 1e-6) << fired[i].first;
    }
    EXPECT_NEAR(elapsed(), 0.6, 1e-9);
    repeating->invalidate();
}

// The settle step (the app host's wait for answers) runs after each due item,
// at that item's instant: what it lets land (a block an answer queues) runs
// before the clock moves on to the next item.
TEST_F(NSRunLoopTest, AdvanceSettlesAfterEachDueItemAtItsInstant) {
    std::vector<std::pair<std::string, double>> seen;
    auto main = dispatch_get_main_queue();
    int answers = 0;
    PlatformClock::setAdvanceSettle([&] {
        seen.emplace_back("settle", elapsed());
        // An answer to what the item started lands now.
        dispatch_async(main, [&, n = ++answers] { seen.emplace_back("answer " + std::to_string(n), elapsed()); });
        runUntilIdle();
    });
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC), main,
                   [&] { seen.emplace_back("after 0.1", elapsed()); });
    NSTimer::scheduledTimerWithTimeInterval(0.3, false, [&](NSTimer&) { seen.emplace_back("timer 0.3", elapsed()); });

    advance(0.5);
    PlatformClock::setAdvanceSettle(nullptr);
    const std::vector<std::pair<std::string, double>> expected = {
        {"after 0.1", 0.1}, {"settle", 0.1}, {"answer 1", 0.1}, {"timer 0.3", 0.3}, {"settle", 0.3}, {"answer 2", 0.3},
    };
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].first, expected[i].first) << i;
        EXPECT_NEAR(seen[i].second, expected[i].second, 1e-6) << seen[i].first;
    }
    // Removed, it runs no more.
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 100 * NSEC_PER_MSEC), main, [] {});
    advance(0.2);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_F(NSRunLoopTest, AdvanceRunsBlocksAlreadyQueued) {
    bool ran = false;
    dispatch_async(dispatch_get_main_queue(), [&] { ran = true; });
    advance(0.01);
    EXPECT_TRUE(ran);
}

struct ModeCase {
    const char* name;
    const std::string& timerMode;
    const std::string& loopMode;
    bool fires;
};

void PrintTo(const ModeCase& c, std::ostream* os) {
    *os << c.name;
}

class NSRunLoopModeTest : public NSRunLoopTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(NSRunLoopModeTest, TimerFiresOnlyInItsModes) {
    const ModeCase& c = GetParam();
    int fired = 0;
    auto timer = NSTimer::timerWithTimeInterval(1.0, false, [&](NSTimer&) { ++fired; });
    NSRunLoop::mainRunLoop()->addTimer(timer, c.timerMode);
    bool blockRan = false;
    NSRunLoop::mainRunLoop()->performInMode(c.loopMode, [&] {
        EXPECT_EQ(NSRunLoop::mainRunLoop()->currentMode(), c.loopMode);
        dispatch_async(dispatch_get_main_queue(), [&] { blockRan = true; });
        advance(2.0);
    });
    EXPECT_EQ(fired, c.fires ? 1 : 0);
    EXPECT_TRUE(blockRan) << "main-queue blocks run in every mode";
    EXPECT_EQ(NSRunLoop::mainRunLoop()->currentMode(), NSDefaultRunLoopMode);
    timer->invalidate();
}

// A mode of the app's own: only timers added for it fire in it.
const std::string kCustomRunLoopMode = "ZUNCustomRunLoopMode";

INSTANTIATE_TEST_SUITE_P(
    Modes, NSRunLoopModeTest,
    ::testing::Values(ModeCase{"DefaultInDefault", NSDefaultRunLoopMode, NSDefaultRunLoopMode, true},
                      ModeCase{"DefaultInTracking", NSDefaultRunLoopMode, UITrackingRunLoopMode, false},
                      ModeCase{"CommonInDefault", NSRunLoopCommonModes, NSDefaultRunLoopMode, true},
                      ModeCase{"CommonInTracking", NSRunLoopCommonModes, UITrackingRunLoopMode, true},
                      ModeCase{"TrackingInTracking", UITrackingRunLoopMode, UITrackingRunLoopMode, true},
                      ModeCase{"TrackingInDefault", UITrackingRunLoopMode, NSDefaultRunLoopMode, false},
                      ModeCase{"CustomInCustom", kCustomRunLoopMode, kCustomRunLoopMode, true},
                      ModeCase{"CustomInDefault", kCustomRunLoopMode, NSDefaultRunLoopMode, false},
                      ModeCase{"CommonInCustom", NSRunLoopCommonModes, kCustomRunLoopMode, false},
                      ModeCase{"DefaultInCustom", NSDefaultRunLoopMode, kCustomRunLoopMode, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NSRunLoopTest, RepeatingTimerSkipsBeatsMissedWhileTheLoopTracked) {
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer&) { fired.push_back(elapsed()); });
    advance(1.0);
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [&] { advance(2.5); });
    ASSERT_EQ(fired.size(), 1u);

    // Back in the default mode: one late fire for the missed beats, then the old beat.
    runUntilIdle();
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[1], 3.5, 1e-6);
    EXPECT_NEAR(timer->fireDate() - start_, 4.0, 1e-6);
    advance(1.0);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[2], 4.0, 1e-6);
    timer->invalidate();
}

TEST_F(NSRunLoopTest, NestedRunInsideAMainQueueBlockLeavesQueuedBlocksForLater) {
    std::vector<std::string> order;
    auto main = dispatch_get_main_queue();
    dispatch_async(main, [&] {
        dispatch_async(main, [&] { order.push_back("second"); });
        NSRunLoop::mainRunLoop()->runUntilIdle(NSDefaultRunLoopMode);
        order.push_back("first");
    });
    runUntilIdle();
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(NSRunLoopTest, RunUntilAnswersFalseWhenThePredicateNeverHolds) {
    EXPECT_FALSE(runUntil([] { return false; }, 0.02));
    std::atomic<bool> set{false};
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [&] { set = true; });
    EXPECT_TRUE(runUntil([&] { return set.load(); }));
}

TEST_F(NSRunLoopTest, EachThreadHasItsOwnLoopAndTheMainThreadHasTheMainLoop) {
    EXPECT_EQ(NSRunLoop::currentRunLoop(), NSRunLoop::mainRunLoop());
    std::shared_ptr<NSRunLoop> other;
    std::thread([&] { other = NSRunLoop::currentRunLoop(); }).join();
    EXPECT_NE(other, nullptr);
    EXPECT_NE(other, NSRunLoop::mainRunLoop());
}

TEST_F(NSRunLoopTest, AddingATimerToASecondLoopIsAnError) {
    auto timer = NSTimer::timerWithTimeInterval(1, false, [](NSTimer&) {});
    NSRunLoop::mainRunLoop()->addTimer(timer, NSDefaultRunLoopMode);
    NSRunLoop::mainRunLoop()->addTimer(timer, UITrackingRunLoopMode);  // more modes on the same loop are fine
    std::thread([&] {
        EXPECT_THROW(NSRunLoop::currentRunLoop()->addTimer(timer, NSDefaultRunLoopMode), std::logic_error);
    }).join();
    timer->invalidate();
}

// Real clock: these tests do not use the fixture's manual clock.
TEST(NSRunLoopRealClockTest, RunModeSleepsUntilTheNextTimerAndFiresIt) {
    bool fired = false;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.01, false, [&](NSTimer&) { fired = true; });
    for (int i = 0; i < 100 && !fired; ++i) NSRunLoop::mainRunLoop()->runMode(NSDefaultRunLoopMode, 5.0);
    EXPECT_TRUE(fired);
    EXPECT_FALSE(timer->isValid());
}

TEST(NSRunLoopRealClockThreads, RunReturnsOnceStopIsCalledFromAnotherThread) {
    std::atomic<bool> ran{false};
    std::thread worker([&] {
        dispatch_sync(dispatch_get_main_queue(), [&] { ran = true; });
        NSRunLoop::mainRunLoop()->stop();
    });
    NSRunLoop::mainRunLoop()->run();
    worker.join();
    EXPECT_TRUE(ran);
}

TEST(NSRunLoopRealClockTest, ALoopOfAnotherThreadFiresItsTimersWhenThatThreadRunsIt) {
    bool fired = false;
    bool onOtherThread = false;
    std::thread([&] {
        auto loop = NSRunLoop::currentRunLoop();
        auto timer = NSTimer::timerWithTimeInterval(0.01, false, [&](NSTimer&) {
            fired = true;
            onOtherThread = !NSThread::isMainThread();
        });
        loop->addTimer(timer, NSDefaultRunLoopMode);
        for (int i = 0; i < 100 && !fired; ++i) loop->runMode(NSDefaultRunLoopMode, 5.0);
    }).join();
    EXPECT_TRUE(fired);
    EXPECT_TRUE(onOtherThread);
}

TEST(NSRunLoopRealClockTest, DelayedBlocksReachBackgroundQueuesWithoutAnyPump) {
    auto done = dispatch_semaphore_create(0);
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_MSEC),
                   dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [done] { dispatch_semaphore_signal(done); });
    EXPECT_EQ(dispatch_semaphore_wait(done, DISPATCH_TIME_FOREVER), 0);
}

}  // namespace
