#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/PlatformListUpdate.h"
#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UICollectionViewCell.h"
#include "Platform/UIKit/UICollectionViewLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIScrollView.h"

class UICollectionView;

using UICollectionViewScrollPosition = unsigned long;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionNone = 0;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionTop = 1 << 0;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionCenteredVertically = 1 << 1;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionBottom = 1 << 2;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionLeft = 1 << 3;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionCenteredHorizontally = 1 << 4;
inline constexpr UICollectionViewScrollPosition UICollectionViewScrollPositionRight = 1 << 5;

// Where a collection view gets its items. numberOfItemsInSection and
// cellForItemAtIndexPath are required; a data source whose layout shows
// supplementary views answers viewForSupplementaryElementOfKind with a view
// dequeued from the collection view.
class UICollectionViewDataSource {
public:
    virtual ~UICollectionViewDataSource() = default;
    virtual NSInteger numberOfSectionsInCollectionView(UICollectionView&) { return 1; }
    virtual NSInteger numberOfItemsInSection(UICollectionView& collectionView, NSInteger section) = 0;
    virtual std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                         NSIndexPath indexPath) = 0;
    virtual std::shared_ptr<UICollectionReusableView> viewForSupplementaryElementOfKind(UICollectionView&,
                                                                                        const std::string& /*kind*/,
                                                                                        NSIndexPath) {
        return nullptr;
    }
};

// What a collection view tells and asks its delegate; every method is
// optional.
class UICollectionViewDelegate : public UIScrollViewDelegate {
public:
    virtual bool shouldHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) { return true; }
    virtual void didHighlightItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    virtual void didUnhighlightItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    virtual bool shouldSelectItemAtIndexPath(UICollectionView&, NSIndexPath) { return true; }
    virtual bool shouldDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) { return true; }
    virtual void didSelectItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    virtual void didDeselectItemAtIndexPath(UICollectionView&, NSIndexPath) {}
    virtual void willDisplayCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) {}
    virtual void didEndDisplayingCell(UICollectionView&, UICollectionViewCell&, NSIndexPath) {}
    virtual void willDisplaySupplementaryView(UICollectionView&, UICollectionReusableView&, const std::string& /*kind*/,
                                              NSIndexPath) {}
    virtual void didEndDisplayingSupplementaryView(UICollectionView&, UICollectionReusableView&,
                                                   const std::string& /*kind*/, NSIndexPath) {}
};

// A scrolling view of sections of items placed by a layout object.
//
// Counts are read from the data source on first use, on reloadData and at
// the end of every update. On every layout pass and every change of the
// offset the collection view asks the layout (prepared when invalidated) for
// its content size and for the attributes of the elements in its bounds;
// only those elements have views. Views that left the bounds go back to the
// reuse pool of their identifier (didEndDisplaying…); elements that came in
// get a view from the data source (cells, supplementary views, which it
// dequeues here) or from the layout's registered class (decoration views),
// then willDisplay…. Every visible view takes its current attributes.
//
// A view that comes in is placed among the subviews by its attributes'
// zIndex, as on the device: above the element views (counted from the back)
// whose zIndex is not higher, and below the first view the app placed above
// them (a view it brought to front stays in front of cells added later at a
// lower or equal zIndex); without such element views, at the back (in front
// of the background view).
//
// Updates: insert/delete/reload/move of items and sections inside
// performBatchUpdates form one update (outside it, each call is an update of
// its own). At its end the collection view asks the data source for the new
// counts and checks them against the old ones and the changes, as UIKit
// does: a mismatch throws std::logic_error ("Invalid update: invalid number
// of items in section 0. …"). Views and the selection follow their items;
// the layout is invalidated. Animations are not run; the completion runs on
// the next turn of the main queue with finished = true.
class UICollectionView : public UIScrollView {
public:
    // Sizes its own content: seen by its frame by the constraints inside it.
    bool platformContentSizeFollowsConstraints() const override { return false; }
    using CellFactory = std::function<std::shared_ptr<UICollectionViewCell>(CGRect frame)>;
    using SupplementaryViewFactory = std::function<std::shared_ptr<UICollectionReusableView>(CGRect frame)>;

    UICollectionView(CGRect frame, std::shared_ptr<UICollectionViewLayout> layout);
    ~UICollectionView() override;
    static std::shared_ptr<UICollectionView> initWithFrame(CGRect frame,
                                                           const std::shared_ptr<UICollectionViewLayout>& layout);

    const std::shared_ptr<UICollectionViewLayout>& collectionViewLayout() const { return layout_; }
    // Animations are not run.
    void setCollectionViewLayout(std::shared_ptr<UICollectionViewLayout> layout, bool animated = false);

    std::shared_ptr<UICollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<UICollectionViewDataSource>& dataSource);
    std::shared_ptr<UICollectionViewDelegate> delegate() const { return collectionDelegate_.lock(); }
    // Held weakly; also the scroll view's delegate.
    void setDelegate(const std::shared_ptr<UICollectionViewDelegate>& delegate);

    const std::shared_ptr<UIView>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<UIView> view);

    // Reuse.
    void registerClass(CellFactory factory, const std::string& identifier);
    void registerClass(SupplementaryViewFactory factory, const std::string& elementKind, const std::string& identifier);
    template <typename Cell>
    void registerClass(const std::string& identifier) {
        registerClass(CellFactory([](CGRect frame) { return std::make_shared<Cell>(frame); }), identifier);
    }
    template <typename View>
    void registerClass(const std::string& elementKind, const std::string& identifier) {
        registerClass(SupplementaryViewFactory([](CGRect frame) { return std::make_shared<View>(frame); }), elementKind,
                      identifier);
    }
    // A pooled view (after prepareForReuse) or a new one of the registered
    // class, placed at the element's attributes. Throws std::logic_error when
    // nothing is registered for the identifier (and kind).
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& identifier,
                                                                                 NSIndexPath indexPath);
    std::shared_ptr<UICollectionReusableView> dequeueReusableSupplementaryViewOfKind(const std::string& elementKind,
                                                                                     const std::string& identifier,
                                                                                     NSIndexPath indexPath);

    // Counts as of the last reload or update.
    NSInteger numberOfSections() const;
    NSInteger numberOfItemsInSection(NSInteger section) const;

    void reloadData();
    // changes may be empty; completion may be empty.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool finished)> completion = {});
    void insertItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void deleteItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void reloadItemsAtIndexPaths(const std::vector<NSIndexPath>& indexPaths);
    void moveItemAtIndexPath(NSIndexPath from, NSIndexPath to);
    void insertSections(const std::set<NSInteger>& sections);
    void deleteSections(const std::set<NSInteger>& sections);
    void reloadSections(const std::set<NSInteger>& sections);

    // The layout's answers (prepared first).
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(NSIndexPath indexPath) const;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryElementOfKind(
        const std::string& kind, NSIndexPath indexPath) const;
    // The item whose frame contains the point (content coordinates).
    std::optional<NSIndexPath> indexPathForItemAtPoint(CGPoint point) const;

    // Visible views (laid out first), in index-path order.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(NSIndexPath indexPath) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    std::vector<NSIndexPath> indexPathsForVisibleItems() const;
    std::optional<NSIndexPath> indexPathForCell(const UICollectionViewCell& cell) const;
    std::shared_ptr<UICollectionReusableView> supplementaryViewForElementKind(const std::string& kind,
                                                                              NSIndexPath indexPath) const;
    std::vector<std::shared_ptr<UICollectionReusableView>> visibleSupplementaryViewsOfKind(
        const std::string& kind) const;
    std::vector<NSIndexPath> indexPathsForVisibleSupplementaryElementsOfKind(const std::string& kind) const;
    // The decoration views on screen (for tests), in element order.
    std::vector<std::shared_ptr<UICollectionReusableView>> platformVisibleDecorationViewsOfKind(
        const std::string& kind) const;

    void scrollToItemAtIndexPath(NSIndexPath indexPath, UICollectionViewScrollPosition position, bool animated);

    // Selection.
    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows) { allowsSelection_ = allows; }
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);
    std::vector<NSIndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }
    // Programmatic: no delegate calls. Single selection drops the previous
    // one; a null index path clears the selection.
    void selectItemAtIndexPath(std::optional<NSIndexPath> indexPath, bool animated,
                               UICollectionViewScrollPosition position);
    void deselectItemAtIndexPath(NSIndexPath indexPath, bool animated);

    // A finger tapping an item, with the delegate's say at each step:
    // shouldHighlight (no: nothing happens), didHighlight; on lifting
    // didUnhighlight, then for a selected item with multiple selection
    // shouldDeselect, didDeselect; otherwise shouldSelect, the previous
    // selection dropped (didDeselect each), didSelect. Answers whether an
    // item was selected.
    bool platformTapItemAtIndexPath(NSIndexPath indexPath);
    void platformTouchDownOnItem(NSIndexPath indexPath);
    bool platformTouchUp();
    // A touch that will not select after all: unhighlights, selects nothing.
    void platformTouchCancel();
    // A finger on an item, as UITableView's rows: highlighted on touch down,
    // selected when lifted inside the item, not when lifted outside or
    // cancelled.
    void touchesBegan(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesEnded(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;
    void touchesCancelled(const Touches& touches, const std::shared_ptr<UIEvent>& event) override;

    void layoutSubviews() override;

protected:
    void contentOffsetWillChange(CGPoint newOffset) override;
    void contentOffsetDidChange() override;
    CGPoint targetContentOffsetForDrag(CGPoint proposedContentOffset, CGPoint velocity) override;

private:
    // An element: category, kind ("" for cells), index path.
    using ElementKey = std::tuple<UICollectionElementCategory, std::string, NSIndexPath>;
    struct PoolKey {
        UICollectionElementCategory category;
        std::string kind;
        std::string identifier;
        friend auto operator<=>(const PoolKey&, const PoolKey&) = default;
    };
    using Update = PlatformListUpdate;

    void attachLayout() const;
    void ensureLoaded() const;
    void ensureTiled() const;
    void loadCounts();
    void prepareLayout();
    void tile();
    // Adds an element's view among the subviews in its attributes' z order.
    void insertElementView(const std::shared_ptr<UICollectionReusableView>& view);
    void enqueue(const ElementKey& key, const std::shared_ptr<UICollectionReusableView>& view);
    std::shared_ptr<UICollectionReusableView> makeView(
        const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes);
    std::shared_ptr<UICollectionReusableView> dequeue(const PoolKey& key, NSIndexPath indexPath);
    void clearVisible();
    Update& currentUpdate();
    void beginUpdates();
    void endUpdates();
    void applyUpdate(Update& update);
    bool validIndexPath(NSIndexPath indexPath) const;
    void selectAt(NSIndexPath indexPath, bool notify);
    void deselectAt(NSIndexPath indexPath, bool notify);

    std::shared_ptr<UICollectionViewLayout> layout_;
    std::weak_ptr<UICollectionViewDataSource> dataSource_;
    std::weak_ptr<UICollectionViewDelegate> collectionDelegate_;
    std::shared_ptr<UIView> backgroundView_;

    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::pair<std::string, std::string>, SupplementaryViewFactory> supplementaryFactories_;
    std::map<PoolKey, std::vector<std::shared_ptr<UICollectionReusableView>>> pool_;

    bool loaded_ = false;
    bool tiling_ = false;
    bool needsTile_ = true;
    CGRect lastBounds_{};
    std::vector<NSInteger> counts_;
    std::map<ElementKey, std::shared_ptr<UICollectionReusableView>> visible_;
    // The views of visible_, to tell them from the app's subviews.
    std::unordered_set<const UIView*> elementViews_;
    // The attributes of the element whose view is being made (dequeue places
    // the view there).
    std::shared_ptr<UICollectionViewLayoutAttributes> pendingAttributes_;
    std::set<NSIndexPath> selected_;
    std::optional<NSIndexPath> touchedItem_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    int updateDepth_ = 0;
    std::unique_ptr<Update> update_;
};
