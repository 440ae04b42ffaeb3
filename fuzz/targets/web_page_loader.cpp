// A document for the headless web view: HTML with inline scripts. Property:
// whatever the markup and the scripts do (endless loops, deep nesting, huge
// allocations, thrown errors), parsing it, running its scripts and reading
// its title return, and evaluation answers text.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "FuzzWebPage.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/PlatformWebPage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    zunFuzzLimitWebPageScripts();
    const std::string html(reinterpret_cast<const char*>(data), size);
    auto page = PlatformWebPage::make({}, *NSURL::URLWithString("https://fuzz.example.com/page.html"), html);
    for (const auto& script : page->scripts()) {
        if (script.source) page->runScript(*script.source);
    }
    (void)page->title();
    (void)page->evaluate("document.body.scrollHeight");
    page->close();
    ZUN_FUZZ_CHECK(page->evaluate("1") == "");
    return 0;
}
