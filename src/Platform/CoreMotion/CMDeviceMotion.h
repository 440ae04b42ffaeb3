#pragma once
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

// Radians per second about the device's x (left to right across the
// screen), y (bottom to top) and z (out of the screen) axes.
struct CMRotationRate {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const CMRotationRate&, const CMRotationRate&) = default;
};

// In units of g along the same axes.
struct CMAcceleration {
    double x = 0, y = 0, z = 0;
    friend bool operator==(const CMAcceleration&, const CMAcceleration&) = default;
};

// One sample of the device's motion. Immutable; any thread.
class CMDeviceMotion : public NSObject {
public:
    CMDeviceMotion(NSTimeInterval timestamp, CMRotationRate rotationRate, CMAcceleration gravity,
                   CMAcceleration userAcceleration)
        : timestamp_(timestamp), rotationRate_(rotationRate), gravity_(gravity), userAcceleration_(userAcceleration) {}

    // When it was measured: seconds on the platform's monotonic clock (the
    // device's time since it started).
    NSTimeInterval timestamp() const { return timestamp_; }
    CMRotationRate rotationRate() const { return rotationRate_; }
    CMAcceleration gravity() const { return gravity_; }
    CMAcceleration userAcceleration() const { return userAcceleration_; }

private:
    NSTimeInterval timestamp_;
    CMRotationRate rotationRate_;
    CMAcceleration gravity_;
    CMAcceleration userAcceleration_;
};
