/*
 * Shows the tactic list page over the game data that writeGameData() installs, then reads back its
 * models, cells and labels. The fixture's helpers carry the flow: open() builds and shows a page,
 * row() asks that page for a cell, and search() types a text and returns the names found. Game
 * data has to be written before the page is shown, since the page loads from it; one test leaves
 * it out to get an empty list. The closing test measures row heights without a page.
 */
#include <gtest/gtest.h>

#include "PRXEDatabaseTestSupport.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillDBViewController.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXESkillTableViewCell.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXESkillModel.h"

namespace {

using SkillDB = ZUNPRXESkillDBViewController;

class PRXESkillDBPage : public PRXEDatabaseTest {
protected:
    std::shared_ptr<SkillDB> open(bool picking = false) {
        auto page = SkillDB::initWithSelectionEnabled(picking);
        show(page);
        return page;
    }
    // Goes through the page's own cellForRowAtIndexPath, so the cell is filled without having to
    // be on screen. The index counts the rows listed now, not the loaded tactics. The cast gives
    // null for another cell class.
    std::shared_ptr<ZUNPRXESkillTableViewCell> row(const std::shared_ptr<SkillDB>& page, NSInteger index) {
        auto table = page->tableView();
        return std::dynamic_pointer_cast<ZUNPRXESkillTableViewCell>(
            page->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(index, 0)));
    }
    // Types the text into the search bar and answers the results.
    std::vector<std::string> search(const std::shared_ptr<SkillDB>& page, const std::string& text) {
        auto controller = page->skillSearchDisplayController();
        typeSearch(*controller, text);
        return names(controller->searchResultModels());
    }
};

TEST_F(PRXESkillDBPage, OffersKindArmAndTargetFiltersFromTheTactics) {
    writeGameData();
    auto page = open();
    EXPECT_EQ(page->title(), "战法库");
    // An inner list is the filter's name followed by the titles of its choices, in order. choose()
    // takes the shorter stored value: "主动战法" is picked with "主动".
    EXPECT_EQ(offered(*page->remoteParamsManager()), (std::vector<std::vector<std::string>>{
                                                         {"type", "全部", "主动战法", "指挥战法", "被动战法"},
                                                         {"soldierType", "全部", "弓兵", "骑兵", "骑弓兵", "骑步兵"},
                                                         {"targetType", "全部", "友军群体", "敌军单体", "敌军群体"},
                                                     }));
    for (const auto& item : page->remoteParamsManager()->params) {
        EXPECT_EQ(item->current, "*");
        EXPECT_EQ(item->choices[0]->titleDisplay, item->name == "type"          ? "战法"
                                                  : item->name == "soldierType" ? "兵种"
                                                                                : "目标");
    }
    // Other tests index into this unfiltered order: row 0 is 白马义从 and row 2 is Charge.
    EXPECT_EQ(names(page->currentModels()),
              (std::vector<std::string>{"白马义从", "坐断东南", "Charge", "recharge", "火攻"}));
    EXPECT_FALSE(page->searchBar()->isHidden());
    EXPECT_TRUE(page->emptyLabel()->isHidden());
}

TEST_F(PRXESkillDBPage, FiltersCombineAndAllLiftsOneFilter) {
    writeGameData();
    struct Case {
        std::vector<std::pair<std::string, std::string>> choices;
        std::vector<std::string> shown;
    };
    // The choices of a case are applied from first to last on one page. 主动 leaves three tactics
    // and 敌军单体 then drops 火攻. In the last case "*" lifts the type again, yet the target still
    // admits just 白马义从 and Charge.
    const std::vector<Case> cases = {
        {{{"type", "主动"}}, {"白马义从", "Charge", "火攻"}},
        // A combined arm is listed only under its own combination.
        {{{"soldierType", "骑"}}, {"白马义从", "recharge"}},
        {{{"soldierType", "骑弓"}}, {"坐断东南"}},
        {{{"type", "主动"}, {"targetType", "敌军单体"}}, {"白马义从", "Charge"}},
        {{{"type", "被动"}, {"soldierType", "弓"}}, {}},
        // "全部" lifts only its own filter.
        {{{"type", "主动"}, {"targetType", "敌军单体"}, {"type", "*"}}, {"白马义从", "Charge"}},
    };
    for (const auto& test : cases) {
        auto page = open();
        for (const auto& [name, value] : test.choices) choose(*page->remoteParamsManager(), name, value);
        // The message names the filter chosen last, and back() needs a case to have at least one
        // choice.
        EXPECT_EQ(names(page->currentModels()), test.shown) << test.choices.back().first;
        EXPECT_EQ(page->emptyLabel()->isHidden(), !test.shown.empty());
        EXPECT_EQ(page->tableView()->numberOfRowsInSection(0), static_cast<NSInteger>(test.shown.size()));
    }
}

TEST_F(PRXESkillDBPage, SearchFindsNamesInAnyCaseEarlierMatchesFirstAndIgnoresTheFilters) {
    writeGameData();
    auto page = open();
    // 指挥 leaves one tactic, and neither hit of the search below is that one. Finding them shows
    // that the search runs over the loaded tactics, not over the filtered list.
    choose(*page->remoteParamsManager(), "type", "指挥");
    ASSERT_EQ(names(page->currentModels()), (std::vector<std::string>{"坐断东南"}));
    EXPECT_EQ(search(page, "CHARGE"), (std::vector<std::string>{"Charge", "recharge"}));
    auto results = page->skillSearchDisplayController()->searchResultsTableView();
    EXPECT_EQ(results->numberOfRowsInSection(0), 2);
    EXPECT_NE(results->tableFooterView(), page->skillSearchDisplayController()->emptyLabel());

    // Nothing found: one empty row over "无搜索结果".
    EXPECT_TRUE(search(page, "无此战法").empty());
    // The row count is 1 while searchResultModels() is empty, so row 0 has no tactic behind it
    // here.
    EXPECT_EQ(results->numberOfRowsInSection(0), 1);
    EXPECT_EQ(results->tableFooterView(), page->skillSearchDisplayController()->emptyLabel());
    EXPECT_EQ(page->skillSearchDisplayController()->emptyLabel()->text(), "无搜索结果");
}

TEST_F(PRXESkillDBPage, PickingHandsTheRowsTacticToTheCaller) {
    writeGameData();
    auto page = open(true);
    std::vector<std::int64_t> picked;
    page->skillModelPickedBlock = [&](const std::shared_ptr<ZUNPRXESkillModel>& skill) {
        picked.push_back(skill->identifier);
    };
    // The caller's predicate arrives after the load: the list follows at once.
    page->setSkillModelBlackListPredicateBlock(
        [](const std::shared_ptr<ZUNPRXESkillModel>& skill) { return skill->isMatchType(std::string("弓")); });
    // The predicate answers true for what stays. isMatchType("弓") also accepts a combined arm, so
    // 坐断东南, which the filter lists under 骑弓, stays beside 火攻.
    ASSERT_EQ(names(page->currentModels()), (std::vector<std::string>{"坐断东南", "火攻"}));
    // Row 1 must be looked up in the narrowed list, where it is 火攻 with id 105. In the full list
    // row 1 is 坐断东南, id 102, and the wrong tactic would be reported.
    auto cell = row(page, 1);
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->pickButton()->isHidden());
    cell->pickButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{105}));
    // Search results pick the same way.
    ASSERT_EQ(search(page, "坐断"), (std::vector<std::string>{"坐断东南"}));
    auto controller = page->skillSearchDisplayController();
    auto result = std::dynamic_pointer_cast<ZUNPRXESkillTableViewCell>(
        controller->cellForRowAtIndexPath(*controller->searchResultsTableView(), NSIndexPath::indexPathForRow(0, 0)));
    ASSERT_TRUE(result);
    result->pickButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    EXPECT_EQ(picked, (std::vector<std::int64_t>{105, 102}));

    // A predicate that refuses every tactic: empty list, no search bar.
    page->setSkillModelBlackListPredicateBlock([](const std::shared_ptr<ZUNPRXESkillModel>&) { return false; });
    EXPECT_TRUE(page->currentModels().empty());
    EXPECT_FALSE(page->emptyLabel()->isHidden());
    EXPECT_TRUE(page->searchBar()->isHidden());
}

TEST_F(PRXESkillDBPage, ATacticShownAloneHasNoFiltersNoSearchAndKeepsTheCallersTitle) {
    writeGameData();
    // whiteList holds tactic ids. 104 is in the data and 999 is not, so the second case must give
    // an empty page, not fall back to the full list.
    struct Case {
        std::vector<std::int64_t> whiteList;
        std::vector<std::string> shown;
    };
    for (const auto& test : std::vector<Case>{{{104}, {"recharge"}}, {{999}, {}}}) {
        // Built by hand because open() would show the page before the whitelist and the title are
        // set.
        auto page = SkillDB::initWithSelectionEnabled(false);
        page->setSkillIdWhiteList(test.whiteList);
        page->setTitle(std::string("战法详情"));
        show(page);
        EXPECT_EQ(names(page->currentModels()), test.shown);
        EXPECT_TRUE(page->remoteParamsManager()->params.empty());
        EXPECT_TRUE(page->searchBar()->isHidden());
        // The page titles itself "战法库" when the caller sets nothing, so loading must not overwrite
        // a title already given.
        EXPECT_EQ(page->title(), "战法详情");
        EXPECT_EQ(page->emptyLabel()->isHidden(), !test.shown.empty());
        if (!test.shown.empty()) {
            EXPECT_TRUE(row(page, 0)->pickButton()->isHidden());
        }
    }
}

TEST_F(PRXESkillDBPage, AMissingTacticFileIsAnEmptyListAndATapLoadsAgain) {
    auto page = open();
    EXPECT_TRUE(page->allModels().empty());
    EXPECT_TRUE(page->currentModels().empty());
    EXPECT_FALSE(page->emptyLabel()->isHidden());
    EXPECT_EQ(page->emptyLabel()->text(), "没有找到相应的战法");
    EXPECT_TRUE(page->remoteParamsManager()->params.empty());
    EXPECT_TRUE(page->searchBar()->isHidden());
    // A missing file counts as an empty result, not as a failed load. There are no filters either,
    // as their choices come from the tactics.
    EXPECT_NE(page->loadingView()->status(), ZUNLoadingView::Failed);
    page->loadingViewDidTap(*page->loadingView());
    ASSERT_TRUE(runUntil([&] { return page->loadingView()->isHidden(); }, 10));
    EXPECT_TRUE(page->currentModels().empty());
}

TEST_F(PRXESkillDBPage, InnateTacticsAreMarkedAndTheirRowsDropTheLearningFacts) {
    writeGameData();
    auto page = open();
    std::vector<std::int64_t> innate;
    for (const auto& skill : page->allModels()) {
        // The height test sets the innate mark by hand with setIsDefaultSkill(); here the load
        // itself has to bring it in line with foundamental().
        EXPECT_EQ(skill->isDefaultSkill(), skill->foundamental()) << skill->identifier;
        if (skill->isDefaultSkill()) innate.push_back(skill->identifier);
    }
    EXPECT_EQ(innate, (std::vector<std::int64_t>{101, 102}));

    auto innateRow = row(page, 0);
    auto plainRow = row(page, 2);
    ASSERT_TRUE(innateRow && plainRow);
    EXPECT_FALSE(innateRow->foundamentalLabel()->isHidden());
    EXPECT_TRUE(plainRow->foundamentalLabel()->isHidden());
    for (const auto& label : {innateRow->skillCountTitleLabel(), innateRow->skillCountLabel(),
                              innateRow->studyDescTitleLabel(), innateRow->studyDescLabel()})
        EXPECT_TRUE(label->isHidden());
    EXPECT_FALSE(plainRow->studyDescLabel()->isHidden());
    // Outside picking the button hides and touching it calls nothing.
    EXPECT_TRUE(plainRow->pickButton()->isHidden());
    EXPECT_FALSE(plainRow->pickButtonTouchedBlock);
    EXPECT_EQ(plainRow->distanceLabel()->text(), "3");
    EXPECT_EQ(plainRow->skillCountLabel()->text(), "2");
    // Blank lines of the research condition show as one line break.
    EXPECT_EQ(plainRow->studyDescLabel()->text(), "需要\n研究");

    // The innate row's description starts right under the "目标群体" row.
    innateRow->setFrame(CGRectMake(0, 0, 375, 400));
    innateRow->layoutIfNeeded();
    plainRow->setFrame(CGRectMake(0, 0, 375, 400));
    plainRow->layoutIfNeeded();
    // With the learning rows gone the description moves up, but it must still clear the target
    // label instead of overlapping it.
    EXPECT_LT(innateRow->descTitleLabel()->frame().origin.y, plainRow->descTitleLabel()->frame().origin.y);
    EXPECT_GT(innateRow->descTitleLabel()->frame().origin.y, CGRectGetMaxY(innateRow->targetTypeLabel()->frame()));
}

TEST_F(PRXESkillDBPage, RowHeightsFollowTheTextTheRowShows) {
    // Sets just the two texts and the innate mark, so a difference in height comes from one of
    // these three.
    auto tactic = [](const char* desc, const char* study, bool innate) {
        auto skill = std::make_shared<ZUNPRXESkillModel>();
        skill->desc = std::string(desc);
        skill->studyDesc = std::string(study);
        skill->setIsDefaultSkill(innate);
        return skill;
    };
    const CGFloat width = 375;
    const auto height = [&](const std::shared_ptr<ZUNPRXESkillModel>& skill) {
        // The height is computed from the tactic and the width, without a cell. It therefore has
        // to apply the cell's own rules, collapsed blank lines and hidden research rows, or the
        // row would not fit its content.
        return ZUNPRXESkillTableViewCell::estimatedHeight(width, skill);
    };
    const std::string longText(400, 'w');
    // Blank lines between paragraphs are measured as one line break.
    EXPECT_EQ(height(tactic("", "甲\n\n\n乙", false)), height(tactic("", "甲\n乙", false)));
    EXPECT_GT(height(tactic("", "甲\n乙", false)), height(tactic("", "甲", false)));
    // No research rows for an innate tactic, whatever its condition says.
    EXPECT_LT(height(tactic("", "甲\n乙", true)), height(tactic("", "", false)));
    EXPECT_EQ(height(tactic("", "甲\n乙", true)), height(tactic("", "", true)));
    // An empty description still gets the rows; a long one grows the row.
    EXPECT_GT(height(tactic("", "", true)), 0);
    EXPECT_GT(height(tactic(longText.c_str(), "", true)), height(tactic("", "", true)));
    // nullptr becomes an empty shared_ptr and measures 0, whereas a tactic with empty texts
    // measures more than 0.
    EXPECT_EQ(height(nullptr), 0);
}

}  // namespace
