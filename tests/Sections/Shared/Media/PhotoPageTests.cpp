#include <gtest/gtest.h>

#include "../../../General/Media/MediaTestSupport.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCell.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserCollectionViewCellSupplementaryView.h"
#include "Sections/Shared/Media/View/ZUNPhotoBrowserView.h"
#include "Support/Indicators/ShimmeringView.h"

namespace {

// An item that answers at once (immediate) or keeps its completions for the test.
class PagePhoto : public ZUNPhotoBrowsable {
public:
    std::shared_ptr<UIImage> immediate;
    bool answersAtOnce = false;
    std::vector<ImageBlock> pending;
    std::optional<ZUNSupplementaryViewClass> overlay;
    void beginShowPhotoWithCompletion(ImageBlock completion) override {
        if (answersAtOnce) {
            completion(immediate);
        } else {
            pending.push_back(std::move(completion));
        }
    }
    std::optional<ZUNSupplementaryViewClass> supplementaryViewClass() override { return overlay; }
};

class CountingOverlay : public ZUNPhotoBrowserCollectionViewCellSupplementaryView {
public:
    int added = 0;
    void didAddToContentView(const std::shared_ptr<UIView>&) override { ++added; }
};

class PhotoPage : public PlatformTest {
protected:
    std::shared_ptr<ZUNPhotoBrowserCollectionViewCell> cell =
        ZUNPhotoBrowserCollectionViewCell::initWithFrame(CGRectMake(0, 0, 320, 568));
    static bool fades(const UIView& view) { return bool(view.layer()->animationForKey(kCATransition)); }
    bool showsFailure() const {
        return !cell->loadingView()->isHidden() && !cell->retryLabel()->isHidden() &&
               !cell->retryButton()->isHidden() && !cell->loadingShimmeringView()->isShimmering();
    }
};

TEST_F(PhotoPage, PhotoOpensFittedAndZoomsWithinItsScales) {
    auto view = ZUNPhotoBrowserView::initWithFrame(CGRectMake(0, 0, 320, 568));
    view->setImage(mediaTestImage(100, 100));
    EXPECT_DOUBLE_EQ(view->scrollView()->zoomScale(), 3.2);
    EXPECT_DOUBLE_EQ(view->scrollView()->minimumZoomScale(), 1);
    EXPECT_DOUBLE_EQ(view->scrollView()->maximumZoomScale(), 5.68);
    EXPECT_EQ(view->scrollView()->contentSize(), CGSizeMake(320, 320));
    EXPECT_EQ(view->imageFrame(), CGRectMake(0, 124, 320, 320)) << "centred vertically";

    // Pinched to 2, a double tap expands to the maximum and the next one comes back to 2.
    std::vector<bool> changes;
    view->expandingStateChangedBlock = [&](bool expanded) { changes.push_back(expanded); };
    view->scrollView()->platformBeginPinch();
    view->scrollView()->platformPinchTo(2, CGPointMake(50, 50));
    view->scrollView()->platformEndPinch();
    EXPECT_DOUBLE_EQ(view->lastZoomScaleInNormalState(), 2);
    view->setExpandingState(true, CGPointMake(50, 50), false);
    EXPECT_NEAR(view->scrollView()->zoomScale(), 5.68, 1e-5);
    view->setExpandingState(false, CGPointMake(50, 50), false);
    EXPECT_NEAR(view->scrollView()->zoomScale(), 2, 1e-5);
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(PhotoPage, WidePhotosExpandToFillTheHeight) {
    struct Case {
        std::size_t width, height;
        bool motion;
        double expanded;
    } cases[] = {{1000, 600, true, 568.0 / 600}, {1000, 700, false, 1.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        auto view = ZUNPhotoBrowserView::initWithFrame(CGRectMake(0, 0, 320, 568));
        view->setImage(mediaTestImage(c.width, c.height));
        EXPECT_EQ(view->suitableForMotion(), c.motion);
        view->setExpandingState(true, false);
        EXPECT_NEAR(view->scrollView()->zoomScale(), c.expanded, 1e-5);
        EXPECT_TRUE(view->expandingState());
        view->prepareForReuse();
        EXPECT_FALSE(view->expandingState());
        EXPECT_FALSE(view->image());
    }
}

TEST_F(PhotoPage, ImageAtOnceShowsWithoutFadeAndLateImageFadesIn) {
    auto now = std::make_shared<PagePhoto>();
    now->answersAtOnce = true;
    now->immediate = mediaTestImage(10, 10);
    std::vector<std::shared_ptr<UIImage>> completed;
    cell->imageCompletedWithPhoto = [&](const std::shared_ptr<ZUNPhotoBrowsable>&,
                                        const std::shared_ptr<UIImage>& image) { completed.push_back(image); };
    cell->setPhoto(now, nullptr);
    EXPECT_EQ(cell->browserView()->image(), now->immediate);
    EXPECT_FALSE(fades(*cell->browserView()));
    EXPECT_TRUE(cell->loadingView()->isHidden());
    EXPECT_TRUE(cell->eligibleForSaving());

    cell->prepareForReuse();
    EXPECT_FALSE(cell->eligibleForSaving());
    auto later = std::make_shared<PagePhoto>();
    cell->setPhoto(later, nullptr);
    EXPECT_FALSE(cell->loadingView()->isHidden());
    EXPECT_TRUE(cell->loadingShimmeringView()->isShimmering());
    EXPECT_TRUE(cell->retryButton()->isHidden());
    auto image = mediaTestImage(12, 8);
    later->pending.at(0)(image);
    EXPECT_EQ(cell->browserView()->image(), image);
    auto fade = cell->browserView()->layer()->animationForKey(kCATransition);
    ASSERT_TRUE(fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.35);
    EXPECT_EQ(completed.size(), 2u);
}

TEST_F(PhotoPage, AReusedPageNeverShowsTheEarlierItem) {
    auto first = std::make_shared<PagePhoto>();
    auto second = std::make_shared<PagePhoto>();
    cell->setPhoto(first, nullptr);
    cell->prepareForReuse();
    cell->setPhoto(second, nullptr);
    first->pending.at(0)(mediaTestImage(5, 5));
    EXPECT_FALSE(cell->browserView()->image());
    // The same item given again also drops the first request's answer.
    cell->setPhoto(second, nullptr);
    second->pending.at(0)(mediaTestImage(6, 6));
    EXPECT_FALSE(cell->browserView()->image());
    auto image = mediaTestImage(7, 7);
    second->pending.at(1)(image);
    EXPECT_EQ(cell->browserView()->image(), image);
}

TEST_F(PhotoPage, FailureShowsRetryUnlessAPlaceholderIsOnShow) {
    auto failing = std::make_shared<PagePhoto>();
    failing->answersAtOnce = true;
    auto thumbnail = mediaTestImage(4, 4);
    cell->setPhoto(failing, thumbnail);
    EXPECT_EQ(cell->browserView()->image(), thumbnail);
    EXPECT_TRUE(cell->loadingView()->isHidden());
    EXPECT_FALSE(cell->eligibleForSaving());

    cell->prepareForReuse();
    int retries = 0;
    cell->retryBlock = [&] { ++retries; };
    cell->setPhoto(failing, nullptr);
    EXPECT_TRUE(showsFailure());
    EXPECT_EQ(cell->retryLabel()->text(), "网络不给力，请稍候");
    EXPECT_EQ(cell->retryButton()->titleForState(UIControlStateNormal), "重试");
    cell->retryButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(retries, 1);
}

TEST_F(PhotoPage, OverlayFollowsTheItemsClassAndTheViewingMode) {
    auto made = std::make_shared<int>(0);
    auto withOverlay = std::make_shared<PagePhoto>();
    withOverlay->overlay = ZUNSupplementaryViewClass{"CountingOverlay", [made] {
                                                         ++*made;
                                                         return std::make_shared<CountingOverlay>();
                                                     }};
    cell->setPhoto(withOverlay, nullptr);
    cell->setPhoto(withOverlay, nullptr);
    ASSERT_TRUE(cell->supplementaryView());
    EXPECT_EQ(*made, 1) << "the page keeps an overlay of the same class";
    EXPECT_EQ(std::dynamic_pointer_cast<CountingOverlay>(cell->supplementaryView())->added, 1);
    EXPECT_EQ(cell->supplementaryView()->superview(), cell->contentView());

    cell->setViewingMode(ZUNPhotoBrowserViewingModeDedicated);
    EXPECT_EQ(cell->supplementaryView()->alpha(), 0);
    EXPECT_EQ(cell->browserView()->blurBackgroundImageView()->alpha(), 0);
    cell->setViewingMode(ZUNPhotoBrowserViewingModeNormal);
    EXPECT_EQ(cell->supplementaryView()->alpha(), 1);
    EXPECT_EQ(cell->browserView()->blurBackgroundImageView()->alpha(), 1);

    cell->setPhoto(std::make_shared<PagePhoto>(), nullptr);
    EXPECT_FALSE(cell->supplementaryView());
}

}  // namespace
