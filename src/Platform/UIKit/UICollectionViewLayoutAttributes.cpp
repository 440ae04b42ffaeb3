/*
 * Builds and compares the records that place one collection view element. The factories funnel
 * through one helper into platformSetElement, so element identity is set in a single place.
 * Geometry is stored as center and size, with the frame computed from them, and a single 3D matrix
 * backs both transform views. Copying and equality each walk the whole field list by hand, so a
 * new field must be added to both.
 */
#include "Platform/UIKit/UICollectionViewLayoutAttributes.h"

namespace {
std::shared_ptr<UICollectionViewLayoutAttributes> make(UICollectionElementCategory category,
                                                       std::optional<std::string> kind, NSIndexPath indexPath) {
    auto attributes = std::make_shared<UICollectionViewLayoutAttributes>();
    attributes->platformSetElement(category, std::move(kind), indexPath);
    return attributes;
}
}  // namespace

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForCellWithIndexPath(NSIndexPath indexPath) {
    return make(UICollectionElementCategoryCell, std::nullopt, indexPath);
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForSupplementaryViewOfKind(const std::string& kind,
                                                                             NSIndexPath indexPath) {
    return make(UICollectionElementCategorySupplementaryView, kind, indexPath);
}

std::shared_ptr<UICollectionViewLayoutAttributes>
UICollectionViewLayoutAttributes::layoutAttributesForDecorationViewOfKind(const std::string& kind,
                                                                          NSIndexPath indexPath) {
    return make(UICollectionElementCategoryDecorationView, kind, indexPath);
}

void UICollectionViewLayoutAttributes::platformSetElement(UICollectionElementCategory category,
                                                          std::optional<std::string> kind, NSIndexPath indexPath) {
    category_ = category;
    // A cell never carries a kind, even if the caller passes one; otherwise two attributes for the
    // same cell could compare unequal.
    kind_ = category == UICollectionElementCategoryCell ? std::nullopt : std::move(kind);
    indexPath_ = indexPath;
}

CGRect UICollectionViewLayoutAttributes::frame() const {
    return CGRectMake(center_.x - size_.width / 2, center_.y - size_.height / 2, size_.width, size_.height);
}

// Stores the frame as size and midpoint: (10, 20, 100, 40) becomes center (60, 40), and frame()
// gets 10 back as 60 - 50. The transform plays no part.
void UICollectionViewLayoutAttributes::setFrame(CGRect frame) {
    size_ = frame.size;
    center_ = CGPointMake(frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2);
}

void UICollectionViewLayoutAttributes::setTransform3D(const CATransform3D& transform) {
    transform3D_ = transform;
}

CGAffineTransform UICollectionViewLayoutAttributes::transform() const {
    return CATransform3DGetAffineTransform(transform3D_);
}

// Replaces the whole 3D matrix, so any depth or perspective set earlier through setTransform3D is
// lost.
void UICollectionViewLayoutAttributes::setTransform(CGAffineTransform transform) {
    transform3D_ = CATransform3DMakeAffineTransform(transform);
}

void UICollectionViewLayoutAttributes::copyValuesTo(UICollectionViewLayoutAttributes& target) const {
    target.category_ = category_;
    target.kind_ = kind_;
    target.indexPath_ = indexPath_;
    target.center_ = center_;
    target.size_ = size_;
    target.transform3D_ = transform3D_;
    target.alpha_ = alpha_;
    target.zIndex_ = zIndex_;
    target.hidden_ = hidden_;
}

// Makes a plain base instance; a subclass that doesn't override this loses its own type and fields
// in the copy.
std::shared_ptr<UICollectionViewLayoutAttributes> UICollectionViewLayoutAttributes::copy() const {
    auto result = std::make_shared<UICollectionViewLayoutAttributes>();
    copyValuesTo(*result);
    return result;
}

// Compares floating-point values exactly, without tolerance, and sees only the base fields.
bool UICollectionViewLayoutAttributes::isEqual(const UICollectionViewLayoutAttributes& other) const {
    return category_ == other.category_ && kind_ == other.kind_ && indexPath_ == other.indexPath_ &&
           center_ == other.center_ && size_ == other.size_ && transform3D_ == other.transform3D_ &&
           alpha_ == other.alpha_ && zIndex_ == other.zIndex_ && hidden_ == other.hidden_;
}
