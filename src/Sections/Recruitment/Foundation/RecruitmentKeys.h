#pragma once

#include <string>

// The cipher settings the build supplies for the recruitment server (the
// ZUN_RECRUIT_* settings): kept out of the program's plain text and built
// when asked for. AppInfo takes them as its defaults. Never log them.
struct RecruitmentKeys {
    // The DES key of the "passportTime" header (8 characters).
    static std::string timeKey();
    // The DES key of the request identifier (8 characters).
    static std::string identifierKey();
    // The DES initialisation vector (8 characters, used as its bytes).
    static std::string vector();
    // The digit that replaces the date's hyphens in the day key.
    static std::string dateDigit();
};
