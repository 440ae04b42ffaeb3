#pragma once
#include <cmath>
#include <optional>
#include <string>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIScreen.h"

// r(n) of the game page's activity cells: round(W × n / 720), halves away
// from zero, W the main screen's width now.
inline CGFloat ZUNGameDetailDesignLength(CGFloat n) {
    return std::round(UIScreen::mainScreen()->bounds().size.width * n / 720);
}

// The cells' pictures wait behind the dark placeholder of this size class.
inline constexpr ZUNDefaultPlaceholderSize kZUNGameDetailCellPlaceholderSize = 2;

// The URL of an address text; none for a missing or empty text, or one that
// makes no URL.
inline std::optional<NSURL> ZUNGameDetailURLOfText(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return NSURL::URLWithString(*text);
}
