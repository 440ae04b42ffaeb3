#include "Platform/Foundation/NSCalendar.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>

#include <climits>
#include <cmath>
#include <memory>

#include "Platform/Foundation/NSTimeZoneImpl.h"

namespace {

struct FieldOf {
    NSCalendarUnit unit;
    UCalendarDateFields field;
    NSInteger NSDateComponents::*member;
    int offset;  // ICU value + offset = the platform's value
};

// Larger units first: the order in which fields are added.
constexpr FieldOf kFields[] = {
    {NSCalendarUnitEra, UCAL_ERA, &NSDateComponents::era, 0},
    {NSCalendarUnitYear, UCAL_YEAR, &NSDateComponents::year, 0},
    {NSCalendarUnitMonth, UCAL_MONTH, &NSDateComponents::month, 1},
    {NSCalendarUnitDay, UCAL_DATE, &NSDateComponents::day, 0},
    {NSCalendarUnitHour, UCAL_HOUR_OF_DAY, &NSDateComponents::hour, 0},
    {NSCalendarUnitMinute, UCAL_MINUTE, &NSDateComponents::minute, 0},
    {NSCalendarUnitSecond, UCAL_SECOND, &NSDateComponents::second, 0},
    {NSCalendarUnitWeekday, UCAL_DAY_OF_WEEK, &NSDateComponents::weekday, 0},
};

bool fitsInt32(NSInteger value) {
    return value >= INT32_MIN && value <= INT32_MAX;
}

// A copy of the calendar's prototype for one operation.
class CalendarWork {
public:
    explicit CalendarWork(const NSCalendar::Prototype* prototype);
    bool ok() const { return U_SUCCESS(status_); }
    icu::Calendar& operator*() { return *calendar_; }
    icu::Calendar* operator->() { return calendar_.get(); }
    UErrorCode& status() { return status_; }

private:
    UErrorCode status_ = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar_;
};

}  // namespace

struct NSCalendar::Prototype {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::GregorianCalendar> calendar;
};

namespace {

std::shared_ptr<const NSCalendar::Prototype> calendarPrototype(const NSTimeZone& zone, const NSLocale& locale) {
    auto prototype = std::make_shared<NSCalendar::Prototype>();
    prototype->calendar = std::make_unique<icu::GregorianCalendar>(
        *zone.impl().zone, icu::Locale(locale.localeIdentifier().c_str()), prototype->status);
    return prototype;
}

CalendarWork::CalendarWork(const NSCalendar::Prototype* prototype) {
    if (!prototype || !prototype->calendar || U_FAILURE(prototype->status)) {
        status_ = prototype && U_FAILURE(prototype->status) ? prototype->status : U_INTERNAL_PROGRAM_ERROR;
        return;
    }
    calendar_.reset(prototype->calendar->clone());
    if (!calendar_) status_ = U_MEMORY_ALLOCATION_ERROR;
}

}  // namespace

NSCalendar::NSCalendar(NSTimeZone zone, NSLocale locale)
    : zone_(std::move(zone)), locale_(std::move(locale)), prototype_(calendarPrototype(zone_, locale_)) {}

void NSCalendar::setTimeZone(const NSTimeZone& zone) {
    zone_ = zone;
    prototype_ = calendarPrototype(zone_, locale_);
}

void NSCalendar::setLocale(const NSLocale& locale) {
    locale_ = locale;
    prototype_ = calendarPrototype(zone_, locale_);
}

NSCalendar NSCalendar::currentCalendar() {
    return NSCalendar(NSTimeZone::defaultTimeZone(), NSLocale::currentLocale());
}

std::optional<NSCalendar> NSCalendar::calendarWithIdentifier(std::string_view identifier) {
    if (identifier != NSCalendarIdentifierGregorian) return std::nullopt;
    return currentCalendar();
}

NSDateComponents NSCalendar::components(NSCalendarUnit units, const NSDate& date) const {
    NSDateComponents result;
    CalendarWork calendar(prototype_.get());
    if (!calendar.ok()) return result;
    const double milliseconds = date.timeIntervalSince1970() * 1000.0;
    calendar->setTime(std::floor(milliseconds), calendar.status());
    for (const FieldOf& f : kFields) {
        if (!(units & f.unit)) continue;
        const int32_t value = calendar->get(f.field, calendar.status());
        if (U_SUCCESS(calendar.status())) result.*f.member = value + f.offset;
    }
    if (units & NSCalendarUnitNanosecond) {
        const double seconds = date.timeIntervalSince1970();
        result.nanosecond = static_cast<NSInteger>(std::llround((seconds - std::floor(seconds)) * 1e9)) % 1000000000;
    }
    return result;
}

NSInteger NSCalendar::component(NSCalendarUnit unit, const NSDate& date) const {
    const NSDateComponents all = components(unit, date);
    for (const FieldOf& f : kFields) {
        if (unit == f.unit) return all.*f.member;
    }
    return unit == NSCalendarUnitNanosecond ? all.nanosecond : NSDateComponentUndefined;
}

std::optional<NSDate> NSCalendar::dateFromComponents(const NSDateComponents& components) const {
    CalendarWork calendar(prototype_.get());
    if (!calendar.ok()) return std::nullopt;
    calendar->clear();
    calendar->setLenient(true);
    const auto valueOr = [](NSInteger value, NSInteger fallback) {
        return value == NSDateComponentUndefined ? fallback : value;
    };
    const NSInteger values[] = {
        valueOr(components.era, 1),    valueOr(components.year, 1), valueOr(components.month, 1),
        valueOr(components.day, 1),    valueOr(components.hour, 0), valueOr(components.minute, 0),
        valueOr(components.second, 0),
    };
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const NSInteger icuValue = values[i] - kFields[i].offset;
        if (!fitsInt32(icuValue)) return std::nullopt;
        calendar->set(kFields[i].field, static_cast<int32_t>(icuValue));
    }
    const UDate milliseconds = calendar->getTime(calendar.status());
    if (!calendar.ok()) return std::nullopt;
    double seconds = milliseconds / 1000.0;
    if (components.nanosecond != NSDateComponentUndefined) seconds += static_cast<double>(components.nanosecond) / 1e9;
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

NSDate NSCalendar::startOfDayForDate(const NSDate& date) const {
    NSDateComponents day =
        components(NSCalendarUnitEra | NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, date);
    return dateFromComponents(day).value_or(date);
}

std::optional<NSDate> NSCalendar::dateByAddingComponents(const NSDateComponents& components, const NSDate& date) const {
    CalendarWork calendar(prototype_.get());
    if (!calendar.ok()) return std::nullopt;
    const double milliseconds = date.timeIntervalSince1970() * 1000.0;
    const double whole = std::floor(milliseconds);
    calendar->setTime(whole, calendar.status());
    for (const FieldOf& f : kFields) {
        if (f.unit == NSCalendarUnitWeekday) {
            if (components.weekday != NSDateComponentUndefined) {
                if (!fitsInt32(components.weekday)) return std::nullopt;
                calendar->add(UCAL_DATE, static_cast<int32_t>(components.weekday), calendar.status());
            }
            continue;
        }
        const NSInteger value = components.*f.member;
        if (value == NSDateComponentUndefined || value == 0) continue;
        if (!fitsInt32(value)) return std::nullopt;
        calendar->add(f.field, static_cast<int32_t>(value), calendar.status());
    }
    double result = calendar->getTime(calendar.status());
    if (!calendar.ok()) return std::nullopt;
    result += milliseconds - whole;
    double seconds = result / 1000.0;
    if (components.nanosecond != NSDateComponentUndefined) seconds += static_cast<double>(components.nanosecond) / 1e9;
    return NSDate::dateWithTimeIntervalSince1970(seconds);
}

std::optional<NSDate> NSCalendar::dateByAddingUnit(NSCalendarUnit unit, NSInteger value, const NSDate& date) const {
    NSDateComponents components;
    bool known = false;
    for (const FieldOf& f : kFields) {
        if (unit == f.unit) {
            components.*f.member = value;
            known = true;
        }
    }
    if (unit == NSCalendarUnitNanosecond) {
        components.nanosecond = value;
        known = true;
    }
    if (!known) return std::nullopt;
    return dateByAddingComponents(components, date);
}
