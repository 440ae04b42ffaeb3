/*
 * Keeps one process-wide timeline of motions, sorted by start time, and answers which one is in
 * force at a given time. Feeding writes to it and drops outdated entries, sampling looks up the
 * entry in force, and one mutex guards both.
 */
#include "Platform/CoreMotion/PlatformMotion.h"

#include <iterator>
#include <map>
#include <mutex>

#include "Platform/Foundation/PlatformClock.h"

namespace {

struct MotionTimeline {
    std::mutex mutex;
    bool available = true;
    std::map<double, PlatformMotion::Motion> motions;
};

MotionTimeline& motionTimeline() {
    static MotionTimeline timeline;
    return timeline;
}

}  // namespace

bool PlatformMotion::isAvailable() {
    auto& timeline = motionTimeline();
    std::lock_guard lock(timeline.mutex);
    return timeline.available;
}

void PlatformMotion::setAvailable(bool available) {
    auto& timeline = motionTimeline();
    std::lock_guard lock(timeline.mutex);
    timeline.available = available;
}

void PlatformMotion::feed(double time, Motion motion) {
    auto& timeline = motionTimeline();
    std::lock_guard lock(timeline.mutex);
    timeline.motions[time] = motion;
    // What no sample can read any more (every motion before the one in force
    // now) is dropped, so a long feed does not pile up.
    auto current = timeline.motions.upper_bound(PlatformClock::now() + PlatformClock::kTolerance);
    // With motions at 1, 3 and 7 and now at 5, current points to 7, so 1 is erased and 3 stays in
    // force.
    if (current != timeline.motions.begin()) timeline.motions.erase(timeline.motions.begin(), std::prev(current));
}

void PlatformMotion::setMotion(Motion motion) {
    feed(PlatformClock::now(), motion);
}

PlatformMotion::Motion PlatformMotion::motionAt(double time) {
    auto& timeline = motionTimeline();
    std::lock_guard lock(timeline.mutex);
    // With motions at 1 and 3, time 2 finds 3 and steps back to 1; time 0 finds the first entry
    // and gets the resting Motion.
    auto after = timeline.motions.upper_bound(time + PlatformClock::kTolerance);
    if (after == timeline.motions.begin()) return {};
    return std::prev(after)->second;
}
