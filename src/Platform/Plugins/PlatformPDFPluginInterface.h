#pragma once
#include <cstddef>
#include <cstdint>

// The PDF plugin (poppler): documents opened from bytes, their pages measured
// and drawn. Plain functions and opaque handles only, so the plugin needs
// nothing of the process that loads it. The caller serialises the calls on one
// document; different documents may be used from different threads.
struct PlatformPDFPluginInterface {
    static constexpr const char* kPluginName = "PlatformPDFPlugin";
    static constexpr int kVersion = 1;

    // Null when the bytes are no readable PDF.
    void* (*open)(const unsigned char* bytes, std::size_t size);
    void (*close)(void* document);
    int (*pageCount)(void* document);
    // The page's size in points; false when there is no such page (index from 0).
    bool (*pageSize)(void* document, int index, double* width, double* height);
    // Draws the page scaled to fit width × height pixels with its aspect ratio
    // kept and centred, over what the pixels hold (premultiplied ARGB, native
    // byte order, rows of width pixels). False when there is no such page.
    bool (*render)(void* document, int index, std::uint32_t* pixels, int width, int height);
};
