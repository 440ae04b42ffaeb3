#pragma once
#include <memory>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIScrollView;

// Drives a scroll view as a finger would, on the manual clock.
//
//   PlatformScrollDragSimulator drag(scrollView);
//   drag.begin();                               // finger down
//   drag.moveBy(CGVectorMake(0, -100), 0.1);     // finger up the screen 100 pt in 0.1 s
//   drag.release(CGVectorMake(0, -800));         // lift with 800 pt/s upwards
//   advance(3);                                  // deceleration runs on the clock
//
// Translations and velocities are the finger's (moving up the screen scrolls
// the content up: the offset grows). While the finger is down (each moveBy)
// the main run loop runs in UITrackingRunLoopMode, so only common-mode work
// fires meanwhile; release() returns with the loop back in its own mode.
// moveBy splits a move into 60 Hz steps and advances the clock between them.
class PlatformScrollDragSimulator {
public:
    explicit PlatformScrollDragSimulator(std::shared_ptr<UIScrollView> scrollView);

    void begin();
    void moveBy(CGVector translation, double duration = 0);
    // Without velocity the content stays where it is (unless it is past an
    // edge: then it bounces back).
    void release(CGVector velocity = {});

    // A whole drag: begin, the moves (each in duration / moves.size()),
    // release with the velocity.
    static void drag(const std::shared_ptr<UIScrollView>& scrollView, const std::vector<CGVector>& moves,
                     double duration, CGVector releaseVelocity = {});

private:
    std::shared_ptr<UIScrollView> scrollView_;
};
