#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UITouch.h"

#include <algorithm>
#include <stdexcept>

#include "Platform/Foundation/Dispatch.h"

namespace {
const std::string kCellKind;

std::string elementKindOf(const UICollectionViewLayoutAttributes& attributes) {
    return attributes.representedElementKind().value_or(kCellKind);
}

std::string categoryName(UICollectionElementCategory category, const std::string& kind) {
    return category == UICollectionElementCategoryCell ? std::string("UICollectionElementKindCell") : kind;
}

// Resets a flag when the scope ends (also by an exception).
struct FlagGuard {
    bool& flag;
    explicit FlagGuard(bool& f) : flag(f) { flag = true; }
    ~FlagGuard() { flag = false; }
};
}  // namespace

UICollectionView::UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout)
    : UIScrollView(frame), layout_(std::move(layout)) {}

UICollectionView::~UICollectionView() = default;

std::shared_ptr<UICollectionView> UICollectionView::initWithFrame(
    CGRect frame, const std::shared_ptr<UICollectionViewLayout>& layout) {
    auto view = std::make_shared<UICollectionView>(frame, layout);
    if (layout) layout->platformSetCollectionView(view);
    return view;
}

void UICollectionView::attachLayout() const {
    if (layout_ && layout_->collectionView().get() != this)
        layout_->platformSetCollectionView(std::const_pointer_cast<UICollectionView>(self<UICollectionView>()));
}

void UICollectionView::setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout, bool) {
    if (layout == layout_) return;
    clearVisible();
    if (layout_) layout_->platformSetCollectionView(nullptr);
    layout_ = std::move(layout);
    attachLayout();
    needsTile_ = true;
    setNeedsLayout();
    if (loaded_) tile();
}

void UICollectionView::setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    loaded_ = false;
    needsTile_ = true;
    setNeedsLayout();
}

void UICollectionView::setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate) {
    collectionDelegate_ = delegate;
    UIScrollView::setDelegate(delegate);
    if (layout_) layout_->invalidateLayout();
}

void UICollectionView::setBackgroundView(std::shared_ptr<UIView> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

// Reuse.

void UICollectionView::registerClass(CellFactory factory, const std::string& identifier) {
    cellFactories_[identifier] = std::move(factory);
}

void UICollectionView::registerClass(SupplementaryViewFactory factory, const std::string& elementKind,
                                     const std::string& identifier) {
    supplementaryFactories_[{elementKind, identifier}] = std::move(factory);
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeue(const PoolKey& key, NSIndexPath indexPath) {
    // Where the view goes: the element being made, else the layout's answer.
    std::shared_ptr<UICollectionViewLayoutAttributes> attributes = pendingAttributes_;
    if (!attributes || attributes->representedElementCategory() != key.category ||
        elementKindOf(*attributes) != key.kind || attributes->indexPath() != indexPath) {
        attributes = key.category == UICollectionElementCategoryCell
                         ? layoutAttributesForItemAtIndexPath(indexPath)
                         : layoutAttributesForSupplementaryElementOfKind(key.kind, indexPath);
    }
    std::shared_ptr<UICollectionReusableView> view;
    auto pool = pool_.find(key);
    if (pool != pool_.end() && !pool->second.empty()) {
        view = std::move(pool->second.back());
        pool->second.pop_back();
        view->prepareForReuse();
    } else {
        const CGRect frame = attributes ? attributes->frame() : CGRectZero;
        if (key.category == UICollectionElementCategoryCell) {
            if (auto factory = cellFactories_.find(key.identifier); factory != cellFactories_.end())
                view = factory->second(frame);
        } else if (key.category == UICollectionElementCategorySupplementaryView) {
            if (auto factory = supplementaryFactories_.find({key.kind, key.identifier});
                factory != supplementaryFactories_.end())
                view = factory->second(frame);
        } else if (layout_) {
            view = layout_->platformMakeDecorationView(key.kind, frame);
        }
        if (!view)
            throw std::logic_error("could not dequeue a view of kind: " + categoryName(key.category, key.kind) +
                                   " with identifier " + key.identifier +
                                   " - must register a nib or a class for the identifier or connect a prototype cell "
                                   "in a storyboard");
        view->platformSetReuseIdentifier(key.identifier);
    }
    if (attributes) view->platformApplyLayoutAttributes(attributes);
    return view;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& identifier, NSIndexPath indexPath) {
    auto view = dequeue(PoolKey{UICollectionElementCategoryCell, kCellKind, identifier}, indexPath);
    auto cell = std::dynamic_pointer_cast<UICollectionViewCell>(view);
    if (!cell) throw std::logic_error("the view registered for identifier " + identifier + " is not a cell");
    return cell;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::dequeueReusableSupplementaryViewOfKind(
    const std::string& elementKind, const std::string& identifier, NSIndexPath indexPath) {
    return dequeue(PoolKey{UICollectionElementCategorySupplementaryView, elementKind, identifier}, indexPath);
}

void UICollectionView::enqueue(const ElementKey& key, const std::shared_ptr<UICollectionReusableView>& view) {
    const auto& [category, kind, indexPath] = key;
    elementViews_.erase(view.get());
    view->removeFromSuperview();
    if (auto d = delegate()) {
        if (category == UICollectionElementCategoryCell)
            d->didEndDisplayingCell(*this, static_cast<UICollectionViewCell&>(*view), indexPath);
        else if (category == UICollectionElementCategorySupplementaryView)
            d->didEndDisplayingSupplementaryView(*this, *view, kind, indexPath);
    }
    if (view->reuseIdentifier()) pool_[PoolKey{category, kind, *view->reuseIdentifier()}].push_back(view);
}

void UICollectionView::clearVisible() {
    auto views = std::move(visible_);
    visible_.clear();
    for (const auto& [key, view] : views) enqueue(key, view);
}

// Counts and layout.

void UICollectionView::loadCounts() {
    loaded_ = true;
    counts_.clear();
    auto ds = dataSource();
    if (!ds) return;
    const NSInteger sections = std::max<NSInteger>(0, ds->numberOfSectionsInCollectionView(*this));
    counts_.resize(sections);
    for (NSInteger s = 0; s < sections; ++s) counts_[s] = std::max<NSInteger>(0, ds->numberOfItemsInSection(*this, s));
}

void UICollectionView::ensureLoaded() const {
    if (!loaded_) const_cast<UICollectionView*>(this)->loadCounts();
}

void UICollectionView::ensureTiled() const {
    if (needsTile_ || !loaded_ || (layout_ && layout_->platformNeedsPrepare()))
        const_cast<UICollectionView*>(this)->tile();
}

NSInteger UICollectionView::numberOfSections() const {
    ensureLoaded();
    return static_cast<NSInteger>(counts_.size());
}

NSInteger UICollectionView::numberOfItemsInSection(NSInteger section) const {
    ensureLoaded();
    if (section < 0 || section >= static_cast<NSInteger>(counts_.size())) return 0;
    return counts_[section];
}

bool UICollectionView::validIndexPath(NSIndexPath indexPath) const {
    return indexPath.section >= 0 && indexPath.section < numberOfSections() && indexPath.item() >= 0 &&
           indexPath.item() < numberOfItemsInSection(indexPath.section);
}

void UICollectionView::prepareLayout() {
    if (!layout_) return;
    attachLayout();
    ensureLoaded();
    layout_->platformPrepareIfNeeded();
    const CGSize size = layout_->collectionViewContentSize();
    if (size != contentSize()) setContentSize(size);
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForItemAtIndexPath(
    NSIndexPath indexPath) const {
    const_cast<UICollectionView*>(this)->prepareLayout();
    return layout_ ? layout_->layoutAttributesForItemAtIndexPath(indexPath) : nullptr;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionView::layoutAttributesForSupplementaryElementOfKind(
    const std::string& kind, NSIndexPath indexPath) const {
    const_cast<UICollectionView*>(this)->prepareLayout();
    return layout_ ? layout_->layoutAttributesForSupplementaryViewOfKind(kind, indexPath) : nullptr;
}

std::optional<NSIndexPath> UICollectionView::indexPathForItemAtPoint(CGPoint point) const {
    const_cast<UICollectionView*>(this)->prepareLayout();
    if (!layout_) return std::nullopt;
    for (const auto& attributes : layout_->layoutAttributesForElementsInRect(CGRectMake(point.x, point.y, 1, 1)))
        if (attributes->representedElementCategory() == UICollectionElementCategoryCell &&
            CGRectContainsPoint(attributes->frame(), point))
            return attributes->indexPath();
    return std::nullopt;
}

// Bounds changes and tiling.

void UICollectionView::contentOffsetWillChange(CGPoint newOffset) {
    if (!layout_ || !loaded_) return;
    CGRect newBounds = bounds();
    newBounds.origin = newOffset;
    if (newBounds != bounds() && layout_->shouldInvalidateLayoutForBoundsChange(newBounds)) layout_->invalidateLayout();
}

void UICollectionView::contentOffsetDidChange() {
    if (loaded_) tile();
}

CGPoint UICollectionView::targetContentOffsetForDrag(CGPoint proposedContentOffset, CGPoint velocity) {
    return layout_ ? layout_->targetContentOffsetForProposedContentOffset(proposedContentOffset, velocity)
                   : proposedContentOffset;
}

void UICollectionView::layoutSubviews() {
    UIScrollView::layoutSubviews();
    if (backgroundView_) backgroundView_->setFrame(bounds());
    // A resize: the layout sees the new bounds (offset changes are asked
    // about before they happen). The size is taken as seen here, not only
    // once tiled: without a data source nothing tiles, and the invalidation's
    // own layout pass would see the same "new" size again, for ever.
    if (layout_ && loaded_ && bounds().size != lastBounds_.size) {
        lastBounds_ = bounds();
        if (layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    }
    tile();
}

std::shared_ptr<UICollectionReusableView> UICollectionView::makeView(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
    const NSIndexPath indexPath = attributes->indexPath();
    const std::string kind = elementKindOf(*attributes);
    pendingAttributes_ = attributes;
    struct Reset {
        std::shared_ptr<UICollectionViewLayoutAttributes>& pending;
        ~Reset() { pending.reset(); }
    } reset{pendingAttributes_};
    auto ds = dataSource();
    switch (attributes->representedElementCategory()) {
        case UICollectionElementCategoryCell: {
            auto cell = ds->cellForItemAtIndexPath(*this, indexPath);
            if (!cell)
                throw std::logic_error(
                    "UICollectionView dataSource must return a cell from collectionView:cellForItemAtIndexPath: (" +
                    indexPath.description() + ")");
            return cell;
        }
        case UICollectionElementCategorySupplementaryView: {
            auto view = ds->viewForSupplementaryElementOfKind(*this, kind, indexPath);
            if (!view)
                throw std::logic_error(
                    "UICollectionView dataSource must return a view from "
                    "collectionView:viewForSupplementaryElementOfKind:atIndexPath: (" +
                    kind + ", " + indexPath.description() + ")");
            return view;
        }
        case UICollectionElementCategoryDecorationView:
            return dequeue(PoolKey{UICollectionElementCategoryDecorationView, kind, kind}, indexPath);
    }
    return nullptr;
}

void UICollectionView::tile() {
    // Inside an update the data source may already hold the new items while
    // the counts are the old ones: views wait for the end of the update.
    if (tiling_ || updateDepth_ > 0 || !layout_) return;
    auto ds = dataSource();
    if (!ds) return;
    FlagGuard guard(tiling_);
    prepareLayout();
    const auto elements = layout_->layoutAttributesForElementsInRect(bounds());
    std::map<ElementKey, std::shared_ptr<UICollectionViewLayoutAttributes>> wanted;
    for (const auto& attributes : elements) {
        if (!attributes) continue;
        const auto category = attributes->representedElementCategory();
        if (category == UICollectionElementCategoryCell && !validIndexPath(attributes->indexPath())) continue;
        wanted.emplace(ElementKey{category, elementKindOf(*attributes), attributes->indexPath()}, attributes);
    }
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        const ElementKey key = it->first;
        auto view = it->second;
        it = visible_.erase(it);
        enqueue(key, view);
    }
    auto d = delegate();
    for (const auto& [key, attributes] : wanted) {
        const auto& [category, kind, indexPath] = key;
        auto found = visible_.find(key);
        if (found != visible_.end()) {
            found->second->platformApplyLayoutAttributes(attributes);
            continue;
        }
        auto view = makeView(attributes);
        view->platformApplyLayoutAttributes(attributes);
        auto cell = category == UICollectionElementCategoryCell ? std::static_pointer_cast<UICollectionViewCell>(view)
                                                                : nullptr;
        if (cell && cell->isSelected() != static_cast<bool>(selected_.count(indexPath)))
            cell->setSelected(selected_.count(indexPath) > 0);
        if (d) {
            if (cell)
                d->willDisplayCell(*this, *cell, indexPath);
            else if (category == UICollectionElementCategorySupplementaryView)
                d->willDisplaySupplementaryView(*this, *view, kind, indexPath);
        }
        if (view->superview().get() != this) insertElementView(view);
        visible_[key] = view;
        elementViews_.insert(view.get());
    }
    lastBounds_ = bounds();
    needsTile_ = false;
}

void UICollectionView::insertElementView(const std::shared_ptr<UICollectionReusableView>& view) {
    const NSInteger zIndex = view->platformZIndex();
    const auto& subviews = this->subviews();
    // The index the view goes above: the last element view of the run from
    // the back whose zIndex is not higher, else the background view.
    std::optional<std::size_t> above;
    bool seenElement = false;
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        const auto* sub = subviews[i].get();
        if (sub == backgroundView_.get()) {
            above = i;
            continue;
        }
        if (elementViews_.count(sub)) {
            if (static_cast<const UICollectionReusableView*>(sub)->platformZIndex() > zIndex) break;
            above = i;
            seenElement = true;
            continue;
        }
        // A view of the app's: one above element views ends the run.
        if (seenElement) break;
    }
    insertSubview(view, above ? *above + 1 : 0);
}

// Visible views.

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(NSIndexPath indexPath) const {
    ensureTiled();
    auto it = visible_.find(ElementKey{UICollectionElementCategoryCell, kCellKind, indexPath});
    return it == visible_.end() ? nullptr : std::static_pointer_cast<UICollectionViewCell>(it->second);
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const {
    ensureTiled();
    std::vector<std::shared_ptr<UICollectionViewCell>> result;
    for (const auto& [key, view] : visible_)
        if (std::get<0>(key) == UICollectionElementCategoryCell)
            result.push_back(std::static_pointer_cast<UICollectionViewCell>(view));
    return result;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const {
    ensureTiled();
    std::vector<NSIndexPath> result;
    for (const auto& [key, view] : visible_)
        if (std::get<0>(key) == UICollectionElementCategoryCell) result.push_back(std::get<2>(key));
    return result;
}

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell& cell) const {
    for (const auto& [key, view] : visible_)
        if (view.get() == &cell) return std::get<2>(key);
    return std::nullopt;
}

std::shared_ptr<UICollectionReusableView> UICollectionView::supplementaryViewForElementKind(
    const std::string& kind, NSIndexPath indexPath) const {
    ensureTiled();
    auto it = visible_.find(ElementKey{UICollectionElementCategorySupplementaryView, kind, indexPath});
    return it == visible_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UICollectionReusableView>> UICollectionView::visibleSupplementaryViewsOfKind(
    const std::string& kind) const {
    ensureTiled();
    std::vector<std::shared_ptr<UICollectionReusableView>> result;
    for (const auto& [key, view] : visible_)
        if (std::get<0>(key) == UICollectionElementCategorySupplementaryView && std::get<1>(key) == kind)
            result.push_back(view);
    return result;
}

std::vector<NSIndexPath> UICollectionView::indexPathsForVisibleSupplementaryElementsOfKind(
    const std::string& kind) const {
    ensureTiled();
    std::vector<NSIndexPath> result;
    for (const auto& [key, view] : visible_)
        if (std::get<0>(key) == UICollectionElementCategorySupplementaryView && std::get<1>(key) == kind)
            result.push_back(std::get<2>(key));
    return result;
}

std::vector<std::shared_ptr<UICollectionReusableView>> UICollectionView::platformVisibleDecorationViewsOfKind(
    const std::string& kind) const {
    ensureTiled();
    std::vector<std::shared_ptr<UICollectionReusableView>> result;
    for (const auto& [key, view] : visible_)
        if (std::get<0>(key) == UICollectionElementCategoryDecorationView && std::get<1>(key) == kind)
            result.push_back(view);
    return result;
}

void UICollectionView::scrollToItemAtIndexPath(NSIndexPath indexPath, UICollectionViewScrollPosition position,
                                               bool animated) {
    auto attributes = validIndexPath(indexPath) ? layoutAttributesForItemAtIndexPath(indexPath) : nullptr;
    if (!attributes) throw std::out_of_range("attempt to scroll to invalid index path: " + indexPath.description());
    const CGRect item = attributes->frame();
    const UIEdgeInsets inset = contentInset();
    const CGSize size = bounds().size;
    const CGFloat visibleWidth = size.width - inset.left - inset.right;
    const CGFloat visibleHeight = size.height - inset.top - inset.bottom;
    CGPoint target = contentOffset();
    if (position & UICollectionViewScrollPositionTop)
        target.y = item.origin.y - inset.top;
    else if (position & UICollectionViewScrollPositionCenteredVertically)
        target.y = CGRectGetMidY(item) - visibleHeight / 2 - inset.top;
    else if (position & UICollectionViewScrollPositionBottom)
        target.y = CGRectGetMaxY(item) - size.height + inset.bottom;
    if (position & UICollectionViewScrollPositionLeft)
        target.x = item.origin.x - inset.left;
    else if (position & UICollectionViewScrollPositionCenteredHorizontally)
        target.x = CGRectGetMidX(item) - visibleWidth / 2 - inset.left;
    else if (position & UICollectionViewScrollPositionRight)
        target.x = CGRectGetMaxX(item) - size.width + inset.right;
    if (position == UICollectionViewScrollPositionNone) {
        scrollRectToVisible(item, animated);
        return;
    }
    target = clampedContentOffset(target);
    if (target != contentOffset()) setContentOffset(target, animated);
}

// Updates.

void UICollectionView::reloadData() {
    clearVisible();
    selected_.clear();
    touchedItem_.reset();
    loadCounts();
    if (layout_) layout_->invalidateLayout();
    needsTile_ = true;
    tile();
}

UICollectionView::Update& UICollectionView::currentUpdate() {
    ensureLoaded();
    if (!update_) {
        update_ = std::make_unique<Update>();
        update_->oldCounts = counts_;
    }
    return *update_;
}

void UICollectionView::beginUpdates() {
    currentUpdate();
    ++updateDepth_;
}

void UICollectionView::endUpdates() {
    if (updateDepth_ == 0) return;
    if (--updateDepth_ > 0) return;
    auto update = std::move(update_);
    applyUpdate(*update);
}

void UICollectionView::performBatchUpdates(const std::function<void()>& updates,
                                           std::function<void(bool finished)> completion) {
    beginUpdates();
    try {
        if (updates) updates();
    } catch (...) {
        if (--updateDepth_ == 0) update_.reset();
        throw;
    }
    endUpdates();
    if (completion)
        dispatch_async(dispatch_get_main_queue(), [completion = std::move(completion)] { completion(true); });
}

void UICollectionView::insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    beginUpdates();
    update_->insertedRows.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

void UICollectionView::deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    beginUpdates();
    update_->deletedRows.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

void UICollectionView::reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths) {
    beginUpdates();
    update_->reloadedRows.insert(indexPaths.begin(), indexPaths.end());
    endUpdates();
}

void UICollectionView::moveItemAtIndexPath(NSIndexPath from, NSIndexPath to) {
    beginUpdates();
    update_->moves.emplace_back(from, to);
    endUpdates();
}

void UICollectionView::insertSections(const std::set<NSInteger>& sections) {
    beginUpdates();
    update_->insertedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UICollectionView::deleteSections(const std::set<NSInteger>& sections) {
    beginUpdates();
    update_->deletedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UICollectionView::reloadSections(const std::set<NSInteger>& sections) {
    beginUpdates();
    update_->reloadedSections.insert(sections.begin(), sections.end());
    endUpdates();
}

void UICollectionView::applyUpdate(Update& u) {
    auto ds = dataSource();
    if (!ds) return;
    const NSInteger sections = std::max<NSInteger>(0, ds->numberOfSectionsInCollectionView(*this));
    std::vector<NSInteger> newCounts(sections);
    for (NSInteger s = 0; s < sections; ++s)
        newCounts[s] = std::max<NSInteger>(0, ds->numberOfItemsInSection(*this, s));
    u.validate(newCounts, "item", "collection view");
    counts_ = std::move(newCounts);

    // Cells and the selection follow their items; supplementary and
    // decoration views are asked for again.
    auto views = std::move(visible_);
    visible_.clear();
    for (const auto& [key, view] : views) {
        const auto& [category, kind, indexPath] = key;
        std::optional<NSIndexPath> to;
        if (category == UICollectionElementCategoryCell && !u.reloadedRows.count(indexPath)) to = u.map(indexPath);
        const ElementKey moved{category, kind, to.value_or(indexPath)};
        if (to && !visible_.count(moved))
            visible_[moved] = view;
        else
            enqueue(key, view);
    }
    std::set<NSIndexPath> selected;
    for (const auto& indexPath : selected_)
        if (auto to = u.map(indexPath)) selected.insert(*to);
    selected_ = std::move(selected);
    touchedItem_.reset();
    if (layout_) layout_->invalidateLayout();
    tile();
}

// Selection.

void UICollectionView::setAllowsMultipleSelection(bool allows) {
    allowsMultipleSelection_ = allows;
}

void UICollectionView::selectAt(NSIndexPath indexPath, bool notify) {
    selected_.insert(indexPath);
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(true);
    if (notify)
        if (auto d = delegate()) d->didSelectItemAtIndexPath(*this, indexPath);
}

void UICollectionView::deselectAt(NSIndexPath indexPath, bool notify) {
    if (!selected_.erase(indexPath)) return;
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setSelected(false);
    if (notify)
        if (auto d = delegate()) d->didDeselectItemAtIndexPath(*this, indexPath);
}

void UICollectionView::selectItemAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated,
                                             UICollectionViewScrollPosition position) {
    ensureLoaded();
    if (indexPath && !validIndexPath(*indexPath))
        throw std::out_of_range("attempt to select invalid index path: " + indexPath->description());
    if (!allowsMultipleSelection_ || !indexPath) {
        auto old = selected_;
        for (const auto& ip : old)
            if (ip != indexPath) deselectAt(ip, false);
    }
    if (!indexPath) return;
    selectAt(*indexPath, false);
    if (position != UICollectionViewScrollPositionNone) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void UICollectionView::deselectItemAtIndexPath(NSIndexPath indexPath, bool) {
    deselectAt(indexPath, false);
}

void UICollectionView::platformTouchDownOnItem(NSIndexPath indexPath) {
    ensureTiled();
    touchedItem_.reset();
    if (!validIndexPath(indexPath) || !allowsSelection_) return;
    auto d = delegate();
    if (d && !d->shouldHighlightItemAtIndexPath(*this, indexPath)) return;
    touchedItem_ = indexPath;
    if (auto cell = cellForItemAtIndexPath(indexPath)) cell->setHighlighted(true);
    if (d) d->didHighlightItemAtIndexPath(*this, indexPath);
}

bool UICollectionView::platformTouchUp() {
    if (!touchedItem_) return false;
    const NSIndexPath item = *touchedItem_;
    touchedItem_.reset();
    auto d = delegate();
    if (auto cell = cellForItemAtIndexPath(item)) cell->setHighlighted(false);
    if (d) d->didUnhighlightItemAtIndexPath(*this, item);
    if (allowsMultipleSelection_ && selected_.count(item)) {
        if (!d || d->shouldDeselectItemAtIndexPath(*this, item)) deselectAt(item, true);
        return false;
    }
    if (d && !d->shouldSelectItemAtIndexPath(*this, item)) return false;
    if (!allowsMultipleSelection_) {
        auto old = selected_;
        for (const auto& ip : old)
            if (ip != item) deselectAt(ip, true);
    }
    selectAt(item, true);
    return true;
}

void UICollectionView::platformTouchCancel() {
    if (!touchedItem_) return;
    const NSIndexPath item = *touchedItem_;
    touchedItem_.reset();
    if (auto cell = cellForItemAtIndexPath(item)) cell->setHighlighted(false);
    if (auto d = delegate()) d->didUnhighlightItemAtIndexPath(*this, item);
}

void UICollectionView::touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>&) {
    if (touches.empty()) return;
    const auto self = this->self<UIView>();
    if (auto item = indexPathForItemAtPoint(touches.front()->locationInView(self))) platformTouchDownOnItem(*item);
}

void UICollectionView::touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>&) {
    if (!touchedItem_) return;
    const auto self = this->self<UIView>();
    const auto item = touches.empty() ? std::nullopt : indexPathForItemAtPoint(touches.front()->locationInView(self));
    if (item == touchedItem_) {
        platformTouchUp();
    } else {
        platformTouchCancel();
    }
}

void UICollectionView::touchesCancelled(const Touches&, const std::shared_ptr<UIEvent>&) {
    platformTouchCancel();
}

bool UICollectionView::platformTapItemAtIndexPath(NSIndexPath indexPath) {
    platformTouchDownOnItem(indexPath);
    return platformTouchUp();
}
