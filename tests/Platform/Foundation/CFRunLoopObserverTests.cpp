#include <string>
#include <vector>

#include "Platform/Foundation/CFRunLoopObserver.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

std::string activityName(CFRunLoopActivity activity) {
    switch (activity) {
        case kCFRunLoopEntry:
            return "entry";
        case kCFRunLoopBeforeTimers:
            return "timers";
        case kCFRunLoopBeforeSources:
            return "sources";
        case kCFRunLoopBeforeWaiting:
            return "sleep";
        case kCFRunLoopAfterWaiting:
            return "wake";
        case kCFRunLoopExit:
            return "exit";
    }
    return "?";
}

class CFRunLoopObserverTest : public PlatformTest {
protected:
    // An observer that writes "<tag>:<activity>" into log_.
    std::shared_ptr<CFRunLoopObserver> observe(CFRunLoopActivity activities, const std::string& mode,
                                               const std::string& tag = "", long order = 0, bool repeats = true) {
        auto observer = CFRunLoopObserverCreateWithHandler(
            activities, repeats, order, [this, tag](CFRunLoopObserver&, CFRunLoopActivity activity) {
                log_.push_back(tag.empty() ? activityName(activity) : tag + ":" + activityName(activity));
            });
        CFRunLoopAddObserver(NSRunLoop::mainRunLoop(), observer, mode);
        observers_.push_back(observer);
        return observer;
    }
    // The handlers point at this fixture: none may outlive it.
    void TearDown() override {
        for (const auto& observer : observers_) CFRunLoopObserverInvalidate(observer);
        PlatformTest::TearDown();
    }
    void work(const std::string& what) {
        dispatch_async(dispatch_get_main_queue(), [this, what] { log_.push_back(what); });
    }
    std::vector<std::string> log_;
    std::vector<std::shared_ptr<CFRunLoopObserver>> observers_;
};

using Log = std::vector<std::string>;

TEST_F(CFRunLoopObserverTest, APumpIsOneRunWhosePassesEndInSleepAndTheNextWorkWakesIt) {
    observe(kCFRunLoopAllActivities, NSDefaultRunLoopMode);
    work("block");
    runUntilIdle();
    EXPECT_EQ(log_, (Log{"entry", "timers", "sources", "block", "timers", "sources", "sleep", "exit"}));

    log_.clear();
    runUntilIdle();  // nothing to do: the loop was asleep and sleeps on
    EXPECT_EQ(log_, (Log{"entry", "wake", "timers", "sources", "sleep", "exit"}));
}

TEST_F(CFRunLoopObserverTest, TheManualClockSleepsUntilEachDueItemAndWakesForIt) {
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.5, false, [this](NSTimer&) { log_.push_back("timer"); });
    observe(kCFRunLoopBeforeWaiting | kCFRunLoopAfterWaiting | kCFRunLoopBeforeTimers, NSDefaultRunLoopMode);
    advance(1);
    EXPECT_EQ(log_, (Log{"sleep", "wake", "timers", "timer", "sleep"}));
}

TEST_F(CFRunLoopObserverTest, ObserversFireOnlyInTheirModesOnceEachInOrder) {
    struct Case {
        std::string observedMode;
        std::string runMode;
        bool fires;
    };
    const std::vector<Case> cases{
        {NSDefaultRunLoopMode, NSDefaultRunLoopMode, true},
        {UITrackingRunLoopMode, NSDefaultRunLoopMode, false},
        {NSRunLoopCommonModes, NSDefaultRunLoopMode, true},
        {NSRunLoopCommonModes, UITrackingRunLoopMode, true},
        {NSDefaultRunLoopMode, UITrackingRunLoopMode, false},
        {"custom", "custom", true},
        {NSRunLoopCommonModes, "custom", false},
    };
    for (const auto& c : cases) {
        log_.clear();
        auto observer = observe(kCFRunLoopEntry, c.observedMode);
        NSRunLoop::mainRunLoop()->runUntilIdle(c.runMode);
        EXPECT_EQ(log_.size(), c.fires ? 1U : 0U) << c.observedMode << " in " << c.runMode;
        observer->invalidate();
    }

    log_.clear();
    auto late = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "late", 10);
    auto early = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "early", -5);
    auto second = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "second", 10);
    CFRunLoopAddObserver(NSRunLoop::mainRunLoop(), early, NSRunLoopCommonModes);  // also common: still once
    runUntilIdle();
    EXPECT_EQ(log_, (Log{"early:entry", "late:entry", "second:entry"}));
}

TEST_F(CFRunLoopObserverTest, OneShotRemovedAndInvalidatedObserversStopFiring) {
    auto once = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "once", 0, false);
    auto removed = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "removed");
    auto invalidated = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "invalidated");
    auto kept = observe(kCFRunLoopEntry, NSDefaultRunLoopMode, "kept");
    runUntilIdle();
    EXPECT_FALSE(once->isValid());
    CFRunLoopRemoveObserver(NSRunLoop::mainRunLoop(), removed, NSDefaultRunLoopMode);
    CFRunLoopObserverInvalidate(invalidated);
    log_.clear();
    runUntilIdle();
    EXPECT_EQ(log_, (Log{"kept:entry"}));

    // A handler may invalidate itself; its captures go with it.
    auto holder = std::make_shared<int>(7);
    std::weak_ptr<int> weakHolder = holder;
    auto self = CFRunLoopObserverCreateWithHandler(
        kCFRunLoopEntry, true, 0, [holder](CFRunLoopObserver& o, CFRunLoopActivity) { o.invalidate(); });
    holder.reset();
    CFRunLoopAddObserver(NSRunLoop::mainRunLoop(), self, NSDefaultRunLoopMode);
    runUntilIdle();
    EXPECT_FALSE(self->isValid());
    EXPECT_TRUE(weakHolder.expired());
}

}  // namespace
