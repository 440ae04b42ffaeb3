#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNUserHeaderControl.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "PlatformTest.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupOperationView.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRaidersTableViewCell.h"
#include "Sections/GameTools/PRXE/Cells/ZUNPRXELineupRecommandTableViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXELineupModel.h"

namespace {

class PRXELineupCells : public PlatformTest {
protected:
    static std::shared_ptr<ZUNPRXELineupModel> record(std::int64_t comments) {
        auto model = ZUNPRXELineupModel::modelFromJSON(Json{{"_id", "c1"},
                                                            {"title", "配将一"},
                                                            {"desc", "描述"},
                                                            {"comment_count", comments},
                                                            {"create_time", 1700000000},
                                                            {"time", 1700000100},
                                                            {"player", {{"_id", "u2"}, {"nickname", "玩家"}}},
                                                            {"lineup", Json::array()}});
        model->calculateFrameWithWidth(UIScreen::mainScreen()->bounds().size.width);
        return model;
    }
};

// The players' row's date: "发布于" without comments, "最新评论" with one or
// more, the creation time when the time is not simplified.
TEST_F(PRXELineupCells, PlayersRowDateText) {
    struct Case {
        std::int64_t comments;
        bool simplified;
        const char* prefix;
    };
    for (const Case& c : {Case{0, true, "发布于 "}, Case{1, true, "最新评论 "}, Case{5, true, "最新评论 "}}) {
        auto cell = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        auto model = record(c.comments);
        cell->setSelfView(model, c.simplified);
        EXPECT_EQ(cell->userHeaderControl()->publishDateLabel()->text(),
                  std::string(c.prefix) + model->simplifiedTimeString.value_or(""));
        EXPECT_EQ(cell->lineupLabel()->text(), "配将一");
    }
    auto cell = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
    auto model = record(1);
    cell->setSelfView(model, false);
    EXPECT_EQ(cell->userHeaderControl()->publishDateLabel()->text(), model->createTimeString);
}

// Without the bar (the detail page's head) neither the bar nor its line shows.
TEST_F(PRXELineupCells, OperationViewFollowsNeedOperationView) {
    for (bool need : {true, false}) {
        auto players = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        auto recommended = ZUNPRXELineupRecommandTableViewCell::initWithStyle(UITableViewCellStyleDefault);
        players->setNeedOperationView(need);
        recommended->setNeedOperationView(need);
        players->setSelfView(record(0), true);
        recommended->setSelfView(record(0), true);
        for (ZUNPRXELineupTableViewCell* cell : {static_cast<ZUNPRXELineupTableViewCell*>(players.get()),
                                                 static_cast<ZUNPRXELineupTableViewCell*>(recommended.get())}) {
            EXPECT_EQ(cell->operationView()->isHidden(), !need);
            EXPECT_EQ(cell->bottomLineView()->isHidden(), !need);
        }
    }
}

// The recommended row gives its bar the record; the time follows the mode.
TEST_F(PRXELineupCells, RecommendedRowFillsItsBar) {
    auto cell = ZUNPRXELineupRecommandTableViewCell::initWithStyle(UITableViewCellStyleDefault);
    auto model = record(0);
    cell->setSelfView(model, false);
    EXPECT_EQ(cell->operationView()->model(), model);
    EXPECT_EQ(cell->timeLabel()->text(), model->timeString);
    cell->setSelfView(model, true);
    EXPECT_EQ(cell->timeLabel()->text(), model->simplifiedTimeString);
}

// Showing the mask twice leaves one; hiding without a mask changes nothing.
TEST_F(PRXELineupCells, PressMaskIsSingle) {
    auto cell = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
    cell->setFrame(CGRectMake(0, 0, 320, 400));
    cell->layoutIfNeeded();
    const auto before = cell->mainView()->layer()->sublayers().size();
    cell->hideMaskLayer();
    EXPECT_EQ(cell->mainView()->layer()->sublayers().size(), before);
    cell->showMaskLayer();
    cell->showMaskLayer();
    EXPECT_EQ(cell->mainView()->layer()->sublayers().size(), before + 1);
    ASSERT_TRUE(cell->maskLayer());
    cell->hideMaskLayer();
    EXPECT_FALSE(cell->maskLayer());
    EXPECT_EQ(cell->mainView()->layer()->sublayers().size(), before);
}

// The description's expand button reports the cell once.
TEST_F(PRXELineupCells, ExpandingCallsTheBlockWithTheCell) {
    auto cell = ZUNPRXELineupRaidersTableViewCell::initWithStyle(UITableViewCellStyleDefault);
    int calls = 0;
    std::shared_ptr<ZUNPRXELineupTableViewCell> reported;
    cell->setCellExpandBlock([&](const std::shared_ptr<ZUNPRXELineupTableViewCell>& c) {
        ++calls;
        reported = c;
    });
    cell->labelView()->touchButton();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(reported, cell);
}

}  // namespace
