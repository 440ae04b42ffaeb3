#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The HTML renderer plugin (litehtml): a document's markup and style sheets
// laid out in boxes and drawn. The plugin measures and draws nothing itself:
// every font, text run, image, background, border and clip goes to a
// PlatformHTMLCanvas the process implements (the platform's text drawing,
// image decoding and URL loading). Everything that crosses is declared here:
// plain values, standard strings, and the canvas, called only through its
// virtual functions. Lengths are CSS pixels (the web view's points), whole
// numbers as the renderer works in them. One thread at a time per document.

struct PlatformHTMLColor {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;
};

struct PlatformHTMLBox {
    int x = 0, y = 0, width = 0, height = 0;
};

// Corner radii of a box (horizontal and vertical of each corner).
struct PlatformHTMLRadii {
    int topLeftX = 0, topLeftY = 0, topRightX = 0, topRightY = 0;
    int bottomRightX = 0, bottomRightY = 0, bottomLeftX = 0, bottomLeftY = 0;
};

struct PlatformHTMLFontMetrics {
    int height = 0;  // of a line of the font
    int ascent = 0;
    int descent = 0;
    int xHeight = 0;
};

enum PlatformHTMLDecoration : unsigned {
    kPlatformHTMLUnderline = 1,
    kPlatformHTMLLineThrough = 2,
    kPlatformHTMLOverline = 4,
};

enum class PlatformHTMLRepeat { Both, X, Y, None };

// One layer of a box's background: the colour fills clip, the image (when
// there is one) is drawn at imageWidth × imageHeight from (positionX,
// positionY), repeated as asked, inside clip.
struct PlatformHTMLBackground {
    std::string image;  // the URL as written; empty for none
    std::string baseURL;
    PlatformHTMLColor color;
    PlatformHTMLBox clip;
    PlatformHTMLBox origin;
    PlatformHTMLBox border;
    PlatformHTMLRadii radii;
    int imageWidth = 0, imageHeight = 0;
    int positionX = 0, positionY = 0;
    PlatformHTMLRepeat repeat = PlatformHTMLRepeat::Both;
    bool isRoot = false;
};

enum class PlatformHTMLBorderStyle { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset };

struct PlatformHTMLBorder {
    int width = 0;
    PlatformHTMLBorderStyle style = PlatformHTMLBorderStyle::None;
    PlatformHTMLColor color;
};

struct PlatformHTMLBorders {
    PlatformHTMLBorder left, top, right, bottom;
    PlatformHTMLRadii radii;
};

// Numbered markers (decimal, alphabetic, roman, …) are drawn by the renderer
// as text; the canvas draws the others.
enum class PlatformHTMLMarkerType { None, Circle, Disc, Square, Numbered };

struct PlatformHTMLListMarker {
    std::string image;  // a list-style-image URL, else empty
    std::string baseURL;
    PlatformHTMLMarkerType type = PlatformHTMLMarkerType::Disc;
    PlatformHTMLColor color;
    PlatformHTMLBox box;
    int index = 0;  // the item's number, for numbered lists
    std::uintptr_t font = 0;
};

enum class PlatformHTMLTextTransform { Capitalize, Uppercase, Lowercase };

// One style sheet for the renderer to parse: its text (already made safe to
// parse by the process), the address its URLs resolve against ("" for the
// document's base) and its media ("" for all).
struct PlatformHTMLStyleSheet {
    std::string text;
    std::string baseURL;
    std::string media;
};

// What the renderer asks of the process. Fonts are handles the canvas makes
// and answers for; the renderer deletes every one it made.
class PlatformHTMLCanvas {
public:
    virtual ~PlatformHTMLCanvas() = default;
    // families: the CSS font-family list as written; weight 100 … 900.
    virtual std::uintptr_t createFont(const std::string& families, int size, int weight, bool italic,
                                      unsigned decorations, PlatformHTMLFontMetrics* metrics) = 0;
    virtual void deleteFont(std::uintptr_t font) = 0;
    virtual int textWidth(const std::string& text, std::uintptr_t font) = 0;
    // box: the text's box, its top on the line's top.
    virtual void drawText(const std::string& text, std::uintptr_t font, PlatformHTMLColor color,
                          const PlatformHTMLBox& box) = 0;
    virtual int defaultFontSize() const = 0;
    virtual std::string defaultFontFamily() const = 0;
    virtual void drawListMarker(const PlatformHTMLListMarker& marker) = 0;
    // An image the document names; its size is asked when the layout needs
    // it (0 × 0 while it is not there).
    virtual void loadImage(const std::string& source, const std::string& baseURL) = 0;
    virtual void imageSize(const std::string& source, const std::string& baseURL, int* width, int* height) = 0;
    virtual void drawBackground(const PlatformHTMLBackground& background) = 0;
    // drawBox: the border box; root: the document's root element.
    virtual void drawBorders(const PlatformHTMLBorders& borders, const PlatformHTMLBox& drawBox, bool root) = 0;
    virtual void setBaseURL(const std::string& baseURL) = 0;
    virtual void transformText(std::string& text, PlatformHTMLTextTransform transform) = 0;
    // The sheets a <link rel="stylesheet"> and a <style> element's text stand
    // for, in cascade order: the sheets they import (and theirs) first, then
    // their own; none while a linked sheet is not there. The renderer parses
    // these and nothing else: it follows no "@import" itself.
    virtual std::vector<PlatformHTMLStyleSheet> linkedStyleSheets(const std::string& href,
                                                                  const std::string& media) = 0;
    virtual std::vector<PlatformHTMLStyleSheet> inlineStyleSheets(const std::string& text,
                                                                  const std::string& media) = 0;
    // Clips nest: drawing after setClip stays inside every clip set and not
    // yet deleted. validX / validY false: that direction is not clipped.
    virtual void setClip(const PlatformHTMLBox& box, const PlatformHTMLRadii& radii, bool validX, bool validY) = 0;
    virtual void deleteClip() = 0;
    // The viewport.
    virtual PlatformHTMLBox clientBox() const = 0;
    // The screen's size, for media queries.
    virtual void screenSize(int* width, int* height) const = 0;
    // Where a line may break in text (UTF-8), by the platform's line rules,
    // those of its text layout: byte offsets, ascending, each at a
    // character's start, the text's end the last (none for empty text).
    virtual std::vector<std::size_t> lineBreaks(const std::string& text) = 0;
};

struct PlatformHTMLRendererPluginInterface {
    static constexpr const char* kPluginName = "PlatformHTMLRendererPlugin";
    static constexpr int kVersion = 3;

    // A document of the markup (UTF-8; a recovering parser, so any bytes
    // make a document) over the canvas, which must outlive it. Style sheets
    // the markup links or holds and images it names are asked of the canvas
    // here.
    // Null only when the renderer failed.
    void* (*create)(const std::string& markup, PlatformHTMLCanvas* canvas);
    void (*destroy)(void* document);
    // Lays the document out in a viewport width wide; answers the height of
    // what it holds.
    int (*layout)(void* document, int width);
    // Draws what lies inside clip, the document's top-left corner at (x, y).
    void (*draw)(void* document, int x, int y, const PlatformHTMLBox& clip);
};
