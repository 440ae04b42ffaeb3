/*
 * Puts a dropdown menu into a visible window and checks which row is chosen, how row views are
 * built and drawn, and how an optional left view shifts the title. A change goes in through the
 * menu's setters or a simulated tap, and the result is read back from the table's cells, where the
 * row view is found under tag 99. Cells depend on layout, so the fixture's helpers lay the window
 * out before they look a row up or tap it. One test swaps the row view for a plain label through a
 * subclass, and the last one uses a row view with no menu around it.
 */
#include <gtest/gtest.h>

#include "General/Controls/ZUNMenuItemView.h"
#include "General/Controls/ZUNMenuView.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSAttributedString.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class ZUNMenuViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
        window->makeKeyAndVisible();
        menu = std::make_shared<ZUNMenuView>(CGRectMake(0, 64, 375, 400));
        window->addSubview(menu);
    }
    // Null comes back in two cases: the table has no cell for the row, or the view tagged 99 is
    // not a ZUNMenuItemView. Callers that dereference the result depend on the row being on
    // screen.
    std::shared_ptr<ZUNMenuItemView> item(long row) {
        window->layoutIfNeeded();
        auto cell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        if (!cell) return nullptr;
        return std::dynamic_pointer_cast<ZUNMenuItemView>(cell->contentView()->viewWithTag(99));
    }
    // The result tells whether the table took the tap; tests assert it so that a missed tap is not
    // mistaken for a block that did not run.
    bool tapRow(long row) {
        window->layoutIfNeeded();
        return menu->tableView()->platformTapRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    }
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<ZUNMenuView> menu;
};

TEST_F(ZUNMenuViewTest, TitlesChooseTheFirstRowAndAnEmptyListChoosesNone) {
    EXPECT_EQ(menu->selectedIndex(), ZUNMenuView::kNoSelection);
    EXPECT_EQ(menu->itemHeight(), ZUNStyleSheet::currentStyleSheet()->dropdownMenuItemHeight());
    menu->setTitles({std::string("All"), std::string("Mine"), std::string("Friends")});
    EXPECT_EQ(menu->selectedIndex(), 0);
    ASSERT_NE(item(0), nullptr);
    EXPECT_TRUE(item(0)->selected());
    EXPECT_FALSE(item(0)->checkedImage()->isHidden());
    EXPECT_TRUE(item(1)->checkedImage()->isHidden());
    EXPECT_EQ(item(1)->titleLabel()->text(), "Mine");
    // Three titles ask for three item heights, so the menu's natural height follows the number of
    // rows.
    EXPECT_DOUBLE_EQ(menu->intrinsicContentSize().height, 3 * menu->itemHeight());
    // An empty list takes the choice back from 0 to kNoSelection, the value the menu had before it
    // got titles.
    menu->setTitles({});
    EXPECT_EQ(menu->selectedIndex(), ZUNMenuView::kNoSelection);
}

TEST_F(ZUNMenuViewTest, TappingARowChoosesItAndRunsTheBlockEvenForTheChosenRow) {
    menu->setTitles({std::string("All"), std::string("Mine"), std::string("Friends")});
    std::vector<long> picks;
    // The block reads the index from the menu itself, so the recorded values also prove that the
    // choice is updated before the block runs.
    menu->setMenuItemSelectedBlock([&] { picks.push_back(menu->selectedIndex()); });
    ASSERT_TRUE(tapRow(2));
    EXPECT_EQ(picks, std::vector<long>{2});
    EXPECT_TRUE(item(2)->selected());
    EXPECT_FALSE(item(0)->selected());
    // The table holds no selected row of its own after the tap; the chosen look comes from the
    // item view's state.
    EXPECT_FALSE(menu->tableView()->indexPathForSelectedRow().has_value());
    // Kept to compare cell identity after the second tap: choosing the chosen row again runs the
    // block but must not replace its cell.
    const auto chosenCell = menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    ASSERT_TRUE(tapRow(2));
    EXPECT_EQ(picks, (std::vector<long>{2, 2}));
    EXPECT_EQ(menu->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)), chosenCell);
}

TEST_F(ZUNMenuViewTest, ShorterTitlesAfterAChoiceBeyondTheirEndChooseRowZero) {
    menu->setTitles({std::string("a"), std::string("b"), std::string("c"), std::string("d")});
    // Index 3 fits four titles but lies past the end of the next two. The choice then goes back to
    // row 0 and is not clamped to the last row, 1.
    menu->setSelectedIndex(3);
    menu->setTitles({std::string("x"), std::string("y")});
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_TRUE(item(0)->selected());
    EXPECT_FALSE(item(1)->selected());
}

TEST_F(ZUNMenuViewTest, AttributedTitlesKeepTheirColoursAndPlainOnesFollowSelection) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto green = std::make_shared<NSAttributedString>(
        "Green", NSAttributeDictionary{{NSForegroundColorAttributeName, UIColor::greenColor()}});
    // One list may mix plain and attributed titles. Row 0 is chosen by setTitles, which is why the
    // plain title starts in the darker colour and turns to the dark one when row 1 is chosen.
    menu->setTitles({std::string("Plain"), green});
    EXPECT_TRUE(item(0)->titleLabel()->textColor()->isEqual(*sheet->colorOfDarkerText()));
    EXPECT_NE(item(1)->attributedTitle(), nullptr);
    menu->setSelectedIndex(1);
    EXPECT_TRUE(item(0)->titleLabel()->textColor()->isEqual(*sheet->colorOfDarkText()));
    // Row 1 is the chosen row here, yet the green at its first character stays: selection colours
    // must not overwrite those of an attributed title.
    auto shown = item(1)->titleLabel()->attributedText();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->attribute(NSForegroundColorAttributeName, 0).object<UIColor>()->isEqual(*UIColor::greenColor()));
}

// Builds its rows from labels that know nothing of titles or selection, so what they show can come
// from setupMenuItem alone.
class PlainRowsMenu : public ZUNMenuView {
public:
    using ZUNMenuView::ZUNMenuView;
    MenuItemFactory menuItemClass() const override {
        return [] { return std::make_shared<UILabel>(); };
    }
    // The static cast relies on menuItemClass making labels; change the two together.
    void setupMenuItem(const std::shared_ptr<UIView>& view, long index) override {
        std::static_pointer_cast<UILabel>(view)->setText("row " + std::to_string(index));
    }
};

TEST_F(ZUNMenuViewTest, RowViewsWithoutTheProtocolOnlyGoThroughTheHook) {
    auto custom = std::make_shared<PlainRowsMenu>(CGRectMake(0, 0, 375, 300));
    window->addSubview(custom);
    // The titles matter here for their number: row 1 shows "row 1" and not "ignored too".
    custom->setTitles({std::string("ignored"), std::string("ignored too")});
    window->layoutIfNeeded();
    auto cell = custom->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0));
    ASSERT_NE(cell, nullptr);
    auto label = std::dynamic_pointer_cast<UILabel>(cell->contentView()->viewWithTag(99));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "row 1");
}

TEST_F(ZUNMenuViewTest, LeftViewsTakeTheirOwnOrTheGivenSize) {
    auto row = std::make_shared<ZUNMenuItemView>(CGRectMake(0, 0, 375, 45));
    const CGFloat margin = ZUNStyleSheet::currentStyleSheet()->dropdownMenuItemLeftRightMargin();
    row->setTitle("Title");
    row->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().origin.x, margin);

    auto icon = std::make_shared<UIImageView>(std::make_shared<UIImage>(CGSizeMake(20, 20), 1));
    row->setLeftView(icon);
    row->layoutIfNeeded();
    // Centred in the 45-point row: (45 - 20) / 2 = 12.5. The size is the image's own.
    EXPECT_EQ(row->leftViewContainer()->frame(), CGRectMake(margin, 12.5, 20, 20));
    // The title starts after the margin, the 20-point icon and a gap of 8.
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().origin.x, margin + 20 + 8);

    // A given size wins over the image's 20 x 20; the top edge becomes (45 - 30) / 2 = 7.5.
    row->setLeftViewSize(CGSizeMake(30, 30));
    row->setupUI();
    row->layoutIfNeeded();
    EXPECT_EQ(row->leftViewContainer()->frame(), CGRectMake(margin, 7.5, 30, 30));

    // Clearing the left view must detach the icon and also give its space back, so the title
    // returns to the margin.
    row->setLeftView(nullptr);
    row->layoutIfNeeded();
    EXPECT_EQ(icon->superview(), nullptr);
    EXPECT_DOUBLE_EQ(row->titleLabel()->frame().origin.x, margin);
}

}  // namespace
