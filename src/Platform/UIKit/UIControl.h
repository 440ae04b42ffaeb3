#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/UIKit/UIControlState.h"
#include "Platform/UIKit/UIView.h"

class UITouch;

using UIControlEvents = unsigned long;
inline constexpr UIControlEvents UIControlEventTouchDown = 1 << 0;
inline constexpr UIControlEvents UIControlEventTouchDownRepeat = 1 << 1;
inline constexpr UIControlEvents UIControlEventTouchDragInside = 1 << 2;
inline constexpr UIControlEvents UIControlEventTouchDragOutside = 1 << 3;
inline constexpr UIControlEvents UIControlEventTouchDragEnter = 1 << 4;
inline constexpr UIControlEvents UIControlEventTouchDragExit = 1 << 5;
inline constexpr UIControlEvents UIControlEventTouchUpInside = 1 << 6;
inline constexpr UIControlEvents UIControlEventTouchUpOutside = 1 << 7;
inline constexpr UIControlEvents UIControlEventTouchCancel = 1 << 8;
inline constexpr UIControlEvents UIControlEventValueChanged = 1 << 12;
inline constexpr UIControlEvents UIControlEventPrimaryActionTriggered = 1 << 13;
inline constexpr UIControlEvents UIControlEventEditingDidBegin = 1 << 16;
inline constexpr UIControlEvents UIControlEventEditingChanged = 1 << 17;
inline constexpr UIControlEvents UIControlEventEditingDidEnd = 1 << 18;
inline constexpr UIControlEvents UIControlEventEditingDidEndOnExit = 1 << 19;
inline constexpr UIControlEvents UIControlEventAllTouchEvents = 0x00000FFF;
inline constexpr UIControlEvents UIControlEventAllEditingEvents = 0x000F0000;
inline constexpr UIControlEvents UIControlEventAllEvents = 0xFFFFFFFF;

enum class UIControlContentHorizontalAlignment : long { Center = 0, Left = 1, Right = 2, Fill = 3 };
enum class UIControlContentVerticalAlignment : long { Center = 0, Top = 1, Bottom = 2, Fill = 3 };
inline constexpr auto UIControlContentHorizontalAlignmentCenter = UIControlContentHorizontalAlignment::Center;
inline constexpr auto UIControlContentHorizontalAlignmentLeft = UIControlContentHorizontalAlignment::Left;
inline constexpr auto UIControlContentHorizontalAlignmentRight = UIControlContentHorizontalAlignment::Right;
inline constexpr auto UIControlContentHorizontalAlignmentFill = UIControlContentHorizontalAlignment::Fill;
inline constexpr auto UIControlContentVerticalAlignmentCenter = UIControlContentVerticalAlignment::Center;
inline constexpr auto UIControlContentVerticalAlignmentTop = UIControlContentVerticalAlignment::Top;
inline constexpr auto UIControlContentVerticalAlignmentBottom = UIControlContentVerticalAlignment::Bottom;
inline constexpr auto UIControlContentVerticalAlignmentFill = UIControlContentVerticalAlignment::Fill;

// A view that turns touches into events and sends actions to targets.
//
// Target-action: a target is held weakly; its action (a callback taking the
// sender) runs only while the target lives, and records of dead targets are
// pruned. A null target is allowed (the action always runs). Adding the same
// (target, action id) again for an event adds nothing. Actions run in the
// order they were added.
//
// Touch tracking (driven by PlatformTouchSimulator): a touch that starts in
// an enabled control highlights it and sends TouchDown; moves send
// DragInside/DragOutside and DragEnter/DragExit as the touch crosses the
// bounds expanded by kTouchSlop (the highlight follows); the end sends
// TouchUpInside or TouchUpOutside, a cancel TouchCancel; both unhighlight.
class UIControl : public UIView {
public:
    using Action = std::function<void(const std::shared_ptr<UIControl>& sender)>;
    // How far outside the bounds a moving touch still counts as inside.
    static constexpr CGFloat kTouchSlop = 70;

    UIControl();
    explicit UIControl(CGRect frame);

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    // Observable as "highlighted" (a bool); every set notifies.
    virtual void setHighlighted(bool highlighted);
    // Normal, or the mask of Highlighted, Disabled and Selected.
    UIControlState state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment);
    UIControlContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(UIControlContentVerticalAlignment alignment);

    // actionId tells actions of one target apart (for removal and
    // de-duplication); 0 when not given.
    void addTarget(const std::shared_ptr<NSObject>& target, Action action, UIControlEvents events,
                   const std::string& actionId = {});
    // Removes the target's actions for the events (all its actions when
    // actionId is empty). A null target removes every target's actions.
    void removeTarget(const std::shared_ptr<NSObject>& target, UIControlEvents events,
                      const std::string& actionId = {});
    // The live targets (null stands for actions added without a target).
    std::vector<std::shared_ptr<NSObject>> allTargets() const;
    UIControlEvents allControlEvents() const;
    // The action ids of a target for one event.
    std::vector<std::string> actionsForTarget(const std::shared_ptr<NSObject>& target, UIControlEvents event) const;
    // Runs the actions of every event in the mask.
    void sendActionsForControlEvents(UIControlEvents events);

    // Tracking hooks; return false from begin/continue to stop tracking.
    virtual bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch);
    virtual bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch);
    virtual void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch);
    virtual void cancelTrackingWithEvent();

    // Called by the touch simulator.
    void touchBegan(const std::shared_ptr<UITouch>& touch);
    void touchMoved(const std::shared_ptr<UITouch>& touch);
    void touchEnded(const std::shared_ptr<UITouch>& touch);
    void touchCancelled(const std::shared_ptr<UITouch>& touch);

    std::string descriptionDetails() const override;
    std::any observedValue(const std::string& key) const override;

protected:
    // State changes a subclass redraws for (button content, …).
    virtual void controlStateDidChange() {}

private:
    struct Record {
        std::weak_ptr<NSObject> target;
        bool hasTarget = false;
        std::string actionId;
        Action action;
        UIControlEvents events = 0;
    };
    bool insideForTracking(CGPoint point) const;

    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    UIControlContentHorizontalAlignment horizontalAlignment_ = UIControlContentHorizontalAlignment::Center;
    UIControlContentVerticalAlignment verticalAlignment_ = UIControlContentVerticalAlignment::Center;
    std::vector<Record> records_;
};
