#pragma once
#include <cstdint>
#include <string>

// A count in at most a few characters: below 10,000 as it is; then in units of
// 万 (10,000) up to 99,999,999 and of 亿 (100,000,000) beyond, with one
// decimal when the rest is above half a tenth of the unit ("1.2万", "1万").
// The unit is chosen by the magnitude; the sign stays ("-1万").
std::string zun_displayStringAsCount(std::int64_t value);
