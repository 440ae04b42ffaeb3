#include "Sections/Messages/Notifications/ZUNNotificationManager.h"

#include <algorithm>
#include <mutex>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Sections/Messages/Notifications/ZUNDefaultNotificationHandler.h"
#include "Sections/Messages/Notifications/ZUNMyMessageNotificationHandler.h"
#include "Sections/Messages/Notifications/ZUNSystemMessageNotificationHandler.h"

std::shared_ptr<ZUNNotificationManager> ZUNNotificationManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNNotificationManager> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNNotificationManager>(); });
    return shared;
}

ZUNNotificationManager::ZUNNotificationManager() {
    defaultHandler_ = ZUNDefaultNotificationHandler::handler();
    handlers_ = {defaultHandler_, ZUNMyMessageNotificationHandler::handler(),
                 ZUNSystemMessageNotificationHandler::handler()};
}

ZUNNotificationManager::~ZUNNotificationManager() = default;

void ZUNNotificationManager::registerNotificationHandler(const std::shared_ptr<ZUNNotificationHandler>& handler) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!handler || std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end()) return;
    handlers_.push_back(handler);
}

std::vector<std::shared_ptr<UIUserNotificationCategory>> ZUNNotificationManager::notificationCategorys() const {
    ZUN_ASSERT_MAIN_THREAD();
    std::vector<std::shared_ptr<UIUserNotificationCategory>> categories;
    for (const auto& handler : handlers_) {
        if (!handler->respondsToNotificationCategory()) continue;
        if (auto category = handler->notificationCategory()) categories.push_back(std::move(category));
    }
    return categories;
}

bool ZUNNotificationManager::handleNotification(const Json& payload,
                                                ZUNNotificationHandler::FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto handler = handlerForNotification(payload);
    if (handler && handler->respondsToHandleNotification()) {
        handler->handleNotification(payload, std::move(completion));
        return true;
    }
    if (completion) completion(UIBackgroundFetchResultNoData);
    return false;
}

bool ZUNNotificationManager::handleActionWithIdentifier(const std::string& identifier, const Json& payload,
                                                        const Json& responseInfo,
                                                        ZUNNotificationHandler::ActionCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto handler = handlerForNotification(payload);
    if (handler && handler->respondsToHandleActionWithIdentifier()) {
        handler->handleActionWithIdentifier(identifier, payload, responseInfo, std::move(completion));
        return true;
    }
    if (completion) completion();
    return false;
}

std::shared_ptr<ZUNNotificationHandler> ZUNNotificationManager::handlerForNotification(const Json& payload) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (const auto type = typeForNotification(payload)) {
        for (const auto& handler : handlers_) {
            if (handler->notificationType() == type) return handler;
        }
    }
    return defaultHandler_;
}

std::optional<std::string> ZUNNotificationManager::typeForNotification(const Json& payload) {
    if (!payload.is_object() || payload.empty()) return std::nullopt;
    auto type = payload.find("type");
    if (type == payload.end() || !type->is_string() || type->get<std::string>().empty()) return std::nullopt;
    return type->get<std::string>();
}

void ZUNNotificationManager::clearAllNotifications() {
    ZUN_ASSERT_MAIN_THREAD();
    auto application = UIApplication::sharedApplication();
    application->setApplicationIconBadgeNumber(1);
    application->setApplicationIconBadgeNumber(0);
}
