#pragma once

// The face-search plugin (OpenCV's frontal-face cascade). Plain functions
// only, so the plugin needs nothing of the process that loads it. Safe from
// any thread (searches take turns on the one classifier).
struct PlatformFacesPluginInterface {
    static constexpr const char* kPluginName = "PlatformFacesPlugin";
    static constexpr int kVersion = 1;

    // Loads the cascade from the file, the first time; answers whether a
    // cascade is loaded.
    bool (*load)(const char* cascadePath);
    // Searches an RGBA bitmap (rows of width × 4 bytes) turned upright as the
    // EXIF orientation (1…8) shows it, its longer side scaled down to at most
    // searchSide; faces smaller than minFeatureSize of the shorter side (at
    // least 24 pixels) are not looked for. Each face found is handed to found
    // in the upright picture's full-size coordinates (origin top left), the
    // largest first.
    void (*search)(const unsigned char* rgba, int width, int height, int orientation, bool highAccuracy,
                   double minFeatureSize, double searchSide, void* context,
                   void (*found)(void* context, double x, double y, double w, double h));
};
