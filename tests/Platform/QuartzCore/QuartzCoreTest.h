#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CAAnimation.h"
#include "PlatformTest.h"

// Manual clock; pump() runs what is ready now, advance(dt) moves time.
class QuartzCoreTest : public PlatformTest {
protected:
    static void pump() { runUntilIdle(); }
};

// Records delegate calls as "start <name>" / "stop <name> <finished>" with the
// clock time at which they came.
class RecordingAnimationDelegate : public CAAnimationDelegate {
public:
    explicit RecordingAnimationDelegate(std::string name, std::vector<std::string>* log, double origin = 0)
        : name_(std::move(name)), log_(log), origin_(origin) {}
    void animationDidStart(const std::shared_ptr<CAAnimation>&) override { log_->push_back("start " + name_); }
    void animationDidStop(const std::shared_ptr<CAAnimation>&, bool finished) override {
        log_->push_back("stop " + name_ + (finished ? " true" : " false"));
        stopTimes.push_back(PlatformClock::now() - origin_);
    }
    std::vector<double> stopTimes;

private:
    std::string name_;
    std::vector<std::string>* log_;
    double origin_;
};
