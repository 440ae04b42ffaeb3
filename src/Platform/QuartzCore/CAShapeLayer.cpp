#include "Platform/QuartzCore/CAShapeLayer.h"

std::shared_ptr<CAShapeLayer> CAShapeLayer::layer() {
    return std::make_shared<CAShapeLayer>();
}

void CAShapeLayer::setPath(std::optional<CGPath> path) {
    setAnimatable("path", path_, path);
}

void CAShapeLayer::setFillColor(std::optional<CGColor> color) {
    setAnimatable("fillColor", fillColor_, color);
}

void CAShapeLayer::setStrokeColor(std::optional<CGColor> color) {
    setAnimatable("strokeColor", strokeColor_, color);
}

void CAShapeLayer::setStrokeStart(CGFloat start) {
    setAnimatable("strokeStart", strokeStart_, start);
}

void CAShapeLayer::setStrokeEnd(CGFloat end) {
    setAnimatable("strokeEnd", strokeEnd_, end);
}

void CAShapeLayer::setLineWidth(CGFloat width) {
    setAnimatable("lineWidth", lineWidth_, width);
}

void CAShapeLayer::setMiterLimit(CGFloat limit) {
    setAnimatable("miterLimit", miterLimit_, limit);
}

void CAShapeLayer::setLineDashPhase(CGFloat phase) {
    setAnimatable("lineDashPhase", lineDashPhase_, phase);
}

std::shared_ptr<CALayer> CAShapeLayer::makeLayerOfSameKind() const {
    return std::make_shared<CAShapeLayer>();
}

void CAShapeLayer::copyModelState(const CALayer& model) {
    CALayer::copyModelState(model);
    if (const auto* m = dynamic_cast<const CAShapeLayer*>(&model)) {
        path_ = m->path_;
        fillColor_ = m->fillColor_;
        strokeColor_ = m->strokeColor_;
        strokeStart_ = m->strokeStart_;
        strokeEnd_ = m->strokeEnd_;
        lineWidth_ = m->lineWidth_;
        miterLimit_ = m->miterLimit_;
        lineDashPhase_ = m->lineDashPhase_;
        lineDashPattern_ = m->lineDashPattern_;
        fillRule_ = m->fillRule_;
        lineCap_ = m->lineCap_;
        lineJoin_ = m->lineJoin_;
    }
}

PlatformAnimationValue CAShapeLayer::valueForKey(const std::string& key) const {
    if (key == "path") return path_ ? PlatformAnimationValue(*path_) : PlatformAnimationValue();
    if (key == "fillColor") return fillColor_ ? PlatformAnimationValue(*fillColor_) : PlatformAnimationValue();
    if (key == "strokeColor") return strokeColor_ ? PlatformAnimationValue(*strokeColor_) : PlatformAnimationValue();
    if (key == "strokeStart") return strokeStart_;
    if (key == "strokeEnd") return strokeEnd_;
    if (key == "lineWidth") return lineWidth_;
    if (key == "miterLimit") return miterLimit_;
    if (key == "lineDashPhase") return lineDashPhase_;
    if (key == "lineDashPattern") return lineDashPattern_;
    return CALayer::valueForKey(key);
}

bool CAShapeLayer::setValueForKey(const std::string& key, const PlatformAnimationValue& v) {
    if (key == "path") {
        if (v.isNull()) return setPath(std::nullopt), true;
        if (const CGPath* p = v.get<CGPath>()) return setPath(*p), true;
        return false;
    }
    if (key == "fillColor" || key == "strokeColor") {
        std::optional<CGColor> color;
        if (const CGColor* c = v.get<CGColor>()) {
            color = *c;
        } else if (!v.isNull()) {
            return false;
        }
        if (key == "fillColor") {
            setFillColor(color);
        } else {
            setStrokeColor(color);
        }
        return true;
    }
    if (key == "lineDashPattern") {
        if (v.isNull()) return setLineDashPattern({}), true;
        if (const auto* list = v.get<std::vector<double>>()) return setLineDashPattern(*list), true;
        return false;
    }
    const bool number = v.holds<double>() || v.holds<bool>();
    if (number) {
        const double x = v.doubleValue();
        if (key == "strokeStart") return setStrokeStart(x), true;
        if (key == "strokeEnd") return setStrokeEnd(x), true;
        if (key == "lineWidth") return setLineWidth(x), true;
        if (key == "miterLimit") return setMiterLimit(x), true;
        if (key == "lineDashPhase") return setLineDashPhase(x), true;
    }
    return CALayer::setValueForKey(key, v);
}
