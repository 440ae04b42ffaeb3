#pragma once
// Small helpers of the single-game zone page's files.
#include <optional>
#include <string>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIScreen.h"

// n units of the 720-point design: screen width × n / 720, unrounded.
inline CGFloat ZUNSAPageLength(CGFloat n) {
    return ZUNStyleSheet::designLength(n);
}

inline CGFloat ZUNSAPageScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}

// The URL of a non-empty text; none otherwise.
inline std::optional<NSURL> ZUNSAPageURL(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    return NSURL::URLWithString(*text);
}
