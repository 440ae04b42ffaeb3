#include <gtest/gtest.h>

#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "SDKs/CorvaneShare/CorvaneShareView.h"

namespace {

std::shared_ptr<UIImage> shareViewTestIcon() {
    return std::make_shared<UIImage>(CGSizeMake(4, 4), 1);
}

class CorvaneShareViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 568));
        window->makeKeyAndVisible();
    }
    // A sheet of count items with 70 × 70 targets, as the share SDK sets it.
    std::shared_ptr<CorvaneShareView> makeSheet(size_t count) {
        std::vector<std::string> titles;
        std::vector<std::shared_ptr<UIImage>> images;
        for (size_t i = 0; i < count; ++i) {
            titles.push_back("target " + std::to_string(i));
            images.push_back(shareViewTestIcon());
        }
        auto sheet = CorvaneShareView::initWithTitle("分享到", titles, images,
                                                     [this](NSInteger index) { reported.push_back(index); });
        sheet->setItemSize(CGSizeMake(70, 70));
        sheet->setNumOfColumns(4);
        return sheet;
    }
    void showAndSettle(const std::shared_ptr<CorvaneShareView>& sheet) {
        sheet->showInview(nullptr);
        advance(CorvaneShareView::kSlideDuration);
        runUntilIdle();
    }
    void settle() {
        advance(CorvaneShareView::kSlideDuration);
        runUntilIdle();
    }
    std::shared_ptr<UIWindow> window;
    std::vector<NSInteger> reported;
};

TEST_F(CorvaneShareViewTest, PanelHeightFollowsTheGridUpToItsLimit) {
    struct Case {
        size_t items;
        CGFloat gridHeight;
        bool scrolls;
    };
    const Case cases[] = {{7, 170, false}, {12, 250, false}, {16, 330, false}, {20, 350, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.items);
        auto sheet = makeSheet(c.items);
        showAndSettle(sheet);
        EXPECT_EQ(sheet->gridView()->frame().size.height, c.gridHeight);
        EXPECT_EQ(sheet->gridView()->isScrollEnabled(), c.scrolls);
        const CGRect panel = sheet->contentView()->frame();
        EXPECT_EQ(panel.size.height, c.gridHeight + 92);
        EXPECT_EQ(panel.origin.y + panel.size.height, 568);  // pinned to the bottom
        EXPECT_EQ(sheet->superview(), window);
        sheet->removeFromSuperview();
    }
}

TEST_F(CorvaneShareViewTest, ShowingSlidesThePanelUpAndDimsTheBackdrop) {
    auto sheet = makeSheet(7);
    sheet->showInview(nullptr);
    EXPECT_EQ(sheet->superview(), window);  // the topmost normal-level window
    EXPECT_TRUE(CGRectEqualToRect(sheet->frame(), window->bounds()));
    EXPECT_EQ(sheet->contentView()->frame().origin.y, 568 - 262);  // the model value, animated from below
    settle();
    EXPECT_EQ(sheet->titleLabel()->text(), "分享到");
    EXPECT_NEAR(sheet->backgroundColor()->alpha(), 0.35, 1e-9);
    EXPECT_TRUE(reported.empty());
}

TEST_F(CorvaneShareViewTest, TapsOnTargetsCancelAndBackdropReportAfterTheSlide) {
    struct Case {
        const char* what;
        CGPoint point;  // in the window; row 1 column 2 lies at (164 + 35, grid top + 80 + 10 + 35)
        NSInteger index;
    };
    auto sheet = makeSheet(7);
    showAndSettle(sheet);
    const CGRect grid = sheet->gridView()->convertRect(sheet->gridView()->bounds(), window);
    const CGRect cancel = sheet->cancelButton()->convertRect(sheet->cancelButton()->bounds(), window);
    const Case cases[] = {
        {"row 1, column 2", CGPointMake(164 + 30, grid.origin.y + 80 + 10 + 30), 6},
        {"row 0, column 0", CGPointMake(8 + 30, grid.origin.y + 10 + 30), 0},
        {"the cancel button", CGPointMake(160, cancel.origin.y + 22), -1},
        {"the backdrop above the panel", CGPointMake(160, 40), -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reported.clear();
        if (!sheet->superview()) showAndSettle(sheet);
        PlatformTouchSimulator(window).tap(c.point);
        EXPECT_TRUE(reported.empty());  // nothing before the panel is down
        EXPECT_EQ(sheet->superview(), window);
        settle();
        EXPECT_EQ(reported, std::vector<NSInteger>{c.index});
        EXPECT_EQ(sheet->superview(), nullptr);
    }
}

TEST_F(CorvaneShareViewTest, TapInThePanelsEmptyAreaDoesNothing) {
    auto sheet = makeSheet(7);
    showAndSettle(sheet);
    const CGRect title = sheet->titleLabel()->convertRect(sheet->titleLabel()->bounds(), window);
    PlatformTouchSimulator(window).tap(CGPointMake(title.origin.x + 5, title.origin.y + 20));
    settle();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(sheet->superview(), window);
}

TEST_F(CorvaneShareViewTest, ItemListOperations) {
    auto sheet = makeSheet(2);
    EXPECT_FALSE(sheet->addItemTitle(std::string("no image"), nullptr, nullptr));
    EXPECT_FALSE(sheet->addItemTitle(std::nullopt, shareViewTestIcon(), nullptr));
    EXPECT_EQ(sheet->itemTitles().size(), 2u);
    EXPECT_EQ(sheet->itemImages().size(), 2u);
    EXPECT_FALSE(sheet->addItemTitles({"a"}, {}));
    EXPECT_TRUE(sheet->addItemTitles({"a", "b", "c"}, {shareViewTestIcon(), shareViewTestIcon()}));
    EXPECT_EQ(sheet->itemTitles(), (std::vector<std::string>{"target 0", "target 1", "a", "b"}));
    const auto pressed = shareViewTestIcon();
    EXPECT_TRUE(sheet->addItemTitle(std::string("own"), shareViewTestIcon(), pressed));
    ASSERT_EQ(sheet->highlightItemImages().size(), 5u);
    EXPECT_EQ(sheet->highlightItemImages()[4], pressed);

    // Items without a pressed image show their own image while pressed.
    showAndSettle(sheet);
    auto first = sheet->gridView()->getGridViewCellWithGridIndex(CorvaneGridViewIndex(0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->iconImageView()->highlightedImage(), sheet->itemImages()[0]);
    EXPECT_EQ(first->label()->text(), "target 0");
    auto own = sheet->gridView()->getGridViewCellWithGridIndex(CorvaneGridViewIndex(1, 0));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->iconImageView()->highlightedImage(), pressed);

    sheet->title = "changed";
    EXPECT_EQ(sheet->titleLabel()->text(), "分享到");
    sheet->removeAll();
    EXPECT_TRUE(sheet->itemTitles().empty() && sheet->itemImages().empty() && sheet->highlightItemImages().empty());
}

TEST_F(CorvaneShareViewTest, WithoutAnyHostTheSheetStaysDetached) {
    auto sheet = CorvaneShareView::initWithFrame(CGRectMake(0, 0, 320, 568));
    window.reset();
    sheet->showInview(nullptr);
    settle();
    EXPECT_EQ(sheet->superview(), nullptr);
}

}  // namespace
