#pragma once
// Text drawn into pictures: what PlatformTextLayout laid out, with real
// fonts (the face and its fallbacks, cairo and FreeType; complex scripts
// shaped by HarfBuzz), at the positions of the layout's synthetic metrics.
// docs/platform-text.md ("Drawing") tells the rules.

#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSRange.h"

class CGFont;
class NSAttributedString;
class PlatformTextLayout;

class PlatformTextDrawing {
public:
    // The face every font draws with, found once per process.
    struct Face {
        std::shared_ptr<CGFont> font;      // null: clusters are drawn as boxes
        std::shared_ptr<CGFont> boldFont;  // font->boldVariant(), made with it
        std::string description;           // what was found, for logs
        bool isFallback = false;           // not the intended font
    };

    // The intended font family (Debian's fonts-wqy-microhei): CJK and Latin.
    // Each font is first looked for in the file its package installs (the
    // system's own fonts, as a device has them at fixed places), then
    // through fontconfig: the first drawing of a process need not read the
    // system's font configuration (some 5 ms).
    static constexpr const char* kFontFamily = "WenQuanYi Micro Hei";
    static constexpr const char* kFontPackage = "fonts-wqy-microhei";
    static constexpr const char* kFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

    // ZUN_TEXT_FONT (a font file's path), else the intended family. When
    // neither is there: under CI (the environment variable CI set, and not
    // "false" or "0") the process stops with a message naming the package;
    // elsewhere it warns once on standard error and falls back to
    // fontconfig's "sans-serif" face, else to boxes. Thread-safe.
    static const Face& face();

    // The fonts characters the face lacks are drawn with, looked in in this
    // order (emoji clusters look in the emoji font first): a font of many
    // scripts and symbols (Arabic, Hebrew, ...) and a colour emoji font.
    // Each is found the first time a character needs it; when it is not
    // installed, the process stops under CI as for the face, and elsewhere
    // warns once and draws such characters with the face (font null here).
    static constexpr const char* kScriptsFontFamily = "DejaVu Sans";
    static constexpr const char* kScriptsFontPackage = "fonts-dejavu-core";
    static constexpr const char* kScriptsFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kEmojiFontFamily = "Noto Color Emoji";
    static constexpr const char* kEmojiFontPackage = "fonts-noto-color-emoji";
    static constexpr const char* kEmojiFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
    static const Face& scriptsFace();
    static const Face& emojiFace();

    // Sets the shadow text drawn into a UIKit context casts from now on:
    // offset as UIKit gives it (a positive height moves the shadow down),
    // blur radius in points, colour (transparent: none).
    static void setTextShadow(const CGContextRef& context, CGSize offset, CGFloat blur, CGColor color);
    // ink and what a shadow of it cast with that offset and blur can reach.
    static CGRect shadowedBounds(CGRect ink, CGSize offset, CGFloat blur);

    // Draws text as laid out by layout, the layout's top-left corner at
    // origin, in the context's user space, which must be y-down (a UIKit
    // context: an image context or the one current in drawRect). Draws
    // background colours, glyphs, underlines and strike-throughs, and the
    // shadows of glyphs and lines (NSShadowAttributeName); attachments take
    // their room and draw nothing (their views show them: attachmentBoxes).
    // Each line's clusters keep the boxes the
    // layout measured; right-to-left runs are put in visual order within the
    // line (the Unicode bidirectional algorithm), and complex scripts and
    // emoji sequences are shaped. Any thread; one context per thread.
    static void drawLayout(const CGContextRef& context, const PlatformTextLayout& layout,
                           const NSAttributedString& text, CGPoint origin);

    // Where drawLayout leaves each attachment's room: every U+FFFC carrying
    // an NSAttachmentAttributeName value that the layout shows (not one an
    // ellipsis hides), in drawing order, with its box from the layout's
    // top-left corner: x where the drawing places the character (visual
    // order within the line included), its bounds' width, and from the
    // line's baseline (less the baseline offset) the bounds' top to their
    // bottom. Answers without walking the lines when the text holds no
    // attachment. Any thread.
    struct AttachmentBox {
        NSUInteger index;  // of the U+FFFC in the text
        CGRect box;
    };
    static std::vector<AttachmentBox> attachmentBoxes(const PlatformTextLayout& layout, const NSAttributedString& text);

    // What drawLayout draws, worked out once: every glyph with its size,
    // weight, scale, colour and place from the layout's top-left corner, and
    // the backgrounds, lines and boxes around them, in drawing order. It keeps
    // nothing of the text or the layout, so a view that draws the same text
    // again (a label whose text and look did not change) draws it without
    // walking the text again. drawPrepared(context, prepare(layout, text),
    // origin) is drawLayout(context, layout, text, origin). Any thread.
    class Prepared;
    static std::shared_ptr<const Prepared> prepare(const PlatformTextLayout& layout, const NSAttributedString& text);
    static void drawPrepared(const CGContextRef& context, const Prepared& prepared, CGPoint origin);
    // Where the prepared drawing's outlines lie, from the layout's top-left
    // corner: the glyphs' outline boxes as placed (synthetic bold's widening
    // included; before drawing rounds their origins to whole pixels), the
    // fills and what their shadows can reach. Null when nothing is drawn.
    static CGRect inkBounds(const Prepared& prepared);

    // Glyph runs of one style whose glyphs keep to their own pixels are drawn
    // in one call; with this set, every run is drawn on its own, in order, as
    // it comes. The picture is the same either way (tests compare the two).
    // Process-wide; set it while nothing draws text.
    static void setDrawsRunsOneByOne(bool oneByOne);
};
