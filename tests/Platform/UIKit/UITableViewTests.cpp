#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/NSLayoutConstraint.h"
#include "Platform/UIKit/PlatformScrollDragSimulator.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewHeaderFooterView.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

using TableViews = PlatformTest;

// Rows per section; cells come from the table's "row" identifier and carry
// their index path as text. Heights: rowHeight unless heights are given.
struct Rows : UITableViewDataSource, UITableViewDelegate {
    std::vector<NSInteger> counts{10000};
    std::vector<std::optional<std::string>> headerTitles;
    std::function<CGFloat(NSIndexPath)> height;
    int cellsAsked = 0;
    std::vector<std::string> log;
    std::vector<NSIndexPath> committed;
    bool commits = false;
    std::optional<std::string> deleteTitle;
    // Rows the data source cannot edit.
    std::set<NSInteger> fixedRows;

    NSInteger numberOfSectionsInTableView(UITableView&) override { return static_cast<NSInteger>(counts.size()); }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override { return counts[section]; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& table, NSIndexPath ip) override {
        ++cellsAsked;
        auto cell = table.dequeueReusableCellWithIdentifier("row", ip);
        cell->textLabel()->setText(ip.description());
        return cell;
    }
    std::optional<std::string> titleForHeaderInSection(UITableView&, NSInteger s) override {
        return s < static_cast<NSInteger>(headerTitles.size()) ? headerTitles[s] : std::nullopt;
    }
    bool respondsToCommitEditingStyle() const override { return commits; }
    bool canEditRowAtIndexPath(UITableView&, NSIndexPath ip) override { return !fixedRows.count(ip.row); }
    std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return deleteTitle;
    }
    void willBeginEditingRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("willBeginEditing " + ip.description());
    }
    void didEndEditingRowAtIndexPath(UITableView&, std::optional<NSIndexPath> ip) override {
        log.push_back("didEndEditing " + (ip ? ip->description() : std::string("none")));
    }
    void commitEditingStyle(UITableView&, UITableViewCellEditingStyle, NSIndexPath ip) override {
        committed.push_back(ip);
    }
    CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        return height ? height(ip) : UITableViewAutomaticDimension;
    }
    bool shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath ip) override { return ip.row != 13; }
    void didHighlightRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("highlight " + ip.description());
    }
    void didUnhighlightRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("unhighlight " + ip.description());
    }
    std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("willSelect " + ip.description());
        if (ip.row == 7) return std::nullopt;
        return ip;
    }
    void didSelectRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("didSelect " + ip.description());
    }
    std::optional<NSIndexPath> willDeselectRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("willDeselect " + ip.description());
        return ip;
    }
    void didDeselectRowAtIndexPath(UITableView&, NSIndexPath ip) override {
        log.push_back("didDeselect " + ip.description());
    }
};

struct TableFixture {
    std::shared_ptr<Rows> rows = std::make_shared<Rows>();
    std::shared_ptr<UITableView> table;
    int cellsCreated = 0;
    explicit TableFixture(UITableViewStyle style = UITableViewStylePlain, std::vector<NSInteger> counts = {10000}) {
        rows->counts = std::move(counts);
        table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480), style);
        table->registerClass(
            [this](const std::string& id) {
                ++cellsCreated;
                return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, id);
            },
            "row");
        table->setDataSource(rows);
        table->setDelegate(rows);
        table->layoutIfNeeded();
    }
    std::vector<NSInteger> visibleRows() const {
        std::vector<NSInteger> result;
        for (const auto& ip : table->indexPathsForVisibleRows()) result.push_back(ip.row);
        return result;
    }
};

std::vector<NSInteger> range(NSInteger from, NSInteger to) {
    std::vector<NSInteger> r;
    for (NSInteger i = from; i <= to; ++i) r.push_back(i);
    return r;
}

TEST_F(TableViews, LongTableShowsTheRowsAtTheOffsetAndReusesCells) {
    TableFixture f;
    EXPECT_EQ(f.table->contentSize(), CGSizeMake(320, 10000 * 44));
    EXPECT_EQ(f.visibleRows(), range(0, 10));  // 480 / 44: rows 0…10
    // Step through the whole table as a scroll would.
    for (CGFloat y = 0; y <= 10000 * 44 - 480; y += 7) {
        f.table->setContentOffset(CGPointMake(0, y));
        const auto visible = f.table->indexPathsForVisibleRows();
        ASSERT_FALSE(visible.empty());
        ASSERT_EQ(visible.front().row, static_cast<NSInteger>(y / 44));
        ASSERT_EQ(visible.back().row, static_cast<NSInteger>((y + 480 - 1e-9) / 44));
        ASSERT_EQ(f.table->visibleCells().size(), visible.size());
    }
    EXPECT_LE(f.cellsCreated, 12 + 1);  // the visible count plus one
    f.table->setContentOffset(CGPointMake(0, 44 * 5000 + 10));
    auto cell = f.table->cellForRowAtIndexPath(NSIndexPath{0, 5001});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->textLabel()->text(), "{0, 5001}");
    EXPECT_EQ(cell->frame(), CGRectMake(0, 44 * 5001, 320, 44));
    EXPECT_EQ(cell->superview().get(), f.table.get());
    EXPECT_FALSE(f.table->cellForRowAtIndexPath(NSIndexPath{0, 10}));
}

TEST_F(TableViews, DraggingMovesTheVisibleRows) {
    TableFixture f;
    PlatformScrollDragSimulator::drag(f.table, {CGVectorMake(0, -440)}, 0.2);
    EXPECT_EQ(f.visibleRows().front(), 10);
}

TEST_F(TableViews, VariableHeightsHeadersAndGeometry) {
    TableFixture f(UITableViewStylePlain, {3, 2});
    f.rows->headerTitles = {"A", std::nullopt};
    f.rows->height = [](NSIndexPath ip) {
        return ip.section == 0 ? 30.0 + 10 * ip.row : UITableViewAutomaticDimension;
    };
    f.table->reloadData();
    // Section 0: header 22, rows 30, 40, 50; section 1: no header, rows 44, 44.
    EXPECT_EQ(f.table->rectForRowAtIndexPath(NSIndexPath{0, 2}), CGRectMake(0, 22 + 70, 320, 50));
    EXPECT_EQ(f.table->rectForRowAtIndexPath(NSIndexPath{1, 1}), CGRectMake(0, 142 + 44, 320, 44));
    EXPECT_EQ(f.table->contentSize().height, 142 + 88);
    EXPECT_EQ(f.table->indexPathForRowAtPoint(CGPointMake(10, 22 + 35)), (NSIndexPath{0, 1}));
    EXPECT_FALSE(f.table->indexPathForRowAtPoint(CGPointMake(10, 10)));  // on the header
    EXPECT_FALSE(f.table->indexPathForRowAtPoint(CGPointMake(10, 1000)));
    auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(f.table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->textLabel()->text(), "A");
    EXPECT_FALSE(f.table->headerViewForSection(1));

    TableFixture grouped(UITableViewStyleGrouped, {1, 1});
    EXPECT_EQ(grouped.table->rectForRowAtIndexPath(NSIndexPath{1, 0}).origin.y, 18 + 44 + 18 + 18);
}

// A delegate that only overrides height and view methods, as list
// controllers do: nothing else tells the table they are there.
struct OverridingDelegate : UITableViewDataSource, UITableViewDelegate {
    std::vector<NSInteger> counts;
    int headerViewsMade = 0;
    NSInteger numberOfSectionsInTableView(UITableView&) override { return static_cast<NSInteger>(counts.size()); }
    NSInteger numberOfRowsInSection(UITableView&, NSInteger section) override { return counts[section]; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, std::nullopt);
    }
};

TEST_F(TableViews, OverriddenHeightMethodsAreAskedWithoutAnythingElse) {
    struct Heights : OverridingDelegate {
        CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath ip) override {
            return ip.row == 1 ? UITableViewAutomaticDimension : 90;
        }
        CGFloat heightForHeaderInSection(UITableView&, NSInteger section) override { return section == 0 ? 12 : 0; }
        CGFloat heightForFooterInSection(UITableView&, NSInteger) override { return 7; }
    };
    for (auto style : {UITableViewStylePlain, UITableViewStyleGrouped}) {
        auto heights = std::make_shared<Heights>();
        heights->counts = {3, 1};
        auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480), style);
        table->setDataSource(heights);
        table->setDelegate(heights);
        table->reloadData();
        // Section 0: header 12, rows 90, 44 (no answer), 90, footer 7; section 1: header 0, row 90, footer 7.
        EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 0, 320, 12));
        EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath{0, 2}), CGRectMake(0, 12 + 134, 320, 90));
        EXPECT_EQ(table->rectForFooterInSection(0), CGRectMake(0, 236, 320, 7));
        EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath{1, 0}), CGRectMake(0, 243, 320, 90));
        EXPECT_EQ(table->contentSize().height, 243 + 90 + 7);
    }
}

TEST_F(TableViews, APlainSectionWithAHeaderOrFooterViewHasItsDefaultHeight) {
    // Every even section has a reusable header view and no title; odd ones
    // none. Footers: a plain view for section 1 only.
    struct Views : OverridingDelegate {
        std::shared_ptr<UIView> viewForHeaderInSection(UITableView& table, NSInteger section) override {
            if (section % 2) return nullptr;
            auto view = table.dequeueReusableHeaderFooterViewWithIdentifier("head");
            view->textLabel()->setText(std::to_string(section));
            return view;
        }
        std::shared_ptr<UIView> viewForFooterInSection(UITableView&, NSInteger section) override {
            return section == 1 ? std::make_shared<UIView>(CGRectZero) : nullptr;
        }
    };
    auto views = std::make_shared<Views>();
    views->counts.assign(40, 1);
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 320, 480));
    table->registerClassForHeaderFooterView(
        [&views](const std::string& id) {
            ++views->headerViewsMade;
            return std::make_shared<UITableViewHeaderFooterView>(id);
        },
        "head");
    table->setSectionHeaderHeight(30);
    table->setSectionFooterHeight(5);
    table->setDataSource(views);
    table->setDelegate(views);
    table->reloadData();
    table->layoutIfNeeded();
    EXPECT_EQ(table->rectForHeaderInSection(0), CGRectMake(0, 0, 320, 30));
    EXPECT_EQ(table->rectForRowAtIndexPath(NSIndexPath{0, 0}), CGRectMake(0, 30, 320, 44));
    EXPECT_EQ(table->rectForHeaderInSection(1).size.height, 0);
    EXPECT_EQ(table->rectForFooterInSection(1), CGRectMake(0, 74 + 44, 320, 5));
    EXPECT_EQ(table->rectForHeaderInSection(2), CGRectMake(0, 123, 320, 30));
    auto header = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(table->headerViewForSection(2));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->frame(), CGRectMake(0, 123, 320, 30));
    EXPECT_EQ(header->textLabel()->text(), "2");
    EXPECT_EQ(header->superview().get(), table.get());
    ASSERT_TRUE(table->footerViewForSection(1));
    // Measuring 40 sections made no more header views than the screen shows.
    EXPECT_LE(views->headerViewsMade, 6);
}

// Under a 64-point bar and above a 49-point tab bar, a row scrolled to the
// top, bottom or into view lands in the part the bars leave visible.
TEST_F(TableViews, ScrollingToARowKeepsItOutOfTheInsets) {
    TableFixture f(UITableViewStylePlain, {100});
    f.table->setContentInset(UIEdgeInsetsMake(64, 0, 49, 0));
    f.table->setContentOffset(CGPointMake(0, -64));
    const CGFloat visible = 480 - 64 - 49;
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 50}, UITableViewScrollPositionTop, false);
    EXPECT_EQ(f.table->contentOffset().y, 50 * 44 - 64);
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 50}, UITableViewScrollPositionBottom, false);
    EXPECT_EQ(f.table->contentOffset().y, 51 * 44 - visible - 64);
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 50}, UITableViewScrollPositionMiddle, false);
    EXPECT_EQ(f.table->contentOffset().y, 50 * 44 + 22 - visible / 2 - 64);
    f.table->setContentOffset(CGPointMake(0, -64));
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 3}, UITableViewScrollPositionNone, false);
    EXPECT_EQ(f.table->contentOffset().y, -64) << "already in view";
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 10}, UITableViewScrollPositionNone, false);
    EXPECT_EQ(f.table->contentOffset().y, 11 * 44 - visible - 64);
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 99}, UITableViewScrollPositionTop, false);
    EXPECT_EQ(f.table->contentOffset().y, 100 * 44 + 49 - 480) << "clamped to the last resting offset";
}

TEST_F(TableViews, TableHeaderViewPushesTheRowsDown) {
    TableFixture f(UITableViewStylePlain, {5});
    f.table->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 100)));
    f.table->setTableFooterView(std::make_shared<UIView>(CGRectMake(0, 0, 10, 50)));
    EXPECT_EQ(f.table->tableHeaderView()->frame(), CGRectMake(0, 0, 320, 100));
    EXPECT_EQ(f.table->rectForRowAtIndexPath(NSIndexPath{0, 0}).origin.y, 100);
    EXPECT_EQ(f.table->tableFooterView()->frame().origin.y, 100 + 5 * 44);
    EXPECT_EQ(f.table->contentSize().height, 100 + 5 * 44 + 50);
}

TEST_F(TableViews, DequeueWithIndexPathNeedsARegistration) {
    TableFixture f;
    EXPECT_FALSE(f.table->dequeueReusableCellWithIdentifier("other"));
    EXPECT_THROW(f.table->dequeueReusableCellWithIdentifier("other", NSIndexPath{0, 0}), std::logic_error);
}

// Each case: the update announced, the new counts the data source reports, and
// the start of the message when it must fail (empty: consistent).
struct UpdateCase {
    std::string name;
    std::vector<NSInteger> newCounts;
    std::function<void(UITableView&)> update;
    std::string error;
};

TEST_F(TableViews, UpdatesAreCheckedAgainstTheDataSource) {
    const std::vector<UpdateCase> cases = {
        {"insert",
         {4, 2},
         [](UITableView& t) {
             t.insertRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimationNone);
         },
         ""},
        {"insert, count not changed",
         {3, 2},
         [](UITableView& t) {
             t.insertRowsAtIndexPaths({{0, 1}}, UITableViewRowAnimationNone);
         },
         "Invalid update: invalid number of rows in section 0. The number of rows contained in an existing section "
         "after the update (3) must be equal to the number of rows contained in that section before the update (3), "
         "plus or minus the number of rows inserted or deleted from that section (1 inserted, 0 deleted) and plus or "
         "minus the number of rows moved into or out of that section (0 moved in, 0 moved out)."},
        {"delete two in a batch",
         {1, 2},
         [](UITableView& t) {
             t.beginUpdates();
             t.deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationFade);
             t.deleteRowsAtIndexPaths({{0, 2}}, UITableViewRowAnimationFade);
             t.endUpdates();
         },
         ""},
        {"delete beyond the end",
         {2, 2},
         [](UITableView& t) {
             t.deleteRowsAtIndexPaths({{0, 3}}, UITableViewRowAnimationNone);
         },
         "Invalid update: attempt to delete row 3 from section 0 which only contains 3 rows before the update"},
        {"insert beyond the end",
         {4, 2},
         [](UITableView& t) {
             t.insertRowsAtIndexPaths({{0, 4}}, UITableViewRowAnimationNone);
         },
         "Invalid update: attempt to insert row 4 into section 0, but there are only 4 rows"},
        {"move across sections",
         {2, 3},
         [](UITableView& t) {
             t.moveRowAtIndexPath({0, 0}, {1, 2});
         },
         ""},
        {"insert a section", {3, 5, 2}, [](UITableView& t) { t.insertSections({1}, UITableViewRowAnimationNone); }, ""},
        {"delete a section, counts wrong",
         {3, 2},
         [](UITableView& t) { t.deleteSections({1}, UITableViewRowAnimationNone); },
         "Invalid update: invalid number of sections."},
        {"reload without count change",
         {3, 2},
         [](UITableView& t) {
             t.reloadRowsAtIndexPaths({{1, 1}}, UITableViewRowAnimationNone);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TableFixture f(UITableViewStylePlain, {3, 2});
        f.rows->counts = c.newCounts;
        if (c.error.empty()) {
            EXPECT_NO_THROW(c.update(*f.table));
            EXPECT_EQ(f.table->numberOfSections(), static_cast<NSInteger>(c.newCounts.size()));
            for (size_t s = 0; s < c.newCounts.size(); ++s)
                EXPECT_EQ(f.table->numberOfRowsInSection(static_cast<NSInteger>(s)), c.newCounts[s]);
        } else {
            try {
                c.update(*f.table);
                ADD_FAILURE() << "no error";
            } catch (const std::logic_error& e) {
                EXPECT_EQ(std::string(e.what()).substr(0, c.error.size()), c.error);
            }
        }
    }
}

TEST_F(TableViews, NoCellsAreMadeBetweenBeginUpdatesAndEndUpdates) {
    TableFixture f(UITableViewStylePlain, {3});
    f.rows->cellsAsked = 0;
    f.table->beginUpdates();
    f.rows->counts = {4};
    f.table->insertRowsAtIndexPaths({NSIndexPath{0, 0}}, UITableViewRowAnimationNone);
    // The geometry still has three rows: scrolling or a layout pass must not
    // ask the data source (whose rows are already the new ones) for cells.
    f.table->setContentOffset(CGPointMake(0, 10));
    f.table->setNeedsLayout();
    f.table->layoutIfNeeded();
    EXPECT_EQ(f.rows->cellsAsked, 0);
    f.table->endUpdates();
    EXPECT_EQ(f.rows->cellsAsked, 1);
    EXPECT_EQ(f.visibleRows(), range(0, 3));
    EXPECT_EQ(f.table->cellForRowAtIndexPath(NSIndexPath{0, 0})->textLabel()->text(), "{0, 0}");
}

TEST_F(TableViews, UpdatesKeepCellsAndSelectionWithTheirRows) {
    TableFixture f(UITableViewStylePlain, {5});
    f.table->selectRowAtIndexPath(NSIndexPath{0, 3}, false, UITableViewScrollPositionNone);
    auto cell3 = f.table->cellForRowAtIndexPath(NSIndexPath{0, 3});
    const int asked = f.rows->cellsAsked;
    f.rows->counts = {5};
    f.table->beginUpdates();
    f.table->deleteRowsAtIndexPaths({{0, 0}}, UITableViewRowAnimationNone);
    f.table->insertRowsAtIndexPaths({{0, 4}}, UITableViewRowAnimationNone);
    f.table->endUpdates();
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (NSIndexPath{0, 2}));
    EXPECT_EQ(f.table->cellForRowAtIndexPath(NSIndexPath{0, 2}), cell3);
    EXPECT_TRUE(cell3->isSelected());
    EXPECT_EQ(cell3->frame().origin.y, 88);
    EXPECT_EQ(f.rows->cellsAsked, asked + 1);  // only the inserted row
}

TEST_F(TableViews, TapsHighlightThenSelectInUIKitsOrder) {
    TableFixture f(UITableViewStylePlain, {20});
    EXPECT_TRUE(f.table->platformTapRowAtIndexPath(NSIndexPath{0, 1}));
    f.rows->log.clear();
    EXPECT_TRUE(f.table->platformTapRowAtIndexPath(NSIndexPath{0, 2}));
    EXPECT_EQ(f.rows->log, (std::vector<std::string>{"highlight {0, 2}", "unhighlight {0, 2}", "willSelect {0, 2}",
                                                     "willDeselect {0, 1}", "didDeselect {0, 1}", "didSelect {0, 2}"}));
    EXPECT_EQ(f.table->indexPathsForSelectedRows(), (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_TRUE(f.table->cellForRowAtIndexPath(NSIndexPath{0, 2})->isSelected());
    EXPECT_FALSE(f.table->cellForRowAtIndexPath(NSIndexPath{0, 1})->isSelected());

    f.rows->log.clear();
    EXPECT_FALSE(f.table->platformTapRowAtIndexPath(NSIndexPath{0, 13}));  // no highlight: no selection
    EXPECT_TRUE(f.rows->log.empty());
    EXPECT_FALSE(f.table->platformTapRowAtIndexPath(NSIndexPath{0, 7}));  // willSelect refuses
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (NSIndexPath{0, 2}));

    f.table->setAllowsMultipleSelection(true);
    f.table->platformTapRowAtIndexPath(NSIndexPath{0, 4});
    f.table->platformTapRowAtIndexPath(NSIndexPath{0, 2});  // toggles off
    EXPECT_EQ(f.table->indexPathsForSelectedRows(), (std::vector<NSIndexPath>{{0, 4}}));

    f.table->setAllowsSelection(false);
    EXPECT_FALSE(f.table->platformTapRowAtIndexPath(NSIndexPath{0, 5}));
}

TEST_F(TableViews, SelectionSurvivesScrollingAwayAndBack) {
    TableFixture f;
    f.table->selectRowAtIndexPath(NSIndexPath{0, 2}, false, UITableViewScrollPositionNone);
    f.table->setContentOffset(CGPointMake(0, 44 * 100));
    for (const auto& cell : f.table->visibleCells()) EXPECT_FALSE(cell->isSelected());
    f.table->scrollToRowAtIndexPath(NSIndexPath{0, 2}, UITableViewScrollPositionTop, false);
    EXPECT_EQ(f.table->contentOffset().y, 88);
    EXPECT_TRUE(f.table->cellForRowAtIndexPath(NSIndexPath{0, 2})->isSelected());
}

// A right-detail cell lays its labels out as wide as their texts: the title
// at the left (so what stands beside it follows its text), the detail against
// the right edge, and a title too long for the row is cut before the detail.
TEST_F(TableViews, ARightDetailCellsLabelsAreAsWideAsTheirTexts) {
    const auto laidOut = [](const std::string& title, std::optional<std::string> detail) {
        auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "c");
        cell->setFrame(CGRectMake(0, 0, 320, 44));
        cell->textLabel()->setText(title);
        cell->detailTextLabel()->setText(std::move(detail));
        cell->layoutIfNeeded();
        return cell;
    };
    const auto fitted = [](const std::shared_ptr<UILabel>& label) {
        return std::ceil(label->sizeThatFits(CGSizeMake(1000, 44)).width);
    };
    const auto shortRow = laidOut("头像", "开");
    const CGRect title = shortRow->textLabel()->frame();
    const CGRect detail = shortRow->detailTextLabel()->frame();
    EXPECT_DOUBLE_EQ(title.size.width, fitted(shortRow->textLabel()));
    EXPECT_DOUBLE_EQ(detail.size.width, fitted(shortRow->detailTextLabel()));
    EXPECT_DOUBLE_EQ(CGRectGetMaxX(detail), 320 - title.origin.x) << "the detail ends a margin from the edge";

    const auto longRow = laidOut("允许别人看到我的游戏角色允许别人看到我的游戏角色", "开");
    EXPECT_LT(CGRectGetMaxX(longRow->textLabel()->frame()), longRow->detailTextLabel()->frame().origin.x);
    for (const auto& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const auto alone = laidOut("允许别人看到我的游戏角色", none);
        EXPECT_DOUBLE_EQ(alone->textLabel()->frame().size.width, fitted(alone->textLabel()));
        EXPECT_DOUBLE_EQ(alone->detailTextLabel()->frame().size.width, 0);
    }
}

TEST_F(TableViews, HighlightingClearsSubviewBackgroundsAndRestoresThem) {
    auto cell = std::make_shared<UITableViewCell>(UITableViewCellStyleValue1, "c");
    auto badge = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    auto dot = std::make_shared<UIView>(CGRectMake(0, 0, 2, 2));
    badge->setBackgroundColor(UIColor::redColor());
    dot->setBackgroundColor(UIColor::blueColor());
    badge->addSubview(dot);
    cell->contentView()->addSubview(badge);
    cell->textLabel()->setText("Name");
    cell->detailTextLabel()->setText("Value");

    cell->setHighlighted(true, false);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::clearColor()));
    EXPECT_TRUE(dot->backgroundColor()->isEqual(*UIColor::clearColor()));
    EXPECT_EQ(cell->selectedBackgroundView()->superview(), cell);
    EXPECT_TRUE(cell->textLabel()->isHighlighted());
    cell->setSelected(true, false);  // still showing: nothing saved twice
    cell->setHighlighted(false, false);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::clearColor()));
    cell->setSelected(false, false);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::redColor()));
    EXPECT_TRUE(dot->backgroundColor()->isEqual(*UIColor::blueColor()));
    EXPECT_FALSE(cell->selectedBackgroundView()->superview());

    // A colour set while highlighted stays; none-style cells keep theirs.
    cell->setHighlighted(true, false);
    badge->setBackgroundColor(UIColor::greenColor());
    cell->setHighlighted(false, false);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::greenColor()));
    cell->setSelectionStyle(UITableViewCellSelectionStyleNone);
    cell->setHighlighted(true, false);
    EXPECT_TRUE(badge->backgroundColor()->isEqual(*UIColor::greenColor()));
}

TEST_F(TableViews, ReusedCellsArePreparedAndSwipeDeleteNeedsCommit) {
    TableFixture f(UITableViewStylePlain, {100});
    auto first = f.table->cellForRowAtIndexPath(NSIndexPath{0, 0});
    first->setHighlighted(true, false);
    f.table->setContentOffset(CGPointMake(0, 44 * 50));
    EXPECT_FALSE(first->isHighlighted());  // prepareForReuse ran when it came back
    EXPECT_FALSE(f.table->platformCommitEditingOfRow(NSIndexPath{0, 50}));
    f.rows->commits = true;
    EXPECT_TRUE(f.table->platformCommitEditingOfRow(NSIndexPath{0, 50}));
    EXPECT_EQ(f.rows->committed, (std::vector<NSIndexPath>{{0, 50}}));
}

// A finger moving from one point to another in steps, the run of a swipe.
void swipeFinger(PlatformTouchSimulator& finger, CGPoint from, CGPoint to, int steps = 6) {
    finger.down(from);
    for (int i = 1; i <= steps; ++i)
        finger.move(CGPointMake(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps));
    finger.up();
}

// The editing entries of a log: what a swipe tells the delegate.
std::vector<std::string> editingEntries(const std::vector<std::string>& log) {
    std::vector<std::string> entries;
    for (const auto& entry : log)
        if (entry.find("Editing") != std::string::npos) entries.push_back(entry);
    return entries;
}

// A table in a window whose data source commits deletes.
struct SwipeFixture : TableFixture {
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(CGRectMake(0, 0, 320, 480));
    PlatformTouchSimulator finger{window};
    SwipeFixture() : TableFixture(UITableViewStylePlain, {20}) {
        rows->commits = true;
        window->makeKeyAndVisible();
        window->addSubview(table);
        window->layoutIfNeeded();
    }
    // A finger from the middle of the row to x, at the row's height.
    void swipeRow(NSInteger row, CGFloat toX) {
        const CGFloat y = 44 * row + 22;
        swipeFinger(finger, CGPointMake(200, y), CGPointMake(toX, y));
    }
};

TEST_F(TableViews, SwipingARowLeftRevealsItsDeleteButtonWhoseTapCommits) {
    SwipeFixture f;
    f.rows->deleteTitle = std::string("删除");
    f.swipeRow(2, 60);
    ASSERT_EQ(f.table->platformRowShowingDeleteButton(), (NSIndexPath{0, 2}));
    auto cell = f.table->cellForRowAtIndexPath(NSIndexPath{0, 2});
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    EXPECT_TRUE(cell->isEditing());
    EXPECT_FALSE(f.table->isEditing());
    auto button = cell->platformDeleteConfirmationButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->currentTitle(), "删除");
    // Two CJK characters of 15 points, 15 points either side.
    const CGFloat width = cell->platformDeleteButtonWidth();
    EXPECT_EQ(width, 60);
    EXPECT_EQ(button->frame(), CGRectMake(320 - width, 0, width, 44));
    EXPECT_EQ(cell->contentView()->frame().origin.x, -width);
    EXPECT_EQ(editingEntries(f.rows->log), std::vector<std::string>{"willBeginEditing {0, 2}"});
    EXPECT_TRUE(f.rows->committed.empty());

    // Its tap commits; the button stays until the row goes.
    EXPECT_TRUE(PlatformTouchSimulator::tap(button));
    EXPECT_EQ(f.rows->committed, (std::vector<NSIndexPath>{{0, 2}}));
    EXPECT_TRUE(cell->showingDeleteConfirmation());
    f.rows->counts = {19};
    f.table->deleteRowsAtIndexPaths({NSIndexPath{0, 2}}, UITableViewRowAnimationFade);
    EXPECT_FALSE(f.table->platformRowShowingDeleteButton());
    EXPECT_EQ(f.rows->log.back(), "didEndEditing {0, 2}");
    EXPECT_FALSE(cell->platformDeleteConfirmationButton());
    for (const auto& shown : f.table->visibleCells()) {
        EXPECT_FALSE(shown->platformDeleteConfirmationButton());
        EXPECT_EQ(shown->contentView()->frame().origin.x, 0);
    }
}

TEST_F(TableViews, ADeleteButtonClosesAtAFingerElsewhereAtAShortSwipeAndWhenTheRowGoes) {
    SwipeFixture f;
    // Without a title from the delegate, the device's own in its language.
    const auto languages = PlatformDevice::preferredLanguages();
    PlatformDevice::setPreferredLanguages({"en-GB"});
    f.swipeRow(1, 40);
    PlatformDevice::setPreferredLanguages(languages);
    auto cell = f.table->cellForRowAtIndexPath(NSIndexPath{0, 1});
    ASSERT_TRUE(cell && cell->platformDeleteConfirmationButton());
    EXPECT_EQ(cell->platformDeleteConfirmationButton()->currentTitle(), "Delete");
    // A tap on another row closes it and selects nothing.
    f.rows->log.clear();
    f.finger.tap(CGPointMake(100, 44 * 5 + 22));
    EXPECT_FALSE(f.table->platformRowShowingDeleteButton());
    EXPECT_FALSE(f.table->indexPathForSelectedRow());
    EXPECT_EQ(f.rows->log, std::vector<std::string>{"didEndEditing {0, 1}"});
    EXPECT_FALSE(cell->isEditing());
    EXPECT_EQ(cell->contentView()->frame().origin.x, 0);
    // The next tap selects again.
    f.finger.tap(CGPointMake(100, 44 * 5 + 22));
    EXPECT_EQ(f.table->indexPathForSelectedRow(), (NSIndexPath{0, 5}));

    struct Case {
        const char* what;
        std::function<void()> close;
    };
    const std::vector<Case> closings = {
        {"setEditing", [&] { f.table->setEditing(false, true); }},
        {"a reload", [&] { f.table->reloadData(); }},
        {"a reload of the row",
         [&] {
             f.table->reloadRowsAtIndexPaths({NSIndexPath{0, 1}}, UITableViewRowAnimationFade);
         }},
        {"the row scrolled away", [&] { f.table->setContentOffset(CGPointMake(0, 44 * 10)); }},
    };
    for (const auto& closing : closings) {
        f.table->setContentOffset(CGPointZero);
        f.swipeRow(1, 40);
        ASSERT_TRUE(f.table->platformRowShowingDeleteButton()) << closing.what;
        closing.close();
        EXPECT_FALSE(f.table->platformRowShowingDeleteButton()) << closing.what;
        for (const auto& shown : f.table->visibleCells())
            EXPECT_FALSE(shown->platformDeleteConfirmationButton()) << closing.what;
    }
    // A row that moves keeps its button.
    f.table->setContentOffset(CGPointZero);
    f.swipeRow(3, 40);
    f.rows->counts = {19};
    f.table->deleteRowsAtIndexPaths({NSIndexPath{0, 0}}, UITableViewRowAnimationFade);
    EXPECT_EQ(f.table->platformRowShowingDeleteButton(), (NSIndexPath{0, 2}));
    f.table->setEditing(false);

    // Less than half the button pulled out: it slides back.
    f.rows->log.clear();
    f.swipeRow(4, 200 - 25);
    EXPECT_FALSE(f.table->platformRowShowingDeleteButton());
    EXPECT_EQ(editingEntries(f.rows->log),
              (std::vector<std::string>{"willBeginEditing {0, 4}", "didEndEditing {0, 4}"}));
}

TEST_F(TableViews, OnlyALeftwardSwipeOnAnEditableRowOfACommittingListDeletes) {
    SwipeFixture f;
    f.rows->fixedRows = {6};
    struct Case {
        const char* what;
        std::function<void()> setUp;
        NSInteger row;
        CGPoint to;  // from (200, the row's middle)
    };
    const std::vector<Case> cases = {
        {"a row the data source cannot edit", [] {}, 6, CGPointMake(40, 44 * 6 + 22)},
        {"a swipe to the right", [] {}, 1, CGPointMake(310, 44 + 22)},
        {"a move mainly up", [] {}, 8, CGPointMake(170, 44 * 8 + 22 - 100)},
        {"a table in editing mode", [&] { f.table->setEditing(true); }, 1, CGPointMake(40, 44 + 22)},
        {"a data source that does not commit", [&] { f.rows->commits = false; }, 1, CGPointMake(40, 44 + 22)},
    };
    for (const auto& c : cases) {
        c.setUp();
        swipeFinger(f.finger, CGPointMake(200, 44 * c.row + 22), c.to);
        EXPECT_FALSE(f.table->platformRowShowingDeleteButton()) << c.what;
        for (const auto& shown : f.table->visibleCells()) EXPECT_FALSE(shown->platformDeleteConfirmationButton());
        f.table->setEditing(false);
        f.rows->commits = true;
        f.table->setContentOffset(CGPointZero);
    }
}

}  // namespace

namespace {

// A cell whose subclass moves the content view after the base's layout.
struct InsettingCell : UITableViewCell {
    using UITableViewCell::UITableViewCell;
    CGFloat inset = 0;
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        contentView()->setFrame(CGRectInset(contentView()->frame(), inset, 0));
    }
};

// Code that pins a cell's content view with constraints of its own (as the
// settings rows do: at the cell's origin, the screen's width, a fixed
// height) does not take the content view from the cell: the cell places it
// after the engine's frames in its own pass, and a later pass that lays out
// only an ancestor, or a layout elsewhere in the window, leaves it there.
// The row sits a tenth of a point down, where the engine's pixel-rounded
// frame (375 × 50) and the cell's own placement (the row's 49.78) differ.
TEST_F(TableViews, ACellPlacesItsConstrainedContentViewWhicheverPassComesLast) {
    constexpr CGFloat kRowHeight = 49.77777777777778;
    auto window = std::make_shared<UIWindow>(CGRectMake(0, 0, 375, 667));
    window->makeKeyAndVisible();
    auto elsewhere = std::make_shared<UIView>(CGRectMake(0, 600, 375, 67));
    window->addSubview(elsewhere);
    auto rows = std::make_shared<Rows>();
    rows->counts = {3};
    auto table = std::make_shared<UITableView>(CGRectMake(0, 0, 375, 600), UITableViewStylePlain);
    table->setRowHeight(kRowHeight);
    table->setTableHeaderView(std::make_shared<UIView>(CGRectMake(0, 0, 375, 0.1)));
    table->registerClass(
        [](const std::string& id) {
            auto cell = std::make_shared<InsettingCell>(UITableViewCellStyleDefault, id);
            const auto& content = cell->contentView();
            content->setTranslatesAutoresizingMaskIntoConstraints(false);
            cell->addConstraints({
                NSLayoutConstraint::constraintWithItem(content, NSLayoutAttributeLeft, NSLayoutRelationEqual, cell,
                                                       NSLayoutAttributeLeft, 1, 0),
                NSLayoutConstraint::constraintWithItem(content, NSLayoutAttributeTop, NSLayoutRelationEqual, cell,
                                                       NSLayoutAttributeTop, 1, 0),
                NSLayoutConstraint::constraintWithItem(content, NSLayoutAttributeWidth, NSLayoutRelationEqual, nullptr,
                                                       NSLayoutAttributeNotAnAttribute, 1, 375),
                NSLayoutConstraint::constraintWithItem(content, NSLayoutAttributeHeight, NSLayoutRelationEqual, nullptr,
                                                       NSLayoutAttributeNotAnAttribute, 1, kRowHeight),
            });
            return cell;
        },
        "row");
    table->setDataSource(rows);
    table->setDelegate(rows);
    window->addSubview(table);
    window->layoutIfNeeded();
    ASSERT_EQ(table->visibleCells().size(), 3u);

    const auto cellPass = [](UITableViewCell& cell) {
        cell.setNeedsLayout();
        cell.layoutIfNeeded();
    };
    const auto tablePass = [&] {
        table->setNeedsLayout();
        window->layoutIfNeeded();
    };
    struct Case {
        const char* order;
        std::function<void(UITableViewCell&)> run;
    };
    const std::vector<Case> orders = {
        {"the cell by itself after the table's pass",
         [&](UITableViewCell& cell) {
             tablePass();
             cellPass(cell);
         }},
        {"the table's pass after the cell's",
         [&](UITableViewCell& cell) {
             cellPass(cell);
             tablePass();
         }},
        {"the window's pass after the cell's",
         [&](UITableViewCell& cell) {
             cellPass(cell);
             window->setNeedsLayout();
             window->layoutIfNeeded();
         }},
        {"a layout elsewhere in the window after the cell's",
         [&](UITableViewCell& cell) {
             cellPass(cell);
             elsewhere->setNeedsLayout();
             elsewhere->layoutIfNeeded();
         }},
        {"the turn's pass after the cell's",
         [&](UITableViewCell& cell) {
             cellPass(cell);
             table->setNeedsLayout();
             CALayer::layoutPendingLayers();
         }},
    };
    // Where the cell's own layout puts the content view: the row, less the
    // accessory's room on the right and the editing control's on the left;
    // then where the subclass's layout moves it.
    struct Look {
        UITableViewCellAccessoryType accessory;
        bool editing;
        CGFloat left, right;
        CGFloat inset = 0;
    };
    for (const Look& look :
         {Look{UITableViewCellAccessoryNone, false, 0, 0}, Look{UITableViewCellAccessoryCheckmark, false, 0, 40},
          Look{UITableViewCellAccessoryNone, true, 38, 0}, Look{UITableViewCellAccessoryNone, false, 10, 10, 10}}) {
        for (const auto& cell : table->visibleCells()) {
            cell->setAccessoryType(look.accessory);
            cell->setEditing(look.editing);
            std::static_pointer_cast<InsettingCell>(cell)->inset = look.inset;
        }
        for (const Case& c : orders) {
            for (const auto& cell : table->visibleCells()) {
                c.run(*cell);
                const CGSize row = cell->bounds().size;
                const CGRect placed = CGRectMake(look.left, 0, row.width - look.left - look.right, row.height);
                EXPECT_EQ(NSStringFromCGRect(cell->contentView()->frame()), NSStringFromCGRect(placed))
                    << c.order << ", row at y " << cell->frame().origin.y;
            }
        }
    }
}

TEST_F(TableViews, TheImageViewTakesRoomOnlyWhileItShowsAnImage) {
    UITableViewCell cell(UITableViewCellStyleDefault, "row");
    cell.setFrame(CGRectMake(0, 0, 320, 44));
    cell.textLabel()->setText("title");
    cell.layoutSubviews();
    const CGFloat bare = cell.textLabel()->frame().origin.x;
    cell.imageView();  // asked for, still without an image
    cell.layoutSubviews();
    EXPECT_EQ(cell.textLabel()->frame().origin.x, bare);
    cell.imageView()->setImage(UIImage::imageWithRGBAData(2, 2, std::vector<uint8_t>(16, 255)));
    cell.layoutSubviews();
    EXPECT_GT(cell.textLabel()->frame().origin.x, CGRectGetMaxX(cell.imageView()->frame()));
}

TEST(TableViewCells, IndentationIsTenPointsALevelUntilSet) {
    UITableViewCell cell(UITableViewCellStyleDefault, std::string("row"));
    EXPECT_EQ(cell.indentationWidth(), 10);
    cell.setIndentationWidth(12.5);
    EXPECT_EQ(cell.indentationWidth(), 12.5);
}

}  // namespace
