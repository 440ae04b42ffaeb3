#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableViewCell.h"

class UITableView;
class ZUNArticleViewBase;

// The table cell that hosts one article view of a news style. Registered once
// per table under the placeholder identifier and under the class name followed
// by each registered style ("ZUNArticleTableViewCellvideo"), so a dequeued cell
// always holds the article view of its style, made once in the cell's life.
// A style outside the registry gets the placeholder cell: no article view, no
// style, an empty row (its height estimate is 0). The owner configures the
// article view (suppressVisitedState, setData) and sizes the row by
// ZUNArticleViewBase::estimatedHeightWithData. Main thread only.
class ZUNArticleTableViewCell : public UITableViewCell {
public:
    static constexpr const char* kDummyIdentifier = "ZUNArticleTableViewCellDummyIdentifier";

    ZUNArticleTableViewCell(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
    ~ZUNArticleTableViewCell() override;

    static std::string reuseIdentifierForStyle(const std::string& style);
    static void registerAllAvaliableArticleTypesToTableView(UITableView& tableView);
    // The cell of the style (setStyle already called), or the placeholder cell.
    static std::shared_ptr<ZUNArticleTableViewCell> dequeueReusableCellForIndexPath(
        NSIndexPath indexPath, UITableView& tableView, const std::optional<std::string>& type);

    const std::optional<std::string>& style() const { return style_; }
    // A new style (by text) is stored and the article view built; the same
    // style again does nothing.
    void setStyle(const std::string& style);
    const std::shared_ptr<ZUNArticleViewBase>& articleView() const { return articleView_; }

private:
    void setupUI();

    std::optional<std::string> style_;
    std::shared_ptr<ZUNArticleViewBase> articleView_;
};

// The article view of the style pinned to all edges of the content view; none
// (and nothing added) for a style outside the registry. Shared by the table
// and collection article cells.
std::shared_ptr<ZUNArticleViewBase> ZUNArticleCellAddArticleView(const std::shared_ptr<UIView>& contentView,
                                                                 const std::string& style);
