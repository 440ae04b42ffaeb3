#include <gtest/gtest.h>

#include "../../../General/Media/MediaTestSupport.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Sections/Shared/Media/View/ZUNUIImageScrollView.h"

// Tilt-panning of the browser's photo view (wide photos, expanded).
namespace {

void tiltPhoneForPhotoView(double rate) {
    PlatformMotion::Motion motion;
    motion.rotationRate.y = rate;
    PlatformMotion::setMotion(motion);
}

class PhotoViewTilt : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
    std::shared_ptr<ZUNPhotoBrowserView> view = ZUNPhotoBrowserView::initWithFrame(CGRectMake(0, 0, 320, 568));
    void SetUp() override {
        PlatformTest::SetUp();
        UIApplication::sharedApplication()->simulateBecomeActive();
        window->makeKeyAndVisible();
        window->addSubview(view);
    }
    void expand() {
        view->setExpandingState(true, CGPointMake(500, 300), true);
        advance(0.35);
        runUntilIdle();
    }
};

TEST_F(PhotoViewTilt, WidePhotosPanWhileExpandedAndActive) {
    view->setImage(mediaTestImage(1000, 600));
    tiltPhoneForPhotoView(-0.2);
    expand();
    ASSERT_TRUE(view->expandingState());
    ASSERT_NEAR(view->scrollView()->zoomScale(), 568.0 / 600, 1e-6);
    EXPECT_TRUE(view->motionManager()->isDeviceMotionActive()) << "started when the zoom ended";
    const auto& bar = view->motionScrollIndicator().bar();
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->isHidden());
    EXPECT_EQ(bar->frame(), CGRectMake(16, 566, 288, 2)) << "at the bottom, 5% in, 90% long";

    const double start = view->scrollView()->contentOffset().x;
    advance(0.5);
    runUntilIdle();
    const double moved = view->scrollView()->contentOffset().x;
    EXPECT_GT(moved, start);
    const double content = view->scrollView()->contentSize().width;
    EXPECT_LT(moved, content - 320) << "not at the end yet";
    EXPECT_NEAR(view->motionScrollIndicator().thumb()->frame().origin.x, 288 * moved / content, 1e-6);
    EXPECT_NEAR(view->motionScrollIndicator().thumb()->frame().size.width, 288 * 320 / content, 1e-6);

    // Inactive (a call, the background): the pan waits; active again, it goes on.
    UIApplication::sharedApplication()->simulateResignActive();
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(view->scrollView()->contentOffset().x, moved);
    UIApplication::sharedApplication()->simulateBecomeActive();
    advance(0.5);
    runUntilIdle();
    EXPECT_GT(view->scrollView()->contentOffset().x, moved);

    // Collapsing ends it and pauses the shared link.
    view->setExpandingState(false, false);
    EXPECT_FALSE(view->motionManager()->isDeviceMotionActive());
    EXPECT_TRUE(bar->isHidden());
    EXPECT_FALSE(ZUNPhotoBrowserView::imageBrowserViewsWithMotion().contains(view.get()));
    EXPECT_TRUE(ZUNPhotoBrowserView::imageBrowserViewsWithMotion().sharedDisplayLink()->isPaused());

    // The image scroll views have a group of their own.
    view->setExpandingState(true, CGPointMake(500, 300), true);
    advance(0.35);
    runUntilIdle();
    EXPECT_TRUE(ZUNPhotoBrowserView::imageBrowserViewsWithMotion().contains(view.get()));
    EXPECT_FALSE(ZUNUIImageScrollView::imageScrollViewsWithMotion().contains(view.get()));
}

TEST_F(PhotoViewTilt, OnlyWidePhotosWithSensorsMove) {
    struct Case {
        const char* name;
        std::size_t width, height;
        bool sensors;
        bool pans;
        bool barShows;
    } cases[] = {
        {"0.6 high: pans", 1000, 600, true, true, true},
        {"0.7 high: zooms to the maximum, no pan", 1000, 700, true, false, false},
        {"no motion sensors: stays put, the bar still shows", 1000, 600, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlatformMotion::setAvailable(c.sensors);
        view->prepareForReuse();
        view->setImage(mediaTestImage(c.width, c.height));
        tiltPhoneForPhotoView(-2);
        expand();
        const double start = view->scrollView()->contentOffset().x;
        advance(0.5);
        runUntilIdle();
        EXPECT_EQ(view->scrollView()->contentOffset().x > start, c.pans);
        const auto& bar = view->motionScrollIndicator().bar();
        EXPECT_EQ(bar && !bar->isHidden(), c.barShows);
    }
    // A view that goes away leaves the group.
    PlatformMotion::setAvailable(true);
    const ZUNTiltPanningView* address = view.get();
    window->removeFromSuperview();
    view->removeFromSuperview();
    view.reset();
    EXPECT_FALSE(ZUNPhotoBrowserView::imageBrowserViewsWithMotion().contains(address));
}

}  // namespace
