#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../../Support/PlatformTest.h"
#include "../../../Support/RunLoopPump.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "ScreenTesting.h"
#include "Sections/Shared/Media/ViewController/ZUNPhotoBrowserViewController.h"
#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"
#include "Sections/Shared/PhotoPicking/ViewController/ZUNInputPickedImageViewController.h"

namespace {

std::vector<std::shared_ptr<ZUNImageUploader>> pictures(int count) {
    std::vector<std::shared_ptr<ZUNImageUploader>> out;
    for (int i = 0; i < count; ++i)
        out.push_back(ZUNImageUploader::initWithImage(std::make_shared<UIImage>(CGSizeMake(40 + i, 40), 1)));
    return out;
}

// The strip of a text input inside a screen, with its three blocks recorded.
class InputPickedImageStrip : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->addChildViewController(strip);
        root->view()->addSubview(strip->view());
        strip->didMoveToParentViewController(root);
        strip->imageDiscardedBlock = [this](long index) { log.push_back("discarded " + std::to_string(index)); };
        strip->willPresentImageBlock = [this] { log.push_back("will present"); };
        strip->didDismissImageBlock = [this] { log.push_back("did dismiss"); };
        settle();
    }
    void settle() { settleScreens(window); }
    void place() {
        const CGSize size = strip->view()->intrinsicContentSize();
        strip->view()->setFrame(CGRectMake(0, 400, std::min<CGFloat>(size.width, 375), size.height));
        settle();
    }
    std::shared_ptr<ZUNPickedItemCollectionViewCell> cell(long index) const {
        return std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(
            strip->pickedView()->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<UIViewController> root = std::make_shared<UIViewController>();
    std::shared_ptr<ZUNInputPickedImageViewController> strip = ZUNInputPickedImageViewController::create();
    std::vector<std::string> log;
};

// Setting, appending and removing keep the list and the strip in step; the
// same count cross-dissolves instead of reloading.
TEST_F(InputPickedImageStrip, ListAndStripStayInStep) {
    strip->setImages(pictures(2));
    strip->appendImages(pictures(1));
    place();
    EXPECT_EQ(strip->images().size(), 3u);
    EXPECT_EQ(strip->pickedView()->collectionView()->numberOfItemsInSection(0), 3);

    // A delete tap on the second thumbnail.
    ASSERT_NE(cell(1), nullptr);
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell(1)->deleteButton()));
    settle();
    EXPECT_EQ(strip->images().size(), 2u);
    EXPECT_EQ(strip->pickedView()->collectionView()->numberOfItemsInSection(0), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"discarded 1"}));
    // An index past the list changes nothing.
    EXPECT_FALSE(strip->pickedItemViewWillDiscardItemAtIndex(*strip->pickedView(), 2));
    EXPECT_EQ(strip->images().size(), 2u);

    strip->setImages(pictures(2));
    EXPECT_FALSE(strip->pickedView()->layer()->animationKeys().empty());  // the cross-dissolve
    settle();
    strip->setImages(pictures(1));
    EXPECT_TRUE(strip->pickedView()->layer()->animationKeys().empty());
    EXPECT_EQ(strip->pickedView()->collectionView()->numberOfItemsInSection(0), 1);
}

// A thumbnail tap opens the browser over all pictures from that one, flying
// out of the thumbnail; a tap on the browser closes it and says so.
TEST_F(InputPickedImageStrip, ATapOpensTheBrowserAndATapClosesIt) {
    strip->setImages(pictures(3));
    place();
    ASSERT_NE(cell(2), nullptr);
    EXPECT_TRUE(PlatformTouchSimulator::tap(cell(2)->view()));
    settle();
    auto browser = std::dynamic_pointer_cast<ZUNPhotoBrowserViewController>(root->presentedViewController());
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->photos().size(), 3u);
    EXPECT_EQ(browser->startIndex(), 2);
    EXPECT_EQ(strip->presentingSourceIndex(), 2);
    EXPECT_EQ(log, (std::vector<std::string>{"will present"}));
    const CGRect thumbnail = strip->pickedView()->convertRect(strip->pickedView()->rectForItem(2), nullptr);
    EXPECT_EQ(strip->imageZoomTransitionSourceImageFrame(), thumbnail);
    EXPECT_EQ(strip->pickedView()->rectForItem(2).size, strip->pickedView()->itemSize());

    PlatformTouchSimulator(window).tap(CGPointMake(187, 333));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"will present", "did dismiss"}));
}

}  // namespace
