// A bridge URL a page navigates to, or a white-list site pattern. Property:
// routing and reading the data never fail loudly; the data is nothing, an
// object or an array; a pattern compiles to something that matches or not,
// and judges a URL and its standardized form (dot segments removed) alike,
// which holds no dot segment the bridge would refuse; a callback name is read
// as identifiers that give it back.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Web/Bridge/ZUNNativeCallWhiteListModel.h"
#include "General/Web/Bridge/ZUNPageFunction.h"
#include "General/Web/Bridge/ZUNUIWebViewDelegate.h"
#include "General/Web/Bridge/ZUNUIWebViewJSBridge.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    static ZUNUIWebViewJSBridge bridge{std::weak_ptr<KWBUIWebViewJSBridgeHandler>()};
    static const bool configured = [] {
        bridge.setRoutines(Json::array({Json::array({"^zunjs://login/getinfo.*$", "getLoginInfo"}),
                                        Json::array({"^zunjs://debug.*$", "debug"}), Json::array({"broken"})}));
        return true;
    }();
    (void)configured;
    const Json value = bridge.dictionaryFromQueryString(bridge.getQueryStringInURL(input));
    ZUN_FUZZ_CHECK(value.is_null() || value.is_object() || value.is_array());
    NSErrorPtr error;
    (void)bridge.findMatchIndexOfURLScheme(input, &error);
    if (auto url = NSURL::URLWithString(input)) {
        NSErrorPtr handleError;
        ZUN_FUZZ_CHECK(!bridge.handleRequest(NSURLRequest(*url), &handleError));  // no handler
        ZUN_FUZZ_CHECK(handleError != nullptr);
        const auto site = ZUNNativeCallSitePattern::compile(input);
        // Paths are judged as the server resolves them.
        const NSURL standardized = url->standardizedURL();
        ZUN_FUZZ_CHECK(site.matchesURL(*url) == site.matchesURL(standardized));
        // A bridge URL with dot segments is refused; once they are removed it has none.
        ZUN_FUZZ_CHECK(!ZUNUIWebViewDelegate::bridgeURLHasDotSegment(standardized));
    }
    // A callback name: its identifiers joined by dots give the name back.
    if (auto path = ZUNPageFunctionPath(input)) {
        std::string joined;
        for (const auto& part : *path) {
            ZUN_FUZZ_CHECK(!part.empty() && part.find('.') == std::string::npos);
            joined += (joined.empty() ? "" : ".") + part;
        }
        ZUN_FUZZ_CHECK(joined == input);
    }
    return 0;
}
