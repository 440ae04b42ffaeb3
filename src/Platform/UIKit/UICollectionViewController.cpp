#include "Platform/UIKit/UICollectionViewController.h"

#include "Platform/UIKit/UICollectionViewLayout.h"

UICollectionViewController::UICollectionViewController(std::shared_ptr<UICollectionViewLayout> layout)
    : layout_(std::move(layout)) {}

std::shared_ptr<UICollectionView> UICollectionViewController::collectionView() {
    view();
    return collectionView_;
}

void UICollectionViewController::setCollectionView(std::shared_ptr<UICollectionView> collectionView) {
    collectionView_ = std::move(collectionView);
    setView(collectionView_);
}

void UICollectionViewController::loadView() {
    auto collection = std::make_shared<UICollectionView>(CGRectZero, layout_);
    collection->setDataSource(std::dynamic_pointer_cast<UICollectionViewDataSource>(shared_from_this()));
    collection->setDelegate(std::dynamic_pointer_cast<UICollectionViewDelegate>(shared_from_this()));
    setCollectionView(std::move(collection));
}

void UICollectionViewController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (!clearsSelection_ || !collectionView_) return;
    for (const auto& indexPath : collectionView_->indexPathsForSelectedItems())
        collectionView_->deselectItemAtIndexPath(indexPath, animated);
}
