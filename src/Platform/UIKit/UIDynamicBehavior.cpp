#include "Platform/UIKit/UIDynamicBehavior.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIDynamicAnimator.h"

UIDynamicBehavior::~UIDynamicBehavior() {
    for (const auto& child : children_) child->parent_ = nullptr;
}

void UIDynamicBehavior::addChildBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!behavior || behavior.get() == this || behavior->parent_) return;
    if (std::find(children_.begin(), children_.end(), behavior) != children_.end()) return;
    children_.push_back(behavior);
    behavior->parent_ = this;
    if (auto animator = dynamicAnimator()) behavior->platformSetAnimator(animator);
    platformChanged();
}

void UIDynamicBehavior::removeChildBehavior(const std::shared_ptr<UIDynamicBehavior>& behavior) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = std::find(children_.begin(), children_.end(), behavior);
    if (it == children_.end()) return;
    auto keep = *it;
    children_.erase(it);
    keep->parent_ = nullptr;
    if (keep->dynamicAnimator()) keep->platformSetAnimator(nullptr);
    platformChanged();
}

std::shared_ptr<UIDynamicAnimator> UIDynamicBehavior::dynamicAnimator() const {
    return animator_.lock();
}

void UIDynamicBehavior::platformSetAnimator(const std::shared_ptr<UIDynamicAnimator>& animator) {
    willMoveToAnimator(animator);
    animator_ = animator;
    for (const auto& child : children_) child->platformSetAnimator(animator);
}

void UIDynamicBehavior::platformChanged() const {
    if (auto animator = dynamicAnimator()) animator->platformBehaviorChanged();
}

PlatformDynamicItemList::PlatformDynamicItemList(std::vector<std::shared_ptr<UIDynamicItem>> items) {
    for (auto& item : items) add(item);
}

bool PlatformDynamicItemList::add(const std::shared_ptr<UIDynamicItem>& item) {
    if (!item || contains(item.get())) return false;
    items_.push_back(item);
    return true;
}

bool PlatformDynamicItemList::remove(const std::shared_ptr<UIDynamicItem>& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    items_.erase(it);
    return true;
}

bool PlatformDynamicItemList::contains(const UIDynamicItem* item) const {
    return std::any_of(items_.begin(), items_.end(), [item](const auto& i) { return i.get() == item; });
}
