#pragma once

// The web page screens as the rest of the app reaches them.
class ZUNWebPageScreens {
public:
    // Registers "ZUNWebViewController" with ZUNScreenRegistry. Its arguments
    // (what the entry router hands over): {"url", "dataForSetup", "entry",
    // "title", "hidesBottomBarWhenPushed"}, each optional. At start-up,
    // before the first screen.
    static void registerScreens();
};
