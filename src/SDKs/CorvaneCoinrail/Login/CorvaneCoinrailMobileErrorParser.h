#pragma once
#include <string>

// The account server's result codes as the messages the SDK's screens show:
// the table of the operation's method number first, then the general table,
// then "哎呀，出现错误了".
class CorvaneCoinrailMobileErrorParser {
public:
    static std::string errorMessageForCode(const std::string& code, int methodNumber);
};
