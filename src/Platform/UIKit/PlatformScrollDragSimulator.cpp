#include "Platform/UIKit/PlatformScrollDragSimulator.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIScrollView.h"

PlatformScrollDragSimulator::PlatformScrollDragSimulator(std::shared_ptr<UIScrollView> scrollView)
    : scrollView_(std::move(scrollView)) {}

void PlatformScrollDragSimulator::begin() {
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [&] { scrollView_->platformBeginTracking(); });
}

void PlatformScrollDragSimulator::moveBy(CGVector translation, double duration) {
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [&] {
        const int steps = std::max(1, static_cast<int>(std::ceil(duration * 60 - 1e-9)));
        for (int i = 0; i < steps; ++i) {
            if (duration > 0) PlatformClock::advance(duration / steps);
            scrollView_->platformDragBy(CGVectorMake(translation.dx / steps, translation.dy / steps));
        }
    });
}

void PlatformScrollDragSimulator::release(CGVector velocity) {
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [&] { scrollView_->platformEndTracking(velocity); });
}

void PlatformScrollDragSimulator::drag(const std::shared_ptr<UIScrollView>& scrollView,
                                       const std::vector<CGVector>& moves, double duration, CGVector releaseVelocity) {
    PlatformScrollDragSimulator simulator(scrollView);
    simulator.begin();
    for (const auto& move : moves) simulator.moveBy(move, moves.empty() ? 0 : duration / moves.size());
    simulator.release(releaseVelocity);
}
