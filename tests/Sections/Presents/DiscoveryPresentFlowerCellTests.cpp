// The discovery feed's flower cell: crowns by place, reuse, the margins its
// texts keep, and the pressed mask over the avatar.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/StyleSheets/Areas/ZUNPresentStyleSheet.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/Presents/Model/ZUNPresentFlowerModel.h"
#include "Sections/Shared/Presents/View/ZUNDiscoveryPresentFlowerCollectionViewCell.h"

namespace {

class DiscoveryPresentFlowerCell : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        const auto& css = ZUNPresentStyleSheet::currentStyleSheet();
        // Half the screen wide, the avatar plus twice the margin high.
        cell = std::make_shared<ZUNDiscoveryPresentFlowerCollectionViewCell>(
            CGRectMake(0, 0, 375.0 / 2, css->discoveryFlowerAvatarSize() + 2 * css->lengthOfGlobalLeftRightMargin()));
    }
    static std::shared_ptr<ZUNPresentFlowerModel> entry(const std::string& nickname, std::int64_t count,
                                                        std::int64_t place) {
        auto model = ZUNPresentFlowerModel::modelFromJSON(
            Json{{"user", {{"_id", "u-" + nickname}, {"nickname", nickname}}}, {"count", count}});
        model->ranking = place;
        return model;
    }
    // As the flower section hands an entry over.
    void show(const std::shared_ptr<ZUNPresentFlowerModel>& model) {
        cell->updateInfo(model);
        cell->layoutIfNeeded();
    }
    std::shared_ptr<ZUNDiscoveryPresentFlowerCollectionViewCell> cell;
};

TEST_F(DiscoveryPresentFlowerCell, TheFirstThreePlacesWearTheirCrownsAlsoAfterReuse) {
    struct Case {
        std::int64_t place;
        const char* crown;  // nullptr: none
    };
    // Ties give two entries the second place; the cell is reused throughout.
    const Case cases[] = {{1, "ic_crown_gold"}, {2, "ic_crown_silver"}, {2, "ic_crown_silver"}, {3, "ic_crown_copper"},
                          {4, nullptr},         {1, "ic_crown_gold"},   {17, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.place);
        show(entry("Lan", 90, c.place));
        EXPECT_EQ(cell->avatarCrownImageView()->image(), c.crown ? UIImage::imageNamed(c.crown) : nullptr);
    }
    show(entry("Lan", 1234, 2));
    EXPECT_EQ(cell->nicknameLabel()->text(), "Lan");
    EXPECT_EQ(cell->flowerCountLabel()->text(), "1234");
    EXPECT_EQ(cell->flowerIconImageView()->image(), UIImage::imageNamed("gift_flower_short"));
    // Until the picture arrives the default avatar shows.
    EXPECT_TRUE(cell->avatarImageView()->image());
    // Anything but an entry empties the cell.
    cell->updateInfo(std::make_shared<NSObject>());
    EXPECT_EQ(cell->data(), nullptr);
    EXPECT_FALSE(cell->avatarCrownImageView()->image());
    EXPECT_FALSE(cell->nicknameLabel()->text());
}

TEST_F(DiscoveryPresentFlowerCell, TheCrownSitsOnTheAvatarAndTheTextsKeepTheMargin) {
    const auto& css = ZUNPresentStyleSheet::currentStyleSheet();
    const CGFloat M = css->lengthOfGlobalLeftRightMargin();
    const CGFloat S = css->discoveryFlowerAvatarSize();
    show(entry(std::string(60, 'W'), 123456789012, 1));
    const CGRect content = cell->contentView()->bounds();
    const CGRect avatar = cell->avatarImageView()->frame();
    EXPECT_EQ(avatar.origin.x, M);
    EXPECT_EQ(avatar.size.width, S);
    EXPECT_EQ(avatar.size.height, S);
    EXPECT_NEAR(CGRectGetMidY(avatar), CGRectGetMidY(content), 0.5);
    const CGRect crown = cell->avatarCrownImageView()->frame();
    EXPECT_EQ(crown.size.width, S);
    // 108/89 of the avatar high (frames fall on the screen's pixels).
    EXPECT_NEAR(crown.size.height, S * 108 / 89, 0.5);
    EXPECT_NEAR(CGRectGetMaxY(crown), CGRectGetMaxY(avatar), 0.5);
    // A long nickname and a long count stop at the right margin.
    const CGFloat limit = CGRectGetMaxX(content) - M;
    EXPECT_LE(CGRectGetMaxX(cell->nicknameLabel()->frame()), limit + 1e-6);
    EXPECT_LE(CGRectGetMaxX(cell->flowerCountLabel()->frame()), limit + 1e-6);
    EXPECT_EQ(cell->nicknameLabel()->frame().origin.x, CGRectGetMaxX(avatar) + css->lengthOfHorizontalSpacing3());
    EXPECT_EQ(cell->flowerIconImageView()->frame().origin.x, cell->nicknameLabel()->frame().origin.x);
}

TEST_F(DiscoveryPresentFlowerCell, PressingMasksTheAvatarOnly) {
    show(entry("Lan", 9, 5));
    EXPECT_TRUE(cell->highlightedView()->isHidden());
    for (const bool selection : {false, true}) {
        SCOPED_TRACE(selection ? "selected" : "highlighted");
        if (selection) {
            cell->setSelected(true);
        } else {
            cell->setHighlighted(true);
        }
        EXPECT_FALSE(cell->highlightedView()->isHidden());
        EXPECT_TRUE(CGRectEqualToRect(cell->highlightedView()->frame(), cell->avatarImageView()->frame()));
        EXPECT_TRUE(cell->highlightedView()->clipsToBounds());
        if (selection) {
            cell->setSelected(false);
        } else {
            cell->setHighlighted(false);
        }
        EXPECT_TRUE(cell->highlightedView()->isHidden());
    }
}

}  // namespace
