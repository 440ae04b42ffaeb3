#include "General/Lists/Layouts/ZUNSeperatorLinedCollectionViewLayout.h"

#include <limits>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UICollectionView.h"

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes::copy()
    const {
    auto copied = std::make_shared<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>();
    copyValuesTo(*copied);
    copied->lineColor_ = lineColor_;
    return copied;
}

bool ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes::isEqual(
    const UICollectionViewLayoutAttributes& other) const {
    if (!UICollectionViewLayoutAttributes::isEqual(other)) return false;
    auto lined = dynamic_cast<const ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes*>(&other);
    if (!lined) return false;
    if (!lineColor_ || !lined->lineColor_) return !lineColor_ && !lined->lineColor_;
    return *lineColor_ == *lined->lineColor_;
}

void ZUNSeperatorLinedCollectionViewSeperatorView::applyLayoutAttributes(
    const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) {
    UICollectionReusableView::applyLayoutAttributes(attributes);
    if (!attributes) return;
    setFrame(attributes->frame());
    // The discovery sheet keeps the base sheet's separator colour.
    setBackgroundColor(ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground());
    if (auto lined =
            std::dynamic_pointer_cast<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>(attributes))
        setBackgroundColor(lined->lineColor());
    layer()->setZPosition(std::numeric_limits<float>::max());
}

ZUNSeperatorLinedCollectionViewLayout::ZUNSeperatorLinedCollectionViewLayout()
    : lineColor_(ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground()) {
    ZUN_ASSERT_MAIN_THREAD();
    registerClass<ZUNSeperatorLinedCollectionViewSeperatorView>(ZUNSeperatorLinedCollectionViewLayoutSeperatorView);
}

std::shared_ptr<UICollectionViewLayoutAttributes> ZUNSeperatorLinedCollectionViewLayout::layoutAttributesClass() const {
    return std::make_shared<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>();
}

std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>>
ZUNSeperatorLinedCollectionViewLayout::layoutAttributesForElementsInRect(CGRect rect) const {
    auto result = UICollectionViewFlowLayout::layoutAttributesForElementsInRect(rect);
    const size_t count = result.size();
    for (size_t index = 0; index < count; ++index) {
        if (result[index]->representedElementCategory() != UICollectionElementCategoryCell) continue;
        if (auto line = layoutAttributesForDecorationViewOfKind(ZUNSeperatorLinedCollectionViewLayoutSeperatorView,
                                                                result[index]->indexPath()))
            result.push_back(line);
    }
    return result;
}

std::shared_ptr<UICollectionViewLayoutAttributes>
ZUNSeperatorLinedCollectionViewLayout::layoutAttributesForDecorationViewOfKind(const std::string& kind,
                                                                               NSIndexPath indexPath) const {
    if (kind != ZUNSeperatorLinedCollectionViewLayoutSeperatorView) return nullptr;
    auto view = collectionView();
    if (!view) return nullptr;
    auto delegate = std::dynamic_pointer_cast<ZUNSeperatorLinedCollectionViewDelegateFlowLayout>(view->delegate());
    if (!delegate || !delegate->respondsToShouldShowSeperator()) return nullptr;
    auto& layout = const_cast<ZUNSeperatorLinedCollectionViewLayout&>(*this);
    const bool show = delegate->shouldShowSeperatorAtIndexPath(*view, layout, indexPath);
    auto sheet = ZUNStyleSheet::currentStyleSheet();
    CGFloat left = sheet->lengthOfGlobalLeftRightMargin(), right = left;
    if (delegate->respondsToInsetForSeperator()) {
        const UIEdgeInsets inset = delegate->insetForSeperatorAtIndexPath(*view, layout, indexPath);
        left = inset.left;
        right = inset.right;
    }
    auto attributes = std::make_shared<ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes>();
    attributes->platformSetElement(UICollectionElementCategoryDecorationView, kind, indexPath);
    if (show) {
        auto cell = layoutAttributesForItemAtIndexPath(indexPath);
        const CGFloat bottom = cell ? CGRectGetMaxY(cell->frame()) : 0;
        attributes->setLineColor(lineColor_);
        attributes->setFrame(CGRectMake(left, bottom, view->bounds().size.width - left - right, sheet->lengthOf1px()));
        attributes->setZIndex(std::numeric_limits<NSInteger>::max());
        attributes->setAlpha(1);
    } else {
        attributes->setFrame(CGRectZero);
        attributes->setAlpha(0);
    }
    return attributes;
}
