#pragma once
// What the strict route fakes share: a path segment escaped as the server
// expects it (unreserved characters kept, every other byte "%XX" in capitals),
// written here on its own so the fakes do not take the app's own escaping on
// trust.
#include <cctype>
#include <cstdio>
#include <string>

inline std::string fakeRoutePathSegment(const std::string& text) {
    std::string escaped;
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            escaped += static_cast<char>(c);
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            escaped += hex;
        }
    }
    return escaped;
}
