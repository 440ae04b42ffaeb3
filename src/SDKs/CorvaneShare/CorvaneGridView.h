#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewCell.h"
#include "Platform/UIKit/UIView.h"

class CorvaneGridView;
class CorvaneGridViewCell;
class UIButton;
class UIImage;
class UIImageView;
class UILabel;

// Where a cell of the grid stands.
class CorvaneGridViewIndex : public NSObject {
public:
    CorvaneGridViewIndex(NSInteger row, NSInteger column) : rowIndex(row), columnIndex(column) {}
    static std::shared_ptr<CorvaneGridViewIndex> gridViewIndexWithRow(NSInteger row, NSInteger column) {
        return std::make_shared<CorvaneGridViewIndex>(row, column);
    }

    NSInteger rowIndex = 0;
    NSInteger columnIndex = 0;

    // False for no index.
    bool isEqualIndex(const std::shared_ptr<const CorvaneGridViewIndex>& other) const {
        return other && other->rowIndex == rowIndex && other->columnIndex == columnIndex;
    }
};

// Told when a cell's button is pressed (the grid is every cell's delegate).
class CorvaneGridViewCellDelegate {
public:
    virtual ~CorvaneGridViewCellDelegate() = default;
    virtual void cellSelected(const std::shared_ptr<CorvaneGridViewCell>& cell) { (void)cell; }
};

// The grid's data and sizes. The two pure methods are required; the others
// answer as a delegate that does not implement them would be taken to:
// std::nullopt where the grid tells "not answered" apart.
class CorvaneGridViewDelegate {
public:
    virtual ~CorvaneGridViewDelegate() = default;

    virtual NSInteger numberOfCellsOfGridView(CorvaneGridView& gridView) = 0;
    // A delegate that calls gridView.dequeueReusableCell() first gets the
    // view that stood at this place before and should return it.
    virtual std::shared_ptr<CorvaneGridViewCell> cellForGridIndex(CorvaneGridView& gridView,
                                                                  const CorvaneGridViewIndex& index) = 0;
    virtual CGFloat widthForColumnAt(CorvaneGridView&, NSInteger /*column*/) { return 80; }
    // Not answered: rows are 80 high and carry no space.
    virtual std::optional<CGFloat> heightForRowAt(CorvaneGridView&, NSInteger /*row*/) { return std::nullopt; }
    // Space above the cells of a row.
    virtual CGFloat spaceForRowAt(CorvaneGridView&, NSInteger /*row*/) { return 0; }
    // Not answered: the cell keeps its own title height.
    virtual std::optional<CGFloat> titleHeightForCellGridIndex(CorvaneGridView&, const CorvaneGridViewIndex&) {
        return std::nullopt;
    }
    virtual void didSelectCell(CorvaneGridView&, const std::shared_ptr<CorvaneGridViewCell>& /*cell*/) {}
    // Declared for delegates; the grid never asks them.
    virtual NSInteger numberOfColumnsOfGridView(CorvaneGridView&) { return 0; }
    virtual CGFloat spaceForCellGridIndex(CorvaneGridView&, const CorvaneGridViewIndex&) { return 0; }
};

// One cell of the grid: an icon over an optional title, with a plain button
// over the whole cell. While the button is highlighted the icon shows its
// highlighted image. The cell watches the button's "highlighted" for that and
// stops watching when it goes, so a button that outlives the cell (kept by
// someone else) carries no dead observation.
//
// Style 1: icon with a title label (system font 12, centred); any other
// style: icon only. Layout happens in layoutSubviews (a frame change asks for
// it): style 1 puts the label in the bottom titleHeight points and a square
// icon of side height − titleHeight − 4 centred above; other styles give the
// icon the whole bounds.
//
// Main thread only.
class CorvaneGridViewCell : public UIView {
public:
    static std::shared_ptr<CorvaneGridViewCell> initWithCellStyle(int style);
    ~CorvaneGridViewCell() override;

    int style() const { return style_; }
    std::shared_ptr<CorvaneGridViewCellDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CorvaneGridViewCellDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<CorvaneGridViewIndex> gridIndex;
    CGFloat titleHeight = 0;
    // A mark only; nothing on screen follows it.
    bool bSelected() const { return bSelected_; }
    void setBSelected(bool selected) { bSelected_ = selected; }

    const std::shared_ptr<UIButton>& touchBtn() const { return touchBtn_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& label() const { return label_; }
    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<UIView>& selectedBackgroundView() const { return selectedBackgroundView_; }
    // The old view leaves its superview; the new one goes to the back.
    void setSelectedBackgroundView(std::shared_ptr<UIView> view);
    std::shared_ptr<UIImage> normalImage;
    std::shared_ptr<UIImage> highlightImage;

    // The button's touch-up-inside: tells the delegate.
    void onPressedTouchBtn();

    void layoutSubviews() override;

    CorvaneGridViewCell(PassKey<CorvaneGridViewCell>, int style);

private:
    int style_ = 0;
    std::weak_ptr<CorvaneGridViewCellDelegate> delegate_;
    bool bSelected_ = false;
    std::shared_ptr<UIButton> touchBtn_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> label_;
    std::shared_ptr<UIView> backgroundView_;
    std::shared_ptr<UIView> selectedBackgroundView_;
    PlatformObservation highlightObservation_;
};

// The table row that hosts one row of grid cells in its content view.
class CorvaneGridViewRow : public UITableViewCell {
public:
    CorvaneGridViewRow(UITableViewCellStyle style, std::optional<std::string> reuseIdentifier);
};

// A grid of cells laid out as the rows of a table. The grid is its own table
// data source and delegate and the delegate of every cell it places.
//
// Columns: numOfColumns (4 from creation) is fitted to the width at every
// row count: the running sum of the column widths may not pass the width, so
// the count only ever goes down (to at least 1); it rises only when the owner
// sets it. Columns are spread with equal gaps: gap = (width − the widths) /
// (columns + 1), 0 when negative. Rows: ceil(cells / columns), each the
// delegate's row height plus the row's space (80 when the delegate gives no
// height).
//
// Cell views stay in their row and are handed back to the delegate through
// dequeueReusableCell when the row is filled again; extra views of a row are
// hidden. A press on a cell becomes selectedIndex (when it differs) and is
// told to the delegate, also when the cell was already selected.
//
// Main thread only.
class CorvaneGridView : public UITableView,
                        public UITableViewDataSource,
                        public UITableViewDelegate,
                        public CorvaneGridViewCellDelegate {
public:
    static std::shared_ptr<CorvaneGridView> initWithFrame(CGRect frame);

    std::shared_ptr<CorvaneGridViewDelegate> gridViewDelegate() const { return gridViewDelegate_.lock(); }
    // Not retained.
    void setGridViewDelegate(const std::shared_ptr<CorvaneGridViewDelegate>& delegate) { gridViewDelegate_ = delegate; }
    NSInteger numOfColumns = 4;
    NSInteger numOfRows = 0;
    const std::shared_ptr<CorvaneGridViewIndex>& selectedIndex() const { return selectedIndex_; }
    std::string name;

    // The view that stood at the place being filled, once; null otherwise.
    std::shared_ptr<CorvaneGridViewCell> dequeueReusableCell();
    // The cell at the index while its row is on screen; null otherwise.
    std::shared_ptr<CorvaneGridViewCell> getGridViewCellWithGridIndex(const CorvaneGridViewIndex& index) const;
    void selectGridViewCellAtGridIndex(const CorvaneGridViewIndex& index);
    // Leaves selectedIndex as it is.
    void deselectGridViewCellAtGridIndex(const CorvaneGridViewIndex& index);

    // Table data source and delegate.
    using UITableView::cellForRowAtIndexPath;
    using UITableView::numberOfRowsInSection;
    NSInteger numberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForRowAtIndexPath(UITableView& tableView, NSIndexPath indexPath) override;
    CGFloat heightForHeaderInSection(UITableView&, NSInteger) override { return 0; }

    void cellSelected(const std::shared_ptr<CorvaneGridViewCell>& cell) override;

    // Public for make_shared; use initWithFrame.
    CorvaneGridView(PassKey<CorvaneGridView>, CGRect frame);

private:
    void initTableViewPropety();

    std::weak_ptr<CorvaneGridViewDelegate> gridViewDelegate_;
    std::shared_ptr<CorvaneGridViewIndex> selectedIndex_;
    std::shared_ptr<CorvaneGridViewCell> reusableCell_;
};
