#include <gtest/gtest.h>

#include <cmath>

#include "General/Controls/NSAttributedString+Height.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNPRXEGCStyleSheet.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "VMRTPackageTest.h"

namespace {

class VMRTBuildRecord : public VMRTPackageTest {
protected:
    void SetUp() override {
        VMRTPackageTest::SetUp();
        PlatformDevice::setScreen(CGSizeMake(375, 667), 2);
    }
    static std::shared_ptr<ZUNVMRTListModel> build(Json fields) {
        Json object = {{"_id", "b1"}, {"title", "速攻搭配"}};
        for (auto& [key, value] : fields.items()) object[key] = value;
        return ZUNVMRTListModel::modelFromJSON(object);
    }
    // The fixed part of a row: header, title, gaps, margin and operation bar.
    static double base() {
        const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
        const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
        return prxe->heightOfPlayerHeader() + prxe->lengthOfVerticalSpacing1() +
               vmrt->heightOfTitleNameLabelInListCell() + prxe->lengthOfVerticalSpacing2() +
               prxe->lengthOfVerticalSpacing1() + prxe->lengthOfGlobalLeftRightMargin() +
               vmrt->heightOfOperationView() + 2 * prxe->lengthOfVerticalSpacing1();
    }
    static std::string lines(int count) {
        std::string text;
        for (int i = 0; i < count; ++i) text += (i ? "\n" : "") + std::string("第") + std::to_string(i + 1) + "行";
        return text;
    }
};

TEST_F(VMRTBuildRecord, ReadsTheBuildsFields) {
    auto record = build({{"style", "pvp"},
                         {"recommend", true},
                         {"entry", {{"type", "lineup_l10_detail"}, {"params", {{"lineup_id", "b1"}}}}},
                         {"attributes", {{"school", {{"id", 3}, {"name", "青岚"}}}, {"level", 45}, {"scene", "野外"}}},
                         {"positive", Json::array({{{"id", "a1"}, {"name", "烈焰"}, {"lv", "2"}}})},
                         {"talent", Json::array({{{"id", "t1"}, {"lv", "3"}}})}});
    ASSERT_TRUE(record);
    EXPECT_EQ(record->identifier, "b1");
    EXPECT_EQ(record->lineupName, "速攻搭配");
    EXPECT_EQ(record->style, "pvp");
    EXPECT_TRUE(record->isRecommand);
    EXPECT_EQ(record->entry["type"], "lineup_l10_detail");
    ASSERT_TRUE(record->attribute && record->attribute->school);
    EXPECT_EQ(record->attribute->selfDescription(), "青岚 · 45级 · 野外");
    ASSERT_EQ(record->positiveSkills.size(), 1u);
    EXPECT_EQ(record->positiveSkills[0]->level, "2");
    EXPECT_TRUE(record->nagativeSkills.empty());
    EXPECT_EQ(record->countOfSkillSections(), 2);

    // "attribute" is not the key.
    EXPECT_FALSE(build({{"attribute", {{"level", 45}}}})->attribute);
    EXPECT_EQ(build({})->countOfSkillSections(), 0);
    EXPECT_TRUE(build({{"recommend", 1}})->isRecommand);
}

// Wrongly typed fields are absent; the record stays in its list.
TEST_F(VMRTBuildRecord, WronglyTypedFieldsAreAbsent) {
    const Json reply = Json::array({
        {{"_id", 17},
         {"title", 5},
         {"like_count", "12"},
         {"have_liked", "yes"},
         {"player", "someone"},
         {"attributes", "45级"},
         {"positive", {{"id", "a1"}}},
         {"negative", Json::array({"a2", {{"id", "p1"}}})},
         {"stunt", nullptr},
         {"entry", "lineup"},
         {"recommend", Json::array()}},
        "not a build",
        {{"_id", "b2"}},
    });
    auto records = ZUNVMRTListModel::modelsFromJSONArray(reply);
    ASSERT_EQ(records.size(), 2u);
    const auto& odd = records[0];
    EXPECT_EQ(odd->identifier, "17");
    EXPECT_FALSE(odd->lineupName);
    EXPECT_EQ(odd->likeCount, 12);
    EXPECT_TRUE(odd->liked);
    EXPECT_FALSE(odd->player);
    EXPECT_FALSE(odd->attribute);
    EXPECT_TRUE(odd->positiveSkills.empty());
    EXPECT_EQ(odd->nagativeSkills.size(), 1u);
    EXPECT_TRUE(odd->stuntSkills.empty());
    EXPECT_TRUE(odd->entry.is_null());
    EXPECT_FALSE(odd->isRecommand);
    EXPECT_EQ(odd->countOfSkillSections(), 1);
    EXPECT_EQ(records[1]->identifier, "b2");
    EXPECT_TRUE(ZUNVMRTListModel::modelsFromJSONArray(Json{{"_id", "b1"}}).empty());
}

// Six lines already show collapsed, with the height their collapsed text
// has in the row's label view (not a fixed box, which the card then covered
// when the text was taller); five lines keep their own height; blanks only
// count as no description.
TEST_F(VMRTBuildRecord, RowLayout) {
    const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
    const double K = vmrt->heightOfSkillsViewInList();
    const double textWidth = 375 - 2 * ZUNPRXEGCStyleSheet::currentStyleSheet()->lengthOfGlobalLeftRightMargin();

    auto six = build({{"desc", lines(6)}});
    six->calculateFrameWithWidth(375);
    ASSERT_TRUE(six->cellFrame && six->attributedDescription);
    ASSERT_EQ(zun_numberOfLines(*six->attributedDescription, textWidth), 6);
    const auto& sixFrame = *six->cellFrame;
    EXPECT_EQ(sixFrame.displayMode, 0u);
    EXPECT_EQ(sixFrame.textViewHeight, ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
                                           *six->attributedDescription, textWidth, false));
    EXPECT_LT(sixFrame.textViewHeight, sixFrame.fullTextViewHeight);
    EXPECT_EQ(sixFrame.fullTextViewHeight, ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(
                                               *six->attributedDescription, textWidth, true));
    EXPECT_EQ(sixFrame.lineupViewHeight, K);
    EXPECT_EQ(sixFrame.cellHeight, base() + K + sixFrame.textViewHeight);
    EXPECT_EQ(sixFrame.fullCellHeight, base() + K + sixFrame.fullTextViewHeight);
    EXPECT_EQ(sixFrame.fullCellHeightWithShowAllSkills, base() + sixFrame.fullTextViewHeight);
    EXPECT_TRUE(six->timeString && six->simplifiedCreateTimeString);

    auto five = build({{"desc", lines(5)}});
    five->calculateFrameWithWidth(375);
    EXPECT_EQ(five->cellFrame->textViewHeight,
              ZUNExpandableLabelView::estimatedHeightWithDefaultSettingForAttributedString(*five->attributedDescription,
                                                                                           textWidth, false));
    EXPECT_EQ(five->cellFrame->textViewHeight, five->cellFrame->fullTextViewHeight);

    for (const Json& desc : {Json(" \n\n  \n "), Json(""), Json(nullptr)}) {
        auto blank = build({{"desc", desc}});
        blank->calculateFrameWithWidth(375);
        EXPECT_EQ(blank->cellFrame->textViewHeight, 0);
        EXPECT_EQ(blank->cellFrame->fullTextViewHeight, 0);
        EXPECT_EQ(blank->cellFrame->cellHeight, base() + K);
    }

    // The list's width does not matter.
    auto narrow = build({{"desc", lines(6)}});
    narrow->calculateFrameWithWidth(100);
    EXPECT_EQ(narrow->cellFrame->cellHeight, sixFrame.cellHeight);
    EXPECT_EQ(narrow->cellFrame->fullCellHeight, sixFrame.fullCellHeight);

    // A new layout collapses an expanded row again.
    six->cellFrame->displayMode = 1;
    six->calculateFrameWithWidth(375);
    EXPECT_EQ(six->cellFrame->displayMode, 0u);
}

// Before any layout the card height is only stored (the later layout adds it
// by the row formula); after one, the page height follows the page formula.
TEST_F(VMRTBuildRecord, CardContentHeight) {
    const auto& prxe = ZUNPRXEGCStyleSheet::currentStyleSheet();
    const auto& vmrt = ZUNVMRTStyleSheet::currentStyleSheet();
    auto record = build({{"desc", "短描述"}});
    record->setCardContentHeight(200);
    EXPECT_FALSE(record->cellFrame);
    EXPECT_EQ(record->cardContentHeight(), 200);
    record->calculateFrameWithWidth(375);
    const double full = record->cellFrame->fullTextViewHeight;
    EXPECT_GT(full, 0);
    EXPECT_EQ(record->cellFrame->fullCellHeightWithShowAllSkills, base() + full + 200);

    record->setCardContentHeight(300);
    const double g1 = prxe->lengthOfVerticalSpacing1();
    const double margin = prxe->lengthOfGlobalLeftRightMargin();
    EXPECT_EQ(record->cellFrame->fullCellHeightWithShowAllSkills,
              prxe->heightOfPlayerHeader() + g1 + vmrt->heightOfTitleNameLabelInListCell() +
                  prxe->lengthOfVerticalSpacing2() + g1 + margin + g1 + full + 300 + std::round(375.0 * 80 / 720) +
                  2 * margin);
}

}  // namespace
