#include "Platform/CoreMedia/CMTime.h"

#include <cmath>
#include <limits>

namespace {
constexpr std::uint32_t kCMTimeSpecialFlags =
    kCMTimeFlags_Indefinite | kCMTimeFlags_PositiveInfinity | kCMTimeFlags_NegativeInfinity;

// Rank of the special kinds for comparison: -inf < numeric < +inf < indefinite.
int cmTimeKindRank(CMTime t) {
    if (t.flags & kCMTimeFlags_NegativeInfinity) return 0;
    if (t.flags & kCMTimeFlags_PositiveInfinity) return 2;
    if (t.flags & kCMTimeFlags_Indefinite) return 3;
    return 1;
}
}  // namespace

CMTime CMTimeMake(CMTimeValue value, CMTimeScale timescale) {
    if (timescale <= 0) return kCMTimeInvalid;
    return CMTime{value, timescale, kCMTimeFlags_Valid, 0};
}

CMTime CMTimeMakeWithSeconds(double seconds, CMTimeScale preferredTimescale) {
    if (std::isnan(seconds) || preferredTimescale <= 0) return kCMTimeInvalid;
    if (std::isinf(seconds)) return seconds > 0 ? kCMTimePositiveInfinity : kCMTimeNegativeInfinity;
    const long double scaled = static_cast<long double>(seconds) * preferredTimescale;
    if (scaled > static_cast<long double>(std::numeric_limits<CMTimeValue>::max())) return kCMTimePositiveInfinity;
    if (scaled < static_cast<long double>(std::numeric_limits<CMTimeValue>::min())) return kCMTimeNegativeInfinity;
    const long double rounded = std::llround(scaled);
    CMTime t{static_cast<CMTimeValue>(rounded), preferredTimescale, kCMTimeFlags_Valid, 0};
    if (rounded != scaled) t.flags |= kCMTimeFlags_HasBeenRounded;
    return t;
}

double CMTimeGetSeconds(CMTime time) {
    if (!CMTIME_IS_VALID(time) || (time.flags & kCMTimeFlags_Indefinite)) return std::nan("");
    if (time.flags & kCMTimeFlags_PositiveInfinity) return std::numeric_limits<double>::infinity();
    if (time.flags & kCMTimeFlags_NegativeInfinity) return -std::numeric_limits<double>::infinity();
    return static_cast<double>(time.value) / time.timescale;
}

int CMTimeCompare(CMTime a, CMTime b) {
    const bool va = CMTIME_IS_VALID(a), vb = CMTIME_IS_VALID(b);
    if (!va || !vb) return va == vb ? 0 : (va ? 1 : -1);
    const int ra = cmTimeKindRank(a), rb = cmTimeKindRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra != 1) return 0;
    if (a.epoch != b.epoch) return a.epoch < b.epoch ? -1 : 1;
    const __int128 left = static_cast<__int128>(a.value) * b.timescale;
    const __int128 right = static_cast<__int128>(b.value) * a.timescale;
    return left < right ? -1 : (left > right ? 1 : 0);
}

CMTime CMTimeConvertScale(CMTime time, CMTimeScale newTimescale) {
    if (!CMTIME_IS_NUMERIC(time) || newTimescale <= 0) return time;
    if (time.timescale == newTimescale) return time;
    const __int128 scaled = static_cast<__int128>(time.value) * newTimescale;
    const __int128 half = time.timescale / 2;
    const __int128 value = scaled >= 0 ? (scaled + half) / time.timescale : -((-scaled + half) / time.timescale);
    CMTime t{static_cast<CMTimeValue>(value), newTimescale, kCMTimeFlags_Valid, time.epoch};
    if (value * time.timescale != scaled) t.flags |= kCMTimeFlags_HasBeenRounded;
    return t;
}

namespace {
CMTime cmTimeCombine(CMTime a, CMTime b, int sign) {
    if (!CMTIME_IS_VALID(a) || !CMTIME_IS_VALID(b)) return kCMTimeInvalid;
    if (((a.flags | b.flags) & kCMTimeFlags_Indefinite) != 0) return kCMTimeIndefinite;
    if (((a.flags | b.flags) & kCMTimeSpecialFlags) != 0) {
        // An infinite operand wins unless the two cancel out.
        const int ka = cmTimeKindRank(a) - 1;
        const int kb = (cmTimeKindRank(b) - 1) * sign;
        if (ka != 0 && kb != 0 && ka != kb) return kCMTimeInvalid;
        const int k = ka != 0 ? ka : kb;
        return k > 0 ? kCMTimePositiveInfinity : kCMTimeNegativeInfinity;
    }
    const CMTimeScale scale = a.timescale >= b.timescale ? a.timescale : b.timescale;
    const CMTime ca = CMTimeConvertScale(a, scale);
    const CMTime cb = CMTimeConvertScale(b, scale);
    CMTime t{ca.value + sign * cb.value, scale, kCMTimeFlags_Valid, a.epoch};
    t.flags |= (ca.flags | cb.flags) & kCMTimeFlags_HasBeenRounded;
    return t;
}
}  // namespace

CMTime CMTimeAdd(CMTime a, CMTime b) {
    return cmTimeCombine(a, b, 1);
}

CMTime CMTimeSubtract(CMTime a, CMTime b) {
    return cmTimeCombine(a, b, -1);
}

CMTime CMTimeMinimum(CMTime a, CMTime b) {
    return CMTimeCompare(a, b) <= 0 ? a : b;
}

CMTime CMTimeMaximum(CMTime a, CMTime b) {
    return CMTimeCompare(a, b) >= 0 ? a : b;
}

CMTimeRange CMTimeRangeMake(CMTime start, CMTime duration) {
    return CMTimeRange{start, duration};
}

CMTime CMTimeRangeGetEnd(CMTimeRange range) {
    return CMTimeAdd(range.start, range.duration);
}

bool CMTimeRangeContainsTime(CMTimeRange range, CMTime time) {
    return CMTimeCompare(range.start, time) <= 0 && CMTimeCompare(time, CMTimeRangeGetEnd(range)) < 0;
}
