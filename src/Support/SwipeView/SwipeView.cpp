/*
 * Shows a data source's items as a horizontal strip in an inner scroll view, where the view at
 * content position p has its left edge at p × item width. Each scroll event arrives through the
 * scroll view's delegate calls, first loads and recycles item views, then derives the current item
 * from the offset. With wrapping, item i sits at positions i, n + i and 2n + i, and the offset is
 * shifted back to the middle copy once movement ends. The scroll view reports to this object only
 * after attachScrollView has run with a shared owner in place.
 */
#include "Support/SwipeView/SwipeView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/PlatformThreadCheck.h"

// The outer view clips while the scroll view does not. The delegate can't be set here, since no
// shared_ptr owns the object during construction; reloadData and willMoveToWindow do it later.
SwipeView::SwipeView(CGRect frame) : UIView(frame), scrollView_(std::make_shared<UIScrollView>(bounds())) {
    setClipsToBounds(true);
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setScrollsToTop(false);
    scrollView_->setClipsToBounds(false);
    addSubview(scrollView_);
}

SwipeView::~SwipeView() = default;

void SwipeView::attachScrollView() {
    // Not while the view is being made: it is not shared yet.
    if (attached_ || weak_from_this().expired()) return;
    attached_ = true;
    scrollView_->setDelegate(self<SwipeView>());
}

// The data source is held weakly, so the caller must keep it alive; once it is gone, the next load
// removes the item views.
void SwipeView::setDataSource(const std::shared_ptr<SwipeViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

void SwipeView::setPagingEnabled(bool enabled) {
    pagingEnabled_ = enabled;
    scrollView_->setPagingEnabled(enabled);
}

// Wrapping changes the number of copies and so each item's content position, hence the full
// reload.
void SwipeView::setWrapEnabled(bool enabled) {
    if (wrapEnabled_ == enabled) return;
    wrapEnabled_ = enabled;
    reloadData();
}

// The delegate is asked again on each call, several times per scroll event, so its answer should
// be cheap.
CGSize SwipeView::itemSize() const {
    if (auto delegate = delegate_.lock())
        if (auto size = delegate->swipeViewItemSize(const_cast<SwipeView&>(*this))) return *size;
    return bounds().size;
}

void SwipeView::reloadData() {
    ZUN_ASSERT_MAIN_THREAD();
    attachScrollView();
    for (auto& [position, view] : itemViews_) view->removeFromSuperview();
    itemViews_.clear();
    // The pool is emptied too, so a new data source never receives views made by the previous one.
    reusableViews_.clear();
    auto dataSource = dataSource_.lock();
    numberOfItems_ = dataSource ? std::max(0L, dataSource->numberOfItemsInSwipeView(*this)) : 0;
    // The current item survives a reload where possible: at index 4, shrinking to 3 items gives 2.
    currentItemIndex_ = numberOfItems_ > 0 ? std::clamp(currentItemIndex_, 0L, numberOfItems_ - 1) : 0;
    updateContentSize();
    const CGFloat width = itemSize().width;
    // With wrapping the row starts in the middle copy: 5 items, current 2 and width 100 give
    // position 7, offset 700.
    const long position = (wraps() ? numberOfItems_ : 0) + currentItemIndex_;
    scrollView_->setContentOffset(CGPointMake(position * width, 0));
    loadVisibleViews();
}

void SwipeView::updateContentSize() {
    const CGSize size = itemSize();
    laidOutItemSize_ = size;
    scrollView_->setContentSize(CGSizeMake(size.width * numberOfItems_ * copies(), size.height));
}

void SwipeView::layoutSubviews() {
    UIView::layoutSubviews();
    scrollView_->setFrame(bounds());
    const CGSize size = itemSize();
    // The offset is reset only when the item size changed, so a layout pass during a scroll does
    // not snap it back to an item.
    if (size.width != laidOutItemSize_.width || size.height != laidOutItemSize_.height) {
        updateContentSize();
        const long position = (wraps() ? numberOfItems_ : 0) + currentItemIndex_;
        scrollView_->setContentOffset(CGPointMake(position * size.width, 0));
        for (auto& [position, view] : itemViews_)
            view->setFrame(CGRectMake(position * size.width, 0, size.width, size.height));
    }
    loadVisibleViews();
}

void SwipeView::willMoveToWindow(UIWindow* newWindow) {
    UIView::willMoveToWindow(newWindow);
    attachScrollView();
}

void SwipeView::loadVisibleViews() {
    const CGSize size = itemSize();
    auto dataSource = dataSource_.lock();
    if (!dataSource || numberOfItems_ == 0 || size.width <= 0) {
        for (auto& [position, view] : itemViews_) view->removeFromSuperview();
        itemViews_.clear();
        return;
    }
    const CGFloat left = scrollView_->contentOffset().x;
    const long total = numberOfItems_ * copies();
    const long first = std::max(0L, static_cast<long>(std::floor(left / size.width)));
    // A neighbour that merely touches the right edge is left out. With items and bounds 100 wide,
    // offset 200 gives only position 2, offset 250 gives 2 and 3.
    const long last = std::min(total - 1, static_cast<long>(std::ceil((left + bounds().size.width) / size.width)) - 1);
    for (auto it = itemViews_.begin(); it != itemViews_.end();) {
        // max(first, last) keeps one position loaded even when the bounds have no width and last
        // falls below first. Recycling runs before loading, so views that just left can be reused
        // in the same pass.
        if (it->first < first || it->first > std::max(first, last)) {
            it->second->removeFromSuperview();
            reusableViews_.push_back(it->second);
            it = itemViews_.erase(it);
        } else {
            ++it;
        }
    }
    for (long position = first; position <= std::max(first, last) && position < total; ++position) {
        if (itemViews_.count(position)) continue;
        std::shared_ptr<UIView> reusing;
        if (!reusableViews_.empty()) {
            reusing = reusableViews_.back();
            reusableViews_.pop_back();
        }
        auto view = dataSource->swipeViewViewForItemAtIndex(*this, position % numberOfItems_, reusing);
        if (!view) view = std::make_shared<UIView>();
        view->setFrame(CGRectMake(position * size.width, 0, size.width, size.height));
        scrollView_->addSubview(view);
        itemViews_[position] = view;
    }
}

void SwipeView::updateCurrentItemIndex() {
    const CGFloat width = itemSize().width;
    if (numberOfItems_ == 0 || width <= 0) return;
    long position = std::lround(scrollView_->contentOffset().x / width);
    // The second modulo keeps negative positions in range: with 5 items, -1 becomes 4 and 7
    // becomes 2.
    long index = ((position % numberOfItems_) + numberOfItems_) % numberOfItems_;
    if (!wraps()) index = std::clamp(position, 0L, numberOfItems_ - 1);
    if (index == currentItemIndex_) return;
    currentItemIndex_ = index;
    if (auto delegate = delegate_.lock()) delegate->swipeViewCurrentItemIndexDidChange(*this);
}

// Shifts the offset by whole rows, which leaves the same items on screen: with 5 items of width
// 100, 1050 becomes 550.
void SwipeView::recentre() {
    if (!wraps()) return;
    const CGFloat span = itemSize().width * numberOfItems_;
    CGFloat x = scrollView_->contentOffset().x;
    if (x >= span && x < 2 * span) return;
    while (x < span) x += span;
    while (x >= 2 * span) x -= span;
    scrollView_->setContentOffset(CGPointMake(x, 0));
}

void SwipeView::scrollByNumberOfItems(long count, double duration) {
    ZUN_ASSERT_MAIN_THREAD();
    if (numberOfItems_ == 0) return;
    const CGFloat width = itemSize().width;
    // Counts from the nearest content position, not the item index, so a wrapping move can run on
    // into a neighbouring copy: position 9 plus 1 is 10, later recentred to 5, item 0.
    long target = std::lround(scrollView_->contentOffset().x / width) + count;
    if (!wraps()) target = std::clamp(target, 0L, numberOfItems_ - 1);
    const CGPoint offset = CGPointMake(target * width, 0);
    if (duration <= 0) {
        scrollView_->setContentOffset(offset);
        recentre();
        return;
    }
    // The completion runs later and must not keep the view alive, so it holds a weak reference.
    std::weak_ptr<SwipeView> weakSelf = self<SwipeView>();
    UIView::animateWithDuration(
        duration, [this, offset] { scrollView_->setContentOffset(offset); },
        [weakSelf](bool) {
            auto self = weakSelf.lock();
            if (!self) return;
            self->recentre();
            if (auto delegate = self->delegate_.lock()) delegate->swipeViewDidEndScrollingAnimation(*self);
        });
}

// Moves within one copy even when wrapping: from item 4 to item 0 goes back four items, not
// forward one.
void SwipeView::scrollToItemAtIndex(long index, double duration) {
    if (numberOfItems_ == 0) return;
    index = std::clamp(index, 0L, numberOfItems_ - 1);
    scrollByNumberOfItems(index - currentItemIndex_, duration);
}

std::vector<std::shared_ptr<UIView>> SwipeView::visibleItemViews() const {
    std::vector<std::shared_ptr<UIView>> views;
    for (const auto& [position, view] : itemViews_) views.push_back(view);
    return views;
}

std::shared_ptr<UIView> SwipeView::itemViewAtIndex(long index) const {
    for (const auto& [position, view] : itemViews_)
        if (numberOfItems_ > 0 && position % numberOfItems_ == index) return view;
    return nullptr;
}

// Views are loaded first, so a delegate told of a new index can already look up views for the new
// offset.
void SwipeView::scrollViewDidScroll(UIScrollView&) {
    loadVisibleViews();
    updateCurrentItemIndex();
}

void SwipeView::scrollViewWillBeginDragging(UIScrollView&) {
    if (auto delegate = delegate_.lock()) delegate->swipeViewWillBeginDragging(*this);
}

void SwipeView::scrollViewDidEndDragging(UIScrollView&, bool willDecelerate) {
    // While the row still decelerates, the shift waits for scrollViewDidEndDecelerating.
    if (!willDecelerate) recentre();
    if (auto delegate = delegate_.lock()) delegate->swipeViewDidEndDragging(*this, willDecelerate);
}

void SwipeView::scrollViewDidEndDecelerating(UIScrollView&) {
    recentre();
    if (auto delegate = delegate_.lock()) delegate->swipeViewDidEndDecelerating(*this);
}
