/*
 * Checks a count badge in its four styles, both when a change is applied at once and when it is
 * animated. Every test goes through setBadgeNumber, which takes the count, the style and whether
 * to animate; here style 0 is a dot, 1 the count, 2 a fixed text and 3 an image. Expected sizes
 * come from the style sheet, and the width of a pill is measured with a label of the same font.
 * Animated tests move time forward by hand and read the presentation layer for values in flight,
 * since the view's own properties hold the end values.
 */
#include <gtest/gtest.h>

#include "ControlsWindowTest.h"
#include "General/Controls/ZUNNewsBadgeView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNNewsBadgeViewTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        badge = std::make_shared<ZUNNewsBadgeView>(CGRectMake(100, 100, 10, 10));
        window->addSubview(badge);
        sheet = ZUNStyleSheet::currentStyleSheet();
    }
    // Horizontal scale of the badge: 1 when it is shown, 0.01 when a zero count has hidden it.
    double scale() const { return badge->transform().a; }
    // Measures the text apart from the badge and adds the margin on both sides. The badge height
    // is the lower bound, so a short text gives a circle and not a narrow upright shape.
    double pillWidth(const std::string& text) const {
        UILabel probe;
        probe.setFont(sheet->fontOfBoldH6());
        probe.setText(text);
        return std::max(probe.intrinsicContentSize().width + 2 * sheet->newsBadgeViewMargin(),
                        sheet->newsBadgeViewHeight());
    }

    std::shared_ptr<ZUNNewsBadgeView> badge;
    ZUNStyleSheet* sheet = nullptr;
};

// circle marks a text short enough for the width to equal the height; other cases expect the
// measured pill width.
struct BadgeCountCase {
    std::uint64_t count;
    std::uint64_t maximum;
    const char* text;
    bool circle;
};

class ZUNNewsBadgeCountTest : public ZUNNewsBadgeViewTest, public ::testing::WithParamInterface<BadgeCountCase> {};

TEST_P(ZUNNewsBadgeCountTest, CountStyleShowsTheNumberOrTheMaximumWithAPlus) {
    const auto& c = GetParam();
    badge->setMaximumBadgeNumberToShow(c.maximum);
    badge->setBadgeNumber(c.count, 1, false);
    EXPECT_EQ(badge->label()->text(), c.text);
    const double height = sheet->newsBadgeViewHeight();
    const CGSize size = badge->bounds().size;
    EXPECT_DOUBLE_EQ(size.height, height);
    EXPECT_DOUBLE_EQ(size.width, c.circle ? height : pillWidth(c.text));
    EXPECT_DOUBLE_EQ(badge->layer()->cornerRadius(), height / 2);
    EXPECT_DOUBLE_EQ(scale(), 1);
    EXPECT_DOUBLE_EQ(badge->label()->alpha(), 1);
}

// The maximum itself still shows as a plain number: 99 of 99 gives "99", while 100 gives 99 with
// the plus sign. One digit makes a circle and two already make a pill.
INSTANTIATE_TEST_SUITE_P(Counts, ZUNNewsBadgeCountTest,
                         ::testing::Values(BadgeCountCase{5, 99, "5", true}, BadgeCountCase{10, 99, "10", false},
                                           BadgeCountCase{99, 99, "99", false},
                                           BadgeCountCase{100, 99, "99\xEF\xB9\xA2", false},
                                           BadgeCountCase{10, 9, "9\xEF\xB9\xA2", false}));

TEST_F(ZUNNewsBadgeViewTest, StylesSetTheirLookAndAZeroCountHidesInPlace) {
    badge->setBadgeNumber(3, 0, false);
    EXPECT_EQ(badge->bounds().size, CGSizeMake(sheet->newsBadgeViewDotSize(), sheet->newsBadgeViewDotSize()));
    EXPECT_DOUBLE_EQ(badge->label()->alpha(), 0);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*sheet->colorOfRedTint()));

    badge->setBadgeNumber(3, 2, false);
    EXPECT_EQ(badge->label()->text(), "\xC2\xB7\xC2\xB7\xC2\xB7");

    // Style 3 hands the look over to the image: no text, no round corners, a clear background and
    // the image's own size.
    badge->setBadgeNumber(3, 3, false);
    EXPECT_DOUBLE_EQ(badge->tipsImageView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(badge->label()->alpha(), 0);
    EXPECT_DOUBLE_EQ(badge->layer()->cornerRadius(), 0);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::clearColor()));
    ASSERT_NE(badge->tipsImageView()->image(), nullptr) << "ic_error in the bundle";
    EXPECT_EQ(badge->bounds().size, badge->tipsImageView()->image()->size());
    // A colour set from outside must not show behind the image, so the background stays clear in
    // this style.
    badge->setBackgroundColor(UIColor::blueColor());
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::clearColor()));

    // Taken before hiding, because the scale of 0.01 shrinks the frame. The centre must not move,
    // which shows that the badge shrinks in place.
    const CGRect frame = badge->frame();
    badge->setBadgeNumber(0, 3, false);
    EXPECT_DOUBLE_EQ(scale(), 0.01);
    EXPECT_EQ(badge->center(), CGPointMake(CGRectGetMidX(frame), CGRectGetMidY(frame)));
}

TEST_F(ZUNNewsBadgeViewTest, SettingTheSameCountAndStyleTwiceStartsNothing) {
    badge->setBadgeNumber(3, 1, true);
    // Two seconds let the first animation end, so an animation seen after the second call could
    // come from that call alone.
    advance(2.0);
    ASSERT_FALSE(badge->animating());
    badge->setBadgeNumber(3, 1, true);
    EXPECT_FALSE(badge->animating());
}

TEST_F(ZUNNewsBadgeViewTest, AppearingOvershootsAndDisappearingEndsFadedWithoutOvershoot) {
    badge->setBadgeNumber(3, 1, true);
    EXPECT_TRUE(badge->animating());
    double peak = 0;
    // 40 steps of 1/60 s sample about 0.67 s of the animation. The peak has to be read from the
    // presentation layer; the view's own transform would not show the overshoot.
    for (int frame = 0; frame < 40; ++frame) {
        advance(1.0 / 60);
        peak = std::max(peak, badge->layer()->presentationLayer()->transform().m11);
    }
    EXPECT_GT(peak, 1.01);
    advance(1.0);
    EXPECT_DOUBLE_EQ(scale(), 1);
    EXPECT_DOUBLE_EQ(badge->alpha(), 1);

    // Hiding is the opposite case: the scale must stay between 0.01 and 1 in the sampled frames.
    // The 1e-9 allows for rounding.
    badge->setBadgeNumber(0, 1, true);
    double lowest = 1, highest = 0;
    for (int frame = 0; frame < 40; ++frame) {
        advance(1.0 / 60);
        const double s = badge->layer()->presentationLayer()->transform().m11;
        lowest = std::min(lowest, s);
        highest = std::max(highest, s);
    }
    advance(1.0);
    EXPECT_LE(highest, 1.0 + 1e-9);
    EXPECT_GE(lowest, 0.01 - 1e-9);
    EXPECT_DOUBLE_EQ(scale(), 0.01);
    // An animated hide also ends transparent, besides being scaled down to 0.01.
    EXPECT_DOUBLE_EQ(badge->alpha(), 0);
}

TEST_F(ZUNNewsBadgeViewTest, AnimatedCountChangeSwapsTheTextAfterTheFadeAndWidensThePill) {
    badge->setBadgeNumber(3, 1, false);
    badge->setBadgeNumber(12, 1, true);
    // The old text stays while it fades out; the new one is in place by 0.2 s. Swapping it at once
    // would show "12" in a badge still sized for "3".
    EXPECT_EQ(badge->label()->text(), "3");
    advance(0.2);
    EXPECT_EQ(badge->label()->text(), "12");
    advance(2.0);
    EXPECT_FALSE(badge->animating());
    EXPECT_DOUBLE_EQ(badge->bounds().size.width, pillWidth("12"));
    EXPECT_DOUBLE_EQ(badge->label()->alpha(), 1);
    EXPECT_NEAR(badge->label()->layer()->transform().m11, 1, 1e-2);

    // A change that arrives while one runs is applied at once.
    badge->setBadgeNumber(20, 1, true);
    badge->setBadgeNumber(40, 1, true);
    EXPECT_EQ(badge->label()->text(), "40");
    // The change that was cut short must leave nothing behind: no animation keys on the label and
    // neither view reported as animating.
    EXPECT_TRUE(badge->label()->layer()->animationKeys().empty());
    EXPECT_FALSE(ZUNNewsBadgeView::viewAnimating(*badge));
    EXPECT_FALSE(ZUNNewsBadgeView::viewAnimating(*badge->label()));
}

TEST_F(ZUNNewsBadgeViewTest, ExpandToRightKeepsTheLeftEdgeOtherwiseTheCentre) {
    badge->setBadgeNumber(5, 1, false);
    const CGRect small = badge->frame();
    // The larger count needs a wider pill. By default it grows to both sides, so the centre is
    // what stays.
    badge->setBadgeNumber(500, 1, false);
    EXPECT_DOUBLE_EQ(badge->center().x, CGRectGetMidX(small));

    auto right = std::make_shared<ZUNNewsBadgeView>(CGRectMake(50, 300, 10, 10));
    window->addSubview(right);
    right->setExpandToRight(true);
    right->setBadgeNumber(5, 1, false);
    // Read after the first count, since setting a count resizes the badge from its initial 10 x 10
    // frame. From there on, growth must go to the right.
    const double left = right->frame().origin.x;
    right->setBadgeNumber(500, 1, false);
    EXPECT_DOUBLE_EQ(right->frame().origin.x, left);
}

}  // namespace
