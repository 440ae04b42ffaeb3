/*
 * Fans one display link's ticks out to the views that are playing. The registry vector decides
 * whether the link runs: registering a view unpauses it, and removing the last one pauses it.
 */
#include "General/Controls/ZUNExplosionBorderViewDisplayLink.h"

#include <algorithm>

#include "General/Controls/ZUNExplosionBorderView.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

std::vector<std::shared_ptr<ZUNExplosionBorderView>>& explosionBorderDisplayLinkViews() {
    static std::vector<std::shared_ptr<ZUNExplosionBorderView>> views;
    return views;
}

}  // namespace

std::shared_ptr<CADisplayLink> ZUNExplosionBorderViewDisplayLink::displayLink() {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::shared_ptr<CADisplayLink> link = [] {
        auto made = CADisplayLink::displayLinkWithTarget(nullptr, [](CADisplayLink& l) { render(l); });
        // Paused before it joins the run loop, so no tick arrives until a view registers.
        made->setPaused(true);
        made->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
        return made;
    }();
    return link;
}

const std::vector<std::shared_ptr<ZUNExplosionBorderView>>& ZUNExplosionBorderViewDisplayLink::explosionBorderViews() {
    ZUN_ASSERT_MAIN_THREAD();
    return explosionBorderDisplayLinkViews();
}

void ZUNExplosionBorderViewDisplayLink::render(CADisplayLink& displayLink) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto application = UIApplication::sharedApplication();
    // Skipped ticks add no time, so an effect resumes where it stood when the application becomes
    // active again.
    if (!application || application->applicationState() != UIApplicationStateActive) return;
    // The copied pointers also keep each view alive through its render. A view that another view's
    // block unregisters during this pass still receives this tick.
    const auto snapshot = explosionBorderDisplayLinkViews();
    for (const auto& view : snapshot) view->render(displayLink);
}

void ZUNExplosionBorderViewDisplayLink::registerExplosionBorderView(
    const std::shared_ptr<ZUNExplosionBorderView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto& views = explosionBorderDisplayLinkViews();
    // A duplicate entry would advance the view's time twice per tick.
    if (std::find(views.begin(), views.end(), view) == views.end()) views.push_back(view);
    displayLink()->setPaused(false);
}

void ZUNExplosionBorderViewDisplayLink::unregisterExplosionBorderView(
    const std::shared_ptr<ZUNExplosionBorderView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    auto& views = explosionBorderDisplayLinkViews();
    // A view that is not registered changes nothing here, so repeated calls do no harm.
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
    if (views.empty()) displayLink()->setPaused(true);
}
