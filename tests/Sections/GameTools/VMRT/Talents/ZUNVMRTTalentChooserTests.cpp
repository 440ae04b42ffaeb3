/*
 * Drives the talent chooser with simulated touches on slots, rows and plus and minus buttons, then
 * checks labels, points and the saved list. The character level decides which of the four slots
 * are open and is also the budget of points. Points are counted in one shared object,
 * ZUNVMRTPoint::point(), so spending in one slot limits the others, and opening a chooser resets
 * it. SetUp() installs images and talent files before open() creates a chooser. A test calls
 * tapSlot() to bring a slot's page up before it touches rows there.
 */
#include <gtest/gtest.h>

#include "General/BaseControllers/ZUNUITableView.h"
#include "General/StyleSheets/Areas/ZUNVMRTStyleSheet.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "Sections/GameTools/VMRT/Cards/ZUNVMRTIconAndTextView.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTPoint.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"
#include "Sections/GameTools/VMRT/Model/ZUNVMRTTalentDBModel.h"
#include "Sections/GameTools/VMRT/Skills/ZUNVMRTSkillCardStyleViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNAddAndMinusView.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseItemViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseTableViewCell.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentChooseViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentContentViewController.h"
#include "Sections/GameTools/VMRT/Talents/ZUNVMRTTalentTopView.h"
#include "VMRTPackageTest.h"

namespace {

// The school id picks the talent file, and the level serves both as the limit for opening slots
// and as the number of points to spend.
std::shared_ptr<ZUNVMRTBasicAttributeModel> vmrtTalentAttribute(std::uint64_t school, std::uint64_t level) {
    return ZUNVMRTBasicAttributeModel::modelFromJSON(
        {{"school", {{"id", school}, {"name", "青岚"}}}, {"level", level}, {"scene", "野外"}});
}

// Keeps the window and navigation stack alive between touches and collects what choosers save. The
// static helpers work on one slot's page, while tapSlot() and pointsLeft() work on the chooser's
// top row.
class VMRTTalentChooser : public VMRTPackageTest {
protected:
    void SetUp() override {
        VMRTPackageTest::SetUp();
        window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
        window->makeKeyAndVisible();
        // The bundle's artwork of the chooser (the arrow's size places the list).
        for (const char* image : {"ic_add_small@2x.png", "img_vmrt_lockedgift@2x.png", "ic_vmrt_arrow@2x.png",
                                  "ic_add_white@2x.png", "ic_minus_white@2x.png"}) {
            // copy_file without options fails if the target exists, so bundle_ must not hold these
            // images yet.
            std::filesystem::copy_file(std::filesystem::path(ZUN_TEST_RESOURCES_DIR) / image, bundle_ / image);
        }
        installSchools();
    }

    // School 1: slot 40 holds 坚韧 and 迅捷 at levels 0-5 (坚韧 also an "01"
    // entry), slot 60 holds 灵动 at levels 0-2, slot 80 holds 深蓄 at levels
    // 0-85, slot 100 none. School 2: the required-level rule (slot 40: 甲
    // needs 65 and 乙 60 at level 0, both 70 at level 1). School 3 has no
    // talent file. School 4: slot 40 holds 厚积 at levels 0-65 (enough to
    // spend a whole budget) and slot 60 holds 灵动 at levels 0-5.
    void installSchools() {
        // At each level 坚韧 is added before 迅捷, and the tests rely on it: row 0 is 坚韧 and row 1 is
        // 迅捷. The required level rises with the level, from 40 at level 0 to 45 at level 5, so a
        // character of level 50 meets it throughout.
        Json one = Json::array();
        for (int lv = 0; lv <= 5; ++lv) {
            const auto l = std::to_string(lv);
            one.push_back(entry("k" + l, "坚韧", l, std::to_string(40 + lv), "", "40"));
            one.push_back(entry("s" + l, "迅捷", l, std::to_string(40 + lv), "", "40"));
        }
        // As a number this is level 1, as text it differs from "1". It shows that the highest
        // level is found by value while rows are picked by exact text.
        one.push_back(entry("k01", "坚韧", "01", "40", "", "40"));
        for (int lv = 0; lv <= 2; ++lv)
            one.push_back(entry("l" + std::to_string(lv), "灵动", std::to_string(lv), "60", "", "60"));
        // With levels up to 85 this slot's own maximum is above the 80 points of the saving test,
        // so it does not get in the way there.
        for (int lv = 0; lv <= 85; ++lv)
            one.push_back(entry("d" + std::to_string(lv), "深蓄", std::to_string(lv), "80", "", "80"));
        install("u9-res/game/tzo/talents/1.json",
                Json{{"talents", {{"skills", one}, {"strings", Json::array({"生命提高%s"})}}}});
        // The order matters: j1 is the first entry of level 1, and it is the one that the
        // required-level test is about. At level 0 甲 is row 0 and 乙 is row 1.
        Json two = Json::array({entry("j0", "甲", "0", "65", "", "40"), entry("y0", "乙", "0", "60", "", "40"),
                                entry("j1", "甲", "1", "70", "", "40"), entry("y1", "乙", "1", "70", "", "40")});
        // 65 levels exceed the 60 points of the budget test, so there the points run out before
        // the slot's levels do.
        Json four = Json::array();
        for (int lv = 0; lv <= 65; ++lv)
            four.push_back(entry("h" + std::to_string(lv), "厚积", std::to_string(lv), "40", "", "40"));
        for (int lv = 0; lv <= 5; ++lv)
            four.push_back(entry("m" + std::to_string(lv), "灵动", std::to_string(lv), "60", "", "60"));
        install("u9-res/game/tzo/talents/4.json",
                Json{{"talents", {{"skills", four}, {"strings", Json::array({"蓄力%s"})}}}});
        install("u9-res/game/tzo/talents/2.json",
                Json{{"talents", {{"skills", two}, {"strings", Json::array({"攻击%s"})}}}});
    }

    // Builds a new root and navigation stack on each call, so a test can open several choosers one
    // after another. The save block is in place before the chooser is pushed and appends to saved.
    std::shared_ptr<ZUNVMRTTalentChooseViewController> open(std::uint64_t school, std::uint64_t level) {
        auto chooser = ZUNVMRTTalentChooseViewController::initWithAttribute(vmrtTalentAttribute(school, level));
        chooser->saveBlock = [this](const ZUNVMRTSkillItemModel::Array& talents) { saved.push_back(talents); };
        root = std::make_shared<ZUNUIViewController>();
        navigation = UINavigationController::initWithRootViewController(root);
        window->setRootViewController(navigation);
        runUntilIdle();
        navigation->pushViewController(chooser, false);
        runUntilIdle();
        // Layout is forced before the chooser is returned, so that buttons have their frames when
        // a simulated finger aims at them. The loop then runs once more for work that the layout
        // has queued.
        window->layoutIfNeeded();
        runUntilIdle();
        return chooser;
    }

    // Lays out the page and then the table before asking for the cell, so that the answer matches
    // the current rows. The result is null when the table has no such cell or the cell has another
    // type, so callers check it or know that the row exists.
    static std::shared_ptr<ZUNVMRTTalentChooseTableViewCell> rowCell(ZUNVMRTTalentChooseItemViewController& page,
                                                                     NSInteger row) {
        page.view()->layoutIfNeeded();
        page.tableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ZUNVMRTTalentChooseTableViewCell>(
            page.tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
    }
    // A finger on the row's picture.
    static void tapRow(ZUNVMRTTalentChooseItemViewController& page, NSInteger row) {
        // A failed ASSERT leaves only this helper, not the test that called it; the test is marked
        // as failed but runs on.
        auto cell = rowCell(page, row);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(PlatformTouchSimulator::tap(cell->skillIconImageView()));
        runUntilIdle();
    }
    // The plus and minus control belongs to the selected row, so without a selection there is
    // none. The cell is looked up anew on each call, because a change of level or row can leave a
    // different cell in place.
    static std::shared_ptr<ZUNAddAndMinusView> control(ZUNVMRTTalentChooseItemViewController& page) {
        if (!page.selectedIndexpath()) return nullptr;
        auto cell = rowCell(page, page.selectedIndexpath()->row);
        return cell ? cell->addAndMinusView() : nullptr;
    }
    // Returns whether a visible button was hit, not whether a point was spent. A plus that the
    // chooser refuses still returns true, so tests also read controlText() or the points. It
    // returns a bool because ASSERT macros need a void function; the tests wrap the call in
    // ASSERT_TRUE instead.
    static bool tapPlus(ZUNVMRTTalentChooseItemViewController& page) {
        auto c = control(page);
        if (!c || c->isHidden()) return false;
        const bool tapped = PlatformTouchSimulator::tap(c->addButton());
        runUntilIdle();
        return tapped;
    }
    static bool tapMinus(ZUNVMRTTalentChooseItemViewController& page) {
        auto c = control(page);
        if (!c || c->isHidden()) return false;
        const bool tapped = PlatformTouchSimulator::tap(c->minusButton());
        runUntilIdle();
        return tapped;
    }
    // No selection, no cell and a hidden control all read "(hidden)", which cannot be mistaken for
    // a value such as "0/40".
    static std::string controlText(ZUNVMRTTalentChooseItemViewController& page) {
        auto c = control(page);
        return c && !c->isHidden() ? c->valueLabel()->text().value_or("") : "(hidden)";
    }
    // Slots are numbered 0 to 3 for the levels 40, 60, 80 and 100. The extra second lets the
    // change of page finish, so that the next touch lands on the new page.
    void tapSlot(ZUNVMRTTalentChooseViewController& chooser, std::size_t slot) {
        ASSERT_TRUE(PlatformTouchSimulator::tap(chooser.topView()->talentItems()[slot]->iconButton()));
        runUntilIdle();
        advance(1);
        runUntilIdle();
    }
    static std::string pointsLeft(ZUNVMRTTalentChooseViewController& chooser) {
        return chooser.topView()->pointValueLabel()->text().value_or("");
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNUIViewController> root;
    std::shared_ptr<UINavigationController> navigation;
    // One element per save, so its size also tells whether the block ran exactly once.
    std::vector<ZUNVMRTSkillItemModel::Array> saved;
};

// Which slots a character level opens, and what the top row and the save
// button look like then.
TEST_F(VMRTTalentChooser, SlotsByCharacterLevel) {
    struct Case {
        std::uint64_t level;
        bool lowLevel;
        std::vector<std::string> names;
    };
    // The levels sit on the edges: 39 is one short of the first slot and 40 just opens it, 79 is
    // one short of the third, and 100 opens the last.
    const Case cases[] = {
        {39, true, {"40修开启", "60修开启", "80修开启", "100修开启"}},
        {40, false, {"天赋一", "60修开启", "80修开启", "100修开启"}},
        {79, false, {"天赋一", "天赋二", "80修开启", "100修开启"}},
        {100, false, {"天赋一", "天赋二", "天赋三", "天赋四"}},
    };
    const auto lockedIcon = UIImage::imageNamed("img_vmrt_lockedgift");
    const auto openIcon = UIImage::imageNamed("ic_add_small");
    // If an image failed to load, or both were the same, the icon checks in the loop could pass
    // without telling open from locked.
    ASSERT_TRUE(lockedIcon && openIcon && lockedIcon != openIcon);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        auto chooser = open(1, c.level);
        EXPECT_EQ(chooser->title(), "选择天赋");
        EXPECT_EQ(chooser->isLowLevel(), c.lowLevel);
        EXPECT_EQ(chooser->topView()->isShowPointView(), !c.lowLevel);
        EXPECT_EQ(chooser->topView()->pointView()->isHidden(), c.lowLevel);
        // The label carries the level even at 39, where the point view around it is hidden.
        EXPECT_EQ(pointsLeft(*chooser), std::to_string(c.level));
        EXPECT_EQ(chooser->bottomButton()->titleForState(UIControlStateNormal),
                  c.lowLevel ? std::nullopt : std::optional<std::string>("保存"));
        EXPECT_FALSE(chooser->bottomButton()->isEnabled());
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& slot = chooser->topView()->talentItems()[i];
            EXPECT_EQ(slot->nameLabel()->text(), c.names[i]);
            // Expected openness is read from the expected name: open slots are called 天赋一 and so
            // on, locked ones name the level that opens them, as in 60修开启. rfind with position 0
            // tests for a prefix.
            const bool isOpen = c.names[i].rfind("天赋", 0) == 0;
            EXPECT_EQ(slot->iconButton()->imageForState(UIControlStateNormal), isOpen ? openIcon : lockedIcon);
            EXPECT_FALSE(slot->isShowCountLabel());
            // The current slot has type 0 and the others 3; a chooser opens on the first slot.
            EXPECT_EQ(slot->corerRadiusType(), i == 0 ? 0 : 3);
            EXPECT_EQ(chooser->chooseItemVCs()[i]->isSlotOpen(), isOpen);
        }
        EXPECT_EQ(chooser->currentChooseItemVC(), chooser->chooseItemVCs()[0]);
        // The shared point object outlives each chooser, so this also shows that every pass starts
        // with its own budget and nothing spent.
        EXPECT_EQ(ZUNVMRTPoint::point()->availablePoint(), static_cast<std::int64_t>(c.level));
        EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 0);
    }

    // A locked slot lists its talents but no row can be chosen.
    auto chooser = open(1, 59);
    tapSlot(*chooser, 1);
    auto& page = *chooser->chooseItemVCs()[1];
    EXPECT_EQ(chooser->currentChooseItemVC(), chooser->chooseItemVCs()[1]);
    ASSERT_EQ(page.dataSource().size(), 1u);
    tapRow(page, 0);
    EXPECT_FALSE(page.selectedIndexpath());
    EXPECT_TRUE(rowCell(page, 0)->addAndMinusView()->isHidden());
    EXPECT_EQ(chooser->topView()->talentItems()[1]->nameLabel()->text(), "60修开启");
}

// Rows at the slot's level, their texts and heights, the arrow and the control.
TEST_F(VMRTTalentChooser, PointPageRows) {
    auto chooser = open(1, 50);
    auto& page = *chooser->chooseItemVCs()[0];
    // The rows are the entries at the slot's present level, which is 0 at the start: k0 and s0 out
    // of the thirteen entries of this slot.
    EXPECT_EQ(page.maxLevel(), 5);  // "01" counts as 1, "5" is the highest
    ASSERT_EQ(page.dataSource().size(), 2u);
    EXPECT_EQ(page.dataSource()[0]->skillItemModel->identifier, "k0");
    EXPECT_EQ(page.dataSource()[1]->skillItemModel->identifier, "s0");
    EXPECT_TRUE(page.filterDataWithLevel("01").size() == 1);  // only the exact text
    EXPECT_TRUE(page.filterDataWithLevel("1").size() == 2);

    auto cell = rowCell(page, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->skillName(), "坚韧");
    EXPECT_EQ(cell->requireLevelKeyLabel()->text(), "需求等级");
    EXPECT_EQ(cell->requireLevelLabel()->text(), "40");
    // The description template is filled in before it reaches the row: 生命提高%s reads 生命提高0 at level
    // 0.
    EXPECT_EQ(cell->descLabel()->text(), "生命提高0");
    EXPECT_TRUE(cell->addAndMinusView()->isHidden());
    // A row with a description is higher than the base row; the entry without one below gets
    // exactly the base height.
    EXPECT_GT(page.dataSource()[0]->height, ZUNVMRTTalentChooseItemViewController::baseRowHeight());

    // A talent without a description gets the base height.
    auto bare = ZUNVMRTSkillItemModel::modelFromJSON({{"id", "x0"}, {"name", "无述"}, {"lv", "0"}, {"req_cul", "40"}});
    // Replaces the page's entries. The new one has level "0" because the page is still at level 0
    // and lists only entries of that level.
    page.setEntranceDataSource({bare});
    ASSERT_EQ(page.dataSource().size(), 1u);
    EXPECT_EQ(page.dataSource()[0]->height, ZUNVMRTTalentChooseItemViewController::baseRowHeight());

    // The arrow points at the slot's view in the chooser's top row.
    const auto& css = ZUNVMRTStyleSheet::currentStyleSheet();
    // Width of one of four equal positions after taking off the space at both ends and three gaps.
    // With made-up numbers, a screen of 320, ends of 10 and gaps of 20: (320 - 20 - 60) / 4 = 60.
    const CGFloat w = (UIScreen::mainScreen()->bounds().size.width - 2 * css->talentChooseLevelItemToleading() -
                       3 * css->talentChooselevelItemGap()) /
                      4;
    for (std::int64_t i = 0; i < 4; ++i) {
        // The centre of position i lies 2i + 1 half widths and i gaps past the leading space. With
        // the same made-up numbers the centres are 40, 120, 200 and 280, evenly placed on the 320
        // wide screen.
        EXPECT_DOUBLE_EQ(
            ZUNVMRTTalentChooseItemViewController::getCenterXFromPostionType(i),
            css->talentChooseLevelItemToleading() + (2 * i + 1) * w / 2 + i * css->talentChooselevelItemGap());
    }
    // The slot view starts where its position starts; the arrow points at the position's centre.
    const auto slotView = chooser->topView()->talentItems()[2];
    // Converting to a null view gives window coordinates, which can be compared with positions
    // worked out from the screen's width.
    const CGRect slotFrame = slotView->convertRect(slotView->bounds(), nullptr);
    // Position 2 starts two widths and two gaps after the leading space: 10 + 2 * (60 + 20) = 170
    // in the numbers above, half a width before its centre at 200. Half a point of tolerance
    // leaves room for rounding.
    EXPECT_NEAR(slotFrame.origin.x, css->talentChooseLevelItemToleading() + 2 * (w + css->talentChooselevelItemGap()),
                0.5);
    // The third page has to be on screen before its arrow is measured, or the window coordinates
    // would be those of a page off to the side.
    tapSlot(*chooser, 2);
    const auto arrow = chooser->chooseItemVCs()[2]->arrowImageView();
    const CGRect arrowFrame = arrow->convertRect(arrow->bounds(), nullptr);
    EXPECT_NEAR(arrowFrame.origin.x + arrowFrame.size.width / 2,
                ZUNVMRTTalentChooseItemViewController::getCenterXFromPostionType(2), 0.5);
}

// The plus and minus rules on the real rows, through the buttons.
TEST_F(VMRTTalentChooser, PlusAndMinusOnTheSelectedRow) {
    auto chooser = open(1, 50);
    auto& page = *chooser->chooseItemVCs()[0];
    const auto& slot = chooser->topView()->talentItems()[0];

    // Selecting a row shows its control at 0/40 and puts the talent in the slot.
    tapRow(page, 1);
    // Row 1 is used, not row 0, so that a selection falling back to the first row would be noticed
    // later on.
    ASSERT_TRUE(page.selectedIndexpath());
    EXPECT_EQ(page.selectedIndexpath()->row, 1);
    EXPECT_EQ(controlText(page), "0/40");
    EXPECT_TRUE(rowCell(page, 0)->addAndMinusView()->isHidden());
    EXPECT_EQ(slot->nameLabel()->text(), "迅捷");
    // A talent at level 0 fills the slot's name but has no count and nothing to save.
    EXPECT_FALSE(slot->isShowCountLabel());
    EXPECT_FALSE(chooser->bottomButton()->isEnabled());

    // Minus at level 0 does nothing.
    ASSERT_TRUE(tapMinus(page));
    EXPECT_EQ(controlText(page), "0/40");
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 0);
    EXPECT_EQ(pointsLeft(*chooser), "50");

    // Plus moves the whole slot up; the same row stays selected.
    struct Step {
        // slotCount is the expectation for two things, the slot's count and the save button: both
        // are on exactly when the level is above 0.
        bool plus;
        const char* control;
        std::int64_t spent;
        const char* selectedId;
        bool slotCount;
    };
    // Five pluses reach level 5, the highest of this slot, and the sixth changes nothing: still 5
    // spent and 45 of 50 left. Five minuses then lead back to s0, where the count disappears and
    // saving is off again.
    const Step steps[] = {
        {true, "1/40", 1, "s1", true},   {true, "2/40", 2, "s2", true},
        {true, "3/40", 3, "s3", true},   {true, "4/40", 4, "s4", true},
        {true, "5/40", 5, "s5", true},   {true, "5/40", 5, "s5", true},  // the slot's highest level
        {false, "4/40", 4, "s4", true},  {false, "3/40", 3, "s3", true},
        {false, "2/40", 2, "s2", true},  {false, "1/40", 1, "s1", true},
        {false, "0/40", 0, "s0", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.control);
        ASSERT_TRUE(step.plus ? tapPlus(page) : tapMinus(page));
        EXPECT_EQ(controlText(page), step.control);
        EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), step.spent);
        EXPECT_EQ(pointsLeft(*chooser), std::to_string(50 - step.spent));
        ASSERT_TRUE(page.selectedItemModel());
        // The selected entry changes with the level, from s1 to s2 and so on, since each level is
        // an entry of its own in the file.
        EXPECT_EQ(page.selectedItemModel()->identifier, step.selectedId);
        // The row's entry is exchanged on each change of level, yet the table must still have row
        // 1 selected, or the next touch would find no control.
        EXPECT_EQ(page.tableView()->indexPathForSelectedRow(), NSIndexPath::indexPathForRow(1, 0));
        EXPECT_EQ(slot->isShowCountLabel(), step.slotCount);
        EXPECT_EQ(chooser->bottomButton()->isEnabled(), step.slotCount);
    }

    // Another row takes over the slot's level and points.
    ASSERT_TRUE(tapPlus(page));
    ASSERT_TRUE(tapPlus(page));
    tapRow(page, 0);
    EXPECT_EQ(controlText(page), "2/40");
    EXPECT_TRUE(rowCell(page, 1)->addAndMinusView()->isHidden());
    EXPECT_EQ(page.selectedItemModel()->identifier, "k2");
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 2);
    EXPECT_EQ(slot->nameLabel()->text(), "坚韧");
    EXPECT_EQ(slot->countString(), "2");
}

// Points are shared by the slots: once all are spent every plus is refused
// until a minus frees one.
TEST_F(VMRTTalentChooser, PlusIsRefusedWhenAllPointsAreSpent) {
    // Level 60 gives 60 points and opens the first two slots. School 4 is used because its first
    // slot has more levels than there are points.
    auto chooser = open(4, 60);
    tapSlot(*chooser, 1);
    auto& second = *chooser->chooseItemVCs()[1];
    tapRow(second, 0);
    ASSERT_TRUE(tapPlus(second));
    ASSERT_TRUE(tapPlus(second));

    tapSlot(*chooser, 0);
    auto& first = *chooser->chooseItemVCs()[0];
    EXPECT_EQ(chooser->currentChooseItemVC(), chooser->chooseItemVCs()[0]);
    EXPECT_EQ(chooser->topView()->talentItems()[0]->corerRadiusType(), 0);
    EXPECT_EQ(chooser->topView()->talentItems()[1]->corerRadiusType(), 3);
    tapRow(first, 0);
    // 58 pluses here and the 2 in the other slot make 60, the whole budget.
    for (int i = 0; i < 58; ++i) ASSERT_TRUE(tapPlus(first));
    EXPECT_EQ(controlText(first), "58/40");  // the total stays 40
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 60);
    EXPECT_EQ(pointsLeft(*chooser), "0");

    // Refused on this slot and on the other.
    ASSERT_TRUE(tapPlus(first));
    EXPECT_EQ(controlText(first), "58/40");
    tapSlot(*chooser, 1);
    ASSERT_TRUE(tapPlus(second));
    EXPECT_EQ(controlText(second), "2/40");
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 60);
    EXPECT_EQ(pointsLeft(*chooser), "0");

    // A minus frees a point for any slot.
    ASSERT_TRUE(tapMinus(second));
    EXPECT_EQ(pointsLeft(*chooser), "1");
    tapSlot(*chooser, 0);
    ASSERT_TRUE(tapPlus(first));
    EXPECT_EQ(controlText(first), "59/40");
    EXPECT_EQ(pointsLeft(*chooser), "0");
}

// The next level's first entry asking more than the character level refuses
// a row that itself asks the character level or more.
TEST_F(VMRTTalentChooser, PlusIsRefusedWhenTheNextLevelAsksTooMuch) {
    struct Case {
        NSInteger row;
        const char* control;
        std::int64_t spent;
    };
    // At character level 65 the first entry of level 1 asks 70, which is too much. 甲 asks 65
    // itself, not less than the character's level, so its plus is refused; 乙 asks 60 and gets
    // level 1.
    const Case cases[] = {{0, "0/40", 0}, {1, "1/40", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // A new chooser for each case, so that the point spent by one row does not count for the
        // next.
        auto chooser = open(2, 65);
        auto& page = *chooser->chooseItemVCs()[0];
        tapRow(page, c.row);
        ASSERT_TRUE(tapPlus(page));
        EXPECT_EQ(controlText(page), c.control);
        EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), c.spent);
    }
}

TEST_F(VMRTTalentChooser, ResetGivesAllPointsBack) {
    // Three points in the first slot and one in the second leave 60 - 4 = 56. Two slots are used
    // to show that the reset reaches pages other than the current one.
    auto chooser = open(1, 60);
    auto& first = *chooser->chooseItemVCs()[0];
    tapRow(first, 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(tapPlus(first));
    tapSlot(*chooser, 1);
    auto& second = *chooser->chooseItemVCs()[1];
    tapRow(second, 0);
    ASSERT_TRUE(tapPlus(second));
    EXPECT_EQ(pointsLeft(*chooser), "56");
    EXPECT_TRUE(chooser->bottomButton()->isEnabled());

    ASSERT_TRUE(PlatformTouchSimulator::tap(chooser->topView()->resetPointButton()));
    runUntilIdle();
    // Time for the chooser to move back to the first slot; the second was current when the button
    // was touched.
    advance(1);
    runUntilIdle();
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 0);
    EXPECT_EQ(pointsLeft(*chooser), "60");
    EXPECT_FALSE(chooser->bottomButton()->isEnabled());
    EXPECT_EQ(chooser->currentChooseItemVC(), chooser->chooseItemVCs()[0]);
    for (std::size_t i = 0; i < 4; ++i) {
        const auto& page = *chooser->chooseItemVCs()[i];
        // The reset clears the selection as well as the level, so the rows return to the entries
        // of level "0".
        EXPECT_FALSE(page.selectedIndexpath());
        for (const auto& row : page.dataSource()) EXPECT_EQ(row->skillItemModel->level, "0");
        const auto& slot = chooser->topView()->talentItems()[i];
        EXPECT_FALSE(slot->isShowCountLabel());
        EXPECT_EQ(slot->corerRadiusType(), i == 0 ? 0 : 3);
    }
    // Level 60 keeps two slots open, so these two show their open names again instead of the
    // talents chosen before.
    EXPECT_EQ(chooser->topView()->talentItems()[0]->nameLabel()->text(), "天赋一");
    EXPECT_EQ(chooser->topView()->talentItems()[1]->nameLabel()->text(), "天赋二");
    EXPECT_TRUE(chooser->getAllSelectedSkillItems().empty());
}

// Saving hands over each slot's talent above level 0, in slot order, and
// goes back; a talent selected at level 0 is left out.
TEST_F(VMRTTalentChooser, SaveHandsTheChosenEntriesToTheSaveBlock) {
    // Level 80 opens three slots. They are visited in the order 60, 40, 80, so a list in slot
    // order can be told from one in the order of touches.
    auto chooser = open(1, 80);
    tapSlot(*chooser, 1);
    auto& second = *chooser->chooseItemVCs()[1];
    tapRow(second, 0);
    ASSERT_TRUE(tapPlus(second));
    ASSERT_TRUE(tapPlus(second));
    tapSlot(*chooser, 0);
    auto& first = *chooser->chooseItemVCs()[0];
    tapRow(first, 1);  // level 0: not counted
    tapSlot(*chooser, 2);
    auto& third = *chooser->chooseItemVCs()[2];
    tapRow(third, 0);
    ASSERT_TRUE(tapPlus(third));

    ASSERT_TRUE(chooser->bottomButton()->isEnabled());
    ASSERT_TRUE(PlatformTouchSimulator::tap(chooser->bottomButton()));
    runUntilIdle();
    for (int step = 0; step < 10 && navigation->topViewController() != root; ++step) advance(0.5);
    // Two entries in one save: l2 from slot 60 and d1 from slot 80. The first slot's s0 is at
    // level 0 and leaves no gap or empty element behind.
    ASSERT_EQ(saved.size(), 1u);
    ASSERT_EQ(saved[0].size(), 2u);
    EXPECT_EQ(saved[0][0]->identifier, "l2");
    EXPECT_EQ(saved[0][1]->identifier, "d1");
    EXPECT_EQ(navigation->topViewController(), root);
}

// Opening a chooser again starts from the full budget with nothing chosen.
TEST_F(VMRTTalentChooser, EveryChooserStartsAfresh) {
    auto first = open(1, 50);
    tapRow(*first->chooseItemVCs()[0], 0);
    ASSERT_TRUE(tapPlus(*first->chooseItemVCs()[0]));
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 1);

    // The first chooser is still held when the second one opens, so the points are reset by the
    // opening itself and not by the old chooser being destroyed.
    auto second = open(1, 45);
    EXPECT_EQ(ZUNVMRTPoint::point()->availablePoint(), 45);
    EXPECT_EQ(ZUNVMRTPoint::point()->currentPoint(), 0);
    EXPECT_EQ(pointsLeft(*second), "45");
    EXPECT_TRUE(second->getAllSelectedSkillItems().empty());
}

// A school without a talent file: empty pages, nothing to save.
TEST_F(VMRTTalentChooser, MissingTalentFile) {
    // Level 100 opens all four slots, so the empty pages are due to the absent file and not to a
    // lock.
    auto chooser = open(3, 100);
    for (const auto& page : chooser->chooseItemVCs()) {
        EXPECT_TRUE(page->dataSource().empty());
        EXPECT_EQ(page->maxLevel(), 0);
    }
    EXPECT_FALSE(chooser->bottomButton()->isEnabled());
}

// The "天赋" card: the chosen talents as the board's talent group.
TEST_F(VMRTTalentChooser, TalentCardShowsTheChosenTalents) {
    // Slot 0 at level 3 holds k3 and s3, one entry for each of its two talents.
    auto talents = ZUNVMRTTalentDBModel::initWithSchoolId(1)->entriesOfSlot(0, 3);
    auto generated = ZUNVMRTTalentContentViewController::generateSkillByTalents(talents);
    EXPECT_EQ(generated->talentSkills.size(), 2u);
    EXPECT_TRUE(generated->positiveSkills.empty());
    EXPECT_TRUE(generated->negativeSkills.empty());
    EXPECT_TRUE(generated->stuntSkills.empty());

    auto card = ZUNVMRTTalentContentViewController::initWithAttribute(vmrtTalentAttribute(1, 60));
    // Talents and the modify block are set before the card is hosted, so it has to hold on to them
    // until its board exists.
    card->setDisplayTalentSkills(talents);
    int modified = 0;
    card->setModifyBlock([&modified] { ++modified; });
    root = std::make_shared<ZUNUIViewController>();
    navigation = UINavigationController::initWithRootViewController(root);
    window->setRootViewController(navigation);
    navigation->pushViewController(card, false);
    runUntilIdle();
    ASSERT_TRUE(card->talentContentViewController());
    EXPECT_EQ(card->titleString(), "天赋");
    EXPECT_TRUE(card->isShowModifyButton());
    const auto& board = *card->talentContentViewController();
    EXPECT_FALSE(board.enabledSelection());
    // Only the talent group is filled, so it is the board's single section and has index 0.
    EXPECT_EQ(board.numberOfSections(), 1);
    EXPECT_EQ(board.talentSkillSectionIndex(), 0);
    EXPECT_EQ(board.skill()->talentSkills.size(), 2u);

    // A later save replaces them.
    card->setDisplayTalentSkills({talents[0]});
    EXPECT_EQ(board.skill()->talentSkills.size(), 1u);
    EXPECT_EQ(board.skill()->talentSkills[0]->identifier, "k3");
    // The block is called directly, not through the button; this shows that the card hands back
    // the block it was given.
    card->modifyBlock()();
    EXPECT_EQ(modified, 1);
}

}  // namespace
