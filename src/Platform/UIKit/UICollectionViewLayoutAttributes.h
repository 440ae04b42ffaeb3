#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/NSIndexPath.h"
#include "Platform/UIKit/UIDynamicItem.h"

enum UICollectionElementCategory : unsigned long {
    UICollectionElementCategoryCell,
    UICollectionElementCategorySupplementaryView,
    UICollectionElementCategoryDecorationView,
};

// The kinds of a flow layout's section header and footer.
inline constexpr const char* UICollectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline constexpr const char* UICollectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

// Where one element of a collection view goes, and how it looks there: the
// element (category, kind for supplementary and decoration views, index
// path) and its geometry (frame = center and size), transforms, alpha, z
// index and hidden flag.
//
// A dynamic item: an animator bound to a layout moves copies of attributes.
//
// Layouts with attributes of their own subclass this and override copy()
// (so the copy keeps the subclass and its fields) and isEqual().
class UICollectionViewLayoutAttributes : public NSObject, public UIDynamicItem {
public:
    UICollectionViewLayoutAttributes() = default;

    static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForCellWithIndexPath(
        NSIndexPath indexPath);
    static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, NSIndexPath indexPath);
    static std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& kind, NSIndexPath indexPath);

    // Makes this instance describe another element (what the class
    // factories above do; for subclasses made with their own constructors).
    void platformSetElement(UICollectionElementCategory category, std::optional<std::string> kind,
                            NSIndexPath indexPath);

    UICollectionElementCategory representedElementCategory() const { return category_; }
    // Null for cells.
    const std::optional<std::string>& representedElementKind() const { return kind_; }
    NSIndexPath indexPath() const { return indexPath_; }
    void setIndexPath(NSIndexPath indexPath) { indexPath_ = indexPath; }

    // The untransformed frame: center ± size / 2.
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGPoint center() const override { return center_; }
    void setCenter(CGPoint center) override { center_ = center; }
    CGSize size() const { return size_; }
    void setSize(CGSize size) { size_ = size; }
    // (0, 0, size).
    CGRect bounds() const override { return CGRectMake(0, 0, size_.width, size_.height); }
    void setBounds(CGRect bounds) { size_ = bounds.size; }

    // Setting one sets the other (the 2D transform is the x-y part of the 3D one).
    const CATransform3D& transform3D() const { return transform3D_; }
    void setTransform3D(const CATransform3D& transform);
    CGAffineTransform transform() const override;
    void setTransform(CGAffineTransform transform) override;

    CGFloat alpha() const { return alpha_; }
    void setAlpha(CGFloat alpha) { alpha_ = alpha; }
    NSInteger zIndex() const { return zIndex_; }
    void setZIndex(NSInteger zIndex) { zIndex_ = zIndex; }
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }

    // A copy of the same class with the same values.
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> copy() const;
    // Same element and same values.
    virtual bool isEqual(const UICollectionViewLayoutAttributes& other) const;

protected:
    // For subclasses' copy(): copies this instance's values into target.
    void copyValuesTo(UICollectionViewLayoutAttributes& target) const;

private:
    UICollectionElementCategory category_ = UICollectionElementCategoryCell;
    std::optional<std::string> kind_;
    NSIndexPath indexPath_;
    CGPoint center_{};
    CGSize size_{};
    CATransform3D transform3D_ = CATransform3DIdentity;
    CGFloat alpha_ = 1;
    NSInteger zIndex_ = 0;
    bool hidden_ = false;
};
