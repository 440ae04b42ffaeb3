#include <gtest/gtest.h>

#include "General/Media/ZUNImageProgressView.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "PlatformTest.h"

namespace {

// The rectangle the mask view's layer shows: its mask's path.
CGRect imageProgressShown(const ZUNImageProgressView& view) {
    const auto mask = std::dynamic_pointer_cast<CAShapeLayer>(view.maskView()->layer()->mask());
    if (!mask || !mask->path()) return CGRectMake(-1, -1, -1, -1);
    return mask->path()->boundingBox();
}

void expectRect(CGRect actual, CGRect expected) {
    EXPECT_DOUBLE_EQ(actual.origin.x, expected.origin.x);
    EXPECT_DOUBLE_EQ(actual.origin.y, expected.origin.y);
    EXPECT_DOUBLE_EQ(actual.size.width, expected.size.width);
    EXPECT_DOUBLE_EQ(actual.size.height, expected.size.height);
}

// The mask image shows in the share of the view that the progress covers,
// growing from the direction's edge; the view's own images are the bundle's.
TEST_F(PlatformTest, AnImageProgressViewRevealsItsShareFromTheDirectionsEdge) {
    struct Case {
        unsigned direction;
        const char* edge;
        CGRect revealed;  // a 200 × 100 view at progress 0.25
    };
    const Case cases[] = {
        {0, "top", CGRectMake(0, 0, 200, 25)},
        {1, "bottom", CGRectMake(0, 75, 200, 25)},
        {2, "left", CGRectMake(0, 0, 50, 100)},
        {3, "right", CGRectMake(150, 0, 50, 100)},
        {7, "any other: right", CGRectMake(150, 0, 50, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        ZUNImageProgressView view(CGRectMake(10, 10, 200, 100));
        view.setDirection(c.direction);
        view.setProgress(0.25);
        expectRect(view.revealedRect(), c.revealed);
        expectRect(imageProgressShown(view), c.revealed);
    }
    ZUNImageProgressView view(CGRectMake(0, 0, 200, 100));
    EXPECT_EQ(view.direction(), 2u);
    EXPECT_EQ(view.bgImage(), UIImage::imageNamed("aa"));
    EXPECT_EQ(view.maskImage(), UIImage::imageNamed("bb"));
    EXPECT_EQ(view.imageView()->image(), view.bgImage());
    EXPECT_EQ(view.maskView()->image(), view.maskImage());
}

TEST_F(PlatformTest, AnImageProgressViewClampsItsProgressAndHidesTheMaskAtZero) {
    ZUNImageProgressView view(CGRectMake(0, 0, 200, 100));
    struct Case {
        double set;
        double stored;
        CGRect shown;
    };
    const Case cases[] = {
        {1.5, 1, CGRectMake(0, 0, 200, 100)},
        {-0.2, 0, CGRectMake(0, 0, 0, 100)},
        {0, 0, CGRectMake(0, 0, 0, 100)},
        {1, 1, CGRectMake(0, 0, 200, 100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        view.setProgress(c.set);
        EXPECT_DOUBLE_EQ(view.progress(), c.stored);
        const CGRect shown = imageProgressShown(view);
        expectRect(shown, c.shown);
        if (c.stored == 0) EXPECT_EQ(shown.size.width * shown.size.height, 0) << "nothing of the mask image shows";
    }
    // A new direction shows at the next progress change, not at once.
    view.setProgress(0.5);
    view.setDirection(0);
    expectRect(imageProgressShown(view), CGRectMake(0, 0, 100, 100));
    view.setProgress(0.5);
    expectRect(imageProgressShown(view), CGRectMake(0, 0, 200, 50));
}

}  // namespace
