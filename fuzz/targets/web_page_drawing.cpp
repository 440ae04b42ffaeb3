// A web view's document drawn: HTML with inline scripts run, the document as
// the scripts left it serialized, laid out and drawn by the HTML renderer.
// The input is the markup, then (after a NUL byte) the text every style sheet
// address answers, then (after a second NUL) the bytes every image address
// answers, each image taken into a page's decoded-pixel budget as a web
// view's are. Properties: serializing, laying out and drawing return whatever
// the markup, its style sheets (and what they import) and its scripts are;
// the height laid out is finite and not negative; the images kept stay within
// the budget; a document without scripts serializes the same before and after
// a script made an element of every element of its markup.
#include <cmath>
#include <cstdint>
#include <map>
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
#include "Platform/WebKit/PlatformWebResources.h"

namespace {

// Every sheet address answers the same text, every image address the same
// bytes (none when the input has no such part).
class WebPageDrawingResources final : public PlatformHTMLResources {
public:
    std::optional<std::string> sheet;
    std::optional<NSData> imageBytes;
    PlatformWebImageBudget budget;

    std::shared_ptr<UIImage> imageAt(const NSURL& url) override {
        if (!imageBytes) return nullptr;
        auto [it, made] = images_.try_emplace(url.absoluteString());
        if (made) {
            auto image = UIImage::imageWithData(*imageBytes);
            if (image && budget.take(image->pixelSize())) it->second = std::move(image);
        }
        return it->second;
    }
    std::optional<std::string> styleSheetAt(const NSURL&) override { return sheet; }

private:
    std::map<std::string, std::shared_ptr<UIImage>> images_;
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
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t sheetStart = input.find('\0');
    const std::string html = input.substr(0, sheetStart);
    WebPageDrawingResources resources;
    if (sheetStart != std::string::npos) {
        const std::size_t imageStart = input.find('\0', sheetStart + 1);
        resources.sheet = input.substr(
            sheetStart + 1, imageStart == std::string::npos ? std::string::npos : imageStart - sheetStart - 1);
        if (imageStart != std::string::npos) resources.imageBytes = NSData(input.begin() + imageStart + 1, input.end());
    }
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

    PlatformHTMLRenderer renderer(markup, url, resources);
    const CGFloat height = renderer.layout(CGSizeMake(320, 480));
    ZUN_FUZZ_CHECK(std::isfinite(height) && height >= 0);
    UIGraphicsBeginImageContextWithOptions(CGSizeMake(320, 480), true, 1);
    UIColor::whiteColor()->setFill();
    UIRectFill(CGRectMake(0, 0, 320, 480));
    renderer.draw(UIGraphicsGetCurrentContext(), CGPointZero, CGRectMake(0, 0, 320, 480));
    UIGraphicsEndImageContext();
    ZUN_FUZZ_CHECK(resources.budget.pagePixels() <= PlatformWebImageBudget::kPagePixels);
    return 0;
}
