/*
 * Checks the boards that show a character's skills as a grid of icons: the plain grid, the page
 * for picking active skills, and the card that embeds the grid. The fixture makes a window for
 * each test, host() pushes a page over an empty root and runs the loop until it is idle, and
 * installSchool() writes the data files of school 1. Tests that need those files call it before
 * they create the page; others hand the board a model through setSkill(). Results are read back
 * from cells, from the page's model or from the blocks it calls.
 */
#include <gtest/gtest.h>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Lists/Loading/ZUNLoadingView.h"
#include "General/StyleSheets/Areas/ZUNVMRTSkillStyleSheet.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTCardView.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSelectSkillViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleCollectionViewSectionTitleView.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCollectionViewCell.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillContentViewController.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillDetailViewController.h"
#include "Support/HUD/ZUNProgressHUD.h"
#include "VMRTPackageTest.h"

namespace {

// Ids count from 1, so ("a", 2) yields a1 and a2, ids that installSchool() writes as well. Only
// id, name and level are filled in, so a description or required level that a test sees later must
// come from the data file.
ZUNVMRTSkillItemModel::Array vmrtBoardItems(const std::string& prefix, int count, const std::string& level = "1") {
    ZUNVMRTSkillItemModel::Array items;
    for (int i = 1; i <= count; ++i) {
        items.push_back(ZUNVMRTSkillItemModel::modelFromJSON(
            {{"id", prefix + std::to_string(i)}, {"name", prefix + "技能" + std::to_string(i)}, {"lv", level}}));
    }
    return items;
}

// School id 1 selects the files that installSchool() writes. The school's name and the level both
// turn up in the placeholder text, as in 青岚45级找不到技能.
std::shared_ptr<ZUNVMRTBasicAttributeModel> vmrtBoardAttribute(std::uint64_t level) {
    return ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", 1}, {"name", "青岚"}}}, {"level", level}, {"scene", "野外"}});
}

// Holds the window and the navigation stack as members, so that they outlive host() and a test can
// check afterwards which page is on top.
class VMRTSkillBoard : public VMRTPackageTest {
protected:
    void SetUp() override {
        VMRTPackageTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
    }
    // The page is pushed over a root instead of being the root itself, so that saving has
    // something to go back to. A second call in the same test replaces the root, the navigation
    // controller and the window's content.
    void host(const std::shared_ptr<UIViewController>& page) {
        root = std::make_shared<ZUNUIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        runUntilIdle();
        navigation->pushViewController(page, false);
        (void)page->view();
        runUntilIdle();
    }
    // Eight active skills (levels 1-8 at character levels 1-8), two passive,
    // one unique; talents of the school in its talent file.
    void installSchool() {
        Json skills = Json::array();
        for (int i = 1; i <= 7; ++i)
            skills.push_back(entry("a" + std::to_string(i), "主动" + std::to_string(i), "1", "1"));
        // The fifth argument sorts an entry into its group: left out for active, "2" for passive,
        // "3" for unique. The select page's test depends on this when it expects two
        // negativeSkills and one stuntSkills.
        skills.push_back(entry("p1", "被动1", "1", "1", "2"));
        skills.push_back(entry("p2", "被动2", "1", "1", "2"));
        skills.push_back(entry("u1", "绝技1", "1", "1", "3"));
        install("u9-res/game/tzo/skills/1.json",
                Json{{"skills", {{"skills", skills}, {"strings", Json::array({"效果%s"})}}}});
        // t1 is at level 2 but requires level 44; the two numbers differ, so the detail test can
        // tell which of them is shown.
        install("u9-res/game/tzo/talents/1.json",
                Json{{"talents",
                      {{"skills", Json::array({entry("t1", "坚韧", "2", "44", "", "40")})},
                       {"strings", Json::array({"生命%s"})}}}});
    }
    // Takes the item first and then the section, the reverse of the {section, item} pairs used
    // elsewhere in these tests: cellAt(*board, 0, 2) is the cell at {2, 0}. The board is asked
    // directly for the cell, and the cast yields null if the cell is of another type.
    static std::shared_ptr<ZUNVMRTSkillCollectionViewCell> cellAt(ZUNVMRTSkillCardStyleViewController& board,
                                                                  NSInteger item, NSInteger section) {
        return std::dynamic_pointer_cast<ZUNVMRTSkillCollectionViewCell>(
            board.cellForItemAtIndexPath(*board.collectionView(), NSIndexPath::indexPathForItem(item, section)));
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
};

// Sections in the order active, passive, unique, talents; empty groups have none.
TEST_F(VMRTSkillBoard, SectionsOfTheNonEmptyGroups) {
    // With no skill set yet there are no sections to point at, and the content height is 0 rather
    // than the height of an empty header.
    auto board = ZUNVMRTSkillCardStyleViewController::init();
    EXPECT_EQ(board->activeSkillSectionIndex(), ZUNVMRTSkillSectionNone);
    EXPECT_EQ(board->talentSkillSectionIndex(), ZUNVMRTSkillSectionNone);
    EXPECT_EQ(board->heightForSkillModel(), 0);

    auto skill = std::make_shared<ZUNVMRTSkillModel>();
    // Unique skills stay empty here, so the talents move up: active is 0, passive 1, talents 2. A
    // section number therefore depends on which groups are filled, and code has to ask for the
    // index instead of assuming 3 for talents.
    skill->positiveSkills = vmrtBoardItems("a", 2);
    skill->negativeSkills = vmrtBoardItems("p", 1);
    skill->talentSkills = vmrtBoardItems("t", 1, "3");
    board->setSkill(skill);
    EXPECT_EQ(board->numberOfSections(), 3);
    EXPECT_EQ(board->activeSkillSectionIndex(), 0);
    EXPECT_EQ(board->passitiveSkillSectionIndex(), 1);
    EXPECT_EQ(board->stuntSkillSectionIndex(), ZUNVMRTSkillSectionNone);
    EXPECT_EQ(board->talentSkillSectionIndex(), 2);
    EXPECT_EQ(board->sectionTitleForIndexPath({0, 0}), "主动技能");
    EXPECT_EQ(board->sectionTitleForIndexPath({1, 0}), "被动技能");
    EXPECT_EQ(board->sectionTitleForIndexPath({2, 0}), "天赋");
    // Paths outside the data are tolerated: there is no section 3, and the passive section has one
    // item, so {1, 5} further down finds no skill.
    EXPECT_FALSE(board->sectionTitleForIndexPath({3, 0}));
    EXPECT_EQ(board->getSkillByIndexPath({2, 0})->identifier, "t1");
    EXPECT_FALSE(board->getSkillByIndexPath({1, 5}));

    // A talent shows its level in the badge.
    host(board);
    auto talentCell = cellAt(*board, 0, 2);
    ASSERT_TRUE(talentCell);
    EXPECT_TRUE(talentCell->skillDisplayView()->isShowCountLabel());
    EXPECT_EQ(talentCell->skillDisplayView()->countString(), "3");
    EXPECT_TRUE(talentCell->pickItemView()->isHidden());
}

TEST_F(VMRTSkillBoard, OneSectionAndContentHeights) {
    const auto& css = ZUNVMRTSkillStyleSheet::currentStyleSheet();
    // The expected heights are sums of style sheet sizes, so a changed size needs no change here
    // as long as the formula stays the same.
    const CGFloat item = css->sizeOfSkillItem().height;
    const CGFloat header = css->sizeOfSkillSectionTitle().height;
    const CGFloat margin = css->lengthOfGlobalLeftRightMargin();
    const CGFloat v2 = css->lengthOfVerticalSpacing2();

    auto board = ZUNVMRTSkillCardStyleViewController::init();
    auto talents = std::make_shared<ZUNVMRTSkillModel>();
    talents->talentSkills = vmrtBoardItems("t", 4);
    board->setSkill(talents);
    host(board);
    auto& grid = *board->collectionView();
    auto& layout = *grid.collectionViewLayout();
    // A lone section has no header and no insets by default, so four talents in one row are
    // exactly one item high.
    EXPECT_EQ(board->numberOfSections(), 1);
    EXPECT_EQ(board->referenceSizeForHeaderInSection(grid, layout, 0), CGSizeZero);
    EXPECT_EQ(board->insetForSectionAtIndex(grid, layout, 0), UIEdgeInsetsZero);
    EXPECT_EQ(board->heightForSkillModel(), item);
    // The flag adds the header, the spacing that goes with it and one margin. It works without
    // another setSkill(), so the height is worked out when it is asked for.
    board->displaySectionTitleWhenThereIsOneSection = true;
    EXPECT_EQ(board->referenceSizeForHeaderInSection(grid, layout, 0), css->sizeOfSkillSectionTitle());
    EXPECT_EQ(board->heightForSkillModel(), item + header + v2 + margin);

    struct Case {
        int active, passive;
        CGFloat height;
    };
    // Five icons fit in a row, and rows are one margin apart: 5 active skills take 1 row, 6 take 2
    // rows and 1 gap, 11 take 3 rows and 2 gaps. The first section has a further margin that the
    // second one lacks.
    const Case cases[] = {
        {5, 1, (header + v2 + margin + item) + (header + v2 + item)},
        {6, 1, (header + v2 + margin + 2 * item + margin) + (header + v2 + item)},
        {11, 5, (header + v2 + margin + 3 * item + 2 * margin) + (header + v2 + item)},
    };
    for (const auto& c : cases) {
        auto skill = std::make_shared<ZUNVMRTSkillModel>();
        skill->positiveSkills = vmrtBoardItems("a", c.active);
        skill->negativeSkills = vmrtBoardItems("p", c.passive);
        // The same hosted board gets a new model on each pass, so a height kept from the previous
        // pass would make the comparison fail.
        board->setSkill(skill);
        EXPECT_EQ(board->heightForSkillModel(), c.height) << c.active;
    }
}

TEST_F(VMRTSkillBoard, PlaceholderForNoSkills) {
    // installSchool() is not called, so the board finds nothing for school 1, and its placeholder
    // names the school and the level.
    auto board = ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(vmrtBoardAttribute(45), false);
    host(board);
    ASSERT_TRUE(board->loadingView());
    EXPECT_FALSE(board->loadingView()->isHidden());
    EXPECT_EQ(board->loadingView()->titleLabel()->text(), "青岚45级找不到技能");

    // A board made without an attribute has no school or level to name and shows the short text.
    auto plain = ZUNVMRTSkillCardStyleViewController::init();
    plain->setSkill(std::make_shared<ZUNVMRTSkillModel>());
    host(plain);
    EXPECT_EQ(plain->loadingView()->titleLabel()->text(), "找不到技能");

    // A single unique skill is enough to hide the placeholder, and setSkill() does it without the
    // page being hosted again.
    auto skill = std::make_shared<ZUNVMRTSkillModel>();
    skill->stuntSkills = vmrtBoardItems("u", 1);
    plain->setSkill(skill);
    EXPECT_TRUE(plain->loadingView()->isHidden());
}

// The select page: one to five of the level's active skills; passive and
// unique skills come along and cannot be picked.
TEST_F(VMRTSkillBoard, SelectPageLimitsThePick) {
    installSchool();
    auto page = ZUNVMRTSelectSkillViewController::initWithBasicAttribute(vmrtBoardAttribute(10));
    std::shared_ptr<ZUNVMRTSkillModel> saved;
    page->didSelectSkillBlock = [&saved](const std::shared_ptr<ZUNVMRTSkillModel>& skill) { saved = skill; };
    host(page);
    EXPECT_EQ(page->title(), "选择技能");
    // The page fills its model from the installed file; no setSkill() is needed.
    EXPECT_EQ(page->skill()->positiveSkills.size(), 7u);
    EXPECT_EQ(page->sectionTitleForIndexPath({0, 0}), "主动技能（可选1~5个）");
    EXPECT_EQ(page->sectionTitleForIndexPath({1, 0}), "被动技能（固定）");
    EXPECT_EQ(page->sectionTitleForIndexPath({2, 0}), "绝技技能（固定）");
    auto& grid = *page->collectionView();
    ASSERT_TRUE(page->saveButton());
    // No pick is below the minimum of one, so saving is off now and again once the picks are
    // undone.
    EXPECT_FALSE(page->saveButton()->isEnabled());
    EXPECT_FALSE(cellAt(*page, 0, 0)->pickItemView()->isHidden());
    EXPECT_TRUE(cellAt(*page, 0, 1)->pickItemView()->isHidden());

    // Passive and unique items refuse the tap itself, so they cannot use up one of the five picks.
    EXPECT_FALSE(grid.platformTapItemAtIndexPath({1, 0}));
    EXPECT_FALSE(grid.platformTapItemAtIndexPath({2, 0}));
    for (NSInteger item = 0; item < 5; ++item) EXPECT_TRUE(grid.platformTapItemAtIndexPath({0, item}));
    EXPECT_TRUE(page->saveButton()->isEnabled());
    // The sixth pick is turned down: the first five stay selected and a message gives the limit.
    grid.platformTapItemAtIndexPath({0, 5});
    EXPECT_EQ(grid.indexPathsForSelectedItems().size(), 5u);
    EXPECT_EQ(ZUNProgressHUD::currentStatus(), "最多可选5项技能");

    // A second tap on a selected item deselects it.
    for (NSInteger item = 0; item < 5; ++item) grid.platformTapItemAtIndexPath({0, item});
    EXPECT_TRUE(grid.indexPathsForSelectedItems().empty());
    EXPECT_FALSE(page->saveButton()->isEnabled());
    // Tapped in the order 6, 2 but saved as 2, 6: the saved list follows the order on the page,
    // not that of the taps.
    grid.platformTapItemAtIndexPath({0, 6});
    grid.platformTapItemAtIndexPath({0, 2});
    EXPECT_TRUE(page->saveButton()->isEnabled());

    page->saveButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    ASSERT_TRUE(saved);
    ASSERT_EQ(saved->positiveSkills.size(), 2u);
    EXPECT_EQ(saved->positiveSkills[0]->identifier, page->skill()->positiveSkills[2]->identifier);
    EXPECT_EQ(saved->positiveSkills[1]->identifier, page->skill()->positiveSkills[6]->identifier);
    EXPECT_EQ(saved->negativeSkills.size(), 2u);
    EXPECT_EQ(saved->stuntSkills.size(), 1u);
    EXPECT_TRUE(saved->talentSkills.empty());
    // Going back can take time, so the clock moves in half-second steps, for at most 5 seconds,
    // until the root is on top.
    for (int step = 0; step < 10 && navigation->topViewController() != root; ++step) advance(0.5);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(VMRTSkillBoard, SelectPageShowsTheBuildsChoice) {
    installSchool();
    auto page = ZUNVMRTSelectSkillViewController::initWithBasicAttribute(vmrtBoardAttribute(10));
    // These are new objects with the ids a1 and a2 but names unlike the file's (a技能1 against 主动1),
    // so the page cannot match them by object or by name.
    page->selectedSkills = vmrtBoardItems("a", 2);
    host(page);
    EXPECT_EQ(page->collectionView()->indexPathsForSelectedItems().size(), 2u);
    EXPECT_TRUE(page->saveButton()->isEnabled());
    EXPECT_EQ(page->getSelectedPositiveSkills().size(), 2u);
}

// An icon opens the detail of the file's entry, marked as a talent in the
// talent section; a block set by the host replaces that.
TEST_F(VMRTSkillBoard, IconTapsOpenTheDetail) {
    installSchool();
    auto board = ZUNVMRTSkillCardStyleViewController::initWithBasicAttribute(vmrtBoardAttribute(50), false);
    auto skill = std::make_shared<ZUNVMRTSkillModel>();
    // The board gets bare items with generated names, yet the detail shows 坚韧 and 44. The tapped
    // item is thus replaced by the school file's entry before it is shown.
    skill->positiveSkills = vmrtBoardItems("a", 1);
    skill->talentSkills = vmrtBoardItems("t", 1, "2");
    board->setSkill(skill);
    host(board);

    // Talents are section 1 here, because only the active and talent groups are filled.
    cellAt(*board, 0, 1)->skillDisplayView()->iconButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    runUntilIdle();
    auto detail = std::dynamic_pointer_cast<ZUNVMRTSkillDetailViewController>(board->presentedViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->isTalentItemModel());
    EXPECT_EQ(detail->requireLevelKeyLabel()->text(), "需求等级");
    EXPECT_EQ(detail->requireLevelLabel()->text(), "44");
    EXPECT_EQ(detail->skillNameLabel()->text(), "坚韧");
    // The presentation gets 5 seconds to finish before it is dismissed, and the dismissal up to 5
    // more. The old detail has to be gone, or the last check of this test would find it.
    for (int step = 0; step < 10; ++step) advance(0.5);
    board->dismissViewControllerAnimated(false, nullptr);
    for (int step = 0; step < 10 && board->presentedViewController(); ++step) advance(0.5);
    ASSERT_FALSE(board->presentedViewController());

    std::shared_ptr<ZUNVMRTSkillItemModel> tapped;
    // Starts as true, so that the false checked below can only have been written by the block.
    bool wasTalent = true;
    board->didClickSkillIconBlock = [&](const std::shared_ptr<ZUNVMRTSkillItemModel>& item, bool isTalent) {
        tapped = item;
        wasTalent = isTalent;
    };
    cellAt(*board, 0, 0)->skillDisplayView()->iconButton()->sendActionsForControlEvents(UIControlEventTouchUpInside);
    ASSERT_TRUE(tapped);
    EXPECT_EQ(tapped->identifier, "a1");
    // The block gets the file's entry too: the item put on the board has no description.
    EXPECT_EQ(tapped->descString, "效果1");
    EXPECT_FALSE(wasTalent);
    EXPECT_FALSE(board->presentedViewController());
}

TEST_F(VMRTSkillBoard, SkillCardShowsTheBoard) {
    auto card = ZUNVMRTSkillContentViewController::initWithBasicAttribute(vmrtBoardAttribute(50), nullptr);
    host(card);
    EXPECT_EQ(card->titleAndContentView()->titleLabel()->text(), "技能");
    EXPECT_FALSE(card->titleAndContentView()->modifyButton()->isHidden());
    const auto& board = card->skillContentViewController();
    ASSERT_TRUE(board);
    // The embedded board does not allow picking, and its view is itself the card's content view.
    EXPECT_FALSE(board->enabledSelection());
    EXPECT_EQ(card->titleAndContentView()->contentView(), board->view());

    auto skill = std::make_shared<ZUNVMRTSkillModel>();
    skill->positiveSkills = vmrtBoardItems("a", 3);
    // The card passes on the very object it is given, so card and board share one model, and the
    // grid has the new count without another run of the loop.
    card->setDisplaySkill(skill);
    EXPECT_EQ(board->skill(), skill);
    EXPECT_EQ(board->collectionView()->numberOfItemsInSection(0), 3);
}

}  // namespace
