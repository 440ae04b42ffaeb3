#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/NSIndexPath.h"

class UICollectionReusableView;
class UICollectionView;
class UICollectionViewLayoutAttributes;

// Places the elements of a collection view. The collection view calls
// prepareLayout before it first asks for attributes after each
// invalidation, then collectionViewContentSize and
// layoutAttributesForElementsInRect for its bounds (and the per-element
// methods for single elements).
//
// Bounds changes: on every change of the collection view's bounds (each
// scroll step, each resize) the collection view asks
// shouldInvalidateLayoutForBoundsChange with the new bounds, while its own
// bounds still are the old ones; a yes invalidates the layout, so it is
// prepared again before the next attributes are asked for.
//
// Decoration views are the layout's own: registerClass names a factory per
// decoration kind; they appear wherever layoutAttributesForElementsInRect
// lists attributes of that kind.
class UICollectionViewLayout : public NSObject {
public:
    using DecorationViewFactory = std::function<std::shared_ptr<UICollectionReusableView>(CGRect frame)>;

    UICollectionViewLayout();
    ~UICollectionViewLayout() override;

    // The collection view this layout is set on, else null.
    std::shared_ptr<UICollectionView> collectionView() const { return collectionView_.lock(); }

    virtual void prepareLayout() {}
    virtual CGSize collectionViewContentSize() const { return CGSizeZero; }
    virtual std::vector<std::shared_ptr<UICollectionViewLayoutAttributes>> layoutAttributesForElementsInRect(
        CGRect rect) const;
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForItemAtIndexPath(
        NSIndexPath indexPath) const;
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForSupplementaryViewOfKind(
        const std::string& kind, NSIndexPath indexPath) const;
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesForDecorationViewOfKind(
        const std::string& kind, NSIndexPath indexPath) const;
    // Default false. Not const: layouts may follow the scrolling here.
    virtual bool shouldInvalidateLayoutForBoundsChange(CGRect newBounds);
    // Where a drag released with velocity (points per millisecond) comes to
    // rest; default: the scroll view's own target.
    virtual CGPoint targetContentOffsetForProposedContentOffset(CGPoint proposedContentOffset, CGPoint velocity) const;
    // A fresh instance of the class this layout describes its elements with
    // (subclasses with attributes of their own answer theirs; the flow
    // layout makes all its attributes from it).
    virtual std::shared_ptr<UICollectionViewLayoutAttributes> layoutAttributesClass() const;

    // The layout must be prepared again; the collection view lays out anew.
    virtual void invalidateLayout();

    void registerClass(DecorationViewFactory factory, const std::string& decorationViewKind);
    template <typename View>
    void registerClass(const std::string& decorationViewKind) {
        registerClass([](CGRect frame) { return std::make_shared<View>(frame); }, decorationViewKind);
    }

    // The collection view's side.
    void platformSetCollectionView(const std::shared_ptr<UICollectionView>& collectionView);
    bool platformNeedsPrepare() const { return needsPrepare_; }
    // prepareLayout when invalidated since the last preparation.
    void platformPrepareIfNeeded();
    // Null when nothing is registered for the kind.
    std::shared_ptr<UICollectionReusableView> platformMakeDecorationView(const std::string& kind, CGRect frame) const;

private:
    std::weak_ptr<UICollectionView> collectionView_;
    std::map<std::string, DecorationViewFactory> decorationFactories_;
    bool needsPrepare_ = true;
};
