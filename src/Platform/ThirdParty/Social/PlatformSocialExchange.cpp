/*
 * Turns a JSON payload into the query of a URL and back, and asks the shared application to open
 * the result. Outgoing, urlText dumps and escapes the payload and openApp opens the text;
 * incoming, payloadOfURL finds and parses it, after which bytesOf, textOf and integerOf read
 * single fields. These readers give an empty optional for a missing key or a wrong JSON type, so
 * callers can tell an absent field from an empty one. No state is kept between calls.
 */
#include "Platform/ThirdParty/Social/PlatformSocialExchange.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"

namespace {

std::string socialExchangeEscape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            // The byte is unsigned, so both halves index within the 16 digits: '{' (0x7B) becomes
            // %7B, and a UTF-8 character is escaped byte by byte.
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

bool socialExchangeSameScheme(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

namespace PlatformSocialExchange {

bool canOpenScheme(const std::string& scheme) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url = NSURL::URLWithString(scheme + "://");
    return url && UIApplication::sharedApplication()->canOpenURL(*url);
}

std::string urlText(const std::string& scheme, const std::string& path, const Json& payload) {
    return scheme + "://" + path + "?payload=" + socialExchangeEscape(payload.dump());
}

bool openApp(const std::string& scheme, const std::string& path, const Json& payload) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto url = NSURL::URLWithString(urlText(scheme, path, payload));
    return url && UIApplication::sharedApplication()->openURL(*url);
}

std::optional<Json> payloadOfURL(const NSURL& url, const std::string& scheme) {
    ZUN_ASSERT_MAIN_THREAD();
    // An empty scheme matches nothing, which is what refuses answers in WXApi before an id is
    // registered.
    if (!url.scheme() || scheme.empty() || !socialExchangeSameScheme(*url.scheme(), scheme)) return std::nullopt;
    const auto items = url.queryItems();
    if (!items) return std::nullopt;
    std::optional<std::string> text;
    for (const auto& item : *items) {
        if (item.name != "payload") continue;
        // A second payload, or one without a value, rejects the whole URL rather than picking one.
        if (text || !item.value) return std::nullopt;
        text = item.value;
    }
    if (!text) return std::nullopt;
    auto payload = NSJSONSerialization::JSONObjectWithData(std::string_view(*text));
    if (!payload || !payload->is_object()) return std::nullopt;
    return payload;
}

Json bytesValue(const std::optional<NSData>& bytes) {
    // Absent bytes become JSON null, which bytesOf reads back as none.
    if (!bytes) return nullptr;
    return base64EncodedString(*bytes);
}

std::optional<NSData> bytesOf(const Json& payload, const char* key) {
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    return base64DecodedData(it->get_ref<const std::string&>());
}

std::optional<std::string> textOf(const Json& payload, const char* key) {
    const auto it = payload.find(key);
    if (it == payload.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

std::optional<long long> integerOf(const Json& payload, const char* key) {
    const auto it = payload.find(key);
    // The type check is strict: 0 passes, while 0.0 and the text "0" give none.
    if (it == payload.end() || !it->is_number_integer()) return std::nullopt;
    return JsonNumber::integer(*it);
}

}  // namespace PlatformSocialExchange
