#include "Sections/Shared/PhotoPicking/View/ZUNPickedItemView.h"

#include <algorithm>

#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIButton.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UILabel.h"

namespace {
const char* const kPickedItemCellIdentifier = "ZUNPickedItemCollectionViewCell";
}

ZUNPickedItemCollectionViewCell::ZUNPickedItemCollectionViewCell(CGRect frame) : UICollectionViewCell(frame) {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    highlightedView_ = std::make_shared<UIView>(CGRectZero);
    highlightedView_->setBackgroundColor(sheet->colorOfHighlightedMaskOnLightBackground());
    highlightedView_->setHidden(true);
    contentView()->addSubview(highlightedView_);
    deleteButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    if (auto close = UIImage::imageNamed("hero_close")) {
        const CGFloat icon = sheet->pickedItemViewDeleteButtonIconSize();
        deleteButton_->setImage(scaledToSize(*close, CGSizeMake(icon, icon)), UIControlStateNormal);
    }
    deleteButton_->addTarget(
        nullptr,
        [this](const std::shared_ptr<UIControl>&) {
            if (deleteBlock) deleteBlock();
        },
        UIControlEventTouchUpInside);
    contentView()->addSubview(deleteButton_);
}

void ZUNPickedItemCollectionViewCell::setView(std::shared_ptr<UIView> view, CGSize size, CGPoint offset) {
    if (view_) view_->removeFromSuperview();
    view_ = std::move(view);
    size_ = size;
    offset_ = offset;
    if (view_) contentView()->insertSubviewBelowSubview(view_, highlightedView_);
    setNeedsLayout();
    layoutIfNeeded();
}

void ZUNPickedItemCollectionViewCell::layoutSubviews() {
    UICollectionViewCell::layoutSubviews();
    const CGRect bounds = contentView()->bounds();
    const CGRect item =
        CGRectMake(offset_.x, (bounds.size.height - size_.height) / 2 + offset_.y, size_.width, size_.height);
    if (view_) view_->setFrame(item);
    highlightedView_->setFrame(item);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat side = sheet->pickedItemViewDeleteButtonSize();
    const CGPoint centre = CGPointMake(CGRectGetMaxX(item) + sheet->pickedItemViewDeleteButtonOffset().x,
                                       CGRectGetMinY(item) + sheet->pickedItemViewDeleteButtonOffset().y);
    deleteButton_->setFrame(CGRectMake(centre.x - side / 2, centre.y - side / 2, side, side));
}

void ZUNPickedItemCollectionViewCell::setHighlighted(bool highlighted) {
    UICollectionViewCell::setHighlighted(highlighted);
    highlightedView_->setHidden(!highlighted);
}

void ZUNPickedItemCollectionViewCell::setSelected(bool selected) {
    UICollectionViewCell::setSelected(selected);
    highlightedView_->setHidden(!selected);
}

std::shared_ptr<ZUNPickedItemView> ZUNPickedItemView::initWithFrame(CGRect frame, ItemFactory itemClass) {
    auto strip = std::make_shared<ZUNPickedItemView>(PassKey<ZUNPickedItemView>(), frame, std::move(itemClass));
    strip->build();
    return strip;
}

ZUNPickedItemView::ZUNPickedItemView(PassKey<ZUNPickedItemView>, CGRect frame, ItemFactory itemClass)
    : UIView(frame),
      itemClass_(std::move(itemClass)),
      itemSize_(CGSizeMake(ZUNStyleSheet::scaledLength(80), ZUNStyleSheet::scaledLength(80))),
      itemRightInset_(ZUNStyleSheet::currentStyleSheet()->lengthOfHorizontalSpacing2()) {}

ZUNPickedItemView::~ZUNPickedItemView() {
    if (collectionView_) {
        collectionView_->setDataSource(nullptr);
        collectionView_->setDelegate(std::shared_ptr<UICollectionViewDelegate>());
    }
}

void ZUNPickedItemView::build() {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    setBackgroundColor(sheet->pickedItemViewBackgroundColor());
    separatorLine_ = std::make_shared<UIView>(CGRectZero);
    separatorLine_->setBackgroundColor(sheet->colorOfSeperatorOnLightBackground());
    addSubview(separatorLine_);
    emptyLabel_ = std::make_shared<UILabel>();
    emptyLabel_->setTextColor(sheet->colorOfLessDarkText());
    emptyLabel_->setFont(sheet->fontOfH3());
    emptyLabel_->setHidden(true);
    addSubview(emptyLabel_);
    containerView_ = std::make_shared<UIView>(CGRectZero);
    addSubview(containerView_);
    auto layout = std::make_shared<UICollectionViewFlowLayout>();
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    collectionView_ = UICollectionView::initWithFrame(CGRectZero, layout);
    collectionView_->registerClass<ZUNPickedItemCollectionViewCell>(kPickedItemCellIdentifier);
    collectionView_->setScrollsToTop(false);
    collectionView_->setBackgroundColor(UIColor::clearColor());
    collectionView_->setShowsHorizontalScrollIndicator(false);
    collectionView_->setShowsVerticalScrollIndicator(false);
    auto self = std::static_pointer_cast<ZUNPickedItemView>(shared_from_this());
    collectionView_->setDataSource(std::static_pointer_cast<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::static_pointer_cast<UICollectionViewDelegate>(self));
    containerView_->addSubview(collectionView_);
    doneButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    doneButton_->setTitleColor(sheet->colorOfDarkerText(), UIControlStateNormal);
    std::weak_ptr<ZUNPickedItemView> weak = self;
    doneButton_->addTarget(
        nullptr,
        [weak](const std::shared_ptr<UIControl>&) {
            auto strong = weak.lock();
            if (!strong) return;
            if (auto owner = strong->delegate.lock()) owner->pickedItemViewDidTouchDone(*strong);
        },
        UIControlEventTouchUpInside);
    addSubview(doneButton_);
    refreshDoneButtonAndEmptyLabel();
}

long ZUNPickedItemView::itemCount() {
    auto owner = delegate.lock();
    return owner ? owner->numberOfItemsInPickedItemView(*this) : 0;
}

void ZUNPickedItemView::refreshDoneButtonAndEmptyLabel() {
    const long count = itemCount();
    emptyLabel_->setHidden(count > 0);
    auto fade = CATransition::animation();
    fade->duration = 0.25;
    emptyLabel_->layer()->addAnimation(fade, kCATransition);
    doneButton_->setTitle("完成 " + std::to_string(count), UIControlStateNormal);
    doneButton_->setEnabled(count > 0);
    doneButton_->setNeedsLayout();
}

void ZUNPickedItemView::setItemSize(CGSize size) {
    itemSize_ = size;
    refreshFlowLayout();
}

void ZUNPickedItemView::setItemTopInset(CGFloat inset) {
    itemTopInset_ = inset;
    refreshFlowLayout();
}

void ZUNPickedItemView::setItemRightInset(CGFloat inset) {
    itemRightInset_ = inset;
    refreshFlowLayout();
}

void ZUNPickedItemView::setEmptyTitle(std::optional<std::string> title) {
    emptyTitle_ = title;
    emptyLabel_->setText(std::move(title));
    setNeedsLayout();
}

void ZUNPickedItemView::setShowDoneButton(bool show) {
    showDoneButton_ = show;
    doneButton_->setHidden(!show);
    setNeedsLayout();
}

void ZUNPickedItemView::setShowTopSeperatorLine(bool show) {
    separatorLine_->setHidden(!show);
}

void ZUNPickedItemView::refreshFlowLayout() {
    auto layout = std::dynamic_pointer_cast<UICollectionViewFlowLayout>(collectionView_->collectionViewLayout());
    if (!layout) return;
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    layout->setItemSize(CGSizeMake(itemSize_.width + itemRightInset_, std::max<CGFloat>(1, bounds().size.height)));
    layout->setSectionInset(UIEdgeInsetsMake(0, itemRightInset_, 0, 0));
    layout->invalidateLayout();
}

void ZUNPickedItemView::layoutSubviews() {
    UIView::layoutSubviews();
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGRect bounds = this->bounds();
    separatorLine_->setFrame(CGRectMake(0, 0, bounds.size.width, sheet->lengthOf1px()));
    const CGSize label = emptyLabel_->sizeThatFits(bounds.size);
    const CGFloat margin = sheet->lengthOfGlobalLeftRightMargin();
    emptyLabel_->setFrame(CGRectMake(margin, (bounds.size.height - label.height) / 2, label.width, label.height));
    CGFloat containerWidth = bounds.size.width;
    if (showDoneButton_) {
        const CGSize done = sheet->pickedItemViewDoneButtonSize();
        doneButton_->setFrame(CGRectMake(bounds.size.width - margin - done.width,
                                         (bounds.size.height - done.height) / 2, done.width, done.height));
        containerWidth = std::max<CGFloat>(0, doneButton_->frame().origin.x - sheet->lengthOfHorizontalSpacing1());
    }
    containerView_->setFrame(CGRectMake(0, 0, containerWidth, bounds.size.height));
    collectionView_->setFrame(containerView_->bounds());
    refreshFlowLayout();
}

CGSize ZUNPickedItemView::intrinsicContentSize() const {
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    const CGFloat done = showDoneButton_
                             ? sheet->pickedItemViewDoneButtonSize().width + sheet->lengthOfGlobalLeftRightMargin() +
                                   sheet->lengthOfHorizontalSpacing1()
                             : 0;
    const auto count = static_cast<CGFloat>(collectionView_->numberOfItemsInSection(0));
    return CGSizeMake(done + count * (itemSize_.width + itemRightInset_) + itemRightInset_,
                      itemSize_.height + 2 * itemTopInset_);
}

void ZUNPickedItemView::reload() {
    invalidateIntrinsicContentSize();
    refreshFlowLayout();
    collectionView_->reloadData();
    refreshDoneButtonAndEmptyLabel();
}

void ZUNPickedItemView::reloadItemAtIndex(long index) {
    const NSIndexPath path = NSIndexPath::indexPathForItem(index, 0);
    auto cell =
        std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(collectionView_->cellForItemAtIndexPath(path));
    auto owner = delegate.lock();
    if (cell && owner) {
        owner->pickedItemViewSetupItemAtIndex(*this, index, cell->view());
    } else {
        collectionView_->reloadItemsAtIndexPaths({path});
    }
}

void ZUNPickedItemView::reloadVisibleItems() {
    for (const auto& path : collectionView_->indexPathsForVisibleItems()) reloadItemAtIndex(path.item());
}

void ZUNPickedItemView::appendItems(long count) {
    if (count <= 0) return;
    const long total = itemCount();
    std::vector<NSIndexPath> paths;
    for (long index = total - count; index < total; ++index) paths.push_back(NSIndexPath::indexPathForItem(index, 0));
    collectionView_->insertItemsAtIndexPaths(paths);
    refreshDoneButtonAndEmptyLabel();
    invalidateIntrinsicContentSize();
    setNeedsUpdateConstraints();
}

CGRect ZUNPickedItemView::rectForItem(long index) const {
    auto attributes = collectionView_->layoutAttributesForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0));
    if (!attributes) return CGRectZero;
    const CGRect cell = convertRectFrom(attributes->frame(), collectionView_);
    return CGRectMake(CGRectGetMinX(cell), CGRectGetMidY(cell) - itemSize_.height / 2, itemSize_.width,
                      itemSize_.height);
}

void ZUNPickedItemView::appendItem() {
    const long count = itemCount();
    const NSIndexPath path = NSIndexPath::indexPathForItem(count - 1, 0);
    collectionView_->insertItemsAtIndexPaths({path});
    collectionView_->scrollToItemAtIndexPath(path, UICollectionViewScrollPositionNone, true);
    refreshDoneButtonAndEmptyLabel();
}

void ZUNPickedItemView::discardItemAtIndex(long index) {
    collectionView_->deleteItemsAtIndexPaths({NSIndexPath::indexPathForItem(index, 0)});
    refreshDoneButtonAndEmptyLabel();
}

std::shared_ptr<UIView> ZUNPickedItemView::viewForIndex(long index) const {
    auto cell = std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(
        collectionView_->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(index, 0)));
    return cell ? cell->view() : nullptr;
}

std::shared_ptr<UIPanGestureRecognizer> ZUNPickedItemView::scrollGesture() const {
    return collectionView_->panGestureRecognizer();
}

NSInteger ZUNPickedItemView::numberOfItemsInSection(UICollectionView&, NSInteger) {
    return itemCount();
}

std::shared_ptr<UICollectionViewCell> ZUNPickedItemView::cellForItemAtIndexPath(UICollectionView& collectionView,
                                                                                NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUNPickedItemCollectionViewCell>(
        collectionView.dequeueReusableCellWithReuseIdentifier(kPickedItemCellIdentifier, indexPath));
    if (!cell->view() && itemClass_) cell->setView(itemClass_(), itemSize_);
    if (auto owner = delegate.lock()) owner->pickedItemViewSetupItemAtIndex(*this, indexPath.item(), cell->view());
    std::weak_ptr<ZUNPickedItemView> weakStrip = std::static_pointer_cast<ZUNPickedItemView>(shared_from_this());
    std::weak_ptr<ZUNPickedItemCollectionViewCell> weakCell = cell;
    cell->deleteBlock = [weakStrip, weakCell, indexPath] {
        auto strip = weakStrip.lock();
        auto cell = weakCell.lock();
        if (!strip || !cell) return;
        auto current = strip->collectionView_->indexPathForCell(*cell);
        const long index = (current ? *current : indexPath).item();
        if (auto owner = strip->delegate.lock()) owner->pickedItemViewWillDiscardItemAtIndex(*strip, index);
    };
    return cell;
}

void ZUNPickedItemView::didSelectItemAtIndexPath(UICollectionView& collectionView, NSIndexPath indexPath) {
    if (auto owner = delegate.lock()) owner->pickedItemViewDidSelectItemAtIndex(*this, indexPath.item());
    collectionView.deselectItemAtIndexPath(indexPath, true);
}
