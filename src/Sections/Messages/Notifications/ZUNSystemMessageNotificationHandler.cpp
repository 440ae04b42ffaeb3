#include "Sections/Messages/Notifications/ZUNSystemMessageNotificationHandler.h"

#include <mutex>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/System/ZUNSystemNotificationViewController.h"

std::shared_ptr<ZUNSystemMessageNotificationHandler> ZUNSystemMessageNotificationHandler::handler() {
    static std::once_flag once;
    static std::shared_ptr<ZUNSystemMessageNotificationHandler> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNSystemMessageNotificationHandler>(); });
    return shared;
}

ZUNSystemMessageNotificationHandler::~ZUNSystemMessageNotificationHandler() = default;

void ZUNSystemMessageNotificationHandler::handleNotification(const Json&, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNSystemNotificationViewController::checkNewSystemNotificationWithCompletion(
        [completion = std::move(completion)](bool hasNew) {
            if (completion) completion(hasNew ? UIBackgroundFetchResultNewData : UIBackgroundFetchResultNoData);
        });
}
