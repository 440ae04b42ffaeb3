/*
 * Rewrites image URLs of the file service: scaled variants, the plain original, and URLs with
 * extra query arguments. The rewriting functions return the URL unchanged when it does not belong
 * to the service, when an argument is unusable or when the new text does not parse, so callers can
 * pass any URL. Resizing ends in filePickerURLWithImageViewMode, and the string overloads run the
 * NSURL ones through imageURLOnText.
 */
#include "General/Base/FilePicker/NSURL+QWDSFilePicker.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "General/Base/FilePicker/QWDSFilePicker.h"
#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// "<scheme>://<netloc><path>" of a file-service URL.
std::string imageURLStem(const NSURL& url) {
    // Query, fragment and user information are left out. The path stays percent-encoded, so its
    // escapes survive when the text is parsed again.
    return url.scheme().value_or("") + "://" + fp_netloc(url).value_or("") + url.percentEncodedPath();
}

NSURL imageURLOr(const std::string& text, const NSURL& fallback) {
    auto made = NSURL::URLWithString(text);
    return made ? *made : fallback;
}

// Applies a URL operation to a URL text: the receiver when it is no URL or
// nothing changed.
template <typename Operation>
std::string imageURLOnText(const std::string& text, Operation operation) {
    const auto url = NSURL::URLWithString(text);
    if (!url) return text;
    const NSURL result = operation(*url);
    // Returns the caller's own text, so an operation that changed nothing cannot alter its
    // spelling.
    if (result == *url) return text;
    return result.absoluteString();
}

std::string imageURLArgumentText(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "<null>";
    // Strings are handled above because dump would put them in quotes; a number or boolean gives
    // its plain JSON text, such as 7 or true.
    return value.dump();
}

std::string imageURLEscapeArgument(const std::string& text) {
    // The legacy escaping, and also the characters that would end a pair, a
    // name or the query.
    return CFURLCreateStringByAddingPercentEscapes(text, "", "&=+#?");
}

}  // namespace

bool fp_isFilePickerURL(const NSURL& url) {
    return QWDSFilePickerUtils::netlocIsFilePicker(fp_netloc(url));
}

std::optional<std::string> fp_netloc(const NSURL& url) {
    const auto host = url.host();
    if (!host) return std::nullopt;
    // A colon inside the host means an IPv6 literal, which needs brackets to keep its colons apart
    // from the one before the port.
    std::string netloc = host->find(':') != std::string::npos ? "[" + *host + "]" : *host;
    if (url.port()) netloc += ":" + std::to_string(*url.port());
    return netloc;
}

NSURL filePickerURLWithImageViewMode(const NSURL& url, int mode, int w, int h, int q) {
    if (!fp_isFilePickerURL(url)) return url;
    // Replaces any query the URL had, so resizing an already resized URL does not pile up
    // operations. The numbers are written as given; resizeImageURLWithSize checks their ranges.
    return imageURLOr(imageURLStem(url) + "?fop=imageView/" + std::to_string(mode) + "/w/" + std::to_string(w) + "/h/" +
                          std::to_string(h) + "/q/" + std::to_string(q),
                      url);
}

NSURL fp_originalURL(const NSURL& url) {
    if (!fp_isFilePickerURL(url)) return url;
    return imageURLOr(imageURLStem(url), url);
}

NSURL resizeImageURLWithSize(const NSURL& url, CGSize size, UIViewContentMode contentMode, bool clipsToBounds,
                             float quality) {
    if (!fp_isFilePickerURL(url)) return url;
    const CGFloat scale = UIScreen::mainScreen()->scale();
    // Points become pixels: 100 x 50 points at scale 2 ask for 200 x 100. A side that rounds to
    // zero leaves the URL unchanged.
    const long w = std::lround(size.width * scale);
    const long h = std::lround(size.height * scale);
    if (w <= 0 || h <= 0) return url;
    int mode;
    if (contentMode == UIViewContentModeScaleAspectFit) {
        mode = 2;
    } else if (contentMode == UIViewContentModeScaleAspectFill) {
        mode = clipsToBounds ? 0 : 1;
    } else {
        return url;
    }
    // The product is rounded to float before the ceiling: 0.55f is slightly above 0.55, yet gives
    // 55 here, where a double product would be raised to 56.
    const float scaled = quality * 100.0f;
    // NaN would pass the range check below, because both comparisons are false for it.
    if (!std::isfinite(scaled)) return url;
    const double q = std::ceil(static_cast<double>(scaled));
    if (q < 1 || q > 100) return url;
    return filePickerURLWithImageViewMode(url, mode, static_cast<int>(w), static_cast<int>(h), static_cast<int>(q));
}

NSURL resizeImageURLWithPropertiesOfImageView(const NSURL& url, const UIImageView& imageView, float quality) {
    const UIViewContentMode mode = imageView.contentMode();
    if (mode != UIViewContentModeScaleAspectFit && mode != UIViewContentModeScaleAspectFill) return url;
    return resizeImageURLWithSize(url, imageView.frame().size, mode, imageView.clipsToBounds(), quality);
}

NSURL resizeImageURLWithSize(const NSURL& url, CGSize size) {
    // At scale 2, 100 x 50 points give "?fop=imageView/0/w/200/h/100/q/95".
    return resizeImageURLWithSize(url, size, UIViewContentModeScaleAspectFill, true, 0.95f);
}

std::string fp_originalURL(const std::string& url) {
    return imageURLOnText(url, [](const NSURL& u) { return fp_originalURL(u); });
}

std::string resizeImageURLWithSize(const std::string& url, CGSize size, UIViewContentMode contentMode,
                                   bool clipsToBounds, float quality) {
    return imageURLOnText(
        url, [&](const NSURL& u) { return resizeImageURLWithSize(u, size, contentMode, clipsToBounds, quality); });
}

std::string resizeImageURLWithPropertiesOfImageView(const std::string& url, const UIImageView& imageView,
                                                    float quality) {
    return imageURLOnText(
        url, [&](const NSURL& u) { return resizeImageURLWithPropertiesOfImageView(u, imageView, quality); });
}

std::string resizeImageURLWithSize(const std::string& url, CGSize size) {
    return imageURLOnText(url, [&](const NSURL& u) { return resizeImageURLWithSize(u, size); });
}

NSURL aliasWithArguments(const NSURL& url, const Json& arguments) {
    if (!arguments.is_object() || arguments.empty() || !fp_isFilePickerURL(url)) return url;
    std::string pairs;
    // Names and values are escaped separately, so the "=" and "&" added here stay the only
    // separators among the new pairs. Style "x&y" on a URL with query "v=1" gives
    // "v=1&style=x%26y".
    for (const auto& [key, value] : arguments.items()) {
        if (!pairs.empty()) pairs += "&";
        pairs += imageURLEscapeArgument(key) + "=" + imageURLEscapeArgument(imageURLArgumentText(value));
    }
    const std::string query = url.query() ? *url.query() + "&" + pairs : pairs;
    return imageURLOr(imageURLStem(url) + "?" + query, url);
}

std::string aliasWithArguments(const std::string& url, const Json& arguments) {
    return imageURLOnText(url, [&](const NSURL& u) { return aliasWithArguments(u, arguments); });
}

bool zun_containsFilePickerAlias(const NSURL& url) {
    if (PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending) {
        return url.query() && url.query()->find("style=") != std::string::npos;
    }
    const auto items = url.queryItems();
    if (!items) return false;
    const NSCharacterSet blanks = NSCharacterSet::whitespaceAndNewlineCharacterSet();
    for (const auto& item : *items) {
        // Works byte by byte, so bytes from 0x80 up are never trimmed: they belong to UTF-8
        // sequences, and 0xA0, the last byte of "à", would otherwise pass for a no-break space.
        std::string name = item.name;
        // Trim blanks and line breaks (ASCII and the set's others), then lower-case.
        auto isBlank = [&blanks](unsigned char c) { return c < 0x80 && blanks.characterIsMember(c); };
        while (!name.empty() && isBlank(name.front())) name.erase(name.begin());
        while (!name.empty() && isBlank(name.back())) name.pop_back();
        // The cast to unsigned char is needed because tolower is undefined for negative values
        // other than EOF. " Style" ends up as "style" and matches.
        for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "style") return true;
    }
    return false;
}
