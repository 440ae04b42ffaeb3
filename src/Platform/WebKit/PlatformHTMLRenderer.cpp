#include "Platform/WebKit/PlatformHTMLRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/PlatformTextDrawing.h"
#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/CoreText/PlatformTextUnicode.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformPlugin.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/Plugins/PlatformHTMLRendererPluginInterface.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/WebKit/PlatformHTMLStyleSheets.h"

namespace {

const PlatformHTMLRendererPluginInterface& htmlRendererPlugin() {
    return PlatformPlugin::interface<PlatformHTMLRendererPluginInterface>();
}

CGColor htmlCGColor(PlatformHTMLColor c) {
    return CGColor(c.red / 255.0, c.green / 255.0, c.blue / 255.0, c.alpha / 255.0);
}

CGRect htmlRect(const PlatformHTMLBox& b) {
    return CGRectMake(b.x, b.y, b.width, b.height);
}

bool htmlHasRadii(const PlatformHTMLRadii& r) {
    return r.topLeftX > 0 || r.topLeftY > 0 || r.topRightX > 0 || r.topRightY > 0 || r.bottomRightX > 0 ||
           r.bottomRightY > 0 || r.bottomLeftX > 0 || r.bottomLeftY > 0;
}

// A rectangle with elliptical corners (each corner's radii, cut to half the
// sides), as a path of the context.
void htmlAddRoundedRect(const CGContextRef& c, CGRect r, const PlatformHTMLRadii& radii) {
    const CGFloat w = r.size.width, h = r.size.height;
    auto cut = [](CGFloat v, CGFloat side) { return std::clamp(v, CGFloat(0), side / 2); };
    const CGFloat tlx = cut(radii.topLeftX, w), tly = cut(radii.topLeftY, h);
    const CGFloat trx = cut(radii.topRightX, w), try_ = cut(radii.topRightY, h);
    const CGFloat brx = cut(radii.bottomRightX, w), bry = cut(radii.bottomRightY, h);
    const CGFloat blx = cut(radii.bottomLeftX, w), bly = cut(radii.bottomLeftY, h);
    constexpr CGFloat k = 0.5522847498;  // a quarter ellipse as one cubic
    const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = x0 + w, y1 = y0 + h;
    CGContextMoveToPoint(c, x0 + tlx, y0);
    CGContextAddLineToPoint(c, x1 - trx, y0);
    CGContextAddCurveToPoint(c, x1 - trx + trx * k, y0, x1, y0 + try_ - try_ * k, x1, y0 + try_);
    CGContextAddLineToPoint(c, x1, y1 - bry);
    CGContextAddCurveToPoint(c, x1, y1 - bry + bry * k, x1 - brx + brx * k, y1, x1 - brx, y1);
    CGContextAddLineToPoint(c, x0 + blx, y1);
    CGContextAddCurveToPoint(c, x0 + blx - blx * k, y1, x0, y1 - bly + bly * k, x0, y1 - bly);
    CGContextAddLineToPoint(c, x0, y0 + tly);
    CGContextAddCurveToPoint(c, x0, y0 + tly - tly * k, x0 + tlx - tlx * k, y0, x0 + tlx, y0);
    CGContextClosePath(c);
}

UIFontWeight htmlFontWeight(int weight) {
    if (weight <= 150) return UIFontWeightUltraLight;
    if (weight <= 250) return UIFontWeightThin;
    if (weight <= 350) return UIFontWeightLight;
    if (weight <= 450) return UIFontWeightRegular;
    if (weight <= 550) return UIFontWeightMedium;
    if (weight <= 650) return UIFontWeightSemibold;
    if (weight <= 750) return UIFontWeightBold;
    if (weight <= 850) return UIFontWeightHeavy;
    return UIFontWeightBlack;
}

// The families of a CSS font-family list, unquoted, in order.
std::vector<std::string> htmlFontFamilies(const std::string& list) {
    std::vector<std::string> families;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string family = list.substr(start, end - start);
        const auto first = family.find_first_not_of(" \t\r\n\"'");
        const auto last = family.find_last_not_of(" \t\r\n\"'");
        if (first != std::string::npos) families.push_back(family.substr(first, last - first + 1));
        start = end + 1;
    }
    return families;
}

// The platform's font for a CSS font: the first family of the list the
// platform has (a bold face of it for bold weights), monospace as Menlo,
// else the system font of the weight.
std::shared_ptr<UIFont> htmlPlatformFont(const std::string& list, CGFloat size, int weight) {
    const bool bold = weight >= 600;
    for (const std::string& family : htmlFontFamilies(list)) {
        std::string name = lowercaseString(family);
        if (name == "monospace") {
            return UIFont::fontWithName(bold ? "Menlo-Bold" : "Menlo-Regular", size);
        }
        if (name == "sans-serif" || name == "serif" || name == "system-ui" || name == "-apple-system" ||
            name == "cursive" || name == "fantasy")
            break;
        if (bold) {
            if (auto font = UIFont::fontWithName(family + "-Bold", size)) return font;
        }
        if (auto font = UIFont::fontWithName(family, size)) return font;
    }
    return UIFont::systemFontOfSize(size, htmlFontWeight(weight));
}

std::size_t htmlUTF8Length(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

struct PlatformHTMLRenderer::Canvas final : PlatformHTMLCanvas {
    struct Font {
        std::shared_ptr<UIFont> font;
        unsigned decorations = 0;
    };
    struct Clip {
        CGRect rect;
        PlatformHTMLRadii radii;
        bool validX, validY;
    };

    Canvas(NSURL url, PlatformHTMLResources& resources)
        : documentURL(std::move(url)),
          resources(resources),
          styleSheets(resources, [this](const std::string& source, const std::string& baseURL) {
              return resolve(source, baseURL);
          }) {}

    // Text of pages is at most this size (CSS pixels, points): cairo loses
    // the scaled fonts it makes for glyphs past 2^16 device pixels (a leak
    // per text drawn, found by fuzzing), and no page is read at that size.
    static constexpr int kMaximumFontSize = 4096;

    NSURL documentURL;
    std::optional<NSURL> baseElementURL;
    PlatformHTMLResources& resources;
    PlatformHTMLStyleSheets styleSheets;
    std::map<std::uintptr_t, Font> fonts;
    std::uintptr_t nextFont = 1;
    CGContextRef context;
    std::vector<Clip> clips;
    CGSize viewport{0, 0};

    const NSURL& base() const { return baseElementURL ? *baseElementURL : documentURL; }

    std::optional<NSURL> resolve(const std::string& source, const std::string& baseURL) const {
        if (baseURL.empty()) return NSURL::URLWithString(source, base());
        auto against = NSURL::URLWithString(baseURL, base());
        return NSURL::URLWithString(source, against ? *against : base());
    }
    std::shared_ptr<UIImage> image(const std::string& source, const std::string& baseURL) {
        auto url = resolve(source, baseURL);
        return url ? resources.imageAt(*url) : nullptr;
    }

    // Runs draw with the context clipped to every clip set; nothing without
    // a context (laying out only).
    template <class Draw>
    void clipped(Draw&& draw) {
        if (!context) return;
        CGContextSaveGState(context);
        for (const Clip& clip : clips) {
            CGRect r = clip.rect;
            if (!clip.validX) r.origin.x = -1e7, r.size.width = 2e7;
            if (!clip.validY) r.origin.y = -1e7, r.size.height = 2e7;
            CGContextBeginPath(context);
            if (clip.validX && clip.validY && htmlHasRadii(clip.radii)) {
                htmlAddRoundedRect(context, r, clip.radii);
            } else {
                CGContextAddRect(context, r);
            }
            CGContextClip(context);
        }
        draw(context);
        CGContextRestoreGState(context);
    }

    std::uintptr_t createFont(const std::string& families, int size, int weight, bool, unsigned decorations,
                              PlatformHTMLFontMetrics* metrics) override {
        Font font{htmlPlatformFont(families, std::clamp(size, 0, kMaximumFontSize), weight), decorations};
        if (metrics) {
            metrics->ascent = int(std::lround(font.font->ascender()));
            metrics->height = std::max(int(std::lround(font.font->lineHeight())), metrics->ascent);
            metrics->descent = metrics->height - metrics->ascent;
            metrics->xHeight = int(std::lround(font.font->xHeight()));
        }
        const std::uintptr_t handle = nextFont++;
        fonts.emplace(handle, std::move(font));
        return handle;
    }
    void deleteFont(std::uintptr_t font) override { fonts.erase(font); }
    const Font* fontOf(std::uintptr_t handle) const {
        auto it = fonts.find(handle);
        return it == fonts.end() ? nullptr : &it->second;
    }

    int textWidth(const std::string& text, std::uintptr_t handle) override {
        const Font* font = fontOf(handle);
        if (!font || text.empty()) return 0;
        return int(std::ceil(sizeWithAttributes(text, {{NSFontAttributeName, font->font}}).width));
    }

    void drawText(const std::string& text, std::uintptr_t handle, PlatformHTMLColor color,
                  const PlatformHTMLBox& box) override {
        const Font* font = fontOf(handle);
        if (!font || text.empty() || color.alpha == 0) return;
        NSAttributeDictionary attributes{
            {NSFontAttributeName, font->font},
            {NSForegroundColorAttributeName,
             UIColor::colorWithRed(color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0)}};
        if (font->decorations & kPlatformHTMLUnderline)
            attributes[NSUnderlineStyleAttributeName] = long(NSUnderlineStyleSingle);
        if (font->decorations & kPlatformHTMLLineThrough)
            attributes[NSStrikethroughStyleAttributeName] = long(NSUnderlineStyleSingle);
        const NSAttributedString string(text, attributes);
        const PlatformTextLayout layout(string, PlatformTextContainer{});
        clipped([&](const CGContextRef& c) {
            PlatformTextDrawing::drawLayout(c, layout, string, CGPointMake(box.x, box.y));
            if (font->decorations & kPlatformHTMLOverline) {
                CGContextSetFillColorWithColor(c, htmlCGColor(color));
                CGContextFillRect(c, CGRectMake(box.x, box.y, layout.usedSize().width, font->font->pointSize() / 16));
            }
        });
    }

    int defaultFontSize() const override { return 16; }
    std::string defaultFontFamily() const override { return "sans-serif"; }

    void drawListMarker(const PlatformHTMLListMarker& marker) override {
        const CGRect box = htmlRect(marker.box);
        if (!marker.image.empty()) {
            if (auto picture = image(marker.image, marker.baseURL)) {
                clipped([&](const CGContextRef&) { picture->drawInRect(box); });
                return;
            }
        }
        clipped([&](const CGContextRef& c) {
            CGContextSetFillColorWithColor(c, htmlCGColor(marker.color));
            CGContextSetStrokeColorWithColor(c, htmlCGColor(marker.color));
            switch (marker.type) {
                case PlatformHTMLMarkerType::Circle:
                    CGContextSetLineWidth(c, 1);
                    CGContextBeginPath(c);
                    CGContextAddEllipseInRect(c, CGRectInset(box, 0.5, 0.5));
                    CGContextStrokePath(c);
                    break;
                case PlatformHTMLMarkerType::Disc:
                    CGContextFillEllipseInRect(c, box);
                    break;
                case PlatformHTMLMarkerType::Square:
                    CGContextFillRect(c, box);
                    break;
                default:
                    break;  // numbered markers are drawn as text
            }
        });
    }

    void loadImage(const std::string& source, const std::string& baseURL) override { image(source, baseURL); }
    void imageSize(const std::string& source, const std::string& baseURL, int* width, int* height) override {
        auto picture = image(source, baseURL);
        const CGSize size = picture ? picture->size() : CGSizeZero;
        *width = int(std::lround(size.width));
        *height = int(std::lround(size.height));
    }

    void drawBackground(const PlatformHTMLBackground& background) override {
        const CGRect clip = htmlRect(background.clip);
        if (clip.size.width <= 0 || clip.size.height <= 0) return;
        std::shared_ptr<UIImage> picture;
        if (!background.image.empty()) picture = image(background.image, background.baseURL);
        if (background.color.alpha == 0 && !picture) return;
        clipped([&](const CGContextRef& c) {
            if (htmlHasRadii(background.radii)) {
                CGContextBeginPath(c);
                htmlAddRoundedRect(c, htmlRect(background.border), background.radii);
                CGContextClip(c);
            }
            if (background.color.alpha > 0) {
                CGContextSetFillColorWithColor(c, htmlCGColor(background.color));
                CGContextFillRect(c, clip);
            }
            if (picture) drawBackgroundImage(c, *picture, background, clip);
        });
    }

    // The image at its drawn size from its position, repeated as asked,
    // inside clip: a repeating pattern in a space where one of the image's
    // pixels is one unit.
    static void drawBackgroundImage(const CGContextRef& c, const UIImage& picture,
                                    const PlatformHTMLBackground& background, CGRect clip) {
        const CGImageRef cgImage = PlatformImageApplyingOrientation(picture.CGImage(), picture.imageOrientation());
        if (!cgImage) return;
        const CGFloat pixelsWide = CGFloat(CGImageGetWidth(cgImage)), pixelsHigh = CGFloat(CGImageGetHeight(cgImage));
        const CGSize natural = picture.size();
        const CGFloat w = background.imageWidth > 0 ? background.imageWidth : natural.width;
        const CGFloat h = background.imageHeight > 0 ? background.imageHeight : natural.height;
        if (!(w > 0 && h > 0 && pixelsWide > 0 && pixelsHigh > 0)) return;
        const CGFloat x = background.positionX, y = background.positionY;
        if (background.repeat == PlatformHTMLRepeat::None) {
            picture.drawInRect(CGRectMake(x, y, w, h));
            return;
        }
        CGRect area = clip;
        if (background.repeat == PlatformHTMLRepeat::X) area = CGRectIntersection(area, CGRectMake(-1e7, y, 2e7, h));
        if (background.repeat == PlatformHTMLRepeat::Y) area = CGRectIntersection(area, CGRectMake(x, -1e7, w, 2e7));
        if (CGRectIsEmpty(area)) return;
        CGContextClipToRect(c, area);
        CGContextTranslateCTM(c, x, y);
        CGContextScaleCTM(c, w / pixelsWide, h / pixelsHigh);
        CGColor pattern;
        pattern.pattern = cgImage;
        pattern.patternScale = 1;
        CGContextSetFillColorWithColor(c, pattern);
        const CGRect inPattern = CGRectMake((area.origin.x - x) * pixelsWide / w, (area.origin.y - y) * pixelsHigh / h,
                                            area.size.width * pixelsWide / w, area.size.height * pixelsHigh / h);
        CGContextFillRect(c, inPattern);
    }

    void drawBorders(const PlatformHTMLBorders& borders, const PlatformHTMLBox& drawBox, bool) override {
        const CGRect r = htmlRect(drawBox);
        auto visible = [](const PlatformHTMLBorder& b) {
            return b.width > 0 && b.color.alpha > 0 && b.style != PlatformHTMLBorderStyle::None &&
                   b.style != PlatformHTMLBorderStyle::Hidden;
        };
        const PlatformHTMLBorder* sides[4] = {&borders.top, &borders.right, &borders.bottom, &borders.left};
        if (std::none_of(std::begin(sides), std::end(sides), [&](const auto* b) { return visible(*b); })) return;
        clipped([&](const CGContextRef& c) {
            const auto same = [&](const PlatformHTMLBorder& b) {
                return b.width == borders.top.width && b.style == borders.top.style &&
                       b.color.red == borders.top.color.red && b.color.green == borders.top.color.green &&
                       b.color.blue == borders.top.color.blue && b.color.alpha == borders.top.color.alpha;
            };
            if (htmlHasRadii(borders.radii) && visible(borders.top) && same(borders.right) && same(borders.bottom) &&
                same(borders.left)) {
                // One rounded outline: the ring between the border box and
                // the box inside the borders.
                const CGFloat t = borders.top.width;
                PlatformHTMLRadii inner = borders.radii;
                for (int* v : {&inner.topLeftX, &inner.topLeftY, &inner.topRightX, &inner.topRightY,
                               &inner.bottomRightX, &inner.bottomRightY, &inner.bottomLeftX, &inner.bottomLeftY})
                    *v = std::max(0, *v - int(t));
                CGContextBeginPath(c);
                htmlAddRoundedRect(c, r, borders.radii);
                htmlAddRoundedRect(c, CGRectInset(r, t, t), inner);
                CGContextSetFillColorWithColor(c, htmlCGColor(borders.top.color));
                CGContextEOFillPath(c);
                return;
            }
            const CGFloat x0 = r.origin.x, y0 = r.origin.y, x1 = CGRectGetMaxX(r), y1 = CGRectGetMaxY(r);
            const CGFloat lw = visible(borders.left) ? borders.left.width : 0;
            const CGFloat tw = visible(borders.top) ? borders.top.width : 0;
            const CGFloat rw = visible(borders.right) ? borders.right.width : 0;
            const CGFloat bw = visible(borders.bottom) ? borders.bottom.width : 0;
            // Each side a trapezoid meeting its neighbours on the corners'
            // diagonals; dotted and dashed sides a dashed line along its middle.
            struct Side {
                const PlatformHTMLBorder& border;
                CGPoint outer0, outer1, inner1, inner0;
            };
            const Side all[4] = {
                {borders.top, {x0, y0}, {x1, y0}, {x1 - rw, y0 + tw}, {x0 + lw, y0 + tw}},
                {borders.right, {x1, y0}, {x1, y1}, {x1 - rw, y1 - bw}, {x1 - rw, y0 + tw}},
                {borders.bottom, {x1, y1}, {x0, y1}, {x0 + lw, y1 - bw}, {x1 - rw, y1 - bw}},
                {borders.left, {x0, y1}, {x0, y0}, {x0 + lw, y0 + tw}, {x0 + lw, y1 - bw}},
            };
            for (const Side& side : all) {
                if (!visible(side.border)) continue;
                const CGColor colour = htmlCGColor(side.border.color);
                if (side.border.style == PlatformHTMLBorderStyle::Dotted ||
                    side.border.style == PlatformHTMLBorderStyle::Dashed) {
                    const CGFloat width = side.border.width;
                    const CGFloat dash = side.border.style == PlatformHTMLBorderStyle::Dotted ? width : width * 3;
                    CGContextSaveGState(c);
                    CGContextSetStrokeColorWithColor(c, colour);
                    CGContextSetLineWidth(c, width);
                    CGContextSetLineDash(c, 0, {dash, dash});
                    CGContextBeginPath(c);
                    CGContextMoveToPoint(c, (side.outer0.x + side.inner0.x) / 2, (side.outer0.y + side.inner0.y) / 2);
                    CGContextAddLineToPoint(c, (side.outer1.x + side.inner1.x) / 2,
                                            (side.outer1.y + side.inner1.y) / 2);
                    CGContextStrokePath(c);
                    CGContextRestoreGState(c);
                    continue;
                }
                CGContextSetFillColorWithColor(c, colour);
                CGContextBeginPath(c);
                CGContextMoveToPoint(c, side.outer0.x, side.outer0.y);
                CGContextAddLineToPoint(c, side.outer1.x, side.outer1.y);
                CGContextAddLineToPoint(c, side.inner1.x, side.inner1.y);
                CGContextAddLineToPoint(c, side.inner0.x, side.inner0.y);
                CGContextClosePath(c);
                CGContextFillPath(c);
            }
        });
    }

    void setBaseURL(const std::string& baseURL) override {
        if (auto url = NSURL::URLWithString(baseURL, documentURL)) baseElementURL = *url;
    }

    void transformText(std::string& text, PlatformHTMLTextTransform transform) override {
        switch (transform) {
            case PlatformHTMLTextTransform::Uppercase:
                text = uppercaseString(text);
                break;
            case PlatformHTMLTextTransform::Lowercase:
                text = lowercaseString(text);
                break;
            case PlatformHTMLTextTransform::Capitalize: {
                std::string out;
                bool wordStart = true;
                for (std::size_t i = 0; i < text.size();) {
                    const std::size_t n =
                        std::min(htmlUTF8Length(static_cast<unsigned char>(text[i])), text.size() - i);
                    const std::string piece = text.substr(i, n);
                    const bool space = piece == " " || piece == "\t" || piece == "\n" || piece == "\r";
                    out += wordStart && !space ? uppercaseString(piece) : piece;
                    wordStart = space;
                    i += n;
                }
                text = std::move(out);
                break;
            }
        }
    }

    std::vector<PlatformHTMLStyleSheet> linkedStyleSheets(const std::string& href, const std::string& media) override {
        return styleSheets.linked(href, media);
    }
    std::vector<PlatformHTMLStyleSheet> inlineStyleSheets(const std::string& text, const std::string& media) override {
        return styleSheets.inlined(text, media);
    }

    void setClip(const PlatformHTMLBox& box, const PlatformHTMLRadii& radii, bool validX, bool validY) override {
        clips.push_back({htmlRect(box), radii, validX, validY});
    }
    void deleteClip() override {
        if (!clips.empty()) clips.pop_back();
    }

    PlatformHTMLBox clientBox() const override {
        return {0, 0, int(std::lround(viewport.width)), int(std::lround(viewport.height))};
    }
    void screenSize(int* width, int* height) const override {
        const CGRect screen = PlatformDevice::screenBounds();
        *width = int(std::lround(screen.size.width));
        *height = int(std::lround(screen.size.height));
    }
    std::vector<std::size_t> lineBreaks(const std::string& text) override { return PlatformLineBreaksOfUTF8(text); }
};

PlatformHTMLRenderer::PlatformHTMLRenderer(const std::string& markup, NSURL baseURL, PlatformHTMLResources& resources)
    : canvas_(std::make_unique<Canvas>(std::move(baseURL), resources)) {
    ZUN_ASSERT_MAIN_THREAD();
    canvas_->viewport = PlatformDevice::screenBounds().size;
    document_ = htmlRendererPlugin().create(markup, canvas_.get());
}

PlatformHTMLRenderer::~PlatformHTMLRenderer() {
    if (document_) htmlRendererPlugin().destroy(document_);
}

CGFloat PlatformHTMLRenderer::layout(CGSize viewport) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!document_) return 0;
    viewport_ = viewport;
    canvas_->viewport = viewport;
    return htmlRendererPlugin().layout(document_, int(std::floor(std::max(CGFloat(0), viewport.width))));
}

void PlatformHTMLRenderer::draw(const CGContextRef& context, CGPoint origin, CGRect visible) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!document_ || !context || viewport_.width < 0) return;
    const CGRect area = CGRectIntegral(visible);
    CGContextSaveGState(context);
    CGContextTranslateCTM(context, origin.x, origin.y);
    PlatformGraphicsStack::push(context);
    canvas_->context = context;
    canvas_->clips.clear();
    htmlRendererPlugin().draw(
        document_, 0, 0,
        PlatformHTMLBox{int(area.origin.x), int(area.origin.y), int(area.size.width), int(area.size.height)});
    canvas_->context = nullptr;
    PlatformGraphicsStack::pop();
    CGContextRestoreGState(context);
}
