#pragma once
// What the strict route fakes share: a path segment escaped as the server
// expects it (unreserved characters kept, every other byte "%XX" in capitals),
// written here on its own so the fakes do not take the app's own escaping on
// trust; the paging query items the server takes, and the pages asked of a path.
#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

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

// A "start" or "span" the server takes: plain decimal digits, short enough for an int.
inline bool fakeRouteIsPageNumber(const std::optional<std::string>& text) {
    return text && !text->empty() && text->size() < 9 && text->find_first_not_of("0123456789") == std::string::npos;
}

// (start, span) of every GET of `path` whose paging items the server takes, in order.
template <typename Server>
std::vector<std::pair<int, int>> fakeRoutePagesAsked(const Server& server, const std::string& path) {
    std::vector<std::pair<int, int>> pages;
    for (const auto& request : server.requests()) {
        if (request.method != "GET" || request.path != path) continue;
        const auto start = request.queryItem("start");
        const auto span = request.queryItem("span");
        if (fakeRouteIsPageNumber(start) && fakeRouteIsPageNumber(span))
            pages.emplace_back(std::stoi(*start), std::stoi(*span));
    }
    return pages;
}
