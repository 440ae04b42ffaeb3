#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNViewCountView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Discovery/Video/ZUNDiscoveryVideoCell.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"

namespace {

std::shared_ptr<ZUNVideoModel> videoModel(std::uint64_t plays, std::optional<std::string> label,
                                          std::string name = "一个标题") {
    auto model = std::make_shared<ZUNVideoModel>();
    model->playCount = plays;
    model->label = std::move(label);
    model->name = std::move(name);
    model->duration = 65;
    return model;
}

CGFloat nameHeight(const std::string& name, CGFloat width) {
    NSAttributeDictionary attributes;
    attributes.emplace(NSFontAttributeName, ZUNStyleSheet::currentStyleSheet()->fontOfH3());
    return zun_estimatedHeight(NSAttributedString(name, attributes), width, 2);
}

// On a screen of the design's own width, so f(n) = n.
class DiscoveryVideoCell : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(720, 1280), 2);
    }
    std::shared_ptr<ZUNDiscoveryVideoCell> makeCell() {
        auto cell = ZUNDiscoveryCell::makeFromLayoutFile<ZUNDiscoveryVideoCell>(CGRectMake(0, 0, 320, 420));
        cell->layoutIfNeeded();
        return cell;
    }
};

// The extra row is counted for a play count above 0 and for "hot" and
// "new"; "recommend" shows its tag without it.
TEST_F(DiscoveryVideoCell, EstimatedHeights) {
    const CGFloat t = nameHeight("一个标题", 320);
    const CGFloat extra = 24 + ZUNStyleSheet::currentStyleSheet()->fontOfH6()->pointSize() + 1;
    struct Case {
        std::uint64_t plays;
        std::optional<std::string> label;
        bool extraRow;
    };
    for (const Case& c :
         {Case{12, "hot", true}, Case{12, std::nullopt, true}, Case{0, "hot", true}, Case{0, "new", true},
          Case{0, "recommend", false}, Case{0, std::nullopt, false}, Case{0, "HOT", false}}) {
        const auto model = videoModel(c.plays, c.label);
        EXPECT_EQ(model->hasExtraInfo(), c.extraRow) << c.plays << " " << c.label.value_or("none");
        EXPECT_DOUBLE_EQ(ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*model, 320),
                         198 + 64 + t + (c.extraRow ? extra : 0));
    }
    // An empty name adds nothing; a long one stops after two lines.
    EXPECT_DOUBLE_EQ(ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*videoModel(0, std::nullopt, ""), 320),
                     198 + 64);
    const std::string longName(60, 'x');
    const CGFloat twoLines = ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*videoModel(0, {}, longName), 320);
    EXPECT_DOUBLE_EQ(
        twoLines, ZUNDiscoveryVideoCell::estimatedHeightWithVideoModel(*videoModel(0, {}, longName + longName), 320));
    EXPECT_GT(twoLines, 198 + 64 + t);
}

// Only a change between no plays and some plays moves the count and the tag.
TEST_F(DiscoveryVideoCell, RowFollowsTheCountShownBefore) {
    auto cell = makeCell();
    cell->updateInfo(videoModel(12, "hot"));
    const auto title = cell->titleLabel()->frame();
    auto count = cell->viewCountView()->frame();
    auto tag = cell->tagImageView()->frame();
    EXPECT_FALSE(cell->viewCountView()->isHidden());
    EXPECT_EQ(count.origin.x, 0);
    EXPECT_NEAR(count.origin.y, CGRectGetMaxY(title) + 24, 0.5);
    EXPECT_NEAR(tag.origin.x, CGRectGetMaxX(count) + 24, 0.5);
    EXPECT_NEAR(CGRectGetMidY(tag), CGRectGetMidY(count), 0.5);
    EXPECT_EQ(cell->tagImageView()->image(), UIImage::imageNamed("ic_tab_hot"));
    EXPECT_EQ(cell->durationLabel()->text(), std::optional<std::string>("01:05"));

    cell->updateInfo(videoModel(0, "new"));
    tag = cell->tagImageView()->frame();
    EXPECT_TRUE(cell->viewCountView()->isHidden());
    EXPECT_EQ(tag.origin.x, 0);
    EXPECT_NEAR(tag.origin.y, CGRectGetMaxY(cell->titleLabel()->frame()) + 24, 0.5);
    EXPECT_EQ(cell->tagImageView()->image(), UIImage::imageNamed("ic_tab_new"));

    cell->updateInfo(videoModel(0, "recommend"));
    EXPECT_FALSE(cell->tagImageView()->isHidden());
    EXPECT_EQ(cell->tagImageView()->image(), UIImage::imageNamed("ic_tab_Recom"));
    cell->updateInfo(videoModel(0, "other"));
    EXPECT_TRUE(cell->tagImageView()->isHidden());

    cell->updateInfo(videoModel(3, std::nullopt));
    count = cell->viewCountView()->frame();
    EXPECT_EQ(count.origin.x, 0);
    EXPECT_NEAR(cell->tagImageView()->frame().origin.x, CGRectGetMaxX(count) + 24, 0.5);
}

// Pressed or selected, the mask covers the cover only; the gradient covers
// the band after a layout, also after the cell changed size.
TEST_F(DiscoveryVideoCell, PressedMaskAndBand) {
    auto cell = makeCell();
    EXPECT_FALSE(cell->coverHighlightLayer());
    cell->setHighlighted(true);
    ASSERT_TRUE(cell->coverHighlightLayer());
    EXPECT_FALSE(cell->coverHighlightLayer()->isHidden());
    EXPECT_EQ(cell->coverHighlightLayer()->frame(), cell->backgroundImageView()->frame());
    cell->setHighlighted(false);
    EXPECT_TRUE(cell->coverHighlightLayer()->isHidden());
    cell->setSelected(true);
    EXPECT_FALSE(cell->coverHighlightLayer()->isHidden());

    EXPECT_EQ(cell->gradientLayer()->frame(), cell->gradientView()->bounds());
    EXPECT_EQ(cell->gradientView()->bounds().size.height, 56);
    cell->setFrame(CGRectMake(0, 0, 300, 400));
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->gradientLayer()->frame(), cell->gradientView()->bounds());
    EXPECT_EQ(cell->gradientView()->bounds().size.width, 300);
}

}  // namespace
