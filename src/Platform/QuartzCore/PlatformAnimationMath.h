#pragma once
#include <string>

#include "Platform/QuartzCore/PlatformAnimationValue.h"

// Arithmetic on animation values, used to compute presentation values.
// Platform-internal: app code works with animations, not with this.
namespace PlatformAnimationMath {

// a at t = 0, b at t = 1. Numbers, geometry, colours, transforms (through
// their scale, rotation and translation when both decompose so), paths of the
// same structure and lists of equal length interpolate; anything else
// switches from a to b half-way.
PlatformAnimationValue interpolate(const PlatformAnimationValue& a, const PlatformAnimationValue& b, double t);
// a + b (transforms: b applied after a); a when they cannot be added.
PlatformAnimationValue add(const PlatformAnimationValue& a, const PlatformAnimationValue& b);
// a − b; a when they cannot be subtracted.
PlatformAnimationValue subtract(const PlatformAnimationValue& a, const PlatformAnimationValue& b);
// a × k (numbers, geometry, colours); a otherwise.
PlatformAnimationValue multiply(const PlatformAnimationValue& a, double k);

// Sub-values by key path below a value: "x", "y" of points, "width",
// "height" of sizes, "origin", "size", "origin.x", "size.width" … of
// rectangles, and the transform functions "rotation" ("rotation.z"),
// "rotation.x", "rotation.y", "scale", "scale.x|y|z", "translation",
// "translation.x|y|z" of transforms. An empty path is the value itself.
// Unknown paths give a null value / leave the value unchanged and answer false.
PlatformAnimationValue component(const PlatformAnimationValue& value, const std::string& path);
bool setComponent(PlatformAnimationValue& value, const std::string& path, const PlatformAnimationValue& part);

}  // namespace PlatformAnimationMath
