#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../../General/Media/MediaTestSupport.h"
#include "General/Media/ZUNImageZoomTransition.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/Model/ZUNWebImageModelBrowsable.h"
#include "Sections/Shared/Media/View/ZUNImageZoomTansitionAnimator.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCell.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

namespace {

using Animator = ZUNImageZoomTansitionAnimator;

// A thumbnail grid in miniature: one thumbnail frame per photo (window
// coordinates), with every optional answer settable.
class ZoomSource : public NSObject, public ZUNImageZoomTransitionSource {
public:
    std::shared_ptr<UIImage> image = mediaTestImage(40, 30);
    std::vector<CGRect> frames;
    std::shared_ptr<UIImage> contextImage = mediaTestImage(40, 30);
    std::shared_ptr<UIView> placeholderSuperview;
    std::optional<double> cornerRadius;
    std::optional<double> cornerRadiusForContext;
    std::optional<bool> takeWindowSnapshot;
    std::shared_ptr<UIView> view;
    std::shared_ptr<UIView> viewForContext;
    std::vector<long> askedIndexes;

    std::shared_ptr<UIImage> imageZoomTransitionSourceImage() override { return image; }
    CGRect imageZoomTransitionSourceImageFrame() override { return frames.at(0); }
    CGRect imageZoomTransitionSourceImageFrameForContext(const Json& context) override {
        long index = context.at(ZUNPhotoBrowserViewControllerZoomTransitionIndexKey).get<long>();
        askedIndexes.push_back(index);
        return frames.at(static_cast<std::size_t>(index));
    }
    std::shared_ptr<UIImage> imageZoomTransitionSourceImageForContext(const Json&) override { return contextImage; }
    std::shared_ptr<UIColor> imageZoomTransitionSourcePlaceholderColor() override { return UIColor::whiteColor(); }
    std::shared_ptr<UIView> imageZoomTransitionSourcePlaceholderSuperview() override { return placeholderSuperview; }
    std::optional<double> imageZoomTransitionSourceCornerRadius() override { return cornerRadius; }
    std::optional<double> imageZoomTransitionSourceCornerRadiusForContext(const Json&) override {
        return cornerRadiusForContext;
    }
    std::optional<bool> imageZoomTransitionSourceTakeWindowSnapshot() override { return takeWindowSnapshot; }
    std::shared_ptr<UIView> imageZoomTransitionSourceView() override { return view; }
    std::shared_ptr<UIView> imageZoomTransitionSourceViewForContext(const Json&) override { return viewForContext; }
};

template <typename T>
std::vector<std::shared_ptr<T>> subviewsOfKind(const std::shared_ptr<UIView>& parent) {
    std::vector<std::shared_ptr<T>> found;
    if (!parent) return found;
    for (const auto& view : parent->subviews()) {
        if (auto kind = std::dynamic_pointer_cast<T>(view)) found.push_back(kind);
    }
    return found;
}

class ZoomTransition : public PlatformTest {
protected:
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZoomSource> source = std::make_shared<ZoomSource>();

    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        runUntilIdle();
        // Five thumbnails in a row near the top; the fifth scrolled far below the screen.
        source->frames = {CGRectMake(10, 100, 40, 30), CGRectMake(60, 100, 40, 30), CGRectMake(110, 100, 40, 30),
                          CGRectMake(160, 100, 40, 30), CGRectMake(100, 1000, 50, 50)};
    }

    std::shared_ptr<ZUNPhotoBrowserViewController> browser(std::size_t count = 5, long start = 0) {
        ZUNPhotoBrowserViewController::Photos list;
        for (std::size_t i = 0; i < count; ++i) {
            auto model = std::make_shared<ZUNWebImageModel>();
            model->image = mediaTestImage(300 + i, 200);
            list.push_back(ZUNWebImageModelBrowsable::initWithModel(model));
        }
        return ZUNPhotoBrowserViewController::initWithPhotos(list, start);
    }

    // The view the running presentation or dismissal happens in.
    std::shared_ptr<UIView> container() const { return window->subviews().back(); }

    std::shared_ptr<ZUNPhotoBrowserViewController> presentAndSettle(long start = 0) {
        auto shown = browser(5, start);
        shown->presentedWithImageZoomTransitionFromViewController(root, source);
        advance(0.6);
        runUntilIdle();
        EXPECT_EQ(root->presentedViewController(), shown);
        return shown;
    }

    static void tap(const std::shared_ptr<ZUNPhotoBrowserViewController>& shown) {
        auto recognizer = std::make_shared<UITapGestureRecognizer>();
        recognizer->setState(UIGestureRecognizerStateEnded);
        shown->tapGestureRecogized(recognizer);
    }
};

TEST_F(ZoomTransition, SegmentAndRectangleCrossings) {
    struct Case {
        const char* name;
        CGPoint a1, b1, a2, b2;
        double expected;
    };
    const Case cases[] = {
        {"crossing at a quarter", {0, 0}, {4, 0}, {1, -1}, {1, 1}, 0.25},
        {"vertical first segment", {0, 0}, {0, 10}, {-1, 5}, {1, 5}, 0.5},
        {"parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, -1},
        {"zero-length first", {1, 1}, {1, 1}, {0, 0}, {2, 2}, -1},
        {"zero-length second", {0, 0}, {2, 2}, {1, 1}, {1, 1}, -1},
        {"would meet beyond the end", {0, 0}, {1, 0}, {2, -1}, {2, 1}, -1},
        {"second misses", {0, 0}, {4, 0}, {1, 1}, {1, 3}, -1},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(Animator::intersectionInterpolationOfLineSegmentA1(c.a1, c.b1, c.a2, c.b2), c.expected)
            << c.name;
    }

    const CGRect screen = CGRectMake(0, 0, 375, 667);
    EXPECT_DOUBLE_EQ(Animator::intersectionInterpolationOfLineSegmentOrigin1({100, 100}, {200, 200}, screen), -1)
        << "inside all the way";
    EXPECT_DOUBLE_EQ(Animator::intersectionInterpolationOfLineSegmentOrigin1({100, 567}, {100, 767}, screen), 0.5)
        << "leaves through the bottom";

    EXPECT_EQ(
        Animator::closestLinearInterpolationOfRect1(CGRectMake(10, 10, 50, 50), CGRectMake(100, 100, 20, 20), screen),
        CGRectMake(10, 10, 50, 50))
        << "no corner crosses: the first rectangle itself";
    // Heading down to a thumbnail far below: it stops where its top edge has just left the screen.
    CGRect stop = Animator::closestLinearInterpolationOfRect1(CGRectMake(100, 100, 100, 100),
                                                              CGRectMake(100, 1000, 50, 50), screen);
    EXPECT_NEAR(stop.origin.x, 100, 1e-9);
    EXPECT_NEAR(stop.origin.y, 667, 1e-9);
    EXPECT_NEAR(stop.size.width, 68.5, 1e-9);
    EXPECT_NEAR(stop.size.height, 68.5, 1e-9);
}

TEST_F(ZoomTransition, DelegateOffersTheAnimatorOnlyBetweenAdoptingEnds) {
    auto animator = std::make_shared<Animator>();
    auto viewer = browser(1);
    auto plain = std::make_shared<UIViewController>();
    EXPECT_FALSE(animator->animationControllerForPresentedController(viewer, root, root)) << "no source";
    animator->source = source;
    EXPECT_FALSE(animator->animationControllerForPresentedController(plain, root, root)) << "not a destination";
    EXPECT_EQ(animator->animationControllerForPresentedController(viewer, root, root), animator);
    EXPECT_TRUE(animator->forward);
    EXPECT_DOUBLE_EQ(animator->transitionDuration(nullptr), 0.5);
    EXPECT_EQ(animator->animationControllerForDismissedController(viewer), animator);
    EXPECT_FALSE(animator->forward);
    EXPECT_DOUBLE_EQ(animator->transitionDuration(nullptr), 0.35);

    auto notASource = std::make_shared<NSObject>();
    animator->source = notASource;
    EXPECT_FALSE(animator->animationControllerForPresentedController(viewer, root, root));
    notASource.reset();
    EXPECT_FALSE(animator->animationControllerForDismissedController(viewer)) << "source gone: the default dismissal";
}

TEST_F(ZoomTransition, PresentationFliesTheThumbnailIntoPlace) {
    source->view = std::make_shared<UIView>(CGRectMake(10, 100, 40, 30));
    source->view->setHidden(true);
    source->cornerRadius = 6;
    auto shown = browser();
    bool completed = false;
    shown->presentedWithImageZoomTransitionFromViewController(root, source, [&] { completed = true; });
    ASSERT_TRUE(shown->referencedTransitionDelegate());
    EXPECT_EQ(shown->modalPresentationStyle(), UIModalPresentationCustom);
    EXPECT_EQ(shown->viewingMode(), ZUNPhotoBrowserViewingModeFullScreen);
    EXPECT_TRUE(shown->showPageNumber);
    EXPECT_FALSE(shown->showBlurBackground);

    // Under way: the key window's picture, the placeholder, the backdrop and the flying image, in that order.
    auto stage = container();
    ASSERT_EQ(stage->subviews().size(), 4u);
    EXPECT_EQ(stage->subviews()[0]->frame(), window->bounds()) << "the window's picture";
    EXPECT_EQ(stage->subviews()[1]->frame(), CGRectMake(10, 100, 40, 30)) << "the placeholder on the thumbnail";
    EXPECT_EQ(stage->subviews()[2]->alpha(), 1) << "the backdrop fading in";
    auto flying = std::dynamic_pointer_cast<UIImageView>(stage->subviews()[3]);
    ASSERT_TRUE(flying);
    EXPECT_EQ(flying->image(), source->image);
    EXPECT_EQ(flying->contentMode(), UIViewContentModeScaleAspectFit);
    EXPECT_EQ(flying->frame(), shown->imageZoomTransitionDestinationImageFrameForImage(source->image))
        << "heading for the aspect fit on the screen";
    EXPECT_TRUE(flying->layer()->animationForKey("cornerRadius")) << "corners straighten as it flies";
    EXPECT_FALSE(shown->view()->superview()) << "the browser shows once the backdrop is in";

    advance(0.6);
    runUntilIdle();
    EXPECT_TRUE(completed);
    EXPECT_EQ(root->presentedViewController(), shown);
    ASSERT_EQ(stage->subviews().size(), 1u) << "nothing of the flight is left";
    EXPECT_EQ(stage->subviews()[0], shown->view());
    EXPECT_TRUE(source->view->isHidden()) << "the thumbnail view's own hidden flag is put back";
    EXPECT_TRUE(root->view()->window()) << "the presenter stays under the browser";
}

TEST_F(ZoomTransition, PresentationVariants) {
    struct Case {
        const char* name;
        std::optional<bool> takeWindowSnapshot;
        bool hasImage;
        std::optional<double> cornerRadius;
        std::size_t viewsUnderWay;  // in the container while it runs
        bool cornerAnimation;
    };
    const Case cases[] = {
        {"snapshot not implemented", std::nullopt, true, std::nullopt, 4, false},
        {"snapshot refused", false, true, 0.0, 3, false},
        {"no image: only the backdrop", false, false, 5.0, 1, false},
        {"negative radius", false, true, -2.0, 3, false},
    };
    for (const auto& c : cases) {
        source->takeWindowSnapshot = c.takeWindowSnapshot;
        source->image = c.hasImage ? mediaTestImage(40, 30) : nullptr;
        source->cornerRadius = c.cornerRadius;
        auto shown = browser(2);
        shown->presentedWithImageZoomTransitionFromViewController(root, source);
        auto stage = container();
        EXPECT_EQ(stage->subviews().size(), c.viewsUnderWay) << c.name;
        auto flying = std::dynamic_pointer_cast<UIImageView>(stage->subviews().back());
        EXPECT_EQ(flying != nullptr, c.hasImage) << c.name;
        if (flying) {
            EXPECT_EQ(flying->layer()->animationForKey("cornerRadius") != nullptr, c.cornerAnimation) << c.name;
        }
        advance(0.6);
        runUntilIdle();
        EXPECT_EQ(root->presentedViewController(), shown) << c.name;
        EXPECT_EQ(stage->subviews().size(), 1u) << c.name;
        root->dismissViewControllerAnimated(false, nullptr);
        runUntilIdle();
        ASSERT_FALSE(root->presentedViewController()) << c.name;
    }
}

TEST_F(ZoomTransition, PagesShowTheThumbnailWhileLoading) {
    auto loading = std::make_shared<ZUNWebImageModel>();
    loading->icon = "http://127.0.0.1:9/never.png";  // a port nothing listens on
    auto shown = ZUNPhotoBrowserViewController::initWithPhotos({ZUNWebImageModelBrowsable::initWithModel(loading)}, 0);
    shown->presentedWithImageZoomTransitionFromViewController(root, source);
    advance(0.6);
    runUntilIdle();
    shown->view()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<ZUNPhotoBrowserCollectionViewCell>(
        shown->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->browserView()->image(), source->contextImage);
}

TEST_F(ZoomTransition, TapFliesThePhotoOnScreenBackToItsThumbnail) {
    source->cornerRadiusForContext = 4;
    auto shown = presentAndSettle(0);
    shown->scrollToIndex(2, false);
    shown->view()->layoutIfNeeded();
    std::vector<std::string> calls;
    shown->willExitByTapped = [&] { calls.push_back("will"); };
    shown->didExitByTapped = [&] { calls.push_back("did"); };
    tap(shown);
    EXPECT_EQ(calls, std::vector<std::string>{"will"});
    runUntilIdle();  // the dismissal starts on the next turn

    auto stage = container();
    EXPECT_EQ(source->askedIndexes, std::vector<long>{2}) << "the thumbnail of the photo now on screen";
    EXPECT_FALSE(shown->view()->superview()) << "the viewer leaves at once";
    auto flying = subviewsOfKind<UIImageView>(stage);
    ASSERT_EQ(flying.size(), 1u);
    EXPECT_EQ(flying[0]->frame(), CGRectMake(110, 100, 40, 30)) << "lands on the third thumbnail";
    EXPECT_EQ(flying[0]->contentMode(), UIViewContentModeScaleToFill);
    EXPECT_TRUE(flying[0]->layer()->animationForKey("cornerRadius"));

    advance(0.4);
    runUntilIdle();
    EXPECT_EQ(calls, (std::vector<std::string>{"will", "did"}));
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_FALSE(stage->superview()) << "the transition's container is gone";
}

TEST_F(ZoomTransition, DismissalTowardsAThumbnailOffScreenStopsAtTheEdge) {
    auto shown = presentAndSettle(4);
    const CGRect from = shown->imageZoomTransitionDestinationImageFrame();
    tap(shown);
    runUntilIdle();
    auto flying = subviewsOfKind<UIImageView>(container());
    ASSERT_EQ(flying.size(), 1u);
    const CGRect expected = Animator::closestLinearInterpolationOfRect1(from, source->frames[4], window->bounds());
    const CGRect frame = flying[0]->frame();
    EXPECT_NEAR(frame.origin.x, expected.origin.x, 1e-6);
    EXPECT_NEAR(frame.origin.y, expected.origin.y, 1e-6);
    EXPECT_NEAR(frame.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(frame.size.height, expected.size.height, 1e-6);
    EXPECT_LT(expected.origin.y, 1000) << "never reaches the off-screen frame";
    EXPECT_GE(expected.origin.y, 667 - 1e-9) << "but has left the screen";
}

TEST_F(ZoomTransition, DismissalWithoutImagesOrWithASourceView) {
    // The thumbnail's image is gone: no flight, only the backdrop fades.
    source->contextImage = nullptr;
    auto shown = presentAndSettle(1);
    tap(shown);
    runUntilIdle();
    EXPECT_TRUE(subviewsOfKind<UIImageView>(container()).empty());
    EXPECT_EQ(container()->subviews().size(), 1u) << "the backdrop";
    advance(0.4);
    runUntilIdle();
    EXPECT_FALSE(root->presentedViewController());

    // A source view: the flight cross-fades into its picture, the view hidden meanwhile.
    source->contextImage = mediaTestImage(40, 30);
    source->viewForContext = std::make_shared<UIView>(CGRectMake(60, 100, 40, 30));
    root->view()->addSubview(source->viewForContext);
    shown = presentAndSettle(1);
    tap(shown);
    runUntilIdle();
    EXPECT_TRUE(source->viewForContext->isHidden());
    std::shared_ptr<UIView> wrapper;
    for (const auto& view : container()->subviews()) {
        if (view->subviews().size() == 2) wrapper = view;
    }
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(wrapper->frame(), CGRectMake(60, 100, 40, 30));
    EXPECT_EQ(wrapper->subviews()[0]->alpha(), 0) << "the image fades out";
    EXPECT_EQ(wrapper->subviews()[1]->alpha(), 1) << "the picture of the thumbnail fades in";
    advance(0.4);
    runUntilIdle();
    EXPECT_FALSE(source->viewForContext->isHidden());
    EXPECT_FALSE(wrapper->superview());
}

TEST_F(ZoomTransition, SourceGoneMeansThePlainDismissal) {
    auto shown = presentAndSettle(0);
    source.reset();
    bool done = false;
    shown->didExitByTapped = [&] { done = true; };
    tap(shown);
    runUntilIdle();
    EXPECT_TRUE(subviewsOfKind<UIImageView>(container()).empty());
    advance(0.5);
    runUntilIdle();
    EXPECT_TRUE(done);
    EXPECT_FALSE(root->presentedViewController());
}

}  // namespace
