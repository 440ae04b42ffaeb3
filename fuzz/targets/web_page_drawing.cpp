// A web view's document drawn: HTML with inline scripts run, the document as
// the scripts left it serialized, laid out and drawn by the HTML renderer.
// Properties: serializing, laying out and drawing return whatever the markup,
// its style sheets and its scripts are; the height laid out is finite and
// not negative; a document without scripts serializes the same before and
// after a script made an element of every element of its markup.
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "FuzzWebPage.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/WebKit/PlatformHTMLRenderer.h"
#include "Platform/WebKit/PlatformWebPage.h"

namespace {

// Nothing arrives: no images, no linked sheets.
class WebPageDrawingNoResources final : public PlatformHTMLResources {
public:
    std::shared_ptr<UIImage> imageAt(const NSURL&) override { return nullptr; }
    std::optional<std::string> styleSheetAt(const NSURL&) override { return std::nullopt; }
};

}  // namespace

// fontconfig keeps a few allocations of its first font match (text is drawn)
// for the life of the process, which the leak checker reports at exit; they
// are not ours to free. Weak: another target of the replay executable may say
// the same.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zunFuzzLimitWebPageScripts();
    const NSURL url = *NSURL::URLWithString("https://fuzz.example.com/page.html");
    const std::string html(reinterpret_cast<const char*>(data), size);
    auto page = PlatformWebPage::make({}, url, html);
    for (const auto& script : page->scripts()) {
        if (script.source) page->runScript(*script.source);
    }
    const std::string markup = page->documentMarkup();
    if (page->scripts().empty()) {
        // What the scripts never reached is serialized from the parsed
        // document, what they reached from their elements: the two agree.
        page->evaluate("document.getElementsByTagName('*').length");
        ZUN_FUZZ_CHECK(page->documentMarkup() == markup);
    }
    page->close();

    WebPageDrawingNoResources resources;
    PlatformHTMLRenderer renderer(markup, url, resources);
    const CGFloat height = renderer.layout(CGSizeMake(320, 480));
    ZUN_FUZZ_CHECK(std::isfinite(height) && height >= 0);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(320, 480), true, 1);
    UIColor::whiteColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 320, 480));
    renderer.draw(UIGraphicsGetCurrentContext(), CGPointZero, CGRectMake(0, 0, 320, 480));
    UIGraphicsEndImageContext();
    return 0;
}
