#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "PlatformTest.h"
#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWHeroFormModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"

namespace {

class KDLWLineupRecord : public PlatformTest {
protected:
    static std::shared_ptr<ZUNKDLWLineupModel> record(Json desc) {
        Json object = {{"_id", "l1"}, {"lineup", Json::array({{{"id", "h1"}, {"pos", 2}}})}};
        if (!desc.is_null()) object["desc"] = desc;
        return ZUNKDLWLineupModel::modelFromJSON(object);
    }
};

TEST_F(KDLWLineupRecord, FormationIsAKDLWFormation) {
    auto lineup = record("短描述");
    ASSERT_TRUE(lineup);
    EXPECT_TRUE(std::dynamic_pointer_cast<ZUNKDLWHeroFormModel>(lineup->heroFormModel));
    EXPECT_EQ(lineup->descriptionStringAttributes(), lineup->descriptionStringAttributes());
}

// On a 320-point view the square is 196 points; a recommended line-up's card
// is 45 points lower than a player's; the text is measured at the screen width.
TEST_F(KDLWLineupRecord, CardLayoutFollowsTheKind) {
    PlatformDevice::setScreen(CGSizeMake(320, 568), 2);
    struct Case {
        std::uint64_t type;
        double fixed;
    };
    for (const Case& c : {Case{0, 180}, Case{1, 135}, Case{2, 180}}) {
        SCOPED_TRACE(c.type);
        auto lineup = record("一\n二\n三\n四\n五\n六\n七");
        lineup->type = c.type;
        lineup->calculateFrameWithWidth(320);
        const auto& frame = lineup->cellFrame;
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->displayMode, 0u);
        EXPECT_EQ(frame->lineupViewHeight, 196);
        EXPECT_EQ(frame->fullTextViewHeight,
                  ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
                      *lineup->attributedDescription, 320 - 28, true));
        EXPECT_LT(frame->textViewHeight, frame->fullTextViewHeight);
        EXPECT_EQ(frame->cellHeight, 196 + frame->textViewHeight + c.fixed);
        EXPECT_EQ(frame->fullCellHeight, 196 + frame->fullTextViewHeight + c.fixed);
        EXPECT_EQ(frame->rowHeight(), frame->cellHeight);
        EXPECT_TRUE(lineup->timeString);
    }
}

TEST_F(KDLWLineupRecord, AMissingDescriptionIsAnEmptyText) {
    auto lineup = record(nullptr);
    lineup->calculateFrameWithWidth(375);
    ASSERT_TRUE(lineup->attributedDescription);
    EXPECT_EQ(lineup->attributedDescription->length(), 0u);
    EXPECT_EQ(lineup->cellFrame->textViewHeight, lineup->cellFrame->fullTextViewHeight);
}

// A new layout collapses an expanded description again.
TEST_F(KDLWLineupRecord, RecomputingCollapses) {
    auto lineup = record("描述");
    lineup->calculateFrameWithWidth(375);
    lineup->cellFrame->displayMode = 1;
    lineup->calculateFrameWithWidth(375);
    EXPECT_EQ(lineup->cellFrame->displayMode, 0u);
}

}  // namespace
