#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

class DispatchTest : public PlatformTest {};
using DispatchDeathTest = DispatchTest;

dispatch_queue_t globalQueue() {
    return dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0);
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using DispatchThreads = DispatchTest;

TEST_F(DispatchThreads, SyncToMainFromAWorkerRunsOnTheMainThreadWhileMainPumps) {
    std::atomic<bool> done{false};
    bool ranOnMain = false;
    std::thread worker([&] {
        dispatch_sync(dispatch_get_main_queue(), [&] { ranOnMain = NSThread::isMainThread(); });
        done = true;
    });
    EXPECT_TRUE(runUntil([&] { return done.load(); }));
    worker.join();
    EXPECT_TRUE(ranOnMain);
}

TEST_F(DispatchTest, SyncWithTimeoutToMainGivesUpWhenNobodyPumpsAndNeverRunsTheBlock) {
    bool answer = true;
    bool ran = false;
    std::thread([&] {
        answer = dispatch_sync_with_timeout(dispatch_get_main_queue(), 0.05, [&] { ran = true; });
    }).join();
    EXPECT_FALSE(answer);
    runUntilIdle();
    EXPECT_FALSE(ran);
}

TEST_F(DispatchTest, SyncWithTimeoutToMainAnswersTrueOnceTheBlockRan) {
    std::atomic<int> answer{-1};
    bool ran = false;
    std::thread worker(
        [&] { answer = dispatch_sync_with_timeout(dispatch_get_main_queue(), 30, [&] { ran = true; }); });
    EXPECT_TRUE(runUntil([&] { return answer.load() != -1; }));
    worker.join();
    EXPECT_EQ(answer, 1);
    EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, TheCallerRunsTheQueueOnlyFromItsOwnBlocksOrTheMainThreadForMain) {
    const auto serial = dispatch_queue_create("caller runs", DISPATCH_QUEUE_SERIAL);
    const auto other = dispatch_queue_create("caller runs", DISPATCH_QUEUE_SERIAL);  // same label, another queue
    EXPECT_TRUE(PlatformDispatchCallerRunsQueue(dispatch_get_main_queue()));
    EXPECT_FALSE(PlatformDispatchCallerRunsQueue(serial));
    EXPECT_FALSE(PlatformDispatchCallerRunsQueue(nullptr));
    struct Seen {
        bool serial = false, other = true, main = true, nested = false;
    } seen;
    dispatch_sync(serial, [&] {
        seen.serial = PlatformDispatchCallerRunsQueue(serial);
        seen.other = PlatformDispatchCallerRunsQueue(other);
        seen.main = PlatformDispatchCallerRunsQueue(dispatch_get_main_queue());
        dispatch_sync(other, [&] { seen.nested = PlatformDispatchCallerRunsQueue(serial); });
    });
    EXPECT_TRUE(seen.serial);
    EXPECT_FALSE(seen.other);
    EXPECT_TRUE(seen.main);  // dispatch_sync ran the block on the calling thread, the main one
    EXPECT_TRUE(seen.nested);
}

TEST_F(DispatchThreads, SerialQueueRunsOneBlockAtATimeInOrder) {
    auto queue = dispatch_queue_create("test.serial", DISPATCH_QUEUE_SERIAL);
    EXPECT_EQ(dispatch_queue_get_label(queue), "test.serial");
    constexpr int kCount = 500;
    std::vector<int> order;
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    std::string label;
    auto group = dispatch_group_create();
    for (int i = 0; i < kCount; ++i) {
        dispatch_group_async(group, queue, [&, i] {
            const int now = ++inFlight;
            maxInFlight = std::max(maxInFlight.load(), now);
            order.push_back(i);
            if (i == 0) label = dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL);
            --inFlight;
        });
        if (i == kCount / 2) {
            dispatch_sync(queue, [&] { order.push_back(-1); });  // takes its turn behind the blocks queued before it
        }
    }
    ASSERT_EQ(dispatch_group_wait(group, DISPATCH_TIME_FOREVER), 0);
    ASSERT_EQ(order.size(), kCount + 1u);
    for (int i = 0; i <= kCount / 2; ++i) EXPECT_EQ(order[i], i);
    EXPECT_EQ(order[kCount / 2 + 1], -1);
    EXPECT_EQ(order.back(), kCount - 1);
    EXPECT_EQ(maxInFlight, 1);
    EXPECT_EQ(label, "test.serial");
}

// The busy count covers blocks waiting for a worker and running on one; it
// falls back once they finish (a delayed block counts only once queued).
TEST_F(DispatchThreads, BusyCountCoversQueuedAndRunningBlocks) {
    ASSERT_TRUE(runUntil([] { return PlatformDispatchBusyCount() == 0; }));  // left-overs of the test set-up
    auto release = dispatch_semaphore_create(0);
    auto started = dispatch_semaphore_create(0);
    auto serial = dispatch_queue_create("test.busy", DISPATCH_QUEUE_SERIAL);
    dispatch_async(globalQueue(), [&] {
        dispatch_semaphore_signal(started);
        dispatch_semaphore_wait(release, DISPATCH_TIME_FOREVER);
    });
    dispatch_async(serial, [&] { dispatch_semaphore_wait(release, DISPATCH_TIME_FOREVER); });
    dispatch_async(serial, [] {});  // behind the first: the queue drains as one job
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_SEC), globalQueue(), [] {});
    ASSERT_EQ(dispatch_semaphore_wait(started, dispatch_time(DISPATCH_TIME_NOW, 10 * NSEC_PER_SEC)), 0);
    EXPECT_EQ(PlatformDispatchBusyCount(), 2u);
    dispatch_semaphore_signal(release);
    dispatch_semaphore_signal(release);
    EXPECT_TRUE(runUntil([] { return PlatformDispatchBusyCount() == 0; }));
}

TEST_F(DispatchThreads, ConcurrentQueueRunsBlocksSideBySide) {
    // Two blocks that each wait for the other can only finish together.
    auto queue = dispatch_queue_create("test.concurrent", DISPATCH_QUEUE_CONCURRENT);
    auto a = dispatch_semaphore_create(0);
    auto b = dispatch_semaphore_create(0);
    auto group = dispatch_group_create();
    dispatch_group_async(group, queue, [&] {
        dispatch_semaphore_signal(a);
        dispatch_semaphore_wait(b, DISPATCH_TIME_FOREVER);
    });
    dispatch_group_async(group, queue, [&] {
        dispatch_semaphore_signal(b);
        dispatch_semaphore_wait(a, DISPATCH_TIME_FOREVER);
    });
    EXPECT_EQ(dispatch_group_wait(group, DISPATCH_TIME_FOREVER), 0);
}

TEST_F(DispatchTest, DelayedBlockOnABackgroundQueueIsQueuedWhenTheManualClockReachesIt) {
    const double start = PlatformClock::now();
    std::atomic<double> ranAt{-1};
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, 200 * NSEC_PER_MSEC), globalQueue(),
                   [&] { ranAt = PlatformClock::now() - start; });
    advance(0.19);
    advance(0.02);
    EXPECT_TRUE(runUntil([&] { return ranAt.load() >= 0; }));
    EXPECT_GE(ranAt.load(), 0.2 - 1e-6);
}

TEST_F(DispatchTest, DelayedBlockDueNowRunsLikeAnAsyncBlock) {
    bool ran = false;
    dispatch_after(DISPATCH_TIME_NOW, dispatch_get_main_queue(), [&] { ran = true; });
    runUntilIdle();
    EXPECT_TRUE(ran);
}

TEST_F(DispatchTest, OnceRunsItsBlockOnceUnderContention) {
    static dispatch_once_t once;
    std::atomic<int> runs{0};
    std::atomic<int> value{0};
    std::atomic<int> sawUnset{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 16; ++t) {
        threads.emplace_back([&] {
            while (!go) std::this_thread::yield();
            dispatch_once(&once, [&] {
                ++runs;
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
                value = 42;
            });
            if (value != 42) ++sawUnset;  // every caller returns after the block ran
        });
    }
    go = true;
    for (auto& t : threads) t.join();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sawUnset, 0);
}

TEST_F(DispatchTest, OnceRunsAgainAfterItsBlockThrew) {
    dispatch_once_t once;
    EXPECT_THROW(dispatch_once(&once, [] { throw std::runtime_error("boom"); }), std::runtime_error);
    int runs = 0;
    dispatch_once(&once, [&] { ++runs; });
    dispatch_once(&once, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST_F(DispatchTest, GroupNotifiesOnceEveryBlockHasRun) {
    auto group = dispatch_group_create();
    std::atomic<int> finished{0};
    int finishedAtNotify = -1;
    for (int i = 0; i < 10; ++i) dispatch_group_async(group, globalQueue(), [&] { ++finished; });
    dispatch_group_notify(group, dispatch_get_main_queue(), [&] { finishedAtNotify = finished; });
    EXPECT_TRUE(runUntil([&] { return finishedAtNotify != -1; }));
    EXPECT_EQ(finishedAtNotify, 10);

    bool notifiedEmpty = false;  // an empty group notifies at once
    dispatch_group_notify(dispatch_group_create(), dispatch_get_main_queue(), [&] { notifiedEmpty = true; });
    runUntilIdle();
    EXPECT_TRUE(notifiedEmpty);
}

TEST_F(DispatchTest, GroupWaitTimesOutInRealTimeUnderTheManualClock) {
    auto group = dispatch_group_create();
    dispatch_group_enter(group);
    EXPECT_NE(dispatch_group_wait(group, DISPATCH_TIME_NOW), 0);
    EXPECT_NE(dispatch_group_wait(group, dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC)), 0);
    std::thread leaver([&] { dispatch_group_leave(group); });
    EXPECT_EQ(dispatch_group_wait(group, DISPATCH_TIME_FOREVER), 0);
    leaver.join();
}

TEST_F(DispatchTest, SemaphoreCountsAndTimesOut) {
    EXPECT_EQ(dispatch_semaphore_create(-1), nullptr);
    auto semaphore = dispatch_semaphore_create(1);
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, DISPATCH_TIME_NOW), 0);
    EXPECT_NE(dispatch_semaphore_wait(semaphore, DISPATCH_TIME_NOW), 0);
    EXPECT_NE(dispatch_semaphore_wait(semaphore, dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_MSEC)), 0);
    dispatch_semaphore_signal(semaphore);
    dispatch_semaphore_signal(semaphore);
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, DISPATCH_TIME_NOW), 0);
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, DISPATCH_TIME_NOW), 0);

    std::thread signaller([&] { dispatch_semaphore_signal(semaphore); });
    EXPECT_EQ(dispatch_semaphore_wait(semaphore, DISPATCH_TIME_FOREVER), 0);
    signaller.join();
}

TEST_F(DispatchThreads, ManyBlockingBlocksOnGlobalQueuesDoNotStarveEachOther) {
    // Twenty blocks wait for a twenty-first: the pool must grow past its idle threads.
    auto release = dispatch_semaphore_create(0);
    auto group = dispatch_group_create();
    for (int i = 0; i < 20; ++i) {
        dispatch_group_async(group, globalQueue(), [release] {
            dispatch_semaphore_wait(release, DISPATCH_TIME_FOREVER);
            dispatch_semaphore_signal(release);
        });
    }
    dispatch_async(globalQueue(), [release] { dispatch_semaphore_signal(release); });
    EXPECT_EQ(dispatch_group_wait(group, DISPATCH_TIME_FOREVER), 0);
}

TEST_F(DispatchThreads, SyncWaitersHoldingEveryThreadDoNotStarveTheSerialQueue) {
    // The main thread holds the serial queue's turn (an inline dispatch_sync)
    // while a hundred blocks on a global queue wait in dispatch_sync for it:
    // when it lets go, every worker may be one of them, with more queued.
    auto queue = dispatch_queue_create("test.waiters", DISPATCH_QUEUE_SERIAL);
    auto group = dispatch_group_create();
    std::atomic<int> entered{0}, ran{0};
    dispatch_sync(queue, [&] {
        for (int i = 0; i < 100; ++i) {
            dispatch_group_async(group, globalQueue(), [&, queue] {
                ++entered;
                dispatch_sync(queue, [&] { ++ran; });
            });
        }
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (entered < 64 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // their turns are queued
    });
    EXPECT_EQ(dispatch_group_wait(group, dispatch_time(DISPATCH_TIME_NOW, 20 * NSEC_PER_SEC)), 0);
    EXPECT_EQ(ran, 100);
}

TEST_F(DispatchDeathTest, SyncToTheMainQueueFromTheMainThreadAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dispatch_sync(dispatch_get_main_queue(), [] {}), "main queue from the main thread");
}

TEST_F(DispatchDeathTest, SyncOntoASerialQueueFromItsOwnBlockAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto queue = dispatch_queue_create("test.self", DISPATCH_QUEUE_SERIAL);
            dispatch_sync(queue, [queue] { dispatch_sync(queue, [] {}); });
        },
        "serial queue \"test.self\" from one of its own blocks");
}

TEST_F(DispatchDeathTest, MainWaitingForAQueueWhoseBlockWaitsForMainAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            auto queue = dispatch_queue_create("test.hop", DISPATCH_QUEUE_SERIAL);
            dispatch_async(queue, [] { dispatch_sync(dispatch_get_main_queue(), [] {}); });
            dispatch_sync(queue, [] {});
        },
        "test.hop.*(dispatch_sync for the main queue|waits in dispatch_sync for that queue)");
}

TEST_F(DispatchDeathTest, OnceReenteredFromItsOwnBlockAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            static dispatch_once_t once;
            dispatch_once(&once, [] { dispatch_once(&once, [] {}); });
        },
        "dispatch_once re-entered");
}

TEST_F(DispatchDeathTest, UnbalancedGroupLeaveAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(dispatch_group_leave(dispatch_group_create()), "without a matching dispatch_group_enter");
}

}  // namespace
