#include "Platform/UIKit/UICollectionReusableView.h"

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

UICollectionReusableView::UICollectionReusableView() : UICollectionReusableView(CGRectZero) {}
UICollectionReusableView::UICollectionReusableView(CGRect frame) : UIView(frame) {}
UICollectionReusableView::~UICollectionReusableView() = default;

void UICollectionReusableView::applyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>&) {}

void UICollectionReusableView::platformApplyLayoutAttributes(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
    const CGSize size = attributes->size();
    if (bounds() != CGRectMake(0, 0, size.width, size.height)) setBounds(CGRectMake(0, 0, size.width, size.height));
    if (center() != attributes->center()) setCenter(attributes->center());
    if (layer()->transform() != attributes->transform3D()) layer()->setTransform(attributes->transform3D());
    if (alpha() != attributes->alpha()) setAlpha(attributes->alpha());
    if (isHidden() != attributes->isHidden()) setHidden(attributes->isHidden());
    zIndex_ = attributes->zIndex();
    if (layer()->zPosition() != zIndex_) layer()->setZPosition(static_cast<CGFloat>(zIndex_));
    applyLayoutAttributes(attributes);
}
