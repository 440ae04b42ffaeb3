#pragma once
#include <cstddef>
#include <string_view>

// HTTP field names compare without regard to ASCII case (they are tokens):
// no strings made, no locale asked.
inline bool PlatformHTTPSameFieldName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const unsigned x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x == y) continue;
        const unsigned folded = x | 0x20u;
        if (folded != (y | 0x20u) || folded < 'a' || folded > 'z') return false;
    }
    return true;
}
