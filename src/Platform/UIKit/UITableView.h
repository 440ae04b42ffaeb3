#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/PlatformListUpdate.h"
#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UITableViewCell.h"

class UIPanGestureRecognizer;
class UITableView;
class UITableViewIndex;
class UITableViewHeaderFooterView;

enum UITableViewStyle : long { UITableViewStylePlain, UITableViewStyleGrouped };

enum UITableViewScrollPosition : long {
    UITableViewScrollPositionNone,
    UITableViewScrollPositionTop,
    UITableViewScrollPositionMiddle,
    UITableViewScrollPositionBottom,
};

// Row animations are kept as data: updates apply at once.
enum UITableViewRowAnimation : long {
    UITableViewRowAnimationFade,
    UITableViewRowAnimationRight,
    UITableViewRowAnimationLeft,
    UITableViewRowAnimationTop,
    UITableViewRowAnimationBottom,
    UITableViewRowAnimationNone,
    UITableViewRowAnimationMiddle,
    UITableViewRowAnimationAutomatic = 100,
};

// Heights: a delegate answer of this uses the table's own height.
inline constexpr CGFloat UITableViewAutomaticDimension = -1;

// Where a table gets its rows. numberOfRowsInSection and cellForRowAtIndexPath
// are required; the rest have UIKit's defaults. The respondsTo… methods answer
// whether the optional method is implemented, where the table behaves
// differently without it (swipe to delete, reordering).
class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual NSInteger numberOfSectionsInTableView(UITableView&) { return 1; }
    virtual NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) = 0;
    virtual std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) = 0;
    virtual std::optional<std::string> titleForHeaderInSection(UITableView&, NSInteger) { return std::nullopt; }
    virtual std::optional<std::string> titleForFooterInSection(UITableView&, NSInteger) { return std::nullopt; }
    virtual bool canEditRowAtIndexPath(UITableView&, NSIndexPath) { return true; }
    virtual bool canMoveRowAtIndexPath(UITableView&, NSIndexPath) { return respondsToMoveRow(); }
    virtual void commitEditingStyle(UITableView&, UITableViewCellEditingStyle, NSIndexPath) {}
    virtual bool respondsToCommitEditingStyle() const { return false; }
    virtual void moveRowAtIndexPath(UITableView&, NSIndexPath /*from*/, NSIndexPath /*to*/) {}
    virtual bool respondsToMoveRow() const { return false; }
    // The section index's titles (none: no index), asked on each reload.
    virtual std::vector<std::string> sectionIndexTitlesForTableView(UITableView&) { return {}; }
    // The section a touched index title stands for (default: its index).
    virtual NSInteger sectionForSectionIndexTitle(UITableView&, const std::string& title, NSInteger index) {
        (void)title;
        return index;
    }
};

// What a table tells and asks its delegate; every method is optional. The
// height methods' defaults answer UITableViewAutomaticDimension, which stands
// for "not implemented": the table then uses its rowHeight /
// sectionHeaderHeight / sectionFooterHeight, as it does for any negative
// answer. Every height is asked, so overriding a height method is all a
// delegate does to set it.
class UITableViewDelegate : public UIScrollViewDelegate {
public:
    virtual CGFloat heightForRowAtIndexPath(UITableView&, NSIndexPath) { return UITableViewAutomaticDimension; }
    virtual CGFloat estimatedHeightForRowAtIndexPath(UITableView&, NSIndexPath) {
        return UITableViewAutomaticDimension;
    }
    virtual CGFloat heightForHeaderInSection(UITableView&, NSInteger) { return UITableViewAutomaticDimension; }
    virtual CGFloat heightForFooterInSection(UITableView&, NSInteger) { return UITableViewAutomaticDimension; }
    virtual std::shared_ptr<UIView> viewForHeaderInSection(UITableView&, NSInteger) { return nullptr; }
    virtual std::shared_ptr<UIView> viewForFooterInSection(UITableView&, NSInteger) { return nullptr; }
    virtual void willDisplayCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual void didEndDisplayingCell(UITableView&, UITableViewCell&, NSIndexPath) {}
    virtual void willDisplayHeaderView(UITableView&, UIView&, NSInteger) {}
    virtual void willDisplayFooterView(UITableView&, UIView&, NSInteger) {}
    // Answer another index path to select that one, nullopt to select none.
    virtual std::optional<NSIndexPath> willSelectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
        return indexPath;
    }
    virtual void didSelectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual std::optional<NSIndexPath> willDeselectRowAtIndexPath(UITableView&, NSIndexPath indexPath) {
        return indexPath;
    }
    virtual void didDeselectRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual bool shouldHighlightRowAtIndexPath(UITableView&, NSIndexPath) { return true; }
    virtual void didHighlightRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void didUnhighlightRowAtIndexPath(UITableView&, NSIndexPath) {}
    // Default: delete for rows the data source can edit when it commits edits.
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView&, NSIndexPath) {
        return UITableViewCellEditingStyleDelete;
    }
    virtual std::optional<std::string> titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView&, NSIndexPath) {
        return std::nullopt;
    }
    virtual void accessoryButtonTappedForRowWithIndexPath(UITableView&, NSIndexPath) {}
    virtual void willBeginEditingRowAtIndexPath(UITableView&, NSIndexPath) {}
    virtual void didEndEditingRowAtIndexPath(UITableView&, std::optional<NSIndexPath>) {}
};

// A vertical list of sections of rows.
//
// Geometry: the table header view, then per section its header, its rows and
// its footer, then the table footer view; contentSize follows. Heights come
// from the delegate where it answers them, else from rowHeight (44),
// sectionHeaderHeight and sectionFooterHeight. In the plain style a section
// has a header only with a title or a view from the delegate (footer
// likewise): without a height answer the table asks viewForHeaderInSection
// while it measures (a reusable header-footer view it gets goes back to its
// pool at once); in the grouped style every section has its header and
// footer heights. Section headers scroll
// with the content (no floating headers). Estimated heights are kept as data:
// every row's height is asked for on reloads.
//
// Only the rows inside the bounds have cells: on every offset change (and in
// layoutSubviews) cells that left go back to the reuse pool of their
// identifier (didEndDisplayingCell), rows that came in are asked from the
// data source (willDisplayCell). Header and footer views are kept for the
// visible sections likewise.
//
// Updates: insert/delete/move/reload calls outside beginUpdates/endUpdates are
// an update of their own. At the end of an update the table asks the data
// source for the new counts and checks them against the old ones and the
// changes announced, as UIKit does; a mismatch throws std::logic_error with
// UIKit's wording ("Invalid update: invalid number of rows in section 0. …").
// Row animations are not run.
class UITableView : public UIScrollView {
public:
    // Sizes its own content: seen by its frame by the constraints inside it.
    bool platformContentSizeFollowsConstraints() const override { return false; }
    explicit UITableView(CGRect frame, UITableViewStyle style = UITableViewStylePlain);
    ~UITableView() override;

    UITableViewStyle style() const { return style_; }

    std::shared_ptr<UITableViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource);
    std::shared_ptr<UITableViewDelegate> delegate() const { return tableDelegate_.lock(); }
    // Held weakly; also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate);

    CGFloat rowHeight() const { return rowHeight_; }
    void setRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(CGFloat height);
    CGFloat estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(CGFloat height) { estimatedRowHeight_ = height; }
    CGFloat estimatedSectionHeaderHeight() const { return estimatedSectionHeaderHeight_; }
    void setEstimatedSectionHeaderHeight(CGFloat height) { estimatedSectionHeaderHeight_ = height; }

    const std::shared_ptr<UIView>& tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Data: separators and colours are data.
    const std::shared_ptr<UIColor>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::shared_ptr<UIColor> color) { separatorColor_ = std::move(color); }
    long separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(long style) { separatorStyle_ = style; }
    UIEdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(UIEdgeInsets inset) { separatorInset_ = inset; }

    // Reuse. Factories make cells for an identifier (style default unless
    // the factory says otherwise).
    using CellFactory = std::function<std::shared_ptr<UITableViewCell>(const std::string& reuseIdentifier)>;
    using HeaderFooterFactory =
        std::function<std::shared_ptr<UITableViewHeaderFooterView>(const std::string& reuseIdentifier)>;
    void registerClass(CellFactory factory, const std::string& identifier);
    template <typename Cell>
    void registerClass(const std::string& identifier) {
        registerClass([](const std::string& id) { return std::make_shared<Cell>(UITableViewCellStyleDefault, id); },
                      identifier);
    }
    void registerClassForHeaderFooterView(HeaderFooterFactory factory, const std::string& identifier);
    // A pooled cell (after prepareForReuse), else a new one from the
    // registered factory, else null.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier);
    // Never null: throws std::logic_error when nothing is registered for the
    // identifier.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                       NSIndexPath indexPath);
    std::shared_ptr<UITableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& identifier);

    // Counts as of the last reload or update.
    NSInteger numberOfSections() const { return static_cast<NSInteger>(sections_.size()); }
    NSInteger numberOfRowsInSection(NSInteger section) const;

    void reloadData();

    // The section index control (a subview along the right edge of the part
    // of the bounds the content insets leave visible, kept in view as the
    // table scrolls) while the data source gives titles and the table has at
    // least sectionIndexMinimumDisplayRowCount rows; else null. Its colours:
    // UITableViewIndex.
    std::shared_ptr<UITableViewIndex> platformSectionIndex() const { return sectionIndex_; }
    NSInteger sectionIndexMinimumDisplayRowCount() const { return sectionIndexMinimumDisplayRowCount_; }
    void setSectionIndexMinimumDisplayRowCount(NSInteger count) { sectionIndexMinimumDisplayRowCount_ = count; }
    const std::shared_ptr<UIColor>& sectionIndexColor() const { return sectionIndexColor_; }
    void setSectionIndexColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& sectionIndexBackgroundColor() const { return sectionIndexBackgroundColor_; }
    void setSectionIndexBackgroundColor(std::shared_ptr<UIColor> color);
    const std::shared_ptr<UIColor>& sectionIndexTrackingBackgroundColor() const {
        return sectionIndexTrackingBackgroundColor_;
    }
    void setSectionIndexTrackingBackgroundColor(std::shared_ptr<UIColor> color);
    // The index control's work: asks the data source for the section of
    // title index and scrolls that section to the top (clamped).
    void platformScrollToSectionIndex(size_t index);
    void reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void reloadSections(const std::set<NSInteger>& sections, UITableViewRowAnimation animation);
    void beginUpdates();
    void endUpdates();
    void insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation animation);
    void moveRowAtIndexPath(NSIndexPath from, NSIndexPath to);
    void insertSections(const std::set<NSInteger>& sections, UITableViewRowAnimation animation);
    void deleteSections(const std::set<NSInteger>& sections, UITableViewRowAnimation animation);

    // Geometry (content coordinates).
    CGRect rectForSection(NSInteger section) const;
    CGRect rectForHeaderInSection(NSInteger section) const;
    CGRect rectForFooterInSection(NSInteger section) const;
    CGRect rectForRowAtIndexPath(NSIndexPath indexPath) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(CGPoint point) const;
    std::vector<NSIndexPath> indexPathsForRowsInRect(CGRect rect) const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell& cell) const;
    // The visible cell of the row, else null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(NSIndexPath indexPath) const;
    // In index-path order.
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleRows() const;
    std::shared_ptr<UIView> headerViewForSection(NSInteger section) const;
    std::shared_ptr<UIView> footerViewForSection(NSInteger section) const;
    void scrollToRowAtIndexPath(NSIndexPath indexPath, UITableViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }
    bool allowsSelectionDuringEditing() const { return allowsSelectionDuringEditing_; }
    void setAllowsSelectionDuringEditing(bool allows) { allowsSelectionDuringEditing_ = allows; }
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    std::vector<NSIndexPath> indexPathsForSelectedRows() const;
    // Programmatic selection: no delegate calls (as on the device). Single
    // selection drops the previous one.
    void selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated, UITableViewScrollPosition position);
    void deselectRowAtIndexPath(NSIndexPath indexPath, bool animated);

    // A finger tapping a row, with the delegate's say at each step:
    // shouldHighlight, highlight (didHighlight), then on lifting: unhighlight
    // (didUnhighlight), willSelect (or willDeselect for a selected row with
    // multiple selection), deselect the previous row (willDeselect,
    // didDeselect), select, didSelect. Answers whether a row was selected.
    bool platformTapRowAtIndexPath(NSIndexPath indexPath);
    // The first half of a tap (touch down), for looking at the highlighted
    // state; platformTouchUp finishes it.
    void platformTouchDownOnRow(NSIndexPath indexPath);
    bool platformTouchUp();
    // A touch that will not select after all (scrolled away, lifted outside
    // the row): unhighlights the row (didUnhighlight) and selects nothing.
    void platformTouchCancel();
    // A finger on a row: the touch that begins in a cell's content and
    // reaches the table view through the responder chain highlights the row;
    // lifted inside the row it selects (as platformTapRowAtIndexPath does),
    // lifted outside or cancelled it does not.
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    // A tap on the accessory button of a row.
    void platformTapAccessoryOfRow(NSIndexPath indexPath);
    // The delete button of a swipe to delete tapped: commits the row's
    // editing style through the data source (only when it implements
    // commitEditingStyle and can edit the row). Answers whether it committed.
    bool platformCommitEditingOfRow(NSIndexPath indexPath);

    // Swipe to delete, as on the device, for a data source that implements
    // commitEditingStyle, outside editing mode: a finger moving left across a
    // row the data source can edit, with the delete editing style, begins it
    // once the move is mainly sideways (past the pan's 10 points):
    // willBeginEditingRowAtIndexPath, then the row's cell follows the finger
    // (UITableViewCell::platformBeginSwipeToDelete), the delete button titled
    // by titleForDeleteConfirmationButtonForRowAtIndexPath, else "删除" or
    // "Delete" in the device's language. Lifted with half the button in view
    // (or flicked left) the button stays shown; otherwise the row slides back.
    // The button's tap commits (platformCommitEditingOfRow); the button stays
    // until the row is deleted or reloaded, the table reloads, setEditing
    // is called, the row scrolls away, or a finger goes down anywhere else on
    // the table (that touch does nothing more); then
    // didEndEditingRowAtIndexPath. The table itself does not enter editing
    // mode (isEditing stays false).
    std::optional<NSIndexPath> platformRowShowingDeleteButton() const { return swipedRow_; }
    // The finger's recogniser (made when the table enters a window).
    std::shared_ptr<UIPanGestureRecognizer> platformSwipeToDeleteRecognizer();

    // Editing mode (state; cells get setEditing).
    bool isEditing() const { return editing_; }
    void setEditing(bool editing) { setEditing(editing, false); }
    void setEditing(bool editing, bool animated);

    void layoutSubviews() override;
    void didMoveToWindow() override;
    bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) override;
    // While a delete button shows, a point of the table outside it hits the
    // table itself.
    std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

protected:
    void contentOffsetDidChange() override;

private:
    struct SectionGeometry {
        CGFloat top = 0;
        CGFloat headerHeight = 0;
        CGFloat footerHeight = 0;
        std::vector<CGFloat> rowTops;  // relative to the first row
        CGFloat rowsHeight = 0;
        CGFloat bottom() const { return top + headerHeight + rowsHeight + footerHeight; }
    };
    using Update = PlatformListUpdate;

    void ensureLoaded();
    void updateSectionIndex();
    void placeSectionIndex();
    void rebuildGeometry();
    void computeSectionGeometry(NSInteger section, SectionGeometry& geometry, CGFloat top);
    bool plainSectionHasHeaderOrFooter(NSInteger section, bool header);
    void restackSections(size_t from);
    void updateContentSize();
    void tile();
    void enqueueCell(NSIndexPath indexPath, const std::shared_ptr<UITableViewCell>& cell);
    std::shared_ptr<UITableViewCell> makeCell(NSIndexPath indexPath);
    void clearVisible();
    void applyUpdate(Update& update);
    Update& currentUpdate();
    bool validIndexPath(NSIndexPath indexPath) const;
    void layoutTableHeaderAndFooter();
    void tileHeadersAndFooters(CGRect visible);
    void selectAt(NSIndexPath indexPath, bool notify);
    bool swipeToDeleteMayBegin(UIPanGestureRecognizer& pan);
    void swipeToDeleteChanged(UIPanGestureRecognizer& pan);
    void endSwipeToDelete(bool animated);
    void deselectAt(NSIndexPath indexPath, bool notify);

    UITableViewStyle style_;
    std::weak_ptr<UITableViewDataSource> dataSource_;
    std::weak_ptr<UITableViewDelegate> tableDelegate_;
    CGFloat rowHeight_ = 44;
    CGFloat sectionHeaderHeight_;
    CGFloat sectionFooterHeight_;
    CGFloat estimatedRowHeight_ = 0;
    CGFloat estimatedSectionHeaderHeight_ = 0;
    std::shared_ptr<UIView> tableHeaderView_;
    std::shared_ptr<UIView> tableFooterView_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIColor> separatorColor_;
    long separatorStyle_ = 1;
    UIEdgeInsets separatorInset_{0, 15, 0, 0};

    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, HeaderFooterFactory> headerFooterFactories_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> cellPool_;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> headerFooterPool_;
    // While measuring a plain section's header or footer: the views the
    // delegate dequeued.
    std::optional<std::vector<std::shared_ptr<UITableViewHeaderFooterView>>> measuringDequeues_;

    bool loaded_ = false;
    std::shared_ptr<UITableViewIndex> sectionIndex_;
    NSInteger sectionIndexMinimumDisplayRowCount_ = 0;
    std::shared_ptr<UIColor> sectionIndexColor_;
    std::shared_ptr<UIColor> sectionIndexBackgroundColor_;
    std::shared_ptr<UIColor> sectionIndexTrackingBackgroundColor_;
    bool tiling_ = false;
    std::vector<SectionGeometry> sections_;
    std::map<NSIndexPath, std::shared_ptr<UITableViewCell>> visibleCells_;
    std::map<NSInteger, std::shared_ptr<UIView>> visibleHeaders_;
    std::map<NSInteger, std::shared_ptr<UIView>> visibleFooters_;
    std::set<NSIndexPath> selected_;
    std::optional<NSIndexPath> touchedRow_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool allowsSelectionDuringEditing_ = false;
    bool editing_ = false;
    std::shared_ptr<UIPanGestureRecognizer> swipeToDelete_;
    std::optional<NSIndexPath> swipedRow_;
    int updateDepth_ = 0;
    std::unique_ptr<Update> update_;
};
