#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIColor;

// A ruled grid of equal cells: rowNum × columnNum places of which cellCount
// are filled in index order (row by row). Lines are plain views of
// borderColor, borderWidth thick, added over whatever the view holds; a
// second draw adds a second set, and its cells replace the earlier cells
// (gridViews, viewAtRow). Main thread only.
class CorvaneCoinrailGridView : public UIView {
public:
    explicit CorvaneCoinrailGridView(CGRect frame);

    std::uint64_t rowNum() const { return rowNum_; }
    std::uint64_t columnNum() const { return columnNum_; }
    std::uint64_t cellCount() const { return cellCount_; }
    const std::vector<std::shared_ptr<UIView>>& gridViews() const { return gridViews_; }
    double borderWidth = 0.5;
    std::shared_ptr<UIColor> borderColor;  // dark grey at creation

    // Nothing when any of the three is 0.
    void drawGridCellWithRowNum(std::uint64_t rows, std::uint64_t columns, std::uint64_t cells);
    std::shared_ptr<UIView> addLineWithFrame(CGRect frame);
    // Null outside the grid or past the last cell.
    std::shared_ptr<UIView> viewAtRow(long row, long column) const;

private:
    std::uint64_t rowNum_ = 0, columnNum_ = 0, cellCount_ = 0;
    std::vector<std::shared_ptr<UIView>> gridViews_;
};
