#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include "Platform/CoreMotion/CMDeviceMotion.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

class NSOperationQueue;

using CMDeviceMotionHandler = std::function<void(std::shared_ptr<CMDeviceMotion> motion, NSErrorPtr error)>;

// The device's motion sensors (PlatformMotion) sampled on the platform
// clock. While device-motion updates run, the manager takes a sample every
// deviceMotionUpdateInterval seconds (first one interval after the start):
// deviceMotion() answers the latest, and with a handler each sample is also
// handed to it on the given operation queue, in order. The sensors sample at
// most 100 times a second: shorter intervals count as 0.01 s. A changed
// interval applies from the next sample on. Without motion sensors nothing
// starts (isDeviceMotionActive stays false). Starting again replaces the
// handler and keeps the sampling under way. Stopping takes no further
// sample; one already handed to the queue still runs. Samples are taken on
// the clock's scheduling thread (the main thread on the manual clock, inside
// PlatformClock::advance, each at its own instant). Any thread.
class CMMotionManager : public NSObject {
public:
    CMMotionManager();
    ~CMMotionManager() override;

    bool isDeviceMotionAvailable() const;
    bool isDeviceMotionActive() const;
    NSTimeInterval deviceMotionUpdateInterval() const;
    void setDeviceMotionUpdateInterval(NSTimeInterval interval);
    // The latest sample; none before the first one.
    std::shared_ptr<CMDeviceMotion> deviceMotion() const;

    // Samples kept for polling (deviceMotion), without a handler.
    void startDeviceMotionUpdates();
    void startDeviceMotionUpdatesToQueue(std::shared_ptr<NSOperationQueue> queue, CMDeviceMotionHandler handler);
    void stopDeviceMotionUpdates();

    static constexpr NSTimeInterval kShortestInterval = 0.01;

private:
    void start(std::shared_ptr<NSOperationQueue> queue, CMDeviceMotionHandler handler);
    void scheduleSample(unsigned long run, double due);
    void sample(unsigned long run, double due);

    mutable std::mutex mutex_;
    NSTimeInterval interval_ = kShortestInterval;
    bool active_ = false;
    unsigned long run_ = 0;  // which start the scheduled samples belong to
    std::shared_ptr<NSOperationQueue> queue_;
    std::shared_ptr<CMDeviceMotionHandler> handler_;
    std::shared_ptr<CMDeviceMotion> latest_;
};
