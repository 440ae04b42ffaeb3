#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

using UIUserNotificationType = unsigned long;
inline constexpr UIUserNotificationType UIUserNotificationTypeNone = 0;
inline constexpr UIUserNotificationType UIUserNotificationTypeBadge = 1 << 0;
inline constexpr UIUserNotificationType UIUserNotificationTypeSound = 1 << 1;
inline constexpr UIUserNotificationType UIUserNotificationTypeAlert = 1 << 2;

enum UIUserNotificationActivationMode : long {
    // The app comes to the foreground to handle the action.
    UIUserNotificationActivationModeForeground = 0,
    // The app handles it in the background.
    UIUserNotificationActivationModeBackground = 1,
};

enum UIUserNotificationActionBehavior : long {
    UIUserNotificationActionBehaviorDefault = 0,
    // The user types a text that reaches the app in the response info.
    UIUserNotificationActionBehaviorTextInput = 1,
};

enum UIUserNotificationActionContext : long {
    // The alert: up to four actions.
    UIUserNotificationActionContextDefault = 0,
    // Banners and the lock screen: up to two.
    UIUserNotificationActionContextMinimal = 1,
};

// The response info's key for a text-input action's typed text.
inline constexpr const char* UIUserNotificationActionResponseTypedTextKey =
    "UIUserNotificationActionResponseTypedTextKey";
// The parameters' key for the title of a text-input action's send button.
inline constexpr const char* UIUserNotificationTextInputActionButtonTitleKey =
    "UIUserNotificationTextInputActionButtonTitleKey";

// A button of a notification. Immutable; UIMutableUserNotificationAction
// builds one.
class UIUserNotificationAction : public NSObject {
public:
    const std::string& identifier() const { return identifier_; }
    const std::string& title() const { return title_; }
    UIUserNotificationActionBehavior behavior() const { return behavior_; }
    const Json& parameters() const { return parameters_; }
    UIUserNotificationActivationMode activationMode() const { return activationMode_; }
    bool isAuthenticationRequired() const { return authenticationRequired_; }
    bool isDestructive() const { return destructive_; }
    // An immutable copy, as registration keeps one.
    std::shared_ptr<UIUserNotificationAction> copy() const;

protected:
    std::string identifier_;
    std::string title_;
    UIUserNotificationActionBehavior behavior_ = UIUserNotificationActionBehaviorDefault;
    Json parameters_ = Json::object();
    UIUserNotificationActivationMode activationMode_ = UIUserNotificationActivationModeForeground;
    bool authenticationRequired_ = false;
    bool destructive_ = false;
};

class UIMutableUserNotificationAction : public UIUserNotificationAction {
public:
    void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
    void setTitle(std::string title) { title_ = std::move(title); }
    void setBehavior(UIUserNotificationActionBehavior behavior) { behavior_ = behavior; }
    void setParameters(Json parameters) { parameters_ = std::move(parameters); }
    void setActivationMode(UIUserNotificationActivationMode mode) { activationMode_ = mode; }
    // Kept as set; the system ignores it for foreground actions (they always
    // ask for the passcode on a locked device).
    void setAuthenticationRequired(bool required) { authenticationRequired_ = required; }
    void setDestructive(bool destructive) { destructive_ = destructive; }
};

// The actions a kind of notification offers, per context. Immutable;
// UIMutableUserNotificationCategory builds one.
class UIUserNotificationCategory : public NSObject {
public:
    // None: the category has no identifier (it matches no notification).
    const std::optional<std::string>& identifier() const { return identifier_; }
    // The minimal context falls back to the first two default actions when
    // it has none of its own.
    std::vector<std::shared_ptr<UIUserNotificationAction>> actionsForContext(
        UIUserNotificationActionContext context) const;
    // The action with this identifier in the context, or null.
    std::shared_ptr<UIUserNotificationAction> actionWithIdentifier(const std::string& identifier,
                                                                   UIUserNotificationActionContext context) const;
    // A deep, immutable copy.
    std::shared_ptr<UIUserNotificationCategory> copy() const;

protected:
    std::optional<std::string> identifier_;
    std::vector<std::shared_ptr<UIUserNotificationAction>> defaultActions_;
    std::vector<std::shared_ptr<UIUserNotificationAction>> minimalActions_;
    bool minimalSet_ = false;
};

class UIMutableUserNotificationCategory : public UIUserNotificationCategory {
public:
    void setIdentifier(std::optional<std::string> identifier) { identifier_ = std::move(identifier); }
    // Keeps up to four actions for the default context and two for the
    // minimal one (the device drops the rest); nulls are skipped.
    void setActions(std::vector<std::shared_ptr<UIUserNotificationAction>> actions,
                    UIUserNotificationActionContext context);
};

// The kinds of user notifications the app asks for (or was granted), with
// its categories. The settings keep immutable copies of the categories
// given, so later changes to mutable ones do not reach them.
class UIUserNotificationSettings : public NSObject {
public:
    UIUserNotificationSettings(UIUserNotificationType types,
                               const std::vector<std::shared_ptr<UIUserNotificationCategory>>& categories = {});
    static std::shared_ptr<UIUserNotificationSettings> settingsForTypes(
        UIUserNotificationType types, const std::vector<std::shared_ptr<UIUserNotificationCategory>>& categories);

    UIUserNotificationType types() const { return types_; }
    const std::vector<std::shared_ptr<UIUserNotificationCategory>>& categories() const { return categories_; }
    // The category with this identifier (the last one given wins), or null.
    std::shared_ptr<UIUserNotificationCategory> categoryWithIdentifier(const std::string& identifier) const;

private:
    UIUserNotificationType types_;
    std::vector<std::shared_ptr<UIUserNotificationCategory>> categories_;
};
