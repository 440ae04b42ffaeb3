/*
 * Feeds simulated motion to the motion manager and moves the platform's clock by hand, so sample
 * times and counts can be predicted exactly. A log collects what the handlers receive; samples are
 * delivered to the main queue, polled without a handler, or delivered to a background queue. On a
 * background queue, moving the clock is not enough: the test must also wait for the handlers to
 * have run.
 */
#include <gtest/gtest.h>

#include <mutex>

#include "../../Support/PlatformTest.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/NSOperationQueue.h"
#include "Platform/Foundation/NSThread.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {

// What a handler received, from whichever thread.
struct MotionTestLog {
    // Guards both lists, since a handler may run on a background thread while the test reads.
    std::mutex mutex;
    std::vector<std::shared_ptr<CMDeviceMotion>> samples;
    std::vector<bool> onMain;
    CMDeviceMotionHandler handler() {
        // The handler keeps a bare pointer to the log, so the log has to outlive any delivery.
        return [this](std::shared_ptr<CMDeviceMotion> motion, NSErrorPtr error) {
            EXPECT_EQ(error, nullptr);
            std::lock_guard lock(mutex);
            samples.push_back(std::move(motion));
            // Pushed under the same lock as the sample, so equal indexes in the two lists belong
            // to one call.
            onMain.push_back(NSThread::isMainThread());
        };
    }
    std::size_t count() {
        std::lock_guard lock(mutex);
        return samples.size();
    }
};

using CMMotionManagerTest = PlatformTest;
// Handlers on a background operation queue.
using CMMotionManagerThreads = PlatformTest;

TEST_F(CMMotionManagerTest, SamplesReachTheMainQueueHandlerAtTheSetInterval) {
    auto manager = std::make_shared<CMMotionManager>();
    ASSERT_TRUE(manager->isDeviceMotionAvailable());
    const double start = PlatformClock::now();
    PlatformMotion::Motion turning;
    turning.rotationRate = {0, 1.5, 0};
    // Takes effect at 0.45 s, away from any sample time, so rounding of the 0.1 steps cannot move
    // the change to another sample.
    PlatformMotion::feed(start + 0.45, turning);
    MotionTestLog log;
    manager->setDeviceMotionUpdateInterval(0.1);
    manager->startDeviceMotionUpdatesToQueue(NSOperationQueue::mainQueue(), log.handler());
    EXPECT_TRUE(manager->isDeviceMotionActive());
    // Starting delivers nothing at once; the first sample is due one interval later.
    EXPECT_EQ(manager->deviceMotion(), nullptr);

    advance(1.0);
    // Must stop the test on a mismatch, because the loop indexes ten entries.
    ASSERT_EQ(log.count(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_NEAR(log.samples[i]->timestamp(), start + 0.1 * (i + 1), 1e-9);
        EXPECT_TRUE(log.onMain[i]);
        // The rotation began between the fourth and the fifth sample.
        EXPECT_EQ(log.samples[i]->rotationRate().y, i < 4 ? 0 : 1.5) << i;
        // The fed motion sets only the rotation, so gravity keeps its default throughout.
        EXPECT_EQ(log.samples[i]->gravity(), (CMAcceleration{0, -1, 0}));
    }
    EXPECT_EQ(manager->deviceMotion(), log.samples.back());

    // A new interval applies from the next sample on.
    manager->setDeviceMotionUpdateInterval(0.25);
    advance(1.0);
    // Four more samples, at 1.1, 1.35, 1.6 and 1.85 s. The one at 1.1 was already due under the
    // old interval, and the next would fall at 2.1, after the second has passed.
    ASSERT_EQ(log.count(), 14u);
    EXPECT_NEAR(log.samples[10]->timestamp(), start + 1.1, 1e-9);
    EXPECT_NEAR(log.samples[11]->timestamp(), start + 1.35, 1e-9);

    manager->stopDeviceMotionUpdates();
    EXPECT_FALSE(manager->isDeviceMotionActive());
    advance(1.0);
    EXPECT_EQ(log.count(), 14u);
}

TEST_F(CMMotionManagerTest, PollingReadsTheLatestSampleAtTheSensorsRate) {
    auto manager = std::make_shared<CMMotionManager>();
    // The three groups are rotation rate, gravity and user acceleration, as the checks below read
    // them.
    PlatformMotion::setMotion({{0.5, 0, 0}, {0, 0, -1}, {0.1, 0, 0}});
    // Without a handler of its own: the default interval, 100 samples a second.
    manager->startDeviceMotionUpdates();
    const double start = PlatformClock::now();
    // Stops between two samples, so the latest is the one from 0.05 s.
    advance(0.055);
    auto latest = manager->deviceMotion();
    ASSERT_NE(latest, nullptr);
    EXPECT_NEAR(latest->timestamp(), start + 0.05, 1e-9);
    EXPECT_EQ(latest->rotationRate(), (CMRotationRate{0.5, 0, 0}));
    EXPECT_EQ(latest->gravity(), (CMAcceleration{0, 0, -1}));
    EXPECT_EQ(latest->userAcceleration(), (CMAcceleration{0.1, 0, 0}));
    manager->stopDeviceMotionUpdates();

    // Shorter intervals than the sensor's count as its own.
    MotionTestLog log;
    manager->setDeviceMotionUpdateInterval(0.001);
    manager->startDeviceMotionUpdatesToQueue(NSOperationQueue::mainQueue(), log.handler());
    advance(0.1);
    // An interval of 0.001 would give 100 samples in this time; the sensor's 0.01 gives 10.
    EXPECT_EQ(log.count(), 10u);
}

TEST_F(CMMotionManagerTest, WithoutMotionSensorsNothingStarts) {
    PlatformMotion::setAvailable(false);
    auto manager = std::make_shared<CMMotionManager>();
    EXPECT_FALSE(manager->isDeviceMotionAvailable());
    MotionTestLog log;
    manager->startDeviceMotionUpdatesToQueue(NSOperationQueue::mainQueue(), log.handler());
    // Neither way of starting may mark the manager active, nor fail loudly.
    manager->startDeviceMotionUpdates();
    EXPECT_FALSE(manager->isDeviceMotionActive());
    advance(1);
    EXPECT_EQ(log.count(), 0u);
    EXPECT_EQ(manager->deviceMotion(), nullptr);
    // The setting belongs to the platform and not to the manager, so it is put back here.
    PlatformMotion::setAvailable(true);
}

TEST_F(CMMotionManagerThreads, SamplesReachABackgroundQueueInOrder) {
    auto queue = std::make_shared<NSOperationQueue>();
    // One operation at a time keeps the samples in order; with more, handlers could overtake each
    // other.
    queue->setMaxConcurrentOperationCount(1);
    auto manager = std::make_shared<CMMotionManager>();
    MotionTestLog log;
    manager->setDeviceMotionUpdateInterval(0.05);
    const double start = PlatformClock::now();
    manager->startDeviceMotionUpdatesToQueue(queue, log.handler());
    advance(0.5);
    // Moving the clock only makes the samples due; their handlers run on another thread and may
    // finish later.
    ASSERT_TRUE(runUntil([&] { return log.count() == 10; }, 10));
    // Held for the whole loop, which reads the lists directly. Calling count() in here would lock
    // the same mutex twice.
    std::lock_guard lock(log.mutex);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_FALSE(log.onMain[i]);
        EXPECT_NEAR(log.samples[i]->timestamp(), start + 0.05 * (i + 1), 1e-9);
    }
}

}  // namespace
