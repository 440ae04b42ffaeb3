#include <gtest/gtest.h>

#include <string>

#include "General/Controls/ZUNDropdownButton.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Shared/Comments/View/ZUNExpandableUserLabelView.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

constexpr CGFloat kWidth = 290;

std::shared_ptr<const NSAttributedString> textOfRows(int rows) {
    std::string text;
    for (int i = 0; i < rows; ++i) text += (i ? "\n" : "") + std::string("第") + std::to_string(i + 1) + "行";
    return std::make_shared<NSAttributedString>(
        text, NSAttributeDictionary{{NSFontAttributeName, UIFont::systemFontOfSize(16)}});
}

class ZUNExpandableUserLabelViewTest : public PlatformTest {
protected:
    // A label view in a window, given the two layouts of a text of the rows.
    std::shared_ptr<ZUNExpandableUserLabelView> shownView(int rows) {
        window_ = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window_->makeKeyAndVisible();
        auto view = ZUNExpandableUserLabelView::initWithFrame(CGRectMake(0, 0, kWidth, 400));
        auto text = textOfRows(rows);
        auto layout = ZUNExpandableUserLabelView::layoutForText(text, kWidth);
        view->setLayout(layout);
        view->setCollapsedLayout(ZUNExpandableUserLabelView::collapsedLayoutForText(text, kWidth, layout, 11, 8));
        window_->addSubview(view);
        view->layoutIfNeeded();
        return view;
    }

    std::shared_ptr<UIWindow> window_;
};

TEST_F(ZUNExpandableUserLabelViewTest, CollapsesFromElevenRowsToEightUnderTheButton) {
    struct Case {
        int rows;
        size_t shownRows;
        bool button;
    };
    for (const Case& c :
         {Case{0, 0, false}, Case{1, 1, false}, Case{10, 10, false}, Case{11, 8, true}, Case{30, 8, true}}) {
        SCOPED_TRACE(c.rows);
        auto view = shownView(c.rows);
        if (c.rows < 11) {
            EXPECT_EQ(view->collapsedLayout(), view->layout()) << "a short text is not laid out twice";
        }
        ASSERT_TRUE(view->label()->textLayout());
        EXPECT_EQ(view->label()->textLayout()->rowCount(), c.shownRows);
        EXPECT_EQ(view->button()->isHidden(), !c.button);
        EXPECT_EQ(view->label()->layer()->mask() != nullptr, c.button);
        EXPECT_EQ(view->intrinsicContentSize().height, view->label()->textLayout()->textBoundingSize().height);
        if (c.rows == 0) {
            EXPECT_EQ(view->intrinsicContentSize().width, 0);
            EXPECT_EQ(view->intrinsicContentSize().height, 0);
        }
        if (!c.button) continue;
        // The button covers the right end of the last shown row.
        const CGRect lastRow = view->collapsedLayout()->rowRect(7);
        EXPECT_EQ(view->button()->frame(),
                  CGRectMake(kWidth - 60, CGRectGetMinY(lastRow), 60, CGRectGetHeight(lastRow)));
        // The last row fades out over 40 points ending 10 points left of the
        // button; the rows above stay fully visible.
        const auto& gradient = view->fadeMask().lastlineLayer();
        ASSERT_EQ(gradient->locations().size(), 2u);
        const CGFloat labelWidth = view->label()->bounds().size.width;
        EXPECT_NEAR(gradient->locations()[0] * labelWidth, kWidth - 60 - 50, 1e-6);
        EXPECT_NEAR(gradient->locations()[1] * labelWidth, kWidth - 60 - 10, 1e-6);
        EXPECT_EQ(gradient->frame().origin.y, CGRectGetMinY(lastRow));
        EXPECT_EQ(view->fadeMask().otherLayer()->frame().size.height, CGRectGetMinY(lastRow));
    }
}

TEST_F(ZUNExpandableUserLabelViewTest, TheButtonExpandsForGoodAndTellsTheOwnerOnce) {
    auto view = shownView(11);
    int told = 0;
    view->setExpandedChangedBlock([&] { ++told; });
    // A tap just outside the 60-point button but inside the 44-point square
    // around its centre still reaches it.
    const CGRect button = view->button()->frame();
    const CGPoint nearBelow = CGPointMake(CGRectGetMidX(button), CGRectGetMidY(button) + 21);
    ASSERT_GT(nearBelow.y, CGRectGetMaxY(button));
    EXPECT_EQ(view->hitTest(nearBelow, nullptr), view->button());
    ASSERT_TRUE(PlatformTouchSimulator::tap(view, nearBelow));
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(view->expanded());
    view->layoutIfNeeded();
    EXPECT_EQ(view->label()->textLayout()->rowCount(), 11u);
    EXPECT_TRUE(view->button()->isHidden());
    EXPECT_EQ(view->label()->layer()->mask(), nullptr);
    EXPECT_EQ(view->intrinsicContentSize().height, view->layout()->textBoundingSize().height);
    // A second tap there finds no button.
    ASSERT_TRUE(PlatformTouchSimulator::tap(view, nearBelow));
    EXPECT_EQ(told, 1);
}

TEST_F(ZUNExpandableUserLabelViewTest, AHiddenButtonTakesNoTouch) {
    auto view = shownView(1);
    for (CGPoint point : {CGPointMake(2, 2), CGPointMake(kWidth - 5, 5)}) {
        EXPECT_NE(view->hitTest(point, nullptr), view->button());
    }
}

}  // namespace
