#include "General/Lists/RemoteParameters/ZUNOptionGridView.h"

#include <algorithm>
#include <cmath>

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"

namespace {

// A row number from a coordinate quotient, kept far inside NSInteger's range
// (huge or non-finite geometry gives empty row ranges, never overflow).
NSInteger optionGridRow(double value) {
    if (std::isnan(value)) return -1;
    return static_cast<NSInteger>(std::clamp(value, -1e12, 1e12));
}

bool optionGridContains(const std::vector<NSIndexPath>& paths, const NSIndexPath& path) {
    return std::find(paths.begin(), paths.end(), path) != paths.end();
}

std::vector<NSIndexPath> optionGridMinus(const std::vector<NSIndexPath>& paths, const std::vector<NSIndexPath>& minus) {
    std::vector<NSIndexPath> result;
    for (const auto& path : paths) {
        if (!optionGridContains(minus, path)) result.push_back(path);
    }
    return result;
}

bool optionGridIsItem(const NSIndexPath& path) {
    return optionGridItem(path) != ZUNOptionGridView::kNotFound;
}

}  // namespace

// MARK: - Cell

ZUNOptionGridViewCell::ZUNOptionGridViewCell() : UIButton(UIButtonType::Custom) {
    createComponents();
}

ZUNOptionGridViewCell::ZUNOptionGridViewCell(CGRect frame) : UIButton(UIButtonType::Custom) {
    setFrame(frame);
    createComponents();
}

ZUNOptionGridViewCell::~ZUNOptionGridViewCell() = default;

void ZUNOptionGridViewCell::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    titleLabel()->setFont(css->fontOfH4());
    titleLabel()->setAdjustsFontSizeToFitWidth(true);
    titleLabel()->setMinimumScaleFactor(0.5);
    setContentEdgeInsets(UIEdgeInsetsMake(0, 2, 0, 2));
    applyBackgroundColor(*this, css->colorOfListOrCardBackground(), css->colorOfRedTint(),
                         css->colorOfHighlightedMaskOnLightBackground());
    setTitleColor(css->colorOfDarkerText(), UIControlStateNormal);
    setTitleColor(css->colorOfDarkerText(), UIControlStateHighlighted);
    setTitleColor(css->colorOfLighterText(), UIControlStateSelected);
    setTitleColor(css->colorOfLighterText(), UIControlStateSelected | UIControlStateHighlighted);
    setSelected(false);
    zun_addTransitionToNormalStateBehavior(*this);
    setupUI();
}

std::optional<std::string> ZUNOptionGridViewCell::text() const {
    return titleForState(UIControlStateNormal);
}

void ZUNOptionGridViewCell::setText(std::optional<std::string> text) {
    setTitle(std::move(text), UIControlStateNormal);
}

void ZUNOptionGridViewCell::setSelected(bool selected) {
    UIButton::setSelected(selected);
    layer()->setBorderColor(CGColorBlack);
    layer()->setBorderWidth(ZUNStyleSheet::currentStyleSheet()->lengthOf1px());
}

void ZUNOptionGridViewCell::prepareForReuse() {
    setSelected(false);
}

// MARK: - Grid

ZUNOptionGridView::ZUNOptionGridView() : UIScrollView() {
    createComponents();
}

ZUNOptionGridView::ZUNOptionGridView(CGRect frame) : UIScrollView(frame) {
    createComponents();
}

ZUNOptionGridView::~ZUNOptionGridView() = default;

void ZUNOptionGridView::createComponents() {
    auto css = ZUNStyleSheet::currentStyleSheet();
    const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
    layout_.groupColumnCount = 4;
    layout_.itemColumnCount = 4;
    layout_.cellSize =
        CGSizeMake((screenWidth - 3 * css->lengthOfGlobalLeftRightMargin()) / 4, ZUNStyleSheet::scaledLength(60));
    layout_.lineSpacing = ZUNStyleSheet::scaledLength(28);
    layout_.sectionSpacing = ZUNStyleSheet::scaledLength(28);

    backgroundView_ = std::make_shared<UIView>();
    backgroundView_->setBackgroundColor(css->colorOfListOrCardBackground());
    backgroundView_->setClipsToBounds(true);
    addSubview(backgroundView_);
    groupIndicatorImageView_ = std::make_shared<UIView>();
    groupIndicatorImageView_->setAlpha(0);
    addSubview(groupIndicatorImageView_);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
}

NSInteger ZUNOptionGridView::groupColumns() const {
    return std::max<NSInteger>(layout_.groupColumnCount, 1);
}

NSInteger ZUNOptionGridView::itemColumns() const {
    return std::max<NSInteger>(layout_.itemColumnCount, 1);
}

// MARK: Selection

void ZUNOptionGridView::setSelectedIndexPath(const NSIndexPath& indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    selectedIndexPath_ = indexPath;
    openingGroup_ = optionGridIsItem(indexPath) ? optionGridGroup(indexPath) : kNotFound;
    reloadData();
}

void ZUNOptionGridView::selectIndexPath(const NSIndexPath& indexPath) {
    ZUN_ASSERT_MAIN_THREAD();
    std::weak_ptr<ZUNOptionGridView> weakSelf = self<ZUNOptionGridView>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kSelectionDelay * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weakSelf, indexPath] {
                       auto grid = weakSelf.lock();
                       if (!grid) return;
                       grid->setSelectedIndexPath(indexPath);
                       if (auto source = grid->dataSource()) {
                           source->optionGridViewDidSelectOptionAtIndexPath(*grid, indexPath);
                       }
                   });
}

// MARK: Counts and frames

NSInteger ZUNOptionGridView::groupCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto source = dataSource();
    if (!source) return 0;
    auto* self = const_cast<ZUNOptionGridView*>(this);
    return static_cast<NSInteger>(std::min<NSUInteger>(source->numberOfGroupsInOptionGridView(*self), 1ul << 40));
}

NSInteger ZUNOptionGridView::itemCountOfGroup(NSInteger group) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto source = dataSource();
    if (!source || group == kNotFound) return 0;
    auto* self = const_cast<ZUNOptionGridView*>(this);
    return static_cast<NSInteger>(
        std::min<NSUInteger>(source->optionGridViewNumberOfItemsInGroup(*self, group), 1ul << 40));
}

NSInteger ZUNOptionGridView::groupRowCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger groups = groupCount();
    return groups <= 0 ? 0 : (groups - 1) / groupColumns() + 1;
}

NSInteger ZUNOptionGridView::itemRowCount(NSInteger group) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger items = itemCountOfGroup(group);
    return items <= 0 ? 0 : (items - 1) / itemColumns() + 1;
}

NSInteger ZUNOptionGridView::openGroupRowCount() const {
    ZUN_ASSERT_MAIN_THREAD();
    return itemRowCount(openingGroup_);
}

CGRect ZUNOptionGridView::frameForGroupItem(NSInteger group, NSInteger openingGroup) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) return CGRectZero;
    const CGFloat width = bounds().size.width;
    const CGSize cell = layout_.cellSize;
    const NSInteger columns = groupColumns();
    const CGFloat gap = (width - cell.width * columns) / (columns + 1);
    CGRect frame = CGRectMake(gap + (group % columns) * (gap + cell.width),
                              rowOfGroup(group) * pitch() + layout_.lineSpacing, cell.width, cell.height);
    if (openingGroup != kNotFound && rowOfGroup(openingGroup) < rowOfGroup(group)) {
        frame.origin.y += layout_.sectionSpacing + frameForOpenGroup(openingGroup).size.height;
    }
    return frame;
}

CGRect ZUNOptionGridView::frameForOpenGroup(NSInteger group) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) return CGRectZero;
    return CGRectMake(0, (rowOfGroup(group) + 1) * pitch() + layout_.sectionSpacing, bounds().size.width,
                      itemRowCount(group) * pitch() + layout_.lineSpacing);
}

CGRect ZUNOptionGridView::frameForItem(NSInteger item, CGPoint origin) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize cell = layout_.cellSize;
    const NSInteger columns = itemColumns();
    const CGFloat gap = (bounds().size.width - cell.width * columns) / (columns + 1);
    return CGRectMake(origin.x + gap + (item % columns) * (gap + cell.width),
                      origin.y + (item / columns) * pitch() + layout_.lineSpacing, cell.width, cell.height);
}

CGFloat ZUNOptionGridView::offsetForOpenGroup(NSInteger group) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) return 0;
    const CGSize cell = layout_.cellSize;
    const NSInteger columns = groupColumns();
    const CGFloat gap = (bounds().size.width - cell.width * columns) / (columns + 1);
    return gap + (group % columns) * (gap + cell.width) + cell.width / 2;
}

CGRect ZUNOptionGridView::frameForIndexPath(const NSIndexPath& indexPath, NSInteger openingGroup) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!optionGridIsItem(indexPath)) return frameForGroupItem(optionGridGroup(indexPath), openingGroup);
    return frameForItem(optionGridItem(indexPath), frameForOpenGroup(optionGridGroup(indexPath)).origin);
}

CGSize ZUNOptionGridView::targetContentSizeForOpeningGroup(NSInteger openingGroup) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger groupRows = groupRowCount();
    const NSInteger itemRows = itemRowCount(openingGroup);
    const CGFloat cellHeight = layout_.cellSize.height;
    const CGFloat spacing = layout_.lineSpacing;
    CGFloat height = groupRows * cellHeight + (groupRows + 1) * spacing;
    if (itemRows > 0) {
        height += itemRows * cellHeight + (itemRows + 1) * spacing + layout_.sectionSpacing;
        if (groupRows == rowOfGroup(openingGroup) + 1) height -= spacing;
    }
    return CGSizeMake(bounds().size.width, height);
}

void ZUNOptionGridView::updateContentSize() {
    ZUN_ASSERT_MAIN_THREAD();
    const CGSize size = targetContentSize();
    setContentSize(size);
    if (size.height < bounds().size.height) {
        backgroundView_->setFrame(CGRectMake(0, 0, size.width, size.height));
    } else {
        backgroundView_->setFrame(CGRectMake(0, -2 * size.height, size.width, 5 * size.height));
    }
}

void ZUNOptionGridView::updateGroupIndicatorView(NSInteger group) {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) return;
    const CGRect frame = frameForOpenGroup(group);
    groupIndicatorImageView_->setFrame(frame);
    auto indicatorLayer = groupIndicatorImageView_->layer();
    std::shared_ptr<CAShapeLayer> shape;
    if (!indicatorLayer->sublayers().empty()) {
        shape = std::dynamic_pointer_cast<CAShapeLayer>(indicatorLayer->sublayers().front());
    }
    if (!shape) {
        shape = CAShapeLayer::layer();
        indicatorLayer->insertSublayer(shape, 0);
    }
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const CGFloat x = offsetForOpenGroup(group);
    CGPath path;
    path.addRect(CGRectMake(0, 0, frame.size.width, frame.size.height));
    path.moveToPoint(CGPointMake(x - 9, 0));
    path.addLineToPoint(CGPointMake(x, -9));
    path.addLineToPoint(CGPointMake(x + 9, 0));
    path.addLineToPoint(CGPointMake(x - 9, 0));
    shape->setPath(path);
    shape->setFillColor(CGColorMake(237.0 / 255, 237.0 / 255, 237.0 / 255, 1));
    shape->setFrame(groupIndicatorImageView_->bounds());
    CATransaction::commit();
}

// MARK: Visible index paths

void ZUNOptionGridView::addGroupIndexPathToArray(std::vector<NSIndexPath>& paths, NSInteger fromRow,
                                                 NSInteger toRow) const {
    const NSInteger groups = groupCount();
    const NSInteger rows = groupRowCount();
    const NSInteger columns = groupColumns();
    for (NSInteger row = std::max<NSInteger>(fromRow, 0); row <= toRow && row < rows; ++row) {
        for (NSInteger column = 0; column < columns; ++column) {
            const NSInteger group = row * columns + column;
            if (group < groups) paths.push_back(indexPathForOptionGridItem(kNotFound, group));
        }
    }
}

void ZUNOptionGridView::addItemIndexPathToArray(std::vector<NSIndexPath>& paths, NSInteger group, NSInteger fromRow,
                                                NSInteger toRow) const {
    const NSInteger items = itemCountOfGroup(group);
    const NSInteger rows = itemRowCount(group);
    const NSInteger columns = itemColumns();
    for (NSInteger row = std::max<NSInteger>(fromRow, 0); row <= toRow && row < rows; ++row) {
        for (NSInteger column = 0; column < columns; ++column) {
            const NSInteger item = row * columns + column;
            if (item < items) paths.push_back(indexPathForOptionGridItem(item, group));
        }
    }
}

std::vector<NSIndexPath> ZUNOptionGridView::visibleCellsForRect(CGRect rect, NSInteger openingGroup) const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<NSIndexPath> paths;
    const double p = pitch();
    if (!(p > 0)) return paths;
    const double top = CGRectGetMinY(rect);
    const double bottom = CGRectGetMaxY(rect);
    auto rowFloor = [](double v) { return optionGridRow(std::floor(v)); };
    auto rowCeil = [](double v) { return optionGridRow(std::ceil(v)); };
    if (openingGroup == kNotFound) {
        addGroupIndexPathToArray(paths, rowFloor(top / p), rowCeil(bottom / p) - 1);
        return paths;
    }
    const CGRect area = frameForOpenGroup(openingGroup);
    const double areaTop = CGRectGetMinY(area);
    const double areaBottom = CGRectGetMaxY(area);
    const double below = area.size.height + layout_.sectionSpacing;  // what the open area adds above lower rows
    enum { Above, Inside, Below };
    auto place = [&](double y) { return y < areaTop ? Above : (y < areaBottom ? Inside : Below); };
    const int topPlace = place(top);
    const int bottomPlace = place(bottom);
    const NSInteger openRow = rowOfGroup(openingGroup);
    const NSInteger lastItemRow = itemRowCount(openingGroup) - 1;
    if (topPlace == Above && bottomPlace == Above) {
        addGroupIndexPathToArray(paths, rowFloor(top / p), rowCeil(bottom / p) - 1);
    } else if (topPlace == Above && bottomPlace == Inside) {
        if (openRow >= rowFloor(top / p)) addGroupIndexPathToArray(paths, rowFloor(top / p), openRow);
        addItemIndexPathToArray(paths, openingGroup, 0,
                                optionGridRow(std::trunc((bottom - areaTop - layout_.lineSpacing) / p)));
    } else if (topPlace == Above && bottomPlace == Below) {
        addGroupIndexPathToArray(paths, rowFloor(top / p), rowFloor((bottom - below) / p));
        addItemIndexPathToArray(paths, openingGroup, 0, lastItemRow);
    } else if (topPlace == Inside && bottomPlace == Inside) {
        addItemIndexPathToArray(paths, openingGroup, rowFloor((top - areaTop) / p), rowCeil((bottom - areaTop) / p));
    } else if (topPlace == Inside && bottomPlace == Below) {
        addItemIndexPathToArray(paths, openingGroup, rowFloor((top - areaTop) / p), lastItemRow);
        addGroupIndexPathToArray(paths, openRow + 1, rowCeil((bottom - below) / p));
    } else if (topPlace == Below && bottomPlace == Below) {
        addGroupIndexPathToArray(paths, rowFloor((top - below) / p), rowCeil((bottom - below) / p));
    }
    return paths;
}

// MARK: Cells

std::shared_ptr<ZUNOptionGridViewCell> ZUNOptionGridView::cellForIndexPath(const NSIndexPath& indexPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = visibleIndexPaths_.find(indexPath);
    return found == visibleIndexPaths_.end() ? nullptr : found->second;
}

std::shared_ptr<ZUNOptionGridViewCell> ZUNOptionGridView::dequeueReusableGridViewCell() {
    if (!reusePool_.empty()) {
        auto cell = reusePool_.back();
        reusePool_.pop_back();
        return cell;
    }
    auto cell = std::make_shared<ZUNOptionGridViewCell>(CGRectZero);
    std::weak_ptr<ZUNOptionGridView> weakSelf = self<ZUNOptionGridView>();
    cell->addTarget(
        nullptr,
        [weakSelf](const std::shared_ptr<UIControl>& sender) {
            auto grid = weakSelf.lock();
            auto clicked = std::dynamic_pointer_cast<ZUNOptionGridViewCell>(sender);
            if (grid && clicked) grid->cellClicked(clicked);
        },
        UIControlEventTouchUpInside, "cellClicked:");
    addSubview(cell);
    ++createdCellCount_;
    return cell;
}

void ZUNOptionGridView::enqueueReusableGridViewCell(const std::shared_ptr<ZUNOptionGridViewCell>& cell) {
    cell->indexPath.reset();
    cell->setHidden(true);
    cell->prepareForReuse();
    reusePool_.push_back(cell);
}

std::shared_ptr<ZUNOptionGridViewCell> ZUNOptionGridView::loadCellForIndexPath(const NSIndexPath& indexPath) {
    auto cell = cellForIndexPath(indexPath);
    if (!cell) {
        cell = dequeueReusableGridViewCell();
        visibleIndexPaths_[indexPath] = cell;
        cell->setAlpha(1);
        cell->setHidden(false);
        cell->setUserInteractionEnabled(!animating_);
    }
    cell->indexPath = indexPath;
    cell->layer()->setZPosition(optionGridIsItem(indexPath) ? 0 : 1);
    return cell;
}

void ZUNOptionGridView::updateUIForCell(ZUNOptionGridViewCell& cell) {
    if (!cell.indexPath) return;
    const NSIndexPath path = *cell.indexPath;
    auto source = dataSource();
    if (!optionGridIsItem(path)) {
        cell.setText(source ? source->optionGridViewOptionTextForGroup(*this, optionGridGroup(path)) : std::nullopt);
        cell.setSelected(optionGridGroup(path) == optionGridGroup(selectedIndexPath_));
    } else {
        cell.setSelected(path == selectedIndexPath_);
        cell.setText(source ? source->optionGridViewOptionTextForItem(*this, path) : std::nullopt);
    }
}

void ZUNOptionGridView::removeCellForIndexPath(const NSIndexPath& indexPath) {
    auto found = visibleIndexPaths_.find(indexPath);
    if (found == visibleIndexPaths_.end()) return;
    auto cell = found->second;
    visibleIndexPaths_.erase(found);
    enqueueReusableGridViewCell(cell);
}

void ZUNOptionGridView::loadCellWithIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    for (const auto& path : indexPaths) {
        auto cell = cellForIndexPath(path);
        if (!cell) continue;
        updateUIForCell(*cell);
        cell->setFrame(frameForIndexPath(path, openingGroup_));
    }
}

// Cells that left the bounds go to the pool before new ones are taken from
// it, so a scroll step never makes a cell while one is about to be freed.
void ZUNOptionGridView::layoutCellsForRect(CGRect rect, bool updateFrame) {
    removeInvisibleCells();
    const auto paths = visibleCellsForRect(rect, openingGroup_);
    for (const auto& path : paths) {
        if (!cellForIndexPath(path)) updateUIForCell(*loadCellForIndexPath(path));
    }
    if (updateFrame) {
        for (const auto& path : paths) {
            if (auto cell = cellForIndexPath(path)) cell->setFrame(frameForIndexPath(path, openingGroup_));
        }
    }
    removeInvisibleCells();
}

void ZUNOptionGridView::removeInvisibleCells() {
    const CGRect visible = bounds();
    std::vector<NSIndexPath> gone;
    for (const auto& [path, cell] : visibleIndexPaths_) {
        if (!CGRectIntersectsRect(frameForIndexPath(path, openingGroup_), visible)) gone.push_back(path);
    }
    for (const auto& path : gone) removeCellForIndexPath(path);
}

void ZUNOptionGridView::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    lastLaidOutSize_ = bounds().size;
    updateContentSize();
    updateGroupIndicatorView(openingGroup_);
    groupIndicatorImageView_->setAlpha(openingGroup_ == kNotFound ? 0 : 1);
    std::vector<NSIndexPath> shown;
    for (const auto& entry : visibleIndexPaths_) shown.push_back(entry.first);
    for (const auto& path : shown) removeCellForIndexPath(path);
    for (const auto& path : visibleCellsForRect(bounds(), openingGroup_)) {
        auto cell = loadCellForIndexPath(path);
        updateUIForCell(*cell);
        cell->setFrame(frameForIndexPath(path, openingGroup_));
    }
}

void ZUNOptionGridView::contentOffsetDidChange() {
    UIScrollView::contentOffsetDidChange();
    if (!animating_) layoutCellsForRect(bounds(), true);
}

// A new size re-lays the cells as scrolling does; other layout passes (the
// ones a layer transaction flushes mid-update) leave them alone.
void ZUNOptionGridView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    const CGSize size = bounds().size;
    if (size == lastLaidOutSize_ || animating_) return;
    lastLaidOutSize_ = size;
    updateContentSize();
    layoutCellsForRect(bounds(), true);
}

bool ZUNOptionGridView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (point.y > contentSize().height) return false;
    return UIScrollView::pointInside(point, event);
}

// MARK: Transitions

void ZUNOptionGridView::setEnabled(bool enabled) {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& entry : visibleIndexPaths_) entry.second->setUserInteractionEnabled(enabled);
    animating_ = !enabled;
}

void ZUNOptionGridView::cellClicked(const std::shared_ptr<ZUNOptionGridViewCell>& cell) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!cell || !cell->indexPath) return;
    const NSIndexPath path = *cell->indexPath;
    const NSInteger group = optionGridGroup(path);
    if (optionGridIsItem(path)) {
        selectIndexPath(path);
    } else if (group == openingGroup_) {
        switchToGroup(kNotFound);
    } else if (itemCountOfGroup(group) == 0) {
        selectIndexPath(path);
    } else {
        switchToGroup(group);
    }
}

void ZUNOptionGridView::switchToGroup(NSInteger group) {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) {
        closeGroup(nullptr);
    } else if (openingGroup_ == kNotFound) {
        openGroup(group);
    } else if (group == openingGroup_) {
        return;
    } else if (rowOfGroup(group) == rowOfGroup(openingGroup_)) {
        openGroupDirectly(group);
    } else {
        std::weak_ptr<ZUNOptionGridView> weakSelf = self<ZUNOptionGridView>();
        closeGroup(bindWeak(weakSelf, &ZUNOptionGridView::openGroup, group));
    }
}

void ZUNOptionGridView::openGroup(NSInteger group) {
    ZUN_ASSERT_MAIN_THREAD();
    if (group == kNotFound) return;
    const CGFloat travel = layout_.sectionSpacing;
    const auto before = visibleCellsForRect(bounds(), kNotFound);
    const auto after = visibleCellsForRect(bounds(), group);
    const auto leaving = optionGridMinus(before, after);
    for (const auto& path : after) {
        auto cell = loadCellForIndexPath(path);
        updateUIForCell(*cell);
        if (optionGridIsItem(path)) {
            CGRect frame = frameForIndexPath(path, group);
            frame.origin.y -= travel;
            cell->setFrame(frame);
            cell->setAlpha(0);
        } else {
            cell->setFrame(frameForIndexPath(path, kNotFound));
        }
    }
    updateGroupIndicatorView(group);
    CGRect indicatorFrame = groupIndicatorImageView_->frame();
    groupIndicatorImageView_->setFrame(CGRectOffset(indicatorFrame, 0, -travel));
    groupIndicatorImageView_->setAlpha(0);
    openingGroup_ = group;
    loadCellWithIndexPaths({indexPathForOptionGridItem(kNotFound, group)});

    setEnabled(false);
    auto grid = self<ZUNOptionGridView>();
    std::vector<NSIndexPath> moving = after;
    moving.insert(moving.end(), leaving.begin(), leaving.end());
    UIView::animateWithDuration(
        kTransitionDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [grid, moving, group, indicatorFrame] {
            for (const auto& path : moving) {
                if (auto cell = grid->cellForIndexPath(path)) {
                    cell->setFrame(grid->frameForIndexPath(path, group));
                    cell->setAlpha(1);
                }
            }
            grid->groupIndicatorImageView_->setFrame(indicatorFrame);
            grid->groupIndicatorImageView_->setAlpha(1);
            grid->updateContentSize();
        },
        [weak = std::weak_ptr<ZUNOptionGridView>(grid), leaving](bool) {
            auto grid = weak.lock();
            if (!grid) return;
            grid->setEnabled(true);
            for (const auto& path : leaving) grid->removeCellForIndexPath(path);
        });
}

void ZUNOptionGridView::closeGroup(std::function<void(bool finished)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger group = openingGroup_;
    if (group == kNotFound) {
        if (completion) completion(true);
        return;
    }
    const CGFloat travel = layout_.sectionSpacing;
    const CGRect visible = bounds();
    const CGFloat closedHeight = targetContentSizeForOpeningGroup(kNotFound).height;
    CGRect afterRect = visible;
    afterRect.origin.y = std::max<CGFloat>(std::min<CGFloat>(visible.origin.y, closedHeight - visible.size.height), 0);
    const auto before = visibleCellsForRect(visible, group);
    const auto after = visibleCellsForRect(afterRect, kNotFound);
    const auto leaving = optionGridMinus(before, after);
    for (const auto& path : after) {
        auto cell = loadCellForIndexPath(path);
        cell->setFrame(frameForIndexPath(path, group));
        updateUIForCell(*cell);
    }
    for (const auto& path : before) {
        if (!optionGridIsItem(path)) continue;
        if (auto cell = cellForIndexPath(path)) cell->setFrame(frameForIndexPath(path, group));
    }
    updateGroupIndicatorView(group);
    groupIndicatorImageView_->setAlpha(1);
    openingGroup_ = kNotFound;
    loadCellWithIndexPaths({indexPathForOptionGridItem(kNotFound, group)});

    setEnabled(false);
    auto grid = self<ZUNOptionGridView>();
    UIView::animateWithDuration(
        kTransitionDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [grid, before, after, travel, afterRect, visible] {
            for (const auto& path : after) {
                if (auto cell = grid->cellForIndexPath(path)) cell->setFrame(grid->frameForIndexPath(path, kNotFound));
            }
            for (const auto& path : before) {
                auto cell = optionGridContains(after, path) ? nullptr : grid->cellForIndexPath(path);
                if (!cell) continue;
                CGRect frame = grid->frameForIndexPath(path, kNotFound);
                if (optionGridIsItem(path)) {
                    frame.origin.y -= travel;
                    cell->setAlpha(0);
                }
                cell->setFrame(frame);
            }
            auto indicator = grid->groupIndicatorImageView_;
            indicator->setFrame(CGRectOffset(indicator->frame(), 0, -travel));
            indicator->setAlpha(0);
            grid->updateContentSize();
            // The shorter content cannot keep an offset beyond its end.
            if (afterRect.origin.y != visible.origin.y) grid->setContentOffset(afterRect.origin);
        },
        [weak = std::weak_ptr<ZUNOptionGridView>(grid), leaving, completion](bool finished) {
            auto grid = weak.lock();
            if (!grid) return;
            grid->setEnabled(true);
            for (const auto& path : leaving) grid->removeCellForIndexPath(path);
            if (completion) completion(finished);
        });
}

void ZUNOptionGridView::openGroupDirectly(NSInteger group) {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger oldGroup = openingGroup_;
    if (group == kNotFound || oldGroup == kNotFound) return;
    const auto before = visibleCellsForRect(bounds(), oldGroup);
    const auto after = visibleCellsForRect(bounds(), group);
    for (const auto& path : after) {
        auto cell = loadCellForIndexPath(path);
        updateUIForCell(*cell);
        cell->setFrame(frameForIndexPath(path, oldGroup));
    }
    std::vector<NSIndexPath> leavingGroups;
    for (const auto& path : optionGridMinus(before, after)) {
        if (optionGridIsItem(path)) {
            removeCellForIndexPath(path);
        } else {
            leavingGroups.push_back(path);
        }
    }
    openingGroup_ = group;
    loadCellWithIndexPaths({indexPathForOptionGridItem(kNotFound, group)});
    updateGroupIndicatorView(group);

    setEnabled(false);
    auto grid = self<ZUNOptionGridView>();
    UIView::animateWithDuration(
        kTransitionDuration, 0, UIViewAnimationOptionBeginFromCurrentState,
        [grid, after, leavingGroups, group] {
            for (const auto& path : after) {
                if (auto cell = grid->cellForIndexPath(path)) {
                    cell->setFrame(grid->frameForIndexPath(path, group));
                    cell->setAlpha(1);
                }
            }
            for (const auto& path : leavingGroups) {
                if (auto cell = grid->cellForIndexPath(path)) cell->setFrame(grid->frameForIndexPath(path, group));
            }
            grid->updateContentSize();
        },
        [weak = std::weak_ptr<ZUNOptionGridView>(grid), leavingGroups](bool) {
            auto grid = weak.lock();
            if (!grid) return;
            grid->setEnabled(true);
            for (const auto& path : leavingGroups) grid->removeCellForIndexPath(path);
        });
}
