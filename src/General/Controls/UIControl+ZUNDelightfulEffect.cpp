#include "General/Controls/UIControl+ZUNDelightfulEffect.h"

#include "General/Controls/UIView+ZUNDelightfulEffect.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIControl.h"

namespace {

const char kControlDelightfulEffectObjectKey = 0;  // "ZUNUIControlDelightfulEffectObjectKey"

constexpr UIControlEvents kControlDelightfulEffectEvents =
    UIControlEventTouchDown | UIControlEventTouchDragEnter | UIControlEventTouchDragExit | UIControlEventTouchUpInside;

}  // namespace

void ZUNUIControlDelightfulEffectObject::touchDown() {
    zun_shrinkDelightfully(target());
}

void ZUNUIControlDelightfulEffectObject::touchDragEnter() {
    zun_shrinkDelightfully(target());
}

void ZUNUIControlDelightfulEffectObject::touchDragExit() {
    zun_expandDelightfully(target());
}

void ZUNUIControlDelightfulEffectObject::touch() {
    const auto control = owner();
    if (control && control->isSelected()) {
        zun_bounceDelightfully(target());
    } else {
        zun_bounceDelightfullyWithScale(target(), 0.3);
    }
}

std::shared_ptr<ZUNUIControlDelightfulEffectObject> zun_delightfulEffectObject(UIControl& control) {
    auto* held = control.associatedValue<std::shared_ptr<ZUNUIControlDelightfulEffectObject>>(
        &kControlDelightfulEffectObjectKey);
    return held ? *held : nullptr;
}

void zun_addDelightfulEffectWithBounce(const std::shared_ptr<UIControl>& control, bool bounce,
                                       const std::shared_ptr<UIView>& target) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!control) return;
    if (auto previous = zun_delightfulEffectObject(*control)) {
        control->removeTarget(previous, kControlDelightfulEffectEvents);
        control->setAssociatedObject(&kControlDelightfulEffectObjectKey, std::any());
    }
    auto effect = std::make_shared<ZUNUIControlDelightfulEffectObject>();
    effect->target_ = target;
    effect->owner_ = control;
    control->setAssociatedObject(&kControlDelightfulEffectObjectKey, effect);

    const std::weak_ptr<ZUNUIControlDelightfulEffectObject> weakEffect = effect;
    const auto run = [weakEffect](void (ZUNUIControlDelightfulEffectObject::*action)()) {
        return [weakEffect, action](const std::shared_ptr<UIControl>&) {
            if (auto object = weakEffect.lock()) ((*object).*action)();
        };
    };
    control->addTarget(effect, run(&ZUNUIControlDelightfulEffectObject::touchDragEnter), UIControlEventTouchDragEnter,
                       "touchDragEnter");
    control->addTarget(effect, run(&ZUNUIControlDelightfulEffectObject::touchDragExit), UIControlEventTouchDragExit,
                       "touchDragExit");
    control->addTarget(effect, run(&ZUNUIControlDelightfulEffectObject::touchDown), UIControlEventTouchDown,
                       "touchDown");
    if (bounce) {
        control->addTarget(effect, run(&ZUNUIControlDelightfulEffectObject::touch), UIControlEventTouchUpInside,
                           "touch");
    }
}

void zun_addDelightfulEffect(const std::shared_ptr<UIControl>& control) {
    zun_addDelightfulEffectWithBounce(control, true, control);
}

void zun_addDelightfulEffectWithView(const std::shared_ptr<UIControl>& control, const std::shared_ptr<UIView>& view) {
    zun_addDelightfulEffectWithBounce(control, true, view);
}

void zun_addDelightfulEffectForPrepareEvents(const std::shared_ptr<UIControl>& control) {
    zun_addDelightfulEffectWithBounce(control, false, control);
}

void zun_addDelightfulEffectForPrepareEventsWithView(const std::shared_ptr<UIControl>& control,
                                                     const std::shared_ptr<UIView>& view) {
    zun_addDelightfulEffectWithBounce(control, false, view);
}
