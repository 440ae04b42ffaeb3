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
#include "Sections/Comments/View/ZUNCommentTableViewCell.h"
#include "Sections/Comments/View/ZUNExpandableUserLabelView.h"

class UIControl;
class ZUNCommentModel;
class ZUNCommentModelUploader;
class ZUNCommentTableViewCell;
class ZUNCommentViewControllerDataManager;
class ZUNImageUploader;
class ZUNImageUploaderCollectionViewDisplayController;
class ZUNUITableView;

// One table row: an item and its text state. heightCache holds the row's
// four text layouts (own / parent × collapsed / full, slot 2 × parent +
// expanded), each made on first use (when a cell shows the row) and kept
// until clearCache. measuredSizes (own, parent) are the texts' sizes measured
// for the row's height while their layouts are not made. pictureUploaders
// (own, parent) are the uploaders a cell's picture grids showed for the
// row's addresses, kept with those addresses (see PictureUploaders).
class ZUNCommentTableViewRowData : public NSObject {
public:
    // Uploaders made from picture addresses, kept while they are the ones
    // the addresses make: every address is a remote one (a file address
    // makes an uploader only while its file is there). Reused only for the
    // same addresses, so a changed list makes its uploaders afresh.
    struct PictureUploaders {
        std::vector<std::string> addresses;
        std::vector<std::shared_ptr<ZUNImageUploader>> uploaders;
    };

    bool expanded = false;
    bool parentExpanded = false;
    std::array<ZUNUserTextLayout, 4> heightCache;
    std::array<std::optional<ZUNCommentTableViewCell::TextSizes>, 2> measuredSizes;
    // Made when the row first keeps some: a row without pictures stays as
    // small as before (the heights fetch every line of a row ahead).
    std::unique_ptr<std::array<PictureUploaders, 2>> pictureUploaders;

    void clearCache() {
        heightCache = {};
        measuredSizes = {};
        pictureUploaders.reset();
    }
    // The comment model or uploader; null for a row of neither kind. Held by
    // the row itself, so reading it takes no count of owners.
    const std::shared_ptr<NSObject>& item() const { return item_; }

    ZUNCommentTableViewRowData() = default;

protected:
    explicit ZUNCommentTableViewRowData(std::shared_ptr<NSObject> item) : item_(std::move(item)) {}

private:
    std::shared_ptr<NSObject> item_;
};

// A row's item is set once, with the row.
class ZUNCommentModelTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelTableViewData(std::shared_ptr<ZUNCommentModel> model);
    const std::shared_ptr<ZUNCommentModel> commentModel;
};

class ZUNCommentModelUploaderTableViewData : public ZUNCommentTableViewRowData {
public:
    explicit ZUNCommentModelUploaderTableViewData(std::shared_ptr<ZUNCommentModelUploader> uploader);
    const std::shared_ptr<ZUNCommentModelUploader> commentModelUploader;
};

// One named section. Destroying it takes its first-cell indicator off the
// table.
class ZUNCommentTableViewSectionData {
public:
    explicit ZUNCommentTableViewSectionData(std::string name) : name(std::move(name)) {}
    ~ZUNCommentTableViewSectionData();
    ZUNCommentTableViewSectionData(const ZUNCommentTableViewSectionData&) = delete;
    ZUNCommentTableViewSectionData& operator=(const ZUNCommentTableViewSectionData&) = delete;

    std::string name;
    std::vector<std::shared_ptr<ZUNCommentTableViewRowData>> commentModelOrUploaders;
    std::shared_ptr<UIView> firstCellIndicatorView;
};

// The list half of every comment area: comments and pending uploads in
// named sections, pending uploads always above the comments of their
// section. Rows compute their text layouts once, for the screen width, and
// heights from them; the data manager names the sections and fills the
// cells. Items going in and out are ZUNCommentModel and
// ZUNCommentModelUploader objects, matched by their own equality; an item
// already in a section is not inserted again.
//
// Section operations on a name that names no section do nothing and answer
// nothing. Main thread only.
class ZUNCommentTableViewController : public ZUNUIViewController,
                                      public UITableViewDataSource,
                                      public UITableViewDelegate {
public:
    using IndexSet = std::set<NSInteger>;
    using Items = std::vector<std::shared_ptr<NSObject>>;

    ZUNCommentTableViewController();
    ~ZUNCommentTableViewController() override;

    const std::shared_ptr<ZUNUITableView>& tableView() const { return tableView_; }
    const std::shared_ptr<ZUNCommentViewControllerDataManager>& dataManager() const { return dataManager_; }
    // Stores the manager, then runs its prepare.
    void setDataManager(std::shared_ptr<ZUNCommentViewControllerDataManager> manager);
    const std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>>& allData() const { return allData_; }

    // Sections.
    NSInteger addSectionWithName(const std::string& name);
    std::optional<NSInteger> sectionWithName(const std::string& name) const;
    std::string nameWithSection(NSInteger section) const;
    void setFirstCellIndicatorView(std::shared_ptr<UIView> view, const std::string& name);
    std::optional<Items> dataInSection(const std::string& name) const;
    std::optional<IndexSet> setData(const Items& items, const std::string& name);
    std::optional<IndexSet> addData(const Items& items, const std::string& name);
    std::optional<IndexSet> insertData(const Items& items, const IndexSet& indexes, const std::string& name);
    std::optional<IndexSet> removeData(const Items& items, const std::string& name);
    std::optional<NSIndexPath> indexPathForData(const std::shared_ptr<NSObject>& item, const std::string& name) const;
    void scrollToData(const std::shared_ptr<NSObject>& item, const std::string& name);
    // The rows only; the table view is not touched.
    std::optional<IndexSet> insertTableData(const Items& items, const IndexSet& indexes, const std::string& name);
    std::optional<IndexSet> removeTableData(const Items& items, const std::string& name);
    // The item of a row, or null.
    std::shared_ptr<NSObject> modelAtIndexPath(NSIndexPath indexPath) const;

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
    std::vector<NSIndexPath> indexPathsEqualToModel(const std::shared_ptr<ZUNCommentModel>& model) const;
    void likeCommentInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell);
    // force: every row shows not liked (the comments' counts unchanged).
    // Otherwise true when a like was sent (none without a network or
    // without a row of the comment on screen).
    bool toggleLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool force,
                            const std::shared_ptr<ZUNCommentTableViewCell>& tappedCell);
    // Every row of the comment gets this state and count back.
    void revertLikeForModel(const std::shared_ptr<ZUNCommentModel>& model, bool liked, std::int64_t count,
                            bool disableLike);

    // Header above the comments.
    const std::shared_ptr<UIView>& tableViewHeaderView() const { return tableViewHeaderView_; }
    const std::shared_ptr<UIView>& contentTableHeaderView() const { return contentTableHeaderView_; }
    void setContentTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& commentTitleView() const { return commentTitleView_; }
    void setCommentTitleView(std::shared_ptr<UIView> view);
    bool showCommentTitle() const { return showCommentTitle_; }
    void setShowCommentTitle(bool show);
    void updateTableViewHeaderView();
    void showWithAnimation();

    // Image grids. Each cell on screen has two grid controllers: [0] its own
    // pictures (imagesCollectionView), [1] those of its quoted parent
    // (parentImagesCollectionView); they are refilled with the row and dropped
    // when the cell leaves the screen. A tapped picture opens the photo browser
    // over this controller, with the zoom transition or, when that is off, a
    // cross-dissolve; closing it by a tap scrolls the table (without
    // animation) until the picture it returns to is visible.
    using ImageGridControllers = std::array<std::shared_ptr<ZUNImageUploaderCollectionViewDisplayController>, 2>;
    // The grids of a cell on screen; null for any other cell.
    const ImageGridControllers* imageUploaderDisplayControllersForCell(const UITableViewCell& cell) const;
    bool presentImageWithImageZoomTransition() const { return presentImageWithImageZoomTransition_; }
    // Also sets it on every existing grid.
    void setPresentImageWithImageZoomTransition(bool zoom);

    // Empty indicator ("抢沙发啊！").
    const std::shared_ptr<UIControl>& emptyTableIndicatorControl() const { return emptyTableIndicatorControl_; }
    bool suppressUpdatingEmptyIndicator() const { return suppressUpdatingEmptyIndicator_; }
    void setSuppressUpdatingEmptyIndicator(bool suppress);
    bool needToShowEmptyIndicator() const;
    std::function<void()> touchEmptyIndicatorBlock;

    // Layouts and decoration.
    ZUNUserTextLayout textLayoutForIndexPath(NSIndexPath indexPath, bool parent, bool expanded);
    void updateDecoration();
    void updateVisibleCells();
    void updateEmptyIndicator();
    void updateSectionHeaders();
    void updateFirstLastFlagForCell(ZUNCommentTableViewCell& cell, NSIndexPath indexPath) const;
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
    ZUNCommentTableViewSectionData* section(const std::string& name) const;
    // The comment of a comment row, null for another row.
    std::shared_ptr<ZUNCommentModel> commentAtIndexPath(NSIndexPath path) const;
    void createEmptyIndicatorControl();
    void setupExpandedChange(ZUNCommentTableViewCell& cell);
    // Takes the cell by value: reloading the row refills the cell and
    // replaces the block that called this.
    void expandedChanged(std::weak_ptr<ZUNCommentTableViewCell> cell);
    void setupActions(ZUNCommentTableViewCell& cell, const std::shared_ptr<NSObject>& item);
    void removeUploaderInCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell);
    void setupImageGrids(const std::shared_ptr<ZUNCommentTableViewCell>& cell, ZUNCommentTableViewRowData& row,
                         const std::shared_ptr<NSObject>& item);
    // The section of a cell's row now, when the row is on screen.
    std::optional<NSInteger> sectionOfCell(const std::shared_ptr<ZUNCommentTableViewCell>& cell) const;

    std::shared_ptr<ZUNUITableView> tableView_;
    std::shared_ptr<ZUNCommentViewControllerDataManager> dataManager_;
    std::vector<std::unique_ptr<ZUNCommentTableViewSectionData>> allData_;
    std::shared_ptr<UIControl> emptyTableIndicatorControl_;
    std::shared_ptr<UIView> tableViewHeaderView_;
    std::shared_ptr<UIView> contentTableHeaderView_;
    std::shared_ptr<UIView> commentTitleView_;
    bool showCommentTitle_ = true;
    bool suppressUpdatingEmptyIndicator_ = false;
    bool presentImageWithImageZoomTransition_ = true;
    // Keyed by the cell's identity without keeping it.
    std::map<const UITableViewCell*, ImageGridControllers> imageUploaderDisplayControllers_;
};
