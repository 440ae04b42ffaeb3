#include <gtest/gtest.h>

#include "../../../General/Media/MediaTestSupport.h"
#include "General/Media/ZUNAvoidFilePickerResizeImageView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreMotion/CMMotionManager.h"
#include "Platform/CoreMotion/PlatformMotion.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/View/ZUNTiltPanning.h"
#include "Sections/Shared/Media/View/ZUNUIImageScrollView.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoPreviewViewController.h"

namespace {

// Tilting the phone about its y axis (radians a second; negative pans right).
void tilt(double rate) {
    PlatformMotion::Motion motion;
    motion.rotationRate.y = rate;
    PlatformMotion::setMotion(motion);
}

class TiltFixture : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
    void SetUp() override {
        PlatformTest::SetUp();
        UIApplication::sharedApplication()->simulateBecomeActive();
        window->makeKeyAndVisible();
    }
};

class ImageScrollView : public TiltFixture {
protected:
    std::shared_ptr<ZUNUIImageScrollView> view = ZUNUIImageScrollView::initWithFrame(CGRectMake(0, 0, 320, 568));
    void SetUp() override {
        TiltFixture::SetUp();
        window->addSubview(view);
    }
    void doubleTap(CGPoint point) {
        PlatformTouchSimulator touches(window);
        touches.tap(point);
        touches.tap(point);
        runUntilIdle();
    }
    static bool fades(const UIView& view) { return bool(view.layer()->animationForKey(kCATransition)); }
};

TEST_F(ImageScrollView, FitsTheImageAndDoubleTapsExpandToFillAndBack) {
    view->setImageWithURL(std::nullopt, mediaTestImage(100, 100), nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNAvoidFilePickerResizeImageView>(view->imageView()));
    EXPECT_DOUBLE_EQ(view->zoomScale(), 3.2);
    EXPECT_DOUBLE_EQ(view->savedNormalScale(), 3.2);
    EXPECT_DOUBLE_EQ(view->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(view->maximumZoomScale(), 5.68);
    EXPECT_EQ(view->contentSize(), CGSizeMake(320, 320));
    EXPECT_EQ(view->imageView()->frame(), CGRectMake(0, 124, 320, 320)) << "centred";

    int singles = 0, doubles = 0, changes = 0;
    view->singleTapBlock = [&] { ++singles; };
    view->doubleTapBlock = [&] { ++doubles; };
    view->statusChangedBlock = [&] { ++changes; };
    doubleTap(CGPointMake(160, 284));
    EXPECT_EQ(view->status(), ZUNUIImageScrollView::StatusExpanded);
    EXPECT_NEAR(view->zoomScale(), 5.68, 1e-5) << "every image expands to the fill scale";
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(changes, 1);
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(singles, 0) << "a double tap runs only the double-tap path";

    doubleTap(CGPointMake(160, 284));
    EXPECT_EQ(view->status(), ZUNUIImageScrollView::StatusNormal);
    EXPECT_NEAR(view->zoomScale(), 3.2, 1e-5);
    advance(0.5);
    PlatformTouchSimulator(window).tap(CGPointMake(160, 284));
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(singles, 1) << "once the double tap has failed";
    view->setSingleTapEanble(false);
    PlatformTouchSimulator(window).tap(CGPointMake(160, 284));
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(singles, 1);

    // A pinch while expanded returns to normal and is the scale a collapse comes back to.
    view->setStatus(ZUNUIImageScrollView::StatusExpanded, false);
    view->platformBeginPinch();
    view->platformPinchTo(2, CGPointMake(50, 50));
    view->platformEndPinch();
    EXPECT_EQ(view->status(), ZUNUIImageScrollView::StatusNormal);
    EXPECT_DOUBLE_EQ(view->savedNormalScale(), 2);
    view->setStatus(ZUNUIImageScrollView::StatusExpanded, CGPointMake(50, 50), false);
    view->setStatus(ZUNUIImageScrollView::StatusNormal, CGPointMake(50, 50), false);
    EXPECT_NEAR(view->zoomScale(), 2, 1e-5);

    // The lower bound of the maximum, then reuse.
    view->setMaxImageZoomScale(8);
    EXPECT_DOUBLE_EQ(view->maximumZoomScale(), 8);
    view->prepareForReuse();
    EXPECT_FALSE(view->image());
    EXPECT_FALSE(view->imageView()->image());
    EXPECT_EQ(view->contentSize(), CGSizeZero);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 1);
    EXPECT_DOUBLE_EQ(view->savedNormalScale(), 1);
}

TEST_F(ImageScrollView, LongPressReportsEveryStateWithItsPlace) {
    std::vector<UIGestureRecognizerState> states;
    std::vector<CGPoint> places;
    view->longPressGestureBlock = [&](UIGestureRecognizerState state, CGPoint point) {
        states.push_back(state);
        places.push_back(point);
    };
    PlatformTouchSimulator touches(window);
    touches.down(CGPointMake(100, 200));
    advance(0.6);
    runUntilIdle();
    touches.up();
    runUntilIdle();
    EXPECT_EQ(states,
              (std::vector<UIGestureRecognizerState>{UIGestureRecognizerStateBegan, UIGestureRecognizerStateEnded}));
    ASSERT_FALSE(places.empty());
    EXPECT_EQ(places.front(), CGPointMake(100, 200));
}

TEST_F(ImageScrollView, RemoteImagesFadeInUnlessTheyComeFromMemory) {
    FakeHTTPServer server;
    server.route("GET", "/photo.png", mediaTestAnswer(mediaTestPNG(64, 32)));
    const auto url = NSURL::URLWithString(server.URL("/photo.png"));
    const auto placeholder = mediaTestImage(10, 10);
    std::vector<std::shared_ptr<UIImage>> done;
    view->setImageWithURL(url, placeholder, [&](const std::shared_ptr<UIImage>& image) { done.push_back(image); });
    EXPECT_EQ(view->image(), placeholder) << "the placeholder, fitted, while it loads";
    EXPECT_DOUBLE_EQ(view->zoomScale(), 32);
    ASSERT_TRUE(runUntil([&] { return done.size() == 1; }));
    ASSERT_TRUE(done[0]);
    EXPECT_EQ(view->image(), done[0]);
    EXPECT_DOUBLE_EQ(view->zoomScale(), 5) << "the loaded image fitted";
    EXPECT_TRUE(fades(*view)) << "from the network";

    view->layer()->removeAllAnimations();
    view->setImageWithURL(url, placeholder, [&](const std::shared_ptr<UIImage>& image) { done.push_back(image); });
    ASSERT_TRUE(runUntil([&] { return done.size() == 2; }));
    EXPECT_FALSE(fades(*view)) << "from memory";

    // Behind the default placeholder: shown centred at its own size; image and zoom wait for the load.
    auto other = ZUNUIImageScrollView::initWithFrame(CGRectMake(0, 0, 320, 568));
    window->addSubview(other);
    server.route("GET", "/other.png", mediaTestAnswer(mediaTestPNG(80, 40)));
    bool loaded = false;
    other->setImageWithDefaultPlaceholderWithURL(
        NSURL::URLWithString(server.URL("/other.png")), [&](const std::shared_ptr<UIImage>&) { loaded = true; }, 1, 0);
    EXPECT_FALSE(other->image());
    EXPECT_EQ(other->imageView()->contentMode(), UIViewContentModeCenter);
    EXPECT_EQ(other->imageView()->bounds().size, zun_defaultPlaceholderImage(0, 1)->size());
    ASSERT_TRUE(runUntil([&] { return loaded; }));
    ASSERT_TRUE(other->image());
    EXPECT_EQ(other->image()->size(), CGSizeMake(80, 40));
    EXPECT_EQ(other->imageView()->contentMode(), UIViewContentModeScaleToFill);
    EXPECT_DOUBLE_EQ(other->zoomScale(), 4);
    EXPECT_TRUE(fades(*other));
}

TEST_F(ImageScrollView, TiltPansOnlyWhenAskedAndExpanded) {
    view->setImageWithURL(std::nullopt, mediaTestImage(1000, 600), nullptr);
    tilt(-2);
    view->setStatus(ZUNUIImageScrollView::StatusExpanded, false);
    ASSERT_NEAR(view->zoomScale(), 568.0 / 600, 1e-6);
    const double start = view->contentOffset().x;
    advance(1);
    runUntilIdle();
    EXPECT_EQ(view->contentOffset().x, start) << "without scrollWithGravityWhenExpanded it never pans";
    EXPECT_FALSE(view->motionManager()->isDeviceMotionActive());

    view->setScrollWithGravityWhenExpanded(true);
    EXPECT_TRUE(view->motionManager()->isDeviceMotionActive()) << "switched on while expanded: at once";
    EXPECT_TRUE(ZUNUIImageScrollView::imageScrollViewsWithMotion().contains(view.get()));
    advance(0.5);
    runUntilIdle();
    EXPECT_GT(view->contentOffset().x, start);
    EXPECT_LE(view->contentOffset().x, view->contentSize().width - 320);
    ASSERT_TRUE(view->motionScrollIndicator().bar());
    EXPECT_FALSE(view->motionScrollIndicator().bar()->isHidden());

    view->setScrollWithGravityWhenExpanded(false);
    EXPECT_FALSE(view->motionManager()->isDeviceMotionActive());
    EXPECT_TRUE(view->motionScrollIndicator().bar()->isHidden());
    const double stopped = view->contentOffset().x;
    advance(0.5);
    runUntilIdle();
    EXPECT_EQ(view->contentOffset().x, stopped);
    EXPECT_TRUE(ZUNUIImageScrollView::imageScrollViewsWithMotion().sharedDisplayLink()->isPaused());
}

TEST(TiltPanStep, SpeedOffsetAndDamping) {
    struct Case {
        const char* name;
        double speed, rate, offset;
        double speedAfter, offsetAfter;
    } cases[] = {
        // 130 points a second gained, 2.1667 points moved, then 2% off far from the edge.
        {"a tilt from rest", 0, -1, 0, 130 * 0.98, 130.0 / 60},
        {"the other way, held at 0: at the edge it moves to", 0, 1, 0, -130 * 0.7, 0},
        // The step is limited to 4000 points a second, the stored speed is not.
        {"fast: the step is limited", 10000, 0, 100, 10000 * 0.98, 100 + 4000.0 / 60},
        // Near the right edge (the visible part reaches 98.9% of the way): cut by up to 30%.
        {"near the edge", 1000, 0, 600, 1000 * (1 - 0.3 * ((936.6667 / 946.6667) - 0.7) / 0.3), 616.6667},
        {"at the end of the content", 1000, 0, 620, 1000 * 0.7, 626.6667},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto step = ZUNTiltPanNextStep(c.speed, c.rate, c.offset, 1.0 / 60, 320, 946.6667);
        EXPECT_NEAR(step.speed, c.speedAfter, 1e-3);
        EXPECT_NEAR(step.offsetX, c.offsetAfter, 1e-3);
    }
}

class PhotoPreview : public PlatformTest {};

TEST_F(PhotoPreview, ShowsThePictureInTheMasterView) {
    const double top = ZUNStyleSheet::currentStyleSheet()->topBarHeight();
    struct Case {
        const char* name;
        bool master;
        bool image;
    } cases[] = {
        {"master and image", true, true}, {"no master: shown nowhere", false, true}, {"no image", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = std::make_shared<ZUNPhotoPreviewViewController>();
        auto master = std::make_shared<UIView>(CGRectMake(0, 0, 375, 667));
        auto picture = mediaTestImage(60, 40);
        if (c.master) screen->masterView = master;
        if (c.image) screen->image = picture;
        screen->picIndex = 3;
        screen->view();
        EXPECT_EQ(screen->title(), std::optional<std::string>("预览"));
        EXPECT_EQ(screen->view()->backgroundColor(), ZUNStyleSheet::currentStyleSheet()->colorOfBackground());
        ASSERT_TRUE(screen->imageView());
        EXPECT_EQ(screen->imageView()->frame(), CGRectMake(0, 0, 375, 667 - top));
        EXPECT_EQ(screen->imageView()->superview() == master, c.master);
        EXPECT_FALSE(screen->imageView()->superview() == screen->view());
        EXPECT_EQ(screen->imageView()->image(), c.image ? picture : nullptr);
        if (c.image) {
            EXPECT_DOUBLE_EQ(screen->imageView()->zoomScale(), 375.0 / 60);
        }
    }
}

}  // namespace
