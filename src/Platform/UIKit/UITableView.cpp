#include "Platform/UIKit/UITableView.h"
#include "Platform/UIKit/UITableViewIndex.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UITableViewHeaderFooterView.h"
#include "Platform/UIKit/UITouch.h"

namespace {
// A swipe lifted moving left at least this fast (points per second) leaves
// the delete button shown however little of it is in view; moving right as
// fast, closes it.
constexpr CGFloat kSwipeToDeleteFlickSpeed = 400;
constexpr double kSwipeToDeleteSlideSeconds = 0.25;

// The delete button's title when the delegate gives none.
std::string tableDefaultDeleteTitle() {
    return PlatformDevice::speaksChinese() ? "删除" : "Delete";
}
}  // namespace

UITableView::UITableView(CGRect frame, UITableViewStyle style)
    : UIScrollView(frame),
      style_(style),
      sectionHeaderHeight_(style == UITableViewStylePlain ? 22 : 18),
      sectionFooterHeight_(style == UITableViewStylePlain ? 22 : 18) {
    setAlwaysBounceVertical(true);
}

UITableView::~UITableView() = default;

void UITableView::setDataSource(const std::shared_ptr<UITableViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    loaded_ = false;
    setNeedsLayout();
}

void UITableView::setDelegate(const std::shared_ptr<UITableViewDelegate>& delegate) {
    tableDelegate_ = delegate;
    UIScrollView::setDelegate(delegate);
    if (loaded_) rebuildGeometry();
}

void UITableView::setRowHeight(CGFloat height) {
    rowHeight_ = height;
    if (loaded_) rebuildGeometry();
}

void UITableView::setSectionHeaderHeight(CGFloat height) {
    sectionHeaderHeight_ = height;
    if (loaded_) rebuildGeometry();
}

void UITableView::setSectionFooterHeight(CGFloat height) {
    sectionFooterHeight_ = height;
    if (loaded_) rebuildGeometry();
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view) {
    if (tableHeaderView_) tableHeaderView_->removeFromSuperview();
    tableHeaderView_ = std::move(view);
    if (tableHeaderView_) addSubview(tableHeaderView_);
    if (loaded_) rebuildGeometry();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view) {
    if (tableFooterView_) tableFooterView_->removeFromSuperview();
    tableFooterView_ = std::move(view);
    if (tableFooterView_) addSubview(tableFooterView_);
    if (loaded_) rebuildGeometry();
}

void UITableView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

// Reuse.

void UITableView::registerClass(CellFactory factory, const std::string& identifier) {
    cellFactories_[identifier] = std::move(factory);
}

void UITableView::registerClassForHeaderFooterView(HeaderFooterFactory factory, const std::string& identifier) {
    headerFooterFactories_[identifier] = std::move(factory);
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier) {
    auto pool = cellPool_.find(identifier);
    if (pool != cellPool_.end() && !pool->second.empty()) {
        auto cell = std::move(pool->second.back());
        pool->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end()) return nullptr;
    auto cell = factory->second(identifier);
    if (cell) {
        CGRect f = cell->frame();
        f.size.width = bounds().size.width;
        cell->setFrame(f);
    }
    return cell;
}

std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& identifier,
                                                                                NSIndexPath indexPath) {
    auto cell = dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        throw std::logic_error("unable to dequeue a cell with identifier " + identifier + " for index path " +
                               indexPath.description() +
                               " - must register a nib or a class for the identifier or connect a prototype cell");
    return cell;
}

std::shared_ptr<UITableViewHeaderFooterView> UITableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& identifier) {
    auto pool = headerFooterPool_.find(identifier);
    if (pool != headerFooterPool_.end() && !pool->second.empty()) {
        auto view = std::move(pool->second.back());
        pool->second.pop_back();
        view->prepareForReuse();
        if (measuringDequeues_) measuringDequeues_->push_back(view);
        return view;
    }
    auto factory = headerFooterFactories_.find(identifier);
    auto view = factory == headerFooterFactories_.end() ? nullptr : factory->second(identifier);
    if (view && measuringDequeues_ && view->reuseIdentifier()) measuringDequeues_->push_back(view);
    return view;
}

// Geometry.

NSInteger UITableView::numberOfRowsInSection(NSInteger section) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return 0;
    return static_cast<NSInteger>(sections_[section].rowTops.size()) - 1;
}

void UITableView::ensureLoaded() {
    if (!loaded_) reloadData();
}

// A plain section's header (footer) without a height answer: the default
// height when it has a title or the delegate gives a view for it. Views the
// delegate dequeued for the answer go back to their pool, so measuring makes
// no views the tiling would not reuse.
bool UITableView::plainSectionHasHeaderOrFooter(NSInteger section, bool header) {
    auto ds = dataSource();
    if (header ? ds->titleForHeaderInSection(*this, section) : ds->titleForFooterInSection(*this, section)) return true;
    auto d = delegate();
    if (!d) return false;
    measuringDequeues_.emplace();
    std::shared_ptr<UIView> view;
    try {
        view = header ? d->viewForHeaderInSection(*this, section) : d->viewForFooterInSection(*this, section);
    } catch (...) {
        measuringDequeues_.reset();
        throw;
    }
    auto dequeued = std::move(*measuringDequeues_);
    measuringDequeues_.reset();
    for (auto& hf : dequeued)
        if (!hf->superview()) headerFooterPool_[*hf->reuseIdentifier()].push_back(std::move(hf));
    return view != nullptr;
}

void UITableView::computeSectionGeometry(NSInteger section, SectionGeometry& g, CGFloat top) {
    auto ds = dataSource();
    auto d = delegate();
    g.top = top;
    const bool grouped = style_ == UITableViewStyleGrouped;
    // A negative answer (the defaults' UITableViewAutomaticDimension) is no answer.
    const CGFloat headerAnswer = d ? d->heightForHeaderInSection(*this, section) : UITableViewAutomaticDimension;
    if (headerAnswer >= 0)
        g.headerHeight = headerAnswer;
    else
        g.headerHeight = (grouped || plainSectionHasHeaderOrFooter(section, true)) ? sectionHeaderHeight_ : 0;
    const CGFloat footerAnswer = d ? d->heightForFooterInSection(*this, section) : UITableViewAutomaticDimension;
    if (footerAnswer >= 0)
        g.footerHeight = footerAnswer;
    else
        g.footerHeight = (grouped || plainSectionHasHeaderOrFooter(section, false)) ? sectionFooterHeight_ : 0;
    const NSInteger rows = std::max<NSInteger>(0, ds->numberOfRowsInSection(*this, section));
    g.rowTops.assign(rows + 1, 0);
    CGFloat y = 0;
    for (NSInteger r = 0; r < rows; ++r) {
        g.rowTops[r] = y;
        const CGFloat asked = d ? d->heightForRowAtIndexPath(*this, NSIndexPath{section, r}) : -1;
        y += asked >= 0 ? asked : rowHeight_;
    }
    g.rowTops[rows] = y;
    g.rowsHeight = y;
}

void UITableView::rebuildGeometry() {
    loaded_ = true;
    sections_.clear();
    auto ds = dataSource();
    if (ds) {
        const NSInteger count = std::max<NSInteger>(0, ds->numberOfSectionsInTableView(*this));
        sections_.resize(count);
        for (NSInteger s = 0; s < count; ++s) computeSectionGeometry(s, sections_[s], 0);
    }
    restackSections(0);
    tile();
}

void UITableView::restackSections(size_t from) {
    CGFloat y = tableHeaderView_ ? tableHeaderView_->frame().size.height : 0;
    if (from > 0 && from <= sections_.size()) y = sections_[from - 1].bottom();
    for (size_t s = from; s < sections_.size(); ++s) {
        sections_[s].top = y;
        y = sections_[s].bottom();
    }
    updateContentSize();
}

void UITableView::updateContentSize() {
    CGFloat y =
        sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().size.height : 0) : sections_.back().bottom();
    layoutTableHeaderAndFooter();
    if (tableFooterView_) y += tableFooterView_->frame().size.height;
    setContentSize(CGSizeMake(bounds().size.width, y));
}

void UITableView::layoutTableHeaderAndFooter() {
    const CGFloat width = bounds().size.width;
    if (tableHeaderView_) tableHeaderView_->setFrame(CGRectMake(0, 0, width, tableHeaderView_->frame().size.height));
    if (tableFooterView_) {
        const CGFloat y = sections_.empty() ? (tableHeaderView_ ? tableHeaderView_->frame().size.height : 0)
                                            : sections_.back().bottom();
        tableFooterView_->setFrame(CGRectMake(0, y, width, tableFooterView_->frame().size.height));
    }
}

CGRect UITableView::rectForSection(NSInteger section) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& g = sections_[section];
    return CGRectMake(0, g.top, bounds().size.width, g.bottom() - g.top);
}

CGRect UITableView::rectForHeaderInSection(NSInteger section) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& g = sections_[section];
    return CGRectMake(0, g.top, bounds().size.width, g.headerHeight);
}

CGRect UITableView::rectForFooterInSection(NSInteger section) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    if (section < 0 || section >= numberOfSections()) return CGRectZero;
    const auto& g = sections_[section];
    return CGRectMake(0, g.bottom() - g.footerHeight, bounds().size.width, g.footerHeight);
}

bool UITableView::validIndexPath(NSIndexPath ip) const {
    return ip.section >= 0 && ip.section < numberOfSections() && ip.row >= 0 &&
           ip.row < static_cast<NSInteger>(sections_[ip.section].rowTops.size()) - 1;
}

CGRect UITableView::rectForRowAtIndexPath(NSIndexPath ip) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    if (!validIndexPath(ip)) return CGRectZero;
    const auto& g = sections_[ip.section];
    const CGFloat y = g.top + g.headerHeight + g.rowTops[ip.row];
    return CGRectMake(0, y, bounds().size.width, g.rowTops[ip.row + 1] - g.rowTops[ip.row]);
}

std::vector<NSIndexPath> UITableView::indexPathsForRowsInRect(CGRect rect) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    std::vector<NSIndexPath> result;
    if (rect.size.height <= 0 || rect.size.width <= 0 || rect.origin.x >= bounds().size.width ||
        rect.origin.x + rect.size.width <= 0)
        return result;
    const CGFloat minY = rect.origin.y, maxY = rect.origin.y + rect.size.height;
    auto first = std::upper_bound(sections_.begin(), sections_.end(), minY,
                                  [](CGFloat y, const SectionGeometry& g) { return y < g.bottom(); });
    for (auto it = first; it != sections_.end() && it->top < maxY; ++it) {
        const NSInteger section = it - sections_.begin();
        const CGFloat rowsTop = it->top + it->headerHeight;
        const auto& tops = it->rowTops;
        const NSInteger rows = static_cast<NSInteger>(tops.size()) - 1;
        // The first row whose bottom is below minY.
        NSInteger r = std::upper_bound(tops.begin() + 1, tops.end(), minY - rowsTop) - (tops.begin() + 1);
        for (; r < rows && rowsTop + tops[r] < maxY; ++r)
            if (tops[r + 1] > tops[r]) result.push_back(NSIndexPath{section, r});
    }
    return result;
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(CGPoint point) const {
    auto rows = indexPathsForRowsInRect(CGRectMake(point.x, point.y, 1, 0.0001));
    if (rows.empty() || point.x < 0) return std::nullopt;
    return rows.front();
}

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell& cell) const {
    for (const auto& [ip, c] : visibleCells_)
        if (c.get() == &cell) return ip;
    return std::nullopt;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(NSIndexPath indexPath) const {
    const_cast<UITableView*>(this)->ensureLoaded();
    auto it = visibleCells_.find(indexPath);
    return it == visibleCells_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const {
    const_cast<UITableView*>(this)->ensureLoaded();
    std::vector<std::shared_ptr<UITableViewCell>> result;
    for (const auto& [ip, cell] : visibleCells_) result.push_back(cell);
    return result;
}

std::vector<NSIndexPath> UITableView::indexPathsForVisibleRows() const {
    const_cast<UITableView*>(this)->ensureLoaded();
    std::vector<NSIndexPath> result;
    for (const auto& [ip, cell] : visibleCells_) result.push_back(ip);
    return result;
}

std::shared_ptr<UIView> UITableView::headerViewForSection(NSInteger section) const {
    auto it = visibleHeaders_.find(section);
    return it == visibleHeaders_.end() ? nullptr : it->second;
}

std::shared_ptr<UIView> UITableView::footerViewForSection(NSInteger section) const {
    auto it = visibleFooters_.find(section);
    return it == visibleFooters_.end() ? nullptr : it->second;
}

void UITableView::scrollToRowAtIndexPath(NSIndexPath indexPath, UITableViewScrollPosition position, bool animated) {
    ensureLoaded();
    if (!validIndexPath(indexPath))
        throw std::out_of_range("attempt to scroll to invalid index path: " + indexPath.description());
    const CGRect row = rectForRowAtIndexPath(indexPath);
    // Positions are within the part of the bounds the content insets leave
    // visible (a bar over the table's top or bottom).
    const UIEdgeInsets inset = contentInset();
    const CGFloat height = bounds().size.height - inset.top - inset.bottom;
    CGPoint target = contentOffset();
    const CGFloat visibleTop = target.y + inset.top;
    switch (position) {
        case UITableViewScrollPositionTop:
            target.y = row.origin.y - inset.top;
            break;
        case UITableViewScrollPositionMiddle:
            target.y = row.origin.y + row.size.height / 2 - height / 2 - inset.top;
            break;
        case UITableViewScrollPositionBottom:
            target.y = row.origin.y + row.size.height - height - inset.top;
            break;
        case UITableViewScrollPositionNone:
            if (row.origin.y < visibleTop)
                target.y = row.origin.y - inset.top;
            else if (row.origin.y + row.size.height > visibleTop + height)
                target.y = row.origin.y + row.size.height - height - inset.top;
            break;
    }
    target = clampedContentOffset(target);
    if (target != contentOffset()) setContentOffset(target, animated);
}

// Visible rows.

void UITableView::contentOffsetDidChange() {
    if (loaded_) tile();
    placeSectionIndex();
}

void UITableView::updateSectionIndex() {
    auto ds = dataSource();
    std::vector<std::string> titles;
    if (ds) titles = ds->sectionIndexTitlesForTableView(*this);
    NSInteger rows = 0;
    for (NSInteger s = 0; s < numberOfSections(); ++s) rows += numberOfRowsInSection(s);
    if (titles.empty() || rows < sectionIndexMinimumDisplayRowCount_) {
        if (sectionIndex_) sectionIndex_->removeFromSuperview();
        sectionIndex_.reset();
        return;
    }
    if (!sectionIndex_) {
        sectionIndex_ = std::make_shared<UITableViewIndex>(self<UITableView>());
        // A new inset (a bar over the table) moves the index with it.
        std::weak_ptr<UITableView> weak = self<UITableView>();
        addObserver(std::weak_ptr<const void>(sectionIndex_), "contentInset", {},
                    bindWeak(weak, &UITableView::placeSectionIndex));
    }
    sectionIndex_->setTitles(std::move(titles));
    placeSectionIndex();
}

// Along the right edge of the part of the bounds the content insets leave
// visible, as on the device: below a bar over the table's top, above one
// over its bottom.
void UITableView::placeSectionIndex() {
    if (!sectionIndex_) return;
    const CGRect b = bounds();
    const UIEdgeInsets inset = contentInset();
    sectionIndex_->setFrame(CGRectMake(CGRectGetMaxX(b) - UITableViewIndex::kWidth, b.origin.y + inset.top,
                                       UITableViewIndex::kWidth,
                                       std::max<CGFloat>(0, b.size.height - inset.top - inset.bottom)));
    if (sectionIndex_->superview().get() != this || subviews().back() != sectionIndex_) addSubview(sectionIndex_);
}

void UITableView::setSectionIndexColor(std::shared_ptr<UIColor> color) {
    sectionIndexColor_ = std::move(color);
    if (sectionIndex_) sectionIndex_->setNeedsDisplay();
}

void UITableView::setSectionIndexBackgroundColor(std::shared_ptr<UIColor> color) {
    sectionIndexBackgroundColor_ = std::move(color);
    if (sectionIndex_) sectionIndex_->setNeedsDisplay();
}

void UITableView::setSectionIndexTrackingBackgroundColor(std::shared_ptr<UIColor> color) {
    sectionIndexTrackingBackgroundColor_ = std::move(color);
    if (sectionIndex_) sectionIndex_->setNeedsDisplay();
}

void UITableView::platformScrollToSectionIndex(size_t index) {
    auto ds = dataSource();
    if (!ds || !sectionIndex_ || index >= sectionIndex_->titles().size()) return;
    const NSInteger section =
        ds->sectionForSectionIndexTitle(*this, sectionIndex_->titles()[index], static_cast<NSInteger>(index));
    if (section < 0 || section >= numberOfSections()) return;
    CGPoint target = contentOffset();
    target.y = rectForSection(section).origin.y - contentInset().top;
    setContentOffset(clampedContentOffset(target));
}

void UITableView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    ensureLoaded();
    if (backgroundView_) backgroundView_->setFrame(bounds());
    if (contentSize().width != bounds().size.width) updateContentSize();
    tile();
    placeSectionIndex();
}

void UITableView::enqueueCell(NSIndexPath indexPath, const std::shared_ptr<UITableViewCell>& cell) {
    if (swipedRow_ == indexPath) endSwipeToDelete(false);
    cell->removeFromSuperview();
    if (auto d = delegate()) d->didEndDisplayingCell(*this, *cell, indexPath);
    if (cell->reuseIdentifier()) cellPool_[*cell->reuseIdentifier()].push_back(cell);
}

std::shared_ptr<UITableViewCell> UITableView::makeCell(NSIndexPath indexPath) {
    auto ds = dataSource();
    auto cell = ds->cellForRowAtIndexPath(*this, indexPath);
    if (!cell)
        throw std::logic_error("UITableView dataSource must return a cell from tableView:cellForRowAtIndexPath: (" +
                               indexPath.description() + ")");
    return cell;
}

void UITableView::clearVisible() {
    endSwipeToDelete(false);
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (const auto& [ip, cell] : cells) enqueueCell(ip, cell);
    for (auto* views : {&visibleHeaders_, &visibleFooters_}) {
        for (const auto& [section, view] : *views) view->removeFromSuperview();
        views->clear();
    }
}

void UITableView::tile() {
    // Inside beginUpdates/endUpdates the data source may already hold the
    // new rows while the geometry still has the old ones: cells wait for
    // endUpdates.
    if (tiling_ || !loaded_ || updateDepth_ > 0 || !dataSource()) return;
    tiling_ = true;
    try {
        const CGRect visible = bounds();
        const auto rows = indexPathsForRowsInRect(visible);
        const std::set<NSIndexPath> wanted(rows.begin(), rows.end());
        for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            auto cell = it->second;
            const NSIndexPath ip = it->first;
            it = visibleCells_.erase(it);
            enqueueCell(ip, cell);
        }
        auto d = delegate();
        for (const auto& ip : rows) {
            auto found = visibleCells_.find(ip);
            if (found != visibleCells_.end()) {
                found->second->setFrame(rectForRowAtIndexPath(ip));
                continue;
            }
            auto cell = makeCell(ip);
            cell->setFrame(rectForRowAtIndexPath(ip));
            cell->setSelected(selected_.count(ip) > 0, false);
            if (cell->isEditing() != editing_) cell->setEditing(editing_, false);
            visibleCells_[ip] = cell;
            addSubview(cell);
            if (d) d->willDisplayCell(*this, *cell, ip);
        }
        tileHeadersAndFooters(visible);
    } catch (...) {
        tiling_ = false;
        throw;
    }
    tiling_ = false;
}

void UITableView::tileHeadersAndFooters(CGRect visible) {
    auto ds = dataSource();
    auto d = delegate();
    const CGFloat minY = visible.origin.y, maxY = visible.origin.y + visible.size.height;
    for (int kind = 0; kind < 2; ++kind) {
        auto& views = kind == 0 ? visibleHeaders_ : visibleFooters_;
        std::set<NSInteger> wanted;
        for (NSInteger s = 0; s < numberOfSections(); ++s) {
            const CGRect r = kind == 0 ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            if (r.size.height > 0 && r.origin.y < maxY && r.origin.y + r.size.height > minY) wanted.insert(s);
        }
        for (auto it = views.begin(); it != views.end();) {
            if (wanted.count(it->first)) {
                ++it;
                continue;
            }
            auto view = it->second;
            it = views.erase(it);
            view->removeFromSuperview();
            auto hf = std::dynamic_pointer_cast<UITableViewHeaderFooterView>(view);
            if (hf && hf->reuseIdentifier()) headerFooterPool_[*hf->reuseIdentifier()].push_back(hf);
        }
        for (NSInteger s : wanted) {
            const CGRect r = kind == 0 ? rectForHeaderInSection(s) : rectForFooterInSection(s);
            auto found = views.find(s);
            if (found != views.end()) {
                found->second->setFrame(r);
                continue;
            }
            std::shared_ptr<UIView> view;
            if (d) view = kind == 0 ? d->viewForHeaderInSection(*this, s) : d->viewForFooterInSection(*this, s);
            if (!view) {
                auto title = kind == 0 ? ds->titleForHeaderInSection(*this, s) : ds->titleForFooterInSection(*this, s);
                auto hf = std::make_shared<UITableViewHeaderFooterView>(std::nullopt);
                if (title) hf->textLabel()->setText(*title);
                view = hf;
            }
            view->setFrame(r);
            views[s] = view;
            addSubview(view);
            if (d) {
                if (kind == 0)
                    d->willDisplayHeaderView(*this, *view, s);
                else
                    d->willDisplayFooterView(*this, *view, s);
            }
        }
    }
}

// Data changes.

void UITableView::reloadData() {
    clearVisible();
    selected_.clear();
    touchedRow_.reset();
    rebuildGeometry();
    updateSectionIndex();
}

UITableView::Update& UITableView::currentUpdate() {
    ensureLoaded();
    if (!update_) {
        update_ = std::make_unique<Update>();
        for (NSInteger s = 0; s < numberOfSections(); ++s) update_->oldCounts.push_back(numberOfRowsInSection(s));
    }
    return *update_;
}

void UITableView::beginUpdates() {
    currentUpdate();
    ++updateDepth_;
}

void UITableView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto update = std::move(update_);
    applyUpdate(*update);
}

void UITableView::insertRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    beginUpdates();
    for (const auto& ip : indexPaths) update_->insertedRows.insert(ip);
    endUpdates();
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    beginUpdates();
    for (const auto& ip : indexPaths) update_->deletedRows.insert(ip);
    endUpdates();
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths, UITableViewRowAnimation) {
    beginUpdates();
    for (const auto& ip : indexPaths) update_->reloadedRows.insert(ip);
    endUpdates();
}

void UITableView::moveRowAtIndexPath(NSIndexPath from, NSIndexPath to) {
    beginUpdates();
    update_->moves.emplace_back(from, to);
    endUpdates();
}

void UITableView::insertSections(const std::set<NSInteger>& sections, UITableViewRowAnimation) {
    beginUpdates();
    update_->insertedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UITableView::deleteSections(const std::set<NSInteger>& sections, UITableViewRowAnimation) {
    beginUpdates();
    update_->deletedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UITableView::reloadSections(const std::set<NSInteger>& sections, UITableViewRowAnimation) {
    beginUpdates();
    update_->reloadedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UITableView::applyUpdate(Update& u) {
    auto ds = dataSource();
    if (!ds) return;
    const NSInteger newSections = std::max<NSInteger>(0, ds->numberOfSectionsInTableView(*this));
    std::vector<NSInteger> newCounts(newSections);
    for (NSInteger s = 0; s < newSections; ++s)
        newCounts[s] = std::max<NSInteger>(0, ds->numberOfRowsInSection(*this, s));
    u.validate(newCounts, "row", "table view");

    // A delete button goes with its row; it follows a row that moves.
    if (swipedRow_) {
        const auto to = u.map(*swipedRow_);
        if (!to || u.reloadedRows.count(*swipedRow_))
            endSwipeToDelete(false);
        else
            swipedRow_ = to;
    }

    // Apply: cells and selection follow their rows.
    auto cells = std::move(visibleCells_);
    visibleCells_.clear();
    for (const auto& [ip, cell] : cells) {
        auto to = u.map(ip);
        if (to && !u.reloadedRows.count(ip) && !visibleCells_.count(*to))
            visibleCells_[*to] = cell;
        else
            enqueueCell(ip, cell);
    }
    std::set<NSIndexPath> selected;
    for (const auto& ip : selected_)
        if (auto to = u.map(ip)) selected.insert(*to);
    selected_ = std::move(selected);
    for (auto* views : {&visibleHeaders_, &visibleFooters_}) {
        for (const auto& [section, view] : *views) view->removeFromSuperview();
        views->clear();
    }
    rebuildGeometry();
}

// Selection.

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const {
    if (selected_.empty()) return std::nullopt;
    return *selected_.begin();
}

std::vector<NSIndexPath> UITableView::indexPathsForSelectedRows() const {
    return {selected_.begin(), selected_.end()};
}

void UITableView::selectAt(NSIndexPath indexPath, bool notify) {
    selected_.insert(indexPath);
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(true, false);
    if (notify)
        if (auto d = delegate()) d->didSelectRowAtIndexPath(*this, indexPath);
}

void UITableView::deselectAt(NSIndexPath indexPath, bool notify) {
    if (!selected_.erase(indexPath)) return;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setSelected(false, false);
    if (notify)
        if (auto d = delegate()) d->didDeselectRowAtIndexPath(*this, indexPath);
}

void UITableView::selectRowAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated,
                                       UITableViewScrollPosition position) {
    ensureLoaded();
    if (!allowsMultipleSelection_ || !indexPath) {
        auto old = selected_;
        for (const auto& ip : old)
            if (ip != indexPath) deselectAt(ip, false);
    }
    if (!indexPath) return;
    if (!validIndexPath(*indexPath))
        throw std::out_of_range("attempt to select invalid index path: " + indexPath->description());
    selectAt(*indexPath, false);
    if (position != UITableViewScrollPositionNone) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void UITableView::deselectRowAtIndexPath(NSIndexPath indexPath, bool) {
    deselectAt(indexPath, false);
}

void UITableView::platformTouchDownOnRow(NSIndexPath indexPath) {
    ensureLoaded();
    touchedRow_.reset();
    if (!validIndexPath(indexPath)) return;
    if (editing_ ? !allowsSelectionDuringEditing_ : !allowsSelection_) return;
    auto d = delegate();
    if (d && !d->shouldHighlightRowAtIndexPath(*this, indexPath)) return;
    touchedRow_ = indexPath;
    if (auto cell = cellForRowAtIndexPath(indexPath)) cell->setHighlighted(true, false);
    if (d) d->didHighlightRowAtIndexPath(*this, indexPath);
}

bool UITableView::platformTouchUp() {
    if (!touchedRow_) return false;
    const NSIndexPath row = *touchedRow_;
    touchedRow_.reset();
    auto d = delegate();
    if (auto cell = cellForRowAtIndexPath(row)) cell->setHighlighted(false, false);
    if (d) d->didUnhighlightRowAtIndexPath(*this, row);
    if (allowsMultipleSelection_ && selected_.count(row)) {
        std::optional<NSIndexPath> target = d ? d->willDeselectRowAtIndexPath(*this, row) : row;
        if (target) deselectAt(*target, true);
        return false;
    }
    std::optional<NSIndexPath> target = d ? d->willSelectRowAtIndexPath(*this, row) : row;
    if (!target || !validIndexPath(*target)) return false;
    if (!allowsMultipleSelection_) {
        auto old = selected_;
        for (const auto& ip : old) {
            if (ip == *target) continue;
            std::optional<NSIndexPath> out = d ? d->willDeselectRowAtIndexPath(*this, ip) : ip;
            if (out) deselectAt(*out, true);
        }
    }
    selectAt(*target, true);
    return true;
}

void UITableView::platformTouchCancel() {
    if (!touchedRow_) return;
    const NSIndexPath row = *touchedRow_;
    touchedRow_.reset();
    if (auto cell = cellForRowAtIndexPath(row)) cell->setHighlighted(false, false);
    if (auto d = delegate()) d->didUnhighlightRowAtIndexPath(*this, row);
}

void UITableView::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>&) {
    if (touches.empty()) return;
    // A finger anywhere but on the delete button closes it, and does nothing
    // more.
    if (swipedRow_) {
        endSwipeToDelete(true);
        return;
    }
    const auto self = this->self<UIView>();
    if (auto row = indexPathForRowAtPoint(touches.front()->locationInView(self))) platformTouchDownOnRow(*row);
}

void UITableView::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>&) {
    if (!touchedRow_) return;
    const auto self = this->self<UIView>();
    const auto row = touches.empty() ? std::nullopt : indexPathForRowAtPoint(touches.front()->locationInView(self));
    if (row == touchedRow_) {
        platformTouchUp();
    } else {
        platformTouchCancel();
    }
}

void UITableView::touchesCancelled(const Touches&, const std::shared_ptr<UIEvent>&) {
    platformTouchCancel();
}

bool UITableView::platformTapRowAtIndexPath(NSIndexPath indexPath) {
    platformTouchDownOnRow(indexPath);
    return platformTouchUp();
}

void UITableView::platformTapAccessoryOfRow(NSIndexPath indexPath) {
    if (auto d = delegate()) d->accessoryButtonTappedForRowWithIndexPath(*this, indexPath);
}

bool UITableView::platformCommitEditingOfRow(NSIndexPath indexPath) {
    ensureLoaded();
    auto ds = dataSource();
    if (!ds || !ds->respondsToCommitEditingStyle() || !validIndexPath(indexPath)) return false;
    if (!ds->canEditRowAtIndexPath(*this, indexPath)) return false;
    auto d = delegate();
    const auto style = d ? d->editingStyleForRowAtIndexPath(*this, indexPath) : UITableViewCellEditingStyleDelete;
    if (style == UITableViewCellEditingStyleNone) return false;
    ds->commitEditingStyle(*this, style, indexPath);
    return true;
}

void UITableView::setEditing(bool editing, bool animated) {
    endSwipeToDelete(animated);
    editing_ = editing;
    for (const auto& [ip, cell] : visibleCells_) cell->setEditing(editing, animated);
}

// Swipe to delete.

std::shared_ptr<UIPanGestureRecognizer> UITableView::platformSwipeToDeleteRecognizer() {
    if (!swipeToDelete_) {
        swipeToDelete_ = std::make_shared<UIPanGestureRecognizer>();
        std::weak_ptr<UITableView> weak = self<UITableView>();
        swipeToDelete_->addTarget(nullptr, [weak](const std::shared_ptr<UIGestureRecognizer>& sender) {
            auto table = weak.lock();
            auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(sender);
            if (table && pan) table->swipeToDeleteChanged(*pan);
        });
        addGestureRecognizer(swipeToDelete_);
    }
    return swipeToDelete_;
}

void UITableView::didMoveToWindow() {
    UIScrollView::didMoveToWindow();
    if (window()) platformSwipeToDeleteRecognizer();
}

bool UITableView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (recognizer && recognizer == swipeToDelete_) return swipeToDeleteMayBegin(*swipeToDelete_);
    return UIScrollView::gestureRecognizerShouldBegin(recognizer);
}

namespace {
// The row the pan's finger went down on, in the table's coordinates.
std::optional<NSIndexPath> swipedRowOfPan(const UITableView& table, UIPanGestureRecognizer& pan) {
    const auto view = table.self<UIView>();
    const CGPoint moved = pan.translationInView(view);
    const CGPoint now = pan.locationInView(view);
    return table.indexPathForRowAtPoint(CGPointMake(now.x - moved.x, now.y - moved.y));
}
}  // namespace

bool UITableView::swipeToDeleteMayBegin(UIPanGestureRecognizer& pan) {
    auto ds = dataSource();
    if (!ds || !ds->respondsToCommitEditingStyle() || editing_ || swipedRow_) return false;
    const CGPoint moved = pan.translationInView(self<UIView>());
    if (moved.x >= 0 || std::abs(moved.x) <= std::abs(moved.y)) return false;
    const auto row = swipedRowOfPan(*this, pan);
    if (!row || !cellForRowAtIndexPath(*row) || !ds->canEditRowAtIndexPath(*this, *row)) return false;
    auto d = delegate();
    return (d ? d->editingStyleForRowAtIndexPath(*this, *row) : UITableViewCellEditingStyleDelete) ==
           UITableViewCellEditingStyleDelete;
}

void UITableView::swipeToDeleteChanged(UIPanGestureRecognizer& pan) {
    const auto view = self<UIView>();
    if (pan.state() == UIGestureRecognizerStateBegan) {
        const auto row = swipedRowOfPan(*this, pan);
        auto cell = row ? cellForRowAtIndexPath(*row) : nullptr;
        if (!cell) return;
        swipedRow_ = row;
        auto d = delegate();
        if (d) d->willBeginEditingRowAtIndexPath(*this, *row);
        const auto title = d ? d->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, *row) : std::nullopt;
        std::weak_ptr<UITableView> weak = self<UITableView>();
        cell->platformBeginSwipeToDelete(title.value_or(tableDefaultDeleteTitle()), [weak] {
            auto table = weak.lock();
            if (table && table->swipedRow_) table->platformCommitEditingOfRow(*table->swipedRow_);
        });
    }
    auto cell = swipedRow_ ? cellForRowAtIndexPath(*swipedRow_) : nullptr;
    if (!cell) return;
    const CGFloat width = cell->platformDeleteButtonWidth();
    switch (pan.state()) {
        case UIGestureRecognizerStateBegan:
        case UIGestureRecognizerStateChanged: {
            // Past the button the row follows at half the finger's pace.
            const CGFloat pulled = -pan.translationInView(view).x;
            cell->platformSetSwipeOffset(pulled > width ? width + (pulled - width) / 2 : pulled);
            break;
        }
        case UIGestureRecognizerStateEnded: {
            const CGFloat speed = pan.velocityInView(view).x;
            const bool open = speed <= -kSwipeToDeleteFlickSpeed ||
                              (speed < kSwipeToDeleteFlickSpeed && cell->platformSwipeOffset() >= width / 2);
            if (open) {
                UIView::animateWithDuration(kSwipeToDeleteSlideSeconds,
                                            [&cell, width] { cell->platformSetSwipeOffset(width); });
            } else {
                endSwipeToDelete(true);
            }
            break;
        }
        case UIGestureRecognizerStateCancelled:
            endSwipeToDelete(true);
            break;
        default:
            break;
    }
}

void UITableView::endSwipeToDelete(bool animated) {
    if (!swipedRow_) return;
    const NSIndexPath row = *swipedRow_;
    swipedRow_.reset();
    if (auto found = visibleCells_.find(row); found != visibleCells_.end())
        found->second->platformEndSwipeToDelete(animated);
    if (auto d = delegate()) d->didEndEditingRowAtIndexPath(*this, row);
}

std::shared_ptr<UIView> UITableView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    auto hit = UIScrollView::hitTest(point, event);
    if (!hit || !swipedRow_) return hit;
    const auto found = visibleCells_.find(*swipedRow_);
    const auto button = found != visibleCells_.end() ? found->second->platformDeleteConfirmationButton() : nullptr;
    if (button && (hit == button || hit->isDescendantOfView(button))) return hit;
    return self<UIView>();
}
