#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

class NSTimerTest : public PlatformTest {};

struct Ticker : NSObject {
    int ticks = 0;
    Json lastUserInfo;
    void tick(NSTimer& timer) {
        ++ticks;
        lastUserInfo = timer.userInfo();
    }
};

TEST_F(NSTimerTest, RepeatingWeakTargetTimerStopsOnceItsTargetDied) {
    auto target = std::make_shared<Ticker>();
    std::weak_ptr<Ticker> weak = target;
    auto timer = NSTimer::scheduledTimerWithWeakTarget(1.0, weak, &Ticker::tick, Json{{"k", 1}}, true);
    advance(2.0);
    EXPECT_EQ(target->ticks, 2);
    EXPECT_EQ(target->lastUserInfo, (Json{{"k", 1}}));

    target.reset();
    EXPECT_TRUE(weak.expired()) << "the timer must not keep its target alive";
    EXPECT_TRUE(timer->isValid());
    advance(1.0);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSTimerTest, StrongTargetStaysAliveUntilTheTimerIsInvalidated) {
    auto target = std::make_shared<Ticker>();
    std::weak_ptr<Ticker> weak = target;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.5, target, &Ticker::tick, nullptr, true);
    target.reset();
    advance(1.0);
    ASSERT_FALSE(weak.expired());
    EXPECT_EQ(weak.lock()->ticks, 2);
    timer->invalidate();
    EXPECT_TRUE(weak.expired());
}

TEST_F(NSTimerTest, OneShotTimerFiresOnceAndEnds) {
    int fired = 0;
    bool validInside = false;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer& t) {
        ++fired;
        validInside = t.isValid();
    });
    EXPECT_EQ(timer->timeInterval(), 0);  // one-shot timers report no interval
    advance(0.999);
    EXPECT_EQ(fired, 0);
    advance(5.0);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(validInside);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSTimerTest, FireCallsAtOnceWithoutMovingTheSchedule) {
    int fired = 0;
    auto repeating = NSTimer::scheduledTimerWithTimeInterval(1.0, true, [&](NSTimer&) { ++fired; });
    const double due = repeating->fireDate();
    repeating->fire();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(repeating->fireDate(), due);
    EXPECT_TRUE(repeating->isValid());
    EXPECT_EQ(repeating->timeInterval(), 1.0);
    repeating->invalidate();
    repeating->fire();
    EXPECT_EQ(fired, 1);

    auto oneShot = NSTimer::scheduledTimerWithTimeInterval(1.0, false, [&](NSTimer&) { ++fired; });
    oneShot->fire();
    EXPECT_EQ(fired, 2);
    EXPECT_FALSE(oneShot->isValid());
    advance(2.0);
    EXPECT_EQ(fired, 2);
}

TEST_F(NSTimerTest, SetFireDateMovesAndParksTheTimer) {
    const double start = PlatformClock::now();
    std::vector<double> fired;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(
        1.0, true, [&](NSTimer&) { fired.push_back(PlatformClock::now() - start); });
    timer->setFireDate(INFINITY);
    advance(3.0);
    EXPECT_TRUE(fired.empty());
    timer->setFireDate(PlatformClock::now() + 0.5);
    advance(2.0);  // 3.5, then every second from there
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_NEAR(fired[0], 3.5, 1e-6);
    EXPECT_NEAR(fired[1], 4.5, 1e-6);
    timer->invalidate();
}

TEST_F(NSTimerTest, InvalidatingInsideTheCallbackStopsARepeatingTimer) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0.1, true, [&](NSTimer& t) {
        if (++fired == 3) t.invalidate();
    });
    advance(1.0);
    EXPECT_EQ(fired, 3);
    EXPECT_FALSE(timer->isValid());
}

TEST_F(NSTimerTest, ATimerNotAddedToALoopNeverFires) {
    int fired = 0;
    auto timer = NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer&) { ++fired; });
    advance(1.0);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(timer->isValid());
}

TEST_F(NSTimerTest, NonPositiveIntervalsBecomeATenthOfAMillisecond) {
    int fired = 0;
    auto timer = NSTimer::scheduledTimerWithTimeInterval(0, true, [&](NSTimer&) { ++fired; });
    advance(0.001);
    EXPECT_EQ(fired, 10);
    timer->invalidate();
}

}  // namespace
