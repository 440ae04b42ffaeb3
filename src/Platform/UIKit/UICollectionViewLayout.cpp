#include "Platform/UIKit/UICollectionViewLayout.h"

#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UICollectionView.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

UICollectionViewLayout::UICollectionViewLayout() = default;
UICollectionViewLayout::~UICollectionViewLayout() = default;

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
UICollectionViewLayout::layoutAttributesForElementsInRect(CGRect) const {
    return {};
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForItemAtIndexPath(
    NSIndexPath) const {
    return nullptr;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForSupplementaryViewOfKind(
    const std::string&, NSIndexPath) const {
    return nullptr;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesForDecorationViewOfKind(
    const std::string&, NSIndexPath) const {
    return nullptr;
}

bool UICollectionViewLayout::shouldInvalidateLayoutForBoundsChange(CGRect) {
    return false;
}

CGPoint UICollectionViewLayout::targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset,
                                                                            CGPoint) const {
    return proposedContentOffset;
}

std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayout::layoutAttributesClass() const {
    return std::make_shared<UICollectionViewLayoutAttributes>();
}

void UICollectionViewLayout::invalidateLayout() {
    needsPrepare_ = true;
    if (auto view = collectionView()) view->setNeedsLayout();
}

void UICollectionViewLayout::registerClass(DecorationViewFactory factory, const std::string& decorationViewKind) {
    decorationFactories_[decorationViewKind] = std::move(factory);
}

void UICollectionViewLayout::platformSetCollectionView(const std::shared_ptr<UICollectionView>& collectionView) {
    collectionView_ = collectionView;
    needsPrepare_ = true;
}

void UICollectionViewLayout::platformPrepareIfNeeded() {
    if (!needsPrepare_) return;
    needsPrepare_ = false;
    prepareLayout();
}

std::shared_ptr<UICollectionReusableView> UICollectionViewLayout::platformMakeDecorationView(const std::string& kind,
                                                                                             CGRect frame) const {
    auto factory = decorationFactories_.find(kind);
    return factory == decorationFactories_.end() ? nullptr : factory->second(frame);
}
