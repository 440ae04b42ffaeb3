#pragma once
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

// Names of the predefined curves.
inline constexpr const char* kCAMediaTimingFunctionLinear = "linear";
inline constexpr const char* kCAMediaTimingFunctionEaseIn = "easeIn";
inline constexpr const char* kCAMediaTimingFunctionEaseOut = "easeOut";
inline constexpr const char* kCAMediaTimingFunctionEaseInEaseOut = "easeInEaseOut";
inline constexpr const char* kCAMediaTimingFunctionDefault = "default";

// A timing curve: the cubic Bézier from (0, 0) to (1, 1) with two control
// points, mapping the elapsed fraction of an animation (x) to the fraction of
// its change (y).
class CAMediaTimingFunction : public NSObject {
public:
    CAMediaTimingFunction(double c1x, double c1y, double c2x, double c2y);

    // linear (0, 0, 1, 1), easeIn (0.42, 0, 1, 1), easeOut (0, 0, 0.58, 1),
    // easeInEaseOut (0.42, 0, 0.58, 1), default (0.25, 0.1, 0.25, 1).
    // Unknown names give null.
    static std::shared_ptr<CAMediaTimingFunction> functionWithName(const std::string& name);
    static std::shared_ptr<CAMediaTimingFunction> functionWithControlPoints(double c1x, double c1y, double c2x,
                                                                            double c2y);

    // Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1).
    void getControlPointAtIndex(int index, double values[2]) const;

    // y for x in 0…1 (x outside is clamped).
    double solve(double x) const;

private:
    double c1x_, c1y_, c2x_, c2y_;
};
