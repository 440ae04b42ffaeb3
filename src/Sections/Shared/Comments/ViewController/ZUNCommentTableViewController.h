#pragma once
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "General/BaseControllers/ZUNUIViewController.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UITableView.h"
#include "Sections/Shared/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentImageGrids.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentListManager.h"
#include "Sections/Shared/Comments/ViewController/ZUNCommentTableDecoration.h"

class UIControl;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNCommentTableViewCell;
class ZUNCommentViewControllerDataManager;
class ZUNImageUploader;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNUITableView;

// The list half of every comment area: comments and pending uploads in
// named sections, pending uploads always above the comments of their
// section. The rows are its ZUNCommentListManager's (items matched by their
// own equality; an item already in a section is not inserted again); the
// table shows them and tells the table view what changed. Rows compute their
// text layouts once, for the screen width, and heights from them; the data
// manager names the sections and fills the cells.
//
// Section operations on a name that names no section do nothing and answer
// nothing. Main thread only.
class ZUNCommentTableViewController : public ZUNUIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
public:
    using IndexSet = ZUNCommentListManager::IndexSet;
    using Items = ZUNCommentListManager::Items;

    ZUNCommentTableViewController();
    ~ZUNCommentTableViewController() override;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNCommentViewControllerDataManager>& dataManager() const { return dataManager_; }
    // Stores the manager, then runs its prepare.
    void setDataManager(std::shared_ptr<ZUNCommentViewControllerDataManager> manager);
    // The rows the table shows.
    const std::shared_ptr<ZUNCommentListManager>& listManager() const { return list_; }
    const std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>>& allData() const { return list_->sections(); }

    // Sections. Those that change rows tell the table view.
    NSInteger addSectionWithName(const std::string& name);
    std::optional<NSInteger> sectionWithName(const std::string& name) const { return list_->sectionWithName(name); }
    std::string nameWithSection(NSInteger section) const { return list_->nameWithSection(section); }
    void setFirstCellIndicatorView(std::shared_ptr<UIView> view, const std::string& name);
    std::optional<Items> dataInSection(const std::string& name) const { return list_->dataInSection(name); }
    std::optional<IndexSet> setData(const Items& items, const std::string& name);
    std::optional<IndexSet> addData(const Items& items, const std::string& name);
    std::optional<IndexSet> insertData(const Items& items, const IndexSet& indexes, const std::string& name);
    std::optional<IndexSet> removeData(const Items& items, const std::string& name);
    std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& item, const std::string& name) const {
        return list_->indexPathForData(item, name);
    }
    void scrollToData(const std::shared_ptr<NSObject>& item, const std::string& name);
    // The rows only; the table view is not touched.
    std::optional<IndexSet> insertTableData(const Items& items, const IndexSet& indexes, const std::string& name) {
        return list_->insertData(items, indexes, name);
    }
    std::optional<IndexSet> removeTableData(const Items& items, const std::string& name) {
        return list_->removeData(items, name);
    }
    // The item of a row, or null.
    std::shared_ptr<NSObject> modelAtIndexPath(NSIndexPath indexPath) const {
        return list_->modelAtIndexPath(indexPath);
    }

    // Puts the uploaders at the top of the section (those already there are
    // dropped); upload true starts them.
    void commitCommentModelUploaders(const std::vector<std::shared_ptr<ZUNCommentModelUploader>>& uploaders,
                                     const std::string& name, bool upload);

    // Row actions. The outward blocks are set by the comment area and run
    // only when set.
    // replyComment: the comment to answer, the comment or pending upload
    // that quotes it (null when answering a row's own comment), the section
    // of the tapped row.
    std::function<void(const std::shared_ptr<ZUNCommentModel>&, const std::shared_ptr<NSObject>&, NSInteger)>
        replyComment;
    // The user asks to delete a comment (a row's own or a quoted parent).
    // The table changes nothing here: the comment area asks the server and
    // calls deleteComment(identifier) once the server has deleted it, so a
    // refused deletion keeps its row.
    std::function<void(const std::shared_ptr<ZUNCommentModel>&)> deleteCommentBlock;
    // A pending upload has become this comment.
    std::function<void(const std::shared_ptr<ZUNCommentModel>&)> commentModelUploadedBlock;
    // The server deleted the comment: its rows go (fade), and rows quoting
    // it (comments and pending uploads) lose the quote and their cached
    // layouts and reload.
    void deleteComment(const std::string& identifier);
    // Opens the report sheet ("comment", the comment's id) after a login
    // check; nothing for invalid ids or the user's own comment.
    void reportComment(const std::shared_ptr<ZUNCommentModel>& comment);

    // Where the composer answering a comment goes, in table-view
    // coordinates: the quoted parent's bubble inside the quoting row (the
    // whole row while it is off screen), or the comment's own row (with the
    // section's first-row tag above the first row). Zero when not listed.
    CGRect rectForCommentModel(const std::shared_ptr<ZUNCommentModel>& comment,
                               const std::shared_ptr<NSObject>& quoting, NSInteger section) const;

    // Pending uploads. setupUploader attaches the row's callbacks (holding
    // the table and the uploader weakly): success puts the returned comment
    // in the upload's place (after the cell's success animation when the
    // row is on screen), failure shows the failed state on the row and
    // makes the uploader report known failures from then on.
    void setupUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader, const std::string& name);
    // Replaces the upload's row by the comment, placed directly below the
    // pending uploads that remain; an equal comment already listed is not
    // added twice.
    void finishCommentModelUploader(const std::shared_ptr<ZUNCommentModelUploader>& uploader,
                                    const std::shared_ptr<ZUNCommentModel>& comment, const std::string& name);

    // Likes. A comment may stand in several rows (hot and newest, groups of
    // a two-sided article), as one object or as equal copies. A like sends
    // ONE request, through one row's button (the tapped one); every row
    // showing the comment then takes that row's state and count (copies are
    // set, never counted again). A failure puts the state and count from
    // before back in every row and, for "like device limit reached",
    // disables the button (canNotBeLiked) once the rows reload. Logged out,
    // the login is asked first; a login cancelled resets every row to not
    // liked. commentLikedChangedBlock runs for a like actually sent.
    std::function<void(const std::shared_ptr<ZUNCommentModel>&)> commentLikedChangedBlock;
    // Every comment row, in every section, equal to the comment, in section
    // and row order.
    std::vector<NSIndexPath> indexPathsEqualToModel(const std::shared_ptr<ZUNCommentModel>& model) const {
        return list_->indexPathsEqualToModel(model);
    }
    void likeCommentInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell);
    // force: every row shows not liked (the comments' counts unchanged).
    // Otherwise true when a like was sent (none without a network or
    // without a row of the comment on screen).
    bool toggleLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool force,
                            const std::shared_ptr<ZUNCommentTableViewCell>& tappedCell);
    // Every row of the comment gets this state and count back.
    void revertLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool liked, std::int64_t count,
                            bool disableLike);

    // Header above the comments (ZUNCommentTableDecoration).
    const std::shared_ptr<UIView>& tableViewHeaderView() const { return decoration_.tableViewHeaderView(); }
    const std::shared_ptr<UIView>& contentTableHeaderView() const { return decoration_.contentTableHeaderView(); }
    void setContentTableHeaderView(std::shared_ptr<UIView> view) { decoration_.setContentTableHeaderView(view); }
    const std::shared_ptr<UIView>& commentTitleView() const { return decoration_.commentTitleView(); }
    void setCommentTitleView(std::shared_ptr<UIView> view) { decoration_.setCommentTitleView(view); }
    bool showCommentTitle() const { return decoration_.showCommentTitle(); }
    void setShowCommentTitle(bool show) { decoration_.setShowCommentTitle(show); }
    void updateTableViewHeaderView() { decoration_.updateTableViewHeaderView(); }
    void showWithAnimation() { decoration_.showWithAnimation(); }

    // Image grids (ZUNCommentImageGrids): two per cell on screen, [0] its own
    // pictures, [1] its quoted parent's.
    using ImageGridControllers = ZUNCommentImageGrids::Controllers;
    // The grids of a cell on screen; null for any other cell.
    const ImageGridControllers* imageUploaderDisplayControllersForCell(const UITableViewCell& cell) const {
        return imageGrids_.controllersForCell(cell);
    }
    bool presentImageWithImageZoomTransition() const { return imageGrids_.presentImageWithImageZoomTransition(); }
    // Also sets it on every existing grid.
    void setPresentImageWithImageZoomTransition(bool zoom) { imageGrids_.setPresentImageWithImageZoomTransition(zoom); }

    // Empty indicator ("抢沙发啊！").
    const std::shared_ptr<UIControl>& emptyTableIndicatorControl() const {
        return decoration_.emptyTableIndicatorControl();
    }
    bool suppressUpdatingEmptyIndicator() const { return decoration_.suppressUpdatingEmptyIndicator; }
    void setSuppressUpdatingEmptyIndicator(bool suppress) {
        decoration_.suppressUpdatingEmptyIndicator = suppress;
        updateEmptyIndicator();
    }
    bool needToShowEmptyIndicator() const { return decoration_.needToShowEmptyIndicator(); }
    std::function<void()> touchEmptyIndicatorBlock;

    // Layouts and decoration.
    ZUNUserTextLayout textLayoutForIndexPath(NSIndexPath indexPath, bool parent, bool expanded);
    void updateDecoration() { decoration_.update(); }
    void updateVisibleCells() { decoration_.updateVisibleCells(); }
    void updateEmptyIndicator() { decoration_.updateEmptyIndicator(); }
    void updateSectionHeaders() { decoration_.updateSectionHeaders(); }
    void updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell, NSIndexPath indexPath) const {
        decoration_.updateFirstLastFlagForCell(cell, indexPath);
    }
    // Drops every row's layouts (memory warning).
    void clearLayout();

    // View life cycle.
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewWillDisappear(bool animated) override;
    void didReceiveMemoryWarning() override;

    // Table.
    NSInteger numberOfSectionsInTableView(UITableView& tableView) override;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void didEndDisplayingCell(UITableView& tableView, UITableViewCell& cell, NSIndexPath indexPath) override;

private:
    void setupExpandedChange(ZUNCommentTableViewCell& cell);
    // Takes the cell by value: reloading the row refills the cell and
    // replaces the block that called this.
    void expandedChanged(std::weak_ptr<ZUNCommentTableViewCell> cell);
    void setupActions(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item);
    void removeUploaderInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell);
    // The section of a cell's row now, when the row is on screen.
    std::optional<NSInteger> sectionOfCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell) const;

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNCommentViewControllerDataManager> dataManager_;
    std::shared_ptr<ZUNCommentListManager> list_;
    ZUNCommentTableDecoration decoration_;
    ZUNCommentImageGrids imageGrids_;
};
