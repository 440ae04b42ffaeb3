#include "Platform/Foundation/PlatformClock.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

#include <chrono>
#include <mutex>

namespace {
constexpr double kManualClockStart = 1000.0;
std::mutex gClockMutex;
bool gManual = false;
double gManualNow = 0;
bool gWallSet = false;
double gWallOffset = 0;  // wall time = monotonic now + offset, once set
PlatformClock::NextDueProvider gNextDue;
PlatformClock::FireDue gFireDue;
std::function<void()> gAdvanceSettle;

double realMonotonic() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
double realWall() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
double nowLocked() {
    return gManual ? gManualNow : realMonotonic();
}
}  // namespace

double PlatformClock::now() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    return nowLocked();
}

void PlatformClock::useManualClock() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gManual) return;
    const double wall = gWallSet ? realMonotonic() + gWallOffset : realWall();
    // A round starting point: times derived from the manual clock come out
    // the same on every run.
    gManualNow = kManualClockStart;
    gManual = true;
    gWallSet = true;
    gWallOffset = wall - gManualNow;
}

bool PlatformClock::isManual() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    return gManual;
}

void PlatformClock::advance(double dt) {
    ZUN_ASSERT_MAIN_THREAD();
    NextDueProvider nextDue;
    FireDue fireDue;
    std::function<void()> settle;
    double target;
    {
        std::lock_guard<std::mutex> lock(gClockMutex);
        if (!gManual || !(dt >= 0)) return;
        target = gManualNow + dt;
        nextDue = gNextDue;
        fireDue = gFireDue;
        settle = gAdvanceSettle;
    }
    if (nextDue && fireDue) {
        for (;;) {
            const double due = nextDue();
            double current;
            {
                std::lock_guard<std::mutex> lock(gClockMutex);
                current = gManualNow;
            }
            if (due < 0 || due > target + kTolerance) break;
            if (due > current) {
                std::lock_guard<std::mutex> lock(gClockMutex);
                gManualNow = due < target ? due : target;
            }
            fireDue();
            if (settle) settle();
        }
    }
    std::lock_guard<std::mutex> lock(gClockMutex);
    if (gManualNow < target) gManualNow = target;
}

double PlatformClock::wallTime() {
    std::lock_guard<std::mutex> lock(gClockMutex);
    return gWallSet ? nowLocked() + gWallOffset : realWall();
}

void PlatformClock::setWallTime(double secondsSince1970) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gWallSet = true;
    gWallOffset = secondsSince1970 - nowLocked();
}

void PlatformClock::setAdvanceSettle(std::function<void()> settle) {
    ZUN_ASSERT_MAIN_THREAD();
    std::lock_guard<std::mutex> lock(gClockMutex);
    gAdvanceSettle = std::move(settle);
}

void PlatformClock::setAdvanceHooks(NextDueProvider nextDue, FireDue fireDue) {
    std::lock_guard<std::mutex> lock(gClockMutex);
    gNextDue = std::move(nextDue);
    gFireDue = std::move(fireDue);
}
