#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIScrollView.h"

class ZUNOptionGridView;

// Options of the grid are addressed by index paths: section = the group, row
// = the item inside it; a group's own cell has the item ZUNIndexNotFound, and
// (item ZUNIndexNotFound, group ZUNIndexNotFound) means no selection.
inline NSIndexPath indexPathForOptionGridItem(NSInteger item, NSInteger group) {
    return NSIndexPath::indexPathForRow(item, group);
}
inline NSInteger optionGridGroup(const NSIndexPath& path) {
    return path.section;
}
inline NSInteger optionGridItem(const NSIndexPath& path) {
    return path.row;
}

// The geometry of an option grid (points; counts of cells per row).
struct ZUNOptionGridViewLayout {
    NSInteger groupColumnCount = 4;
    NSInteger itemColumnCount = 4;
    CGSize cellSize{};
    CGFloat lineSpacing = 0;
    CGFloat sectionSpacing = 0;
};

// What an option grid shows. A data source that gives no count answers 0.
class ZUNOptionGridViewDataSource {
public:
    virtual ~ZUNOptionGridViewDataSource() = default;
    virtual NSUInteger numberOfGroupsInOptionGridView(ZUNOptionGridView& gridView) {
        (void)gridView;
        return 0;
    }
    virtual NSUInteger optionGridViewNumberOfItemsInGroup(ZUNOptionGridView& gridView, NSInteger group) {
        (void)gridView, (void)group;
        return 0;
    }
    virtual std::optional<std::string> optionGridViewOptionTextForGroup(ZUNOptionGridView& gridView,
                                                                        NSInteger group) = 0;
    virtual std::optional<std::string> optionGridViewOptionTextForItem(ZUNOptionGridView& gridView,
                                                                       const NSIndexPath& indexPath) = 0;
    // Optional: the user picked an option (an item, or a group without items).
    virtual void optionGridViewDidSelectOptionAtIndexPath(ZUNOptionGridView& gridView, const NSIndexPath& indexPath) {
        (void)gridView, (void)indexPath;
    }
};

// One option of the grid: a button whose normal-state title is the text.
// Selected: red background and white title; a one-pixel black border.
class ZUNOptionGridViewCell : public UIButton {
public:
    ZUNOptionGridViewCell();
    explicit ZUNOptionGridViewCell(CGRect frame);
    ~ZUNOptionGridViewCell() override;

    // The option shown; none while the cell waits for reuse.
    std::optional<NSIndexPath> indexPath;

    std::optional<std::string> text() const;
    void setText(std::optional<std::string> text);

    void setSelected(bool selected) override;
    // Deselects.
    void prepareForReuse();

protected:
    void createComponents();
    void setupUI() {}
};

// A scroll view showing a two-level list of options as a grid of buttons.
//
// Groups sit in rows of groupColumnCount cells. Tapping a group with items
// opens it in place: a grey area with a triangle pointing at the group slides
// in under the group's row and shows the items in rows of itemColumnCount
// cells; the rows below move down. Tapping the open group closes it; tapping
// another group closes the open one and opens the other (in one movement
// when both sit in the same row). Tapping an item, or a group without items,
// selects it and tells the data source 0.4 s later. Transitions run 0.2 s;
// cells ignore touches meanwhile.
//
// Only the cells of the rows in the visible area exist (found by row
// arithmetic; the range may hold one row beyond either edge); cells that
// leave are hidden and reused. Main thread only.
class ZUNOptionGridView : public UIScrollView {
public:
    ZUNOptionGridView();
    explicit ZUNOptionGridView(CGRect frame);
    ~ZUNOptionGridView() override;

    static constexpr NSInteger kNotFound = ZUNIndexNotFound;
    static constexpr double kTransitionDuration = 0.2;
    static constexpr double kSelectionDelay = 0.4;

    const NSIndexPath& selectedIndexPath() const { return selectedIndexPath_; }
    // Stores the path; opens the group of a selected item (closes any group
    // for a group path), without animation, and reloads.
    void setSelectedIndexPath(const NSIndexPath& indexPath);
    // 0.4 s later on the main queue: setSelectedIndexPath, then the data
    // source's optionGridViewDidSelectOptionAtIndexPath.
    void selectIndexPath(const NSIndexPath& indexPath);

    ZUNOptionGridViewLayout& layout() { return layout_; }
    const ZUNOptionGridViewLayout& layout() const { return layout_; }
    std::shared_ptr<ZUNOptionGridViewDataSource> dataSource() const { return dataSource_.lock(); }
    // Held weakly.
    void setDataSource(const std::shared_ptr<ZUNOptionGridViewDataSource>& dataSource) { dataSource_ = dataSource; }

    NSInteger openingGroup() const { return openingGroup_; }
    bool isAnimating() const { return animating_; }
    const std::shared_ptr<UIView>& groupIndicatorImageView() const { return groupIndicatorImageView_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    // The cell showing a path, or null.
    std::shared_ptr<ZUNOptionGridViewCell> cellForIndexPath(const NSIndexPath& indexPath) const;
    const std::map<NSIndexPath, std::shared_ptr<ZUNOptionGridViewCell>>& visibleIndexPaths() const {
        return visibleIndexPaths_;
    }
    size_t reusePoolCount() const { return reusePool_.size(); }
    // Cells made since creation (for the reuse check of long grids).
    size_t createdCellCount() const { return createdCellCount_; }

    // Rebuilds everything from the data source.
    void reloadData();

    // The touch-up-inside action of every cell.
    void cellClicked(const std::shared_ptr<ZUNOptionGridViewCell>& cell);
    // The animated transitions.
    void switchToGroup(NSInteger group);
    void openGroup(NSInteger group);
    void openGroupDirectly(NSInteger group);
    void closeGroup(std::function<void(bool finished)> completion);
    // User interaction of every visible cell; animating is the opposite.
    void setEnabled(bool enabled);

    // False below the content, so touches under a short grid reach the view
    // behind it.
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;
    void layoutSubviews() override;

    // Geometry.
    std::vector<NSIndexPath> visibleCellsForRect(CGRect rect, NSInteger openingGroup) const;
    CGRect frameForItem(NSInteger item, CGPoint origin) const;
    CGRect frameForGroupItem(NSInteger group, NSInteger openingGroup) const;
    CGRect frameForOpenGroup(NSInteger group) const;
    CGFloat offsetForOpenGroup(NSInteger group) const;
    CGRect frameForIndexPath(const NSIndexPath& indexPath, NSInteger openingGroup) const;
    NSInteger groupCount() const;
    NSInteger groupRowCount() const;
    NSInteger openGroupRowCount() const;
    NSInteger itemRowCount(NSInteger group) const;
    NSInteger itemCountOfGroup(NSInteger group) const;
    CGSize targetContentSizeForOpeningGroup(NSInteger openingGroup) const;
    CGSize targetContentSize() const { return targetContentSizeForOpeningGroup(openingGroup_); }
    void updateContentSize();
    void updateGroupIndicatorView(NSInteger group);

protected:
    void contentOffsetDidChange() override;

private:
    void createComponents();
    NSInteger groupColumns() const;
    NSInteger itemColumns() const;
    CGFloat pitch() const { return layout_.cellSize.height + layout_.lineSpacing; }
    NSInteger rowOfGroup(NSInteger group) const { return group / groupColumns(); }
    void addGroupIndexPathToArray(std::vector<NSIndexPath>& paths, NSInteger fromRow, NSInteger toRow) const;
    void addItemIndexPathToArray(std::vector<NSIndexPath>& paths, NSInteger group, NSInteger fromRow,
                                 NSInteger toRow) const;

    std::shared_ptr<ZUNOptionGridViewCell> dequeueReusableGridViewCell();
    void enqueueReusableGridViewCell(const std::shared_ptr<ZUNOptionGridViewCell>& cell);
    std::shared_ptr<ZUNOptionGridViewCell> loadCellForIndexPath(const NSIndexPath& indexPath);
    void updateUIForCell(ZUNOptionGridViewCell& cell);
    void removeCellForIndexPath(const NSIndexPath& indexPath);
    void loadCellWithIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void layoutCellsForRect(CGRect rect, bool updateFrame);
    void removeInvisibleCells();

    NSIndexPath selectedIndexPath_ = indexPathForOptionGridItem(kNotFound, kNotFound);
    ZUNOptionGridViewLayout layout_;
    std::weak_ptr<ZUNOptionGridViewDataSource> dataSource_;
    std::vector<std::shared_ptr<ZUNOptionGridViewCell>> reusePool_;
    std::map<NSIndexPath, std::shared_ptr<ZUNOptionGridViewCell>> visibleIndexPaths_;
    std::shared_ptr<UIView> groupIndicatorImageView_;
    std::shared_ptr<UIView> backgroundView_;
    NSInteger openingGroup_ = kNotFound;
    bool animating_ = false;
    size_t createdCellCount_ = 0;
    CGSize lastLaidOutSize_{};
};
