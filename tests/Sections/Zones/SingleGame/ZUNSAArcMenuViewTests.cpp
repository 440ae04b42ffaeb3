#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Zones/SingleGame/ZUNSAArcMenuView.h"
#include "Sections/Zones/SingleGame/ZUNSAHeaderEntranceButton.h"

namespace {

// The game header's answers: a sector of 2π/3, the orbit's radius half the
// arc's width, a diameter of 90, the centre on (360, 100).
class HeaderLikeDelegate : public ZUNSAArcMenuViewDelegate {
public:
    long count = 0;
    int countQuestions = 0;
    CGPoint center = CGPointMake(360, 100);

    long numberOfMenuButtonsInArcMenuView(ZUNSAArcMenuView&) override {
        ++countQuestions;
        return count;
    }
    std::shared_ptr<UIView> arcMenuViewMenuButtonAtIndex(ZUNSAArcMenuView&, long) override {
        return std::make_shared<UIButton>(CGRectMake(0, 0, 95, 95));
    }
    double menuButtonDiameterInArcMenuView(ZUNSAArcMenuView&) override { return 90; }
    double menuButtonSectorAngleInArcMenuView(ZUNSAArcMenuView&) override { return 2 * std::numbers::pi / 3; }
    std::shared_ptr<UILabel> arcMenuViewMenuTitleLabelAtIndex(ZUNSAArcMenuView&, long index) override {
        auto label = std::make_shared<UILabel>();
        label->setText("入口" + std::to_string(index));
        return label;
    }
    CGPoint orbitCenterPointInArcMenuView(ZUNSAArcMenuView&) override { return center; }
    double menuButtonOrbitRadiusInArcMenuView(ZUNSAArcMenuView& arc) override { return arc.frame().size.width / 2; }
};

// On a screen of the design's width, so design units are points.
class ZoneArcMenu : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(720, 1280), 2);
        arc = std::make_shared<ZUNSAArcMenuView>(CGRectMake(0, 0, 720, 974));
        delegate = std::make_shared<HeaderLikeDelegate>();
        arc->setDelegate(delegate);
    }
    void layOut(long count) {
        delegate->count = count;
        arc->reloadData();
        arc->layoutIfNeeded();
    }

    std::shared_ptr<ZUNSAArcMenuView> arc;
    std::shared_ptr<HeaderLikeDelegate> delegate;
};

// The button centres, relative to the orbit centre, for one to six entrances.
TEST_F(ZoneArcMenu, ButtonsSitOnTheLowerArcFromLeftToRight) {
    const std::vector<std::vector<CGPoint>> expected = {
        {{0, 360}},
        {{-180, 311.8}, {180, 311.8}},
        {{-231.4, 275.8}, {0, 360}, {231.4, 275.8}},
        {{-254.6, 254.6}, {-93.2, 347.7}, {93.2, 347.7}, {254.6, 254.6}},
        {{-267.5, 240.9}, {-146.4, 328.9}, {0, 360}, {146.4, 328.9}, {267.5, 240.9}},
        {{-275.8, 231.4}, {-180, 311.8}, {-62.5, 354.5}, {62.5, 354.5}, {180, 311.8}, {275.8, 231.4}},
    };
    for (size_t n = 1; n <= expected.size(); ++n) {
        layOut(static_cast<long>(n));
        ASSERT_EQ(arc->numberOfMenuButtons(), static_cast<long>(n));
        for (size_t i = 0; i < n; ++i) {
            const CGPoint c = arc->menuButtonAtIndex(static_cast<long>(i))->center();
            EXPECT_NEAR(c.x - delegate->center.x, expected[n - 1][i].x, 0.1) << n << " buttons, index " << i;
            EXPECT_NEAR(c.y - delegate->center.y, expected[n - 1][i].y, 0.1) << n << " buttons, index " << i;
        }
        // Only this pass's views are on the arc: each button, then its label.
        ASSERT_EQ(arc->subviews().size(), 2 * n);
        EXPECT_EQ(arc->subviews()[0], arc->menuButtonAtIndex(0));
        EXPECT_EQ(arc->subviews()[1], arc->menuTitleLabelAtIndex(0));
    }
}

// The label is sized to its text, centred on its button, its top 8 below
// the circle of diameter 90 around the button's centre.
TEST_F(ZoneArcMenu, TitleUnderItsButton) {
    layOut(3);
    for (long i = 0; i < 3; ++i) {
        const auto button = arc->menuButtonAtIndex(i);
        const auto label = arc->menuTitleLabelAtIndex(i);
        EXPECT_GT(label->frame().size.width, 0);
        EXPECT_NEAR(label->center().x, button->center().x, 1e-9);
        EXPECT_NEAR(CGRectGetMinY(label->frame()), button->center().y + 45 + 8, 1e-9);
    }
}

// Touches reach the arc only on a button; between buttons and on titles they
// pass to the view beneath.
TEST_F(ZoneArcMenu, OnlyButtonsTakeTouches) {
    auto beneath = std::make_shared<UIView>(CGRectMake(0, 0, 720, 974));
    auto root = std::make_shared<UIView>(CGRectMake(0, 0, 720, 974));
    root->addSubview(beneath);
    root->addSubview(arc);
    layOut(2);
    const auto left = arc->menuButtonAtIndex(0);
    EXPECT_EQ(root->hitTest(left->center(), nullptr), left);
    EXPECT_EQ(root->hitTest(CGPointMake(360, 100 + 360), nullptr), beneath);
    EXPECT_EQ(root->hitTest(arc->menuTitleLabelAtIndex(1)->center(), nullptr), beneath);

    // Empty: no delegate, or a count of 0 or less.
    for (long count : {0L, -2L}) {
        layOut(count);
        EXPECT_EQ(arc->numberOfMenuButtons(), 0);
        EXPECT_TRUE(arc->subviews().empty());
        EXPECT_EQ(root->hitTest(left->center(), nullptr), beneath);
    }
    delegate->count = 1;
    arc->setDelegate(nullptr);
    arc->reloadData();
    arc->layoutIfNeeded();
    EXPECT_EQ(arc->numberOfMenuButtons(), 0);
}

TEST_F(ZoneArcMenu, LookupsAndRebuilds) {
    layOut(2);
    EXPECT_TRUE(arc->menuButtonAtIndex(1));
    EXPECT_FALSE(arc->menuButtonAtIndex(2));
    EXPECT_FALSE(arc->menuTitleLabelAtIndex(2));
    EXPECT_FALSE(arc->menuButtonAtIndex(-1));

    // Two reloads before a layout pass rebuild once, with new buttons.
    const auto before = arc->menuButtonAtIndex(0);
    delegate->countQuestions = 0;
    arc->reloadData();
    arc->reloadData();
    arc->layoutIfNeeded();
    EXPECT_EQ(delegate->countQuestions, 1);
    EXPECT_NE(arc->menuButtonAtIndex(0), before);
    EXPECT_FALSE(before->superview());
}

class ZoneEntranceButton : public PlatformTest {};

// The pulse shows the pressed layer; when it ends finished the red dot
// takes its place; a stopped pulse leaves both as they were.
TEST_F(ZoneEntranceButton, PulseThenRedDot) {
    auto button = std::make_shared<ZUNSAHeaderEntranceButton>(CGRectMake(0, 0, 95, 95));
    EXPECT_EQ(button->animationImageView()->frame(), button->bounds());
    EXPECT_EQ(button->redTipImageView()->frame(), button->bounds());
    EXPECT_TRUE(button->animationImageView()->isHidden());
    EXPECT_TRUE(button->redTipImageView()->isHidden());
    EXPECT_TRUE(button->layer()->shouldRasterize());
    EXPECT_EQ(button->subviews().back(), button->redTipImageView());

    button->startScaleAnimation();
    EXPECT_FALSE(button->animationImageView()->isHidden());
    EXPECT_TRUE(button->animationImageView()->layer()->animationForKey("scale"));
    advance(2.3);
    EXPECT_FALSE(button->animationImageView()->isHidden());
    EXPECT_TRUE(button->redTipImageView()->isHidden());
    advance(0.2);  // 0.8 s × 2 (reversing) × 1.5 repeats
    EXPECT_TRUE(button->animationImageView()->isHidden());
    EXPECT_FALSE(button->redTipImageView()->isHidden());

    button->startScaleAnimation();
    advance(1);
    button->stopScaleAnimation();
    advance(3);
    EXPECT_FALSE(button->animationImageView()->isHidden());
    EXPECT_TRUE(button->redTipImageView()->isHidden());
    EXPECT_FALSE(button->animationImageView()->layer()->animationForKey("scale"));

    button->setRedTipHidden(false);
    EXPECT_FALSE(button->redTipImageView()->isHidden());
}

}  // namespace
