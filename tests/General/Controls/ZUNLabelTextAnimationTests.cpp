/*
 * Checks the label animation that passes a progress from 0 to 1 to a text function, then runs a
 * completion once. Time moves through advance().
 */
#include <gtest/gtest.h>

#include <string>

#include "General/Controls/UILabel+ZUNTextAnimation.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"

namespace {

class ZUNLabelTextAnimationTest : public PlatformTest {};

// The cast truncates, so progress 0.5 gives 40% and only progress 1 gives 80%.
std::string labelTextAnimationPercent(double progress) {
    return "我的资料完善度：" + std::to_string(static_cast<long>(progress * 80)) + "%";
}

TEST_F(ZUNLabelTextAnimationTest, CountsUpOverTheDurationAndCompletesOnce) {
    auto label = std::make_shared<UILabel>();
    int completions = 0;
    zun_animateWithTextBlock(label, labelTextAnimationPercent, 1.25, [&] { ++completions; });
    advance(0.6);
    const std::string middle = label->text().value_or("");
    // Halfway, the text is only required to differ from both ends, which leaves the pace of the
    // count open.
    EXPECT_NE(middle, labelTextAnimationPercent(0));
    EXPECT_NE(middle, labelTextAnimationPercent(1));
    EXPECT_EQ(completions, 0);
    advance(1.0);
    EXPECT_EQ(label->text(), labelTextAnimationPercent(1));
    EXPECT_EQ(completions, 1);
    EXPECT_GT(label->frame().size.width, 0);  // sized to fit
}

TEST_F(ZUNLabelTextAnimationTest, ANewAnimationReplacesTheRunningOneWithoutItsCompletion) {
    auto label = std::make_shared<UILabel>();
    int first = 0, second = 0;
    zun_animateWithTextBlock(label, labelTextAnimationPercent, 1.25, [&] { ++first; });
    advance(0.3);
    zun_animateWithTextBlock(
        label, [](double p) { return std::to_string(static_cast<int>(p * 10)); }, 0.5, [&] { ++second; });
    // Runs past the end of both animations, so the first would have completed by now if it were
    // still alive.
    advance(1.5);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(label->text(), "10");
}

}  // namespace
