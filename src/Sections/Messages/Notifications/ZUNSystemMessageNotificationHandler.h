#pragma once
#include <memory>

#include "General/Base/Push/ZUNNotificationHandler.h"

// "system-msg": starts the system-notifications check; the fetch completion waits for the
// check and gets "new data" when it found something new, "no data"
// otherwise. The payload is not read beyond its type. Main thread only.
class ZUNSystemMessageNotificationHandler : public ZUNNotificationHandler {
public:
    static std::shared_ptr<ZUNSystemMessageNotificationHandler> handler();
    ~ZUNSystemMessageNotificationHandler() override;

    std::optional<std::string> notificationType() const override { return "system-msg"; }
    bool respondsToHandleNotification() const override { return true; }
    void handleNotification(const Json& payload, FetchCompletion completion) override;
};
