#include "Sections/Shared/Media/Player/ZUNSlider.h"

CGRect ZUNSlider::thumbRectForBounds(CGRect bounds, CGRect, float) const {
    return CGRectInset(bounds, 20, 20);
}
