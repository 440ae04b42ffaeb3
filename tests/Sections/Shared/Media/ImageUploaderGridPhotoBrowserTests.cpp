#include <gtest/gtest.h>

#include "../../../General/Base/UploadDisplay/ImageUploaderGridFixture.h"
#include "Platform/UIKit/UITapGestureRecognizer.h"
#include "Sections/Shared/Media/ViewController/ZUNMediaScreens.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"

// The upload grid opening the media section's photo browser, as the launch
// installs it.
namespace {

class ImageUploaderGridPhotoBrowser : public ImageUploaderGridInWindow {
protected:
    void SetUp() override {
        ImageUploaderGridInWindow::SetUp();
        ZUNMediaScreens::installServices();
    }
    std::shared_ptr<ZUNPhotoBrowserViewController> open(long index) {
        display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(index, 0));
        auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(owner->presentedViewController());
        advance(0.6);
        runUntilIdle();
        return browser;
    }
};

TEST_F(ImageUploaderGridPhotoBrowser, TapOpensTheBrowserAndClosingReturnsToTheItemOnScreen) {
    std::vector<CGRect> returns;
    display->dismissImageWithRectBlock = [&](CGRect rect) { returns.push_back(rect); };
    display->didSelectItemAtIndexPath(*grid, NSIndexPath::indexPathForItem(2, 0));
    auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(owner->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(display->presentingIndex, 2);
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationCustom) << "the zoom transition";
    EXPECT_EQ(display->imageZoomTransitionSourceImage(), images[2]);
    EXPECT_EQ(display->imageZoomTransitionSourceImageFrame(), CGRectMake(180, 100, 80, 80))
        << "the third item, in window coordinates";
    advance(0.6);
    runUntilIdle();
    EXPECT_EQ(browser->currentIndex(), 2);
    EXPECT_EQ(browser->currentImage(), images[2]);

    browser->scrollToIndex(4, false);
    auto recognizer = std::make_shared<UITapGestureRecognizer>();
    recognizer->setState(UIGestureRecognizerStateEnded);
    browser->tapGestureRecogized(recognizer);
    const CGRect fifth = grid->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(4, 0))->frame();
    EXPECT_EQ(returns, std::vector<CGRect>{fifth});
    EXPECT_TRUE(CGRectContainsRect(grid->bounds(), fifth)) << "the grid scrolled the fifth item into view";
    advance(0.5);
    runUntilIdle();
    EXPECT_FALSE(owner->presentedViewController());
}

TEST_F(ImageUploaderGridPhotoBrowser, CrossDissolveWhenAsked) {
    display->presentImageWithImageZoomTransition = false;
    auto browser = open(0);
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->modalTransitionStyle(), UIModalTransitionStyleCrossDissolve);
    EXPECT_EQ(browser->modalPresentationStyle(), UIModalPresentationFullScreen);
}

}  // namespace
