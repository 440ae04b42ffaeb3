#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class EAGLContext;
class UIImage;

// A view that draws with OpenGL ES into its context's off-screen colour
// buffer (EAGLContext over PlatformGLContext), sized to the bounds ×
// contentScaleFactor. display() sizes the buffer, makes the context current
// with the buffer bound, and calls drawRect — which, in a GL view, is the GL
// drawing (subclasses override it and call up first: the default clears to
// transparent). The frame drawn last can be read back (readPixels, snapshot),
// and it is what the view shows in pictures of the screen (renderInContext
// draws it). Without a context the view draws nothing. Main thread.
class GLKView : public UIView {
public:
    GLKView(CGRect frame, std::shared_ptr<EAGLContext> context);
    ~GLKView() override;

    const std::shared_ptr<EAGLContext>& context() const { return context_; }
    void setContext(std::shared_ptr<EAGLContext> context);
    // The screen's scale by default.
    CGFloat contentScaleFactor() const { return contentScaleFactor_; }
    void setContentScaleFactor(CGFloat scale);
    // The colour buffer's size in pixels: the bounds × contentScaleFactor,
    // rounded (0 without a context or for an empty view).
    int drawableWidth() const;
    int drawableHeight() const;

    // Draws a frame now (GLKit's display); false without a context, for an
    // empty view, or when GL refuses.
    bool display();
    // The GL drawing, with the context current and its buffer bound.
    void drawRect(CGRect rect) override;

    // The last frame, top row first, RGBA premultiplied; empty before the
    // first display.
    const std::vector<std::uint8_t>& readPixels() const { return pixels_; }
    // A frame drawn now, as an image at contentScaleFactor; null when none
    // could be drawn.
    std::shared_ptr<UIImage> snapshot();

    // The 2D drawing pass (renderInContext): a frame drawn now, shown in the
    // bounds.
    void drawLayerInContext(const CALayer& layer, const CGContextRef& context) override;
    // None: the frame is drawn (with what the GL drawing does) at every pass.
    std::optional<CGRect> drawingExtentOfLayer(const CALayer& layer) const override;

private:
    std::shared_ptr<EAGLContext> context_;
    CGFloat contentScaleFactor_;
    std::vector<std::uint8_t> pixels_;
    int pixelsWidth_ = 0, pixelsHeight_ = 0;
};
