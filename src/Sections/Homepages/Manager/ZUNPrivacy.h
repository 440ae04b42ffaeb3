#pragma once
#include <functional>

// The logged-in user's choice whether others may see the user's game roles:
// read from the profile's privacy ("allow_access_roles": true, a number other
// than 0 or the text "true"; anything else, or no profile, reads false) and
// sent with PUT "/user-info/privacy" (the value as the text "true" or
// "false"). A saved choice refreshes the profile, which the reading follows.
//
// Main thread only (checked in debug builds).
class ZUNPrivacy {
public:
    ZUNPrivacy() = delete;
    static bool isAllowToSeeGameRole();
    // done (may be null) gets whether the server took the choice, after the
    // profile's refresh was asked for.
    static void setAllowToSeeGameRole(bool allow, std::function<void(bool saved)> done);
};
