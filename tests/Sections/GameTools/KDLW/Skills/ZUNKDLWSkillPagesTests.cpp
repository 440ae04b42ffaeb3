#include <gtest/gtest.h>

#include "General/Controls/ZUNExpandableLabelView.h"
#include "KDLWSkillDocument.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSearchPickSkillViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillModel.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewCell.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillTableViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillView.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewController.h"
#include "Sections/GameTools/KDLW/Skills/ZUNKDLWSkillViewModel.h"

namespace {

using SkillArray = std::vector<std::shared_ptr<ZUNKDLWSkillModel>>;

SkillArray documentSkills() {
    ZUNKDLWSkillModel::loadDataFromJsonObject(kdlwSkillDocument());
    return *ZUNKDLWSkillModel::cachedSkills();
}

class KDLWSkillPages : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    void host(const std::shared_ptr<UIViewController>& page) {
        navigation = UINavigationController::initWithRootViewController(page);
        window->setRootViewController(navigation);
        (void)page->view();
        runUntilIdle();
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UINavigationController> navigation;
};

// --- Skill table ---

TEST_F(KDLWSkillPages, TheTableMeasuresBothStatesAndTogglesRowsOneByOne) {
    auto table = std::make_shared<ZUNKDLWSkillTableViewController>();
    host(table);
    const auto skills = documentSkills();
    bool done = false;
    table->setSkillModels(skills, [&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    ASSERT_EQ(table->tableView()->numberOfRowsInSection(0), 4);
    ASSERT_EQ(table->heightCache().size(), 8u);
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    for (std::size_t i = 0; i < skills.size(); ++i) {
        EXPECT_EQ(table->heightCache()[2 * i], ZUNKDLWSkillView::estimatedHeight(skills[i], true, width));
        EXPECT_EQ(table->heightCache()[2 * i + 1], ZUNKDLWSkillView::estimatedHeight(skills[i], false, width));
    }
    auto height = [&](NSInteger row) {
        return table->heightForRowAtIndexPath(*table->tableView(), NSIndexPath::indexPathForRow(row, 0));
    };
    // The third skill has three paragraphs: its row grows when expanded.
    auto cell = std::dynamic_pointer_cast<ZUNKDLWSkillTableViewCell>(
        table->cellForRowAtIndexPath(*table->tableView(), NSIndexPath::indexPathForRow(2, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->collapsed());
    EXPECT_EQ(height(2), table->heightCache()[4]);
    cell->collapseButtonTouchedBlock()(cell->skillView());
    EXPECT_FALSE(table->skillCellCollapsedFlags()[2]);
    runUntilIdle();
    EXPECT_EQ(height(2), table->heightCache()[5]);
    EXPECT_GT(height(2), table->heightCache()[4]);
    for (NSInteger other : {0, 1, 3}) {
        EXPECT_TRUE(table->skillCellCollapsedFlags()[static_cast<std::size_t>(other)]);
        EXPECT_EQ(height(other), table->heightCache()[static_cast<std::size_t>(2 * other)]);
    }
    auto reloaded = std::dynamic_pointer_cast<ZUNKDLWSkillTableViewCell>(
        table->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
    if (reloaded) {
        EXPECT_FALSE(reloaded->collapsed());
    }
    table->toggleRow(2);
    runUntilIdle();
    EXPECT_EQ(height(2), table->heightCache()[4]);
}

TEST_F(KDLWSkillPages, AnEmptyListReloadsAndStillCompletes) {
    auto table = std::make_shared<ZUNKDLWSkillTableViewController>();
    host(table);
    bool done = false;
    table->setSkillModels({}, [&] { done = true; });
    ASSERT_TRUE(runUntil([&] { return done; }, 10));
    EXPECT_EQ(table->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(table->heightCache().empty());
}

// --- Skill page ---

TEST_F(KDLWSkillPages, ASkillSetBeforeTheViewLoadsShowsExpanded) {
    const auto skills = documentSkills();
    auto page = std::make_shared<ZUNKDLWSkillViewController>();
    page->setSkillModel(skills[0]);
    EXPECT_FALSE(page->isViewLoaded());
    host(page);
    ASSERT_TRUE(page->skillView());
    EXPECT_EQ(page->title(), "烈焰斩");
    EXPECT_EQ(page->skillView()->skillModel(), skills[0]);
    EXPECT_FALSE(page->skillView()->collapsed());
    window->layoutIfNeeded();
    EXPECT_EQ(page->skillView()->frame().origin.x, ZUNKDLWSkillViewController::kMargin);
    // Below the translucent navigation bar the page reaches under.
    EXPECT_EQ(page->skillView()->frame().origin.y,
              CGRectGetMaxY(navigation->navigationBar()->frame()) + ZUNKDLWSkillViewController::kMargin);
    page->setSkillModel(skills[1]);
    EXPECT_EQ(page->title(), "坚守");
}

// --- Search matching and the search screen ---

TEST_F(KDLWSkillPages, SearchMatchesNamesAndTheFirstParagraphWithTheText) {
    const auto skills = documentSkills();
    auto flame = ZUNKDLWSkillViewModel::initWithSkillModel(skills[0]);  // "烈焰斩"
    auto wind = ZUNKDLWSkillViewModel::initWithSkillModel(skills[2]);   // "疾风"
    EXPECT_FALSE(ZUNKDLWSkillViewModel::initWithSkillModel(nullptr));

    auto untouched = std::make_shared<NSAttributedString>("unchanged");
    auto match = untouched;
    EXPECT_FALSE(flame->getMatchOfSearchingText("", &match));
    EXPECT_EQ(match, untouched);

    // Only in the name: matches, no paragraph.
    EXPECT_TRUE(flame->getMatchOfSearchingText("烈焰", &match));
    EXPECT_FALSE(match);
    EXPECT_TRUE(flame->getMatchOfSearchingText("烈焰", nullptr));

    // In the second and third paragraphs: the second, first occurrence red.
    ASSERT_TRUE(wind->getMatchOfSearchingText("火焰", &match));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->string(), "持续三回合，火焰伤害翻倍。");
    NSRange colored{};
    auto color = match->attribute(NSForegroundColorAttributeName, 6, &colored);
    auto red = color.object<UIColor>();
    ASSERT_TRUE(red);
    CGFloat r = 0, g = 1, b = 1, a = 0;
    ASSERT_TRUE(red->getRed(&r, &g, &b, &a));
    EXPECT_EQ(r, 1);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(colored.location, 6u);
    EXPECT_EQ(colored.length, 2u);
    EXPECT_FALSE(wind->getMatchOfSearchingText("冰", &match));
}

TEST_F(KDLWSkillPages, TheSearchScreenListsMatchesAndHandsThePickOn) {
    const auto skills = documentSkills();
    auto search = ZUNKDLWSearchPickSkillViewController::init();
    search->setSkillModels(skills);
    EXPECT_EQ(search->skillModels(), skills);
    std::shared_ptr<ZUNKDLWSkillModel> picked;
    search->setSkillPickedBlock([&](const std::shared_ptr<ZUNKDLWSkillModel>& skill) { picked = skill; });
    host(search);
    auto results = search->resultsController();
    ASSERT_TRUE(results);
    EXPECT_TRUE(results->skillModels().empty());

    search->searchBar()->setText("火焰");
    search->searchBarTextDidChange(search->searchBar(), "火焰");
    ASSERT_EQ(results->skillModels().size(), 2u);
    EXPECT_EQ(results->skillModels()[0]->name, "烈焰斩");
    EXPECT_EQ(results->skillModels()[1]->name, "疾风");
    ASSERT_TRUE(results->matchedDescs()[0]);
    EXPECT_EQ(results->matchedDescs()[0]->string(), "对敌方单体造成火焰伤害。");

    // A row with a paragraph, then the same cell reused for a name-only match.
    auto table = results->tableView();
    auto cell = results->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(cell->textLabel()->text(), "烈焰斩");
    ASSERT_TRUE(cell->detailTextLabel()->attributedText());
    EXPECT_EQ(cell->detailTextLabel()->attributedText()->string(), "对敌方单体造成火焰伤害。");
    search->searchBar()->setText("坚");
    search->searchBarTextDidChange(search->searchBar(), "坚");
    ASSERT_EQ(results->skillModels().size(), 1u);
    EXPECT_FALSE(results->matchedDescs()[0]);
    auto reused = results->cellForRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(reused->textLabel()->text(), "坚守");
    EXPECT_TRUE(reused->detailTextLabel()->text().value_or("").empty());

    results->didSelectRowAtIndexPath(*table, NSIndexPath::indexPathForRow(0, 0));
    EXPECT_EQ(picked, skills[1]);
}

}  // namespace
