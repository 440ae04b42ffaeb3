// zun-prepare-pages FOLDER PLACEHOLDER-PDF: draws the default placeholder's
// page at the pixel sizes its four size classes take on the screens the app
// runs on, and writes them as the PDF document's prepared pages into FOLDER
// (CGPDFDocument::writePreparedPages). Run by the build; the app then draws
// those placeholders without loading the PDF plugin.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Platform/PDF/CGPDFDocument.h"

namespace {

struct PreparePagesScreen {
    CGFloat width;
    CGFloat scale;
};

// The phones' screens (points wide, scale); the default one is 375 at 2.
constexpr PreparePagesScreen kPreparePagesScreens[] = {{320, 2}, {375, 2}, {414, 3}, {375, 3}, {360, 2}};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zun-prepare-pages FOLDER PLACEHOLDER-PDF\n");
        return 2;
    }
    const std::string folder = argv[1];
    const auto bytes = PlatformFileIO::read(argv[2]);
    if (!bytes) {
        std::fprintf(stderr, "zun-prepare-pages: cannot read %s\n", argv[2]);
        return 1;
    }
    const NSData data(bytes->begin(), bytes->end());
    const auto document = CGPDFDocument::createWithData(data);
    const CGSize page = document ? document->pageSize(1) : CGSizeZero;
    if (page.width <= 0 || page.height <= 0) {
        std::fprintf(stderr, "zun-prepare-pages: %s has no first page to draw\n", argv[2]);
        return 1;
    }
    std::vector<CGPDFDocument::PreparedPage> pages;
    for (const auto& screen : kPreparePagesScreens) {
        for (ZUNDefaultPlaceholderSize size = ZUNDefaultPlaceholderSizeLarge; size <= ZUNDefaultPlaceholderSizeTiny;
             ++size) {
            const CGSize side = zun_sizeOfDefaultPlaceholderSizeOnScreenOfWidth(size, screen.width);
            const CGSize pixels = placementOfPDFPage(page, side, screen.scale).pixels;
            const bool known = std::any_of(pages.begin(), pages.end(),
                                           [&](const auto& prepared) { return prepared.pixelSize == pixels; });
            if (!known) pages.push_back({1, pixels});
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    std::string error;
    if (!CGPDFDocument::writePreparedPages(data, pages, folder, &error)) {
        std::fprintf(stderr, "zun-prepare-pages: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
