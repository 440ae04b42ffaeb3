/*
 * Turns a touch's phases into control events and delivers them to registered actions. Each touch
 * handler updates the tracking and inside flags, calls the subclass tracking hook and sets the
 * highlight, then sends one event mask through sendActionsForControlEvents. The records list is
 * shared by registration, queries and sending; since actions can change it or drop the control,
 * sending works on a copy and holds a strong reference to the sender.
 */
#include "Platform/UIKit/UIControl.h"

#include <algorithm>

#include "Platform/UIKit/UITouch.h"

UIControl::UIControl() : UIControl(CGRectZero) {}

UIControl::UIControl(CGRect frame) : UIView(frame) {}

void UIControl::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A disabled control doesn't stay highlighted; the flag is cleared before the hook so a redraw
    // there sees the final state.
    if (!enabled) highlighted_ = false;
    controlStateDidChange();
}

void UIControl::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    controlStateDidChange();
}

void UIControl::setHighlighted(bool highlighted) {
    observedSet("highlighted", highlighted_, [&] {
        // This return leaves only the lambda, so an unchanged value skips the redraw hook while
        // observedSet still runs around it.
        if (highlighted_ == highlighted) return;
        highlighted_ = highlighted;
        controlStateDidChange();
    });
}

std::any UIControl::observedValue(const std::string& key) const {
    if (key == "highlighted") return highlighted_;
    return UIView::observedValue(key);
}

// Flags combine: highlighted and selected together give 1 | 4 = 5, and none set gives normal, 0.
UIControlState UIControl::state() const {
    UIControlState state = UIControlStateNormal;
    if (highlighted_) state |= UIControlStateHighlighted;
    if (!enabled_) state |= UIControlStateDisabled;
    if (selected_) state |= UIControlStateSelected;
    return state;
}

void UIControl::setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment) {
    horizontalAlignment_ = alignment;
    setNeedsLayout();
}

void UIControl::setContentVerticalAlignment(UIControlContentVerticalAlignment alignment) {
    verticalAlignment_ = alignment;
    setNeedsLayout();
}

void UIControl::addTarget(const std::shared_ptr<NSObject>& target, Action action, UIControlEvents events,
                          const std::string& actionId) {
    if (!action || events == 0) return;
    for (auto& record : records_) {
        // Both must have a target or both lack one. Without the hasTarget test, a record whose
        // target has died would look the same as one added without a target.
        bool sameTarget = record.hasTarget == static_cast<bool>(target) && (!target || record.target.lock() == target);
        // Only a non-empty id merges. The events are added to the existing record, which keeps its
        // first action and its place in the order; with an empty id every call appends a new
        // record.
        if (sameTarget && !actionId.empty() && record.actionId == actionId) {
            record.events |= events;
            return;
        }
    }
    records_.push_back(Record{target, static_cast<bool>(target), actionId, std::move(action), events});
}

void UIControl::removeTarget(const std::shared_ptr<NSObject>& target, UIControlEvents events,
                             const std::string& actionId) {
    for (auto& record : records_) {
        // Null matches every record here, with or without a target, unlike in actionsForTarget.
        bool matches = !target || (record.hasTarget && record.target.lock() == target);
        // Clears only the given bits: a record for TouchDown and TouchUpInside (1 | 64) keeps 1
        // when TouchUpInside is removed. Records left with no events are erased below.
        if (matches && (actionId.empty() || record.actionId == actionId)) record.events &= ~events;
    }
    std::erase_if(records_, [](const Record& record) { return record.events == 0; });
}

std::vector<std::shared_ptr<NSObject>> UIControl::allTargets() const {
    std::vector<std::shared_ptr<NSObject>> targets;
    bool anonymous = false;
    for (const auto& record : records_) {
        if (!record.hasTarget) {
            anonymous = true;
            continue;
        }
        auto target = record.target.lock();
        if (target && std::find(targets.begin(), targets.end(), target) == targets.end()) targets.push_back(target);
    }
    // One null at the end stands for all records without a target, however many there are.
    if (anonymous) targets.push_back(nullptr);
    return targets;
}

UIControlEvents UIControl::allControlEvents() const {
    UIControlEvents events = 0;
    for (const auto& record : records_)
        if (!record.hasTarget || !record.target.expired()) events |= record.events;
    return events;
}

std::vector<std::string> UIControl::actionsForTarget(const std::shared_ptr<NSObject>& target,
                                                     UIControlEvents event) const {
    std::vector<std::string> ids;
    for (const auto& record : records_) {
        // A null target selects the records added without one. A mask with several events matches
        // on any shared bit.
        bool matches = target ? record.hasTarget && record.target.lock() == target : !record.hasTarget;
        if (matches && (record.events & event)) ids.push_back(record.actionId);
    }
    return ids;
}

void UIControl::sendActionsForControlEvents(UIControlEvents events) {
    // Prunes dead targets before copying; the const queries skip or ignore them but leave them in
    // the list.
    std::erase_if(records_, [](const Record& record) { return record.hasTarget && record.target.expired(); });
    // Actions may add or remove targets: run over a copy, keeping this
    // control alive while they run.
    auto keepAlive = self<UIControl>();
    auto records = records_;
    for (const auto& record : records) {
        // A record runs at most once per send, even when several of its events are in the mask, as
        // with TouchDown and TouchDownRepeat on a double tap.
        if (!(record.events & events)) continue;
        // Locked again for each record, because an earlier action may have released this target.
        // The strong reference also keeps it alive during its own action. A record removed by an
        // earlier action still runs in this pass, since the copy holds it.
        auto target = record.target.lock();
        if (record.hasTarget && !target) continue;
        record.action(keepAlive);
    }
}

bool UIControl::beginTrackingWithTouch(const std::shared_ptr<UITouch>&) {
    return true;
}

bool UIControl::continueTrackingWithTouch(const std::shared_ptr<UITouch>&) {
    return true;
}

void UIControl::endTrackingWithTouch(const std::shared_ptr<UITouch>&) {}

void UIControl::cancelTrackingWithEvent() {}

bool UIControl::insideForTracking(CGPoint point) const {
    // Negative insets grow the rectangle: a 100 by 40 control with origin (0, 0) accepts x from
    // -70 up to 170 and y from -70 up to 110.
    CGRect area = CGRectInset(bounds(), -kTouchSlop, -kTouchSlop);
    return CGRectContainsPoint(area, point);
}

void UIControl::touchBegan(const std::shared_ptr<UITouch>& touch) {
    if (!enabled_) return;
    auto keepAlive = self<UIControl>();
    touchInside_ = true;
    // A false answer only turns off the later tracking hooks; the highlight and the touch events
    // go on as usual.
    tracking_ = beginTrackingWithTouch(touch);
    setHighlighted(true);
    UIControlEvents events = UIControlEventTouchDown;
    if (touch->tapCount() > 1) events |= UIControlEventTouchDownRepeat;
    sendActionsForControlEvents(events);
}

void UIControl::touchMoved(const std::shared_ptr<UITouch>& touch) {
    if (!enabled_) return;
    auto keepAlive = self<UIControl>();
    bool wasInside = touchInside_;
    touchInside_ = insideForTracking(touch->locationInView(keepAlive));
    setHighlighted(touchInside_);
    if (tracking_) tracking_ = continueTrackingWithTouch(touch);
    UIControlEvents events = touchInside_ ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside;
    // Enter or exit is added to the drag event of the same move, so leaving the area sends
    // DragOutside | DragExit in one call.
    if (wasInside != touchInside_) events |= touchInside_ ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void UIControl::touchEnded(const std::shared_ptr<UITouch>& touch) {
    if (!enabled_) return;
    auto keepAlive = self<UIControl>();
    touchInside_ = insideForTracking(touch->locationInView(keepAlive));
    if (tracking_) endTrackingWithTouch(touch);
    // Tracking and highlight are cleared before the actions run, so an action sees a control at
    // rest, while isTouchInside still tells where the touch ended until they return.
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(touchInside_ ? UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered
                                             : UIControlEventTouchUpOutside);
    touchInside_ = false;
}

// Runs even when the control is disabled, so a cancel still clears tracking left from before.
void UIControl::touchCancelled(const std::shared_ptr<UITouch>&) {
    auto keepAlive = self<UIControl>();
    if (tracking_) cancelTrackingWithEvent();
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(UIControlEventTouchCancel);
}

std::string UIControl::descriptionDetails() const {
    std::string details;
    if (!enabled_) details += "enabled = NO";
    if (selected_) details += std::string(details.empty() ? "" : "; ") + "selected = YES";
    return details;
}
