#include "Support/Animation/AnimatableProperty.h"

#include <map>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/PlatformAnimationMath.h"
#include "Platform/UIKit/UIView.h"

namespace {

std::vector<double> componentsOf(const PlatformAnimationValue& v) {
    if (const double* d = v.get<double>()) return {*d};
    if (const bool* b = v.get<bool>()) return {*b ? 1.0 : 0.0};
    if (const CGPoint* p = v.get<CGPoint>()) return {p->x, p->y};
    if (const CGSize* s = v.get<CGSize>()) return {s->width, s->height};
    if (const CGRect* r = v.get<CGRect>()) return {r->origin.x, r->origin.y, r->size.width, r->size.height};
    return {};
}

// The values in the shape of like (a point stays a point).
PlatformAnimationValue shaped(const PlatformAnimationValue& like, const std::vector<double>& c) {
    auto at = [&](size_t i) { return i < c.size() ? c[i] : 0.0; };
    if (like.holds<CGPoint>()) return CGPointMake(at(0), at(1));
    if (like.holds<CGSize>()) return CGSizeMake(at(0), at(1));
    if (like.holds<CGRect>()) return CGRectMake(at(0), at(1), at(2), at(3));
    return at(0);
}

std::shared_ptr<AnimatableProperty> layerKeyPathProperty(const std::string& name, const std::string& keyPath,
                                                         size_t count, double threshold) {
    return std::make_shared<AnimatableProperty>(
        name, count,
        [keyPath](NSObject& object, std::vector<double>& values) {
            if (auto* layer = dynamic_cast<CALayer*>(&object)) values = componentsOf(layer->valueForKeyPath(keyPath));
        },
        [keyPath](NSObject& object, const std::vector<double>& values) {
            if (auto* layer = dynamic_cast<CALayer*>(&object)) {
                layer->setValueForKeyPath(keyPath, shaped(layer->valueForKeyPath(keyPath), values));
            }
        },
        threshold);
}

// Two key paths animated together (x and y of a scale or translation).
std::shared_ptr<AnimatableProperty> layerPairProperty(const std::string& name, const std::string& first,
                                                      const std::string& second, double threshold) {
    return std::make_shared<AnimatableProperty>(
        name, 2,
        [first, second](NSObject& object, std::vector<double>& values) {
            if (auto* layer = dynamic_cast<CALayer*>(&object)) {
                values = {layer->valueForKeyPath(first).doubleValue(), layer->valueForKeyPath(second).doubleValue()};
            }
        },
        [first, second](NSObject& object, const std::vector<double>& values) {
            if (auto* layer = dynamic_cast<CALayer*>(&object); layer && values.size() >= 2) {
                layer->setValueForKeyPath(first, values[0]);
                layer->setValueForKeyPath(second, values[1]);
            }
        },
        threshold);
}

template <typename Read, typename Write>
std::shared_ptr<AnimatableProperty> viewProperty(const std::string& name, size_t count, Read read, Write write,
                                                 double threshold) {
    return std::make_shared<AnimatableProperty>(
        name, count,
        [read](NSObject& object, std::vector<double>& values) {
            if (auto* view = dynamic_cast<UIView*>(&object)) values = read(*view);
        },
        [write](NSObject& object, const std::vector<double>& values) {
            if (auto* view = dynamic_cast<UIView*>(&object)) write(*view, values);
        },
        threshold);
}

std::map<std::string, std::shared_ptr<AnimatableProperty>> makePredefined() {
    std::map<std::string, std::shared_ptr<AnimatableProperty>> table;
    auto add = [&](std::shared_ptr<AnimatableProperty> p) { table[p->name()] = std::move(p); };
    add(layerKeyPathProperty(kPropertyLayerOpacity, "opacity", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerPosition, "position", 2, 0.01));
    add(layerKeyPathProperty(kPropertyLayerPositionX, "position.x", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerPositionY, "position.y", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerBounds, "bounds", 4, 0.01));
    add(layerKeyPathProperty(kPropertyLayerSize, "bounds.size", 2, 0.01));
    add(layerKeyPathProperty(kPropertyLayerScaleX, "transform.scale.x", 1, 0.005));
    add(layerKeyPathProperty(kPropertyLayerScaleY, "transform.scale.y", 1, 0.005));
    add(layerPairProperty(kPropertyLayerScaleXY, "transform.scale.x", "transform.scale.y", 0.005));
    add(layerKeyPathProperty(kPropertyLayerRotation, "transform.rotation.z", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerTranslationX, "transform.translation.x", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerTranslationY, "transform.translation.y", 1, 0.01));
    add(layerPairProperty(kPropertyLayerTranslationXY, "transform.translation.x", "transform.translation.y", 0.01));
    add(layerKeyPathProperty(kPropertyLayerCornerRadius, "cornerRadius", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerBorderWidth, "borderWidth", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerShadowOpacity, "shadowOpacity", 1, 0.01));
    add(layerKeyPathProperty(kPropertyLayerZPosition, "zPosition", 1, 0.01));
    add(layerKeyPathProperty(kPropertyShapeLayerStrokeStart, "strokeStart", 1, 0.01));
    add(layerKeyPathProperty(kPropertyShapeLayerStrokeEnd, "strokeEnd", 1, 0.01));
    add(layerKeyPathProperty(kPropertyShapeLayerLineWidth, "lineWidth", 1, 0.01));
    add(viewProperty(
        kPropertyViewAlpha, 1, [](UIView& v) { return std::vector<double>{v.alpha()}; },
        [](UIView& v, const std::vector<double>& c) { v.setAlpha(c.at(0)); }, 0.01));
    add(viewProperty(
        kPropertyViewCenter, 2, [](UIView& v) { return componentsOf(v.center()); },
        [](UIView& v, const std::vector<double>& c) { v.setCenter(CGPointMake(c.at(0), c.at(1))); }, 0.01));
    add(viewProperty(
        kPropertyViewFrame, 4, [](UIView& v) { return componentsOf(v.frame()); },
        [](UIView& v, const std::vector<double>& c) { v.setFrame(CGRectMake(c.at(0), c.at(1), c.at(2), c.at(3))); },
        0.01));
    add(viewProperty(
        kPropertyViewBounds, 4, [](UIView& v) { return componentsOf(v.bounds()); },
        [](UIView& v, const std::vector<double>& c) { v.setBounds(CGRectMake(c.at(0), c.at(1), c.at(2), c.at(3))); },
        0.01));
    add(viewProperty(
        kPropertyViewSize, 2, [](UIView& v) { return componentsOf(v.bounds().size); },
        [](UIView& v, const std::vector<double>& c) {
            CGRect b = v.bounds();
            b.size = CGSizeMake(c.at(0), c.at(1));
            v.setBounds(b);
        },
        0.01));
    add(viewProperty(
        kPropertyViewScaleXY, 2,
        [](UIView& v) {
            const PlatformAnimationValue t = CATransform3DMakeAffineTransform(v.transform());
            return std::vector<double>{PlatformAnimationMath::component(t, "scale.x").doubleValue(),
                                       PlatformAnimationMath::component(t, "scale.y").doubleValue()};
        },
        [](UIView& v, const std::vector<double>& c) {
            // Through the view's transform, keeping its rotation and translation.
            PlatformAnimationValue t = CATransform3DMakeAffineTransform(v.transform());
            PlatformAnimationMath::setComponent(t, "scale.x", c.at(0));
            PlatformAnimationMath::setComponent(t, "scale.y", c.at(1));
            v.setTransform(CATransform3DGetAffineTransform(*t.get<CATransform3D>()));
        },
        0.005));
    return table;
}

}  // namespace

AnimatableProperty::AnimatableProperty(std::string name, size_t componentCount, ReadBlock read, WriteBlock write,
                                       double threshold)
    : name_(std::move(name)),
      componentCount_(componentCount),
      read_(std::move(read)),
      write_(std::move(write)),
      threshold_(threshold > 0 ? threshold : 0.01) {}

std::shared_ptr<AnimatableProperty> AnimatableProperty::propertyWithName(const std::string& name) {
    static const auto table = makePredefined();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second;
}

std::shared_ptr<AnimatableProperty> AnimatableProperty::propertyWithName(const std::string& name, size_t componentCount,
                                                                         ReadBlock read, WriteBlock write,
                                                                         double threshold) {
    return std::make_shared<AnimatableProperty>(name, componentCount, std::move(read), std::move(write), threshold);
}

std::vector<double> AnimatableProperty::read(NSObject& object) const {
    std::vector<double> values;
    if (read_) read_(object, values);
    values.resize(componentCount_, 0.0);
    return values;
}

void AnimatableProperty::write(NSObject& object, const std::vector<double>& values) const {
    if (!write_) return;
    std::vector<double> sized = values;
    sized.resize(componentCount_, 0.0);
    write_(object, sized);
}
