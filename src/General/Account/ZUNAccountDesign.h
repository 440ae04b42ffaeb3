#pragma once

#include "Platform/CoreGraphics/CGGeometry.h"

// Lengths of the account screens are given on a 720-point-wide design: n
// design points are n × screen width ÷ 720 points, used as computed.
CGFloat ZUNAccountDesignLength(double designPoints);
