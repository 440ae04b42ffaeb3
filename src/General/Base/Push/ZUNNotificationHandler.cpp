#include "General/Base/Push/ZUNNotificationHandler.h"

#include "Platform/Foundation/PlatformThreadCheck.h"

ZUNNotificationHandler::~ZUNNotificationHandler() = default;

void ZUNNotificationHandler::handleNotification(const Json&, FetchCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (completion) {
        completion(UIBackgroundFetchResultNoData);
    }
}

void ZUNNotificationHandler::handleActionWithIdentifier(const std::string&, const Json&, const Json&,
                                                        ActionCompletion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (completion) {
        completion();
    }
}
