#include "Support/HTTP/HTTPRequestSerializer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Support/HTTP/HTTPMultipartFormData.h"

namespace {

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool appendPairs(const std::string& name, const Json& value, std::vector<HTTPQueryPair>& out) {
    switch (value.type()) {
        case Json::value_t::object:
            for (const auto& [key, member] : value.items()) {
                if (!appendPairs(name.empty() ? key : name + "[" + key + "]", member, out)) return false;
            }
            return true;
        case Json::value_t::array:
            for (const auto& element : value) {
                if (!appendPairs(name + "[]", element, out)) return false;
            }
            return true;
        case Json::value_t::null:
            out.push_back({name, std::nullopt});
            return true;
        case Json::value_t::string:
            out.push_back({name, value.get<std::string>()});
            return true;
        case Json::value_t::boolean:
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: {
            auto text = JsonNumber::decimalText(value);
            if (!text) return false;  // a real that is not finite
            out.push_back({name, std::move(text)});
            return true;
        }
        default:
            return false;
    }
}

std::string defaultAcceptLanguage() {
    std::string out;
    const auto languages = PlatformDevice::preferredLanguages();
    for (std::size_t i = 0; i < languages.size() && i < 6; ++i) {
        char quality[16];
        std::snprintf(quality, sizeof quality, "%0.1g", 1.0 - 0.1 * static_cast<double>(i));
        if (!out.empty()) out += ", ";
        out += languages[i] + ";q=" + quality;
    }
    return out;
}

std::string infoText(const NSBundle& bundle, const char* key) {
    const Json value = bundle.objectForInfoDictionaryKey(key);
    return value.is_string() ? value.get<std::string>() : std::string();
}

std::string defaultUserAgent() {
    const auto bundle = NSBundle::mainBundle();
    std::string name = infoText(*bundle, "CFBundleExecutable");
    if (name.empty()) name = bundle->bundleIdentifier();
    std::string version = infoText(*bundle, "CFBundleShortVersionString");
    if (version.empty()) version = infoText(*bundle, "CFBundleVersion");
    char scale[32];
    std::snprintf(scale, sizeof scale, "%0.2f", static_cast<double>(PlatformDevice::screenScale()));
    return name + "/" + version + " (" + PlatformDevice::model() + "; iOS " + PlatformDevice::systemVersion() +
           "; Scale/" + scale + ")";
}

}  // namespace

NSErrorPtr HTTPRequestSerializationError(long code, const std::string& description) {
    return NSError::errorWithDomain(HTTPRequestSerializationErrorDomain, code,
                                    Json{{NSLocalizedDescriptionKey, description}});
}

std::optional<std::vector<HTTPQueryPair>> HTTPQueryPairsFromParameters(const Json& parameters, NSErrorPtr* error) {
    std::vector<HTTPQueryPair> pairs;
    if (parameters.is_null()) return pairs;
    if (!parameters.is_object()) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorInvalidParameters,
                                                           "The parameters are not a dictionary."));
        return std::nullopt;
    }
    if (!appendPairs("", parameters, pairs)) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorInvalidParameters,
                                                           "The parameters hold a value that has no text form."));
        return std::nullopt;
    }
    return pairs;
}

namespace {

// The characters left unescaped: all ASCII, so every byte of any other
// character (and every byte of ill-formed UTF-8) is escaped on its own,
// exactly as escaping by code point with this set does; one table look-up per
// byte instead.
constexpr std::string_view kQueryUnescaped = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~/?";

void appendPercentEscapedQueryString(std::string& out, std::string_view text) {
    static const auto unescaped = [] {
        std::array<bool, 256> table{};
        for (const char c : kQueryUnescaped) table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    static constexpr char hex[] = "0123456789ABCDEF";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (unescaped[byte]) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(hex[byte >> 4]);
            out.push_back(hex[byte & 0x0F]);
        }
    }
}

}  // namespace

std::string HTTPPercentEscapedQueryString(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    appendPercentEscapedQueryString(out, text);
    return out;
}

std::optional<std::string> HTTPQueryStringFromParameters(const Json& parameters, NSErrorPtr* error) {
    const auto pairs = HTTPQueryPairsFromParameters(parameters, error);
    if (!pairs) return std::nullopt;
    std::string out;
    for (const auto& pair : *pairs) {
        if (!out.empty()) out += '&';
        appendPercentEscapedQueryString(out, pair.name);
        if (pair.value) {
            out += '=';
            appendPercentEscapedQueryString(out, *pair.value);
        }
    }
    return out;
}

HTTPRequestSerializer::HTTPRequestSerializer() {
    headers_.set("Accept-Language", defaultAcceptLanguage());
    headers_.set("User-Agent", defaultUserAgent());
}

HTTPRequestSerializer::~HTTPRequestSerializer() = default;

std::shared_ptr<HTTPRequestSerializer> HTTPRequestSerializer::serializer() {
    return std::make_shared<HTTPRequestSerializer>();
}

NSHTTPHeaderFields HTTPRequestSerializer::HTTPRequestHeaders() const {
    std::lock_guard lock(mutex_);
    return headers_;
}

std::optional<std::string> HTTPRequestSerializer::valueForHTTPHeaderField(std::string_view field) const {
    std::lock_guard lock(mutex_);
    return headers_.value(field);
}

void HTTPRequestSerializer::setValue(const std::optional<std::string>& value, std::string_view field) {
    std::lock_guard lock(mutex_);
    if (value) {
        headers_.set(field, *value);
    } else {
        headers_.remove(field);
    }
}

bool HTTPRequestSerializer::encodesParametersInURI(std::string_view method) const {
    return methodsInURI_.contains(upperCased(method));
}

std::optional<NSURLRequest> HTTPRequestSerializer::requestWithMethod(const std::string& method,
                                                                     const std::string& URLString,
                                                                     const Json& parameters, NSErrorPtr* error) const {
    auto url = NSURL::URLWithString(URLString);
    if (!url) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorBadURL,
                                                           "The text is not a URL: " + URLString));
        return std::nullopt;
    }
    NSURLRequest request(std::move(*url));
    request.setHTTPMethod(method);
    if (cachePolicy_) request.setCachePolicy(*cachePolicy_);
    if (timeoutInterval_) request.setTimeoutInterval(*timeoutInterval_);
    if (handleCookies_) request.setHTTPShouldHandleCookies(*handleCookies_);
    return requestBySerializingRequest(request, parameters, error);
}

std::optional<NSURLRequest> HTTPRequestSerializer::multipartFormRequestWithMethod(
    const std::string& method, const std::string& URLString, const Json& parameters,
    const std::function<void(HTTPMultipartFormData&)>& block, NSErrorPtr* error) const {
    const std::string upper = upperCased(method);
    if (upper == "GET" || upper == "HEAD") {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorMethodWithoutBody,
                                                           "A " + upper + " request cannot carry a form body."));
        return std::nullopt;
    }
    const auto pairs = HTTPQueryPairsFromParameters(parameters, error);
    if (!pairs) return std::nullopt;
    auto request = requestWithMethod(method, URLString, nullptr, error);
    if (!request) return std::nullopt;
    HTTPMultipartFormData form(HTTPMultipartFormData::makeBoundary());
    for (const auto& pair : *pairs) form.appendPartWithFormData(dataFromString(pair.value.value_or("")), pair.name);
    if (block) block(form);
    return form.requestByFinalizingMultipartFormData(*request);
}

NSURLRequest HTTPRequestSerializer::requestWithDefaultHeaders(const NSURLRequest& request) const {
    NSURLRequest out = request;
    std::lock_guard lock(mutex_);
    for (const auto& [name, value] : headers_.fields()) {
        if (!out.valueForHTTPHeaderField(name)) out.setValue(value, name);
    }
    return out;
}

std::optional<NSURLRequest> HTTPRequestSerializer::requestWithQuery(const NSURLRequest& request,
                                                                    const std::string& query, NSErrorPtr* error) {
    if (query.empty() || !request.URL()) return request;
    std::string text = request.URL()->absoluteString();
    std::string fragment;
    if (const auto hash = text.find('#'); hash != std::string::npos) {
        fragment = text.substr(hash);
        text.resize(hash);
    }
    text += request.URL()->query() ? (request.URL()->query()->empty() ? "" : "&") : "?";
    text += query + fragment;
    auto url = NSURL::URLWithString(text);
    if (!url) {
        NSErrorAssign(error, HTTPRequestSerializationError(HTTPRequestSerializationErrorBadURL,
                                                           "The query does not make a URL: " + text));
        return std::nullopt;
    }
    NSURLRequest out = request;
    out.setURL(std::move(url));
    return out;
}

std::optional<NSURLRequest> HTTPRequestSerializer::requestBySerializingRequest(const NSURLRequest& request,
                                                                               const Json& parameters,
                                                                               NSErrorPtr* error) const {
    NSURLRequest out = requestWithDefaultHeaders(request);
    if (parameters.is_null()) return out;
    const auto query = HTTPQueryStringFromParameters(parameters, error);
    if (!query) return std::nullopt;
    if (encodesParametersInURI(out.HTTPMethod())) return requestWithQuery(out, *query, error);
    if (!out.valueForHTTPHeaderField("Content-Type")) {
        out.setValue("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
    }
    out.setHTTPBody(dataFromString(*query));
    return out;
}
