/*
 * Parses, resolves and rebuilds URL references, passing one struct of five parts between the
 * steps. Text goes through parseReference into parts, through resolve when there is a base, and
 * then into fromParts, where the fields of an NSURL are filled in. Methods that derive a changed
 * URL hand their parts to fromParts as well, so the full text, the split authority and the part
 * fields stay in step. Stored parts keep their escapes, and decoding happens when an accessor is
 * called. A malformed reference or authority comes back as an empty optional.
 */
#include "Platform/Foundation/NSURL.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "Platform/Foundation/NSCharacterSet.h"
#include "Platform/Foundation/NSStringPercentEncoding.h"
#include "Platform/Foundation/PlatformNumberText.h"

// An optional part tells absent from empty: "a?" has an empty query, "a" has none, and fromParts
// writes the delimiter back on that basis. The path needs no such state, since no delimiter marks
// it.
struct NSURL::Parts {
    std::optional<std::string> scheme;
    std::optional<std::string> authority;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

namespace {

bool isHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}
bool isAlpha(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool urlIsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Every character a URL reference may hold: unreserved, reserved and "%".
bool isURLCharacter(char c) {
    if (isAlpha(c) || urlIsDigit(c)) return true;
    // strchr also matches the terminating zero of its string, so a zero byte must be ruled out
    // first or it would pass as a URL character.
    return c != 0 && std::strchr("-._~:/?#[]@!$&'()*+,;=%", c) != nullptr;
}

bool isValidScheme(std::string_view text) {
    if (text.empty() || !isAlpha(text[0])) return false;
    for (const char c : text) {
        if (!isAlpha(c) && !urlIsDigit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool hasBracket(std::string_view text) {
    return text.find_first_of("[]") != std::string_view::npos;
}

struct Authority {
    std::optional<std::string> userInfo;
    std::string host;
    std::optional<int> port;
};

std::optional<Authority> parseAuthority(std::string_view authority) {
    Authority parsed;
    std::string_view hostPort = authority;
    if (const auto at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
        parsed.userInfo = std::string(authority.substr(0, at));
        if (hasBracket(*parsed.userInfo)) return std::nullopt;
        hostPort = authority.substr(at + 1);
    }
    std::string_view portText;
    // An IP literal holds colons of its own, so the port is looked for after the closing bracket:
    // "[::1]:80" gives host "[::1]" and port 80. A close at index 1 means "[]", which is refused.
    if (!hostPort.empty() && hostPort[0] == '[') {
        const auto close = hostPort.find(']');
        if (close == std::string_view::npos || close == 1) return std::nullopt;
        const std::string_view literal = hostPort.substr(1, close - 1);
        if (hasBracket(literal)) return std::nullopt;
        parsed.host = std::string(hostPort.substr(0, close + 1));
        const std::string_view rest = hostPort.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':') return std::nullopt;
            portText = rest.substr(1);
        }
    } else {
        const auto colon = hostPort.find(':');
        parsed.host = std::string(hostPort.substr(0, colon));
        if (hasBracket(parsed.host)) return std::nullopt;
        if (colon != std::string_view::npos) portText = hostPort.substr(colon + 1);
    }
    // A colon with nothing after it, as in "h:", is accepted and leaves the port unset; the colon
    // survives in the stored authority text.
    if (!portText.empty()) {
        const auto value = PlatformNumberText::integerFromText(portText, false);
        if (!value || *value > 65535) return std::nullopt;
        parsed.port = static_cast<int>(*value);
    }
    return parsed;
}

// Splits a URL reference into its five parts (RFC 3986 appendix B) after
// checking its characters; none for text that is not a URL reference.
std::optional<NSURL::Parts> parseReference(std::string_view text) {
    bool sawHash = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!isURLCharacter(c)) return std::nullopt;
        // The bounds test comes first so that the two lookups stay inside the text: "%4" at the
        // end fails there.
        if (c == '%' && (i + 2 >= text.size() || !isHexDigit(text[i + 1]) || !isHexDigit(text[i + 2]))) {
            return std::nullopt;
        }
        if (c == '#') {
            if (sawHash) return std::nullopt;
            sawHash = true;
        }
    }

    NSURL::Parts parts;
    std::size_t pos = 0;
    const auto colon = text.find(':');
    const auto firstDelimiter = text.find_first_of("/?#");
    // When there is no delimiter, firstDelimiter is npos, the largest value, so the comparison
    // still holds. In "a/b:c" the colon at 3 lies behind the slash at 1, so the text stays a path.
    if (colon != std::string_view::npos && colon < firstDelimiter && isValidScheme(text.substr(0, colon))) {
        parts.scheme = std::string(text.substr(0, colon));
        pos = colon + 1;
    }
    if (text.substr(pos, 2) == "//") {
        const auto end = std::min(text.find_first_of("/?#", pos + 2), text.size());
        parts.authority = std::string(text.substr(pos + 2, end - pos - 2));
        pos = end;
    }
    const auto pathEnd = std::min(text.find_first_of("?#", pos), text.size());
    parts.path = std::string(text.substr(pos, pathEnd - pos));
    pos = pathEnd;
    if (pos < text.size() && text[pos] == '?') {
        const auto queryEnd = std::min(text.find('#', pos), text.size());
        parts.query = std::string(text.substr(pos + 1, queryEnd - pos - 1));
        pos = queryEnd;
    }
    // Whatever is left must start with "#", because the path stops at "?" or "#" and the query at
    // "#".
    if (pos < text.size()) parts.fragment = std::string(text.substr(pos + 1));

    // The character check lets brackets through because a host may need them. Those in the
    // authority are judged later by parseAuthority, so the other parts are checked here.
    if (hasBracket(parts.path) || (parts.query && hasBracket(*parts.query)) ||
        (parts.fragment && hasBracket(*parts.fragment))) {
        return std::nullopt;
    }
    return parts;
}

// RFC 3986 section 5.2.4.
std::string removeDotSegments(std::string_view input) {
    std::string output;
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../") || input == "/..") {
            // One slash stays in the input to begin the next segment. The last output segment goes
            // together with its slash; with no slash left the output becomes empty, so ".." cannot
            // climb above the root.
            input = input.size() == 3 ? std::string_view("/") : input.substr(3);
            const auto lastSlash = output.rfind('/');
            output.erase(lastSlash == std::string::npos ? 0 : lastSlash);
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            const auto next = input.find('/', input[0] == '/' ? 1 : 0);
            const auto segment = input.substr(0, next);
            output.append(segment);
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

// "." or ".." when the segment is one of them with its dots written plainly
// or as "%2e" (either case); none otherwise.
std::optional<std::string_view> dotSegmentOf(std::string_view segment) {
    std::size_t dots = 0;
    for (std::size_t i = 0; i < segment.size();) {
        if (segment[i] == '.') {
            ++i;
        } else if (segment[i] == '%' && i + 2 < segment.size() && segment[i + 1] == '2' &&
                   (segment[i + 2] == 'e' || segment[i + 2] == 'E')) {
            i += 3;
        } else {
            return std::nullopt;
        }
        if (++dots > 2) return std::nullopt;
    }
    if (dots == 0) return std::nullopt;
    return dots == 1 ? std::string_view(".") : std::string_view("..");
}

// RFC 3986 section 5.2.2 (strict).
NSURL::Parts resolve(const NSURL::Parts& base, const NSURL::Parts& reference) {
    NSURL::Parts target;
    if (reference.scheme) {
        target = reference;
        target.path = removeDotSegments(reference.path);
        return target;
    }
    if (reference.authority) {
        target.authority = reference.authority;
        target.path = removeDotSegments(reference.path);
        target.query = reference.query;
    } else {
        // With no path of its own the reference keeps the base path untouched, and the base query
        // too unless it brings one: "?x" against "/a?b" gives "/a?x".
        if (reference.path.empty()) {
            target.path = base.path;
            target.query = reference.query ? reference.query : base.query;
        } else {
            if (reference.path[0] == '/') {
                target.path = removeDotSegments(reference.path);
            } else {
                std::string merged;
                if (base.authority && base.path.empty()) {
                    merged = "/" + reference.path;
                } else {
                    const auto lastSlash = base.path.rfind('/');
                    merged = (lastSlash == std::string::npos ? std::string() : base.path.substr(0, lastSlash + 1)) +
                             reference.path;
                }
                target.path = removeDotSegments(merged);
            }
            target.query = reference.query;
        }
        target.authority = base.authority;
    }
    target.scheme = base.scheme;
    target.fragment = reference.fragment;
    return target;
}

// Falls back to the text as written when decoding fails, so the result is empty only for an empty
// optional. queryItems dereferences it on that ground.
std::optional<std::string> decodedOrNone(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    auto decoded = stringByRemovingPercentEncoding(*text);
    return decoded ? *decoded : *text;
}

}  // namespace

std::optional<NSURL> NSURL::fromParts(Parts parts) {
    // Parts that a resolution or an appended component put together must
    // keep their meaning when the text is read again (RFC 3986 section 5.3):
    // a path starting with "//" and no authority would read as an authority,
    // and a first segment "name:…" and no scheme as a scheme (when the name
    // is a valid scheme). "/." and "./" in front keep the same path.
    if (!parts.authority && parts.path.starts_with("//")) {
        parts.path.insert(0, "/.");
    } else if (!parts.scheme && !parts.authority) {
        const std::string_view path = parts.path;
        const auto colon = path.find(':');
        if (colon != std::string_view::npos && colon < path.find('/') && isValidScheme(path.substr(0, colon))) {
            parts.path.insert(0, "./");
        }
    }
    NSURL url;
    if (parts.authority) {
        auto authority = parseAuthority(*parts.authority);
        // This is the sole failure here, so callers whose authority is known to parse may
        // dereference the result.
        if (!authority) return std::nullopt;
        url.userInfo_ = std::move(authority->userInfo);
        url.host_ = std::move(authority->host);
        url.port_ = authority->port;
    }
    // The text must be put together before the parts are moved out below.
    std::string& text = url.absoluteString_;
    if (parts.scheme) text += *parts.scheme + ":";
    if (parts.authority) text += "//" + *parts.authority;
    text += parts.path;
    if (parts.query) text += "?" + *parts.query;
    if (parts.fragment) text += "#" + *parts.fragment;
    url.scheme_ = std::move(parts.scheme);
    url.authority_ = std::move(parts.authority);
    url.path_ = std::move(parts.path);
    url.query_ = std::move(parts.query);
    url.fragment_ = std::move(parts.fragment);
    return url;
}

std::optional<NSURL> NSURL::URLWithString(std::string_view text, const std::optional<NSURL>& baseURL) {
    if (text.empty() && !baseURL) return std::nullopt;
    auto reference = parseReference(text);
    if (!reference) return std::nullopt;
    if (!baseURL) return fromParts(std::move(*reference));
    const Parts base{baseURL->scheme_, baseURL->authority_, baseURL->path_, baseURL->query_, baseURL->fragment_};
    return fromParts(resolve(base, *reference));
}

NSURL NSURL::fileURLWithPath(std::string_view path) {
    std::error_code error;
    // The error_code overload keeps a failed lookup from throwing; such a path counts as no
    // directory.
    const bool directory = path.ends_with('/') || std::filesystem::is_directory(std::filesystem::path(path), error);
    return fileURLWithPath(path, directory);
}

NSURL NSURL::fileURLWithPath(std::string_view path, bool isDirectory) {
    std::string absolute(path);
    if (!absolute.starts_with('/')) {
        std::error_code error;
        std::string current = std::filesystem::current_path(error).string();
        if (!current.ends_with('/')) current += '/';
        absolute = current + absolute;
    }
    if (isDirectory && !absolute.ends_with('/')) absolute += '/';
    Parts parts;
    parts.scheme = "file";
    parts.authority = "";
    parts.path =
        stringByAddingPercentEncodingWithAllowedCharacters(absolute, NSCharacterSet::URLPathAllowedCharacterSet());
    return *fromParts(std::move(parts));
}

std::optional<std::string> NSURL::host() const {
    if (!authority_ || host_.empty()) return std::nullopt;
    std::string_view host = host_;
    // parseAuthority accepts a leading bracket only with its closing one at the end of the host,
    // so cutting one character at each side is enough: "[::1]" gives "::1".
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    auto decoded = stringByRemovingPercentEncoding(host);
    return decoded ? *decoded : std::string(host);
}

std::optional<std::string> NSURL::user() const {
    if (!userInfo_) return std::nullopt;
    return decodedOrNone(userInfo_->substr(0, userInfo_->find(':')));
}

std::optional<std::string> NSURL::password() const {
    if (!userInfo_) return std::nullopt;
    const auto colon = userInfo_->find(':');
    // No colon means no password, while "u:@h" has an empty one.
    if (colon == std::string::npos) return std::nullopt;
    return decodedOrNone(userInfo_->substr(colon + 1));
}

std::string NSURL::path() const {
    auto decoded = stringByRemovingPercentEncoding(path_);
    std::string path = decoded ? std::move(*decoded) : path_;
    // Takes off a single slash, so "/a//" gives "/a/".
    if (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string NSURL::lastPathComponent() const {
    const std::string decoded = path();
    if (decoded.empty() || decoded == "/") return decoded;
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which returns the whole text.
    return decoded.substr(decoded.rfind('/') + 1);
}

std::string NSURL::pathExtension() const {
    const std::string last = lastPathComponent();
    const auto dot = last.rfind('.');
    // ".profile" has its dot at 0 and so no extension; "a.tar.gz" gives "gz".
    if (dot == std::string::npos || dot == 0) return {};
    return last.substr(dot + 1);
}

NSURL NSURL::URLByAppendingPathComponent(std::string_view component) const {
    std::string encoded =
        stringByAddingPercentEncodingWithAllowedCharacters(component, NSCharacterSet::URLPathAllowedCharacterSet());
    Parts parts{scheme_, authority_, path_, query_, fragment_};
    // Brings the join to one slash: "/a/" with "/b" loses one, "/a" with "b" gains one. After an
    // authority even an empty path gets a slash, or the component would run into the host. An
    // empty path without authority gets none and stays relative.
    if (parts.path.ends_with('/')) {
        if (encoded.starts_with('/')) encoded.erase(0, 1);
    } else if (!parts.path.empty() || authority_) {
        if (!encoded.starts_with('/')) parts.path += '/';
    }
    parts.path += encoded;
    // The authority already parsed when this URL was made, so it parses again.
    return *fromParts(std::move(parts));
}

NSURL NSURL::standardizedURL() const {
    if (!path_.starts_with('/')) return *this;
    // Encoded dots become plain ones in dot segments only, so that the
    // removal below sees them; every other escape stays as written.
    std::string path;
    path.reserve(path_.size());
    std::string_view rest = path_;
    // Splits at each slash and puts the slashes back, so empty segments survive.
    for (;;) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        const auto dot = dotSegmentOf(segment);
        path.append(dot ? *dot : segment);
        if (slash == std::string_view::npos) break;
        path += '/';
        rest.remove_prefix(slash + 1);
    }
    path = removeDotSegments(path);
    if (path == path_) return *this;
    // fromParts may put "/." back: without an authority "/.//x" is reduced to "//x" and then
    // stored as "/.//x" again.
    auto standardized = fromParts(Parts{scheme_, authority_, std::move(path), query_, fragment_});
    return standardized ? *standardized : *this;
}

bool NSURL::isFileURL() const {
    // The length test keeps the indexes below in range. Case is ignored because the scheme is
    // stored as written.
    if (!scheme_ || scheme_->size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i) {
        if (std::tolower(static_cast<unsigned char>((*scheme_)[i])) != "file"[i]) return false;
    }
    return true;
}

std::optional<std::vector<NSURLQueryItem>> NSURL::queryItems() const {
    if (!query_) return std::nullopt;
    std::vector<NSURLQueryItem> items;
    if (query_->empty()) return items;
    std::string_view rest = *query_;
    // "a=1&b&c=" gives a with "1", b with no value and c with an empty value. Leaving the loop
    // after the push means that a trailing "&" still adds an item with an empty name.
    for (;;) {
        const auto amp = rest.find('&');
        const std::string_view piece = rest.substr(0, amp);
        const auto equals = piece.find('=');
        NSURLQueryItem item;
        item.name = *decodedOrNone(std::string(piece.substr(0, equals)));
        if (equals != std::string_view::npos) item.value = decodedOrNone(std::string(piece.substr(equals + 1)));
        items.push_back(std::move(item));
        if (amp == std::string_view::npos) break;
        rest.remove_prefix(amp + 1);
    }
    return items;
}
