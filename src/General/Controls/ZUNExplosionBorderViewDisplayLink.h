#pragma once
#include <memory>
#include <vector>

class CADisplayLink;
class ZUNExplosionBorderView;

// Drives every playing explosion border view from one display link: made on
// first use, on the main run loop in the common modes (so it keeps running
// while a scroll view tracks), paused whenever no view plays. Registered
// views are held strongly until they unregister. Main thread only.
class ZUNExplosionBorderViewDisplayLink {
public:
    // The shared link (made paused on first use) and the playing views, in
    // the order they registered.
    static std::shared_ptr<CADisplayLink> displayLink();
    static const std::vector<std::shared_ptr<ZUNExplosionBorderView>>& explosionBorderViews();

    // The link's action: while the application is active, render on every
    // registered view (over a snapshot: a finishing view unregisters itself
    // during its own render). Nothing advances or draws otherwise.
    static void render(CADisplayLink& displayLink);

    // Adds the view (once) and unpauses the link.
    static void registerExplosionBorderView(const std::shared_ptr<ZUNExplosionBorderView>& view);
    // Removes the view; pauses the link when none is left.
    static void unregisterExplosionBorderView(const std::shared_ptr<ZUNExplosionBorderView>& view);
};
