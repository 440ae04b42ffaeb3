#pragma once
// A web view of a size showing HTML, loaded and with the images its markup
// names arrived: ready to be pictured. The page is a local file's in the
// temporary folder, so it may load the files there (drawnPNGFileURL). Tests
// that use it link zun_loaded_web_view (tests/CMakeLists.txt).

#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/UIWebView.h"
#include "RunLoopPump.h"

inline std::shared_ptr<UIWebView> loadedWebView(CGSize size, const std::string& html) {
    auto view = std::make_shared<UIWebView>(CGRectMake(0, 0, size.width, size.height));
    view->loadHTMLString(html, NSURL::fileURLWithPath(NSTemporaryDirectory() + "page.html"));
    runUntil([&] { return !view->isLoading() && view->documentURL(); });
    // The images of the page are loaded with the document.
    runUntil([&] { return view->resourcesLoading() == 0; });
    return view;
}
