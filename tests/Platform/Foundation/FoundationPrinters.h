#pragma once
// gtest printers for Foundation values, so failures show readable values.
#include <ostream>

#include "Platform/Foundation/NSRange.h"

inline void PrintTo(const NSRange& range, std::ostream* os) {
    *os << "{" << (range.location == NSNotFound ? std::string("NSNotFound") : std::to_string(range.location)) << ", "
        << range.length << "}";
}

#include "Platform/Foundation/NSDate.h"

inline void PrintTo(const NSDate& date, std::ostream* os) {
    *os << "NSDate(" << std::to_string(date.timeIntervalSince1970()) << " s since 1970)";
}
