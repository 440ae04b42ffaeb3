#include "Platform/QuartzCore/CATextLayer.h"

std::shared_ptr<CATextLayer> CATextLayer::layer() {
    return std::make_shared<CATextLayer>();
}

void CATextLayer::setString(const std::string& string) {
    string_ = string;
    setNeedsDisplay();
}

void CATextLayer::setFontSize(CGFloat size) {
    setAnimatable("fontSize", fontSize_, size);
}

void CATextLayer::setForegroundColor(std::optional<CGColor> color) {
    setAnimatable("foregroundColor", foregroundColor_, color);
}

std::shared_ptr<CALayer> CATextLayer::makeLayerOfSameKind() const {
    return std::make_shared<CATextLayer>();
}

void CATextLayer::copyModelState(const CALayer& model) {
    CALayer::copyModelState(model);
    if (const auto* m = dynamic_cast<const CATextLayer*>(&model)) {
        string_ = m->string_;
        fontName_ = m->fontName_;
        fontSize_ = m->fontSize_;
        foregroundColor_ = m->foregroundColor_;
        alignmentMode_ = m->alignmentMode_;
        wrapped_ = m->wrapped_;
        truncationMode_ = m->truncationMode_;
    }
}

PlatformAnimationValue CATextLayer::valueForKey(const std::string& key) const {
    if (key == "string") return string_;
    if (key == "fontSize") return fontSize_;
    if (key == "foregroundColor") {
        return foregroundColor_ ? PlatformAnimationValue(*foregroundColor_) : PlatformAnimationValue();
    }
    return CALayer::valueForKey(key);
}

bool CATextLayer::setValueForKey(const std::string& key, const PlatformAnimationValue& v) {
    if (key == "string" && v.holds<std::string>()) return setString(*v.get<std::string>()), true;
    if (key == "fontSize" && (v.holds<double>() || v.holds<bool>())) return setFontSize(v.doubleValue()), true;
    if (key == "foregroundColor") {
        if (v.isNull()) return setForegroundColor(std::nullopt), true;
        if (const CGColor* c = v.get<CGColor>()) return setForegroundColor(*c), true;
        return false;
    }
    return CALayer::setValueForKey(key, v);
}
