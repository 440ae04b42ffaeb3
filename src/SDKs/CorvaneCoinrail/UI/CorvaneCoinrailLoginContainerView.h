#pragma once
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIButton;
class UILabel;

// One login channel of the channel grid: its picture as a 62 × 62 button at
// (8, 0) and its name under it in a 78 × 28 label (system font 12, centred,
// deaf to touches).
class CorvaneCoinrailLoginContainerCellView : public UIView {
public:
    explicit CorvaneCoinrailLoginContainerCellView(CGRect frame);
    const std::shared_ptr<UIButton>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& textView() const { return textView_; }

private:
    std::shared_ptr<UIButton> imageView_;
    std::shared_ptr<UILabel> textView_;
};

// Up to five login channels laid out in the 310 × 200 design of the channel
// grid, scaled to the container's size (cells keep their fixed size; only
// their origins scale). Main thread only.
class CorvaneCoinrailLoginContainerView : public UIView {
public:
    static constexpr long kMaximumCells = 5;

    // Five cells.
    explicit CorvaneCoinrailLoginContainerView(CGRect frame);
    // At most five cells (a larger count gives five, a negative one none).
    CorvaneCoinrailLoginContainerView(CGRect frame, long cellNum);

    long numberOfCells() const { return numberOfCells_; }
    const std::vector<std::shared_ptr<CorvaneCoinrailLoginContainerCellView>>& cells() const { return cells_; }
    // Null for a negative index or one past the cells.
    std::shared_ptr<CorvaneCoinrailLoginContainerCellView> cellViewAtIndex(long index) const;
    // Removes every subview and makes the cells again for the current size.
    void renderContainerCells();

    // The design-unit origins (x, y) of the cells for a count, and the height
    // of each cell (90, except the second of two: 100). Empty for other counts.
    struct CellPlace {
        CGFloat x, y, height;
    };
    static std::vector<CellPlace> designPlaces(long count);

private:
    long numberOfCells_ = 0;
    std::vector<std::shared_ptr<CorvaneCoinrailLoginContainerCellView>> cells_;
};
