#pragma once
#include <optional>
#include <string>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"

// The cells' pictures wait behind the dark placeholder of this size class.
inline constexpr ZUNDefaultPlaceholderSize kZUNGameDetailCellPlaceholderSize = 2;

// The URL of an address text; none for a missing or empty text, or one that
// makes no URL.
inline std::optional<NSURL> ZUNGameDetailURLOfText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return NSURL::URLWithString(*text);
}
