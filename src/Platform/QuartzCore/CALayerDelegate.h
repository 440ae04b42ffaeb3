#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGContext.h"

class CALayer;
class CAAnimation;

// What a layer does when an animatable property changes.
struct PlatformLayerAction {
    enum Kind {
        Default,    // the delegate has no say: the layer's default implicit animation
        None,       // no animation
        Animation,  // this animation (from and to values the layer fills in when null)
    };
    Kind kind = Default;
    std::shared_ptr<CAAnimation> animation;

    static PlatformLayerAction defaultAction() { return {}; }
    static PlatformLayerAction none() { return {None, nullptr}; }
    static PlatformLayerAction run(std::shared_ptr<CAAnimation> animation) { return {Animation, std::move(animation)}; }
};

// A layer's delegate (for a view's layer, the view). Each method has a
// default; a delegate overrides what it needs.
class CALayerDelegate {
public:
    virtual ~CALayerDelegate() = default;
    // Asked before an animatable property of layer changes (key is the
    // property's name); layer still holds the old value.
    virtual PlatformLayerAction actionForLayer(CALayer& layer, const std::string& key);
    // Called by the layer's layout pass (layoutSublayers).
    virtual void layoutSublayersOfLayer(CALayer& layer);
    // Called by display().
    virtual void displayLayer(CALayer& layer);
    // Called by the layer's drawInContext (renderInContext): draw the
    // layer's content into the context, in the layer's coordinate space.
    virtual void drawLayerInContext(const CALayer& layer, const CGContextRef& context);
    // A rectangle of the layer's bounds space holding every pixel
    // drawLayerInContext can change for it (null when it draws nothing), or
    // none (the default) when the delegate cannot tell: such a layer is
    // always drawn. A delegate that answers answers for what its
    // drawLayerInContext draws.
    virtual std::optional<CGRect> drawingExtentOfLayer(const CALayer& layer) const;
};
