#pragma once
#include <memory>

#include "General/Base/Push/ZUNNotificationHandler.h"

// "my-msg": starts the my-messages check, always asking the server; the fetch completion waits for the
// check and gets "new data" when it found something new, "no data"
// otherwise. The payload is not read beyond its type. Main thread only.
class ZUNMyMessageNotificationHandler : public ZUNNotificationHandler {
public:
    static std::shared_ptr<ZUNMyMessageNotificationHandler> handler();
    ~ZUNMyMessageNotificationHandler() override;

    std::optional<std::string> notificationType() const override { return "my-msg"; }
    bool respondsToHandleNotification() const override { return true; }
    void handleNotification(const Json& payload, FetchCompletion completion) override;
};
