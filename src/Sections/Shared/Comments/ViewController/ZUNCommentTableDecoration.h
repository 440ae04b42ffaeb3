#pragma once
#include <functional>
#include <memory>

#include "Platform/UIKit/NSIndexPath.h"

class UIControl;
class UITableView;
class UIView;
class ZUNCommentListManager;
class ZUNCommentTableViewCell;

// What a comment table shows around its rows: the header above them (the
// content header, then the comment title while shown, then a margin of
// r(34)), each section's first-cell indicator on its first row (hidden while
// the section is empty), the first/last flags of the cells (counted over the
// whole list) and the empty indicator ("抢沙发啊！", r(456) high, as the
// footer while no section has a row and it is not suppressed; infinite
// scrolling is off while it shows).
//
// Made with the table; the views exist once attached. Main thread only; the
// indicator's tap holds nothing.
class ZUNCommentTableDecoration {
public:
    // The table it decorates, the rows it counts, what a tap on the empty
    // indicator runs.
    void attach(std::weak_ptr<UITableView> table, std::shared_ptr<ZUNCommentListManager> list,
                std::function<void()> emptyIndicatorTapped);

    // Cells, section indicators and the empty indicator.
    void update();
    void updateVisibleCells();
    void updateEmptyIndicator();
    void updateSectionHeaders();
    void updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell, NSIndexPath indexPath) const;
    bool needToShowEmptyIndicator() const;
    // While true the footer stays empty.
    bool suppressUpdatingEmptyIndicator = false;
    const std::shared_ptr<UIControl>& emptyTableIndicatorControl() const { return emptyTableIndicatorControl_; }

    // The header.
    const std::shared_ptr<UIView>& tableViewHeaderView() const { return tableViewHeaderView_; }
    const std::shared_ptr<UIView>& contentTableHeaderView() const { return contentTableHeaderView_; }
    void setContentTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& commentTitleView() const { return commentTitleView_; }
    void setCommentTitleView(std::shared_ptr<UIView> view);
    bool showCommentTitle() const { return showCommentTitle_; }
    void setShowCommentTitle(bool show);
    // Lays the header out again, keeping the table's offset.
    void updateTableViewHeaderView();
    // The title, the cells on screen and the empty indicator fade in.
    void showWithAnimation();

private:
    void createEmptyIndicatorControl(std::function<void()> tapped);

    std::weak_ptr<UITableView> table_;
    std::shared_ptr<ZUNCommentListManager> list_;
    std::shared_ptr<UIControl> emptyTableIndicatorControl_;
    std::shared_ptr<UIView> tableViewHeaderView_;
    std::shared_ptr<UIView> contentTableHeaderView_;
    std::shared_ptr<UIView> commentTitleView_;
    bool showCommentTitle_ = true;
};
