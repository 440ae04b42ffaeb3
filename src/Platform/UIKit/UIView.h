#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGAffineTransform.h"
#include "Platform/Foundation/PlatformObservable.h"
#include "Platform/QuartzCore/CALayerDelegate.h"
#include "Platform/UIKit/UIDynamicItem.h"
#include "Platform/UIKit/UILayoutPriority.h"
#include "Platform/UIKit/UIResponder.h"

class CALayer;
class NSLayoutConstraint;
template <typename T>
class PlatformChildWalk;
struct UIViewLayoutState;
class UIColor;
class UIEvent;
class UIGestureRecognizer;
class UIViewController;
class UIWindow;

using NSInteger = long;

using UIViewAutoresizing = unsigned long;
inline constexpr UIViewAutoresizing UIViewAutoresizingNone = 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleLeftMargin = 1 << 0;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleWidth = 1 << 1;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleRightMargin = 1 << 2;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleTopMargin = 1 << 3;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleHeight = 1 << 4;
inline constexpr UIViewAutoresizing UIViewAutoresizingFlexibleBottomMargin = 1 << 5;

enum UIViewContentMode : long {
    UIViewContentModeScaleToFill,
    UIViewContentModeScaleAspectFit,
    UIViewContentModeScaleAspectFill,
    UIViewContentModeRedraw,
    UIViewContentModeCenter,
    UIViewContentModeTop,
    UIViewContentModeBottom,
    UIViewContentModeLeft,
    UIViewContentModeRight,
    UIViewContentModeTopLeft,
    UIViewContentModeTopRight,
    UIViewContentModeBottomLeft,
    UIViewContentModeBottomRight,
};

using UIViewAnimationOptions = unsigned long;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionLayoutSubviews = 1 << 0;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowUserInteraction = 1 << 1;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionBeginFromCurrentState = 1 << 2;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionRepeat = 1 << 3;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAutoreverse = 1 << 4;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedDuration = 1 << 5;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedCurve = 1 << 6;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionAllowAnimatedContent = 1 << 7;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionShowHideTransitionViews = 1 << 8;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionOverrideInheritedOptions = 1 << 9;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseInOut = 0 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseIn = 1 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveEaseOut = 2 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionCurveLinear = 3 << 16;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionNone = 0 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromRight = 2 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlUp = 3 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCurlDown = 4 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionCrossDissolve = 5 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromTop = 6 << 20;
inline constexpr UIViewAnimationOptions UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20;

// The curves of beginAnimations / setAnimationCurve. Other values pass
// through as they are: 7, the keyboard's own curve, keeps its own timing.
enum UIViewAnimationCurve : long {
    UIViewAnimationCurveEaseInOut = 0,
    UIViewAnimationCurveEaseIn = 1,
    UIViewAnimationCurveEaseOut = 2,
    UIViewAnimationCurveLinear = 3,
};

// Hears of a beginAnimations / commitAnimations block (setAnimationDelegate;
// kept until the block's animations stopped).
class UIViewAnimationDelegate {
public:
    virtual ~UIViewAnimationDelegate() = default;
    virtual void animationWillStart(const std::optional<std::string>& animationID, void* context) {
        (void)animationID, (void)context;
    }
    virtual void animationDidStop(const std::optional<std::string>& animationID, bool finished, void* context) {
        (void)animationID, (void)finished, (void)context;
    }
};

// No intrinsic size along an axis.
inline constexpr CGFloat UIViewNoIntrinsicMetric = -1;

// A rectangle on screen: geometry, looks and a place in the view tree, backed
// by its layer (which holds the geometry, alpha and hidden state; the view
// reads them from there, as on the device).
//
// Ownership: a view owns its subviews and its layer. The superview link is a
// back-pointer the superview clears when it goes away, so views can build
// their subview trees inside their constructors; superview() and window()
// answer null while the view above is still being constructed.
//
// Geometry: frame is in the superview's coordinates, bounds in the view's own
// (its origin is the scroll offset), center is the layer's position; the
// transform (2D) applies about the center. 3D transforms are set on the layer.
//
// Observable keys ("frame", "bounds", "center", "alpha", "hidden",
// "transform"): setting the frame also notifies "center" and "bounds"
// observers, inside the "frame" notification.
//
// Main thread only.
class UIView : public UIResponder, public PlatformObservable, public CALayerDelegate, public UIDynamicItem {
public:
    UIView();
    explicit UIView(CGRect frame);
    ~UIView() override;

    const std::shared_ptr<CALayer>& layer() const { return layer_; }

    // Geometry.
    CGRect frame() const;
    void setFrame(CGRect frame);
    CGRect bounds() const override;
    void setBounds(CGRect bounds);
    CGPoint center() const override;
    void setCenter(CGPoint center) override;
    CGAffineTransform transform() const override;
    void setTransform(CGAffineTransform transform) override;

    // Looks.
    CGFloat alpha() const;
    void setAlpha(CGFloat alpha);
    bool isHidden() const;
    void setHidden(bool hidden);
    bool isOpaque() const;
    void setOpaque(bool opaque);
    // Null: none. The layer gets the colour's components.
    const std::shared_ptr<UIColor>& backgroundColor() const { return backgroundColor_; }
    virtual void setBackgroundColor(std::shared_ptr<UIColor> color);
    // The view's own tint colour, else the nearest ancestor's, else the
    // system blue; never null.
    std::shared_ptr<UIColor> tintColor() const;
    // Null: inherit. Views whose effective tint changes (this one and the
    // descendants that inherit) get tintColorDidChange().
    void setTintColor(std::shared_ptr<UIColor> color);
    // Whether the view has a tint of its own (not inherited).
    bool hasOwnTintColor() const { return tintColor_ != nullptr; }
    virtual void tintColorDidChange();
    bool clipsToBounds() const;
    void setClipsToBounds(bool clips);
    UIViewContentMode contentMode() const { return contentMode_; }
    void setContentMode(UIViewContentMode mode);
    NSInteger tag() const { return tag_; }
    void setTag(NSInteger tag) { tag_ = tag; }
    // Accessibility texts, shown in the view-tree description.
    const std::optional<std::string>& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::optional<std::string> label) { accessibilityLabel_ = std::move(label); }
    const std::optional<std::string>& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::optional<std::string> id) { accessibilityIdentifier_ = std::move(id); }

    // Touch handling flags.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }

    // Resizing.
    UIViewAutoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(UIViewAutoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    // Applies the autoresizing mask after the superview's size changed from
    // oldSize: each flexible part of an axis (margin or size) takes a share
    // of the change in proportion to its current length (equal shares when
    // they are all zero); an axis without flexible parts keeps its frame.
    virtual void resizeWithOldSuperviewSize(CGSize oldSize);

    // Tree.
    std::shared_ptr<UIView> superview() const;
    const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
    // The window the view is in, or null.
    std::shared_ptr<UIWindow> window() const;
    // Adding a view that has a superview moves it; adding a subview again
    // brings it to the front. Null views, the view itself and its ancestors
    // are ignored.
    void addSubview(const std::shared_ptr<UIView>& view);
    // index beyond the end appends.
    void insertSubview(const std::shared_ptr<UIView>& view, size_t index);
    // sibling not a subview: on top (above) or at the back (below).
    void insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling);
    void bringSubviewToFront(const std::shared_ptr<UIView>& view);
    void sendSubviewToBack(const std::shared_ptr<UIView>& view);
    // Out-of-range indexes are ignored.
    void exchangeSubviewAtIndex(size_t index1, size_t index2);
    void removeFromSuperview();
    // True for the view itself.
    bool isDescendantOfView(const std::shared_ptr<const UIView>& view) const;
    // The view itself or the first descendant with the tag, depth first.
    std::shared_ptr<UIView> viewWithTag(NSInteger tag);

    // Tree callbacks, in this order when a view moves:
    //   old superview willRemoveSubview, willMoveToSuperview, willMoveToWindow
    //   (the view, then its subtree, only when the window changes),
    //   didMoveToWindow (likewise), didMoveToSuperview, new superview
    //   didAddSubview. Pointers are valid during the call only.
    virtual void willMoveToSuperview(UIView* newSuperview);
    virtual void didMoveToSuperview();
    virtual void willMoveToWindow(UIWindow* newWindow);
    virtual void didMoveToWindow();
    virtual void didAddSubview(UIView* subview);
    virtual void willRemoveSubview(UIView* subview);

    // Coordinates. A null view stands for the window (the root of the tree
    // when the view is in no window).
    CGPoint convertPoint(CGPoint point, const std::shared_ptr<const UIView>& toView) const;
    CGPoint convertPointFrom(CGPoint point, const std::shared_ptr<const UIView>& fromView) const;
    CGRect convertRect(CGRect rect, const std::shared_ptr<const UIView>& toView) const;
    CGRect convertRectFrom(CGRect rect, const std::shared_ptr<const UIView>& fromView) const;

    // Hit testing, point in the view's own coordinates: null for a hidden
    // view, one with alpha below 0.01 or user interaction off, or a point
    // outside (pointInside); else the front-most subview's hit, else itself.
    virtual std::shared_ptr<UIView> hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event);
    // Default: inside the bounds.
    virtual bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event);

    // Layout: a view that needs layout gets layoutSubviews() in the next
    // layout pass, top-down (layoutIfNeeded, or the pass at the end of the
    // run-loop turn). A bounds size change asks for layout.
    void setNeedsLayout();
    void layoutIfNeeded();
    virtual void layoutSubviews();

    // Drawing: only the flag; the display pass calls drawRect.
    void setNeedsDisplay();
    virtual void drawRect(CGRect rect);

    // Sizing. Default sizeThatFits: the current size. sizeToFit keeps the
    // frame's origin.
    virtual CGSize sizeThatFits(CGSize size) const;
    void sizeToFit();
    // Default: (UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric).
    virtual CGSize intrinsicContentSize() const;
    // Default: nothing (constraint layout listens here).
    virtual void invalidateIntrinsicContentSize();

    // First responder only while in a window.
    bool becomeFirstResponder() override;
    std::shared_ptr<UIResponder> nextResponder() const override;

    // Block animations. Changes of frame, bounds, center, transform, alpha
    // and background colour made inside the block are set at once and
    // animated on the layers from the old value (from the shown one with
    // BeginFromCurrentState); the completion runs once all of them stopped,
    // with finished false when one was interrupted (replaced by a new
    // animation of the same property or removed). Without animated changes,
    // or with duration 0, the completion runs on the next turn, finished.
    // Repeat makes the animations endless; AllowUserInteraction,
    // LayoutSubviews and the Override options are kept as data.
    static void animateWithDuration(double duration, const std::function<void()>& animations);
    static void animateWithDuration(double duration, const std::function<void()>& animations,
                                    std::function<void(bool)> completion);
    static void animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                    const std::function<void()>& animations, std::function<void(bool)> completion);
    // The spring form: dampingRatio 1 settles without overshoot, lower values
    // overshoot; velocity is in units of the whole change per second. The
    // spring settles within duration.
    static void animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                                    UIViewAnimationOptions options, const std::function<void()>& animations,
                                    std::function<void(bool)> completion);
    // The changes in animations are made at once (animated as well only with
    // AllowAnimatedContent) and a transition of the option's kind runs on the
    // view's layer; TransitionNone animates the changes as a plain block.
    static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                   const std::function<void()>& animations, std::function<void(bool)> completion);
    // Puts toView in fromView's place in its superview and removes fromView
    // (with ShowHideTransitionViews: hides fromView and shows toView), with a
    // transition on the superview's layer.
    static void transitionFromView(const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView,
                                   double duration, UIViewAnimationOptions options,
                                   std::function<void(bool)> completion);
    static void performWithoutAnimation(const std::function<void()>& actions);
    // The older form: changes made between beginAnimations and
    // commitAnimations animate as a block with the settings made in between
    // (defaults: 0.2 s, no delay, ease in-out). The curve is the
    // UIViewAnimationCurve value itself (options carry it as value << 16), so
    // the keyboard's curve 7 stays the keyboard's curve. The delegate hears
    // animationWillStart when the animations start (after the delay) and
    // animationDidStop when they all stopped. Blocks nest; setters outside
    // one are ignored.
    static void beginAnimations(std::optional<std::string> animationID, void* context = nullptr);
    static void commitAnimations();
    static void setAnimationDuration(double duration);
    static void setAnimationDelay(double delay);
    static void setAnimationCurve(long curve);
    static void setAnimationBeginsFromCurrentState(bool fromCurrentState);
    static void setAnimationDelegate(std::shared_ptr<UIViewAnimationDelegate> delegate);
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();

    // Extra facts for the view-tree description ("text = \"Send\"");
    // subclasses add theirs. Empty by default.
    virtual std::string descriptionDetails() const;

    std::any observedValue(const std::string& key) const override;

    // CALayerDelegate. A view's own layer asks for actions only while an
    // animation block is open (CALayer::setOwningDelegatesMayAct), so views
    // do not override this.
    PlatformLayerAction actionForLayer(CALayer& layer, const std::string& key) final;
    void layoutSublayersOfLayer(CALayer& layer) override;
    // The display pass calls drawRect with a current context (UIGraphics)
    // of the bounds at the screen's scale, made only when drawRect asks for
    // it; what it drew becomes the layer's contents.
    void displayLayer(CALayer& layer) override;
    // renderInContext of a layer that was not displayed: drawRect with the
    // context current.
    void drawLayerInContext(const CALayer& layer, const CGContextRef& context) override;
    // The bounds: drawRect draws clipped to them. A subclass that draws its
    // layer otherwise (overrides drawLayerInContext) answers for that too.
    std::optional<CGRect> drawingExtentOfLayer(const CALayer& layer) const override;

    // Auto Layout (UIView+AutoLayout.cpp, docs/platform-autolayout.md).
    // Default true: the view is held at its frame. The constraint builder
    // turns it off for the views it constrains.
    bool translatesAutoresizingMaskIntoConstraints() const;
    void setTranslatesAutoresizingMaskIntoConstraints(bool translates);
    // Installs the constraint here and activates it; its items must be this
    // view or its descendants (otherwise an error goes to stderr and nothing
    // is installed). A constraint installed elsewhere moves here.
    void addConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void addConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    // Deactivates a constraint installed here; others are ignored.
    void removeConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeConstraints(const std::vector<std::shared_ptr<NSLayoutConstraint>>& constraints);
    // The constraints installed here, in the order they were added.
    std::vector<std::shared_ptr<NSLayoutConstraint>> constraints() const;
    // Defaults 250 (hugging) and 750 (compression resistance) on both axes.
    UILayoutPriority contentHuggingPriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentHuggingPriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    UILayoutPriority contentCompressionResistancePriorityForAxis(UILayoutConstraintAxis axis) const;
    void setContentCompressionResistancePriority(UILayoutPriority priority, UILayoutConstraintAxis axis);
    // The update-constraints pass runs before the layout pass, subviews before
    // their superviews, on the views that asked for it.
    void setNeedsUpdateConstraints();
    bool needsUpdateConstraints() const;
    void updateConstraintsIfNeeded();
    // Overrides change their constraints here and must call up.
    virtual void updateConstraints();
    // The size the constraints of this view's subtree give it, as close to
    // targetSize as they allow (UILayoutFittingCompressedSize, …); the view
    // itself is not changed.
    CGSize systemLayoutSizeFittingSize(CGSize targetSize) const;
    CGSize systemLayoutSizeFittingSize(CGSize targetSize, UILayoutPriority horizontalFittingPriority,
                                       UILayoutPriority verticalFittingPriority) const;
    // Whether the constraints leave this view's frame open (other frames
    // would satisfy them as well); false for a view they do not place. For
    // tests and diagnostics: it asks the tree's layout engine, which keeps
    // the solution it took.
    bool hasAmbiguousLayout() const;
    // Platform-internal: made on first use.
    UIViewLayoutState& layoutState() const;
    bool hasLayoutState() const { return layoutState_ != nullptr; }
    // Input (UIViewInput.cpp). Gesture recognisers get the touches that hit
    // the view or its subviews; adding one that belongs to another view
    // moves it.
    void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    void removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return gestureRecognizers_; }
    // Asked before a recogniser of this view or an ancestor begins with a
    // touch in this view; default true (controls refuse single taps of their
    // ancestors' recognisers, so the control handles them).
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>& recognizer);
    // Resigns the first responder when it is this view or in its subtree;
    // force resigns it even when it refuses. Answers whether none is left.
    bool endEditing(bool force);
    // The controller whose root view this is (UIViewController sets it): the
    // view's next responder; it hears of the view's layout passes and moves
    // into and out of windows. Held weakly.
    std::shared_ptr<UIViewController> owningViewController() const { return owningViewController_.lock(); }
    void setOwningViewController(const std::shared_ptr<UIViewController>& controller) {
        owningViewController_ = controller;
    }

protected:
    // For views backed by a layer of another kind (shape, gradient, …).
    UIView(CGRect frame, std::shared_ptr<CALayer> layer);

private:
    void insertSubviewAt(const std::shared_ptr<UIView>& view, size_t index);
    void placeLayerOfSubviewAt(UIView& view, size_t index);
    UIWindow* windowPointer() const;
    void notifyWillMoveToWindow(UIWindow* newWindow);
    void notifyDidMoveToWindow();
    void notifyTintColorDidChange();
    void boundsSizeChanged(CGSize oldSize);
    void setBoundsNotifying(CGRect bounds);
    void setCenterNotifying(CGPoint center);

    // What the passes read of every view they visit, together at the front.
    std::shared_ptr<CALayer> layer_;
    // Reset at the end of the destructor, so it dies before the subviews
    // (its engine refers to them).
    mutable std::unique_ptr<UIViewLayoutState> layoutState_;
    UIView* superview_ = nullptr;
    std::vector<std::shared_ptr<UIView>> subviews_;
    // The innermost open walk of subviews_: told before every change of it.
    PlatformChildWalk<UIView>* subviewWalks_ = nullptr;
    std::shared_ptr<UIColor> backgroundColor_;
    std::shared_ptr<UIColor> tintColor_;
    UIViewContentMode contentMode_ = UIViewContentModeScaleToFill;
    bool displayMadeContents_ = false;
    NSInteger tag_ = 0;
    std::optional<std::string> accessibilityLabel_;
    std::optional<std::string> accessibilityIdentifier_;
    bool userInteractionEnabled_ = true;
    bool exclusiveTouch_ = false;
    bool multipleTouchEnabled_ = false;
    UIViewAutoresizing autoresizingMask_ = UIViewAutoresizingNone;
    bool autoresizesSubviews_ = true;
    std::weak_ptr<UIViewController> owningViewController_;
    std::vector<std::shared_ptr<UIGestureRecognizer>> gestureRecognizers_;
    friend class PlatformLayoutEngine;
};

// The view and its subtree, one line per view ("<UILabel; frame = (10 20;
// 100 30); alpha = 0.5; hidden = YES; tag = 3; label = \"Send\"; text =
// \"Hello\">"), subviews indented below their superview with "   | " per
// level; facts at their defaults are left out; views that are another's own
// drawing are left out (PlatformViewIsListedInTrees). For the app host's
// "tree" command. withTreePaths puts each subview's tree path (see
// PlatformViewInspection.h) before it: "   | [0.1] <UILabel; ...>".
std::string viewTreeDescription(const UIView& view, bool withTreePaths = false);
