#include "General/Web/Bridge/ZUNUIWebViewJSBridge.h"

#include <mutex>

#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSURL.h"

namespace {

const std::shared_ptr<NSRegularExpression>& webViewJSBridgeDataExpression() {
    static std::once_flag once;
    static std::shared_ptr<NSRegularExpression> expression;
    std::call_once(once, [] { expression = NSRegularExpression::regularExpressionWithPattern("^.*?data=(.*)$"); });
    return expression;
}

}  // namespace

std::optional<std::string> ZUNUIWebViewJSBridge::parseDataSegment(const std::string& text) {
    // Without line separators the expression takes all after the first
    // "data="; with them its anchors decide.
    if (!KWBTextHasLineSeparator(text)) {
        const std::size_t at = text.find("data=");
        if (at == std::string::npos) return std::nullopt;
        return text.substr(at + 5);
    }
    const auto& expression = webViewJSBridgeDataExpression();
    if (!expression) return std::nullopt;
    auto match = expression->firstMatchInString(text);
    if (!match || match->numberOfRanges() < 2 || match->rangeAtIndex(1).location == NSNotFound) return std::nullopt;
    return NSRegularExpression::substringForRange(text, match->rangeAtIndex(1));
}

std::optional<std::string> ZUNUIWebViewJSBridge::getQueryStringInURL(const std::string& url) const {
    if (auto segment = parseDataSegment(url)) return stringByRemovingPercentEncoding(*segment);
    auto parsed = NSURL::URLWithString(url);
    if (!parsed || !parsed->query()) return std::nullopt;
    return stringByRemovingPercentEncoding(*parsed->query());
}

Json ZUNUIWebViewJSBridge::dictionaryFromQueryString(const std::optional<std::string>& text) const {
    if (!text || text->empty()) return nullptr;
    auto value = NSJSONSerialization::JSONObjectWithData(std::string_view(*text));
    return value ? *value : Json(nullptr);
}
