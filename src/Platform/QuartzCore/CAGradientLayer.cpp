#include "Platform/QuartzCore/CAGradientLayer.h"

std::shared_ptr<CAGradientLayer> CAGradientLayer::layer() {
    return std::make_shared<CAGradientLayer>();
}

void CAGradientLayer::setColors(std::vector<CGColor> colors) {
    setAnimatable("colors", colors_, colors);
}

void CAGradientLayer::setLocations(std::vector<double> locations) {
    setAnimatable("locations", locations_, locations);
}

void CAGradientLayer::setStartPoint(CGPoint point) {
    setAnimatable("startPoint", startPoint_, point);
}

void CAGradientLayer::setEndPoint(CGPoint point) {
    setAnimatable("endPoint", endPoint_, point);
}

std::shared_ptr<CALayer> CAGradientLayer::makeLayerOfSameKind() const {
    return std::make_shared<CAGradientLayer>();
}

void CAGradientLayer::copyModelState(const CALayer& model) {
    CALayer::copyModelState(model);
    if (const auto* m = dynamic_cast<const CAGradientLayer*>(&model)) {
        colors_ = m->colors_;
        locations_ = m->locations_;
        startPoint_ = m->startPoint_;
        endPoint_ = m->endPoint_;
        type_ = m->type_;
    }
}

PlatformAnimationValue CAGradientLayer::valueForKey(const std::string& key) const {
    if (key == "colors") return colors_;
    if (key == "locations") return locations_;
    if (key == "startPoint") return startPoint_;
    if (key == "endPoint") return endPoint_;
    return CALayer::valueForKey(key);
}

bool CAGradientLayer::setValueForKey(const std::string& key, const PlatformAnimationValue& v) {
    if (key == "colors") {
        if (v.isNull()) return setColors({}), true;
        if (const auto* list = v.get<std::vector<CGColor>>()) return setColors(*list), true;
        return false;
    }
    if (key == "locations") {
        if (v.isNull()) return setLocations({}), true;
        if (const auto* list = v.get<std::vector<double>>()) return setLocations(*list), true;
        return false;
    }
    if (key == "startPoint" && v.holds<CGPoint>()) return setStartPoint(*v.get<CGPoint>()), true;
    if (key == "endPoint" && v.holds<CGPoint>()) return setEndPoint(*v.get<CGPoint>()), true;
    return CALayer::setValueForKey(key, v);
}
