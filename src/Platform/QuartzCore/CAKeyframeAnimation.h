#pragma once
#include <optional>
#include <vector>

#include "Platform/QuartzCore/CAPropertyAnimation.h"
#include "Platform/QuartzCore/PlatformAnimationValue.h"

inline constexpr const char* kCAAnimationLinear = "linear";
inline constexpr const char* kCAAnimationDiscrete = "discrete";
inline constexpr const char* kCAAnimationPaced = "paced";
inline constexpr const char* kCAAnimationCubic = "cubic";
inline constexpr const char* kCAAnimationCubicPaced = "cubicPaced";
inline constexpr const char* kCAAnimationRotateAuto = "auto";
inline constexpr const char* kCAAnimationRotateAutoReverse = "autoReverse";

// A property animated through a list of values, or a point property along a
// path (the path wins over values; its vertices are the key frames).
// keyTimes (0…1, one per value) place the frames, evenly spread when absent
// or of the wrong length; timingFunctions (one per segment) shape each
// segment. calculationMode "discrete" jumps from value to value; "paced" and
// "cubicPaced" spread the frames by distance; "cubic" is taken as linear.
class CAKeyframeAnimation : public CAPropertyAnimation {
public:
    std::vector<PlatformAnimationValue> values;
    std::optional<CGPath> path;
    std::vector<double> keyTimes;
    std::vector<std::shared_ptr<CAMediaTimingFunction>> timingFunctions;
    std::string calculationMode = kCAAnimationLinear;
    std::string rotationMode;  // kept as data

    static std::shared_ptr<CAKeyframeAnimation> animationWithKeyPath(const std::string& path);
    std::shared_ptr<CAAnimation> copy() const override;

protected:
    void copyFrom(const CAKeyframeAnimation& other);
};
