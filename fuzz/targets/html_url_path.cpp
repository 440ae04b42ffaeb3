// The local-page protocol's path handling: a URL from a page or an entry is
// turned into a path below the static-files folder. Whatever the text, the
// answer is none or a relative path without "..", ".", empty, NUL or
// backslash segments, and normalising it again changes nothing.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "General/Web/URLProtocols/ZUNHtmlURLProtocol.h"
#include "Platform/Foundation/NSURL.h"

namespace {
void checkRelativePath(const std::optional<std::string>& path) {
    if (!path) return;
    ZUN_FUZZ_CHECK(!path->empty());
    ZUN_FUZZ_CHECK(path->front() != '/');
    std::size_t start = 0;
    while (start <= path->size()) {
        std::size_t end = path->find('/', start);
        if (end == std::string::npos) end = path->size();
        const std::string_view segment(path->data() + start, end - start);
        ZUN_FUZZ_CHECK(!segment.empty() && segment != "." && segment != "..");
        ZUN_FUZZ_CHECK(segment.find('\0') == std::string_view::npos && segment.find('\\') == std::string_view::npos);
        start = end + 1;
    }
    ZUN_FUZZ_CHECK(ZUNHtmlURLProtocol::normalizedRelativePath(*path) == path);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkRelativePath(ZUNHtmlURLProtocol::normalizedRelativePath(text));
    if (auto url = NSURL::URLWithString(text)) checkRelativePath(ZUNHtmlURLProtocol::relativePathForURL(*url));
    return 0;
}
