#pragma once
#include <memory>
#include <optional>
#include <string>

#include "General/Base/Push/ZUNNotificationHandler.h"

// Pushes of type "friend": a relation of the user changed on the server. The
// handler posts a change without user or relation (every friend list reloads,
// every listener learns that something changed) and completes with "no data".
// It also posts the relation changes of every caller (ZUNFriendRelations).
// Main thread only.
class ZUNFriendNotificationHandler : public ZUNNotificationHandler {
public:
    static std::shared_ptr<ZUNFriendNotificationHandler> handler();

    std::optional<std::string> notificationType() const override { return std::string("friend"); }
    bool respondsToHandleNotification() const override { return true; }
    void handleNotification(const Json& payload, FetchCompletion completion) override;

    void postFriendListChangedNotificationWithUser(const std::optional<std::string>& userId,
                                                   const std::optional<std::string>& relation,
                                                   const std::shared_ptr<NSObject>& object);
    // No user, no relation, this handler as the object.
    void postFriendListChangedNotification();
};
