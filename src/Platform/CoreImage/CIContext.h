#pragma once
#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/NSObject.h"

class CIImage;
class EAGLContext;

// Options of a context. A null working colour space turns colour management
// off; here colours are never managed, so it is kept as data.
struct CIContextOptions {
    bool workingColorSpaceNull = false;
};

// Renders filter output into bitmaps (any thread) or, made on a GL context,
// into that context's frame buffer (the GL context's thread).
class CIContext : public NSObject {
public:
    static std::shared_ptr<CIContext> contextWithOptions() { return std::make_shared<CIContext>(); }
    // A context that draws with GL into the GL context's frame buffer.
    static std::shared_ptr<CIContext> contextWithEAGLContext(std::shared_ptr<EAGLContext> context,
                                                             CIContextOptions options = {});
    CIContext();
    ~CIContext() override;

    // The part of the image inside rect (pixels, origin zero at the top-left
    // of the extent); null for a null image or a rectangle outside it.
    CGImageRef createCGImage(const std::shared_ptr<CIImage>& image, CGRect rect) const;

    // GL contexts: draws the part fromRect of the image (pixels, y up from the
    // image's bottom edge, as Core Image counts) stretched over inRect of the
    // frame buffer (pixels, y up from its bottom edge, as GL counts), replacing
    // what was there (no blending). The GL context must be current with its
    // frame buffer bound: a GL view's drawing. False, drawing nothing, for a
    // context without GL, a null image or when GL fails.
    bool drawImage(const std::shared_ptr<CIImage>& image, CGRect inRect, CGRect fromRect);

    const std::shared_ptr<EAGLContext>& eaglContext() const { return glContext_; }
    const CIContextOptions& options() const { return options_; }

private:
    struct GLState;
    std::shared_ptr<EAGLContext> glContext_;
    CIContextOptions options_;
    std::unique_ptr<GLState> gl_;
};
