#include "General/Controls/UIView+ZUNGradientMask.h"

#include <algorithm>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAGradientLayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIView.h"

namespace {

const char kGradientMaskObservorKey = 0;  // "ZUNUIViewGradientMaskObservorKey"

}  // namespace

ZUNUIViewGradientMaskObservor::~ZUNUIViewGradientMaskObservor() {
    if (auto layer = targetLayer_.lock()) layer->removeObserver(observation_);
}

void ZUNUIViewGradientMaskObservor::updateGradientFrame() {
    auto layer = targetLayer_.lock();
    auto gradient = gradientLayer_.lock();
    if (!layer || !gradient) return;
    const CGRect bounds = layer->bounds();
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const CGFloat y = atTop_ ? 0 : bounds.size.height - height_;
    gradient->setFrame(CGRectMake(0, y, bounds.size.width, height_));
    CATransaction::commit();
}

std::shared_ptr<ZUNUIViewGradientMaskObservor> zun_gradientMaskObservor(const UIView& view) {
    const auto& layer = view.layer();
    auto* held = layer->associatedValue<std::shared_ptr<ZUNUIViewGradientMaskObservor>>(&kGradientMaskObservorKey);
    return held ? *held : nullptr;
}

void zun_addHorizontalGradientWithHeight(const std::shared_ptr<UIView>& view, double height, bool atTop,
                                         CGPoint startPoint, CGPoint endPoint, const std::vector<CGColor>& colors,
                                         const std::vector<double>& locations) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    const auto& layer = view->layer();
    auto observor = std::make_shared<ZUNUIViewGradientMaskObservor>();
    observor->targetLayer_ = layer;
    observor->height_ = height;
    observor->atTop_ = atTop;

    auto gradient = CAGradientLayer::layer();
    gradient->setStartPoint(startPoint);
    gradient->setEndPoint(endPoint);
    gradient->setLocations(locations);
    std::vector<CGColor> ordered = colors;
    if (!atTop) std::reverse(ordered.begin(), ordered.end());
    gradient->setColors(std::move(ordered));
    layer->addSublayer(gradient);
    observor->gradientLayer_ = gradient;

    const std::weak_ptr<ZUNUIViewGradientMaskObservor> weakObservor = observor;
    observor->observation_ =
        layer->addObserver(observor, "bounds", NSKeyValueObservingOptionNew | NSKeyValueObservingOptionInitial,
                           bindWeak(weakObservor, &ZUNUIViewGradientMaskObservor::updateGradientFrame));
    // Replacing an earlier observer ends its observation (it dies here).
    layer->setAssociatedObject(&kGradientMaskObservorKey, observor);
}

void zun_addHorizontalGradientLayerAtTop(const std::shared_ptr<UIView>& view, bool atTop, double height,
                                         const UIColor& color1, const UIColor& color2) {
    CGFloat r1 = 0, g1 = 0, b1 = 0, a1 = 0, r2 = 0, g2 = 0, b2 = 0, a2 = 0;
    color1.getRed(&r1, &g1, &b1, &a1);
    color2.getRed(&r2, &g2, &b2, &a2);
    const CGColor middle = CGColorMake((r1 + r2) / 2, (g1 + g2) / 2, (b1 + b2) / 2, (a1 + a2) / 2);
    zun_addHorizontalGradientWithHeight(view, height, atTop, CGPointMake(0.5, 0), CGPointMake(0.5, 1),
                                        {color1.CGColor(), middle, color2.CGColor()}, {0, atTop ? 0.1 : 0.9, 1});
}

void zun_addBlackHorizontalGradientLayerAtTop(const std::shared_ptr<UIView>& view, bool atTop, double height) {
    const auto& base = ZUNStyleSheet::currentStyleSheet()->colorOfTopLevelNavigationBackground();
    zun_addHorizontalGradientLayerAtTop(view, atTop, height, *base->colorWithAlphaComponent(0.4),
                                        *base->colorWithAlphaComponent(0));
}

void zun_setGradientLayerHidden(const std::shared_ptr<UIView>& view, bool hidden) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto observor = zun_gradientMaskObservor(*view);
    if (!observor) return;
    auto gradient = observor->gradientLayer();
    if (!gradient) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    gradient->setHidden(hidden);
    CATransaction::commit();
}
