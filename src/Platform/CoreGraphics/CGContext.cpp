#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGContextRadialGradient.h"

#include <cairo.h>

#include "Platform/CoreGraphics/CGFont.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// The box in device pixels that holds the user-space rectangle from (x1, y1)
// to (x2, y2) under cairo's current matrix: {left, top, right, bottom}.
static std::array<double, 4> cgContextDeviceBox(cairo_t* cr, double x1, double y1, double x2, double y2) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    std::array<double, 4> box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    for (const double x : {x1, x2}) {
        for (const double y : {y1, y2}) {
            double dx = x, dy = y;
            cairo_matrix_transform_point(&m, &dx, &dy);
            box[0] = std::min(box[0], dx);
            box[1] = std::min(box[1], dy);
            box[2] = std::max(box[2], dx);
            box[3] = std::max(box[3], dy);
        }
    }
    return box;
}

struct CGContext::Impl {
    struct GState {
        CGFloat alpha = 1;
        CGBlendMode blend = kCGBlendModeNormal;
        CGColor fill = CGColorBlack;
        CGColor stroke = CGColorBlack;
        std::shared_ptr<CGFont> font;
        CGFloat fontSize = 12;
        CGAffineTransform textMatrix = CGAffineTransformIdentity;
        bool clipped = false;  // a clip was set (the whole surface otherwise)
        // A box in device pixels (cairo's: y down from the top row) holding
        // every pixel the clip lets through; unbounded while nothing clipped.
        double clipBox[4] = {-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
        // The shadow fills cast (CGContextSetShadowWithColor): none while the
        // colour is transparent.
        CGSize shadowOffset = CGSizeZero;
        CGFloat shadowBlur = 0;
        CGColor shadowColor = CGColorMake(0, 0, 0, 0);
        // A save reaches cairo (cairo_save) only when, while it is the top
        // one, something changes what cairo keeps beyond the transform (clip,
        // line styles, antialiasing): most saves only move the origin and
        // draw. A save that did not reach cairo keeps the transform here when
        // it first changes, and its restore sets it back; everything else was
        // changed under saves above it, whose restores undid it in cairo.
        bool cairoSaved = false;
        bool transformChanged = false;
        cairo_matrix_t transform{};
    };
    struct Layer {
        CGFloat alpha;
        CGBlendMode blend;
        std::size_t depth;  // gstate depth when the layer began
    };
    PlatformPixelBuffer pixels;  // the surface's bitmap
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::vector<GState> states{GState{}};
    std::vector<Layer> layers;
    // The bitmap's first fill (transparent, or black when opaque), written
    // when something first draws or reads the pixels, and never when the
    // first drawing is an opaque fill over the whole surface (a screen's
    // background), which sets every pixel whatever was there.
    bool fillPending = false;
    std::uint32_t fillValue = 0;
    GState& state() { return states.back(); }
    // Before anything but the transform changes in cairo's state.
    void saveInCairo() {
        GState& top = states.back();
        if (states.size() < 2 || top.cairoSaved) return;
        cairo_save(cr);
        top.cairoSaved = true;
    }
    // Before the transform changes.
    void transformWillChange() {
        GState& top = states.back();
        if (states.size() < 2 || top.cairoSaved || top.transformChanged) return;
        cairo_get_matrix(cr, &top.transform);
        top.transformChanged = true;
    }
    // Ends the top save (never the first state).
    void popState() {
        const GState& top = states.back();
        if (top.cairoSaved) cairo_restore(cr);
        if (top.transformChanged) cairo_set_matrix(cr, &top.transform);
        states.pop_back();
    }
    // After a clip was set in cairo: the clip box takes in its extents.
    void noteClip() {
        GState& top = states.back();
        top.clipped = true;
        double x1, y1, x2, y2;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        const auto box = cgContextDeviceBox(cr, x1, y1, x2, y2);
        top.clipBox[0] = std::max(top.clipBox[0], box[0]);
        top.clipBox[1] = std::max(top.clipBox[1], box[1]);
        top.clipBox[2] = std::min(top.clipBox[2], box[2]);
        top.clipBox[3] = std::min(top.clipBox[3], box[3]);
    }
    void writePendingFill() {
        if (!fillPending) return;
        fillPending = false;
        if (std::uint32_t* data = pixels.data()) {
            cairo_surface_flush(surface);
            std::fill_n(data, pixels.size(), fillValue);
            cairo_surface_mark_dirty(surface);
        }
    }
};

namespace {

cairo_operator_t cgContextOperator(CGBlendMode mode) {
    switch (mode) {
        case kCGBlendModeNormal:
            return CAIRO_OPERATOR_OVER;
        case kCGBlendModeMultiply:
            return CAIRO_OPERATOR_MULTIPLY;
        case kCGBlendModeScreen:
            return CAIRO_OPERATOR_SCREEN;
        case kCGBlendModeOverlay:
            return CAIRO_OPERATOR_OVERLAY;
        case kCGBlendModeDarken:
            return CAIRO_OPERATOR_DARKEN;
        case kCGBlendModeLighten:
            return CAIRO_OPERATOR_LIGHTEN;
        case kCGBlendModeColorDodge:
            return CAIRO_OPERATOR_COLOR_DODGE;
        case kCGBlendModeColorBurn:
            return CAIRO_OPERATOR_COLOR_BURN;
        case kCGBlendModeSoftLight:
            return CAIRO_OPERATOR_SOFT_LIGHT;
        case kCGBlendModeHardLight:
            return CAIRO_OPERATOR_HARD_LIGHT;
        case kCGBlendModeDifference:
            return CAIRO_OPERATOR_DIFFERENCE;
        case kCGBlendModeExclusion:
            return CAIRO_OPERATOR_EXCLUSION;
        case kCGBlendModeHue:
            return CAIRO_OPERATOR_HSL_HUE;
        case kCGBlendModeSaturation:
            return CAIRO_OPERATOR_HSL_SATURATION;
        case kCGBlendModeColor:
            return CAIRO_OPERATOR_HSL_COLOR;
        case kCGBlendModeLuminosity:
            return CAIRO_OPERATOR_HSL_LUMINOSITY;
        case kCGBlendModeClear:
            return CAIRO_OPERATOR_CLEAR;
        case kCGBlendModeCopy:
            return CAIRO_OPERATOR_SOURCE;
        case kCGBlendModeSourceIn:
            return CAIRO_OPERATOR_IN;
        case kCGBlendModeSourceOut:
            return CAIRO_OPERATOR_OUT;
        case kCGBlendModeSourceAtop:
            return CAIRO_OPERATOR_ATOP;
        case kCGBlendModeDestinationOver:
            return CAIRO_OPERATOR_DEST_OVER;
        case kCGBlendModeDestinationIn:
            return CAIRO_OPERATOR_DEST_IN;
        case kCGBlendModeDestinationOut:
            return CAIRO_OPERATOR_DEST_OUT;
        case kCGBlendModeDestinationAtop:
            return CAIRO_OPERATOR_DEST_ATOP;
        case kCGBlendModeXOR:
            return CAIRO_OPERATOR_XOR;
        case kCGBlendModePlusLighter:
            return CAIRO_OPERATOR_ADD;
        // cairo has no "plus darker"; the closest common mode stands in.
        case kCGBlendModePlusDarker:
            return CAIRO_OPERATOR_DARKEN;
    }
    return CAIRO_OPERATOR_OVER;
}

// cairo lets these change pixels outside the shape (inside the clip); Core
// Graphics does not.
bool cgContextIsUnbounded(cairo_operator_t op) {
    return op == CAIRO_OPERATOR_IN || op == CAIRO_OPERATOR_OUT || op == CAIRO_OPERATOR_DEST_IN ||
           op == CAIRO_OPERATOR_DEST_ATOP;
}

cairo_surface_t* cgContextMakeSurfaceOfImage(const CGImage& image) {
    const auto& pixels = image.premultipliedARGB();
    // cairo only reads the pixels of a source surface.
    auto* data = reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(pixels.data()));
    return cairo_image_surface_create_for_data(data, CAIRO_FORMAT_ARGB32, static_cast<int>(image.width()),
                                               static_cast<int>(image.height()), static_cast<int>(image.width() * 4));
}

// The source surfaces of the images this thread drew lately, one slot per
// image address. A display pass draws the same pictures again and again (a
// cell on screen at every pass, a placeholder in every cell), and a surface
// costs cairo an allocation and its pixel image each time it is made. An
// image is immutable, so its surface stays right while it lives; a slot
// whose image is gone (its weak reference expired) is made again for the
// image now at that address. Each thread keeps its own: a surface is never
// a source on two threads at once.
class CGContextImageSurfaces {
public:
    ~CGContextImageSurfaces() {
        for (Slot& slot : slots_)
            if (slot.surface) cairo_surface_destroy(slot.surface);
    }

    // A new reference to the image's surface (the caller destroys it).
    cairo_surface_t* surfaceOf(const std::shared_ptr<const CGImage>& image) {
        const auto address = reinterpret_cast<std::uintptr_t>(image.get());
        Slot& slot = slots_[(address >> 4 ^ address >> 12) % kSlots];
        if (slot.image != image.get() || slot.owner.expired()) {
            if (slot.surface) cairo_surface_destroy(slot.surface);
            slot.surface = cgContextMakeSurfaceOfImage(*image);
            slot.image = image.get();
            slot.owner = image;
        }
        return cairo_surface_reference(slot.surface);
    }

private:
    static constexpr std::size_t kSlots = 128;
    struct Slot {
        const CGImage* image = nullptr;
        std::weak_ptr<const CGImage> owner;
        cairo_surface_t* surface = nullptr;
    };
    Slot slots_[kSlots];
};

cairo_surface_t* cgContextSurfaceOfImage(const std::shared_ptr<const CGImage>& image) {
    thread_local CGContextImageSurfaces surfaces;
    return surfaces.surfaceOf(image);
}

// A plain colour's source (its alpha times alpha), or a pattern colour's
// tiled image (whose alpha the caller applies when painting).
void cgContextSetColor(cairo_t* cr, const CGColor& color, CGFloat alpha = 1) {
    if (!color.pattern) {
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
        return;
    }
    cairo_surface_t* surface = cgContextSurfaceOfImage(color.pattern);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_matrix_t matrix;
    const double scale = color.patternScale > 0 ? color.patternScale : 1;
    cairo_matrix_init_scale(&matrix, scale, scale);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_set_source(cr, pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

// Whether the current path is a rectangle that covers every pixel of the
// surface, in device space, filled with an opaque plain colour (normal or copy
// blend, full alpha, no clip): such a fill sets each pixel to the colour
// whatever the pixel was.
bool cgContextFillCoversSurface(CGContext::Impl& s) {
    const auto& state = s.state();
    if (state.clipped || !s.layers.empty() || state.fill.pattern || state.fill.alpha < 1 || state.alpha < 1 ||
        (state.blend != kCGBlendModeNormal && state.blend != kCGBlendModeCopy))
        return false;
    cairo_t* cr = s.cr;
    cairo_path_t* path = cairo_copy_path(cr);
    double xs[5], ys[5];
    int points = 0;
    bool closed = false, shape = path->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; shape && i < path->num_data; i += path->data[i].header.length) {
        const cairo_path_data_t& d = path->data[i];
        const bool last = i + d.header.length >= path->num_data;
        if (d.header.type == CAIRO_PATH_CLOSE_PATH) {
            closed = true;
        } else if (d.header.type == CAIRO_PATH_MOVE_TO && closed && last) {
            break;  // the move a close leaves behind
        } else if (closed || points == 5 || d.header.type == CAIRO_PATH_CURVE_TO ||
                   (d.header.type == CAIRO_PATH_MOVE_TO) != (points == 0)) {
            shape = false;
        } else {
            xs[points] = path->data[i + 1].point.x;
            ys[points] = path->data[i + 1].point.y;
            cairo_user_to_device(cr, &xs[points], &ys[points]);
            ++points;
        }
    }
    cairo_path_destroy(path);
    if (!shape || points < 4 || (points == 5 && (xs[4] != xs[0] || ys[4] != ys[0]))) return false;
    // A rectangle in device space: its edges alternate horizontal and vertical.
    bool horizontal[4];
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        horizontal[i] = ys[i] == ys[j] && xs[i] != xs[j];
        if (!horizontal[i] && !(xs[i] == xs[j] && ys[i] != ys[j])) return false;
    }
    for (int i = 0; i < 4; ++i)
        if (horizontal[i] == horizontal[(i + 1) % 4]) return false;
    const double left = std::min({xs[0], xs[1], xs[2], xs[3]}), right = std::max({xs[0], xs[1], xs[2], xs[3]});
    const double top = std::min({ys[0], ys[1], ys[2], ys[3]}), bottom = std::max({ys[0], ys[1], ys[2], ys[3]});
    const double width = double(cairo_image_surface_get_width(s.surface));
    const double height = double(cairo_image_surface_get_height(s.surface));
    return left <= 0 && top <= 0 && right >= width && bottom >= height;
}

// Three box blurs of one line of an 8-bit mask (about a Gaussian of the
// radius the boxes make), in place; step is the distance between samples.
void cgContextBoxBlurLine(unsigned char* line, std::size_t count, std::size_t step, int radius,
                          std::vector<unsigned>& scratch) {
    if (radius <= 0 || count == 0) return;
    scratch.resize(count);
    for (int pass = 0; pass < 3; ++pass) {
        for (std::size_t i = 0; i < count; ++i) scratch[i] = line[i * step];
        const long n = static_cast<long>(count);
        unsigned sum = 0;
        for (long k = -radius; k <= radius; ++k) sum += (k >= 0 && k < n) ? scratch[static_cast<std::size_t>(k)] : 0;
        const unsigned width = static_cast<unsigned>(2 * radius + 1);
        for (long i = 0; i < n; ++i) {
            line[static_cast<std::size_t>(i) * step] = static_cast<unsigned char>((sum + width / 2) / width);
            const long out = i - radius, in = i + radius + 1;
            if (out >= 0) sum -= scratch[static_cast<std::size_t>(out)];
            if (in < n) sum += scratch[static_cast<std::size_t>(in)];
        }
    }
}

// A blur of b device pixels spreads about b: three boxes of this radius make a
// Gaussian of standard deviation b / 2.
int cgContextShadowBlurRadius(double blur) {
    const double sigma = blur / 2;
    return sigma > 0 ? static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)) : 0;
}

// Paints the shadow of a shape, offset in the device's space (y up, as the
// device's shadows go) and blurred, under what is about to paint the shape.
// shape(m) draws the shape opaque into m, a mask of the device pixels
// [x0, x0 + width) × [y0, y0 + height) whose user space is the context's
// (moved by the offset).
template <class Shape>
void cgContextPaintShadow(CGContext::Impl& s, int x0, int y0, int width, int height, Shape&& shape) {
    const auto& state = s.state();
    if (width <= 0 || height <= 0) return;
    cairo_t* cr = s.cr;
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    // Offsets and blur count in the context's units (points at its scale).
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
    cairo_t* m = cairo_create(mask);
    cairo_translate(m, state.shadowOffset.width * scale - x0, -state.shadowOffset.height * scale - y0);
    cairo_transform(m, &ctm);
    shape(m);
    cairo_destroy(m);
    cairo_surface_flush(mask);
    const int radius = cgContextShadowBlurRadius(state.shadowBlur * scale);
    if (radius > 0) {
        unsigned char* data = cairo_image_surface_get_data(mask);
        const std::size_t stride = static_cast<std::size_t>(cairo_image_surface_get_stride(mask));
        std::vector<unsigned> scratch;
        for (int y = 0; y < height; ++y)
            cgContextBoxBlurLine(data + static_cast<std::size_t>(y) * stride, static_cast<std::size_t>(width), 1,
                                 radius, scratch);
        for (int x = 0; x < width; ++x)
            cgContextBoxBlurLine(data + x, static_cast<std::size_t>(height), stride, radius, scratch);
        cairo_surface_mark_dirty(mask);
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_operator(cr, cgContextOperator(state.blend));
    cgContextSetColor(cr, state.shadowColor, state.alpha);
    cairo_mask_surface(cr, mask, x0, y0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

bool cgContextCastsShadow(const CGContext::Impl& s) {
    const auto& state = s.states.back();
    return state.shadowColor.alpha > 0 && !state.shadowColor.pattern;
}

// Paints the shadow of the current path's fill (kept as it is).
void cgContextFillShadow(CGContext::Impl& s, cairo_fill_rule_t rule) {
    if (!cgContextCastsShadow(s)) return;
    cairo_path_t* path = cairo_copy_path(s.cr);
    cgContextPaintShadow(s, 0, 0, cairo_image_surface_get_width(s.surface), cairo_image_surface_get_height(s.surface),
                         [&](cairo_t* m) {
                             cairo_append_path(m, path);
                             cairo_set_fill_rule(m, rule);
                             cairo_fill(m);
                         });
    cairo_path_destroy(path);
}

// Fills the current path with the fill colour in the current blend mode and
// alpha, and uses the path up.
void cgContextFill(CGContext::Impl& s, cairo_fill_rule_t rule) {
    cairo_t* cr = s.cr;
    if (s.fillPending && !cgContextFillCoversSurface(s)) s.writePendingFill();
    s.fillPending = false;
    cgContextFillShadow(s, rule);
    cairo_operator_t op = cgContextOperator(s.state().blend);
    const CGColor& fill = s.state().fill;
    if (fill.pattern) {
        cairo_save(cr);
        cairo_set_fill_rule(cr, rule);  // inside the save: only this fill's
        cairo_clip(cr);
        cairo_set_operator(cr, op);
        cgContextSetColor(cr, fill);
        cairo_paint_with_alpha(cr, s.state().alpha * fill.alpha);
        cairo_restore(cr);
        return;
    }
    if (!cgContextIsUnbounded(op)) {
        cairo_save(cr);
        cairo_set_fill_rule(cr, rule);
        cairo_set_operator(cr, op);
        cgContextSetColor(cr, s.state().fill, s.state().alpha);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    cairo_save(cr);
    cairo_set_fill_rule(cr, rule);
    cairo_clip(cr);
    cairo_set_operator(cr, op);
    cgContextSetColor(cr, s.state().fill);
    cairo_paint_with_alpha(cr, s.state().alpha);
    cairo_restore(cr);
}

void cgContextStroke(CGContext::Impl& s) {
    cairo_t* cr = s.cr;
    s.writePendingFill();
    cairo_save(cr);
    cairo_set_operator(cr, cgContextOperator(s.state().blend));
    const CGColor& stroke = s.state().stroke;
    if (stroke.pattern) {
        cairo_push_group(cr);
        cgContextSetColor(cr, stroke);
        cairo_stroke(cr);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, s.state().alpha * stroke.alpha);
        cairo_restore(cr);
        return;
    }
    cgContextSetColor(cr, stroke, s.state().alpha);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

CGGradientRef CGGradientCreateWithColors(std::vector<CGColor> colors, std::vector<CGFloat> locations) {
    if (colors.empty() || (!locations.empty() && locations.size() != colors.size())) return nullptr;
    if (locations.empty()) {
        for (std::size_t i = 0; i < colors.size(); ++i)
            locations.push_back(colors.size() == 1 ? 0 : CGFloat(i) / CGFloat(colors.size() - 1));
    }
    return std::make_shared<const CGGradient>(CGGradient{std::move(colors), std::move(locations)});
}

CGContext::CGContext(std::size_t width, std::size_t height, bool opaque)
    : impl_(std::make_unique<Impl>()), width_(width), height_(height), opaque_(opaque) {
    // The bitmap is written once, transparent or black (cairo would zero it and
    // then paint opaque ones black), in memory reused from earlier bitmaps
    // where there is some (PlatformPixelBuffer).
    impl_->pixels = PlatformPixelBuffer(width * height);
    std::uint32_t* pixels = impl_->pixels.data();
    impl_->fillPending = pixels != nullptr;
    impl_->fillValue = opaque ? 0xFF000000u : 0u;
    impl_->surface = pixels ? cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels),
                                                                  CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                                  static_cast<int>(height), static_cast<int>(width * 4))
                            : cairo_image_surface_create(CAIRO_FORMAT_INVALID, 0, 0);
    impl_->cr = cairo_create(impl_->surface);
}

CGContext::~CGContext() {
    cairo_destroy(impl_->cr);
    cairo_surface_destroy(impl_->surface);
}

std::shared_ptr<CGContext> CGContext::createBitmap(std::size_t width, std::size_t height) {
    if (width == 0 || height == 0 || double(width) * double(height) > kMaximumPixels || width > 32767 || height > 32767)
        return nullptr;
    auto context = std::shared_ptr<CGContext>(new CGContext(width, height, false));
    if (cairo_status(context->impl_->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
    // Origin at the bottom-left, y up.
    cairo_translate(context->impl_->cr, 0, double(height));
    cairo_scale(context->impl_->cr, 1, -1);
    return context;
}

std::shared_ptr<CGContext> CGContext::createImageContext(CGSize size, CGFloat scale, bool opaque) {
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0)) return nullptr;
    double w = std::ceil(size.width * scale - 1e-9), h = std::ceil(size.height * scale - 1e-9);
    if (w * h > kMaximumPixels || w > 32767 || h > 32767) return nullptr;
    auto context = std::shared_ptr<CGContext>(new CGContext(std::size_t(w), std::size_t(h), opaque));
    if (cairo_status(context->impl_->cr) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_scale(context->impl_->cr, scale, scale);
    return context;
}

CGImageRef CGContext::makeImage() const {
    impl_->writePendingFill();
    cairo_surface_flush(impl_->surface);
    // The premultiplied pixels as they are (rows have no padding); the image
    // makes its straight bytes when they are first read.
    PlatformPixelBuffer copy(width_ * height_);
    if (!copy.data()) return nullptr;
    std::memcpy(copy.data(), impl_->pixels.data(), width_ * height_ * 4);
    return CGImage::createPremultiplied(width_, height_, std::move(copy), !opaque_);
}

std::vector<std::uint8_t> CGContext::pixelAt(std::size_t x, std::size_t y) const {
    std::vector<std::uint8_t> rgba(4, 0);
    if (x >= width_ || y >= height_) return rgba;
    impl_->writePendingFill();
    cairo_surface_flush(impl_->surface);
    const unsigned char* data = cairo_image_surface_get_data(impl_->surface);
    int stride = cairo_image_surface_get_stride(impl_->surface);
    std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(data + y * std::size_t(stride))[x];
    PlatformUnpremultiplyARGB(argb, rgba.data());
    return rgba;
}

CGContextRef CGBitmapContextCreate(std::size_t width, std::size_t height) {
    return CGContext::createBitmap(width, height);
}
CGImageRef CGBitmapContextCreateImage(const CGContextRef& c) {
    return c ? c->makeImage() : nullptr;
}
std::size_t CGBitmapContextGetWidth(const CGContextRef& c) {
    return c ? c->width() : 0;
}
std::size_t CGBitmapContextGetHeight(const CGContextRef& c) {
    return c ? c->height() : 0;
}

void CGContextSaveGState(const CGContextRef& c) {
    if (!c) return;
    auto& s = c->impl();
    s.states.push_back(s.state());
    s.state().cairoSaved = false;
    s.state().transformChanged = false;
}

void CGContextRestoreGState(const CGContextRef& c) {
    if (!c) return;
    auto& s = c->impl();
    // A restore never reaches below an open transparency layer's own state.
    std::size_t floor = s.layers.empty() ? 1 : s.layers.back().depth + 1;
    if (s.states.size() <= floor) return;
    s.popState();
}

void CGContextTranslateCTM(const CGContextRef& c, CGFloat tx, CGFloat ty) {
    if (!c) return;
    c->impl().transformWillChange();
    cairo_translate(c->impl().cr, tx, ty);
}
void CGContextScaleCTM(const CGContextRef& c, CGFloat sx, CGFloat sy) {
    if (!c || sx == 0 || sy == 0) return;
    c->impl().transformWillChange();
    cairo_scale(c->impl().cr, sx, sy);
}
void CGContextRotateCTM(const CGContextRef& c, CGFloat angle) {
    if (!c) return;
    c->impl().transformWillChange();
    cairo_rotate(c->impl().cr, angle);
}
void CGContextConcatCTM(const CGContextRef& c, CGAffineTransform t) {
    if (!c) return;
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) return;  // singular: ignored
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    c->impl().transformWillChange();
    cairo_transform(c->impl().cr, &m);
}

CGAffineTransform CGContextGetCTM(const CGContextRef& c) {
    if (!c) return CGAffineTransformIdentity;
    cairo_matrix_t m;
    cairo_get_matrix(c->impl().cr, &m);
    // cairo's device space has y down from the top row; the device's has y up.
    CGAffineTransform userToCairo = CGAffineTransformMake(m.xx, m.yx, m.xy, m.yy, m.x0, m.y0);
    CGAffineTransform flip = CGAffineTransformMake(1, 0, 0, -1, 0, CGFloat(c->height()));
    return CGAffineTransformConcat(userToCairo, flip);
}

void CGContextSetFillColorWithColor(const CGContextRef& c, CGColor color) {
    if (c) c->impl().state().fill = color;
}
void CGContextSetStrokeColorWithColor(const CGContextRef& c, CGColor color) {
    if (c) c->impl().state().stroke = color;
}
void CGContextSetRGBFillColor(const CGContextRef& c, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    CGContextSetFillColorWithColor(c, CGColorMake(r, g, b, a));
}
void CGContextSetRGBStrokeColor(const CGContextRef& c, CGFloat r, CGFloat g, CGFloat b, CGFloat a) {
    CGContextSetStrokeColorWithColor(c, CGColorMake(r, g, b, a));
}
void CGContextSetShadowWithColor(const CGContextRef& c, CGSize offset, CGFloat blur, CGColor color) {
    if (!c) return;
    auto& state = c->impl().state();
    state.shadowOffset = offset;
    state.shadowBlur = std::max<CGFloat>(0, blur);
    state.shadowColor = color;
}
bool CGContextCastsShadow(const CGContextRef& c) {
    return c && cgContextCastsShadow(c->impl());
}

bool CGContextTransparentPaintsNothing(const CGContextRef& c) {
    if (!c) return true;
    switch (c->impl().state().blend) {
        case kCGBlendModeClear:
        case kCGBlendModeCopy:
        case kCGBlendModeSourceIn:
        case kCGBlendModeSourceOut:
        case kCGBlendModeDestinationIn:
        case kCGBlendModeDestinationAtop:
            return false;
        default:
            return true;
    }
}

void CGContextSetShadow(const CGContextRef& c, CGSize offset, CGFloat blur) {
    CGContextSetShadowWithColor(c, offset, blur, CGColorMake(0, 0, 0, 1.0 / 3));
}
void CGContextSetLineWidth(const CGContextRef& c, CGFloat width) {
    if (!c || width < 0) return;
    c->impl().saveInCairo();
    cairo_set_line_width(c->impl().cr, width);
}
void CGContextSetLineCap(const CGContextRef& c, CGLineCap cap) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_line_cap(c->impl().cr, cap == kCGLineCapRound    ? CAIRO_LINE_CAP_ROUND
                                     : cap == kCGLineCapSquare ? CAIRO_LINE_CAP_SQUARE
                                                               : CAIRO_LINE_CAP_BUTT);
}
void CGContextSetLineJoin(const CGContextRef& c, CGLineJoin join) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_line_join(c->impl().cr, join == kCGLineJoinRound   ? CAIRO_LINE_JOIN_ROUND
                                      : join == kCGLineJoinBevel ? CAIRO_LINE_JOIN_BEVEL
                                                                 : CAIRO_LINE_JOIN_MITER);
}
void CGContextSetLineDash(const CGContextRef& c, CGFloat phase, const std::vector<CGFloat>& lengths) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_dash(c->impl().cr, lengths.data(), static_cast<int>(lengths.size()), phase);
}
void CGContextSetAlpha(const CGContextRef& c, CGFloat alpha) {
    if (c) c->impl().state().alpha = std::clamp<CGFloat>(alpha, 0, 1);
}
void CGContextSetBlendMode(const CGContextRef& c, CGBlendMode mode) {
    if (c) c->impl().state().blend = mode;
}
void CGContextSetShouldAntialias(const CGContextRef& c, bool antialias) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_antialias(c->impl().cr, antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void CGContextBeginPath(const CGContextRef& c) {
    if (c) cairo_new_path(c->impl().cr);
}

void CGContextAddPath(const CGContextRef& c, const CGPath& path) {
    if (!c) return;
    cairo_t* cr = c->impl().cr;
    for (const auto& e : path.elements()) {
        const CGPoint* p = e.points;
        switch (e.type) {
            case kCGPathElementMoveToPoint:
                cairo_move_to(cr, p[0].x, p[0].y);
                break;
            case kCGPathElementAddLineToPoint:
                cairo_line_to(cr, p[0].x, p[0].y);
                break;
            case kCGPathElementAddQuadCurveToPoint: {
                double x0, y0;
                if (!cairo_has_current_point(cr)) cairo_move_to(cr, p[0].x, p[0].y);
                cairo_get_current_point(cr, &x0, &y0);
                // The quadratic as the cubic with the same shape.
                cairo_curve_to(cr, x0 + 2.0 / 3 * (p[0].x - x0), y0 + 2.0 / 3 * (p[0].y - y0),
                               p[1].x + 2.0 / 3 * (p[0].x - p[1].x), p[1].y + 2.0 / 3 * (p[0].y - p[1].y), p[1].x,
                               p[1].y);
                break;
            }
            case kCGPathElementAddCurveToPoint:
                cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y);
                break;
            case kCGPathElementCloseSubpath:
                cairo_close_path(cr);
                break;
        }
    }
}

void CGContextMoveToPoint(const CGContextRef& c, CGFloat x, CGFloat y) {
    if (c) cairo_move_to(c->impl().cr, x, y);
}
void CGContextAddLineToPoint(const CGContextRef& c, CGFloat x, CGFloat y) {
    if (c) cairo_line_to(c->impl().cr, x, y);
}
void CGContextAddCurveToPoint(const CGContextRef& c, CGFloat cp1x, CGFloat cp1y, CGFloat cp2x, CGFloat cp2y, CGFloat x,
                              CGFloat y) {
    if (c) cairo_curve_to(c->impl().cr, cp1x, cp1y, cp2x, cp2y, x, y);
}
void CGContextAddRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    // The elements a path's addRect makes, straight into the context's path.
    const CGRect r = CGRectStandardize(rect);
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + r.size.width, y1 = y0 + r.size.height;
    cairo_t* cr = c->impl().cr;
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x0, y1);
    cairo_close_path(cr);
}
void CGContextAddEllipseInRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    CGPath path;
    path.addEllipseInRect(rect);
    CGContextAddPath(c, path);
}
void CGContextClosePath(const CGContextRef& c) {
    if (c) cairo_close_path(c->impl().cr);
}
bool CGContextIsPathEmpty(const CGContextRef& c) {
    if (!c) return true;
    return !cairo_has_current_point(c->impl().cr);
}

void CGContextFillPath(const CGContextRef& c) {
    if (c) cgContextFill(c->impl(), CAIRO_FILL_RULE_WINDING);
}
void CGContextEOFillPath(const CGContextRef& c) {
    if (c) cgContextFill(c->impl(), CAIRO_FILL_RULE_EVEN_ODD);
}
void CGContextStrokePath(const CGContextRef& c) {
    if (c) cgContextStroke(c->impl());
}
void CGContextDrawPath(const CGContextRef& c, CGPathDrawingMode mode) {
    if (!c) return;
    auto& s = c->impl();
    if (mode == kCGPathStroke) return cgContextStroke(s);
    bool evenOdd = mode == kCGPathEOFill || mode == kCGPathEOFillStroke;
    bool stroke = mode == kCGPathFillStroke || mode == kCGPathEOFillStroke;
    cairo_path_t* path = stroke ? cairo_copy_path(s.cr) : nullptr;
    cgContextFill(s, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    if (path) {
        cairo_append_path(s.cr, path);
        cairo_path_destroy(path);
        cgContextStroke(s);
    }
}
void CGContextFillRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    cairo_new_path(c->impl().cr);
    CGContextAddRect(c, rect);
    CGContextFillPath(c);
}
void CGContextStrokeRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    cairo_new_path(c->impl().cr);
    CGContextAddRect(c, rect);
    CGContextStrokePath(c);
}
void CGContextFillEllipseInRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    cairo_new_path(c->impl().cr);
    CGContextAddEllipseInRect(c, rect);
    CGContextFillPath(c);
}
void CGContextClearRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    cairo_t* cr = c->impl().cr;
    c->impl().writePendingFill();
    cairo_save(cr);
    cairo_new_path(cr);
    CGContextAddRect(c, rect);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void CGContextDrawImage(const CGContextRef& c, CGRect rect, const CGImageRef& image) {
    if (!c || !image) return;
    rect = CGRectStandardize(rect);
    if (CGRectIsEmpty(rect) || CGRectIsNull(rect)) return;
    auto& s = c->impl();
    cairo_t* cr = s.cr;
    s.writePendingFill();
    cairo_surface_t* surface = cgContextSurfaceOfImage(image);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_translate(cr, rect.origin.x, rect.origin.y + rect.size.height);
    cairo_scale(cr, rect.size.width / double(image->width()), -rect.size.height / double(image->height()));
    cairo_rectangle(cr, 0, 0, double(image->width()), double(image->height()));
    cairo_clip(cr);
    cairo_set_source_surface(cr, surface, 0, 0);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_operator(cr, cgContextOperator(s.state().blend));
    cairo_paint_with_alpha(cr, s.state().alpha);
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

void CGContextDrawImageUpright(const CGContextRef& c, CGRect rect, const CGImageRef& image) {
    CGContextSaveGState(c);
    CGContextTranslateCTM(c, rect.origin.x, rect.origin.y + rect.size.height);
    CGContextScaleCTM(c, 1, -1);
    CGContextDrawImage(c, CGRectMake(0, 0, rect.size.width, rect.size.height), image);
    CGContextRestoreGState(c);
}

void CGContextDrawLinearGradient(const CGContextRef& c, const CGGradientRef& gradient, CGPoint start, CGPoint end,
                                 CGGradientDrawingOptions options) {
    if (!c || !gradient) return;
    auto& s = c->impl();
    cairo_t* cr = s.cr;
    double dx = end.x - start.x, dy = end.y - start.y, length = std::hypot(dx, dy);
    if (length == 0) return;
    s.writePendingFill();
    cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
    for (std::size_t i = 0; i < gradient->colors.size(); ++i) {
        const CGColor& k = gradient->colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, gradient->locations[i], k.red, k.green, k.blue, k.alpha);
    }
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_save(cr);
    cairo_new_path(cr);
    // Without the "draws before/after" options nothing is painted beyond the
    // start or the end: clip to the band between them (in gradient space).
    bool before = options & kCGGradientDrawsBeforeStartLocation, after = options & kCGGradientDrawsAfterEndLocation;
    if (!before || !after) {
        const double far = 1e5;  // cairo keeps coordinates in 24.8 fixed point
        cairo_save(cr);
        cairo_translate(cr, start.x, start.y);
        cairo_rotate(cr, std::atan2(dy, dx));
        cairo_rectangle(cr, before ? -far : 0, -far, (before ? far : 0) + (after ? far : length), 2 * far);
        cairo_restore(cr);
        cairo_clip(cr);
    }
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, cgContextOperator(s.state().blend));
    cairo_paint_with_alpha(cr, s.state().alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void CGContextDrawRadialGradient(const CGContextRef& c, const CGGradientRef& gradient, CGPoint startCenter,
                                 CGFloat startRadius, CGPoint endCenter, CGFloat endRadius,
                                 CGGradientDrawingOptions options) {
    if (!c || !gradient) return;
    startRadius = std::max<CGFloat>(startRadius, 0);
    endRadius = std::max<CGFloat>(endRadius, 0);
    if (startRadius == endRadius && startCenter.x == endCenter.x && startCenter.y == endCenter.y) return;
    auto& s = c->impl();
    cairo_t* cr = s.cr;
    s.writePendingFill();
    cairo_pattern_t* pattern =
        cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
    for (std::size_t i = 0; i < gradient->colors.size(); ++i) {
        const CGColor& k = gradient->colors[i];
        cairo_pattern_add_color_stop_rgba(pattern, gradient->locations[i], k.red, k.green, k.blue, k.alpha);
    }
    const bool before = options & kCGGradientDrawsBeforeStartLocation;
    const bool after = options & kCGGradientDrawsAfterEndLocation;
    const bool concentric = startCenter.x == endCenter.x && startCenter.y == endCenter.y;
    cairo_save(cr);
    cairo_new_path(cr);
    if (before && after) {
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    } else if (concentric && (before || after)) {
        // Pad both ways, then clip away the side that is not extended: the
        // disc inside the smaller circle or the plane outside the larger one.
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        const bool cutInside = before ? startRadius > endRadius : endRadius > startRadius;
        const CGFloat limit = before ? endRadius : startRadius;
        const double far = 1e5;
        cairo_rectangle(cr, startCenter.x - far, startCenter.y - far, 2 * far, 2 * far);
        cairo_new_sub_path(cr);
        cairo_arc(cr, startCenter.x, startCenter.y, limit, 0, 2 * M_PI);
        if (cutInside) {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, startCenter.x, startCenter.y, limit, 0, 2 * M_PI);
        }
        cairo_clip(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else {
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_NONE);
    }
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, cgContextOperator(s.state().blend));
    cairo_paint_with_alpha(cr, s.state().alpha);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

void CGContextClip(const CGContextRef& c) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_fill_rule(c->impl().cr, CAIRO_FILL_RULE_WINDING);
    cairo_clip(c->impl().cr);
    c->impl().noteClip();
}
void CGContextEOClip(const CGContextRef& c) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_set_fill_rule(c->impl().cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(c->impl().cr);
    cairo_set_fill_rule(c->impl().cr, CAIRO_FILL_RULE_WINDING);
    c->impl().noteClip();
}
void CGContextClipToRect(const CGContextRef& c, CGRect rect) {
    if (!c) return;
    c->impl().saveInCairo();
    cairo_t* cr = c->impl().cr;
    // The current path survives, as on the device (a path without a current
    // point is empty: nothing here starts a subpath without one).
    cairo_path_t* path = cairo_has_current_point(cr) ? cairo_copy_path(cr) : nullptr;
    cairo_new_path(cr);
    CGContextAddRect(c, rect);
    cairo_clip(cr);
    if (path) {
        cairo_append_path(cr, path);
        cairo_path_destroy(path);
    }
    c->impl().noteClip();
}
CGRect CGContextGetClipBoundingBox(const CGContextRef& c) {
    if (!c) return CGRectNull;
    double x1, y1, x2, y2;
    cairo_clip_extents(c->impl().cr, &x1, &y1, &x2, &y2);
    return CGRectMake(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

bool CGContextClipKeepsAllOf(const CGContextRef& c, CGRect clip, CGRect extent) {
    if (!c) return false;
    if (CGRectIsNull(extent)) return true;
    const auto& state = c->impl().state();
    if (cgContextIsUnbounded(cgContextOperator(state.blend)) || state.shadowColor.alpha > 0) return false;
    cairo_matrix_t m;
    cairo_get_matrix(c->impl().cr, &m);
    if (m.xy != 0 || m.yx != 0 || !std::isfinite(m.xx) || !std::isfinite(m.yy) || !std::isfinite(m.x0) ||
        !std::isfinite(m.y0))
        return false;
    // In device pixels (cairo's: y down from the top row). A glyph's origin
    // moves by up to half a pixel to a whole one, and FreeType keeps outlines
    // in 1/64 pixels: the margin holds both.
    constexpr double kMargin = 0.5 + 1.0 / 16;
    auto span = [](double scale, double offset, double from, double length, double* low, double* high) {
        const double a = scale * from + offset, b = scale * (from + length) + offset;
        *low = std::min(a, b);
        *high = std::max(a, b);
    };
    const CGRect k = CGRectStandardize(clip), e = CGRectStandardize(extent);
    double kx0, kx1, ky0, ky1, ex0, ex1, ey0, ey1;
    span(m.xx, m.x0, k.origin.x, k.size.width, &kx0, &kx1);
    span(m.yy, m.y0, k.origin.y, k.size.height, &ky0, &ky1);
    span(m.xx, m.x0, e.origin.x, e.size.width, &ex0, &ex1);
    span(m.yy, m.y0, e.origin.y, e.size.height, &ey0, &ey1);
    const bool finite = std::isfinite(kx0) && std::isfinite(kx1) && std::isfinite(ky0) && std::isfinite(ky1) &&
                        std::isfinite(ex0) && std::isfinite(ex1) && std::isfinite(ey0) && std::isfinite(ey1);
    // The pixels the drawing can reach, within the pixels the clip covers whole.
    return finite && std::floor(ex0 - kMargin) >= std::ceil(kx0) && std::ceil(ex1 + kMargin) <= std::floor(kx1) &&
           std::floor(ey0 - kMargin) >= std::ceil(ky0) && std::ceil(ey1 + kMargin) <= std::floor(ky1);
}

bool CGContextClipHidesAllOf(const CGContextRef& c, CGRect extent) {
    if (!c) return false;
    if (CGRectIsNull(extent)) return true;
    const auto& state = c->impl().state();
    if (cgContextIsUnbounded(cgContextOperator(state.blend)) || state.shadowColor.alpha > 0) return false;
    const CGRect e = CGRectStandardize(extent);
    const auto box =
        cgContextDeviceBox(c->impl().cr, e.origin.x, e.origin.y, e.origin.x + e.size.width, e.origin.y + e.size.height);
    if (!std::isfinite(box[0]) || !std::isfinite(box[1]) || !std::isfinite(box[2]) || !std::isfinite(box[3]))
        return false;
    // The pixels the clip lets through, within the bitmap's.
    const double x0 = std::max(0.0, state.clipBox[0]), y0 = std::max(0.0, state.clipBox[1]);
    const double x1 = std::min(double(c->width()), state.clipBox[2]);
    const double y1 = std::min(double(c->height()), state.clipBox[3]);
    // A pixel of margin: antialiased edges and glyph origins rounded to whole
    // pixels reach no further.
    constexpr double kMargin = 1;
    return box[2] + kMargin <= x0 || box[0] - kMargin >= x1 || box[3] + kMargin <= y0 || box[1] - kMargin >= y1;
}

void CGContextBeginTransparencyLayer(const CGContextRef& c) {
    if (!c) return;
    auto& s = c->impl();
    s.writePendingFill();
    s.layers.push_back({s.state().alpha, s.state().blend, s.states.size()});
    cairo_push_group(s.cr);
    CGContext::Impl::GState inside = s.state();
    inside.alpha = 1;
    inside.blend = kCGBlendModeNormal;
    // Ended by the group's pop, which puts cairo's state back as it was.
    inside.cairoSaved = true;
    inside.transformChanged = false;
    s.states.push_back(inside);
}

void CGContextEndTransparencyLayer(const CGContextRef& c) {
    if (!c) return;
    auto& s = c->impl();
    if (s.layers.empty()) return;
    auto layer = s.layers.back();
    s.layers.pop_back();
    // Unbalanced saves inside the layer end with it.
    while (s.states.size() > layer.depth + 1) s.popState();
    s.states.pop_back();
    cairo_pop_group_to_source(s.cr);
    cairo_save(s.cr);
    cairo_set_operator(s.cr, cgContextOperator(layer.blend));
    cairo_paint_with_alpha(s.cr, layer.alpha);
    cairo_restore(s.cr);
}

// MARK: Text

void CGContextSetFont(const CGContextRef& c, const CGFontRef& font) {
    if (c) c->impl().state().font = font;
}

void CGContextSetFontSize(const CGContextRef& c, CGFloat size) {
    if (c && std::isfinite(size)) c->impl().state().fontSize = size;
}

void CGContextSetTextMatrix(const CGContextRef& c, CGAffineTransform matrix) {
    if (c) c->impl().state().textMatrix = matrix;
}

CGAffineTransform CGContextGetTextMatrix(const CGContextRef& c) {
    return c ? c->impl().state().textMatrix : CGAffineTransformIdentity;
}

namespace {

// A run of glyphs of one face as cairo shows them: the font's matrix (its
// size and the text matrix) and options, the glyphs at their user-space
// positions, and whether they are colour bitmaps.
struct CGGlyphRun {
    cairo_font_face_t* face;
    cairo_matrix_t fontMatrix;
    const cairo_font_options_t* options;
    const cairo_glyph_t* glyphs;
    std::size_t count;
    bool color;
};

// Glyphs are drawn from fonts of a bounded size in device pixels. cairo makes
// a scaled font for each size a run asks for, and it keeps each glyph it
// draws as a mask of that size (an outline) or as a bitmap of that size (a
// colour glyph, which it rasterises whole: one emoji at 12,288 pixels took
// 6 s and 2.2 GB); past 2^16 pixels it loses the scaled font (a leak found by
// fuzzing). A run past the bound is drawn from the font at the bound, scaled
// up by the rest: outlines as their paths, each scaled about its glyph's
// origin; colour glyphs as their bitmap at the bound, painted scaled.
constexpr double kCGMaximumOutlineGlyphPixels = 2048;
constexpr double kCGMaximumColorGlyphPixels = 512;

// How many times the run's glyphs are larger than the bound on the device
// (1 within it).
double cgGlyphRunOversize(cairo_t* cr, const CGGlyphRun& run) {
    cairo_matrix_t ctm, device;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_multiply(&device, &run.fontMatrix, &ctm);
    // The larger singular value of the linear part: the longest an em gets.
    const double a = device.xx, b = device.xy, c = device.yx, d = device.yy;
    const double sum = a * a + b * b + c * c + d * d, det = a * d - b * c;
    const double size = std::sqrt((sum + std::sqrt(std::max(0.0, sum * sum - 4 * det * det))) / 2);
    const double bound = run.color ? kCGMaximumColorGlyphPixels : kCGMaximumOutlineGlyphPixels;
    return std::isfinite(size) && size > bound ? size / bound : 1;
}

// The font matrix made smaller by factor.
cairo_matrix_t cgGlyphRunShrunk(const CGGlyphRun& run, double factor) {
    cairo_matrix_t m = run.fontMatrix;
    m.xx /= factor, m.xy /= factor, m.yx /= factor, m.yy /= factor;
    return m;
}

void cgGlyphRunSetFont(cairo_t* cr, const CGGlyphRun& run, const cairo_matrix_t& fontMatrix) {
    cairo_set_font_face(cr, run.face);
    cairo_set_font_matrix(cr, &fontMatrix);
    cairo_set_font_options(cr, run.options);
}

// The font matrix of the run in device space (no translation), made smaller
// by factor.
cairo_matrix_t cgGlyphRunDeviceMatrix(cairo_t* cr, const CGGlyphRun& run, double factor) {
    cairo_matrix_t ctm, device;
    cairo_get_matrix(cr, &ctm);
    cairo_matrix_multiply(&device, &run.fontMatrix, &ctm);
    device.xx /= factor, device.xy /= factor, device.yx /= factor, device.yy /= factor;
    device.x0 = device.y0 = 0;
    return device;
}

// Appends the run's outlines to the current path (user space).
void cgGlyphRunPath(cairo_t* cr, const CGGlyphRun& run) {
    const double k = cgGlyphRunOversize(cr, run);
    if (k == 1) {
        cgGlyphRunSetFont(cr, run, run.fontMatrix);
        cairo_glyph_path(cr, run.glyphs, static_cast<int>(run.count));
        return;
    }
    // Each outline is made at the device's origin (cairo leaves out glyphs
    // placed far from the surface for their font's size, and the font here
    // is the small one), then scaled and moved to its glyph's place.
    cairo_path_t* before = cairo_copy_path(cr);
    std::vector<cairo_path_data_t> data;
    const cairo_matrix_t device = cgGlyphRunDeviceMatrix(cr, run, k);
    cairo_save(cr);
    std::vector<std::pair<double, double>> origins(run.count);
    for (std::size_t i = 0; i < run.count; ++i) {
        origins[i] = {run.glyphs[i].x, run.glyphs[i].y};
        cairo_user_to_device(cr, &origins[i].first, &origins[i].second);
    }
    cairo_identity_matrix(cr);
    cgGlyphRunSetFont(cr, run, device);
    for (std::size_t i = 0; i < run.count; ++i) {
        cairo_new_path(cr);
        const cairo_glyph_t atOrigin{run.glyphs[i].index, 0, 0};
        cairo_glyph_path(cr, &atOrigin, 1);
        cairo_path_t* glyph = cairo_copy_path(cr);
        const auto [x, y] = origins[i];
        for (int j = 0; j < glyph->num_data; j += glyph->data[j].header.length) {
            const std::size_t first = data.size();
            data.insert(data.end(), glyph->data + j, glyph->data + j + glyph->data[j].header.length);
            for (std::size_t p = first + 1; p < data.size(); ++p) {
                data[p].point.x = x + k * data[p].point.x;
                data[p].point.y = y + k * data[p].point.y;
            }
        }
        cairo_path_destroy(glyph);
    }
    cairo_new_path(cr);
    cairo_restore(cr);
    cairo_append_path(cr, before);
    cairo_path_destroy(before);
    if (data.empty()) return;
    // The outlines are in device space.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_path_t scaled{CAIRO_STATUS_SUCCESS, data.data(), static_cast<int>(data.size())};
    cairo_append_path(cr, &scaled);
    cairo_restore(cr);
}

// A colour glyph drawn from its bitmap at the bound: rendered in a space k
// times smaller than the device's around its origin, painted k times larger.
void cgGlyphRunPaintColorGlyph(cairo_t* cr, const CGGlyphRun& run, const cairo_glyph_t& glyph, double k, double alpha) {
    const cairo_matrix_t device = cgGlyphRunDeviceMatrix(cr, run, k);
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* measure = cairo_create(probe);
    cgGlyphRunSetFont(measure, run, device);
    const cairo_glyph_t atOrigin{glyph.index, 0, 0};
    cairo_text_extents_t e;
    cairo_glyph_extents(measure, &atOrigin, 1, &e);
    cairo_destroy(measure);
    cairo_surface_destroy(probe);
    if (!(e.width > 0 && e.height > 0) || e.width > 4 * kCGMaximumColorGlyphPixels ||
        e.height > 4 * kCGMaximumColorGlyphPixels)
        return;
    const double left = std::floor(e.x_bearing) - 1, top = std::floor(e.y_bearing) - 1;
    const int width = static_cast<int>(std::ceil(e.x_bearing + e.width - left)) + 1;
    const int height = static_cast<int>(std::ceil(e.y_bearing + e.height - top)) + 1;
    cairo_surface_t* bitmap = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* b = cairo_create(bitmap);
    cgGlyphRunSetFont(b, run, device);
    const cairo_glyph_t placed{glyph.index, -left, -top};
    cairo_show_glyphs(b, &placed, 1);
    cairo_destroy(b);
    double x = glyph.x, y = glyph.y;
    cairo_user_to_device(cr, &x, &y);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, k, k);
    cairo_translate(cr, left, top);
    cairo_set_source_surface(cr, bitmap, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, width, height);
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_destroy(bitmap);
}

// Shows the run with the current source and operator, as cairo_show_glyphs
// does (the current path kept).
void cgGlyphRunShow(cairo_t* cr, const CGGlyphRun& run) {
    const double k = cgGlyphRunOversize(cr, run);
    if (k == 1) {
        cgGlyphRunSetFont(cr, run, run.fontMatrix);
        cairo_show_glyphs(cr, run.glyphs, static_cast<int>(run.count));
        return;
    }
    cairo_path_t* before = cairo_copy_path(cr);
    if (run.color) {
        // Colour glyphs keep their colours; the source lends its alpha.
        double r, g, b, alpha = 1;
        if (cairo_pattern_get_rgba(cairo_get_source(cr), &r, &g, &b, &alpha) != CAIRO_STATUS_SUCCESS) alpha = 1;
        for (std::size_t i = 0; i < run.count; ++i) cgGlyphRunPaintColorGlyph(cr, run, run.glyphs[i], k, alpha);
    } else {
        cairo_new_path(cr);
        cgGlyphRunPath(cr, run);
        const cairo_fill_rule_t rule = cairo_get_fill_rule(cr);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        cairo_set_fill_rule(cr, rule);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, before);
    cairo_path_destroy(before);
}

// The user-space box of the run's glyphs: {left, top, right, bottom}; empty
// (right < left) when they draw nothing.
std::array<double, 4> cgGlyphRunExtents(cairo_t* cr, const CGGlyphRun& run) {
    const double k = cgGlyphRunOversize(cr, run);
    cgGlyphRunSetFont(cr, run, k == 1 ? run.fontMatrix : cgGlyphRunShrunk(run, k));
    std::array<double, 4> box = {HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
    if (k == 1) {
        cairo_text_extents_t e;
        cairo_glyph_extents(cr, run.glyphs, static_cast<int>(run.count), &e);
        if (e.width <= 0 || e.height <= 0) return box;
        // The extents are measured from the first glyph's origin.
        const double left = run.glyphs[0].x + e.x_bearing, top = run.glyphs[0].y + e.y_bearing;
        return {left, top, left + e.width, top + e.height};
    }
    for (std::size_t i = 0; i < run.count; ++i) {
        const cairo_glyph_t atOrigin{run.glyphs[i].index, 0, 0};
        cairo_text_extents_t e;
        cairo_glyph_extents(cr, &atOrigin, 1, &e);
        if (e.width <= 0 || e.height <= 0) continue;
        box[0] = std::min(box[0], run.glyphs[i].x + k * e.x_bearing);
        box[1] = std::min(box[1], run.glyphs[i].y + k * e.y_bearing);
        box[2] = std::max(box[2], run.glyphs[i].x + k * (e.x_bearing + e.width));
        box[3] = std::max(box[3], run.glyphs[i].y + k * (e.y_bearing + e.height));
    }
    return box;
}

// The shadow of glyphs about to be shown (colour glyphs cast the shape of
// their alpha), painted over the device pixels the glyphs, moved and
// blurred, can reach.
void cgContextGlyphShadow(CGContext::Impl& s, const CGGlyphRun& run) {
    cairo_t* cr = s.cr;
    const auto extents = cgGlyphRunExtents(cr, run);
    if (extents[2] <= extents[0] || extents[3] <= extents[1]) return;
    const auto box = cgContextDeviceBox(cr, extents[0], extents[1], extents[2], extents[3]);
    cairo_matrix_t ctm;
    cairo_get_matrix(cr, &ctm);
    const double scale = std::sqrt(std::fabs(ctm.xx * ctm.yy - ctm.xy * ctm.yx));
    const auto& state = s.state();
    // Three boxes of the blur's radius reach three radii; a pixel more for
    // the outlines' antialiasing.
    const double reach = 3.0 * cgContextShadowBlurRadius(state.shadowBlur * scale) + 2;
    const double dx = state.shadowOffset.width * scale, dy = -state.shadowOffset.height * scale;
    const int width = cairo_image_surface_get_width(s.surface), height = cairo_image_surface_get_height(s.surface);
    const int x0 = std::max(0, static_cast<int>(std::floor(std::max(-1e9, box[0] + dx - reach))));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::max(-1e9, box[1] + dy - reach))));
    const int x1 = std::min(width, static_cast<int>(std::ceil(std::min(1e9, box[2] + dx + reach))));
    const int y1 = std::min(height, static_cast<int>(std::ceil(std::min(1e9, box[3] + dy + reach))));
    cgContextPaintShadow(s, x0, y0, x1 - x0, y1 - y0, [&](cairo_t* m) { cgGlyphRunShow(m, run); });
}

}  // namespace

void CGContextShowGlyphsAtPositions(const CGContextRef& c, const CGGlyph* glyphs, const CGPoint* positions,
                                    std::size_t count) {
    if (!c || count == 0) return;
    auto& s = c->impl();
    const auto& state = s.state();
    if (!state.font || state.fontSize == 0) return;
    cairo_font_face_t* face = state.font->platformCairoFace();
    if (!face) return;
    cairo_t* cr = s.cr;
    s.writePendingFill();
    // No save around the run: what it sets in cairo (the font, its matrix and
    // options, the operator and the source) is set again by every draw that
    // uses it, and left as it is, cairo keeps the run's scaled font for the
    // next run of the same font and transform (the other runs of a text)
    // instead of looking it up anew.
    // Glyph outlines are y-up in the text matrix's space, y-down in cairo's.
    const CGAffineTransform& t = state.textMatrix;
    const double size = state.fontSize;
    cairo_matrix_t fontMatrix;
    cairo_matrix_init(&fontMatrix, size * t.a, size * t.b, -size * t.c, -size * t.d, 0, 0);
    static cairo_font_options_t* options = [] {
        cairo_font_options_t* made = cairo_font_options_create();
        cairo_font_options_set_antialias(made, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(made, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(made, CAIRO_HINT_METRICS_OFF);
        return made;
    }();
    thread_local std::vector<cairo_glyph_t> glyphRun;  // kept between calls
    glyphRun.resize(count);
    for (std::size_t i = 0; i < count; ++i) glyphRun[i] = {glyphs[i], positions[i].x, positions[i].y};
    const CGGlyphRun run{face, fontMatrix, options, glyphRun.data(), count, state.font->hasColorBitmaps()};
    const cairo_operator_t op = cgContextOperator(state.blend);
    if (!cgContextIsUnbounded(op)) {
        if (cgContextCastsShadow(s)) cgContextGlyphShadow(s, run);
        cairo_set_operator(cr, op);
        cgContextSetColor(cr, state.fill, state.alpha);
        cgGlyphRunShow(cr, run);
    } else {
        cairo_new_path(cr);
        cgGlyphRunPath(cr, run);
        cgContextFill(s, CAIRO_FILL_RULE_WINDING);
    }
}
