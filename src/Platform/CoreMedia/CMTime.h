#pragma once
#include <cstdint>

// A rational media time: value / timescale seconds, with validity and the
// special values of the device (positive and negative infinity, indefinite).
//
// Comparison and arithmetic work across timescales exactly for the values
// media uses (timescales up to 10^9 and values up to a day or so at that
// scale); the result of an addition or subtraction takes the larger timescale.
using CMTimeValue = std::int64_t;
using CMTimeScale = std::int32_t;
using CMTimeEpoch = std::int64_t;

enum CMTimeFlags : std::uint32_t {
    kCMTimeFlags_Valid = 1u << 0,
    kCMTimeFlags_HasBeenRounded = 1u << 1,
    kCMTimeFlags_PositiveInfinity = 1u << 2,
    kCMTimeFlags_NegativeInfinity = 1u << 3,
    kCMTimeFlags_Indefinite = 1u << 4,
};

struct CMTime {
    CMTimeValue value = 0;
    CMTimeScale timescale = 0;
    std::uint32_t flags = 0;
    CMTimeEpoch epoch = 0;
};

inline constexpr CMTime kCMTimeInvalid{0, 0, 0, 0};
inline constexpr CMTime kCMTimeZero{0, 1, kCMTimeFlags_Valid, 0};
inline constexpr CMTime kCMTimeIndefinite{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_Indefinite, 0};
inline constexpr CMTime kCMTimePositiveInfinity{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_PositiveInfinity, 0};
inline constexpr CMTime kCMTimeNegativeInfinity{0, 0, kCMTimeFlags_Valid | kCMTimeFlags_NegativeInfinity, 0};

// Invalid when timescale is not positive.
CMTime CMTimeMake(CMTimeValue value, CMTimeScale timescale);
// seconds rounded to the nearest multiple of 1/preferredTimescale (flagged
// HasBeenRounded when that changed the value); NaN gives an invalid time,
// infinities the infinite times.
CMTime CMTimeMakeWithSeconds(double seconds, CMTimeScale preferredTimescale);
// NaN for invalid and indefinite times, ±infinity for the infinite ones.
double CMTimeGetSeconds(CMTime time);
// -1, 0 or 1; invalid times sort before every valid one and equal each other.
int CMTimeCompare(CMTime a, CMTime b);
CMTime CMTimeAdd(CMTime a, CMTime b);
CMTime CMTimeSubtract(CMTime a, CMTime b);
// The time in another timescale, rounded to the nearest value.
CMTime CMTimeConvertScale(CMTime time, CMTimeScale newTimescale);
CMTime CMTimeMinimum(CMTime a, CMTime b);
CMTime CMTimeMaximum(CMTime a, CMTime b);

inline bool CMTIME_IS_VALID(CMTime t) {
    return (t.flags & kCMTimeFlags_Valid) != 0;
}
inline bool CMTIME_IS_INVALID(CMTime t) {
    return !CMTIME_IS_VALID(t);
}
inline bool CMTIME_IS_INDEFINITE(CMTime t) {
    return CMTIME_IS_VALID(t) && (t.flags & kCMTimeFlags_Indefinite) != 0;
}
inline bool CMTIME_IS_POSITIVE_INFINITY(CMTime t) {
    return CMTIME_IS_VALID(t) && (t.flags & kCMTimeFlags_PositiveInfinity) != 0;
}
inline bool CMTIME_IS_NUMERIC(CMTime t) {
    return CMTIME_IS_VALID(t) &&
           (t.flags & (kCMTimeFlags_Indefinite | kCMTimeFlags_PositiveInfinity | kCMTimeFlags_NegativeInfinity)) == 0;
}
inline bool operator==(CMTime a, CMTime b) {
    return CMTimeCompare(a, b) == 0;
}

struct CMTimeRange {
    CMTime start;
    CMTime duration;
};
inline constexpr CMTimeRange kCMTimeRangeZero{kCMTimeZero, kCMTimeZero};
inline constexpr CMTimeRange kCMTimeRangeInvalid{kCMTimeInvalid, kCMTimeInvalid};

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration);
CMTime CMTimeRangeGetEnd(CMTimeRange range);
// start <= time < end.
bool CMTimeRangeContainsTime(CMTimeRange range, CMTime time);
