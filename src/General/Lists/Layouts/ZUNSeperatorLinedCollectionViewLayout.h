#pragma once
#include <memory>

#include "Platform/UIKit/UICollectionReusableView.h"
#include "Platform/UIKit/UICollectionViewFlowLayout.h"
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

class UIColor;

inline constexpr const char* ZUNSeperatorLinedCollectionViewLayoutSeperatorView =
    "ZUNSeperatorLinedCollectionViewLayoutSeperatorView";

// What the collection view's delegate answers to have separator lines.
// Without respondsToShouldShowSeperator() there are none; without
// respondsToInsetForSeperator() both insets are the global margin (only left
// and right are used).
class ZUNSeperatorLinedCollectionViewDelegateFlowLayout : public UICollectionViewDelegateFlowLayout {
public:
    virtual bool respondsToShouldShowSeperator() const { return true; }
    virtual bool shouldShowSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) {
        return false;
    }
    virtual bool respondsToInsetForSeperator() const { return false; }
    virtual UIEdgeInsets insetForSeperatorAtIndexPath(UICollectionView&, UICollectionViewLayout&, NSIndexPath) {
        return {};
    }
};

class ZUNSeperatorLinedCollectionViewSeperatorViewLayoutAttributes : public UICollectionViewLayoutAttributes {
public:
    const std::shared_ptr<UIColor>& lineColor() const { return lineColor_; }
    void setLineColor(std::shared_ptr<UIColor> color) { lineColor_ = std::move(color); }

    std::shared_ptr<UICollectionViewLayoutAttributes> copy() const override;
    bool isEqual(const UICollectionViewLayoutAttributes& other) const override;

private:
    std::shared_ptr<UIColor> lineColor_;
};

// The separator line: the separator colour, then the attributes' own colour;
// above every other view of the collection.
class ZUNSeperatorLinedCollectionViewSeperatorView : public UICollectionReusableView {
public:
    using UICollectionReusableView::UICollectionReusableView;
    void applyLayoutAttributes(const std::shared_ptr<UICollectionViewLayoutAttributes>& attributes) override;
};

// A flow layout that draws a one-pixel line under each cell whose delegate
// asks for one, with per-cell left and right insets. Main thread only.
class ZUNSeperatorLinedCollectionViewLayout : public UICollectionViewFlowLayout {
public:
    ZUNSeperatorLinedCollectionViewLayout();

    const std::shared_ptr<UIColor>& lineColor() const { return lineColor_; }
    void setLineColor(std::shared_ptr<UIColor> color) { lineColor_ = std::move(color); }

    std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& kind, NSIndexPath indexPath) const override;
    std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesClass() const override;

private:
    std::shared_ptr<UIColor> lineColor_;
};
