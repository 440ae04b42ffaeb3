#pragma once

#include <memory>

#include "General/Base/HTTP/ZUNHTTPRequestOperationManager.h"

class ZUNLoginUser;

// The request operation manager used while a login is being completed: its
// requests carry (and are signed with) the session of a login user who is
// not yet the app's current user, in place of any current user's session.
class ZUNLoginHTTPRequestOperationManager : public ZUNHTTPRequestOperationManager {
public:
    // On the configured host, with the user's "COINRAIL-USER-ID",
    // "COINRAIL-DEVICE-ID" and "COINRAIL-TOKEN". Without a user the requests
    // carry no session headers at all.
    explicit ZUNLoginHTTPRequestOperationManager(const std::shared_ptr<ZUNLoginUser>& user);
    ~ZUNLoginHTTPRequestOperationManager() override;
    static std::shared_ptr<ZUNLoginHTTPRequestOperationManager> initWithUser(const std::shared_ptr<ZUNLoginUser>& user);

    // Adds "Just-Registered: true" (for a user who has just registered).
    void setCaptchaTypeForJustRegisted();
};
