#pragma once
#include <string>

#include "Platform/Foundation/NSObject.h"

// The host's styling of the SDK's screens, read by the screens' theme
// renderer. Defaults are set at creation, so a host changes only what it wants.
class CorvaneCoinrailThemeConfig : public NSObject {
public:
    struct Colour {
        double red = 0, green = 0, blue = 0, alpha = 1;  // 0…1
        friend bool operator==(const Colour&, const Colour&) = default;
    };
    static Colour rgb(int red, int green, int blue) { return {red / 255.0, green / 255.0, blue / 255.0, 1}; }

    CorvaneCoinrailThemeConfig() { commonInit(); }
    void commonInit();

    bool isLightModeForNavigationbar = false;
    bool disableSplitLineUnderNavigationBar = false;
    // Images by their path in the main bundle.
    std::string backgroundImageForNavigationBar;
    std::string currentUserIndicatorImage;
    Colour fontColorForNavigationBar;
    Colour loginButtonNormalStateColor;
    Colour loginButtonDisableStateColor;
    Colour loginButtonHighlightedStateColor;

    // "CorvaneCoinrail.bundle/icon_back.png" for light bars, the white one for dark bars.
    std::string backIconName() const;
    std::string cancelIconName() const;
};
