// URL parsing and resolution. The input is a URL text, or a base text and a
// reference text separated by the first line feed. Properties: the text of
// every URL made (parsed, resolved or with a component appended) reads back
// as the same URL, part by part (but for the empty text that a relative
// reference and a relative base can resolve to); a URL made without a base
// keeps its text; its standardized form reads back too, is its own
// standardized form, keeps every part but the path, and its path from the
// root holds no dot segment, plain or percent-encoded.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSURL.h"

namespace {

void checkReadsBack(const NSURL& url) {
    // A relative reference resolved against a relative base can come to
    // nothing at all ("a" + ".."): the empty text, which reads as no URL
    // without a base, as documented.
    if (url.absoluteString().empty()) return;
    const auto again = NSURL::URLWithString(url.absoluteString());
    ZUN_FUZZ_CHECK(again.has_value());
    ZUN_FUZZ_CHECK(again->absoluteString() == url.absoluteString());
    ZUN_FUZZ_CHECK(again->scheme() == url.scheme());
    ZUN_FUZZ_CHECK(again->host() == url.host());
    ZUN_FUZZ_CHECK(again->port() == url.port());
    ZUN_FUZZ_CHECK(again->user() == url.user());
    ZUN_FUZZ_CHECK(again->password() == url.password());
    ZUN_FUZZ_CHECK(again->percentEncodedPath() == url.percentEncodedPath());
    ZUN_FUZZ_CHECK(again->query() == url.query());
    ZUN_FUZZ_CHECK(again->fragment() == url.fragment());
}

// Whether a path holds a "." or ".." segment, its dots plain or written
// "%2e" / "%2E".
bool urlFuzzHasDotSegment(std::string_view path) {
    std::size_t start = 0;
    for (;;) {
        const auto end = path.find('/', start);
        std::string_view segment =
            path.substr(start, end == std::string_view::npos ? path.size() - start : end - start);
        int dots = 0;
        bool onlyDots = !segment.empty();
        while (!segment.empty() && onlyDots) {
            if (segment.front() == '.') {
                segment.remove_prefix(1);
            } else if (segment.size() >= 3 && segment.substr(0, 2) == "%2" &&
                       (segment[2] == 'e' || segment[2] == 'E')) {
                segment.remove_prefix(3);
            } else {
                onlyDots = false;
            }
            ++dots;
        }
        if (onlyDots && dots <= 2) return true;
        if (end == std::string_view::npos) return false;
        start = end + 1;
    }
}

void checkStandardized(const NSURL& url) {
    const NSURL standardized = url.standardizedURL();
    checkReadsBack(standardized);
    ZUN_FUZZ_CHECK(standardized.standardizedURL() == standardized);
    ZUN_FUZZ_CHECK(standardized.scheme() == url.scheme());
    ZUN_FUZZ_CHECK(standardized.host() == url.host());
    ZUN_FUZZ_CHECK(standardized.port() == url.port());
    ZUN_FUZZ_CHECK(standardized.query() == url.query());
    ZUN_FUZZ_CHECK(standardized.fragment() == url.fragment());
    const std::string& path = standardized.percentEncodedPath();
    if (!url.percentEncodedPath().starts_with('/')) {
        ZUN_FUZZ_CHECK(path == url.percentEncodedPath());
        return;
    }
    ZUN_FUZZ_CHECK(path.starts_with('/'));
    // Without an authority a path "//…" is kept as "/.//…" (RFC 3986 section 5.3).
    const std::string_view rest = path.starts_with("/.//") && !url.host() ? std::string_view(path).substr(2) : path;
    ZUN_FUZZ_CHECK(!urlFuzzHasDotSegment(rest));
}

void exercise(const NSURL& url) {
    checkReadsBack(url);
    checkStandardized(url);
    (void)url.path();
    (void)url.pathExtension();
    (void)url.isFileURL();
    if (const auto items = url.queryItems()) ZUN_FUZZ_CHECK(!url.query()->empty() || items->empty());
    checkReadsBack(url.URLByAppendingPathComponent(url.lastPathComponent()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    if (newline == std::string_view::npos) {
        if (const auto url = NSURL::URLWithString(input)) {
            ZUN_FUZZ_CHECK(url->absoluteString() == input);
            exercise(*url);
        }
        return 0;
    }
    const auto base = NSURL::URLWithString(input.substr(0, newline));
    if (!base) return 0;
    exercise(*base);
    if (const auto resolved = NSURL::URLWithString(input.substr(newline + 1), base)) exercise(*resolved);
    return 0;
}
