/*
 * Checks that a table or collection controller creates its own list view, gives that view out as
 * the controller's view and, for the table, acts as its data source. The table test also calls
 * viewWillAppear by hand to see when a selection is dropped.
 */
#include <gtest/gtest.h>

#include "Platform/UIKit/UICollectionViewController.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UITableViewController.h"
#include "PlatformTest.h"

namespace {

class ListControllers : public PlatformTest {};

class ThreeRows : public UITableViewController {
public:
    using UITableViewController::UITableViewController;
    NSInteger numberOfRowsInSection(UITableView&, NSInteger) override { return 3; }
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView&, NSIndexPath) override {
        return std::make_shared<UITableViewCell>(UITableViewCellStyleDefault, "row");
    }
};

TEST_F(ListControllers, TableControllerOwnsItsTableAndClearsTheSelectionOnAppearing) {
    auto controller = std::make_shared<ThreeRows>(UITableViewStyleGrouped);
    auto table = controller->tableView();
    ASSERT_TRUE(table);
    EXPECT_EQ(controller->view(), table);
    EXPECT_EQ(table->style(), UITableViewStyleGrouped);
    // The cast picks the data source base of the controller, so both sides are pointers of one
    // type to the same subobject.
    EXPECT_EQ(table->dataSource().get(), static_cast<UITableViewDataSource*>(controller.get()));
    // The rows are loaded before the selection, so that row 1 of the three exists when it is
    // chosen.
    table->reloadData();
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0), false, UITableViewScrollPositionNone);
    // The case with the flag off comes first: the selection has to survive it, or the second call
    // would have nothing left to clear.
    controller->setClearsSelectionOnViewWillAppear(false);
    controller->viewWillAppear(false);
    EXPECT_EQ(table->indexPathsForSelectedRows().size(), 1u);
    controller->setClearsSelectionOnViewWillAppear(true);
    controller->viewWillAppear(true);
    EXPECT_TRUE(table->indexPathsForSelectedRows().empty());
}

TEST_F(ListControllers, CollectionControllerOwnsItsCollectionView) {
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    auto controller = std::make_shared<UICollectionViewController>(layout);
    auto collection = controller->collectionView();
    ASSERT_TRUE(collection);
    EXPECT_EQ(controller->view(), collection);
    EXPECT_EQ(collection->collectionViewLayout(), layout);
    EXPECT_TRUE(controller->clearsSelectionOnViewWillAppear());
}

}  // namespace
