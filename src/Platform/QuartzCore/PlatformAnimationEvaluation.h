#pragma once
#include <optional>

class CAAnimation;
class CALayer;

// How animations act on a presentation copy at a given time. Platform-internal.
namespace PlatformAnimationEvaluation {

// Where an animation is in its timing at a local time.
struct Phase {
    double progress = 0;   // 0…1 within the current cycle, before the timing function
    double iteration = 0;  // completed cycles (for cumulative animations)
    double seconds = 0;    // seconds into the current cycle's forward run (springs)
};

// parentTime: the absolute time for animations on a layer, the group's local
// time for members of a group. parentDuration: the group's duration (members
// without one take it), 0 at the top. Null when the animation has no effect
// (before its start or after its end without fill).
std::optional<Phase> phaseAt(const CAAnimation& animation, double parentTime, double parentDuration);

// Applies the animation at parentTime to presentation (which holds the model
// values with the earlier animations applied).
void apply(const CAAnimation& animation, double parentTime, double parentDuration, CALayer& presentation);

}  // namespace PlatformAnimationEvaluation
