#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNGameListStyleSheet.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Games/GamePage/ZUNDownloadGameButton.h"
#include "Sections/Games/GamePage/ZUNGameDetailHorizontalCollectionViewCell.h"
#include "Sections/Games/GamePage/ZUNGameDetailVerticalCollectionViewCell.h"
#include "Sections/Shared/Games/Model/ZUNBaseGameModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// On a 320-point screen (each test is its own process: the style sheets are
// made for it).
class GameDetailCells : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    }
    static std::shared_ptr<ZUNGameInfoActivityModel> activity(const Json& json) {
        return JSONAdapter::modelOfClass<ZUNGameInfoActivityModel>(json);
    }
};

TEST_F(GameDetailCells, TheWideCellsMeasures) {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto cell = std::make_shared<ZUNGameDetailHorizontalCollectionViewCell>(CGRectZero);
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, css->horizontalItemWidth(), css->horizontalItemHeight()));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame().size, CGSizeMake(21, 21));
    EXPECT_EQ(cell->imageView()->layer()->cornerRadius(), 10.5);
    EXPECT_TRUE(cell->imageView()->clipsToBounds());
    EXPECT_EQ(cell->label()->frame().origin.x, CGRectGetMaxX(cell->imageView()->frame()) + 4);
    EXPECT_EQ(cell->topLineView()->frame().origin.y, 14);
    EXPECT_EQ(CGRectGetMaxY(cell->bottomLineView()->frame()), css->horizontalItemHeight() - 14);
    EXPECT_EQ(cell->topLineView()->frame().size.height, css->lengthOf1px());
    ASSERT_TRUE(cell->selectedBackgroundView());
    ASSERT_EQ(cell->selectedBackgroundView()->subviews().size(), 1u);
    EXPECT_EQ(cell->selectedBackgroundView()->subviews()[0]->frame(),
              CGRectMake(0, 14 + css->lengthOf1px(), css->horizontalItemWidth(),
                         css->horizontalItemHeight() - 28 - 2 * css->lengthOf1px()));

    cell->setActModel(activity(Json{{"icon_small", "http://127.0.0.1:1/s.png"}, {"title", "冬季活动"}}));
    EXPECT_EQ(cell->label()->text(), std::optional<std::string>("冬季活动"));
    cell->setActModel(activity(Json::object()));
    EXPECT_EQ(cell->label()->text().value_or(""), "");
    EXPECT_TRUE(cell->imageView()->image());  // the dark placeholder
}

TEST_F(GameDetailCells, TheTallCellsMeasures) {
    const auto& css = ZUNGameListStyleSheet::currentStyleSheet();
    auto cell = std::make_shared<ZUNGameDetailVerticalCollectionViewCell>(CGRectZero);
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, css->verticalItemWidth(), css->verticalItemHeight()));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->imageView()->frame().size, CGSizeMake(57, 57));
    EXPECT_EQ(cell->imageView()->frame().origin.y, 14);
    EXPECT_EQ(cell->imageView()->layer()->cornerRadius(), 28.5);
    EXPECT_EQ(cell->label()->frame().origin.y, CGRectGetMaxY(cell->imageView()->frame()) + 4);
    EXPECT_EQ(cell->label()->frame().origin.x, 4);
    ASSERT_TRUE(cell->selectedBackgroundView());
    EXPECT_EQ(cell->selectedBackgroundView()->frame().size, cell->frame().size);
    cell->setActModel(activity(Json{{"icon", "http://127.0.0.1:1/i.png"}, {"title", "视频"}}));
    EXPECT_EQ(cell->label()->text(), std::optional<std::string>("视频"));
}

// A pressed download button changes only its background.
TEST_F(GameDetailCells, TheDownloadButtonIsBordered) {
    const auto& css = ZUNStyleSheet::defaultStyleSheet();
    auto button = ZUNUIButton::button<ZUNDownloadGameButton>(CGRectMake(0, 0, 80, 30));
    EXPECT_EQ(button->titleColorForState(UIControlStateNormal), css->borderedButtonTitleColor());
    EXPECT_EQ(button->titleColorForState(UIControlStateHighlighted), css->borderedButtonTitleColor());
    EXPECT_EQ(button->layer()->cornerRadius(), css->borderedButtonBorderCornerRadius());
    EXPECT_EQ(button->layer()->borderWidth(), css->borderedButtonBorderWidth());
    auto pressed = button->backgroundImageForState(UIControlStateHighlighted);
    ASSERT_TRUE(pressed);
    EXPECT_EQ(pressed->size(), CGSizeMake(80, 30));
    EXPECT_FALSE(button->backgroundImageForState(UIControlStateNormal));
}

}  // namespace
