#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CATransform3D.h"
#include "Platform/CoreGraphics/CGColor.h"
#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/QuartzCore/PlatformAnimationValue.h"

class CAAnimation;
class CALayerDelegate;
template <typename T>
class PlatformChildWalk;

inline constexpr const char* kCAGravityCenter = "center";
inline constexpr const char* kCAGravityTop = "top";
inline constexpr const char* kCAGravityBottom = "bottom";
inline constexpr const char* kCAGravityLeft = "left";
inline constexpr const char* kCAGravityRight = "right";
inline constexpr const char* kCAGravityTopLeft = "topLeft";
inline constexpr const char* kCAGravityTopRight = "topRight";
inline constexpr const char* kCAGravityBottomLeft = "bottomLeft";
inline constexpr const char* kCAGravityBottomRight = "bottomRight";
inline constexpr const char* kCAGravityResize = "resize";
inline constexpr const char* kCAGravityResizeAspect = "resizeAspect";
inline constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";

// A layer: geometry, looks and animations as data, no pixels.
//
// Geometry as on the device: position is where the anchor point (a fraction
// of the bounds, default the middle) sits in the superlayer; frame is derived
// from position, bounds, anchorPoint and the transform (its x-y part; the 3D
// terms are kept as data).
//
// Tree: a layer owns its sublayers; the superlayer link is a back-pointer the
// superlayer clears when it goes away. superlayer() answers null while the
// superlayer is still being constructed.
//
// Changes of animatable properties ask the delegate (a view) for an action;
// a layer without a view delegate that sits in a layer tree runs its implicit
// animation (CATransaction's duration, default curve) unless actions are
// disabled. Observable keys: "position", "bounds", "frame"-free geometry
// ("anchorPoint", "transform", "zPosition"), "opacity", "hidden",
// "cornerRadius", "backgroundColor".
//
// Main thread only.
class CALayer : public NSObject, public PlatformObservable {
public:
    CALayer();
    ~CALayer() override;
    static std::shared_ptr<CALayer> layer();

    // Geometry.
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds);
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position);
    CGFloat zPosition() const { return zPosition_; }
    void setZPosition(CGFloat zPosition);
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchorPoint);
    CGFloat anchorPointZ() const { return anchorPointZ_; }
    void setAnchorPointZ(CGFloat anchorPointZ);
    const CATransform3D& transform() const { return transform_; }
    void setTransform(const CATransform3D& transform);
    // The x-y part of transform.
    CGAffineTransform affineTransform() const;
    void setAffineTransform(CGAffineTransform transform);
    const CATransform3D& sublayerTransform() const { return sublayerTransform_; }
    void setSublayerTransform(const CATransform3D& transform);
    // The bounding box of the transformed bounds in the superlayer. Setting it
    // with an identity (or translation-only) transform sets position and
    // bounds size exactly; with a scale it divides the size by the scale; with
    // any other transform it keeps the size and centres the layer in frame.
    CGRect frame() const;
    void setFrame(CGRect frame);
    // Moves on with every change of any layer's bounds, position, anchor
    // point or transform, so that whoever reads frames can tell that none
    // moved since it last looked.
    static std::uint64_t geometryGeneration();
    // Moves on with every such change of a tracking layer (this one or one
    // below it), and with every layer arriving below it, so that whoever
    // applied frames to the tracking layers of a subtree can tell that none
    // of them moved since. Layers do not track by default.
    std::uint64_t subtreeGeometryGeneration() const { return subtreeGeometry_; }
    // The geometry generation of this layer's last change of bounds,
    // position, anchor point or transform (0 before the first): while it is
    // the same, so is the frame.
    std::uint64_t geometryStamp() const { return geometryStamp_; }
    void setTracksSubtreeGeometry(bool tracks) { tracksSubtreeGeometry_ = tracks; }
    // Moves on with every change of bounds, position, anchor point or
    // transform of a layer that tracks its subtree or is watched (and with a
    // new stamp of such a layer), and with every layer arriving anywhere: while
    // it is the same, none of those layers moved and none below them arrived.
    static std::uint64_t watchedGeometryGeneration();
    // Counts this layer's changes in watchedGeometryGeneration without
    // tracking its subtree (its moves do not reach the layers above).
    void setGeometryWatched(bool watched) { geometryWatched_ = watched; }
    // What setFrame(frame) would set.
    void positionAndBoundsForFrame(CGRect frame, CGPoint& position, CGRect& bounds) const;

    // Looks.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    // Kept in double precision (the device keeps a float).
    double opacity() const { return opacity_; }
    void setOpacity(double opacity);
    CGFloat cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(CGFloat radius);
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks);
    CGFloat borderWidth() const { return borderWidth_; }
    void setBorderWidth(CGFloat width);
    std::optional<CGColor> borderColor() const { return borderColor_; }
    void setBorderColor(std::optional<CGColor> color);
    std::optional<CGColor> backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<CGColor> color);
    std::optional<CGColor> shadowColor() const { return shadowColor_; }
    void setShadowColor(std::optional<CGColor> color);
    double shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(double opacity);
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset);
    CGFloat shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(CGFloat radius);
    const std::optional<CGPath>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<CGPath> path);
    // Opaque: an image object of whoever draws.
    const std::shared_ptr<const void>& contents() const { return contents_; }
    void setContents(std::shared_ptr<const void> contents);
    // Contents that are a bitmap: what renderInContext draws (null when the
    // contents are anything else).
    CGImageRef contentsImage() const;
    void setContentsImage(CGImageRef image);
    const std::string& contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(const std::string& gravity) { contentsGravity_ = gravity; }
    CGFloat contentsScale() const { return contentsScale_; }
    void setContentsScale(CGFloat scale) { contentsScale_ = scale; }
    // The part of the contents shown, in unit coordinates of the contents
    // ({0, 0, 1, 1}: all of it), placed by the gravity as the whole contents
    // would be (an image view's image: by its content mode); an empty part
    // shows nothing (PlatformContentsRect.h).
    CGRect contentsRect() const { return contentsRect_; }
    void setContentsRect(CGRect rect) { contentsRect_ = rect; }
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    bool shouldRasterize() const { return shouldRasterize_; }
    void setShouldRasterize(bool rasterize) { shouldRasterize_ = rasterize; }
    CGFloat rasterizationScale() const { return rasterizationScale_; }
    void setRasterizationScale(CGFloat scale) { rasterizationScale_ = scale; }
    bool allowsEdgeAntialiasing() const { return allowsEdgeAntialiasing_; }
    void setAllowsEdgeAntialiasing(bool allows) { allowsEdgeAntialiasing_ = allows; }
    bool isDoubleSided() const { return doubleSided_; }
    void setDoubleSided(bool doubleSided) { doubleSided_ = doubleSided; }
    bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
    void setNeedsDisplayOnBoundsChange(bool needs) { needsDisplayOnBoundsChange_ = needs; }
    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    // The mask layer (it has no superlayer; its alpha cuts this layer's).
    const std::shared_ptr<CALayer>& mask() const { return mask_; }
    void setMask(std::shared_ptr<CALayer> mask);

    // Tree.
    std::shared_ptr<CALayer> superlayer() const;
    const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
    void setSublayers(std::vector<std::shared_ptr<CALayer>> sublayers);
    // Adding a layer that has a superlayer moves it; adding it to its own
    // superlayer again puts it on top. Null layers and cycles are ignored.
    void addSublayer(const std::shared_ptr<CALayer>& layer);
    // index beyond the end appends.
    void insertSublayer(const std::shared_ptr<CALayer>& layer, size_t index);
    // sibling not a sublayer: append (above) or insert at 0 (below).
    void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
    void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const std::shared_ptr<CALayer>& sibling);
    // Does nothing when oldLayer is not a sublayer.
    void replaceSublayer(const std::shared_ptr<CALayer>& oldLayer, const std::shared_ptr<CALayer>& newLayer);
    void removeFromSuperlayer();
    bool isDescendantOf(const CALayer& ancestor) const;

    // The delegate, held weakly. A view's layer answers its view.
    CALayerDelegate* delegate() const;
    void setDelegate(const std::shared_ptr<CALayerDelegate>& delegate);

    // Layout: a layer that needs layout gets layoutSublayers() in the next
    // layout pass (layoutIfNeeded, or the pass at the end of the run-loop
    // turn). Bounds size changes ask for layout.
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Lays out from the highest ancestor that needs layout, top-down through
    // the tree below it: every layer there that needs layout, parents before
    // their sublayers (a pass enters only the subtrees holding such layers).
    void layoutIfNeeded();
    // Default: the delegate's layoutSublayersOfLayer.
    virtual void layoutSublayers();
    // The pass at the end of a run-loop turn: every layer that asked.
    static void layoutPendingLayers();

    // Display: only the flag (no pixels); display() asks the delegate.
    void setNeedsDisplay();
    bool needsDisplay() const { return needsDisplay_; }
    void displayIfNeeded();
    virtual void display();

    // Draws the layer and its sublayers into the context, in this layer's
    // own coordinate space (its bounds as they are; its own position and
    // transform are not applied, its opacity is). Per layer, bottom to top:
    // background colour (inside the corner radius), bitmap contents (placed
    // by contentsGravity) or else drawInContext, sublayers (by zPosition, then
    // order; each through its position, anchor point, bounds origin and the
    // affine part of its transform), border (inside the bounds, following the
    // corner radius). masksToBounds clips contents and sublayers to the
    // rounded bounds. Hidden layers, opacity 0 and a sublayer whose
    // transform flattens it (scale 0) draw nothing; opacity
    // below 1 composites the layer's whole drawing once. Masks, shadows and
    // filters are not drawn. Uses model values (not animation states).
    void renderInContext(const CGContextRef& context) const;
    // What the screen shows of the tree: as renderInContext, but every layer
    // with animations drawn as its presentation layer is at the clock's time
    // (a running animation's state, a kept one's end). The drawing of the
    // layer's delegate and its bitmap contents are the model's.
    void renderPresentationInContext(const CGContextRef& context) const;
    // The layer's own content; the default asks the delegate
    // (CALayerDelegate::drawLayerInContext). Shape and gradient layers draw
    // their path and gradient.
    virtual void drawInContext(const CGContextRef& context) const;
    // A rectangle of the bounds space holding every pixel drawInContext can
    // change (null when it draws nothing), or none when the layer cannot
    // tell. renderInContext leaves out what a layer draws itself when that
    // and its background and border lie wholly outside the context's clip.
    // The default answers the delegate's (drawingExtentOfLayer), and none
    // for a kind of layer that draws itself without answering its own.
    virtual std::optional<CGRect> drawingExtent() const;

    // Coordinates, through the x-y part of each transform. A null layer
    // stands for the root of this layer's tree; layers in different trees
    // meet in their roots' superlayer space.
    CGPoint convertPoint(CGPoint point, const CALayer* toLayer) const;
    CGPoint convertPointFrom(CGPoint point, const CALayer* fromLayer) const;
    CGRect convertRect(CGRect rect, const CALayer* toLayer) const;
    CGRect convertRectFrom(CGRect rect, const CALayer* fromLayer) const;
    // point in this layer's coordinates.
    virtual bool containsPoint(CGPoint point) const;
    // point in the superlayer's coordinates; the front-most layer that
    // contains it (hidden layers excluded), or null.
    std::shared_ptr<CALayer> hitTest(CGPoint point);

    // Key-value coding of the animatable properties, with sub-paths
    // ("position.x", "bounds.size", "transform.rotation.z", …). Setting goes
    // through the setters (observers, actions); unknown paths answer null /
    // false.
    virtual PlatformAnimationValue valueForKeyPath(const std::string& keyPath) const;
    bool setValueForKeyPath(const std::string& keyPath, const PlatformAnimationValue& value);

    // Animations, keyed. Adding copies the animation; a key in use stops the
    // animation under it (not finished) and the new one takes its key. An
    // empty key adds an animation nobody can look up.
    void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key = {});
    // The running copy under key, or null.
    std::shared_ptr<CAAnimation> animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    // Keys in the order their animations were added.
    std::vector<std::string> animationKeys() const;
    // Whether any animation, keyed or not, is on the layer.
    bool hasAnimations() const { return !animations_.empty(); }

    // The layer's timing (CAMediaTiming): its time runs speed times as fast
    // as its superlayer's (1 by default), and so do the animations on it and
    // on its sublayers. A layer's time is the clock's time times the speeds
    // of the layer and its superlayers; an animation's beginTime is in that
    // time, and one added with none begins at the layer's current time.
    // Changing the speed moves the layer's time at once, as on the device,
    // and the animations under it end on the new time. Non-finite values are
    // ignored.
    double speed() const { return speed_; }
    void setSpeed(double speed);
    // The layer's time at the clock time now.
    double convertTimeFromClock(double now) const;

    // A copy of this layer with every animation applied at the current time
    // (no sublayers, no superlayer). On a presentation layer, itself.
    std::shared_ptr<CALayer> presentationLayer() const;
    // For a presentation copy, the layer it shows; otherwise this layer.
    std::shared_ptr<CALayer> modelLayer() const;
    // The presented value of one key path now.
    PlatformAnimationValue presentationValueForKeyPath(const std::string& keyPath) const;

    // The implicit animation of a layer without a view for key, or null.
    static std::shared_ptr<CAAnimation> defaultActionForKey(const std::string& key);

    std::any observedValue(const std::string& key) const override;

    // Platform-internal: the view that owns this layer. It is the delegate
    // and clears itself when it goes away.
    void setOwningDelegate(CALayerDelegate* owner) { owner_ = owner; }
    CALayerDelegate* owningDelegate() const { return owner_; }
    // Platform-internal: whether owning delegates may answer an action now.
    // A view answers none outside its animation blocks and inside one that
    // animates nothing (performWithoutAnimation), so while no block is open or
    // the innermost one is such (false, the default) a layer with an owner
    // does not ask.
    static void setOwningDelegatesMayAct(bool mayAct);
    // Platform-internal: whether a set of an animatable value now asks for no
    // action and tells nobody: a layer with an owner, outside its owner's
    // animation blocks, that nobody observes.
    bool takesValuesQuietly() const;

protected:
    // Presentation copies: a new layer of the same kind and the model state
    // copied into it. Subclasses with animatable state override both.
    virtual std::shared_ptr<CALayer> makeLayerOfSameKind() const;
    virtual void copyModelState(const CALayer& model);
    // Key-value coding of this class's own animatable properties (one
    // component, no sub-path). Subclasses add theirs and call the base.
    virtual PlatformAnimationValue valueForKey(const std::string& key) const;
    virtual bool setValueForKey(const std::string& key, const PlatformAnimationValue& value);

    // Setter shape for animatable properties: asks for the action, notifies
    // observers, stores, runs the action.
    template <typename T>
    void setAnimatable(const char* key, T& field, const T& value) {
        auto action = actionBeforeChange(key);
        observedSet(key, field, [&] { field = value; });
        runAction(key, std::move(action));
    }
    // The same with a key made once (the setters a layout calls most): no
    // string is made for the question, none for an action that is not there.
    template <typename T>
    void setAnimatable(const std::string& key, T& field, const T& value) {
        auto action = actionBeforeChange(key);
        observedSet(key.c_str(), field, [&] { field = value; });
        if (action) runAction(key, std::move(action));
    }
    std::shared_ptr<CAAnimation> actionBeforeChange(const std::string& key);
    void runAction(const std::string& key, std::shared_ptr<CAAnimation> action);

    bool isPresentationCopy() const { return presentationOf_ != nullptr || isPresentation_; }

private:
    struct AnimationRecord;

    void insertSublayerAt(const std::shared_ptr<CALayer>& layer, size_t index);
    void detachFromSuperlayer();
    CGAffineTransform transformToSuperlayer() const;
    CGAffineTransform transformToWorld() const;
    const CALayer* root() const;
    void boundsChanged(CGRect oldBounds);
    void recordReachedEnd(const std::shared_ptr<AnimationRecord>& record);
    void stopRecord(const std::shared_ptr<AnimationRecord>& record, bool finished, bool deferred);
    std::shared_ptr<AnimationRecord> takeRecord(const std::string& key);
    void applyAnimations(CALayer& presentation, double now) const;
    double effectiveSpeed() const;
    void scheduleRecord(const std::shared_ptr<AnimationRecord>& record);
    void rescheduleAnimationsInTree();
    // Keeps this layer alive for its pass (layoutSubtree), for a caller that
    // does not hold it.
    void layoutTree();
    // The layout pass of this layer and its sublayers; the layers it visits
    // are held by their superlayer's list or by its walk's copy of it.
    void layoutSubtree();

    // What the passes read of every layer they visit (the layout pass, the
    // frames set, the syncs' generations), together at the front.
    CALayer* superlayer_ = nullptr;
    CALayerDelegate* owner_ = nullptr;
    // The innermost open walk of sublayers_: told before every change of it.
    PlatformChildWalk<CALayer>* sublayerWalks_ = nullptr;
    std::uint64_t subtreeGeometry_ = 0;
    std::uint64_t geometryStamp_ = 0;
    // While needsLayout_: this layer's place in the list of layers waiting
    // for layout.
    std::size_t pendingSlot_ = 0;
    bool needsLayout_ = false;
    // Some layer below this one may need layout: set on the ancestors of
    // every layer that asks (or arrives asking), cleared by a pass once none
    // of the sublayers needs layout or has this set. A layer that needs
    // layout has it set on every ancestor.
    bool sublayerNeedsLayout_ = false;
    bool tracksSubtreeGeometry_ = false;
    bool geometryWatched_ = false;
    // Whether the affine part of transform_ is exactly the identity
    // (1, +0, +0, 1, +0, +0), so that the frame's conversions need not read
    // the transform (kept by setTransform and copyModelState).
    bool transformIdentity_ = true;
    CGRect bounds_;
    CGPoint position_;
    CGFloat zPosition_ = 0;
    CGPoint anchorPoint_{0.5, 0.5};
    CGFloat anchorPointZ_ = 0;
    CATransform3D transform_;
    CATransform3D sublayerTransform_;
    bool hidden_ = false;
    double opacity_ = 1;
    CGFloat cornerRadius_ = 0;
    bool masksToBounds_ = false;
    CGFloat borderWidth_ = 0;
    std::optional<CGColor> borderColor_ = CGColorBlack;
    std::optional<CGColor> backgroundColor_;
    std::optional<CGColor> shadowColor_ = CGColorBlack;
    double shadowOpacity_ = 0;
    CGSize shadowOffset_{0, -3};
    CGFloat shadowRadius_ = 3;
    std::optional<CGPath> shadowPath_;
    std::shared_ptr<const void> contents_;
    CGImageRef contentsImage_;
    std::string contentsGravity_ = kCAGravityResize;
    CGFloat contentsScale_ = 1;
    CGRect contentsRect_ = CGRectMake(0, 0, 1, 1);
    bool opaque_ = false;
    bool shouldRasterize_ = false;
    CGFloat rasterizationScale_ = 1;
    bool allowsEdgeAntialiasing_ = false;
    bool doubleSided_ = true;
    bool needsDisplayOnBoundsChange_ = false;
    std::string name_;
    std::shared_ptr<CALayer> mask_;

    std::vector<std::shared_ptr<CALayer>> sublayers_;
    // Moves the geometry generation on, for this layer and those above it.
    void geometryChanged();
    // Gives this layer a new geometry stamp after a change that
    // geometryChanged announced before it was made.
    void restampGeometry();
    // Passes this layer's subtree generation on to the layers above it.
    void noteSubtreeGeometry();

    std::weak_ptr<CALayerDelegate> delegate_;
    struct PendingLayout;
    static PendingLayout& pendingLayout();
    void noteNeedsLayoutAbove();
    bool needsDisplay_ = false;
    bool isPresentation_ = false;
    std::shared_ptr<const CALayer> presentationOf_;

    std::vector<std::shared_ptr<AnimationRecord>> animations_;
    double speed_ = 1;
};
