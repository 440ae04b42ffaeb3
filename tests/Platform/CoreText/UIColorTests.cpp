#include <gtest/gtest.h>

#include "Platform/CoreText/UIColor.h"

namespace {

struct PresetCase {
    const char* name;
    std::shared_ptr<UIColor> color;
    UIColor::Space space;
    CGFloat r, g, b, a;
};

TEST(UIColorTest, Presets) {
    const PresetCase cases[] = {
        {"clear", UIColor::clearColor(), UIColor::Space::White, 0, 0, 0, 0},
        {"black", UIColor::blackColor(), UIColor::Space::White, 0, 0, 0, 1},
        {"white", UIColor::whiteColor(), UIColor::Space::White, 1, 1, 1, 1},
        {"gray", UIColor::grayColor(), UIColor::Space::White, 0.5, 0.5, 0.5, 1},
        {"lightGray", UIColor::lightGrayColor(), UIColor::Space::White, 2.0 / 3, 2.0 / 3, 2.0 / 3, 1},
        {"darkGray", UIColor::darkGrayColor(), UIColor::Space::White, 1.0 / 3, 1.0 / 3, 1.0 / 3, 1},
        {"red", UIColor::redColor(), UIColor::Space::RGB, 1, 0, 0, 1},
        {"orange", UIColor::orangeColor(), UIColor::Space::RGB, 1, 0.5, 0, 1},
        {"purple", UIColor::purpleColor(), UIColor::Space::RGB, 0.5, 0, 0.5, 1},
        {"brown", UIColor::brownColor(), UIColor::Space::RGB, 0.6, 0.4, 0.2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CGFloat r, g, b, a;
        EXPECT_TRUE(c.color->getRed(&r, &g, &b, &a));
        EXPECT_EQ(c.color->space(), c.space);
        EXPECT_DOUBLE_EQ(r, c.r);
        EXPECT_DOUBLE_EQ(g, c.g);
        EXPECT_DOUBLE_EQ(b, c.b);
        EXPECT_DOUBLE_EQ(a, c.a);
    }
}

TEST(UIColorTest, EqualityNeedsTheSameSpaceAndComponents) {
    EXPECT_EQ(*UIColor::colorWithRed(0.2, 0.4, 0.6, 1), *UIColor::colorWithRed(0.2, 0.4, 0.6, 1));
    EXPECT_EQ(*UIColor::whiteColor(), *UIColor::colorWithWhite(1, 1));
    EXPECT_FALSE(*UIColor::whiteColor() == *UIColor::colorWithRed(1, 1, 1, 1));
    EXPECT_FALSE(*UIColor::redColor() == *UIColor::colorWithRed(1, 0, 0, 0.5));
}

TEST(UIColorTest, AlphaComponentKeepsTheColour) {
    const auto half = UIColor::colorWithWhite(0.855, 1)->colorWithAlphaComponent(0.5);
    CGFloat w = 0, a = 0;
    ASSERT_TRUE(half->getWhite(&w, &a));
    EXPECT_DOUBLE_EQ(w, 0.855);
    EXPECT_DOUBLE_EQ(a, 0.5);
    EXPECT_DOUBLE_EQ(UIColor::redColor()->colorWithAlphaComponent(7)->alpha(), 1);
    EXPECT_DOUBLE_EQ(UIColor::redColor()->colorWithAlphaComponent(-1)->alpha(), 0);
}

TEST(UIColorTest, WhiteLevelOnlyForGreyColours) {
    CGFloat w = -1;
    EXPECT_FALSE(UIColor::redColor()->getWhite(&w, nullptr));
    EXPECT_EQ(w, -1);
    EXPECT_TRUE(UIColor::grayColor()->getWhite(nullptr, nullptr));
}

struct HueCase {
    CGFloat h, s, v;
    CGFloat r, g, b;
};

TEST(UIColorTest, HueSaturationBrightness) {
    const HueCase cases[] = {
        {0, 1, 1, 1, 0, 0},           {1.0 / 3, 1, 1, 0, 1, 0},
        {2.0 / 3, 1, 1, 0, 0, 1},     {1, 1, 1, 1, 0, 0},
        {0.5, 0, 0.8, 0.8, 0.8, 0.8}, {0.27 * (60.0 / 60 - 0.2), 1, 0.9, 0.9 * (1 - (0.216 * 6 - 1)), 0.9, 0},
    };
    for (const auto& c : cases) {
        CGFloat r, g, b, a;
        UIColor::colorWithHue(c.h, c.s, c.v, 1)->getRed(&r, &g, &b, &a);
        EXPECT_NEAR(r, c.r, 1e-12) << c.h;
        EXPECT_NEAR(g, c.g, 1e-12) << c.h;
        EXPECT_NEAR(b, c.b, 1e-12) << c.h;
    }
}

}  // namespace
