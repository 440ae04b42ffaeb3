#include "General/Web/Bridge/KWBUIWebViewJSBridge.h"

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

}  // namespace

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
}

std::size_t KWBUIWebViewJSBridge::findMatchIndexOfURLScheme(const std::string& url, NSErrorPtr* error) const {
    ZUN_ASSERT_MAIN_THREAD();
    std::size_t found = kNotFound;
    for (std::size_t i = 0; i < routines_->size(); ++i) {
        const Json& route = (*routines_)[i];
        if (!route.is_array()) {
            NSErrorAssign(error, bridgeError("element in routines is not NSArray"));
            return found;
        }
        if (route.size() != 2) {
            NSErrorAssign(error, bridgeError("element in routines should be NSArray that contains 2 items"));
            return found;
        }
        const auto& regex = compiled_[i];
        if (regex && regex->numberOfMatchesInString(url) > 0) found = i;
    }
    return found;
}

bool KWBUIWebViewJSBridge::canHandleRequest(const NSURLRequest& request, NSErrorPtr* error) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::string url = request.URL() ? request.URL()->absoluteString() : std::string();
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
    const std::string url = request.URL() ? request.URL()->absoluteString() : std::string();
    const std::size_t index = findMatchIndexOfURLScheme(url, error);
    if (index == kNotFound) {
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
