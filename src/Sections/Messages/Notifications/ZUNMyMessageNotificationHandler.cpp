/*
 * Passes a push on to the my-messages check and translates its yes or no into a background fetch
 * result.
 */
#include "Sections/Messages/Notifications/ZUNMyMessageNotificationHandler.h"

#include <mutex>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageViewController.h"

std::shared_ptr<ZUNMyMessageNotificationHandler> ZUNMyMessageNotificationHandler::handler() {
    static std::once_flag once;
    static std::shared_ptr<ZUNMyMessageNotificationHandler> shared;
    std::call_once(once, [] { shared = std::make_shared<ZUNMyMessageNotificationHandler>(); });
    return shared;
}

ZUNMyMessageNotificationHandler::~ZUNMyMessageNotificationHandler() = default;

void ZUNMyMessageNotificationHandler::handleNotification(const Json&, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    // The completion moves into the callback because the answer may come after this method
    // returns. Passing true skips the shortcut that answers from stored messages; a failed request
    // reports "no data".
    ZUNMyMessageViewController::checkNewMessage(
        [completion = std::move(completion)](bool hasNew) {
            if (completion) completion(hasNew ? UIBackgroundFetchResultNewData : UIBackgroundFetchResultNoData);
        },
        true);
}
