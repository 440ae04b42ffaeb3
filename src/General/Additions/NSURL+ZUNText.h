#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/NSURL.h"

// The URL of an address text from a server record: none for a missing or
// empty text, or for one that makes no URL.
inline std::optional<NSURL> zun_URLOfText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return NSURL::URLWithString(*text);
}
