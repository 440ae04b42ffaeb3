#pragma once
#include <memory>

class CAGradientLayer;
class UIView;

// The dark band along the lower edge of video pictures: a new gradient layer
// framed at the view's bounds as they are now (origin 0, 0), from black at
// alpha 0.6 at the top to clear at the bottom when inverse, from clear to
// black at alpha 0.6 otherwise (every caller passes false), top centre to
// bottom centre, two evenly spaced stops. The caller adds and keeps it, and
// sets its frame to the band's bounds again on every layout (the band may
// change size later). Main thread.
std::shared_ptr<CAGradientLayer> shadowAsInverse(bool inverse, const std::shared_ptr<UIView>& view);
