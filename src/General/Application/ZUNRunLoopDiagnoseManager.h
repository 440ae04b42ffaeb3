#pragma once
#include <memory>

#include "Platform/Foundation/CFRunLoopObserver.h"
#include "Platform/Foundation/NSObject.h"

// Counts how busy the main run loop is: the turns it made and the seconds it
// spent working between sleeps (from waking up to going to sleep again), in
// its common modes. Nothing in the app starts it or reads the totals; it is a
// diagnostic to attach while investigating. Main thread.
class ZUNRunLoopDiagnoseManager : public NSObject {
    struct PassKey {};

public:
    // The shared manager, created (and observing) on first use; thread-safe.
    static std::shared_ptr<ZUNRunLoopDiagnoseManager> manager();
    // A new manager observing the main run loop.
    static std::shared_ptr<ZUNRunLoopDiagnoseManager> init();
    explicit ZUNRunLoopDiagnoseManager(PassKey) {}
    ~ZUNRunLoopDiagnoseManager() override;

    // After-waiting starts a working stretch; before-waiting ends it (one
    // more turn, its seconds added). A before-waiting with no stretch begun
    // (the first one after the manager started) is not counted: there is no
    // start to measure from. Other activities are ignored.
    void recordActivity(CFRunLoopActivity activity);

    unsigned long runLoopCount = 0;
    double totalTime = 0;  // seconds
    double lastBegin = 0;  // absolute time (seconds since 2001), 0 before the first wake-up

private:
    std::shared_ptr<CFRunLoopObserver> observer_;
};
