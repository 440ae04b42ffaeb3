#pragma once
// Small helpers of the single-game zone page's files.
#include <optional>
#include <string>

#include "General/Additions/NSURL+ZUNText.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIScreen.h"

// The game catalogue's screen, which the games section registers.
inline constexpr const char* ZUNSAGameListScreen = "ZUNGameListViewController";

inline CGFloat ZUNSAPageScreenWidth() {
    return UIScreen::mainScreen()->bounds().size.width;
}
