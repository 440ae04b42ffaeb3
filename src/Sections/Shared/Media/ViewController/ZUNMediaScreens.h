#pragma once

// The media screens as the rest of the app reaches them.
class ZUNMediaScreens {
public:
    // Registers "ZUNWebImageModelPhotoBrowserViewController" with
    // ZUNScreenRegistry; its arguments are an "album" entry's parameters.
    // At start-up, before the first screen.
    static void registerScreens();
    // Installs the photo browser in ZUNPhotoBrowserServices (the web image
    // models' browser) and the video player in ZUNWebPageServices
    // ("video/play"), each unless something installed its own before, and
    // makes the voice cache (which trims its folder then). At start-up, on
    // the main thread.
    static void installServices();
};
