#include <gtest/gtest.h>

#include <memory>

#include "GeometryExpectations.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Discovery/Video/CALayer+ZUNGradient.h"
#include "Sections/Discovery/Video/ZUNVideoListCell.h"

namespace {

// Layout puts edges on whole device pixels (half points at scale 2).
void expectRect(CGRect actual, CGRect expected) {
    expectRectNear(actual, expected, 0.5);
}

// On a 320-point-wide screen (set before anything reads the screen).
class VideoListCells : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    }
};

TEST_F(VideoListCells, GradientBandIsClearAboveAndDarkBelow) {
    auto band = std::make_shared<UIView>(CGRectMake(5, 6, 100, 20));
    const CGColor clear(0, 0, 0, 0), dark(0, 0, 0, 0.6);
    auto plain = shadowAsInverse(false, band);
    EXPECT_EQ(plain->colors(), (std::vector<CGColor>{clear, dark}));
    EXPECT_EQ(plain->frame(), CGRectMake(0, 0, 100, 20));
    EXPECT_TRUE(plain->locations().empty());
    EXPECT_EQ(shadowAsInverse(true, band)->colors(), (std::vector<CGColor>{dark, clear}));
    // A band without a size yet gives an empty layer.
    EXPECT_EQ(shadowAsInverse(false, std::make_shared<UIView>())->frame(), CGRectZero);
}

// The row on a 320-point screen: 320 × 196 / 720 high, the cover 106.7 ×
// 65.8; after a layout the gradient covers the band exactly.
TEST_F(VideoListCells, ListRowSizesAndBand) {
    auto cell = std::make_shared<ZUNVideoListCell>(UITableViewCellStyleDefault, ZUNVideoListCell::kReuseIdentifier);
    EXPECT_NEAR(ZUNVideoListCell::rowHeight(), 87.111, 0.001);
    EXPECT_EQ(cell->gradientLayer()->frame(), CGRectZero);
    cell->setFrame(CGRectMake(0, 0, 320, ZUNVideoListCell::rowHeight()));
    cell->layoutIfNeeded();
    const double W = 320;
    expectRect(cell->coverImageView()->frame(),
               CGRectMake(W * 24 / 720, (W * 196 / 720 - W * 148 / 720) / 2, W * 240 / 720, W * 148 / 720));
    expectRect(cell->gradientView()->frame(), CGRectMake(0, W * 100 / 720, W * 240 / 720, W * 48 / 720));
    expectRect(cell->gradientLayer()->frame(), cell->gradientView()->bounds());
    EXPECT_EQ(cell->gradientView()->layer()->sublayers().front(), cell->gradientLayer());
    EXPECT_NEAR(cell->titleLabel()->frame().origin.x, W * 288 / 720, 0.5);
    EXPECT_EQ(cell->titleLabel()->numberOfLines(), 2);
    // A taller row moves the cover; the gradient follows the band.
    cell->setFrame(CGRectMake(0, 0, 320, 120));
    cell->layoutIfNeeded();
    expectRect(cell->gradientLayer()->frame(), cell->gradientView()->bounds());
}

// Pressed, the dark mask covers the cover only; released, it goes.
TEST_F(VideoListCells, RecommendedCellMasksOnlyTheCoverWhilePressed) {
    auto cell = std::make_shared<ZUNVideoListRecommandCell>(CGRectMake(0, 0, 142.2, 140));
    cell->layoutIfNeeded();
    EXPECT_TRUE(cell->pressedView()->isHidden());
    cell->setHighlighted(true);
    EXPECT_FALSE(cell->pressedView()->isHidden());
    expectRect(cell->pressedView()->frame(), cell->coverImageView()->frame());
    expectRect(cell->coverImageView()->frame(), CGRectMake(0, 0, 320.0 * 320 / 720, 320.0 * 180 / 720));
    EXPECT_EQ(cell->contentView()->subviews().back(), cell->pressedView());
    cell->setHighlighted(false);
    EXPECT_TRUE(cell->pressedView()->isHidden());
    expectRect(cell->gradientLayer()->frame(), cell->gradientView()->bounds());
}

}  // namespace
