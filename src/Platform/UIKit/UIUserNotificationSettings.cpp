#include "Platform/UIKit/UIUserNotificationSettings.h"

#include <algorithm>

#include <nlohmann/json.hpp>

std::shared_ptr<UIUserNotificationAction> UIUserNotificationAction::copy() const {
    auto copied = std::make_shared<UIUserNotificationAction>();
    copied->identifier_ = identifier_;
    copied->title_ = title_;
    copied->behavior_ = behavior_;
    copied->parameters_ = parameters_;
    copied->activationMode_ = activationMode_;
    copied->authenticationRequired_ = authenticationRequired_;
    copied->destructive_ = destructive_;
    return copied;
}

std::vector<std::shared_ptr<UIUserNotificationAction>> UIUserNotificationCategory::actionsForContext(
    UIUserNotificationActionContext context) const {
    if (context == UIUserNotificationActionContextDefault || minimalSet_)
        return context == UIUserNotificationActionContextDefault ? defaultActions_ : minimalActions_;
    const size_t count = std::min<size_t>(2, defaultActions_.size());
    return {defaultActions_.begin(), defaultActions_.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::shared_ptr<UIUserNotificationAction> UIUserNotificationCategory::actionWithIdentifier(
    const std::string& identifier, UIUserNotificationActionContext context) const {
    for (const auto& action : actionsForContext(context))
        if (action->identifier() == identifier) return action;
    return nullptr;
}

std::shared_ptr<UIUserNotificationCategory> UIUserNotificationCategory::copy() const {
    auto copied = std::make_shared<UIUserNotificationCategory>();
    copied->identifier_ = identifier_;
    for (const auto& action : defaultActions_) copied->defaultActions_.push_back(action->copy());
    for (const auto& action : minimalActions_) copied->minimalActions_.push_back(action->copy());
    copied->minimalSet_ = minimalSet_;
    return copied;
}

void UIMutableUserNotificationCategory::setActions(std::vector<std::shared_ptr<UIUserNotificationAction>> actions,
                                                   UIUserNotificationActionContext context) {
    const size_t limit = context == UIUserNotificationActionContextDefault ? 4 : 2;
    std::vector<std::shared_ptr<UIUserNotificationAction>> kept;
    for (auto& action : actions) {
        if (action && kept.size() < limit) kept.push_back(std::move(action));
    }
    if (context == UIUserNotificationActionContextDefault) {
        defaultActions_ = std::move(kept);
    } else {
        minimalActions_ = std::move(kept);
        minimalSet_ = true;
    }
}

UIUserNotificationSettings::UIUserNotificationSettings(
    UIUserNotificationType types, const std::vector<std::shared_ptr<UIUserNotificationCategory>>& categories)
    : types_(types) {
    for (const auto& category : categories)
        if (category) categories_.push_back(category->copy());
}

std::shared_ptr<UIUserNotificationSettings> UIUserNotificationSettings::settingsForTypes(
    UIUserNotificationType types, const std::vector<std::shared_ptr<UIUserNotificationCategory>>& categories) {
    return std::make_shared<UIUserNotificationSettings>(types, categories);
}

std::shared_ptr<UIUserNotificationCategory> UIUserNotificationSettings::categoryWithIdentifier(
    const std::string& identifier) const {
    for (auto it = categories_.rbegin(); it != categories_.rend(); ++it)
        if ((*it)->identifier() == identifier) return *it;
    return nullptr;
}
