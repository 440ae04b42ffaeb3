#pragma once
#include <compare>

#include "Platform/Foundation/NSComparisonResult.h"

using NSTimeInterval = double;

// Seconds from 1970-01-01T00:00:00Z to 2001-01-01T00:00:00Z, the platform's reference date.
inline constexpr NSTimeInterval NSTimeIntervalSince1970 = 978307200.0;

// A moment in time, a plain value: seconds since 1970 (UTC).
//
// "Now" is the wall clock of PlatformClock: the real time until a test sets
// it, and afterwards moving with the (possibly manual) monotonic clock.
class NSDate {
public:
    // 1970-01-01T00:00:00Z.
    constexpr NSDate() = default;

    // Now, from PlatformClock::wallTime().
    static NSDate date();
    static NSDate dateWithTimeIntervalSinceNow(NSTimeInterval seconds);
    static constexpr NSDate dateWithTimeIntervalSince1970(NSTimeInterval seconds) { return NSDate(seconds); }
    static constexpr NSDate dateWithTimeIntervalSinceReferenceDate(NSTimeInterval seconds) {
        return NSDate(seconds + NSTimeIntervalSince1970);
    }
    // 4001-01-01T00:00:00Z and 0001-01-01T00:00:00Z (Gregorian), as on the device.
    static constexpr NSDate distantFuture() { return dateWithTimeIntervalSinceReferenceDate(63113904000.0); }
    static constexpr NSDate distantPast() { return dateWithTimeIntervalSinceReferenceDate(-63114076800.0); }

    constexpr NSTimeInterval timeIntervalSince1970() const { return seconds_; }
    constexpr NSTimeInterval timeIntervalSinceReferenceDate() const { return seconds_ - NSTimeIntervalSince1970; }
    constexpr NSTimeInterval timeIntervalSinceDate(const NSDate& other) const { return seconds_ - other.seconds_; }
    // Negative for a date in the past.
    NSTimeInterval timeIntervalSinceNow() const;
    constexpr NSDate dateByAddingTimeInterval(NSTimeInterval seconds) const { return NSDate(seconds_ + seconds); }

    constexpr NSComparisonResult compare(const NSDate& other) const {
        return seconds_ < other.seconds_ ? NSOrderedAscending
                                         : (seconds_ > other.seconds_ ? NSOrderedDescending : NSOrderedSame);
    }
    constexpr bool isEqualToDate(const NSDate& other) const { return seconds_ == other.seconds_; }
    constexpr NSDate earlierDate(const NSDate& other) const { return other.seconds_ < seconds_ ? other : *this; }
    constexpr NSDate laterDate(const NSDate& other) const { return other.seconds_ > seconds_ ? other : *this; }

    friend constexpr bool operator==(const NSDate&, const NSDate&) = default;
    friend constexpr auto operator<=>(const NSDate&, const NSDate&) = default;

private:
    constexpr explicit NSDate(NSTimeInterval seconds) : seconds_(seconds) {}
    NSTimeInterval seconds_ = 0;
};
