#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/PassKey.h"
#include "Platform/UIKit/UICollectionView.h"

class UIButton;
class UILabel;
class UIPanGestureRecognizer;
class ZUNPickedItemView;

// The owner of a strip's list. The strip owns no list: it asks here and
// reports taps; the owner changes its list first and then tells the strip
// (appendItem, discardItemAtIndex, reload).
class ZUNPickedItemViewDelegate {
public:
    virtual ~ZUNPickedItemViewDelegate() = default;
    // Fill the item view for the item (on every hand-out of a cell).
    virtual void pickedItemViewSetupItemAtIndex(ZUNPickedItemView& view, long index,
                                                const std::shared_ptr<UIView>& itemView) = 0;
    virtual void pickedItemViewDidSelectItemAtIndex(ZUNPickedItemView& view, long index) = 0;
    // The delete button of the item was tapped; the strip ignores the answer.
    virtual bool pickedItemViewWillDiscardItemAtIndex(ZUNPickedItemView& view, long index) = 0;
    virtual void pickedItemViewDidTouchDone(ZUNPickedItemView& view) = 0;
    virtual long numberOfItemsInPickedItemView(ZUNPickedItemView& view) = 0;
};

// One item of the strip: the item view (made once per cell), a pressed mask
// and the delete button ("hero_close") near its top-right corner.
class ZUNPickedItemCollectionViewCell : public UICollectionViewCell {
public:
    explicit ZUNPickedItemCollectionViewCell(CGRect frame = CGRectZero);
    const std::shared_ptr<UIView>& view() const { return view_; }
    void setView(std::shared_ptr<UIView> view, CGSize size, CGPoint offset = CGPointZero);
    std::function<void()> deleteBlock;
    const std::shared_ptr<UIButton>& deleteButton() const { return deleteButton_; }
    void setHighlighted(bool highlighted) override;
    void setSelected(bool selected) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<UIView> view_;
    std::shared_ptr<UIView> highlightedView_;
    std::shared_ptr<UIButton> deleteButton_;
    CGSize size_ = CGSizeZero;
    CGPoint offset_ = CGPointZero;
};

// A horizontal, scrolling strip of picked items with delete buttons, an empty
// title while it has none and a done button "完成 %lu" (enabled with items).
// Main thread.
class ZUNPickedItemView : public UIView, public UICollectionViewDataSource, public UICollectionViewDelegate {
public:
    using ItemFactory = std::function<std::shared_ptr<UIView>()>;

    static std::shared_ptr<ZUNPickedItemView> initWithFrame(CGRect frame, ItemFactory itemClass);
    ZUNPickedItemView(PassKey<ZUNPickedItemView>, CGRect frame, ItemFactory itemClass);
    ~ZUNPickedItemView() override;

    std::weak_ptr<ZUNPickedItemViewDelegate> delegate;
    CGSize itemSize() const { return itemSize_; }
    void setItemSize(CGSize size);
    void setItemTopInset(CGFloat inset);
    void setItemRightInset(CGFloat inset);
    CGFloat itemRightInset() const { return itemRightInset_; }
    const std::optional<std::string>& emptyTitle() const { return emptyTitle_; }
    void setEmptyTitle(std::optional<std::string> title);
    void setShowDoneButton(bool show);
    void setShowTopSeperatorLine(bool show);

    void reload();
    void reloadItemAtIndex(long index);
    // Every item on screen set up again through the delegate.
    void reloadVisibleItems();
    void appendItem();
    // After the owner appended count items: inserted without scrolling; the
    // intrinsic size follows.
    void appendItems(long count);
    void discardItemAtIndex(long index);
    // The item view of the item's cell when on screen.
    std::shared_ptr<UIView> viewForIndex(long index) const;
    // The item view's rectangle in the strip's coordinates: the left edge of
    // the item's cell, vertically centred on it, itemSize large.
    CGRect rectForItem(long index) const;
    std::shared_ptr<UIPanGestureRecognizer> scrollGesture() const;

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UIButton>& doneButton() const { return doneButton_; }
    const std::shared_ptr<UILabel>& emptyLabel() const { return emptyLabel_; }

    void layoutSubviews() override;
    CGSize intrinsicContentSize() const override;
    NSInteger numberOfItemsInSection(UICollectionView&, NSInteger) override;
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                 NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) override;

private:
    void build();
    void refreshDoneButtonAndEmptyLabel();
    void refreshFlowLayout();
    long itemCount();

    ItemFactory itemClass_;
    CGSize itemSize_;
    CGFloat itemTopInset_ = 0;
    CGFloat itemRightInset_;
    std::optional<std::string> emptyTitle_;
    bool showDoneButton_ = true;
    std::shared_ptr<UIView> separatorLine_;
    std::shared_ptr<UILabel> emptyLabel_;
    std::shared_ptr<UIView> containerView_;
    std::shared_ptr<UICollectionView> collectionView_;
    std::shared_ptr<UIButton> doneButton_;
};
