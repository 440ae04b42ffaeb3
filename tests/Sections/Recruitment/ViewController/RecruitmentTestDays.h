#pragma once
#include <cstdint>

// Days the resume tests use, as milliseconds at midnight in the device's zone
// (Asia/Shanghai).
inline constexpr std::int64_t kJuly1990 = 647971200000;       // 1990-07-15
inline constexpr std::int64_t kFebruary2015 = 1422720000000;  // 2015-02-01
inline constexpr std::int64_t kMarch2015 = 1425139200000;     // 2015-03-01
