#include <gtest/gtest.h>

#include "Platform/UIKit/UIImage.h"
#include "PlatformTest.h"

namespace {

class MediaPicturesTest : public PlatformTest {};

// The bundle pictures the player, the media entry and the photo browser name: each loads from the bundle at its size in
// points, at scale 2, with something drawn in it.
TEST_F(MediaPicturesTest, TheNamedPicturesLoadFromTheBundle) {
    struct Case {
        const char* name;
        CGFloat width;
        CGFloat height;
    };
    const Case cases[] = {
        {"btn_bar_play_normal", 22, 22},
        {"btn_bar_pause_normal", 22, 22},
        {"btn_bar_fullscreen_normal", 22, 22},
        {"mp_fullscreen_btn", 24, 24},
        {"btn_back_hasbg_normal", 34, 34},
        {"mp_share_btn", 24, 24},
        {"slideThumb", 16, 16},
        {"play_video", 24, 24},
        {"btn_play_big", 60, 60},
        {"btn_play_big_pressed", 60, 60},
        {"shade_bg", 2, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = UIImage::imageNamed(c.name);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size().width, c.width);
        EXPECT_EQ(image->size().height, c.height);
        EXPECT_EQ(image->scale(), 2);
        const auto& pixels = image->pixelData();
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(c.width * 2 * c.height * 2 * 4));
        bool drawn = false;
        for (std::size_t i = 3; i < pixels.size() && !drawn; i += 4) drawn = pixels[i] > 0;
        EXPECT_TRUE(drawn) << "not a blank picture";
    }
}

}  // namespace
