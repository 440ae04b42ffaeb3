#include "SDKs/CorvaneCoinrail/Manager/CorvaneCoinrailThemeConfig.h"

void CorvaneCoinrailThemeConfig::commonInit() {
    isLightModeForNavigationbar = false;
    disableSplitLineUnderNavigationBar = false;
    backgroundImageForNavigationBar = "CorvaneCoinrail.bundle/icon_nav.png";
    currentUserIndicatorImage = "CorvaneCoinrail.bundle/icon_chosen.png";
    fontColorForNavigationBar = {0, 0, 0, 1};
    loginButtonNormalStateColor = rgb(198, 37, 45);
    loginButtonDisableStateColor = rgb(221, 124, 131);
    loginButtonHighlightedStateColor = rgb(198, 37, 45);
}

std::string CorvaneCoinrailThemeConfig::backIconName() const {
    return isLightModeForNavigationbar ? "CorvaneCoinrail.bundle/icon_back.png"
                                       : "CorvaneCoinrail.bundle/icon_back_white.png";
}

std::string CorvaneCoinrailThemeConfig::cancelIconName() const {
    return isLightModeForNavigationbar ? "CorvaneCoinrail.bundle/icon_cancel.png"
                                       : "CorvaneCoinrail.bundle/icon_cancel_white.png";
}
