#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/StyleSheets/Areas/ZUNDiscoveryStyleSheet.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoveryCell.h"
#include "Sections/Shared/Discovery/View/ZUNDiscoverySeeMoreView.h"

namespace {

class DiscoveryCellTestItemCell : public ZUNDiscoveryCell {
public:
    using ZUNDiscoveryCell::ZUNDiscoveryCell;
    int commonInits = 0;
    void tapItem(const std::shared_ptr<UIControl>& control) { reportItemAction(control); }

protected:
    void initCommon() override { ++commonInits; }
};

using ZUNDiscoveryCellTest = PlatformTest;

TEST_F(ZUNDiscoveryCellTest, InitCommonRunsOnlyForLayoutFileCellsAndItemTapsReportTheTag) {
    auto framed = std::make_shared<DiscoveryCellTestItemCell>(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(framed->commonInits, 0);
    auto archived = ZUNDiscoveryCell::makeFromLayoutFile<DiscoveryCellTestItemCell>(CGRectMake(0, 0, 100, 100));
    EXPECT_EQ(archived->commonInits, 1);

    auto control = std::make_shared<UIControl>();
    control->setTag(3);
    framed->tapItem(control);  // no block: nothing happens
    std::vector<long> taps;
    framed->setItemActionBlock([&](const std::shared_ptr<UIControl>& sender, long index) {
        EXPECT_EQ(sender, control);
        taps.push_back(index);
    });
    framed->tapItem(control);
    EXPECT_EQ(taps, std::vector<long>{3});
}

class ZUNDiscoverySeeMoreViewTest : public PlatformTest {
protected:
    std::shared_ptr<ZUNDiscoverySeeMoreView> footer() {
        auto view = ZUNDiscoverySeeMoreView::create(CGRectMake(0, 0, 375, 44));
        window_->makeKeyAndVisible();
        window_->addSubview(view);
        return view;
    }
    std::shared_ptr<UIWindow> window_ = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
};

TEST_F(ZUNDiscoverySeeMoreViewTest, TapsAndHighlightsReachOnlyTheBlocksSet) {
    auto view = footer();
    view->layoutIfNeeded();
    // Without blocks a tap does nothing, and the button still highlights.
    EXPECT_TRUE(PlatformTouchSimulator::tap(view->button()));
    view->button()->setHighlighted(true);
    EXPECT_TRUE(view->isHighlighted());
    view->button()->setHighlighted(false);

    int touches = 0;
    std::vector<bool> highlights;
    view->setTouchedBlock([&] { ++touches; });
    view->setHighlightedChangedBlock([&] { highlights.push_back(view->isHighlighted()); });
    EXPECT_TRUE(highlights.empty());  // the initial delivery is not replayed
    view->button()->setHighlighted(true);
    view->button()->setHighlighted(true);
    view->button()->setHighlighted(false);
    EXPECT_EQ(highlights, (std::vector<bool>{true, true, false}));

    highlights.clear();
    EXPECT_TRUE(PlatformTouchSimulator::tap(view->button()));
    EXPECT_EQ(touches, 1);
    EXPECT_EQ(highlights.front(), true);
    EXPECT_FALSE(view->isHighlighted());
    runUntilIdle();
}

TEST_F(ZUNDiscoverySeeMoreViewTest, PlusImageStandsTheInnerMarginAfterTheTitle) {
    const CGFloat m = ZUNDiscoveryStyleSheet::currentStyleSheet()->seeMoreViewInnerMargin();
    auto view = footer();
    view->button()->setImage(std::make_shared<UIImage>(CGSizeMake(24, 24), 2), UIControlStateNormal);
    for (const char* title : {"查看全部", "更多", "查看全部精彩活动和礼包"}) {
        SCOPED_TRACE(title);
        view->setTitle(std::string(title));
        EXPECT_EQ(view->title(), title);
        view->setNeedsLayout();
        view->layoutIfNeeded();
        const CGRect titleFrame = view->button()->titleLabel()->frame();
        const CGRect imageFrame = view->button()->imageView()->frame();
        EXPECT_NEAR(CGRectGetMinX(imageFrame), CGRectGetMaxX(titleFrame) + m, 0.5);
        EXPECT_LT(CGRectGetMinX(titleFrame), CGRectGetMinX(imageFrame));
        // Title, gap and image stand centred in the button.
        EXPECT_NEAR((CGRectGetMinX(titleFrame) + CGRectGetMaxX(imageFrame)) / 2, 375.0 / 2, 0.5);
    }
    // The line runs along the bottom edge, one pixel high.
    EXPECT_EQ(view->bottomLineView()->frame(),
              CGRectMake(0, 44 - ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOf1px(), 375,
                         ZUNDiscoveryStyleSheet::currentStyleSheet()->lengthOf1px()));
}

}  // namespace
