#include <gtest/gtest.h>

#include "CommentTableTestSupport.h"
#include "General/BaseControllers/ZUNUITableView.h"
#include "General/Controls/ZUNDropdownButton.h"
#include "General/Lists/Loading/UIScrollView+ZUNInfiniteScrolling.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIPasteboard.h"
#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

using Items = ZUNCommentTableViewController::Items;
using IndexSet = ZUNCommentTableViewController::IndexSet;

class ZUNCommentTableViewControllerTest : public PlatformTest {};

std::vector<std::string> ids(const Items& items) {
    std::vector<std::string> out;
    for (const auto& item : items) {
        if (auto model = std::dynamic_pointer_cast<ZUNCommentModel>(item)) {
            out.push_back(model->identifier.value_or("?"));
        } else if (auto uploader = std::dynamic_pointer_cast<ZUNCommentModelUploader>(item)) {
            out.push_back("up" + std::to_string(uploader->idendifier()));
        } else {
            out.push_back("-");
        }
    }
    return out;
}

TEST_F(ZUNCommentTableViewControllerTest, SectionsAreFoundByNameAndUnknownNamesDoNothing) {
    ShownCommentTable table;
    auto& c = *table.controller;
    EXPECT_EQ(table.manager->prepared, 1);
    EXPECT_EQ(c.addSectionWithName("Hot"), 0);
    EXPECT_EQ(c.addSectionWithName("New"), 1);
    EXPECT_EQ(c.addSectionWithName("Hot"), 0) << "a taken name answers its section";
    EXPECT_EQ(c.allData().size(), 2u);
    EXPECT_EQ(c.nameWithSection(1), "New");
    EXPECT_FALSE(c.sectionWithName("Red"));
    EXPECT_FALSE(c.addData({testComment("a")}, "Red"));
    EXPECT_FALSE(c.removeData({testComment("a")}, "Red"));
    EXPECT_FALSE(c.dataInSection("Red"));
    EXPECT_FALSE(c.indexPathForData(testComment("a"), "Red"));
}

TEST_F(ZUNCommentTableViewControllerTest, ItemsAlreadyThereAreDroppedAndLaterOnesMoveUp) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("New");
    c.addData({testComment("a2")}, "New");
    // Equality is by identifier: another object for a2 is the same comment.
    auto inserted = c.insertData({testComment("a1"), testComment("a2"), testComment("a3")}, {0, 1, 2}, "New");
    ASSERT_TRUE(inserted);
    EXPECT_EQ(*inserted, (IndexSet{0, 1}));
    EXPECT_EQ(ids(*c.dataInSection("New")), (std::vector<std::string>{"a1", "a3", "a2"}));
    EXPECT_EQ(c.tableView()->numberOfRowsInSection(0), 3);

    auto removed = c.removeData({testComment("a3"), testComment("zz")}, "New");
    EXPECT_EQ(*removed, IndexSet{1});
    EXPECT_EQ(ids(*c.dataInSection("New")), (std::vector<std::string>{"a1", "a2"}));
    EXPECT_EQ(c.indexPathForData(testComment("a2"), "New"), (NSIndexPath{0, 1}));
}

TEST_F(ZUNCommentTableViewControllerTest, SettingASectionPutsUploadsAboveCommentsAndDetachesDroppedOnes) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("New");
    auto first = testUploader(1);
    auto second = testUploader(2);
    for (auto& uploader : {first, second}) {
        uploader->success = [](const auto&) {};
        uploader->failure = [](const auto&) {};
    }
    c.setData({testComment("c1"), first, testComment("c2"), second}, "New");
    EXPECT_EQ(ids(*c.dataInSection("New")), (std::vector<std::string>{"up1", "up2", "c1", "c2"}));
    EXPECT_EQ(c.tableView()->numberOfRowsInSection(0), 4);
    EXPECT_FALSE(first->uploading()) << "set, not started";

    c.setData({testComment("c3")}, "New");
    EXPECT_EQ(ids(*c.dataInSection("New")), (std::vector<std::string>{"c3"}));
    for (auto& uploader : {first, second}) {
        EXPECT_FALSE(uploader->success);
        EXPECT_FALSE(uploader->failure);
    }
}

TEST_F(ZUNCommentTableViewControllerTest, TheEmptyIndicatorStandsInForRowsUnlessSuppressed) {
    ShownCommentTable table;
    auto& c = *table.controller;
    auto& tableView = *c.tableView();
    zun_addInfiniteScrollingHandler(tableView, [] {});
    c.addSectionWithName("Hot");
    c.addSectionWithName("New");
    EXPECT_TRUE(c.suppressUpdatingEmptyIndicator()) << "suppressed until the first load";
    c.updateEmptyIndicator();
    EXPECT_NE(tableView.tableFooterView(), c.emptyTableIndicatorControl());

    c.setSuppressUpdatingEmptyIndicator(false);
    EXPECT_EQ(tableView.tableFooterView(), c.emptyTableIndicatorControl());
    EXPECT_EQ(c.emptyTableIndicatorControl()->frame().size.height, 238);  // round(375 × 456 / 720)
    EXPECT_FALSE(zun_infiniteScrollingEnabled(tableView));
    int touched = 0;
    c.touchEmptyIndicatorBlock = [&] { ++touched; };
    table.layout();
    ASSERT_TRUE(PlatformTouchSimulator::tap(c.emptyTableIndicatorControl()));
    EXPECT_EQ(touched, 1);

    c.addData({testComment("a")}, "New");
    EXPECT_NE(tableView.tableFooterView(), c.emptyTableIndicatorControl());
    EXPECT_TRUE(zun_infiniteScrollingEnabled(tableView));
}

TEST_F(ZUNCommentTableViewControllerTest, TheHeaderStacksContentTitleAndAMargin) {
    ShownCommentTable table;
    auto& c = *table.controller;
    auto content = std::make_shared<UIView>(CGRectMake(0, 0, 10, 200));
    auto title = std::make_shared<UIView>(CGRectMake(0, 0, 10, 44));
    c.setContentTableHeaderView(content);
    c.setCommentTitleView(title);
    EXPECT_EQ(c.tableViewHeaderView()->frame().size.height, 262);  // 200 + 44 + round(375 × 34 / 720)
    EXPECT_EQ(title->frame(), CGRectMake(0, 200, 375, 44));
    EXPECT_EQ(content->frame().size.width, 375);
    c.setShowCommentTitle(false);
    EXPECT_EQ(c.tableViewHeaderView()->frame().size.height, 218);
    EXPECT_FALSE(title->superview());
}

TEST_F(ZUNCommentTableViewControllerTest, FirstAndLastCountOverTheWholeList) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("Hot");
    c.addSectionWithName("New");
    c.addSectionWithName("Empty");
    c.addData({testComment("h1"), testComment("h2")}, "Hot");
    c.addData({testComment("n1")}, "New");
    table.layout();
    struct Case {
        NSIndexPath path;
        bool first, last;
    };
    for (const Case& k : {Case{{0, 0}, true, false}, Case{{0, 1}, false, false}, Case{{1, 0}, false, true}}) {
        SCOPED_TRACE(testing::Message() << k.path.section << "," << k.path.row);
        auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(c.tableView()->cellForRowAtIndexPath(k.path));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->isFirst(), k.first);
        EXPECT_EQ(cell->isLast(), k.last);
    }
}

TEST_F(ZUNCommentTableViewControllerTest, AFirstCellIndicatorSitsOnTheSectionsFirstRowOnlyWithRows) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("Hot");
    c.addSectionWithName("New");
    auto badge = std::make_shared<UIView>(CGRectMake(0, 0, 30, 12));
    c.setFirstCellIndicatorView(badge, "New");
    EXPECT_EQ(badge->superview(), c.tableView());
    EXPECT_TRUE(badge->isHidden());
    c.addData({testComment("h1")}, "Hot");
    c.addData({testComment("n1")}, "New");
    EXPECT_FALSE(badge->isHidden());
    EXPECT_EQ(badge->center().y, CGRectGetMinY(c.tableView()->rectForRowAtIndexPath({1, 0})));
}

TEST_F(ZUNCommentTableViewControllerTest, ExpandingAQuotedParentKeepsItsStateAndHeight) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("New");
    std::string longText;
    for (int i = 0; i < 12; ++i) longText += (i ? "\n" : "") + std::string("行");
    Items items;
    for (int i = 0; i < 4; ++i) {
        auto model = testComment("c" + std::to_string(i));
        model->parent = testComment("p" + std::to_string(i), longText);
        items.push_back(model);
    }
    c.addData(items, "New");
    table.layout();
    auto& tableView = *c.tableView();
    const CGFloat collapsedHeight = c.heightForRowAtIndexPath(tableView, {0, 3});
    const CGFloat otherHeight = c.heightForRowAtIndexPath(tableView, {0, 2});
    c.tableView()->scrollToRowAtIndexPath({0, 3}, UITableViewScrollPositionNone, false);
    table.layout();
    auto cell = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(tableView.cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(cell);
    cell->parentCommentLabelView()->layoutIfNeeded();
    ASSERT_FALSE(cell->parentCommentLabelView()->button()->isHidden());
    cell->parentCommentLabelView()->touchButton();
    runUntilIdle();
    const auto& row = *c.allData()[0]->commentModelOrUploaders[3];
    EXPECT_TRUE(row.parentExpanded);
    EXPECT_FALSE(row.expanded);
    EXPECT_FALSE(c.allData()[0]->commentModelOrUploaders[2]->parentExpanded);
    const CGFloat expandedHeight = c.heightForRowAtIndexPath(tableView, {0, 3});
    EXPECT_GT(expandedHeight, collapsedHeight);
    EXPECT_EQ(c.heightForRowAtIndexPath(tableView, {0, 2}), otherHeight);
    EXPECT_EQ(row.heightCache[3]->rowCount(), 12u) << "the parent in full";
    // Scrolled away and back, the row keeps its text state.
    tableView.scrollToRowAtIndexPath({0, 0}, UITableViewScrollPositionNone, false);
    table.layout();
    tableView.scrollToRowAtIndexPath({0, 3}, UITableViewScrollPositionNone, false);
    table.layout();
    auto again = std::dynamic_pointer_cast<ZUNCommentTableViewCell>(tableView.cellForRowAtIndexPath({0, 3}));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->parentExpanded());
    EXPECT_FALSE(again->expanded());
}

TEST_F(ZUNCommentTableViewControllerTest, AMemoryWarningDropsTheLayoutsAndTheyComeBack) {
    ShownCommentTable table;
    auto& c = *table.controller;
    c.addSectionWithName("New");
    c.addData({testComment("a", "一段文字")}, "New");
    const CGFloat height = c.heightForRowAtIndexPath(*c.tableView(), {0, 0});
    ASSERT_TRUE(c.allData()[0]->commentModelOrUploaders[0]->heightCache[0]);
    c.didReceiveMemoryWarning();
    EXPECT_FALSE(c.allData()[0]->commentModelOrUploaders[0]->heightCache[0]);
    EXPECT_EQ(c.heightForRowAtIndexPath(*c.tableView(), {0, 0}), height);
}

// Cells filled by the data manager base itself (images grids reloaded while
// they have nothing to show) let the main loop go idle.
class BaseFilledManager : public ZUNCommentViewControllerDataManager {};
TEST_F(ZUNCommentTableViewControllerTest, ATableFilledByTheBaseManagerSettles) {
    ShownCommentTable table;
    auto manager = std::make_shared<BaseFilledManager>();
    table.controller->setDataManager(manager);
    auto& c = *table.controller;
    c.addSectionWithName("New");
    Items items;
    for (int i = 0; i < 3; ++i) items.push_back(testComment("c" + std::to_string(i)));
    c.addData(items, "New");
    table.layout();
    runUntilIdle();
    EXPECT_EQ(c.tableView()->visibleCells().size(), 3u);
}

}  // namespace
