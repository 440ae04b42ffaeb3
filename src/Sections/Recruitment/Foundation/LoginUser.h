#pragma once

#include <string>

#include "Platform/Foundation/NSObject.h"

// The recruitment server's user record. Texts, empty until set.
class UserInfo : public NSObject {
public:
    std::string Id;
    std::string account;
    std::string nickName;
    std::string email;
    std::string mobile;
};

// The sub-app's own session, kept by AppInfo: the session login (LoginInts)
// writes session, token and account; nothing clears them. Until a login the
// favourites operations send the empty token. Main thread.
class LoginUser : public UserInfo {
public:
    std::string session;  // "data"."jsessionid" of the login reply
    std::string token;    // "data"."bean"."token"
    std::string passwordMD5;
};
