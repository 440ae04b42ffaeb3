#include "Platform/UIKit/PlatformGestureTimer.h"

#include "Platform/Foundation/Dispatch.h"

void PlatformGestureTimer::schedule(double delay, const std::shared_ptr<NSObject>& owner, std::function<void()> block) {
    cancel();
    std::weak_ptr<NSObject> weakOwner = owner;
    std::weak_ptr<unsigned long> cell = cell_;
    unsigned long generation = generation_;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(delay * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakOwner, cell, generation, block = std::move(block)] {
                       auto owner = weakOwner.lock();
                       auto current = cell.lock();
                       if (!owner || !current || *current != generation) return;
                       block();
                   });
}
