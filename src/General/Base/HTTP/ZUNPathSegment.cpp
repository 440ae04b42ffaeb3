#include "General/Base/HTTP/ZUNPathSegment.h"

#include <string_view>

namespace {

// RFC 3986 unreserved characters and sub-delimiters.
bool keptInPathSegment(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    static constexpr std::string_view kKept = "-._~!$&'()*+,;=";
    return kKept.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

std::string ZUNPathSegment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // "." and ".." would be taken as dot segments when the path is resolved
    // against the host, moving the request to another path.
    if (text == ".") return "%2E";
    if (text == "..") return "%2E%2E";
    std::string out;
    out.reserve(text.size());
    for (const unsigned char c : text) {
        if (keptInPathSegment(c)) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}
