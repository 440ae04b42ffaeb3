#include "General/Controls/UIView+ZUNHighlightedEffect.h"

#include <any>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIView.h"

namespace {

const char kHighlightedEffectObserverKey = 0;  // "observer"
const char kHighlightedEffectLayerKey = 0;     // "highlighted layer"

bool highlightedEffectViewIsHighlighted(const UIView& view) {
    const std::any value = view.observedValue("highlighted");
    const bool* flag = std::any_cast<bool>(&value);
    return flag && *flag;
}

}  // namespace

ZUNUIViewHighlightedEffectObservor::~ZUNUIViewHighlightedEffectObservor() {
    if (auto view = targetView_.lock()) view->removeObserver(observation_);
}

std::shared_ptr<CALayer> zun_highlightedMaskLayer(const UIView& view) {
    auto* held = const_cast<UIView&>(view).associatedValue<std::shared_ptr<CALayer>>(&kHighlightedEffectLayerKey);
    return held ? *held : nullptr;
}

void ZUNUIViewHighlightedEffectObservor::update() {
    auto view = targetView_.lock();
    if (!view) return;
    auto mask = zun_highlightedMaskLayer(*view);
    if (!mask) {
        mask = CALayer::layer();
        mask->setBackgroundColor(
            ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnDarkBackground()->CGColor());
        view->layer()->addSublayer(mask);
        view->setAssociatedObject(&kHighlightedEffectLayerKey, mask);
    }
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    mask->setFrame(view->bounds());
    mask->removeFromSuperlayer();
    view->layer()->addSublayer(mask);
    mask->setHidden(!highlightedEffectViewIsHighlighted(*view));
    CATransaction::commit();
}

void zun_addHighlightedEffect(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto observor = std::make_shared<ZUNUIViewHighlightedEffectObservor>();
    observor->targetView_ = view;
    const std::weak_ptr<ZUNUIViewHighlightedEffectObservor> weakObservor = observor;
    observor->observation_ = view->addObserver(observor, "highlighted", NSKeyValueObservingOptionInitial,
                                               bindWeak(weakObservor, &ZUNUIViewHighlightedEffectObservor::update));
    view->setAssociatedObject(&kHighlightedEffectObserverKey, observor);
}
