#pragma once
#include "Platform/QuartzCore/CALayer.h"

inline constexpr const char* kCAGradientLayerAxial = "axial";
inline constexpr const char* kCAGradientLayerRadial = "radial";

// A layer filled with a colour gradient (as data). Animatable: "colors",
// "locations", "startPoint", "endPoint". Points are fractions of the bounds.
class CAGradientLayer : public CALayer {
public:
    static std::shared_ptr<CAGradientLayer> layer();

    const std::vector<CGColor>& colors() const { return colors_; }
    void setColors(std::vector<CGColor> colors);
    // Empty: the colours spread evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    // Defaults (0.5, 0) and (0.5, 1): top to bottom.
    CGPoint startPoint() const { return startPoint_; }
    void setStartPoint(CGPoint point);
    CGPoint endPoint() const { return endPoint_; }
    void setEndPoint(CGPoint point);
    const std::string& type() const { return type_; }
    void setType(const std::string& type) { type_ = type; }

protected:
    std::shared_ptr<CALayer> makeLayerOfSameKind() const override;
    void drawInContext(const CGContextRef& context) const override;
    // The bounds: the gradient is clipped to them.
    std::optional<CGRect> drawingExtent() const override;
    void copyModelState(const CALayer& model) override;
    PlatformAnimationValue valueForKey(const std::string& key) const override;
    bool setValueForKey(const std::string& key, const PlatformAnimationValue& value) override;

private:
    std::vector<CGColor> colors_;
    std::vector<double> locations_;
    CGPoint startPoint_{0.5, 0};
    CGPoint endPoint_{0.5, 1};
    std::string type_ = kCAGradientLayerAxial;
};
