#pragma once
#include "Platform/CoreMotion/CMDeviceMotion.h"

// How the device moves, as tests and the app host describe it: a timeline of
// motions on the platform clock, each holding from its instant until the
// next one. Before the first, and by default, the device rests upright
// (gravity along −y, no rotation). Motion sensors read it when they sample.
// The device has its motion sensors unless told otherwise. Thread-safe.
class PlatformMotion {
public:
    struct Motion {
        CMRotationRate rotationRate;
        CMAcceleration gravity{0, -1, 0};
        CMAcceleration userAcceleration;
    };

    PlatformMotion() = delete;

    static bool isAvailable();
    static void setAvailable(bool available);

    // From `time` (seconds on PlatformClock::now()'s scale) on, the device
    // moves as `motion` says; a later motion at the same instant replaces it.
    static void feed(double time, Motion motion);
    // From now on.
    static void setMotion(Motion motion);
    // The motion in force at `time`.
    static Motion motionAt(double time);
};
