#include "Sections/Messages/Notifications/ZUNNotificationHandler.h"

ZUNNotificationHandler::~ZUNNotificationHandler() = default;

void ZUNNotificationHandler::handleNotification(const Json&, FetchCompletion completion) {
    if (completion) {
        completion(UIBackgroundFetchResultNoData);
    }
}

void ZUNNotificationHandler::handleActionWithIdentifier(const std::string&, const Json&, const Json&,
                                                        ActionCompletion completion) {
    if (completion) {
        completion();
    }
}
