#pragma once

#include <memory>
#include <mutex>

#include "Platform/Foundation/NSObject.h"

class ZUNLoginUser;

// Who is logged in. This is the part of the login manager that the network
// layer reads; the account screens and the login SDK build the rest on it.
// Thread-safe.
class ZUNLoginManager : public NSObject {
public:
    ZUNLoginManager();
    ~ZUNLoginManager() override;

    // The one login manager of the process: manager() answers the same
    // shared instance on every call (created once, thread-safely).
    static std::shared_ptr<ZUNLoginManager> manager();

    // True while a current user is set.
    bool hasLogin() const;
    // The current user, or null.
    std::shared_ptr<ZUNLoginUser> currentUser() const;
    // Sets (or with null, clears) the current user. Only the manager's own
    // login flow and tests call this; it posts nothing.
    void setCurrentUser(std::shared_ptr<ZUNLoginUser> user);

private:
    mutable std::mutex mutex_;
    std::shared_ptr<ZUNLoginUser> currentUser_;
};
