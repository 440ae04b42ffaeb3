#include "General/Web/Bridge/KWBUIWebViewJSBridge.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/Foundation/NSURLRequest.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

void jsBridgeLog(const char* line) {
    std::fprintf(stderr, "%s\n", line);
}

// Compiled so that the match must cover the whole text: a route's pattern
// is taken as a whole-URL pattern, whatever anchors it carries itself.
std::shared_ptr<NSRegularExpression> jsBridgeCompileRoute(const Json& route) {
    if (!route.is_array() || route.size() != 2 || !route[0].is_string()) return nullptr;
    return NSRegularExpression::regularExpressionWithPattern("\\A(?:" + route[0].get<std::string>() + ")\\z");
}

// The literal of a pattern "^<literal>.*$" ("^" and "$" optional): printable
// ASCII characters that are not operators, and punctuation or a blank escaped
// with a backslash. None for any other pattern. Such a pattern matches a
// whole text exactly when the text starts with the literal and the rest
// holds no line separator.
std::optional<std::string> jsBridgeLiteralPrefix(std::string_view pattern) {
    static constexpr std::string_view kOperators = "\\^$.|?*+()[]{}";
    std::size_t at = !pattern.empty() && pattern.front() == '^' ? 1 : 0;
    std::string literal;
    while (at < pattern.size()) {
        const char c = pattern[at];
        if (c == '\\') {
            if (at + 1 >= pattern.size()) return std::nullopt;
            const char escaped = pattern[at + 1];
            if (escaped < 0x20 || escaped > 0x7e || std::isalnum(static_cast<unsigned char>(escaped))) {
                return std::nullopt;
            }
            literal += escaped;
            at += 2;
        } else if (kOperators.find(c) != std::string_view::npos) {
            break;
        } else if (c < 0x20 || c > 0x7e) {
            return std::nullopt;
        } else {
            literal += c;
            ++at;
        }
    }
    const std::string_view rest = pattern.substr(at);
    if (rest != ".*" && rest != ".*$") return std::nullopt;
    return literal;
}

}  // namespace

bool KWBTextHasLineSeparator(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x0a && c <= 0x0d) return true;
        // U+0085 is C2 85; U+2028 and U+2029 are E2 80 A8 and E2 80 A9. Neither
        // lead byte can be a continuation byte, so a byte search finds exactly
        // the characters a strict UTF-8 reading finds.
        if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) return true;
        if (c == 0xe2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xa8 || static_cast<unsigned char>(text[i + 2]) == 0xa9)) {
            return true;
        }
    }
    return false;
}

KWBUIWebViewJSBridge::KWBUIWebViewJSBridge(std::weak_ptr<KWBUIWebViewJSBridgeHandler> handler)
    : routines_(std::make_unique<Json>(Json::array())), handler_(std::move(handler)) {}

KWBUIWebViewJSBridge::~KWBUIWebViewJSBridge() = default;

NSErrorPtr KWBUIWebViewJSBridge::bridgeError(const std::string& message) {
    ZUN_ASSERT_MAIN_THREAD();
    return NSError::errorWithDomain(KWBUIWebViewJSBridgeErrorDomain, 1, Json{{"NSLocalizedDescription", message}});
}

const Json& KWBUIWebViewJSBridge::routines() const {
    ZUN_ASSERT_MAIN_THREAD();
    return *routines_;
}

void KWBUIWebViewJSBridge::setRoutines(Json routines) {
    ZUN_ASSERT_MAIN_THREAD();
    *routines_ = routines.is_array() ? std::move(routines) : Json::array();
    compiled_.clear();
    compiled_.reserve(routines_->size());
    for (const Json& route : *routines_) compiled_.push_back(jsBridgeCompileRoute(route));
    triedRoutes_ = routines_->size();
    malformedRouteMessage_.clear();
    prefixRoutes_.clear();
    expressionRoutes_.clear();
    for (std::size_t i = 0; i < routines_->size(); ++i) {
        const Json& route = (*routines_)[i];
        if (!route.is_array() || route.size() != 2) {
            triedRoutes_ = i;
            malformedRouteMessage_ = route.is_array() ? "element in routines should be NSArray that contains 2 items"
                                                      : "element in routines is not NSArray";
            break;
        }
        if (!compiled_[i]) continue;  // never matches
        if (auto literal = jsBridgeLiteralPrefix(route[0].get_ref<const std::string&>())) {
            prefixRoutes_[*literal] = i;
        } else {
            expressionRoutes_.insert(expressionRoutes_.begin(), i);
        }
    }
}

std::size_t KWBUIWebViewJSBridge::findMatchIndexOfURLScheme(const std::string& url, NSErrorPtr* error) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (triedRoutes_ < routines_->size()) NSErrorAssign(error, bridgeError(malformedRouteMessage_));
    std::size_t found = kNotFound;
    // Literal prefixes of the URL, longest first: the greatest literal not
    // after the URL is a prefix of it, or every shorter prefix of the URL
    // that is a literal is a prefix of their common part.
    if (!prefixRoutes_.empty() && !KWBTextHasLineSeparator(url)) {
        std::string_view rest = url;
        while (true) {
            auto it = prefixRoutes_.upper_bound(rest);
            if (it == prefixRoutes_.begin()) break;
            --it;
            const std::string& literal = it->first;
            const std::size_t common =
                std::mismatch(literal.begin(), literal.end(), rest.begin(), rest.end()).first - literal.begin();
            if (common == literal.size()) {
                if (found == kNotFound || it->second > found) found = it->second;
                if (literal.empty()) break;
                rest = rest.substr(0, literal.size() - 1);
            } else {
                rest = rest.substr(0, common);
            }
        }
    }
    for (const std::size_t i : expressionRoutes_) {
        if (found != kNotFound && i < found) break;
        if (compiled_[i]->numberOfMatchesInString(url) > 0) {
            found = i;
            break;
        }
    }
    return found;
}

bool KWBUIWebViewJSBridge::canHandleRequest(const NSURLRequest& request, NSErrorPtr* error) const {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::string kNoURL;
    const std::string& url = request.URL() ? request.URL()->absoluteString() : kNoURL;
    if (findMatchIndexOfURLScheme(url, error) != kNotFound) return true;
    NSErrorAssign(error, bridgeError("can not match any of your url pattern"));
    return false;
}

std::optional<std::string> KWBUIWebViewJSBridge::getQueryStringInURL(const std::string& url) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto parsed = NSURL::URLWithString(url);
    if (!parsed) return std::nullopt;
    return parsed->query();
}

Json KWBUIWebViewJSBridge::dictionaryFromQueryString(const std::optional<std::string>& text) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!text || text->empty()) return nullptr;
    Json pairs = Json::object();
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = std::min(text->find('&', start), text->size());
        const std::string pair = text->substr(start, end - start);
        if (!pair.empty()) {
            const std::size_t equals = pair.find('=');
            const std::string key = pair.substr(0, equals);
            const std::string value = equals == std::string::npos ? std::string() : pair.substr(equals + 1);
            pairs[key] = stringByRemovingPercentEncoding(value).value_or(value);
        }
        start = end + 1;
    }
    return pairs.empty() ? Json(nullptr) : pairs;
}

bool KWBUIWebViewJSBridge::handleRequest(const NSURLRequest& request, NSErrorPtr* error) {
    ZUN_ASSERT_MAIN_THREAD();
    static const std::string kNoURL;
    const std::string& url = request.URL() ? request.URL()->absoluteString() : kNoURL;
    return handleURLWithRoute(url, findMatchIndexOfURLScheme(url, error), error);
}

bool KWBUIWebViewJSBridge::handleURLWithRoute(const std::string& url, std::size_t index, NSErrorPtr* error) {
    if (index == kNotFound || index >= triedRoutes_) {
        NSErrorAssign(error, bridgeError("url pattern not found!"));
        jsBridgeLog("error:can not find one url that matches your url pattern");
        return false;
    }
    const Json& name = (*routines_)[index][1];
    if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        NSErrorAssign(error, bridgeError("handler of match url pattern is nil!"));
        jsBridgeLog("error:pass nil handler!");
        return false;
    }
    const std::string& operationName = name.get_ref<const std::string&>();
    const Json data = dictionaryFromQueryString(getQueryStringInURL(url));
    auto handler = handler_.lock();
    KWBUIWebViewJSBridgeHandler::Operation operation = handler ? handler->bridgeOperation(operationName) : nullptr;
    if (!operation) {
        const std::string className = handler ? handler->bridgeHandlerClassName() : "(null)";
        NSErrorAssign(error, bridgeError("method:" + operationName + ": of handler:" + className + " not define!"));
        return false;
    }
    operation(data);
    return true;
}
