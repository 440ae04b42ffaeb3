#include "Platform/QuartzCore/CALayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "Platform/Foundation/PlatformChildWalk.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayerDelegate.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/QuartzCore/PlatformAnimationEvaluation.h"
#include "Platform/QuartzCore/PlatformAnimationMath.h"
#include "Platform/QuartzCore/PlatformAnimationTicker.h"

struct CALayer::AnimationRecord {
    std::string key;
    std::shared_ptr<CAAnimation> animation;
    PlatformAnimationTicker::Ticket startTicket = 0;
    PlatformAnimationTicker::Ticket endTicket = 0;
    bool started = false;
    bool stopped = false;
    std::shared_ptr<PlatformTransactionGroup> transaction;
};

// Layers that asked for layout, in the order they asked. Each knows its slot,
// so that leaving the list (laid out, or destroyed while waiting: a list keeps
// hundreds of reused cells waiting) costs no search; a slot left is empty
// until the list is packed again. Kept for the whole process: views that other
// process-wide objects still hold go at exit, after the statics of this file,
// and may still ask for layout on their way out.
struct CALayer::PendingLayout {
    std::vector<CALayer*> slots;
    std::size_t head = 0;  // the first slot that may be taken
    std::size_t live = 0;

    bool empty() const { return live == 0; }
    CALayer* front() const { return slots[head]; }
    void add(CALayer* layer) {
        layer->pendingSlot_ = slots.size();
        slots.push_back(layer);
        ++live;
    }
    void remove(CALayer* layer) {
        const std::size_t slot = layer->pendingSlot_;
        if (slot >= slots.size() || slots[slot] != layer) return;
        slots[slot] = nullptr;
        if (--live == 0) {
            slots.clear();
            head = 0;
            return;
        }
        while (!slots[head]) ++head;
        if (slots.size() > 64 && slots.size() > 2 * live) pack();
    }
    void pack() {
        std::size_t to = 0;
        for (std::size_t from = head; from < slots.size(); ++from) {
            CALayer* const layer = slots[from];
            if (!layer) continue;
            layer->pendingSlot_ = to;
            slots[to++] = layer;
        }
        slots.resize(to);
        head = 0;
    }
};

CALayer::PendingLayout& CALayer::pendingLayout() {
    static auto* layers = new PendingLayout();
    return *layers;
}

namespace {

const std::unordered_set<std::string>& implicitlyAnimatableKeys() {
    static const std::unordered_set<std::string> keys = {
        "position",          "bounds",        "zPosition",    "anchorPoint",  "anchorPointZ", "transform",
        "sublayerTransform", "opacity",       "cornerRadius", "borderWidth",  "borderColor",  "backgroundColor",
        "shadowColor",       "shadowOpacity", "shadowOffset", "shadowRadius", "shadowPath",   "path",
        "fillColor",         "strokeColor",   "strokeStart",  "strokeEnd",    "lineWidth",    "lineDashPhase",
        "miterLimit",        "colors",        "locations",    "startPoint",   "endPoint",     "fontSize",
        "foregroundColor"};
    return keys;
}

std::string firstComponent(const std::string& keyPath, std::string* rest) {
    const auto dot = keyPath.find('.');
    if (rest) *rest = dot == std::string::npos ? std::string() : keyPath.substr(dot + 1);
    return keyPath.substr(0, dot);
}

bool isNumber(const PlatformAnimationValue& v) {
    return v.holds<double>() || v.holds<bool>();
}

std::optional<CGColor> colorValue(const PlatformAnimationValue& v, bool* ok) {
    *ok = true;
    if (v.isNull()) return std::nullopt;
    if (const CGColor* c = v.get<CGColor>()) return *c;
    *ok = false;
    return std::nullopt;
}

PlatformAnimationValue colorOrNull(const std::optional<CGColor>& c) {
    return c ? PlatformAnimationValue(*c) : PlatformAnimationValue();
}

}  // namespace

CALayer::CALayer() = default;

CALayer::~CALayer() {
    if (sublayerWalks_) PlatformChildWalk<CALayer>::ownerGone(sublayerWalks_);
    if (needsLayout_) pendingLayout().remove(this);
    // Running animations end with the layer: their delegates hear it (not
    // finished) on the next turn.
    auto records = std::move(animations_);
    for (const auto& record : records) stopRecord(record, false, true);
    for (const auto& sublayer : sublayers_) {
        if (sublayer->superlayer_ == this) sublayer->superlayer_ = nullptr;
    }
}

std::shared_ptr<CALayer> CALayer::layer() {
    ZUN_ASSERT_MAIN_THREAD();
    return std::make_shared<CALayer>();
}

// MARK: Geometry

namespace {
std::uint64_t layerGeometryGeneration = 0;
// Orders the changes and arrivals that subtreeGeometryGeneration reports.
std::uint64_t layerSubtreeClock = 0;
// Whether views answer actions now (an animation block is open).
bool owningDelegatesMayAct = false;

bool bitsAre(CGFloat value, std::uint64_t bits) {
    std::uint64_t b;
    std::memcpy(&b, &value, sizeof b);
    return b == bits;
}

// The affine part of t is exactly (1, +0, +0, 1, +0, +0): the identity that
// CGRectApplyAffineTransform applies without the corners (a transform that
// only compares equal to it, holding a −0, is not).
bool isExactAffineIdentity(const CATransform3D& t) {
    constexpr std::uint64_t one = 0x3ff0000000000000ULL;
    return bitsAre(t.m11, one) && bitsAre(t.m22, one) && bitsAre(t.m12, 0) && bitsAre(t.m21, 0) && bitsAre(t.m41, 0) &&
           bitsAre(t.m42, 0);
}

}  // namespace

std::uint64_t CALayer::geometryGeneration() {
    return layerGeometryGeneration;
}

std::uint64_t CALayer::watchedGeometryGeneration() {
    return layerSubtreeClock;
}

void CALayer::geometryChanged() {
    geometryStamp_ = ++layerGeometryGeneration;
    if (!tracksSubtreeGeometry_) {
        if (geometryWatched_) ++layerSubtreeClock;
        return;
    }
    subtreeGeometry_ = ++layerSubtreeClock;
    noteSubtreeGeometry();
}

void CALayer::restampGeometry() {
    // A frame read while the change was on its way (by an observer of the
    // old value) carries the earlier stamp.
    geometryStamp_ = ++layerGeometryGeneration;
    if (tracksSubtreeGeometry_ || geometryWatched_) ++layerSubtreeClock;
}

void CALayer::noteSubtreeGeometry() {
    for (CALayer* l = superlayer_; l && l->subtreeGeometry_ < subtreeGeometry_; l = l->superlayer_) {
        l->subtreeGeometry_ = subtreeGeometry_;
    }
}

void CALayer::setBounds(CGRect bounds) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect old = bounds_;
    // The keys of the setters a layout calls most, made once.
    static const std::string key("bounds");
    if (takesValuesQuietly()) {
        // What the animatable setter comes to then: no action, nobody to tell.
        bounds_ = bounds;
    } else {
        setAnimatable(key, bounds_, bounds);
    }
    if (!(old == bounds_)) geometryChanged();
    if (!(old.size == bounds_.size)) boundsChanged(old);
}

void CALayer::boundsChanged(CGRect) {
    if (isPresentationCopy()) return;
    setNeedsLayout();
    if (needsDisplayOnBoundsChange_) setNeedsDisplay();
}

void CALayer::setPosition(CGPoint position) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool moved = !(position == position_);
    if (moved) geometryChanged();
    static const std::string key("position");
    if (takesValuesQuietly()) {
        position_ = position;  // as in setBounds
    } else {
        setAnimatable(key, position_, position);
    }
    if (moved) restampGeometry();
}

void CALayer::setZPosition(CGFloat zPosition) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("zPosition", zPosition_, zPosition);
}

void CALayer::setAnchorPoint(CGPoint anchorPoint) {
    ZUN_ASSERT_MAIN_THREAD();
    const bool moved = !(anchorPoint == anchorPoint_);
    if (moved) geometryChanged();
    setAnimatable("anchorPoint", anchorPoint_, anchorPoint);
    if (moved) restampGeometry();
}

void CALayer::setAnchorPointZ(CGFloat anchorPointZ) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("anchorPointZ", anchorPointZ_, anchorPointZ);
}

void CALayer::setTransform(const CATransform3D& transform) {
    ZUN_ASSERT_MAIN_THREAD();
    geometryChanged();
    // setAnimatable's shape, with the flag changed together with the value:
    // an observer of the change may read the frame.
    auto action = actionBeforeChange("transform");
    observedSet("transform", transform_, [&] {
        transform_ = transform;
        transformIdentity_ = isExactAffineIdentity(transform_);
    });
    runAction("transform", std::move(action));
    restampGeometry();
}

CGAffineTransform CALayer::affineTransform() const {
    ZUN_ASSERT_MAIN_THREAD();
    return CATransform3DGetAffineTransform(transform_);
}

void CALayer::setAffineTransform(CGAffineTransform transform) {
    ZUN_ASSERT_MAIN_THREAD();
    setTransform(CATransform3DMakeAffineTransform(transform));
}

void CALayer::setSublayerTransform(const CATransform3D& transform) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("sublayerTransform", sublayerTransform_, transform);
}

namespace {

// The box of a layer's bounds (anchored at its anchor point) under its
// transform: what CGRectApplyAffineTransform answers, the same bits, without
// building the affine transform or calling it for the usual case (the exact
// identity, finite non-negative sizes).
// identity: whether the transform is exactly the identity (as the layer
// keeps it in transformIdentity_).
CGRect transformedBox(const CATransform3D& transform, CGPoint anchor, CGSize size, bool identity) {
    const CGRect local = CGRectMake(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height);
    if (identity && size.width >= 0 && size.height >= 0 && std::isfinite(local.origin.x) &&
        std::isfinite(local.origin.y) && std::isfinite(size.width) && std::isfinite(size.height)) {
        const CGFloat minX = local.origin.x + 0.0, minY = local.origin.y + 0.0;
        const CGFloat maxX = (local.origin.x + size.width) + 0.0, maxY = (local.origin.y + size.height) + 0.0;
        return CGRectMake(minX, minY, maxX - minX, maxY - minY);
    }
    return CGRectApplyAffineTransform(local, CATransform3DGetAffineTransform(transform));
}

}  // namespace

CGRect CALayer::frame() const {
    ZUN_ASSERT_MAIN_THREAD();
    const CGRect box = transformedBox(transform_, anchorPoint_, bounds_.size, transformIdentity_);
    return CGRectOffset(box, position_.x, position_.y);
}

void CALayer::positionAndBoundsForFrame(CGRect frame, CGPoint& position, CGRect& bounds) const {
    ZUN_ASSERT_MAIN_THREAD();
    CGSize size = bounds_.size;
    const bool identity = transformIdentity_;
    if (identity) {
        // What the division by the scale of 1 below gives, without the
        // affine transform made.
        size = frame.size;
    } else if (const CGAffineTransform t = affineTransform(); t.b == 0 && t.c == 0 && t.a != 0 && t.d != 0) {
        size = CGSizeMake(frame.size.width / std::fabs(t.a), frame.size.height / std::fabs(t.d));
    }
    const CGRect box = transformedBox(transform_, anchorPoint_, size, identity);
    position = CGPointMake(frame.origin.x + frame.size.width / 2 - (box.origin.x + box.size.width / 2),
                           frame.origin.y + frame.size.height / 2 - (box.origin.y + box.size.height / 2));
    bounds = bounds_;
    bounds.size = size;
}

void CALayer::setFrame(CGRect frame) {
    ZUN_ASSERT_MAIN_THREAD();
    CGPoint position;
    CGRect bounds;
    positionAndBoundsForFrame(frame, position, bounds);
    setPosition(position);
    setBounds(bounds);
}

// MARK: Looks

void CALayer::setHidden(bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("hidden", hidden_, hidden);
}

void CALayer::setOpacity(double opacity) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("opacity", opacity_, opacity);
}

void CALayer::setCornerRadius(CGFloat radius) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("cornerRadius", cornerRadius_, radius);
}

void CALayer::setMasksToBounds(bool masks) {
    ZUN_ASSERT_MAIN_THREAD();
    masksToBounds_ = masks;
}

void CALayer::setBorderWidth(CGFloat width) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("borderWidth", borderWidth_, width);
}

void CALayer::setBorderColor(std::optional<CGColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("borderColor", borderColor_, color);
}

void CALayer::setBackgroundColor(std::optional<CGColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("backgroundColor", backgroundColor_, color);
}

void CALayer::setShadowColor(std::optional<CGColor> color) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("shadowColor", shadowColor_, color);
}

void CALayer::setShadowOpacity(double opacity) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("shadowOpacity", shadowOpacity_, opacity);
}

void CALayer::setShadowOffset(CGSize offset) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("shadowOffset", shadowOffset_, offset);
}

void CALayer::setShadowRadius(CGFloat radius) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("shadowRadius", shadowRadius_, radius);
}

void CALayer::setShadowPath(std::optional<CGPath> path) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("shadowPath", shadowPath_, path);
}

void CALayer::setContents(std::shared_ptr<const void> contents) {
    ZUN_ASSERT_MAIN_THREAD();
    setAnimatable("contents", contents_, contents);
}

CGImageRef CALayer::contentsImage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return contents_ && contents_.get() == static_cast<const void*>(contentsImage_.get()) ? contentsImage_ : nullptr;
}

void CALayer::setContentsImage(CGImageRef image) {
    ZUN_ASSERT_MAIN_THREAD();
    contentsImage_ = image;
    setContents(std::move(image));
}

void CALayer::setMask(std::shared_ptr<CALayer> mask) {
    ZUN_ASSERT_MAIN_THREAD();
    if (mask.get() == this) return;
    mask_ = std::move(mask);
}

// MARK: Tree

std::shared_ptr<CALayer> CALayer::superlayer() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!superlayer_) return nullptr;
    return std::static_pointer_cast<CALayer>(std::const_pointer_cast<NSObject>(superlayer_->weak_from_this().lock()));
}

void CALayer::detachFromSuperlayer() {
    CALayer* parent = superlayer_;
    if (!parent) return;
    auto& siblings = parent->sublayers_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& l) { return l.get() == this; });
    superlayer_ = nullptr;
    if (it == siblings.end()) return;
    PlatformChildWalk<CALayer>::willChange(parent->sublayerWalks_);
    siblings.erase(it);  // may release this layer: nothing may follow
}

void CALayer::insertSublayerAt(const std::shared_ptr<CALayer>& layer, size_t index) {
    if (!layer || layer.get() == this || isDescendantOf(*layer)) return;
    std::shared_ptr<CALayer> keep = layer;  // the old superlayer may hold the only reference
    const double speedBefore = keep->effectiveSpeed();
    PlatformChildWalk<CALayer>::willChange(sublayerWalks_);
    if (keep->superlayer_ == this) {
        auto it = std::find(sublayers_.begin(), sublayers_.end(), keep);
        const size_t oldIndex = static_cast<size_t>(it - sublayers_.begin());
        sublayers_.erase(it);
        if (index > oldIndex) --index;
    } else {
        keep->detachFromSuperlayer();
    }
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), keep);
    keep->superlayer_ = this;
    // What arrives counts as moved for the subtrees it joins.
    keep->subtreeGeometry_ = ++layerSubtreeClock;
    keep->noteSubtreeGeometry();
    if (keep->needsLayout_ || keep->sublayerNeedsLayout_) keep->noteNeedsLayoutAbove();
    setNeedsLayout();
    // Its time now runs at its new superlayer's pace.
    if (keep->effectiveSpeed() != speedBefore) keep->rescheduleAnimationsInTree();
}

void CALayer::setSublayers(std::vector<std::shared_ptr<CALayer>> sublayers) {
    ZUN_ASSERT_MAIN_THREAD();
    PlatformChildWalk<CALayer>::willChange(sublayerWalks_);
    auto old = std::move(sublayers_);
    sublayers_.clear();
    for (const auto& l : old) {
        if (l->superlayer_ == this) l->superlayer_ = nullptr;
    }
    for (const auto& l : sublayers) insertSublayerAt(l, sublayers_.size());
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) {
    ZUN_ASSERT_MAIN_THREAD();
    insertSublayerAt(layer, sublayers_.size());
}

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    insertSublayerAt(layer, index);
}

void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    insertSublayerAt(layer, it == sublayers_.end() ? 0 : static_cast<size_t>(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    insertSublayerAt(layer,
                     it == sublayers_.end() ? sublayers_.size() : static_cast<size_t>(it - sublayers_.begin()) + 1);
}

void CALayer::replaceSublayer(const std::shared_ptr<CALayer>& oldLayer, const std::shared_ptr<CALayer>& newLayer) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), oldLayer);
    if (it == sublayers_.end() || !newLayer || newLayer == oldLayer) return;
    const size_t index = static_cast<size_t>(it - sublayers_.begin());
    std::shared_ptr<CALayer> keep = oldLayer;
    keep->detachFromSuperlayer();
    insertSublayerAt(newLayer, index);
}

void CALayer::removeFromSuperlayer() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!superlayer_) return;
    auto keep = weak_from_this().lock();
    CALayer* parent = superlayer_;
    const double speedBefore = effectiveSpeed();
    detachFromSuperlayer();
    parent->setNeedsLayout();
    if (keep && effectiveSpeed() != speedBefore) rescheduleAnimationsInTree();
}

bool CALayer::isDescendantOf(const CALayer& ancestor) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const CALayer* l = this; l; l = l->superlayer_) {
        if (l == &ancestor) return true;
    }
    return false;
}

const CALayer* CALayer::root() const {
    const CALayer* l = this;
    while (l->superlayer_) l = l->superlayer_;
    return l;
}

CALayerDelegate* CALayer::delegate() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (owner_) return owner_;
    return delegate_.lock().get();
}

void CALayer::setDelegate(const std::shared_ptr<CALayerDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    delegate_ = delegate;
}

// MARK: Layout and display

void CALayer::setNeedsLayout() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isPresentationCopy()) return;
    if (!needsLayout_) {
        pendingLayout().add(this);
        CATransaction::openImplicit();
        noteNeedsLayoutAbove();
    }
    needsLayout_ = true;
}

void CALayer::noteNeedsLayoutAbove() {
    // An ancestor that has it set has it set on its own ancestors too.
    for (CALayer* l = superlayer_; l && !l->sublayerNeedsLayout_; l = l->superlayer_) l->sublayerNeedsLayout_ = true;
}

void CALayer::layoutIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    CALayer* top = this;
    while (top->superlayer_ && top->superlayer_->needsLayout_) top = top->superlayer_;
    top->layoutTree();
}

void CALayer::layoutTree() {
    auto keep = weak_from_this().lock();
    layoutSubtree();
}

void CALayer::layoutSubtree() {
    if (needsLayout_) {
        needsLayout_ = false;
        pendingLayout().remove(this);
        layoutSublayers();
    }
    if (!sublayerNeedsLayout_) return;
    // The flag stays set while the sublayers are laid out (a request from
    // below meets it and stops there), and is worked out again from them
    // afterwards: what asked meanwhile, behind the pass, keeps it. The
    // sublayers as they were (a layout may add, remove or reorder some); a
    // sublayer visited is held by this list or by the walk's copy of it.
    // (The flags first: most sublayers have nothing waiting, and then their
    // superlayer pointer, which may lie on another line, is not read.)
    const PlatformChildWalk<CALayer> sublayers(sublayerWalks_, sublayers_);
    for (std::size_t i = 0; i < sublayers.size(); ++i) {
        CALayer& sublayer = sublayers[i];
        if ((sublayer.needsLayout_ || sublayer.sublayerNeedsLayout_) && sublayer.superlayer_ == this)
            sublayer.layoutSubtree();
    }
    sublayerNeedsLayout_ = std::any_of(sublayers_.begin(), sublayers_.end(), [](const auto& sublayer) {
        return sublayer->needsLayout_ || sublayer->sublayerNeedsLayout_;
    });
}

void CALayer::layoutSublayers() {
    ZUN_ASSERT_MAIN_THREAD();
    if (CALayerDelegate* d = delegate()) d->layoutSublayersOfLayer(*this);
}

void CALayer::layoutPendingLayers() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& pending = pendingLayout();
    // Layout may ask for more layout; a budget keeps a layout that always
    // asks again from hanging the run loop.
    for (int budget = 1000; budget > 0 && !pending.empty(); --budget) {
        CALayer* top = pending.front();
        while (top->superlayer_) top = top->superlayer_;
        auto keep = top->weak_from_this().lock();
        top->layoutSubtree();
    }
}

void CALayer::setNeedsDisplay() {
    ZUN_ASSERT_MAIN_THREAD();
    if (isPresentationCopy()) return;
    needsDisplay_ = true;
}

void CALayer::displayIfNeeded() {
    ZUN_ASSERT_MAIN_THREAD();
    if (!needsDisplay_) return;
    needsDisplay_ = false;
    display();
}

void CALayer::display() {
    ZUN_ASSERT_MAIN_THREAD();
    if (CALayerDelegate* d = delegate()) d->displayLayer(*this);
}

// MARK: Coordinates

CGAffineTransform CALayer::transformToSuperlayer() const {
    const CGAffineTransform toAnchor =
        CGAffineTransformMakeTranslation(-(bounds_.origin.x + anchorPoint_.x * bounds_.size.width),
                                         -(bounds_.origin.y + anchorPoint_.y * bounds_.size.height));
    const CGAffineTransform placed =
        CGAffineTransformConcat(affineTransform(), CGAffineTransformMakeTranslation(position_.x, position_.y));
    return CGAffineTransformConcat(toAnchor, placed);
}

CGAffineTransform CALayer::transformToWorld() const {
    // Up to the root and through the root's own placement: the space the
    // root's superlayer would have (the screen for a window's layer).
    CGAffineTransform t = CGAffineTransformIdentity;
    for (const CALayer* l = this; l; l = l->superlayer_) t = CGAffineTransformConcat(t, l->transformToSuperlayer());
    return t;
}

CGPoint CALayer::convertPoint(CGPoint point, const CALayer* toLayer) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CALayer* target = toLayer ? toLayer : root();
    const CGPoint inWorld = CGPointApplyAffineTransform(point, transformToWorld());
    return CGPointApplyAffineTransform(inWorld, CGAffineTransformInvert(target->transformToWorld()));
}

CGPoint CALayer::convertPointFrom(CGPoint point, const CALayer* fromLayer) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CALayer* source = fromLayer ? fromLayer : root();
    return source->convertPoint(point, this);
}

CGRect CALayer::convertRect(CGRect rect, const CALayer* toLayer) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CALayer* target = toLayer ? toLayer : root();
    const CGAffineTransform t =
        CGAffineTransformConcat(transformToWorld(), CGAffineTransformInvert(target->transformToWorld()));
    return CGRectApplyAffineTransform(rect, t);
}

CGRect CALayer::convertRectFrom(CGRect rect, const CALayer* fromLayer) const {
    ZUN_ASSERT_MAIN_THREAD();
    const CALayer* source = fromLayer ? fromLayer : root();
    return source->convertRect(rect, this);
}

bool CALayer::containsPoint(CGPoint point) const {
    ZUN_ASSERT_MAIN_THREAD();
    return CGRectContainsPoint(bounds_, point);
}

std::shared_ptr<CALayer> CALayer::hitTest(CGPoint point) {
    ZUN_ASSERT_MAIN_THREAD();
    if (hidden_) return nullptr;
    const CGPoint local = CGPointApplyAffineTransform(point, CGAffineTransformInvert(transformToSuperlayer()));
    const bool inside = containsPoint(local);
    if (masksToBounds_ && !inside) return nullptr;
    const auto sublayers = sublayers_;
    for (auto it = sublayers.rbegin(); it != sublayers.rend(); ++it) {
        if (auto hit = (*it)->hitTest(local)) return hit;
    }
    if (!inside) return nullptr;
    return std::static_pointer_cast<CALayer>(shared_from_this());
}

// MARK: Key-value coding

PlatformAnimationValue CALayer::valueForKey(const std::string& key) const {
    if (key == "bounds") return bounds_;
    if (key == "position") return position_;
    if (key == "frame") return frame();
    if (key == "zPosition") return zPosition_;
    if (key == "anchorPoint") return anchorPoint_;
    if (key == "anchorPointZ") return anchorPointZ_;
    if (key == "transform") return transform_;
    if (key == "sublayerTransform") return sublayerTransform_;
    if (key == "hidden") return hidden_;
    if (key == "opacity") return opacity_;
    if (key == "cornerRadius") return cornerRadius_;
    if (key == "masksToBounds") return masksToBounds_;
    if (key == "borderWidth") return borderWidth_;
    if (key == "borderColor") return colorOrNull(borderColor_);
    if (key == "backgroundColor") return colorOrNull(backgroundColor_);
    if (key == "shadowColor") return colorOrNull(shadowColor_);
    if (key == "shadowOpacity") return shadowOpacity_;
    if (key == "shadowOffset") return shadowOffset_;
    if (key == "shadowRadius") return shadowRadius_;
    if (key == "shadowPath") return shadowPath_ ? PlatformAnimationValue(*shadowPath_) : PlatformAnimationValue();
    if (key == "contents") return PlatformAnimationValue(contents_);
    return {};
}

bool CALayer::setValueForKey(const std::string& key, const PlatformAnimationValue& v) {
    if (key == "bounds" && v.holds<CGRect>()) return setBounds(*v.get<CGRect>()), true;
    if (key == "position" && v.holds<CGPoint>()) return setPosition(*v.get<CGPoint>()), true;
    if (key == "frame" && v.holds<CGRect>()) return setFrame(*v.get<CGRect>()), true;
    if (key == "anchorPoint" && v.holds<CGPoint>()) return setAnchorPoint(*v.get<CGPoint>()), true;
    if (key == "transform" && v.holds<CATransform3D>()) return setTransform(*v.get<CATransform3D>()), true;
    if (key == "sublayerTransform" && v.holds<CATransform3D>()) {
        return setSublayerTransform(*v.get<CATransform3D>()), true;
    }
    if (key == "shadowOffset" && v.holds<CGSize>()) return setShadowOffset(*v.get<CGSize>()), true;
    if (key == "shadowPath" && (v.isNull() || v.holds<CGPath>())) {
        return setShadowPath(v.isNull() ? std::optional<CGPath>() : *v.get<CGPath>()), true;
    }
    if (key == "contents" && (v.isNull() || v.holds<std::shared_ptr<const void>>())) {
        return setContents(v.isNull() ? nullptr : *v.get<std::shared_ptr<const void>>()), true;
    }
    if (key == "borderColor" || key == "backgroundColor" || key == "shadowColor") {
        bool ok;
        const auto color = colorValue(v, &ok);
        if (!ok) return false;
        if (key == "borderColor") setBorderColor(color);
        if (key == "backgroundColor") setBackgroundColor(color);
        if (key == "shadowColor") setShadowColor(color);
        return true;
    }
    if (!isNumber(v)) return false;
    const double x = v.doubleValue();
    if (key == "zPosition") return setZPosition(x), true;
    if (key == "anchorPointZ") return setAnchorPointZ(x), true;
    if (key == "hidden") return setHidden(x != 0), true;
    if (key == "opacity") return setOpacity(x), true;
    if (key == "cornerRadius") return setCornerRadius(x), true;
    if (key == "masksToBounds") return setMasksToBounds(x != 0), true;
    if (key == "borderWidth") return setBorderWidth(x), true;
    if (key == "shadowOpacity") return setShadowOpacity(x), true;
    if (key == "shadowRadius") return setShadowRadius(x), true;
    return false;
}

PlatformAnimationValue CALayer::valueForKeyPath(const std::string& keyPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    std::string rest;
    const std::string key = firstComponent(keyPath, &rest);
    return PlatformAnimationMath::component(valueForKey(key), rest);
}

bool CALayer::setValueForKeyPath(const std::string& keyPath, const PlatformAnimationValue& value) {
    ZUN_ASSERT_MAIN_THREAD();
    std::string rest;
    const std::string key = firstComponent(keyPath, &rest);
    if (rest.empty()) return setValueForKey(key, value);
    PlatformAnimationValue whole = valueForKey(key);
    if (whole.isNull() || !PlatformAnimationMath::setComponent(whole, rest, value)) return false;
    return setValueForKey(key, whole);
}

std::any CALayer::observedValue(const std::string& key) const {
    if (key == "bounds") return bounds_;
    if (key == "position") return position_;
    if (key == "zPosition") return zPosition_;
    if (key == "anchorPoint") return anchorPoint_;
    if (key == "anchorPointZ") return anchorPointZ_;
    if (key == "transform") return transform_;
    if (key == "sublayerTransform") return sublayerTransform_;
    if (key == "hidden") return hidden_;
    if (key == "opacity") return opacity_;
    if (key == "cornerRadius") return cornerRadius_;
    if (key == "borderWidth") return borderWidth_;
    if (key == "borderColor") return borderColor_;
    if (key == "backgroundColor") return backgroundColor_;
    if (key == "shadowColor") return shadowColor_;
    if (key == "shadowOpacity") return shadowOpacity_;
    if (key == "shadowOffset") return shadowOffset_;
    if (key == "shadowRadius") return shadowRadius_;
    if (key == "shadowPath") return shadowPath_;
    if (key == "contents") return contents_;
    return {};
}

// MARK: Actions

std::shared_ptr<CAAnimation> CALayer::defaultActionForKey(const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!implicitlyAnimatableKeys().count(key)) return nullptr;
    auto animation = CABasicAnimation::animationWithKeyPath(key);
    animation->duration = CATransaction::animationDuration();
    animation->timingFunction = CATransaction::animationTimingFunction();
    if (!animation->timingFunction) {
        animation->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionDefault);
    }
    return animation;
}

void CALayer::setOwningDelegatesMayAct(bool mayAct) {
    owningDelegatesMayAct = mayAct;
}

bool CALayer::takesValuesQuietly() const {
    return owner_ && !owningDelegatesMayAct && !isObserved();
}

std::shared_ptr<CAAnimation> CALayer::actionBeforeChange(const std::string& key) {
    // What the owner would answer (no action), without the question: the
    // layout passes set many frames outside any animation block.
    if (owner_ && !owningDelegatesMayAct) return nullptr;
    if (isPresentationCopy() || CATransaction::disableActions()) return nullptr;
    std::shared_ptr<CAAnimation> action;
    PlatformLayerAction answer;
    if (CALayerDelegate* d = delegate()) answer = d->actionForLayer(*this, key);
    if (answer.kind == PlatformLayerAction::None) return nullptr;
    if (answer.kind == PlatformLayerAction::Animation) {
        if (!answer.animation) return nullptr;
        action = answer.animation->copy();
    } else {
        // Layers show implicit animations only while they are in a tree.
        if (owner_ || !superlayer_) return nullptr;
        action = defaultActionForKey(key);
    }
    if (auto* basic = dynamic_cast<CABasicAnimation*>(action.get())) {
        if (basic->keyPath.empty()) basic->keyPath = key;
        // Start from what is shown now.
        if (basic->fromValue.isNull() && basic->byValue.isNull()) {
            basic->fromValue = presentationValueForKeyPath(basic->keyPath);
        }
    }
    return action;
}

void CALayer::runAction(const std::string& key, std::shared_ptr<CAAnimation> action) {
    if (!action) return;
    if (auto* basic = dynamic_cast<CABasicAnimation*>(action.get())) {
        if (basic->toValue.isNull() && basic->byValue.isNull()) basic->toValue = valueForKeyPath(basic->keyPath);
    }
    addAnimation(action, key);
}

// MARK: Animations

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!animation || isPresentationCopy()) return;
    auto keep = weak_from_this().lock();
    const double now = PlatformClock::now();
    auto record = std::make_shared<AnimationRecord>();
    record->key = key;
    record->animation = animation->copy();
    CAAnimation& running = *record->animation;
    if (running.beginTime == 0) running.beginTime = convertTimeFromClock(now);
    if (auto* basic = dynamic_cast<CABasicAnimation*>(&running); basic && !basic->additive) {
        // Values left open start from what is shown when the animation is added.
        if (basic->fromValue.isNull()) {
            if (!basic->toValue.isNull() && basic->byValue.isNull()) {
                basic->fromValue = presentationValueForKeyPath(basic->keyPath);
            } else if (basic->toValue.isNull() && !basic->byValue.isNull()) {
                basic->fromValue = presentationValueForKeyPath(basic->keyPath);
                basic->toValue = PlatformAnimationMath::add(basic->fromValue, basic->byValue);
                basic->byValue = {};
            } else if (basic->toValue.isNull() && basic->byValue.isNull()) {
                basic->fromValue = presentationValueForKeyPath(basic->keyPath);
            }
        }
    }
    if (!key.empty()) {
        if (auto old = takeRecord(key)) stopRecord(old, false, true);
    }
    record->transaction = PlatformTransactionGroup::retainForAnimation();
    animations_.push_back(record);

    scheduleRecord(record);
}

double CALayer::effectiveSpeed() const {
    double speed = 1;
    for (const CALayer* layer = this; layer; layer = layer->superlayer_) speed *= layer->speed_;
    return speed;
}

double CALayer::convertTimeFromClock(double now) const {
    ZUN_ASSERT_MAIN_THREAD();
    return now * effectiveSpeed();
}

void CALayer::setSpeed(double speed) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!std::isfinite(speed) || speed == speed_) return;
    speed_ = speed;
    rescheduleAnimationsInTree();
}

void CALayer::rescheduleAnimationsInTree() {
    for (const auto& record : animations_) scheduleRecord(record);
    const auto sublayers = sublayers_;
    for (const auto& sublayer : sublayers) sublayer->rescheduleAnimationsInTree();
}

// Start and end come due at the clock time where the layer's time reaches
// them; a layer whose time stands still or runs backwards reaches neither.
void CALayer::scheduleRecord(const std::shared_ptr<AnimationRecord>& record) {
    if (record->stopped) return;
    if (record->startTicket) PlatformAnimationTicker::cancel(record->startTicket);
    if (record->endTicket) PlatformAnimationTicker::cancel(record->endTicket);
    record->startTicket = record->endTicket = 0;
    const double now = PlatformClock::now();
    const double layerSpeed = effectiveSpeed();
    if (layerSpeed <= 0) return;
    const CAAnimation& running = *record->animation;
    std::weak_ptr<AnimationRecord> weakRecord = record;
    if (running.delegate && !record->started) {
        record->startTicket =
            PlatformAnimationTicker::schedule(std::max(running.beginTime / layerSpeed, now), [weakRecord] {
                auto r = weakRecord.lock();
                if (!r || r->stopped || r->started) return;
                r->started = true;
                r->startTicket = 0;
                if (auto d = r->animation->delegate) d->animationDidStart(r->animation);
            });
    }
    const double active = running.activeDuration();
    if (running.speed > 0 && std::isfinite(active)) {
        const double end = running.beginTime + (active - running.timeOffset) / running.speed;
        record->endTicket = PlatformAnimationTicker::schedule(std::max(end / layerSpeed, now), [this, weakRecord] {
            // The layer cancels this entry when it goes away, so this is valid.
            if (auto r = weakRecord.lock()) {
                r->endTicket = 0;
                recordReachedEnd(r);
            }
        });
    }
}

std::shared_ptr<CALayer::AnimationRecord> CALayer::takeRecord(const std::string& key) {
    auto it = std::find_if(animations_.begin(), animations_.end(), [&](const auto& r) { return r->key == key; });
    if (it == animations_.end()) return nullptr;
    auto record = *it;
    animations_.erase(it);
    return record;
}

void CALayer::recordReachedEnd(const std::shared_ptr<AnimationRecord>& record) {
    auto keep = weak_from_this().lock();
    if (record->stopped) return;
    if (record->animation->removedOnCompletion) {
        auto it = std::find(animations_.begin(), animations_.end(), record);
        if (it != animations_.end()) animations_.erase(it);
    }
    stopRecord(record, true, false);
}

void CALayer::stopRecord(const std::shared_ptr<AnimationRecord>& record, bool finished, bool deferred) {
    if (record->stopped) return;
    record->stopped = true;
    if (record->startTicket) PlatformAnimationTicker::cancel(record->startTicket);
    if (record->endTicket) PlatformAnimationTicker::cancel(record->endTicket);
    record->startTicket = record->endTicket = 0;
    auto notify = [record, finished] {
        if (auto d = record->animation->delegate) d->animationDidStop(record->animation, finished);
        if (auto group = std::move(record->transaction)) group->releaseAnimation();
    };
    if (deferred) {
        PlatformAnimationTicker::schedule(PlatformClock::now(), std::move(notify));
    } else {
        notify();
    }
}

std::shared_ptr<CAAnimation> CALayer::animationForKey(const std::string& key) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (key.empty()) return nullptr;
    for (const auto& record : animations_) {
        if (record->key == key) return record->animation;
    }
    return nullptr;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    ZUN_ASSERT_MAIN_THREAD();
    if (key.empty()) return;
    if (auto record = takeRecord(key)) stopRecord(record, false, true);
}

void CALayer::removeAllAnimations() {
    ZUN_ASSERT_MAIN_THREAD();
    auto records = std::move(animations_);
    animations_.clear();
    for (const auto& record : records) stopRecord(record, false, true);
}

std::vector<std::string> CALayer::animationKeys() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::string> keys;
    for (const auto& record : animations_) {
        if (!record->key.empty()) keys.push_back(record->key);
    }
    return keys;
}

// MARK: Presentation

std::shared_ptr<CALayer> CALayer::makeLayerOfSameKind() const {
    return std::make_shared<CALayer>();
}

void CALayer::copyModelState(const CALayer& m) {
    bounds_ = m.bounds_;
    position_ = m.position_;
    zPosition_ = m.zPosition_;
    anchorPoint_ = m.anchorPoint_;
    anchorPointZ_ = m.anchorPointZ_;
    transform_ = m.transform_;
    transformIdentity_ = m.transformIdentity_;
    sublayerTransform_ = m.sublayerTransform_;
    hidden_ = m.hidden_;
    opacity_ = m.opacity_;
    cornerRadius_ = m.cornerRadius_;
    masksToBounds_ = m.masksToBounds_;
    borderWidth_ = m.borderWidth_;
    borderColor_ = m.borderColor_;
    backgroundColor_ = m.backgroundColor_;
    shadowColor_ = m.shadowColor_;
    shadowOpacity_ = m.shadowOpacity_;
    shadowOffset_ = m.shadowOffset_;
    shadowRadius_ = m.shadowRadius_;
    shadowPath_ = m.shadowPath_;
    contents_ = m.contents_;
    contentsGravity_ = m.contentsGravity_;
    contentsScale_ = m.contentsScale_;
    opaque_ = m.opaque_;
    shouldRasterize_ = m.shouldRasterize_;
    rasterizationScale_ = m.rasterizationScale_;
    allowsEdgeAntialiasing_ = m.allowsEdgeAntialiasing_;
    doubleSided_ = m.doubleSided_;
    needsDisplayOnBoundsChange_ = m.needsDisplayOnBoundsChange_;
    name_ = m.name_;
    mask_ = m.mask_;
}

void CALayer::applyAnimations(CALayer& presentation, double now) const {
    const auto records = animations_;
    for (const auto& record : records) {
        PlatformAnimationEvaluation::apply(*record->animation, now, 0, presentation);
    }
}

std::shared_ptr<CALayer> CALayer::presentationLayer() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (isPresentationCopy()) {
        return std::static_pointer_cast<CALayer>(std::const_pointer_cast<NSObject>(shared_from_this()));
    }
    auto copy = makeLayerOfSameKind();
    copy->isPresentation_ = true;
    copy->presentationOf_ =
        std::static_pointer_cast<const CALayer>(std::static_pointer_cast<const NSObject>(weak_from_this().lock()));
    copy->copyModelState(*this);
    applyAnimations(*copy, convertTimeFromClock(PlatformClock::now()));
    return copy;
}

std::shared_ptr<CALayer> CALayer::modelLayer() const {
    ZUN_ASSERT_MAIN_THREAD();
    if (presentationOf_) return std::const_pointer_cast<CALayer>(presentationOf_);
    return std::static_pointer_cast<CALayer>(std::const_pointer_cast<NSObject>(weak_from_this().lock()));
}

PlatformAnimationValue CALayer::presentationValueForKeyPath(const std::string& keyPath) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (animations_.empty()) return valueForKeyPath(keyPath);
    return presentationLayer()->valueForKeyPath(keyPath);
}

// MARK: Delegate defaults

PlatformLayerAction CALayerDelegate::actionForLayer(CALayer&, const std::string&) {
    return PlatformLayerAction::defaultAction();
}
void CALayerDelegate::layoutSublayersOfLayer(CALayer&) {}
void CALayerDelegate::displayLayer(CALayer&) {}
void CALayerDelegate::drawLayerInContext(const CALayer&, const CGContextRef&) {}
std::optional<CGRect> CALayerDelegate::drawingExtentOfLayer(const CALayer&) const {
    return std::nullopt;
}
