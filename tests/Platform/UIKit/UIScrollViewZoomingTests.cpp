/*
 * Checks how a scroll view with bounds of 100 by 200 zooms a 50 by 100 content view: limits on the
 * scale, the offset that goes with it, and when the end of a zoom is reported. The recorder
 * supplies the view to zoom and notes the calls; SetUp makes it the delegate after giving it that
 * view.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UIScrollView.h"
#include "PlatformTest.h"

namespace {

class ZoomRecorder : public UIScrollViewDelegate {
public:
    // Must be the same object that SetUp adds to the scroll view.
    std::shared_ptr<UIView> content;
    int didZoom = 0;
    std::vector<double> ended;
    std::shared_ptr<UIView> viewForZoomingInScrollView(UIScrollView&) override { return content; }
    void scrollViewDidZoom(UIScrollView&) override { ++didZoom; }
    void scrollViewDidEndZooming(UIScrollView&, UIView*, double scale) override { ended.push_back(scale); }
};

class UIScrollViewZooming : public PlatformTest {
protected:
    std::shared_ptr<UIScrollView> scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, 100, 200));
    std::shared_ptr<ZoomRecorder> recorder = std::make_shared<ZoomRecorder>();
    void SetUp() override {
        PlatformTest::SetUp();
        recorder->content = std::make_shared<UIView>(CGRectMake(0, 0, 50, 100));
        scroll->addSubview(recorder->content);
        scroll->setContentSize(CGSizeMake(50, 100));
        scroll->setDelegate(recorder);
        scroll->setMinimumZoomScale(0.5);
        scroll->setMaximumZoomScale(4);
    }
};

TEST_F(UIScrollViewZooming, ScaleIsLimitedAndSizesTheContent) {
    struct Case {
        // 10 and 0.1 lie outside the limits and become 4 and 0.5. Going back to 1 last shows that
        // sizes follow from the unscaled size and don't build up from step to step.
        double asked, scale;
    } cases[] = {{2, 2}, {10, 4}, {0.1, 0.5}, {1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        scroll->setZoomScale(c.asked);
        EXPECT_DOUBLE_EQ(scroll->zoomScale(), c.scale);
        EXPECT_EQ(scroll->contentSize(), CGSizeMake(50 * c.scale, 100 * c.scale));
        EXPECT_EQ(recorder->content->frame(), CGRectMake(0, 0, 50 * c.scale, 100 * c.scale));
        // The frame grows while the bounds stay: the view is scaled, not resized.
        EXPECT_EQ(recorder->content->bounds().size, CGSizeMake(50, 100));
    }
    EXPECT_EQ(recorder->didZoom, 4);
    EXPECT_TRUE(recorder->ended.empty()) << "only animated zooms and pinches end";
}

TEST_F(UIScrollViewZooming, ZoomToRectCentresTheRectangle) {
    // A 25 × 50 rectangle around (30, 60) fills the 100 × 200 bounds at scale 4.
    scroll->zoomToRect(CGRectMake(17.5, 35, 25, 50), true);
    EXPECT_DOUBLE_EQ(scroll->zoomScale(), 4);
    // The centre lands at (120, 240) in scaled content; taking off half the bounds gives (70,
    // 140).
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(30 * 4 - 50, 60 * 4 - 100));
    EXPECT_TRUE(recorder->ended.empty());
    // The scale has its final value at once, but the end is reported only when the animation is
    // over.
    advance(0.3);
    EXPECT_EQ(recorder->ended, std::vector<double>{4});
    // Near an edge the offset stays in the resting range.
    scroll->zoomToRect(CGRectMake(0, 0, 25, 50), false);
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
}

TEST_F(UIScrollViewZooming, PinchKeepsItsAnchorAndReportsItsEnd) {
    scroll->setZoomScale(2);
    scroll->platformBeginPinch();
    EXPECT_TRUE(scroll->isZooming());
    // The content point (25, 50) is at (50, 100) on screen at scale 2, offset 0.
    scroll->setContentOffset(CGPointZero);
    scroll->platformPinchTo(3, CGPointMake(25, 50));
    // The anchor is given in unscaled content points. At scale 3 it lies at (75, 150), so offset
    // (25, 50) keeps it at (50, 100) on screen.
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(25 * 3 - 50, 50 * 3 - 100));
    scroll->platformEndPinch();
    EXPECT_FALSE(scroll->isZooming());
    // Holds just the pinch's scale: the setZoomScale(2) before it reported no end.
    EXPECT_EQ(recorder->ended, std::vector<double>{3});
}

}  // namespace
