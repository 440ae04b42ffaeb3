#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/UIKit/UIGraphics.h"
#include "Sections/Shared/PhotoPicking/View/ZUNAPCCheckMark.h"

namespace {

using ZUNAPCCheckMarkTest = PlatformTest;

bool near(const std::vector<std::uint8_t>& pixel, std::vector<int> expected, int tolerance = 6) {
    for (size_t i = 0; i < expected.size(); ++i)
        if (std::abs(int(pixel[i]) - expected[i]) > tolerance) return false;
    return true;
}

// The mark drawn in a 20 × 20 box: the shape inset by 3 in its colour with a
// white outline, and the white tick.
TEST_F(ZUNAPCCheckMarkTest, DrawsTheShapeOfItsStyleInTheColourOfItsState) {
    struct Case {
        const char* name;
        long style;
        bool checked;
        std::vector<int> body;  // at (6, 6), inside the shape, off the tick
        bool cornerFilled;      // (3, 3): inside a square, outside a disc
    };
    const Case cases[] = {
        {"checked disc", 0, true, {20, 111, 223, 255}, false},
        {"unchecked disc", 0, false, {179, 179, 179, 255}, false},
        {"checked square", 1, true, {20, 111, 223, 255}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto mark = std::make_shared<ZUNAPCCheckMark>(c.style, CGRectMake(0, 0, 20, 20));
        mark->setChecked(c.checked);
        EXPECT_EQ(mark->isChecked(), c.checked);
        UIGraphicsBeginImageContextWithOptions(CGSizeMake(20, 20), false, 1);
        const auto context = UIGraphicsGetCurrentContext();
        mark->drawRect(mark->bounds());
        EXPECT_TRUE(near(context->pixelAt(6, 6), c.body));
        EXPECT_GT(context->pixelAt(10, 10)[0], 150) << "the white tick";
        const auto corner = context->pixelAt(3, 3);
        if (c.cornerFilled) {
            EXPECT_EQ(corner[3], 255);
        } else {
            EXPECT_GT(corner[3], 0) << "the shadow reaches past the disc";
            EXPECT_LT(corner[3], 128);
        }
        UIGraphicsEndImageContext();
    }
}

}  // namespace
