/*
 * Renders a frame with the view's GL context, keeps a copy of its pixels and turns them into
 * images for snapshots and 2D drawing. Frames come from display(): snapshot() calls it, and
 * drawLayerInContext() calls snapshot(), so both run the GL drawing again.
 */
#include "Platform/GLKit/GLKView.h"

#include <cmath>

#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/OpenGLES/EAGLContext.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"

#ifdef ZUN_HAS_GLES
#include <GLES2/gl2.h>
#endif

GLKView::GLKView(CGRect frame, std::shared_ptr<EAGLContext> context)
    : UIView(frame), context_(std::move(context)), contentScaleFactor_(PlatformDevice::screenScale()) {}

GLKView::~GLKView() = default;

void GLKView::setContext(std::shared_ptr<EAGLContext> context) {
    context_ = std::move(context);
}

void GLKView::setContentScaleFactor(CGFloat scale) {
    // Zero, negative, infinite and NaN scales are ignored and the earlier scale stays.
    if (scale > 0 && std::isfinite(scale)) contentScaleFactor_ = scale;
}

int GLKView::drawableWidth() const {
    if (!context_) return 0;
    return static_cast<int>(std::lround(bounds().size.width * contentScaleFactor_));
}

int GLKView::drawableHeight() const {
    if (!context_) return 0;
    return static_cast<int>(std::lround(bounds().size.height * contentScaleFactor_));
}

bool GLKView::display() {
    ZUN_ASSERT_MAIN_THREAD();
    const int width = drawableWidth(), height = drawableHeight();
    if (!context_ || width <= 0 || height <= 0) return false;
    PlatformGLContext& gl = context_->platformContext();
    // The buffer is resized only when bounds or scale have changed its size since the last frame.
    if ((gl.width() != width || gl.height() != height) && !gl.setDrawableSize(width, height)) return false;
    if (!EAGLContext::setCurrentContext(context_)) return false;
    drawRect(bounds());
    // Read back while the context is still current. When an earlier step fails, the pixels of the
    // previous frame stay.
    pixels_ = gl.readPixels();
    pixelsWidth_ = width;
    pixelsHeight_ = height;
    EAGLContext::setCurrentContext(nullptr);
    return true;
}

void GLKView::drawRect(CGRect) {
#ifdef ZUN_HAS_GLES
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
#endif
}

std::shared_ptr<UIImage> GLKView::snapshot() {
    if (!display()) return nullptr;
    // The buffer is premultiplied; images keep straight colours.
    std::vector<std::uint8_t> rgba = pixels_;
    // Divides each colour by alpha, with a / 2 added for rounding: 64 at alpha 128 gives (16320 +
    // 64) / 128 = 128. The cap covers colours above their alpha, and alpha 0 gives black without
    // dividing.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        for (int k = 0; k < 3; ++k)
            rgba[i + k] = a ? static_cast<std::uint8_t>(std::min(255U, (rgba[i + k] * 255 + a / 2) / a)) : 0;
    }
    auto image = CGImage::create(size_t(pixelsWidth_), size_t(pixelsHeight_), std::move(rgba), true);
    return UIImage::imageWithCGImage(image, contentScaleFactor_);
}

std::optional<CGRect> GLKView::drawingExtentOfLayer(const CALayer&) const {
    return std::nullopt;
}

void GLKView::drawLayerInContext(const CALayer& layer, const CGContextRef& context) {
    // Other layers get nothing from this view.
    if (&layer != this->layer().get()) return;
    auto image = snapshot();
    if (!image) return;
    CGContextSaveGState(context);
    // Images draw upright in a y-up space: flip the view's y-down one around the bounds.
    const CGRect b = bounds();
    CGContextTranslateCTM(context, b.origin.x, b.origin.y + b.size.height);
    CGContextScaleCTM(context, 1, -1);
    CGContextDrawImage(context, CGRectMake(0, 0, b.size.width, b.size.height), image->CGImage());
    CGContextRestoreGState(context);
}
