#include "Sections/Chat/Tasks/ZUNChatNotificationHandler.h"

#include <cstdio>

#include "General/Base/Login/ZUNLoginManager.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIUserNotificationSettings.h"
#include "Sections/Chat/Tasks/ZUNChatTaskManager.h"

Json ZUNChatNotificationHandler::paramsOfPayload(const Json& payload) {
    if (!payload.is_object()) return nullptr;
    const auto entry = payload.find("entry");
    if (entry == payload.end() || !entry->is_object() || entry->empty()) return nullptr;
    const auto params = entry->find("params");
    if (params == entry->end() || !params->is_object() || params->empty()) return nullptr;
    return *params;
}

std::shared_ptr<ZUNChatNotificationHandler> ZUNChatNotificationHandler::handler() {
    static std::shared_ptr<ZUNChatNotificationHandler> shared;
    static dispatch_once_t once;
    dispatch_once(&once, [] { shared = std::make_shared<ZUNChatNotificationHandler>(); });
    return shared;
}

std::shared_ptr<UIUserNotificationCategory> ZUNChatNotificationHandler::notificationCategory() const {
    auto category = std::make_shared<UIMutableUserNotificationCategory>();
    category->setIdentifier(std::string(kCategoryIdentifier));
    if (PlatformDevice::compareSystemVersion("9.0") != NSOrderedAscending) {
        auto reply = std::make_shared<UIMutableUserNotificationAction>();
        reply->setIdentifier(kQuickReplyIdentifier);
        reply->setTitle(kQuickReplyTitle);
        reply->setBehavior(UIUserNotificationActionBehaviorTextInput);
        reply->setActivationMode(UIUserNotificationActivationModeBackground);
        reply->setAuthenticationRequired(false);
        reply->setDestructive(false);
        category->setActions({reply}, UIUserNotificationActionContextDefault);
        category->setActions({reply}, UIUserNotificationActionContextMinimal);
    }
    return category;
}

void ZUNChatNotificationHandler::handleNotification(const Json& payload, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    const Json params = paramsOfPayload(payload);
    if (!params.is_null()) ZUNChatTaskManager::manager()->handleChatRemoteNotification(params);
    if (completion) completion(UIBackgroundFetchResultNoData);
}

void ZUNChatNotificationHandler::handleActionWithIdentifier(const std::string& identifier, const Json& payload,
                                                            const Json& responseInfo, ActionCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    std::fputs("chat notification received\n", stderr);
    if (identifier != kQuickReplyIdentifier || !ZUNLoginManager::manager()->hasLogin()) {
        if (completion) completion();
        return;
    }
    // The reply may need the chat connection after the app went back to the
    // background: keep the process running until the send reports back or
    // the system's time runs out, whichever comes first.
    struct Finish {
        bool done = false;
        UIBackgroundTaskIdentifier task = UIBackgroundTaskInvalid;
        ActionCompletion completion;
        void run() {
            if (done) return;
            done = true;
            if (completion) completion();
            UIApplication::sharedApplication()->endBackgroundTask(task);
        }
    };
    auto finish = std::make_shared<Finish>();
    finish->completion = std::move(completion);
    finish->task =
        UIApplication::sharedApplication()->beginBackgroundTaskWithExpirationHandler([finish] { finish->run(); });
    const Json params = paramsOfPayload(payload);
    ZUNChatTaskManager::manager()->handleChatRemoteNotification(params, responseInfo, [finish] { finish->run(); });
}
