#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSRange.h"
#include "Platform/Foundation/NSTimeZone.h"

using NSCalendarUnit = NSUInteger;
inline constexpr NSCalendarUnit NSCalendarUnitEra = 1u << 1;
inline constexpr NSCalendarUnit NSCalendarUnitYear = 1u << 2;
inline constexpr NSCalendarUnit NSCalendarUnitMonth = 1u << 3;
inline constexpr NSCalendarUnit NSCalendarUnitDay = 1u << 4;
inline constexpr NSCalendarUnit NSCalendarUnitHour = 1u << 5;
inline constexpr NSCalendarUnit NSCalendarUnitMinute = 1u << 6;
inline constexpr NSCalendarUnit NSCalendarUnitSecond = 1u << 7;
inline constexpr NSCalendarUnit NSCalendarUnitWeekday = 1u << 9;
inline constexpr NSCalendarUnit NSCalendarUnitNanosecond = 1u << 15;

inline constexpr NSInteger NSDateComponentUndefined = PTRDIFF_MAX;

inline constexpr const char* NSCalendarIdentifierGregorian = "gregorian";

// Calendar fields of a date; a field not asked for (or not given) is
// NSDateComponentUndefined. Months and days count from 1; weekdays run from
// 1 (Sunday) to 7 (Saturday).
struct NSDateComponents {
    NSInteger era = NSDateComponentUndefined;
    NSInteger year = NSDateComponentUndefined;
    NSInteger month = NSDateComponentUndefined;
    NSInteger day = NSDateComponentUndefined;
    NSInteger hour = NSDateComponentUndefined;
    NSInteger minute = NSDateComponentUndefined;
    NSInteger second = NSDateComponentUndefined;
    NSInteger nanosecond = NSDateComponentUndefined;
    NSInteger weekday = NSDateComponentUndefined;

    friend bool operator==(const NSDateComponents&, const NSDateComponents&) = default;
};

// The Gregorian calendar in a time zone (ICU), a plain value.
class NSCalendar {
public:
    // Gregorian, in the default time zone and the current locale of the moment.
    static NSCalendar currentCalendar();
    // None for any identifier but NSCalendarIdentifierGregorian.
    static std::optional<NSCalendar> calendarWithIdentifier(std::string_view identifier);

    std::string calendarIdentifier() const { return NSCalendarIdentifierGregorian; }
    const NSTimeZone& timeZone() const { return zone_; }
    void setTimeZone(const NSTimeZone& zone);
    const NSLocale& locale() const { return locale_; }
    void setLocale(const NSLocale& locale);

    // The fields named by units (a bit set of NSCalendarUnit) of the date in this calendar's time zone.
    NSDateComponents components(NSCalendarUnit units, const NSDate& date) const;
    // One field (units must name exactly one).
    NSInteger component(NSCalendarUnit unit, const NSDate& date) const;

    // The date of the fields; an undefined field takes its lowest value (year
    // 1, month 1, day 1, 0 for the time; weekday is not used). Values beyond a
    // field's range carry into the next larger one (day 32 of January is
    // 1 February). None when the fields name no representable date.
    std::optional<NSDate> dateFromComponents(const NSDateComponents& components) const;
    // 00:00 of the date's day (the first moment of the day where a time-zone
    // change skips midnight).
    NSDate startOfDayForDate(const NSDate& date) const;
    // The date moved by each defined field, larger units first (adding a month
    // to 31 January gives the last day of February).
    std::optional<NSDate> dateByAddingComponents(const NSDateComponents& components, const NSDate& date) const;
    std::optional<NSDate> dateByAddingUnit(NSCalendarUnit unit, NSInteger value, const NSDate& date) const;

    struct Prototype;

private:
    NSCalendar(NSTimeZone zone, NSLocale locale);
    NSTimeZone zone_;
    NSLocale locale_;
    // An ICU calendar made once for this zone and locale; each operation works
    // on a copy of it (ICU calendars are not safe to share), which costs far
    // less than making one from the locale's data again. Immutable once made,
    // so copies of this calendar share it across threads.
    std::shared_ptr<const Prototype> prototype_;
};
