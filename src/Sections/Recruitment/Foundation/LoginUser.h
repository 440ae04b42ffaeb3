#pragma once

#include <string>

#include "Platform/Foundation/NSObject.h"

// The recruitment sub-app's own session: filled by the session login
// (LoginInts) and kept by AppInfo until the next login. Empty texts until
// then. Main thread.
class LoginUser : public NSObject {
public:
    std::string session;  // "data"."jsessionid" of the login reply
    std::string token;    // "data"."bean"."token"; the favourites operations send it
    std::string account;  // the account that logged in
};
