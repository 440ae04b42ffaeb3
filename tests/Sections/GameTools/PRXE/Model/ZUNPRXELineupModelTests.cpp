/*
 * Checks how a lineup record is read from JSON, which formation it derives from its slots, and how
 * its card is measured. Reading a record also creates its hero form model, while the card heights
 * and the styled description are looked at only after the cell frame has been created. Fields that
 * influence the layout, such as type and font, are therefore set between these two steps. The last
 * test builds a formation from picked generals instead of JSON.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

// Builds a complete lineup object. The default description has seven lines, so that its full
// height exceeds the shortened one on the card. Passing {} for the slots gives a null "lineup".
Json prxeLineupObject(Json slots, Json desc = "一\n二\n三\n四\n五\n六\n七") {
    return {{"_id", "p1"},        {"title", "骑兵速攻"}, {"desc", desc},   {"like_count", 3},
            {"comment_count", 2}, {"have_liked", true},  {"recommend", 1}, {"lineup", slots}};
}

class PRXELineupRecord : public PlatformTest {};

TEST_F(PRXELineupRecord, SlotsWithAPositionMakeTheFormationInAnyOrder) {
    // Six slots, of which four enter the formation: position 0 and the slot without "pos" do not
    // count as placed. The order is mixed because the position alone decides the place.
    const Json slots = Json::array({
        {{"id", "9"}, {"pos", 9}},
        {{"id", "2001"}, {"pos", 2}},
        {{"id", "1"}, {"pos", 1}, {"name", "甲"}},
        {{"id", "3"}, {"pos", 0}},
        {{"id", "5"}, {"pos", 5}},
        {{"id", "4"}},
    });
    auto record = ZUNPRXELineupModel::modelFromJSON(prxeLineupObject(slots));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->identifier, "p1");
    EXPECT_TRUE(record->isRecommand());
    EXPECT_EQ(record->likeCount, 3);
    EXPECT_EQ(record->lineup(), slots);  // kept whole, "pos" 0 included
    auto form = std::dynamic_pointer_cast<ZUNPRXEHeroFormModel>(record->heroFormModel);
    ASSERT_TRUE(form);
    ASSERT_EQ(form->lineup().size(), 4u);
    // Walks through every position, so that an entry in a wrong place is noticed as well as a
    // missing one.
    for (long position = 1; position <= ZUNPRXEHeroFormModel::kPositionCount; ++position) {
        SCOPED_TRACE(position);
        const bool filled = position == 1 || position == 2 || position == 5 || position == 9;
        EXPECT_EQ(form->entryAtPosition(position).has_value(), filled);
    }
    // The id is stored as the text "2001" and is read as a number here.
    EXPECT_EQ(ZUNPRXEHeroFormModel::integerIdOfEntry(*form->entryAtPosition(2)), 2001);
}

// A wrong kind gives the default of the field: an empty text for the identifier, nullopt for title
// and description, 0 for numbers, nullptr for the player. Texts that can be converted are not
// wrong, though: "YES" reads as true and "12" as 12, while "x" gives 0.
TEST_F(PRXELineupRecord, AWronglyTypedFieldIsAbsentAndTheRecordStands) {
    const Json object = {{"_id", 7},
                         {"title", Json::array()},
                         {"desc", 5},
                         {"like_count", "x"},
                         {"comment_count", Json::object()},
                         {"have_bookmarked", "YES"},
                         {"time", Json::array({1})},
                         {"create_time", "12"},
                         {"player", "someone"},
                         {"recommend", Json::object()},
                         {"lineup", "1,5,9"},
                         {"share_data", 3}};
    auto record = ZUNPRXELineupModel::modelFromJSON(object);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->identifier, "");
    EXPECT_EQ(record->lineupName, std::nullopt);
    EXPECT_EQ(record->lineupDesc, std::nullopt);
    EXPECT_EQ(record->likeCount, 0);
    EXPECT_EQ(record->commentCount, 0);
    EXPECT_TRUE(record->bookmarked);
    EXPECT_EQ(record->time, 0);
    EXPECT_EQ(record->createTime, 12);
    EXPECT_EQ(record->player, nullptr);
    EXPECT_FALSE(record->isRecommand());
    EXPECT_TRUE(record->lineup().is_null());
    // The form model exists even without a usable lineup, so it can be asked for its entries, of
    // which there are none.
    ASSERT_TRUE(record->heroFormModel);
    EXPECT_TRUE(record->heroFormModel->lineup().empty());

    // The lists keep the objects and leave out the rest.
    auto records = ZUNPRXELineupModel::modelsFromJSONArray(Json::array({object, nullptr, 3, prxeLineupObject({})}));
    // null and 3 are left out. The object full of wrong types still counts, because only being an
    // object matters here.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_TRUE(ZUNPRXELineupModel::modelsFromJSONArray(Json::object()).empty());
}

// The card is laid out for the screen, whatever the width; a recommended
// card and a player's differ only by their fixed parts.
TEST_F(PRXELineupRecord, CardHeightsFollowTheKindAndTheScreen) {
    // Set before the style sheet is fetched and the cards are measured, so that both work from the
    // same screen size.
    PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    const auto& css = ZUNPRXEGCStyleSheet::currentStyleSheet();
    auto recommended = ZUNPRXELineupModel::modelFromJSON(prxeLineupObject({}));
    auto players = ZUNPRXELineupModel::modelFromJSON(prxeLineupObject({}));
    // The kind must be set before the frame is created, since it decides which fixed height goes
    // into the card.
    recommended->type = ZUNLineupTypeSystem;
    players->type = ZUNLineupTypePlayer;
    auto system = recommended->createLineupCellFrameModelWithWidth(375);
    // The width differs from the 375 above on purpose; the equal text heights below show that it
    // has no influence.
    auto player = players->createLineupCellFrameModelWithWidth(120);
    ASSERT_TRUE(system && player);
    EXPECT_EQ(recommended->cellFrame, system);
    EXPECT_EQ(system->displayMode, 0u);
    // Three times 80 plus the two gaps between them.
    EXPECT_EQ(system->lineupViewHeight, 3 * 80 + 2 * css->lengthOfHorizontalSpacing4());
    EXPECT_EQ(system->textViewHeight, player->textViewHeight);
    EXPECT_GT(system->fullTextViewHeight, system->textViewHeight);
    const double fixedDifference = css->systemPendingHeight() - css->userPendingHeight();
    EXPECT_DOUBLE_EQ(system->cellHeight - player->cellHeight, fixedDifference);
    EXPECT_DOUBLE_EQ(system->fullCellHeight - player->fullCellHeight, fixedDifference);
    // Unfolding adds the extra text height but saves one vertical spacing. If the text grew by 60
    // and the spacing were 10, the card would grow by 50.
    EXPECT_DOUBLE_EQ(system->fullCellHeight - system->cellHeight,
                     system->fullTextViewHeight - system->textViewHeight - css->lengthOfVerticalSpacing1());
    EXPECT_EQ(recommended->attributedDescription->string(), "一\n二\n三\n四\n五\n六\n七");

    // No description measures as an empty text.
    auto bare = ZUNPRXELineupModel::modelFromJSON({{"_id", "p2"}});
    ASSERT_TRUE(bare->createLineupCellFrameModelWithWidth(375));
    EXPECT_EQ(bare->attributedDescription->string(), "");
}

TEST_F(PRXELineupRecord, AnOwnFontStaysWithItsRecord) {
    const auto sheetFont = ZUNPRXEGCStyleSheet::currentStyleSheet()->descriptionLabelFont();
    // Reads the font back out of the text attributes, so the tests see what the description is
    // really drawn with.
    auto fontOf = [](const ZUNPRXELineupModel& record) {
        return NSAttributeValueForName(*record.descriptionStringAttributes(), NSFontAttributeName).object<UIFont>();
    };
    auto detail = ZUNPRXELineupModel::modelFromJSON(prxeLineupObject({}));
    // Must be set before the frame is created for the measurement to use it.
    detail->descriptionLabelFont = UIFont::systemFontOfSize(20);
    detail->createLineupCellFrameModelWithWidth(375);
    EXPECT_EQ(fontOf(*detail), detail->descriptionLabelFont);
    EXPECT_EQ(detail->effectiveDescriptionLabelFont(), detail->descriptionLabelFont);

    // Created after the record with its own font has been laid out, so a font that had leaked into
    // the common attributes would show here.
    auto row = ZUNPRXELineupModel::modelFromJSON(prxeLineupObject({}));
    row->createLineupCellFrameModelWithWidth(375);
    EXPECT_EQ(fontOf(*row), sheetFont);
    // A fresh record that was never laid out yields the same attributes, so laying out a row does
    // not change them.
    EXPECT_EQ(row->descriptionStringAttributes(), ZUNPRXELineupModel().descriptionStringAttributes());
}

// A null among the picked generals is skipped and uses up no position: 17 gets 1 and 4 gets 2, not
// 3. The ids are written as numbers, unlike the text ids in the slots above.
TEST_F(PRXELineupRecord, PickedGeneralsBecomeNumberedEntries) {
    auto first = std::make_shared<ZUNPRXEGeneralModel>();
    first->identifier = 17;
    auto second = std::make_shared<ZUNPRXEGeneralModel>();
    second->identifier = 4;
    auto form = ZUNPRXEHeroFormModel::heroFormModelFromPickedHeroModels({first, nullptr, second});
    EXPECT_EQ(form->lineup(), Json::array({{{"id", 17}, {"pos", 1}}, {{"id", 4}, {"pos", 2}}}));
}

}  // namespace
