#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "General/Controls/ZUNRetryRemoveToolbarView.h"
#include "General/Lists/Tabs/ZUNTabControl.h"
#include "LineupTestSupport.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIButton.h"
#include "Sections/GameTools/KDLW/Formation/View/ZUNKDLWHeroFormView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupHeaderView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupModel.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupOperationView.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupRaidersTableViewCell.h"
#include "Sections/GameTools/KDLW/Lineup/ZUNKDLWLineupSystemTableViewCell.h"

namespace {

using Raiders = ZUNKDLWLineupRaidersTableViewCell;
using System = ZUNKDLWLineupSystemTableViewCell;

class KDLWLineupCells : public LineupServerTest {
protected:
    static std::shared_ptr<ZUNKDLWLineupModel> record(const std::string& author, std::uint64_t displayMode) {
        auto lineup = ZUNKDLWLineupModel::modelFromJSON(lineupObject("l1", 1, false, author));
        lineup->calculateFrameWithWidth(375);
        lineup->cellFrame->displayMode = displayMode;
        return lineup;
    }
};

// Reused cells take every record-dependent state afresh.
TEST_F(KDLWLineupCells, EachRecordSetsTheWholeCard) {
    auto raiders = Raiders::initWithStyle(UITableViewCellStyleDefault);
    auto system = System::initWithStyle(UITableViewCellStyleDefault);
    struct Case {
        const char* author;
        std::uint64_t displayMode;
        bool needBar;
    };
    for (const Case& c : {Case{"u1", 1, true}, Case{"u2", 0, false}, Case{"u1", 0, true}, Case{"u2", 2, true}}) {
        SCOPED_TRACE(std::string(c.author) + " " + std::to_string(c.displayMode));
        auto lineup = record(c.author, c.displayMode);
        raiders->setNeedOperationView(c.needBar);
        raiders->setSelfView(lineup, true);
        EXPECT_EQ(raiders->labelView()->expanded(), c.displayMode != 0);
        EXPECT_EQ(raiders->opButton()->isHidden(), std::string(c.author) != "u1");
        EXPECT_EQ(raiders->operationView()->isHidden(), !c.needBar);
        EXPECT_EQ(raiders->bottomLineView()->isHidden(), !c.needBar);
        EXPECT_EQ(raiders->heroFormView()->frame().size.width, lineup->cellFrame->lineupViewHeight);

        system->setNeedOperationView(c.needBar);
        system->setSelfView(lineup, false);
        EXPECT_EQ(system->labelView()->expanded(), c.displayMode != 0);
        EXPECT_EQ(system->operationView()->model(), lineup);
        EXPECT_EQ(system->operationView()->isHidden(), !c.needBar);
    }
    logOut();
    raiders->setSelfView(record("u1", 0), true);
    EXPECT_TRUE(raiders->opButton()->isHidden());
}

TEST_F(KDLWLineupCells, RetryBarWidthFollowsTheScreen) {
    struct Case {
        double width;
        double bar;
    };
    for (const Case& c : {Case{320, 100}, Case{375, 117}}) {
        PlatformDevice::setScreen(CGSizeMake(c.width, 667), 2);
        auto cell = Raiders::initWithStyle(UITableViewCellStyleDefault);
        cell->setFrame(CGRectMake(0, 0, c.width, 500));
        cell->layoutIfNeeded();
        EXPECT_EQ(cell->resendAndCancelView()->frame().size.width, c.bar);
        EXPECT_TRUE(cell->resendAndCancelView()->isHidden());
        EXPECT_TRUE(cell->thisMaskView()->isHidden());
    }
}

// The pressed look leaves the bar (and the player card's heading) unmasked.
TEST_F(KDLWLineupCells, MaskLayer) {
    auto cell = Raiders::initWithStyle(UITableViewCellStyleDefault);
    cell->setFrame(CGRectMake(0, 0, 375, 500));
    cell->layoutIfNeeded();
    cell->showMaskLayer();
    auto first = cell->highlightLayer();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->frame().origin.y, 58);
    EXPECT_EQ(first->frame().size.height, 500 - 58 - 42);
    cell->showMaskLayer();
    EXPECT_NE(cell->highlightLayer(), first);
    EXPECT_FALSE(first->superlayer());
    cell->hideMaskLayer();
    EXPECT_FALSE(cell->highlightLayer());
    cell->hideMaskLayer();
}

TEST_F(KDLWLineupCells, HeaderTabs) {
    auto header = ZUNKDLWLineupHeaderView::initWithFrame(CGRectMake(0, 0, 375, 40));
    long chosen = -1;
    header->setRefreshDataWithHotOrNew([&](long index) { chosen = index; });
    for (long index : {2L, 0L, 1L, 5L}) {
        header->setSelectedIndex(index);
        EXPECT_EQ(header->selectedIndex(), index);
        EXPECT_EQ(header->tabControl()->selectedSegmentIndex(), index != 0 ? 1 : 0);
    }
    ASSERT_TRUE(header->tabControl()->indexChangeBlock);
    header->tabControl()->indexChangeBlock(0);
    EXPECT_EQ(chosen, 0);
}

}  // namespace
