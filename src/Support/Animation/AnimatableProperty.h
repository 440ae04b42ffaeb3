#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"

// Predefined properties of layers (any CALayer, its shape kinds included) and
// views, by name.
inline constexpr const char* kPropertyLayerOpacity = "layer.opacity";
inline constexpr const char* kPropertyLayerPosition = "layer.position";
inline constexpr const char* kPropertyLayerPositionX = "layer.positionX";
inline constexpr const char* kPropertyLayerPositionY = "layer.positionY";
inline constexpr const char* kPropertyLayerBounds = "layer.bounds";
inline constexpr const char* kPropertyLayerSize = "layer.size";
inline constexpr const char* kPropertyLayerScaleX = "layer.scaleX";
inline constexpr const char* kPropertyLayerScaleY = "layer.scaleY";
inline constexpr const char* kPropertyLayerScaleXY = "layer.scaleXY";
inline constexpr const char* kPropertyLayerRotation = "layer.rotation";
inline constexpr const char* kPropertyLayerTranslationX = "layer.translationX";
inline constexpr const char* kPropertyLayerTranslationY = "layer.translationY";
inline constexpr const char* kPropertyLayerTranslationXY = "layer.translationXY";
inline constexpr const char* kPropertyLayerCornerRadius = "layer.cornerRadius";
inline constexpr const char* kPropertyLayerBorderWidth = "layer.borderWidth";
inline constexpr const char* kPropertyLayerShadowOpacity = "layer.shadowOpacity";
inline constexpr const char* kPropertyLayerZPosition = "layer.zPosition";
inline constexpr const char* kPropertyShapeLayerStrokeStart = "shapeLayer.strokeStart";
inline constexpr const char* kPropertyShapeLayerStrokeEnd = "shapeLayer.strokeEnd";
inline constexpr const char* kPropertyShapeLayerLineWidth = "shapeLayer.lineWidth";
inline constexpr const char* kPropertyViewAlpha = "view.alpha";
inline constexpr const char* kPropertyViewCenter = "view.center";
inline constexpr const char* kPropertyViewFrame = "view.frame";
inline constexpr const char* kPropertyViewBounds = "view.bounds";
inline constexpr const char* kPropertyViewSize = "view.size";
inline constexpr const char* kPropertyViewScaleXY = "view.scaleXY";

// How the engine reads and writes one animated property of an object: a
// number of components, a read step, a write step and the threshold below
// which a spring or decay counts as at rest.
class AnimatableProperty : public NSObject {
public:
    using ReadBlock = std::function<void(NSObject& object, std::vector<double>& values)>;
    using WriteBlock = std::function<void(NSObject& object, const std::vector<double>& values)>;

    AnimatableProperty(std::string name, size_t componentCount, ReadBlock read, WriteBlock write, double threshold);

    // A predefined property; null for an unknown name.
    static std::shared_ptr<AnimatableProperty> propertyWithName(const std::string& name);
    // A property of one's own. The blocks are held as long as the property.
    static std::shared_ptr<AnimatableProperty> propertyWithName(const std::string& name, size_t componentCount,
                                                                ReadBlock read, WriteBlock write,
                                                                double threshold = 0.01);

    const std::string& name() const { return name_; }
    size_t componentCount() const { return componentCount_; }
    double threshold() const { return threshold_; }
    // Objects of the wrong kind read zeros and ignore writes.
    std::vector<double> read(NSObject& object) const;
    void write(NSObject& object, const std::vector<double>& values) const;

private:
    std::string name_;
    size_t componentCount_;
    ReadBlock read_;
    WriteBlock write_;
    double threshold_;
};
