// The cell-height table: a list row whose description is an expandable
// label gives the description the height the row's record counted for it
// (collapsed: the first lines of a long text; expanded: all of them), at the
// row height the list asks for, so the text shows in full between the parts
// above and below it. The rows ask their description for its natural size:
// a label view answers it (an intrinsic height at its preferred width) as the
// estimate the record used.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "FakeApplicationServer.h"
#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/StyleSheets/Areas/ZUNDisplayWallStyleSheet.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/DisplayWall/Cells/ZUNDisplayTableViewCell.h"
#include "Sections/DisplayWall/Lists/ZUNUploadsTableViewController.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"
#include "Sections/GameTools/VMRT/Builds/ZUNVMRTListTableViewCell.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTListModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

// A description of many lines: collapsed it shows its first ones.
std::string longDescription() {
    std::string text;
    for (int i = 0; i < 12; ++i) text += "这一段描述说明了这个搭配的用法和时机。";
    return text;
}

// What a row shows: its description's frame, the height its record counted,
// and the bottom of the part above the description (the title), if any.
struct Shown {
    CGRect description;
    CGFloat counted = 0;
    CGFloat above = 0;
};

Json lineupObject(const std::string& description) {
    return Json{{"_id", "c1"},
                {"title", "配将一"},
                {"desc", description},
                {"create_time", 1700000000},
                {"player", {{"_id", "u2"}, {"nickname", "玩家"}}},
                {"lineup", Json::array()}};
}

const std::shared_ptr<UILabel>& titleOf(const ZUNPRXELineupRaidersTableViewCell& cell) {
    return cell.lineupLabel();
}
const std::shared_ptr<UILabel>& titleOf(const ZUNPRXELineupRecommandTableViewCell& cell) {
    return cell.nameLabel();
}
const std::shared_ptr<UILabel>& titleOf(const ZUNVMRTListTableViewCell& cell) {
    return cell.lineupLabel();
}

// A line-up or build row of a list, the record laid out at the screen's
// width, the cell at the row height its record gives.
template <class Cell, class Model>
Shown lineupRow(const std::shared_ptr<Model>& model, bool expanded) {
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    model->calculateFrameWithWidth(width);
    model->cellFrame->displayMode = expanded ? 1 : 0;
    auto cell = Cell::initWithStyle(UITableViewCellStyleDefault);
    cell->setSelfView(model, true);
    cell->setFrame(CGRectMake(0, 0, width, model->cellFrame->rowHeight()));
    cell->layoutIfNeeded();
    const auto& frame = *model->cellFrame;
    return {cell->labelView()->frame(), expanded ? frame.fullTextViewHeight : frame.textViewHeight,
            CGRectGetMaxY(titleOf(*cell)->frame())};
}

template <class Cell>
Shown prxeRow(const std::string& description, bool expanded) {
    return lineupRow<Cell>(ZUNPRXELineupModel::modelFromJSON(lineupObject(description)), expanded);
}

Shown buildRow(const std::string& description, bool expanded) {
    Json build = lineupObject(description);
    build["attributes"] = {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", 60}, {"scene", "野外"}};
    build["positive"] = Json::array({{{"id", "a1"}, {"name", "烈焰"}, {"lv", "2"}}});
    return lineupRow<ZUNVMRTListTableViewCell>(ZUNVMRTListModel::modelFromJSON(build), expanded);
}

// A wall photo row: in a wall's list, or in the user's uploads, whose rows
// are the vertical margin shorter and whose cards start at the row's top.
Shown uploadRow(const std::string& description, bool expanded, bool mine) {
    const auto& css = ZUNDisplayWallStyleSheet::currentStyleSheet();
    auto photo = std::make_shared<ZUNDisplayModel>();
    photo->identifier = Json("p1");
    photo->pictureDescription = description;
    photo->status = 0;
    photo->wallEndTime = 4102444800;
    photo->time = 1500000000;
    auto list = std::make_shared<ZUNUploadsTableViewController>();
    list->setupData();
    auto model = list->calculateFrameOfTextViewAndCell(photo);
    model->cellFrame->displayMode = expanded ? 1 : 0;
    auto cell = ZUNDisplayTableViewCell::create();
    if (mine) cell->setCellMarginVertical(0);
    cell->setSelfView(model);
    const CGFloat row = model->cellFrame->rowHeight() - (mine ? css->displayCellMarginVertical() : 0);
    cell->setFrame(CGRectMake(0, 0, UIScreen::mainScreen()->bounds().size.width, row));
    cell->layoutIfNeeded();
    const auto& frame = *model->cellFrame;
    const CGRect inCell = cell->labelView()->convertRect(cell->labelView()->bounds(), cell);
    EXPECT_LE(CGRectGetMaxY(inCell), CGRectGetMinY(cell->lineView()->convertRect(cell->lineView()->bounds(), cell)))
        << "the description ends above the button row";
    return {cell->labelView()->frame(), expanded ? frame.fullTextViewHeight : frame.textViewHeight, 0};
}

class CellHeights : public ApplicationServerTest {
protected:
    void TearDown() override {
        advance(5.0);
        ApplicationServerTest::TearDown();
    }
};

TEST_F(CellHeights, TheDescriptionTakesTheHeightTheRowCounted) {
    struct Row {
        const char* name;
        std::function<Shown(const std::string&, bool)> show;
    };
    const Row rows[] = {
        {"PRXE player's line-up", prxeRow<ZUNPRXELineupRaidersTableViewCell>},
        {"PRXE recommended line-up", prxeRow<ZUNPRXELineupRecommandTableViewCell>},
        {"VMRT build", buildRow},
        {"wall photo", [](const std::string& d, bool e) { return uploadRow(d, e, false); }},
        {"my uploads' photo", [](const std::string& d, bool e) { return uploadRow(d, e, true); }},
    };
    for (const auto& row : rows) {
        for (const std::string& text : {std::string("只有一行。"), longDescription()}) {
            for (bool expanded : {false, true}) {
                SCOPED_TRACE(std::string(row.name) + (text.size() > 20 ? ", long" : ", one line") +
                             (expanded ? ", expanded" : ", collapsed"));
                const Shown shown = row.show(text, expanded);
                ASSERT_GT(shown.counted, 0);
                EXPECT_NEAR(shown.description.size.height, shown.counted, 0.5);
                EXPECT_GE(shown.description.origin.y, shown.above);
            }
        }
    }
}

}  // namespace
