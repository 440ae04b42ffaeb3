#include "Platform/CFNetwork/PlatformURLCachePolicy.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

#include "Platform/CFNetwork/NSURLCache.h"
#include "Platform/Foundation/PlatformNumberText.h"

namespace {
std::string cachePolicyLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string cachePolicyTrim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return std::string(text);
}

// The directives of a Cache-Control value: name (lower case) → value ("" when none).
std::vector<std::pair<std::string, std::string>> directives(const std::optional<std::string>& header) {
    std::vector<std::pair<std::string, std::string>> out;
    if (!header) return out;
    std::string_view rest = *header;
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string item = cachePolicyTrim(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        if (item.empty()) continue;
        const auto equals = item.find('=');
        std::string name = cachePolicyLower(cachePolicyTrim(std::string_view(item).substr(0, equals)));
        std::string value =
            equals == std::string::npos ? std::string() : cachePolicyTrim(std::string_view(item).substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        out.emplace_back(std::move(name), std::move(value));
    }
    return out;
}

bool hasDirective(const std::optional<std::string>& header, std::string_view name) {
    for (const auto& [key, value] : directives(header))
        if (key == name) return true;
    return false;
}

std::optional<double> seconds(const std::string& text) {
    const auto value = PlatformNumberText::integerFromText(text, false);
    if (!value) return std::nullopt;
    return static_cast<double>(*value);
}
}  // namespace

bool PlatformURLCachePolicy::isStorable(const NSURLRequest& request, const NSURLResponse& response) {
    const auto* http = dynamic_cast<const NSHTTPURLResponse*>(&response);
    if (!http || http->statusCode() != 200) return false;
    std::string method = request.HTTPMethod();
    std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
    if (method != "GET") return false;
    return !hasDirective(http->valueForHTTPHeaderField("Cache-Control"), "no-store") &&
           !hasDirective(request.valueForHTTPHeaderField("Cache-Control"), "no-store");
}

bool PlatformURLCachePolicy::isFresh(const NSCachedURLResponse& cached, double nowWallTime) {
    const auto* http = dynamic_cast<const NSHTTPURLResponse*>(cached.response().get());
    if (!http) return false;
    std::optional<double> lifetime;
    for (const auto& [name, value] : directives(http->valueForHTTPHeaderField("Cache-Control"))) {
        if (name == "no-cache") return false;
        if (name == "max-age" && !lifetime) {
            lifetime = seconds(value);
            if (!lifetime) return false;  // a malformed max-age: treat as stale
        }
    }
    const double responseTime = cached.responseTime();
    bool hasDate = false;
    double date = responseTime;
    if (const auto dateText = http->valueForHTTPHeaderField("Date")) {
        if (const auto parsed = parseHTTPDate(*dateText)) {
            hasDate = true;
            date = *parsed;
        }
    }
    if (!lifetime) {
        const auto expiresText = http->valueForHTTPHeaderField("Expires");
        if (!expiresText) return false;
        const auto expires = parseHTTPDate(*expiresText);
        if (!expires) return false;  // "0" and other non-dates mean already expired
        lifetime = *expires - date;
    }
    double initialAge = hasDate ? std::max(0.0, responseTime - date) : 0.0;
    if (const auto ageText = http->valueForHTTPHeaderField("Age")) {
        if (const auto age = seconds(cachePolicyTrim(*ageText))) initialAge = std::max(initialAge, *age);
    }
    const double currentAge = initialAge + std::max(0.0, nowWallTime - responseTime);
    return *lifetime > currentAge;
}

std::optional<double> PlatformURLCachePolicy::parseHTTPDate(const std::string& text) {
    const std::string trimmed = cachePolicyTrim(text);
    if (trimmed.empty() || !std::isalpha(static_cast<unsigned char>(trimmed.front()))) return std::nullopt;
    const time_t parsed = curl_getdate(trimmed.c_str(), nullptr);
    if (parsed == static_cast<time_t>(-1)) return std::nullopt;
    return static_cast<double>(parsed);
}
