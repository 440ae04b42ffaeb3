#pragma once
#include <string>

#include "Platform/QuartzCore/CALayerDelegate.h"

class CALayer;

// The block-animation state of views: which animation block is open, and the
// animations a view's layer runs for its changes inside one. Platform-internal.
class UIViewAnimationState {
public:
    // The action of a view's own layer for a change of key: an animation
    // inside an open animation block (for the view-animatable keys), no
    // animation otherwise.
    static PlatformLayerAction actionForKey(CALayer& layer, const std::string& key);
};
