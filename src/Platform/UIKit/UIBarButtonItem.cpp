#include "Platform/UIKit/UIBarButtonItem.h"

#include "Platform/UIKit/UIToolbar.h"

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithTitle(std::string title, UIBarButtonItemStyle style,
                                                                const std::weak_ptr<NSObject>& target, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->title_ = std::move(title);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithImage(std::shared_ptr<UIImage> image,
                                                                UIBarButtonItemStyle style,
                                                                const std::weak_ptr<NSObject>& target, Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->image_ = std::move(image);
    item->style_ = style;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithBarButtonSystemItem(UIBarButtonSystemItem systemItem,
                                                                              const std::weak_ptr<NSObject>& target,
                                                                              Action action) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->systemItem_ = systemItem;
    item->setTarget(target, std::move(action));
    return item;
}

std::shared_ptr<UIBarButtonItem> UIBarButtonItem::initWithCustomView(std::shared_ptr<UIView> view) {
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView_ = std::move(view);
    return item;
}

void UIBarButtonItem::setTarget(const std::weak_ptr<NSObject>& target, Action action) {
    target_ = target;
    // An empty weak pointer (never set) means "no target".
    const std::weak_ptr<NSObject> none;
    hasTarget_ = target.owner_before(none) || none.owner_before(target);
    action_ = std::move(action);
}

bool UIBarButtonItem::simulateTap() {
    if (!enabled_ || !action_) return false;
    std::shared_ptr<NSObject> keepTarget = target_.lock();
    if (hasTarget_ && !keepTarget) return false;
    auto keep = self<UIBarButtonItem>();
    auto action = action_;
    action(keep);
    return true;
}

std::shared_ptr<UIBarItemAppearance> UIBarButtonItem::appearance() {
    return appearanceWhenContainedIn({});
}

std::shared_ptr<UIBarItemAppearance> UIBarButtonItem::appearanceWhenContainedIn(
    std::vector<PlatformAppearanceContainer> containers) {
    return addAppearanceRule(rulesOf<UIBarButtonItem>(), std::move(containers));
}

void UIBarButtonItem::changed() {
    if (auto toolbar = toolbar_.lock()) toolbar->platformItemDidChange(*this);
}

void UIBarButtonItem::setTitle(std::optional<std::string> title) {
    title_ = std::move(title);
    changed();
}

void UIBarButtonItem::setImage(std::shared_ptr<UIImage> image) {
    image_ = std::move(image);
    changed();
}

void UIBarButtonItem::setCustomView(std::shared_ptr<UIView> view) {
    customView_ = std::move(view);
    changed();
}

void UIBarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    changed();
}

void UIBarButtonItem::setWidth(double width) {
    width_ = width;
    changed();
}
