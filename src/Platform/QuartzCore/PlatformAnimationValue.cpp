#include "Platform/QuartzCore/PlatformAnimationValue.h"

double PlatformAnimationValue::doubleValue(double fallback) const {
    if (const double* d = get<double>()) return *d;
    if (const bool* b = get<bool>()) return *b ? 1 : 0;
    return fallback;
}
