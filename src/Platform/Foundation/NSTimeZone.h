#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSRange.h"

// A time zone (ICU's data), a cheap immutable value.
//
// The device's zone (systemTimeZone) is "Asia/Shanghai" until the platform
// sets another; the process default (defaultTimeZone, what formatters and
// calendars take when made) is the system zone until the app sets one.
class NSTimeZone {
public:
    // Zone names ("Asia/Shanghai", "America/New_York"), "GMT", "UTC" and
    // custom offsets ("GMT+8", "GMT+08:00"); none for a name ICU does not know.
    static std::optional<NSTimeZone> timeZoneWithName(std::string_view name);
    // A fixed offset named "GMT" or "GMT+HHMM" / "GMT-HHMM"; none beyond ±18 hours.
    static std::optional<NSTimeZone> timeZoneForSecondsFromGMT(NSInteger seconds);
    static NSTimeZone GMT();

    static NSTimeZone systemTimeZone();
    static NSTimeZone defaultTimeZone();
    static void setDefaultTimeZone(const NSTimeZone& zone);
    // The platform's device setting (what systemTimeZone answers); tests set it.
    static void setSystemTimeZone(const NSTimeZone& zone);

    const std::string& name() const;
    // The offset from GMT in force at the date (daylight saving included); at now by default.
    NSInteger secondsFromGMT() const;
    NSInteger secondsFromGMTForDate(const NSDate& date) const;

    friend bool operator==(const NSTimeZone& a, const NSTimeZone& b);

    struct Impl;
    const Impl& impl() const { return *impl_; }

private:
    explicit NSTimeZone(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}
    std::shared_ptr<const Impl> impl_;
};
