#pragma once
#include "Platform/QuartzCore/CALayer.h"

inline constexpr const char* kCAFillRuleNonZero = "non-zero";
inline constexpr const char* kCAFillRuleEvenOdd = "even-odd";
inline constexpr const char* kCALineCapButt = "butt";
inline constexpr const char* kCALineCapRound = "round";
inline constexpr const char* kCALineCapSquare = "square";
inline constexpr const char* kCALineJoinMiter = "miter";
inline constexpr const char* kCALineJoinRound = "round";
inline constexpr const char* kCALineJoinBevel = "bevel";

// A layer that draws a path (as data). Animatable: "path", "fillColor",
// "strokeColor", "strokeStart", "strokeEnd", "lineWidth", "lineDashPhase",
// "miterLimit".
class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer();

    // Null: nothing drawn.
    const std::optional<CGPath>& path() const { return path_; }
    void setPath(std::optional<CGPath> path);
    // Default opaque black.
    std::optional<CGColor> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<CGColor> color);
    // Default none.
    std::optional<CGColor> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<CGColor> color);
    // The stretch of the path stroked, as fractions of its length (0 and 1).
    CGFloat strokeStart() const { return strokeStart_; }
    void setStrokeStart(CGFloat start);
    CGFloat strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(CGFloat end);
    CGFloat lineWidth() const { return lineWidth_; }
    void setLineWidth(CGFloat width);
    CGFloat miterLimit() const { return miterLimit_; }
    void setMiterLimit(CGFloat limit);
    CGFloat lineDashPhase() const { return lineDashPhase_; }
    void setLineDashPhase(CGFloat phase);
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(std::vector<double> pattern) { lineDashPattern_ = std::move(pattern); }
    const std::string& fillRule() const { return fillRule_; }
    void setFillRule(const std::string& rule) { fillRule_ = rule; }
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(const std::string& cap) { lineCap_ = cap; }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(const std::string& join) { lineJoin_ = join; }

protected:
    std::shared_ptr<CALayer> makeLayerOfSameKind() const override;
    void drawInContext(const CGContextRef& context) const override;
    void copyModelState(const CALayer& model) override;
    PlatformAnimationValue valueForKey(const std::string& key) const override;
    bool setValueForKey(const std::string& key, const PlatformAnimationValue& value) override;

private:
    std::optional<CGPath> path_;
    std::optional<CGColor> fillColor_ = CGColorBlack;
    std::optional<CGColor> strokeColor_;
    CGFloat strokeStart_ = 0;
    CGFloat strokeEnd_ = 1;
    CGFloat lineWidth_ = 1;
    CGFloat miterLimit_ = 10;
    CGFloat lineDashPhase_ = 0;
    std::vector<double> lineDashPattern_;
    std::string fillRule_ = kCAFillRuleNonZero;
    std::string lineCap_ = kCALineCapButt;
    std::string lineJoin_ = kCALineJoinMiter;
};
