#include "Platform/UIKit/UIView.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <typeinfo>

#include "Platform/CoreGraphics/PlatformGraphicsStack.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformChildWalk.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformLayoutEngine.h"
#include "Platform/UIKit/PlatformViewInspection.h"
#include "Platform/UIKit/UIViewAnimationState.h"
#include "Platform/UIKit/UIViewController.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// The system blue, the tint of views without one in their ancestry.
const std::shared_ptr<UIColor>& defaultTintColor() {
    static const auto color = UIColor::colorWithRed(0, 122.0 / 255.0, 1, 1);
    return color;
}

bool sameColor(const std::shared_ptr<UIColor>& a, const std::shared_ptr<UIColor>& b) {
    return a == b || (a && b && a->isEqual(*b));
}

// Whether view's layer holds this centre and these bounds (bit for bit: a
// setter stores what it is given, so a +0 over a -0, equal as numbers, is a
// change) and would take them again without a sound (CALayer::takesValuesQuietly).
bool holdsGeometryQuietly(const UIView& view, const CALayer& layer, CGPoint center, const CGRect& bounds) {
    const CGPoint position = layer.position();
    const CGRect held = layer.bounds();
    return std::memcmp(&center, &position, sizeof center) == 0 && std::memcmp(&bounds, &held, sizeof bounds) == 0 &&
           layer.owningDelegate() == &view && layer.takesValuesQuietly();
}

// The shared pointer that owns view; null while it is being constructed.
std::shared_ptr<UIView> owned(const UIView* view) {
    if (!view) return nullptr;
    return std::static_pointer_cast<UIView>(std::const_pointer_cast<NSObject>(view->weak_from_this().lock()));
}

}  // namespace

UIView::UIView() : UIView(CGRectZero, nullptr) {}

UIView::UIView(CGRect frame) : UIView(frame, nullptr) {}

UIView::UIView(CGRect frame, std::shared_ptr<CALayer> layer)
    : layer_(layer ? std::move(layer) : std::make_shared<CALayer>()) {
    layer_->setOwningDelegate(this);
    // A view made inside an animation block starts where it is put.
    UIView::performWithoutAnimation([&] { layer_->setFrame(frame); });
}

UIView::~UIView() {
    if (subviewWalks_) PlatformChildWalk<UIView>::ownerGone(subviewWalks_);
    for (const auto& subview : subviews_) {
        if (subview->superview_ == this) subview->superview_ = nullptr;
    }
    if (layer_->owningDelegate() == this) layer_->setOwningDelegate(nullptr);
    layoutState_.reset();
}

// MARK: Geometry

CGRect UIView::frame() const {
    return layer_->frame();
}

void UIView::setFrame(CGRect frame) {
    const CGSize oldSize = layer_->bounds().size;
    const auto apply = [&] {
        // The layer's frame setter, with the view's observers of the parts.
        CGPoint center;
        CGRect bounds;
        layer_->positionAndBoundsForFrame(frame, center, bounds);
        setCenterNotifying(center);
        setBoundsNotifying(bounds);
    };
    // The old frame is worked out only for observers.
    if (isObserved()) {
        observedSet("frame", layer_->frame(), apply);
    } else {
        CGPoint center;
        CGRect bounds;
        layer_->positionAndBoundsForFrame(frame, center, bounds);
        // The frame it has, where nobody hears the set and no action is asked
        // for (layouts set many frames again): nothing to do.
        if (holdsGeometryQuietly(*this, *layer_, center, bounds)) return;
        setCenterNotifying(center);
        setBoundsNotifying(bounds);
    }
    if (!(oldSize == layer_->bounds().size)) boundsSizeChanged(oldSize);
}

CGRect UIView::bounds() const {
    return layer_->bounds();
}

void UIView::setBounds(CGRect bounds) {
    const CGSize oldSize = layer_->bounds().size;
    setBoundsNotifying(bounds);
    if (!(oldSize == layer_->bounds().size)) boundsSizeChanged(oldSize);
}

void UIView::setBoundsNotifying(CGRect bounds) {
    observedSet("bounds", layer_->bounds(), [&] { layer_->setBounds(bounds); });
}

CGPoint UIView::center() const {
    return layer_->position();
}

void UIView::setCenter(CGPoint center) {
    setCenterNotifying(center);
}

void UIView::setCenterNotifying(CGPoint center) {
    observedSet("center", layer_->position(), [&] { layer_->setPosition(center); });
}

CGAffineTransform UIView::transform() const {
    return layer_->affineTransform();
}

void UIView::setTransform(CGAffineTransform transform) {
    observedSet("transform", layer_->affineTransform(), [&] { layer_->setAffineTransform(transform); });
}

void UIView::boundsSizeChanged(CGSize oldSize) {
    if (contentMode_ == UIViewContentModeRedraw) setNeedsDisplay();
    if (!autoresizesSubviews_ || subviews_.empty()) return;
    // The subviews as they were (a resize may reach code that changes them).
    const PlatformChildWalk<UIView> subviews(subviewWalks_, subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        UIView& subview = subviews[i];
        if (subview.superview_ == this) subview.resizeWithOldSuperviewSize(oldSize);
    }
}

void UIView::resizeWithOldSuperviewSize(CGSize oldSize) {
    if (!superview_ || autoresizingMask_ == UIViewAutoresizingNone) return;
    const CGSize newSize = superview_->bounds().size;
    CGRect f = frame();
    // One axis: lengths of the leading margin, the size and the trailing
    // margin, and which of them are flexible.
    auto resize = [](CGFloat& origin, CGFloat& length, CGFloat oldTotal, CGFloat newTotal, bool flexLead, bool flexSize,
                     bool flexTrail) {
        const int count = int(flexLead) + int(flexSize) + int(flexTrail);
        if (count == 0) return;
        const CGFloat delta = newTotal - oldTotal;
        const CGFloat lead = origin, trail = oldTotal - origin - length;
        const CGFloat sum = (flexLead ? lead : 0) + (flexSize ? length : 0) + (flexTrail ? trail : 0);
        auto share = [&](CGFloat part) { return sum != 0 ? delta * part / sum : delta / count; };
        const CGFloat leadChange = flexLead ? share(lead) : 0;
        const CGFloat sizeChange = flexSize ? share(length) : 0;
        origin += leadChange;
        length += sizeChange;
    };
    const UIViewAutoresizing m = autoresizingMask_;
    resize(f.origin.x, f.size.width, oldSize.width, newSize.width, m & UIViewAutoresizingFlexibleLeftMargin,
           m & UIViewAutoresizingFlexibleWidth, m & UIViewAutoresizingFlexibleRightMargin);
    resize(f.origin.y, f.size.height, oldSize.height, newSize.height, m & UIViewAutoresizingFlexibleTopMargin,
           m & UIViewAutoresizingFlexibleHeight, m & UIViewAutoresizingFlexibleBottomMargin);
    if (!(f == frame())) setFrame(f);
}

// MARK: Looks

CGFloat UIView::alpha() const {
    return layer_->opacity();
}

void UIView::setAlpha(CGFloat alpha) {
    observedSet("alpha", layer_->opacity(), [&] { layer_->setOpacity(alpha); });
}

bool UIView::isHidden() const {
    return layer_->isHidden();
}

void UIView::setHidden(bool hidden) {
    observedSet("hidden", layer_->isHidden(), [&] { layer_->setHidden(hidden); });
}

bool UIView::isOpaque() const {
    return layer_->isOpaque();
}

void UIView::setOpaque(bool opaque) {
    layer_->setOpaque(opaque);
}

void UIView::setBackgroundColor(std::shared_ptr<UIColor> color) {
    backgroundColor_ = std::move(color);
    layer_->setBackgroundColor(backgroundColor_ ? std::optional<CGColor>(backgroundColor_->CGColor()) : std::nullopt);
}

std::shared_ptr<UIColor> UIView::tintColor() const {
    for (const UIView* v = this; v; v = v->superview_) {
        if (v->tintColor_) return v->tintColor_;
    }
    return defaultTintColor();
}

void UIView::setTintColor(std::shared_ptr<UIColor> color) {
    const auto before = tintColor();
    tintColor_ = std::move(color);
    if (!sameColor(tintColor(), before)) notifyTintColorDidChange();
}

void UIView::notifyTintColorDidChange() {
    auto keep = owned(this);
    tintColorDidChange();
    const PlatformChildWalk<UIView> subviews(subviewWalks_, subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        UIView& subview = subviews[i];
        if (!subview.tintColor_ && subview.superview_ == this) subview.notifyTintColorDidChange();
    }
}

void UIView::tintColorDidChange() {}

bool UIView::clipsToBounds() const {
    return layer_->masksToBounds();
}

void UIView::setClipsToBounds(bool clips) {
    layer_->setMasksToBounds(clips);
}

void UIView::setContentMode(UIViewContentMode mode) {
    contentMode_ = mode;
    layer_->setNeedsDisplayOnBoundsChange(mode == UIViewContentModeRedraw);
}

// MARK: Tree

std::shared_ptr<UIView> UIView::superview() const {
    return owned(superview_);
}

UIWindow* UIView::windowPointer() const {
    const UIView* top = this;
    while (top->superview_) top = top->superview_;
    return dynamic_cast<UIWindow*>(const_cast<UIView*>(top));
}

std::shared_ptr<UIWindow> UIView::window() const {
    return std::static_pointer_cast<UIWindow>(owned(windowPointer()));
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) {
    insertSubviewAt(view, subviews_.size());
}

void UIView::insertSubview(const std::shared_ptr<UIView>& view, size_t index) {
    insertSubviewAt(view, index);
}

void UIView::insertSubviewAboveSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    size_t index = it == subviews_.end() ? subviews_.size() : static_cast<size_t>(it - subviews_.begin()) + 1;
    insertSubviewAt(view, index);
}

void UIView::insertSubviewBelowSubview(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& sibling) {
    auto it = std::find(subviews_.begin(), subviews_.end(), sibling);
    size_t index = it == subviews_.end() ? 0 : static_cast<size_t>(it - subviews_.begin());
    insertSubviewAt(view, index);
}

void UIView::bringSubviewToFront(const std::shared_ptr<UIView>& view) {
    if (view && view->superview_ == this) insertSubviewAt(view, subviews_.size());
}

void UIView::sendSubviewToBack(const std::shared_ptr<UIView>& view) {
    if (view && view->superview_ == this) insertSubviewAt(view, 0);
}

void UIView::exchangeSubviewAtIndex(size_t index1, size_t index2) {
    if (index1 >= subviews_.size() || index2 >= subviews_.size() || index1 == index2) return;
    PlatformChildWalk<UIView>::willChange(subviewWalks_);
    std::swap(subviews_[index1], subviews_[index2]);
    // Layers follow: each takes the other's place among the sublayers.
    auto& sublayers = layer_->sublayers();
    const auto a = std::find(sublayers.begin(), sublayers.end(), subviews_[index1]->layer_);
    const auto b = std::find(sublayers.begin(), sublayers.end(), subviews_[index2]->layer_);
    if (a == sublayers.end() || b == sublayers.end()) return;
    const size_t ia = static_cast<size_t>(a - sublayers.begin()), ib = static_cast<size_t>(b - sublayers.begin());
    auto layerA = subviews_[index1]->layer_, layerB = subviews_[index2]->layer_;
    // layerA now belongs at index1's position (where layerB was) and vice versa.
    auto rebuilt = sublayers;
    rebuilt[ia] = layerB;
    rebuilt[ib] = layerA;
    layer_->setSublayers(rebuilt);
}

void UIView::placeLayerOfSubviewAt(UIView& view, size_t index) {
    // Below the layer of the subview that follows; the frontmost subview's
    // layer goes on top of every sublayer, layers the view added of its own
    // (a gradient over a picture) included, as on the device.
    if (index + 1 < subviews_.size()) {
        layer_->insertSublayerBelow(view.layer_, subviews_[index + 1]->layer_);
    } else {
        layer_->addSublayer(view.layer_);
    }
}

void UIView::insertSubviewAt(const std::shared_ptr<UIView>& view, size_t index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view || view.get() == this) return;
    for (const UIView* v = this; v; v = v->superview_) {
        if (v == view.get()) return;  // an ancestor cannot become a subview
    }
    std::shared_ptr<UIView> keep = view;
    auto keepThis = owned(this);
    if (view->superview_ == this) {
        // Only the order changes.
        PlatformChildWalk<UIView>::willChange(subviewWalks_);
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const size_t oldIndex = static_cast<size_t>(it - subviews_.begin());
        subviews_.erase(it);
        if (index > oldIndex) --index;
        index = std::min(index, subviews_.size());
        subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
        placeLayerOfSubviewAt(*view, index);
        return;
    }
    UIView* oldSuperview = view->superview_;
    UIWindow* oldWindow = view->windowPointer();
    UIWindow* newWindow = windowPointer();
    const auto oldTint = view->tintColor();
    auto oldSuperviewKeep = owned(oldSuperview);

    PlatformLayoutEngine::viewWillMove(*view);
    if (oldSuperview) oldSuperview->willRemoveSubview(view.get());
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWillMoveToWindow(newWindow);

    if (oldSuperview) {
        auto& siblings = oldSuperview->subviews_;
        PlatformChildWalk<UIView>::willChange(oldSuperview->subviewWalks_);
        siblings.erase(std::remove(siblings.begin(), siblings.end(), view), siblings.end());
        oldSuperview->setNeedsLayout();
    }
    index = std::min(index, subviews_.size());
    PlatformChildWalk<UIView>::willChange(subviewWalks_);
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    placeLayerOfSubviewAt(*view, index);

    if (oldWindow != newWindow) view->notifyDidMoveToWindow();
    view->didMoveToSuperview();
    didAddSubview(view.get());
    if (!sameColor(view->tintColor(), oldTint)) view->notifyTintColorDidChange();
    PlatformLayoutEngine::viewDidMove(*view);
}

void UIView::removeFromSuperview() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView* parent = superview_;
    if (!parent) return;
    auto keep = owned(this);
    auto parentKeep = owned(parent);
    UIWindow* oldWindow = windowPointer();
    const auto oldTint = tintColor();

    PlatformLayoutEngine::viewWillMove(*this);
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    if (oldWindow) notifyWillMoveToWindow(nullptr);

    std::shared_ptr<UIView> parentReference;  // released at the end
    auto& siblings = parent->subviews_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& v) { return v.get() == this; });
    if (it != siblings.end()) {
        parentReference = *it;
        PlatformChildWalk<UIView>::willChange(parent->subviewWalks_);
        siblings.erase(it);
    }
    superview_ = nullptr;
    layer_->removeFromSuperlayer();

    if (oldWindow) notifyDidMoveToWindow();
    didMoveToSuperview();
    if (!sameColor(tintColor(), oldTint)) notifyTintColorDidChange();
    PlatformLayoutEngine::viewDidMove(*this);
}

void UIView::notifyWillMoveToWindow(UIWindow* newWindow) {
    // Leaving the window: the first responder inside resigns.
    if (!newWindow && isFirstResponder()) resignFirstResponder();
    if (auto controller = owningViewController()) UIViewController::viewWillMoveToWindow(*controller, newWindow);
    willMoveToWindow(newWindow);
    if (subviews_.empty()) return;
    // The subviews as they were: every one hears of the move, even one a
    // callback takes out meanwhile.
    const PlatformChildWalk<UIView> subviews(subviewWalks_, subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) subviews[i].notifyWillMoveToWindow(newWindow);
}

void UIView::notifyDidMoveToWindow() {
    didMoveToWindow();
    if (auto controller = owningViewController()) UIViewController::viewDidMoveToWindow(*controller);
    if (subviews_.empty()) return;
    const PlatformChildWalk<UIView> subviews(subviewWalks_, subviews_);
    for (std::size_t i = 0; i < subviews.size(); ++i) {
        UIView& subview = subviews[i];
        if (subview.superview_ == this) subview.notifyDidMoveToWindow();
    }
}

void UIView::willMoveToSuperview(UIView*) {}
void UIView::didMoveToSuperview() {}
void UIView::willMoveToWindow(UIWindow*) {}
void UIView::didMoveToWindow() {}
void UIView::didAddSubview(UIView*) {}
void UIView::willRemoveSubview(UIView*) {}

bool UIView::isDescendantOfView(const std::shared_ptr<const UIView>& view) const {
    if (!view) return false;
    for (const UIView* v = this; v; v = v->superview_) {
        if (v == view.get()) return true;
    }
    return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(NSInteger tag) {
    if (tag_ == tag) return owned(this);
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) return found;
    }
    return nullptr;
}

// MARK: Coordinates

CGPoint UIView::convertPoint(CGPoint point, const std::shared_ptr<const UIView>& toView) const {
    return layer_->convertPoint(point, toView ? toView->layer_.get() : nullptr);
}

CGPoint UIView::convertPointFrom(CGPoint point, const std::shared_ptr<const UIView>& fromView) const {
    return layer_->convertPointFrom(point, fromView ? fromView->layer_.get() : nullptr);
}

CGRect UIView::convertRect(CGRect rect, const std::shared_ptr<const UIView>& toView) const {
    return layer_->convertRect(rect, toView ? toView->layer_.get() : nullptr);
}

CGRect UIView::convertRectFrom(CGRect rect, const std::shared_ptr<const UIView>& fromView) const {
    return layer_->convertRectFrom(rect, fromView ? fromView->layer_.get() : nullptr);
}

// MARK: Hit testing

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    if (!userInteractionEnabled_ || isHidden() || alpha() < 0.01) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    const auto subviews = subviews_;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        const CGPoint inSubview = (*it)->layer_->convertPointFrom(point, layer_.get());
        if (auto hit = (*it)->hitTest(inSubview, event)) return hit;
    }
    return owned(this);
}

bool UIView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>&) {
    return CGRectContainsPoint(bounds(), point);
}

// MARK: Layout, drawing, sizing

void UIView::setNeedsLayout() {
    layer_->setNeedsLayout();
}

void UIView::layoutIfNeeded() {
    PlatformLayoutEngine::layoutIfNeededWillRun(*this);
    layer_->layoutIfNeeded();
}

void UIView::layoutSubviews() {}

void UIView::setNeedsDisplay() {
    layer_->setNeedsDisplay();
}

void UIView::drawRect(CGRect) {}

CGSize UIView::sizeThatFits(CGSize) const {
    return bounds().size;
}

void UIView::sizeToFit() {
    CGRect f = frame();
    f.size = sizeThatFits(bounds().size);
    setFrame(f);
}

CGSize UIView::intrinsicContentSize() const {
    return {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
}

void UIView::invalidateIntrinsicContentSize() {
    PlatformLayoutEngine::intrinsicContentSizeInvalidated(*this);
}

bool UIView::becomeFirstResponder() {
    if (!windowPointer()) return false;
    return UIResponder::becomeFirstResponder();
}

std::shared_ptr<UIResponder> UIView::nextResponder() const {
    if (auto controller = owningViewController()) return controller;
    return superview();
}

// MARK: Observation and layer delegate

std::any UIView::observedValue(const std::string& key) const {
    if (key == "frame") return frame();
    if (key == "bounds") return bounds();
    if (key == "center") return center();
    if (key == "alpha") return alpha();
    if (key == "hidden") return isHidden();
    if (key == "transform") return transform();
    return {};
}

PlatformLayerAction UIView::actionForLayer(CALayer& layer, const std::string& key) {
    if (&layer != layer_.get()) return PlatformLayerAction::defaultAction();
    return UIViewAnimationState::actionForKey(layer, key);
}

void UIView::layoutSublayersOfLayer(CALayer& layer) {
    if (&layer != layer_.get()) return;
    auto controller = owningViewController();
    if (controller) controller->viewWillLayoutSubviews();
    PlatformLayoutEngine::layoutWillRun(*this);
    layoutSubviews();
    if (controller) controller->viewDidLayoutSubviews();
}

void UIView::displayLayer(CALayer& layer) {
    if (&layer != layer_.get()) return;
    const CGRect b = bounds();
    const bool opaque = layer.isOpaque();
    const CGFloat scale = PlatformDevice::screenScale();
    PlatformGraphicsStack::pushLazy([b, opaque, scale] {
        auto context = CGContext::createImageContext(b.size, scale, opaque);
        CGContextTranslateCTM(context, -b.origin.x, -b.origin.y);
        return context;
    });
    drawRect(b);
    auto context = PlatformGraphicsStack::pop();
    if (context) {
        layer_->setContentsScale(scale);
        layer_->setContentsImage(context->makeImage());
        displayMadeContents_ = true;
    } else if (displayMadeContents_) {
        layer_->setContents(nullptr);
        displayMadeContents_ = false;
    }
}

void UIView::drawLayerInContext(const CALayer& layer, const CGContextRef& context) {
    if (&layer != layer_.get()) return;
    // What drawRect draws is the layer's backing store: the bounds, nothing
    // outside. The clip is set when drawRect first asks for the context, so a
    // view that draws nothing (most of them) costs no state, and not at all
    // for drawing it would leave whole (a label's text inside its bounds).
    // The entry goes on the way out, also when drawRect throws.
    struct Clipped {
        ~Clipped() { PlatformGraphicsStack::pop(); }
    };
    const CGRect b = bounds();
    PlatformGraphicsStack::pushClipped(context, b);
    Clipped pop;
    drawRect(b);
}

std::optional<CGRect> UIView::drawingExtentOfLayer(const CALayer& layer) const {
    if (&layer != layer_.get()) return CGRectNull;
    return bounds();
}

// MARK: Description

std::string UIView::descriptionDetails() const {
    return {};
}

namespace {

std::string className(const UIView& view) {
    const char* mangled = typeid(view).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

std::string number(CGFloat value) {
    std::ostringstream out;
    out.precision(6);
    out << (value == 0 ? 0.0 : value);
    return out.str();
}

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

void describe(const UIView& view, int depth, const std::string* path, std::string& out) {
    for (int i = 0; i < depth; ++i) out += "   | ";
    if (path && !path->empty()) out += "[" + *path + "] ";
    const CGRect f = view.frame();
    out += "<" + className(view) + "; frame = (" + number(f.origin.x) + " " + number(f.origin.y) + "; " +
           number(f.size.width) + " " + number(f.size.height) + ")";
    if (view.alpha() != 1) out += "; alpha = " + number(view.alpha());
    if (view.isHidden()) out += "; hidden = YES";
    if (!view.isUserInteractionEnabled()) out += "; userInteractionEnabled = NO";
    if (view.tag() != 0) out += "; tag = " + std::to_string(view.tag());
    if (view.accessibilityIdentifier()) out += "; identifier = " + quoted(*view.accessibilityIdentifier());
    if (view.accessibilityLabel()) out += "; label = " + quoted(*view.accessibilityLabel());
    const std::string details = view.descriptionDetails();
    if (!details.empty()) out += "; " + details;
    out += ">\n";
    size_t index = 0;
    for (const auto& subview : view.subviews()) {
        if (!PlatformViewIsListedInTrees(*subview)) continue;
        if (!path) {
            describe(*subview, depth + 1, nullptr, out);
            continue;
        }
        const std::string childPath = *path + (path->empty() ? "" : ".") + std::to_string(index++);
        describe(*subview, depth + 1, &childPath, out);
    }
}

}  // namespace

std::string viewTreeDescription(const UIView& view, bool withTreePaths) {
    std::string out;
    const std::string root;
    describe(view, 0, withTreePaths ? &root : nullptr, out);
    return out;
}
