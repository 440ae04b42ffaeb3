/*
 * Checks a number label that draws each digit in a layer of its own and animates from one value to
 * the next. A value is either set at once or queued; queued values play one after another, and
 * each step first moves the digits and then rolls them. Digit layers are ordered from the least
 * significant digit, so index 0 is the ones digit and the last layer is the leftmost. Layers no
 * longer needed go to a pool and are taken from it again. The tests move time on by hand and
 * compare positions as multiples of one digit's width.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "General/Controls/ZUNAnimatedDigitLabelView.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/QuartzCore/CATextLayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIView.h"
#include "PlatformTest.h"
#include "Support/Animation/NSObject+PropertyAnimation.h"

namespace {

class ZUNAnimatedDigitLabelViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        host = std::make_shared<UIView>(CGRectMake(0, 0, 320, 100));
        label = std::make_shared<ZUNAnimatedDigitLabelView>(CGRectMake(10, 10, 200, 40));
        host->addSubview(label);
        // Taken from the label itself, so the expected sizes and positions follow from the font in
        // use and not from fixed numbers.
        digitWidth = label->cachedDigitWidths().at("0");
    }

    // Gives the texts in layer order, ones digit first, so 10 reads as 0, 1.
    std::vector<std::string> shownDigits() const {
        std::vector<std::string> texts;
        for (const auto& digit : label->digitLayers()) texts.push_back(digit->textLayer()->string());
        return texts;
    }

    std::shared_ptr<UIView> host;
    std::shared_ptr<ZUNAnimatedDigitLabelView> label;
    CGFloat digitWidth = 0;
};

TEST_F(ZUNAnimatedDigitLabelViewTest, DigitsAndSizes) {
    struct Case {
        std::int64_t value;
        std::int64_t shown;
        std::vector<std::string> digits;
    };
    // A negative value is shown as 0, which still takes one digit. The largest case has eighteen
    // digits.
    const std::vector<Case> cases = {
        {-5, 0, {"0"}},
        {0, 0, {"0"}},
        {7, 7, {"7"}},
        {10, 10, {"0", "1"}},
        {99, 99, {"9", "9"}},
        {1000, 1000, {"0", "0", "0", "1"}},
        {999999999999999999, 999999999999999999, std::vector<std::string>(18, "9")},
    };
    // With a width of 0 the size checks below would hold for any number of digits.
    ASSERT_GT(digitWidth, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        label->setVal(c.value);
        EXPECT_EQ(label->val(), c.shown);
        EXPECT_EQ(label->numberOfDigits(), static_cast<std::int64_t>(c.digits.size()));
        EXPECT_EQ(shownDigits(), c.digits);
        // All digits take the same width, so 1000 needs exactly four of them.
        EXPECT_DOUBLE_EQ(label->intrinsicContentSize().width, digitWidth * c.digits.size());
        EXPECT_DOUBLE_EQ(label->intrinsicContentSize().height, label->font()->lineHeight());
    }
    // The split into digits has no answer for a negative number; showing 0 instead is what setVal
    // does.
    EXPECT_FALSE(ZUNAnimatedDigitLabelView::digitsForValue(-1).has_value());
}

TEST_F(ZUNAnimatedDigitLabelViewTest, AlignmentPlacesTheDigits) {
    struct Case {
        std::int64_t alignment;
        std::int64_t value;
        CGFloat leftOfMostSignificant;
    };
    const CGFloat w = digitWidth;
    // Alignment 0 centres the digits, 1 puts them at the left edge and 2 at the right; 5 is none
    // of these and acts like the left one. With w at 20, a centred 12 would start at (200 - 40) /
    // 2 = 80.
    const std::vector<Case> cases = {
        {0, 12, (200 - 2 * w) / 2},
        {0, 12345, (200 - 5 * w) / 2},
        {2, 7, 200 - w},
        {2, 12345, 200 - 5 * w},
        {1, 12345, 0},
        {5, 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.value);
        label->setDigitAlignment(c.alignment);
        label->setVal(c.value);
        // The frames are read right after this, so the layout must not be left pending.
        label->layoutIfNeeded();
        const auto layers = label->digitLayers();
        // The last layer holds the most significant digit, whose left edge is where the whole
        // number starts.
        EXPECT_DOUBLE_EQ(layers.back()->frame().origin.x, c.leftOfMostSignificant);
        if (c.alignment == 2) {
            EXPECT_DOUBLE_EQ(CGRectGetMaxX(layers.front()->frame()), 200);
        }
        // Centred vertically in the label's height of 40, whatever the alignment.
        EXPECT_DOUBLE_EQ(layers.front()->frame().origin.y, (40 - label->digitHeight()) / 2);
    }
}

TEST_F(ZUNAnimatedDigitLabelViewTest, FromNinetyNineToOneHundredRollsAndGrowsADigit) {
    label->setDigitAlignment(1);
    label->setVal(99);
    // Kept to show that the same two layers go on serving the ones and the tens.
    const auto before = label->digitLayers();
    ASSERT_EQ(before.size(), 2u);
    label->enqueueValue(100);
    EXPECT_TRUE(label->animating());
    auto layers = label->digitLayers();
    // The third layer is there as soon as the value is queued. It is added at the end, as the new
    // hundreds digit, so the indexes of the others do not change.
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[0], before[0]);
    EXPECT_EQ(layers[1], before[1]);
    EXPECT_EQ(layers[2]->opacity(), 0);  // fades in
    EXPECT_TRUE(propertyAnimationForKey(*layers[2], "opacity"));
    EXPECT_TRUE(propertyAnimationForKey(*layers[0], "position"));

    // A step played alone lasts 0.65 s, half for the move and half for the roll. At 0.36 s the
    // second half has just begun: the texts are new and the widths are being animated.
    advance(0.36);  // past the move (0.325 s): the digits roll
    EXPECT_EQ(shownDigits(), (std::vector<std::string>{"0", "0", "1"}));
    const auto push = std::dynamic_pointer_cast<CATransition>(layers[0]->textLayer()->animationForKey(kCATransition));
    ASSERT_TRUE(push);
    EXPECT_EQ(push->type, kCATransitionPush);
    EXPECT_EQ(push->subtype, kCATransitionFromBottom);
    EXPECT_TRUE(propertyAnimationForKey(*layers[2], "bounds"));

    // Brings the time to 0.86 s, well past the end of the step.
    advance(0.5);
    EXPECT_FALSE(label->animating());
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(layers[i]->frame().origin.x, label->rectForDigitIndex(i).origin.x);
        EXPECT_DOUBLE_EQ(layers[i]->frame().size.width, digitWidth);
        EXPECT_DOUBLE_EQ(layers[i]->opacity(), 1);
    }
    // Left-aligned, so the hundreds digit stands at 0 and the ones digit two widths further on.
    EXPECT_DOUBLE_EQ(layers[2]->frame().origin.x, 0);
    EXPECT_DOUBLE_EQ(layers[0]->frame().origin.x, 2 * digitWidth);
}

TEST_F(ZUNAnimatedDigitLabelViewTest, FromOneHundredToNinetyNineTheLeftDigitFadesIntoThePool) {
    label->setVal(100);
    const auto before = label->digitLayers();
    label->enqueueValue(99);
    EXPECT_EQ(label->digitLayers().size(), 3u);  // still fading
    advance(1.0);
    EXPECT_FALSE(label->animating());
    EXPECT_EQ(shownDigits(), (std::vector<std::string>{"9", "9"}));
    // The hundreds layer has been pooled and taken out of the layer tree, while the other two stay
    // in use.
    EXPECT_EQ(label->reusedLayerPool().count(before[2]), 1u);
    EXPECT_FALSE(before[2]->superlayer());

    // The pooled layer faded to 0; shown again it is visible.
    label->setVal(123);
    const auto layers = label->digitLayers();
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[2], before[2]);
    EXPECT_DOUBLE_EQ(layers[2]->opacity(), 1);
}

TEST_F(ZUNAnimatedDigitLabelViewTest, QueuedValuesPlayInTurnFasterWhileOthersWait) {
    // 9 plays alone (0.65 s); 1, 2 and 3 arrive while it plays.
    label->enqueueValue(9);
    advance(0.1);
    label->enqueueValue(1);
    label->enqueueValue(2);
    label->enqueueValue(3);
    // val follows the step being played, while lastValue already tells the end of the queue.
    EXPECT_EQ(label->val(), 9);
    EXPECT_EQ(label->lastValue(), 3);
    // Moves on frame by frame until 9 gives way to 1. The limit of 120 frames, two seconds, keeps
    // a stuck queue from looping forever.
    for (int frame = 0; frame < 120 && label->val() != 1; ++frame) advance(1.0 / 60);
    ASSERT_EQ(label->val(), 1);
    // Each step ends a frame or two after its time (the resize starts when
    // the move has ended).
    const double first = 0.65 / 3, second = first + 0.65 / 2, third = second + 0.65;
    double now = 0;
    // Takes times counted from the start of the 1 and advances by the difference, so the checks
    // can be written against the sums above.
    const auto advanceTo = [&](double t) {
        advance(t - now);
        now = t;
    };
    // Just before the expected end the old value must still be playing; 0.1 s after it, the frames
    // lost between steps are allowed for.
    advanceTo(first - 0.03);
    EXPECT_EQ(label->val(), 1);
    advanceTo(first + 0.1);
    EXPECT_EQ(label->val(), 2);
    advanceTo(second - 0.03);
    EXPECT_EQ(label->val(), 2);
    advanceTo(second + 0.1);
    EXPECT_EQ(label->val(), 3);
    advanceTo(third - 0.03);
    EXPECT_TRUE(label->animating());
    advanceTo(third + 0.1);
    EXPECT_FALSE(label->animating());
    EXPECT_EQ(shownDigits(), std::vector<std::string>{"3"});
}

TEST_F(ZUNAnimatedDigitLabelViewTest, ResetMidStepShowsTheValueAndTheNextValueAnimates) {
    label->setDigitAlignment(1);
    label->setVal(99);
    label->enqueueValue(100);
    label->enqueueValue(250);
    // Still within the move, with a third layer added and 250 waiting in the queue.
    advance(0.3);
    // Must drop the running step as well as the waiting value, and leave one digit at its final
    // place and size.
    label->resetValue(5);
    EXPECT_FALSE(label->animating());
    EXPECT_TRUE(label->enqueuedValues().empty());
    EXPECT_EQ(shownDigits(), std::vector<std::string>{"5"});
    advance(1.0);  // nothing of the stopped step comes back
    EXPECT_EQ(shownDigits(), std::vector<std::string>{"5"});
    EXPECT_DOUBLE_EQ(label->digitLayers()[0]->frame().size.width, digitWidth);
    EXPECT_DOUBLE_EQ(label->digitLayers()[0]->frame().origin.x, 0);

    // The stopped step must not leave the label believing it is busy, or this value would wait in
    // the queue for good.
    label->enqueueValue(42);
    EXPECT_TRUE(label->animating());
    advance(1.0);
    EXPECT_FALSE(label->animating());
    EXPECT_EQ(shownDigits(), (std::vector<std::string>{"2", "4"}));
    EXPECT_EQ(label->val(), 42);
}

TEST_F(ZUNAnimatedDigitLabelViewTest, SetValAndPrepareForReuseReturnLayersToThePool) {
    label->setVal(345);
    const auto three = label->digitLayers();
    // From three digits to one: the ones layer stays, and the tens and hundreds layers go to the
    // pool.
    label->setVal(6);
    EXPECT_EQ(label->digitLayers().size(), 1u);
    EXPECT_EQ(label->reusedLayerPool().size(), 2u);
    EXPECT_EQ(label->reusedLayerPool().count(three[1]), 1u);
    EXPECT_EQ(label->reusedLayerPool().count(three[2]), 1u);

    // Four digits are needed, so this uses up the two pooled layers and one more. The reuse call
    // then comes 0.1 s into the step.
    label->enqueueValue(7777);
    advance(0.1);
    label->prepareForReuse();
    EXPECT_EQ(label->val(), 0);
    EXPECT_FALSE(label->animating());
    EXPECT_EQ(shownDigits(), std::vector<std::string>{"0"});
    // An animation left on a layer would go on playing over the digit now shown.
    for (const auto& digit : label->digitLayers()) EXPECT_TRUE(digit->animationKeys().empty());
}

TEST_F(ZUNAnimatedDigitLabelViewTest, AlongsideAnimationFollowsTheContent) {
    std::vector<CGSize> sizes;
    label->setAlongsideAnimation([&](CGPoint, CGSize size) { sizes.push_back(size); });
    label->setVal(12);
    // No time passes before the checks, so the width for three digits must be reported when the
    // step starts, not when it ends.
    label->enqueueValue(123);
    // Also guards front and back below, which must not be called on an empty vector.
    ASSERT_GE(sizes.size(), 2u);
    EXPECT_DOUBLE_EQ(sizes.front().width, 2 * digitWidth);
    EXPECT_DOUBLE_EQ(sizes.back().width, 3 * digitWidth);
}

}  // namespace
