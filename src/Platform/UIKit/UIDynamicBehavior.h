#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/UIKit/UIDynamicItem.h"

class UIDynamicAnimator;

// A piece of UIKit Dynamics: forces, springs and item properties that an
// animator (UIDynamicAnimator) applies to its items. The concrete kinds are
// UIGravityBehavior, UIPushBehavior, UIAttachmentBehavior and
// UIDynamicItemBehavior; a plain UIDynamicBehavior groups child behaviours
// and carries an action.
//
// A behaviour holds its items and children strongly and its animator weakly;
// it belongs to one animator at a time (as a top-level behaviour or through
// its parent). Changing a behaviour that is in an animator wakes the animator.
// Main thread only.
class UIDynamicBehavior : public NSObject {
public:
    UIDynamicBehavior() = default;
    ~UIDynamicBehavior() override;

    // Runs after every step of the animator that holds the behaviour, after
    // the items took their new places (children's actions after their
    // parent's). It may change behaviours and the animator.
    const std::function<void()>& action() const { return action_; }
    void setAction(std::function<void()> action) { action_ = std::move(action); }

    const std::vector<std::shared_ptr<UIDynamicBehavior>>& childBehaviors() const { return children_; }
    // A child already in the list, the behaviour itself or null is ignored.
    void addChildBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior);
    void removeChildBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior);

    // The animator the behaviour (or its parent) was added to, else null.
    std::shared_ptr<UIDynamicAnimator> dynamicAnimator() const;
    // Called when the behaviour joins (animator) or leaves (null) an animator.
    virtual void willMoveToAnimator(const std::shared_ptr<UIDynamicAnimator>& animator) { (void)animator; }

    // The animator's side: sets the animator of the behaviour and its
    // children; tells the animator that something changed.
    void platformSetAnimator(const std::shared_ptr<UIDynamicAnimator>& animator);
    void platformChanged() const;

private:
    std::function<void()> action_;
    std::vector<std::shared_ptr<UIDynamicBehavior>> children_;
    std::weak_ptr<UIDynamicAnimator> animator_;
    UIDynamicBehavior* parent_ = nullptr;
};

// Items of a behaviour kind that acts on a list of items, in the order added;
// adding an item twice keeps one.
class PlatformDynamicItemList {
public:
    explicit PlatformDynamicItemList(std::vector<std::shared_ptr<UIDynamicItem>> items);
    const std::vector<std::shared_ptr<UIDynamicItem>>& items() const { return items_; }
    bool add(const std::shared_ptr<UIDynamicItem>& item);
    bool remove(const std::shared_ptr<UIDynamicItem>& item);
    bool contains(const UIDynamicItem* item) const;

private:
    std::vector<std::shared_ptr<UIDynamicItem>> items_;
};
