// The rows of an article list as its table lays them out, for the lists built
// on ZUNArticleListViewController (the zone tabs' lists, bookmarks,
// information posts).
#pragma once

#include <gtest/gtest.h>

#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Discovery/Model/ZUNNewsModel.h"
#include "Sections/Shared/Discovery/View/ZUNArticleViewBase.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleCellManager.h"
#include "Sections/Shared/Discovery/ViewController/ZUNArticleListViewController.h"

// After a layout, every shown row's cell has the row's frame, and the row is
// as tall as its article view needs at the screen's width (never the table's
// 44-point default, which cuts an article).
inline void expectArticleRowsAsTallAsTheirArticles(ZUNArticleListViewController& page) {
    auto& table = *page.tableView();
    table.layoutIfNeeded();
    const auto& articles = page.cellManager()->datasource();
    ASSERT_FALSE(articles.empty());
    const auto shown = table.visibleCells();
    ASSERT_FALSE(shown.empty());
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    for (const auto& cell : shown) {
        const auto indexPath = table.indexPathForCell(*cell);
        ASSERT_TRUE(indexPath);
        SCOPED_TRACE(indexPath->description());
        const CGFloat height = ZUNArticleViewBase::estimatedHeightWithData(*articles.at(indexPath->row), width);
        ASSERT_GT(height, 0);
        ASSERT_NE(height, table.rowHeight());
        EXPECT_EQ(table.rectForRowAtIndexPath(*indexPath).size.height, height);
        EXPECT_EQ(cell->frame(), table.rectForRowAtIndexPath(*indexPath));
    }
}
