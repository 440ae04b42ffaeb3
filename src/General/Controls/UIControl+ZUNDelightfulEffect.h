#pragma once
#include <memory>

#include "Platform/Foundation/NSObject.h"

class UIControl;
class UIView;

// Drives a view's touch feedback from a control's events: touch down and drag
// enter shrink it, drag exit expands it and, with bounce, touch up inside
// bounces it (fully when the control is selected at that moment, slightly
// otherwise). The control keeps it as an associated object.
class ZUNUIControlDelightfulEffectObject : public NSObject {
public:
    std::shared_ptr<UIView> target() const { return target_.lock(); }
    std::shared_ptr<UIControl> owner() const { return owner_.lock(); }

    void touchDown();
    void touchDragEnter();
    void touchDragExit();
    void touch();

private:
    friend void zun_addDelightfulEffectWithBounce(const std::shared_ptr<UIControl>&, bool,
                                                  const std::shared_ptr<UIView>&);
    std::weak_ptr<UIView> target_;
    std::weak_ptr<UIControl> owner_;
};

// Attaches a new effect object (replacing an earlier one and its actions);
// the control's other targets stay.
void zun_addDelightfulEffectWithBounce(const std::shared_ptr<UIControl>& control, bool bounce,
                                       const std::shared_ptr<UIView>& target);
void zun_addDelightfulEffect(const std::shared_ptr<UIControl>& control);
void zun_addDelightfulEffectWithView(const std::shared_ptr<UIControl>& control, const std::shared_ptr<UIView>& view);
void zun_addDelightfulEffectForPrepareEvents(const std::shared_ptr<UIControl>& control);
void zun_addDelightfulEffectForPrepareEventsWithView(const std::shared_ptr<UIControl>& control,
                                                     const std::shared_ptr<UIView>& view);
// The effect object attached to the control, or null.
std::shared_ptr<ZUNUIControlDelightfulEffectObject> zun_delightfulEffectObject(UIControl& control);
