#pragma once
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/UIKit/UIScrollView.h"
#include "Platform/UIKit/UIView.h"

class SwipeView;

class SwipeViewDataSource {
public:
    virtual ~SwipeViewDataSource() = default;
    virtual long numberOfItemsInSwipeView(SwipeView& swipeView) = 0;
    // The view for an item; reusingView is a view that left the screen (or
    // none) and may be returned filled anew.
    virtual std::shared_ptr<UIView> swipeViewViewForItemAtIndex(SwipeView& swipeView, long index,
                                                                std::shared_ptr<UIView> reusingView) = 0;
};

// Every callback is optional and does nothing by default.
class SwipeViewDelegate {
public:
    virtual ~SwipeViewDelegate() = default;
    // The size of one item; none: the swipe view's bounds size.
    virtual std::optional<CGSize> swipeViewItemSize(SwipeView&) { return std::nullopt; }
    virtual void swipeViewCurrentItemIndexDidChange(SwipeView&) {}
    virtual void swipeViewWillBeginDragging(SwipeView&) {}
    virtual void swipeViewDidEndDragging(SwipeView&, bool /*willDecelerate*/) {}
    virtual void swipeViewDidEndDecelerating(SwipeView&) {}
    virtual void swipeViewDidEndScrollingAnimation(SwipeView&) {}
};

// A horizontally scrolling row of item views from a data source, optionally
// one item per page and optionally wrapping (after the last item comes the
// first). Only the items on screen have views; views that leave the screen
// are handed back to the data source for reuse.
//
// Wrapping keeps three copies of the row as scrollable content and moves the
// offset back into the middle copy whenever scrolling comes to rest, so the
// row never ends. Wrapping needs at least two items.
//
// Main thread only.
class SwipeView : public UIView, public UIScrollViewDelegate {
public:
    explicit SwipeView(CGRect frame = CGRectZero);
    ~SwipeView() override;

    void setDataSource(const std::shared_ptr<SwipeViewDataSource>& dataSource);
    void setDelegate(const std::shared_ptr<SwipeViewDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<SwipeViewDelegate> delegate() const { return delegate_.lock(); }

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled);
    bool isWrapEnabled() const { return wrapEnabled_; }
    void setWrapEnabled(bool enabled);

    // Asks the data source again for the count and the visible views.
    void reloadData();
    long numberOfItems() const { return numberOfItems_; }
    CGSize itemSize() const;
    // The item at the leading edge (0 without items).
    long currentItemIndex() const { return currentItemIndex_; }
    // Moves by count items (negative: back), animated over duration seconds
    // (0: at once). Without wrapping the move stops at the first or last item.
    void scrollByNumberOfItems(long count, double duration);
    void scrollToItemAtIndex(long index, double duration);
    // The views on screen, by item index.
    std::vector<std::shared_ptr<UIView>> visibleItemViews() const;
    std::shared_ptr<UIView> itemViewAtIndex(long index) const;

    const std::shared_ptr<UIScrollView>& scrollView() const { return scrollView_; }

    void layoutSubviews() override;
    void willMoveToWindow(UIWindow* newWindow) override;

    void scrollViewDidScroll(UIScrollView& scrollView) override;
    void scrollViewWillBeginDragging(UIScrollView& scrollView) override;
    void scrollViewDidEndDragging(UIScrollView& scrollView, bool willDecelerate) override;
    void scrollViewDidEndDecelerating(UIScrollView& scrollView) override;

private:
    bool wraps() const { return wrapEnabled_ && numberOfItems_ > 1; }
    long copies() const { return wraps() ? 3 : 1; }
    void attachScrollView();
    void updateContentSize();
    void loadVisibleViews();
    void updateCurrentItemIndex();
    void recentre();

    std::shared_ptr<UIScrollView> scrollView_;
    std::weak_ptr<SwipeViewDataSource> dataSource_;
    std::weak_ptr<SwipeViewDelegate> delegate_;
    bool pagingEnabled_ = false;
    bool wrapEnabled_ = false;
    long numberOfItems_ = 0;
    long currentItemIndex_ = 0;
    CGSize laidOutItemSize_ = CGSizeZero;
    bool attached_ = false;
    // Content position (0 … copies × count − 1) to its view.
    std::map<long, std::shared_ptr<UIView>> itemViews_;
    std::vector<std::shared_ptr<UIView>> reusableViews_;
};
