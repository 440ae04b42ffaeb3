#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

class CADisplayLink;
class CALayer;

// Panning an expanded wide image sideways by tilting the phone: the views
// that do it, the display link they share, the step of one frame and the
// position bar. Main thread only.

// A view that tilt-pans.
class ZUNTiltPanningView {
public:
    virtual ~ZUNTiltPanningView() = default;
    // One frame of the shared display link.
    virtual void tiltPanningFrame(CADisplayLink& link) = 0;
};

// The views of one class that tilt-pan now (held weakly) and the one display
// link they share (every frame, main run loop, common modes, so it runs while
// a finger is on the screen). The link is made with the first view and
// paused while the group is empty; its frames reach the views only while the
// application is active. Each view class keeps one group for the process.
class ZUNTiltPanningGroup {
public:
    ZUNTiltPanningGroup() = default;
    ZUNTiltPanningGroup(const ZUNTiltPanningGroup&) = delete;
    ZUNTiltPanningGroup& operator=(const ZUNTiltPanningGroup&) = delete;

    void add(const std::shared_ptr<ZUNTiltPanningView>& view);
    // By address, so a view can leave from its destructor.
    void remove(const ZUNTiltPanningView* view);
    bool contains(const ZUNTiltPanningView* view) const;
    // Null before the first view came.
    const std::shared_ptr<CADisplayLink>& sharedDisplayLink() const { return link_; }

private:
    // One frame of the link: every view of the group, while the application
    // is active.
    void displayLinkCallBack(CADisplayLink& link);

    std::vector<std::pair<const ZUNTiltPanningView*, std::weak_ptr<ZUNTiltPanningView>>> views_;
    std::shared_ptr<CADisplayLink> link_;
};

// One frame: the speed (points a second, signed) gains the rotation rate
// about the device's y axis (radians a second) × −130; the offset moves by
// the speed, limited to ±4000 points a second, for the frame's duration and
// is kept within the content (at least 0, then at most content − view width).
// Then the speed is damped: near the edge it moves to (the visible part has
// come more than 70% of the way) by up to 30% a frame, else by 2% a frame.
// The stored speed itself is not limited.
struct ZUNTiltPanStep {
    double speed = 0;
    double offsetX = 0;
};
ZUNTiltPanStep ZUNTiltPanNextStep(double speed, double rotationRateY, double offsetX, double frameDuration,
                                  double viewWidth, double contentWidth);

// The position bar: a white bar at alpha 0.5 with a white thumb, both 2 points
// high with corner radius 1, made on first need and hidden until shown.
class ZUNTiltPanningIndicator {
public:
    // Makes the layers (once) and adds the bar to parent.
    void install(CALayer& parent);
    bool isInstalled() const { return bar_ != nullptr; }
    void setHidden(bool hidden);
    // area: where the bar goes (at its bottom, 5% of its width in, 90% long),
    // in the parent layer's coordinates; the thumb stands for the visible
    // part (offset and width) of the content width. Nothing for a content
    // width of 0. No implicit animations.
    void layout(CGRect area, double offsetX, double visibleWidth, double contentWidth);

    const std::shared_ptr<CALayer>& bar() const { return bar_; }
    const std::shared_ptr<CALayer>& thumb() const { return thumb_; }

private:
    std::shared_ptr<CALayer> bar_;
    std::shared_ptr<CALayer> thumb_;
};
