#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailGridView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

CorvaneCoinrailGridView::CorvaneCoinrailGridView(CGRect frame) : UIView(frame), borderColor(UIColor::darkGrayColor()) {}

std::shared_ptr<UIView> CorvaneCoinrailGridView::addLineWithFrame(CGRect frame) {
    auto line = std::make_shared<UIView>(frame);
    line->setBackgroundColor(borderColor);
    addSubview(line);
    return line;
}

void CorvaneCoinrailGridView::drawGridCellWithRowNum(std::uint64_t rows, std::uint64_t columns, std::uint64_t cells) {
    ZUN_ASSERT_MAIN_THREAD();
    if (rows == 0 || columns == 0 || cells == 0) return;
    // The new cells replace the earlier ones (screens clear the view before
    // they draw again): viewAtRow must not answer a cell of an old layout.
    gridViews_.clear();
    rowNum_ = rows;
    columnNum_ = columns;
    cellCount_ = cells;
    const CGFloat w = bounds().size.width / static_cast<CGFloat>(columns);
    const CGFloat h = bounds().size.height / static_cast<CGFloat>(rows);
    for (std::uint64_t i = 0; i < cells; ++i) {
        auto cell = std::make_shared<UIView>(
            CGRectMake(w * static_cast<CGFloat>(i % columns), h * static_cast<CGFloat>(i / columns), w, h));
        addSubview(cell);
        gridViews_.push_back(cell);
    }
    const CGFloat b = borderWidth;
    const std::uint64_t full = cells / columns;
    if (full >= 1) {
        for (std::uint64_t j = 0; j <= full; ++j)
            addLineWithFrame(CGRectMake(0, h * static_cast<CGFloat>(j), bounds().size.width, b));
        for (std::uint64_t j = 0; j <= columns; ++j)
            addLineWithFrame(CGRectMake(w * static_cast<CGFloat>(j), 0, b, h * static_cast<CGFloat>(full)));
    } else {
        addLineWithFrame(CGRectMake(0, 0, w * static_cast<CGFloat>(cells), b));
    }
    const std::uint64_t rest = cells - full * columns;
    if (rest > 0) {
        for (std::uint64_t j = 0; j <= rest; ++j)
            addLineWithFrame(CGRectMake(w * static_cast<CGFloat>(j), h * static_cast<CGFloat>(full), b, h));
        addLineWithFrame(CGRectMake(0, h * static_cast<CGFloat>(full + 1), w * static_cast<CGFloat>(rest), b));
    }
}

std::shared_ptr<UIView> CorvaneCoinrailGridView::viewAtRow(long row, long column) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (row < 0 || column < 0) return nullptr;
    const auto r = static_cast<std::uint64_t>(row), c = static_cast<std::uint64_t>(column);
    if (r >= rowNum_ || c >= columnNum_) return nullptr;
    const std::uint64_t index = r * columnNum_ + c;
    if (index >= cellCount_ || index >= gridViews_.size()) return nullptr;
    return gridViews_[index];
}
