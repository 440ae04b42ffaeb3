#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSURL.h"

class UIImage;

// What a document draws that lives at other addresses: its images and the
// style sheets it links. The renderer asks while it lays out and draws; an
// answer that is not there yet (still loading, or failed) is drawn as
// nothing, and asking is what starts a load not started before.
class PlatformHTMLResources {
public:
    virtual ~PlatformHTMLResources() = default;
    // The decoded image, or null.
    virtual std::shared_ptr<UIImage> imageAt(const NSURL& url) = 0;
    // The sheet's text, or none.
    virtual std::optional<std::string> styleSheetAt(const NSURL& url) = 0;
};

// A whole HTML document laid out and drawn by a real HTML and CSS renderer
// (litehtml, in the plugin PlatformHTMLRendererPlugin, loaded when the first
// renderer is made: docs/platform-plugins.md). What it draws goes through the
// platform: text through PlatformTextLayout and PlatformTextDrawing (the
// platform's fonts and metrics), images decoded by UIImage from what the
// resources answer, boxes through CGContext. Lengths are CSS pixels, which
// are the web view's points. Main thread only (the resources are asked on it).
class PlatformHTMLRenderer {
public:
    // markup: the document (UTF-8; any bytes make a document). Relative
    // addresses resolve against baseURL (a <base> of the markup wins).
    PlatformHTMLRenderer(const std::string& markup, NSURL baseURL, PlatformHTMLResources& resources);
    ~PlatformHTMLRenderer();
    PlatformHTMLRenderer(const PlatformHTMLRenderer&) = delete;
    PlatformHTMLRenderer& operator=(const PlatformHTMLRenderer&) = delete;

    // Lays the document out for a viewport (width: the line width; height:
    // for percentages and media queries); answers the height of what it
    // holds. Again with another viewport, it lays out again.
    CGFloat layout(CGSize viewport);
    // Draws the part of the laid-out document inside visible (document
    // coordinates) with the document's top-left corner at origin, in the
    // context's user space (y down). The context becomes the current one
    // while it draws.
    void draw(const CGContextRef& context, CGPoint origin, CGRect visible);

private:
    struct Canvas;
    std::unique_ptr<Canvas> canvas_;
    void* document_ = nullptr;
    CGSize viewport_{-1, -1};
};
