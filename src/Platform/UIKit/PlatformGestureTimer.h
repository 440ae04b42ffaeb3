#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/NSObject.h"

// Runs a block after a delay on the main queue (platform clock) unless
// cancelled first; the block does not run once its owner is gone. For
// gesture recognisers' time limits.
class PlatformGestureTimer {
public:
    void schedule(double delay, const std::shared_ptr<NSObject>& owner, std::function<void()> block);
    void cancel() { *cell_ = ++generation_; }

private:
    unsigned long generation_ = 0;
    std::shared_ptr<unsigned long> cell_ = std::make_shared<unsigned long>(0);
};
