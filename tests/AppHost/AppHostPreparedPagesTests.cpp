#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "General/Media/UIImage+ZUNDefaultPlaceholder.h"
#include "Platform/CoreGraphics/CGImage.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

bool preparedPagesTestMapped(const std::string& name) {
    std::ifstream maps("/proc/self/maps");
    std::stringstream text;
    text << maps.rdbuf();
    return text.str().find(name) != std::string::npos;
}

std::vector<std::vector<std::uint8_t>> preparedPagesTestPlaceholders() {
    std::vector<std::vector<std::uint8_t>> pictures;
    for (ZUNDefaultPlaceholderType type : {ZUNDefaultPlaceholderTypeLight, ZUNDefaultPlaceholderTypeDark}) {
        for (ZUNDefaultPlaceholderSize size = ZUNDefaultPlaceholderSizeLarge; size <= ZUNDefaultPlaceholderSizeTiny;
             ++size) {
            auto picture = zun_defaultPlaceholderImage(type, size);
            pictures.push_back(picture && picture->CGImage() ? picture->CGImage()->rgba()
                                                             : std::vector<std::uint8_t>{});
        }
    }
    return pictures;
}

}  // namespace

// The build draws the default placeholder's page for the phones' screens
// (zun-prepare-pages): on those screens the placeholders, which the first screen
// shows, are drawn without loading the PDF renderer, and they are the very
// pictures the renderer draws.
TEST_F(PlatformTest, AppHostPreparedPagesDrawThePlaceholdersOfEachPhoneAsTheRendererWithoutLoadingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        CGFloat width, height, scale;
    };
    const Case cases[] = {{375, 667, 2}, {320, 568, 2}, {414, 736, 3}, {375, 812, 3}, {360, 640, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.width)) + " at " + std::to_string(int(c.scale)));
        // The screen is read once per process: each screen in a process of its own.
        EXPECT_EXIT(
            {
                PlatformDevice::setScreen(CGSizeMake(c.width, c.height), c.scale);
                const auto prepared = preparedPagesTestPlaceholders();
                bool ok = !preparedPagesTestMapped("libpoppler");
                if (!ok) std::fprintf(stderr, "the renderer was loaded\n");
                setenv("ZUN_PREPARED_PAGES_DIR", "/nonexistent", 1);
                zun_clearDefaultPlaceholderCache();
                const auto rendered = preparedPagesTestPlaceholders();
                for (std::size_t i = 0; i < prepared.size(); ++i) {
                    if (prepared[i].empty() || prepared[i] != rendered[i]) {
                        std::fprintf(stderr, "picture %zu differs from the renderer's\n", i);
                        ok = false;
                    }
                }
                if (!preparedPagesTestMapped("libpoppler")) ok = false;
                std::fflush(stderr);
                std::_Exit(ok ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
    }
}
