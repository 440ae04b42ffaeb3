#pragma once

#include <cstdint>
#include <string>

#include "Platform/Foundation/Json.h"

// A count of seconds as "m:ss"-style text: "h:" (unpadded) from an hour on,
// then minutes and seconds as two digits each ("00:59", "1:00:00",
// "10:02:05"). A negative count is the text of its magnitude after "-".
std::string getDuration(std::int64_t seconds);

// The same for a JSON number (fractions dropped) or a numeric text (read as
// the platform's integerValue: leading blanks, a sign, digits); anything else
// counts as 0.
std::string getDuration(const Json& seconds);
