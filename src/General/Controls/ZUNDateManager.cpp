/*
 * Turns second counts into short relative texts and answers small calendar questions. A display
 * call first settles the recent texts by age in seconds, then goes to dayDisplayString(), which
 * works on local day numbers, or to calendarDisplayString() for times outside the range where
 * those are used. Both try today, yesterday, the day before, the weekday and finally the date, in
 * that order. setupProperties() must have run first, since the display methods use its calendar
 * and formatters unchecked.
 */
#include "General/Controls/ZUNDateManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <unordered_map>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformThreadCheck.h"

namespace {

constexpr std::int64_t kDateManagerSecondsPerDay = 86400;

std::int64_t dateManagerNowSeconds() {
    return JsonNumber::integerFromReal(NSDate::date().timeIntervalSince1970());
}

NSDate dateManagerDateOfSeconds(std::int64_t seconds) {
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(seconds));
}

std::shared_ptr<NSDateFormatter> dateManagerFormatter(const char* pattern) {
    auto formatter = std::make_shared<NSDateFormatter>();
    formatter->setDateFormat(pattern);
    return formatter;
}

bool dateManagerSameDay(const NSDateComponents& a, const NSDateComponents& b) {
    return a.day == b.day && a.month == b.month && a.year == b.year;
}

const char* dateManagerWeekdayName(NSInteger weekday) {
    static const char* const names[] = {"周日", "周一", "周二", "周三", "周四", "周五", "周六"};
    // A number outside 1 to 7 gives "", which the display methods take as "no weekday, show the
    // date".
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "";
}

// The weekday text of a time's day given today's weekday (1 Sunday … 7
// Saturday): weeks run Monday to Sunday, and only days up to today are named.
const char* dateManagerWeekdayInThisWeek(NSInteger today, NSInteger weekday) {
    // Sunday closes the week, so on a Sunday each of the last seven days belongs to it. On any
    // other day a Sunday, or a weekday number above today's, belongs to the week before: on a
    // Friday (6), Monday (2) is named but Saturday (7) is not.
    if (today == 1) return dateManagerWeekdayName(weekday);
    if (weekday == 1 || weekday > today) return "";
    return dateManagerWeekdayName(weekday);
}

// Where day numbers stand for the calendar's fields: 1900-01-01 to
// 9999-12-31 (UTC), Gregorian throughout whatever the zone's offset. The
// calendar is Julian before 1582 and names years before 1 by era.
constexpr std::int64_t kDateManagerDayNumbersFirst = -2208988800;
// Midnight UTC at the start of 9999-12-31, so a zone ahead of UTC still has its local day within
// the year 9999.
constexpr std::int64_t kDateManagerDayNumbersLast = 253402214400;

std::int64_t dateManagerFloorDiv(std::int64_t value, std::int64_t by) {
    // Division truncates toward zero, which would put the second before 1970 into day 0. For -1 by
    // 86400 the quotient is 0, and 0 > -1 lowers it to -1. The divisor must be positive.
    const std::int64_t quotient = value / by;
    return quotient * by > value ? quotient - 1 : quotient;
}

// Days since 1970-01-01 of the time's local date in the zone: the calendar
// reads its fields from this day number (the time plus the zone's offset in
// force at it, floored to whole days).
std::int64_t dateManagerLocalDay(const NSTimeZone& zone, std::int64_t seconds) {
    // The offset is looked up for the time itself, not for now, so days on both sides of a
    // daylight saving change come out right. At UTC+8, second 57600 gives 57600 + 28800 = 86400,
    // which is day 1.
    const NSInteger offset = zone.secondsFromGMTForDate(dateManagerDateOfSeconds(seconds));
    return dateManagerFloorDiv(seconds + offset, kDateManagerSecondsPerDay);
}

// 1 (Sunday) … 7 (Saturday); 1970-01-01 was a Thursday.
NSInteger dateManagerWeekdayOfDay(std::int64_t day) {
    // Day 0 gives 4 - 0 + 1 = 5, Thursday; day 3 gives 7 - 7 + 1 = 1, Sunday. The floored division
    // keeps the result in 1 to 7 for days before 1970 as well.
    return static_cast<NSInteger>(day + 4 - dateManagerFloorDiv(day + 4, 7) * 7 + 1);
}

// The Gregorian year of a day number (days since 1970-01-01).
std::int64_t dateManagerYearOfDay(std::int64_t day) {
    const std::int64_t shifted = day + 719468;  // days since 0000-03-01
    // The Gregorian calendar repeats every 400 years, or 146097 days. Counting years from 1 March
    // puts the leap day at the end of a year, so the month formula below needs no leap case. Day 0
    // gives era 4, day 135080 of it, year 369, day 306 and month 10, hence 369 + 1600 + 1 = 1970.
    const std::int64_t era = dateManagerFloorDiv(shifted, 146097);
    const std::int64_t dayOfEra = shifted - era * 146097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    // Months 10 and 11 counted from March are January and February, which belong to the next
    // calendar year.
    return yearOfEra + era * 400 + (monthFromMarch >= 10 ? 1 : 0);
}

// The patterns of the display formatters, in the order of formatMemos_.
enum DateManagerFormat : std::size_t { kFormatHmm, kFormatMd, kFormatMdHmm, kFormatyyMd, kFormatyyMdHmm };
// The enumerators index this table, the formatter list in formattedMinute() and formatMemos_, so a
// new pattern has to be added to all of them at the same position.
constexpr const char* kDateManagerPatterns[] = {"H:mm", "M-d", "M-d H:mm", "yy-M-d", "yy-M-d H:mm"};

// Kept texts per formatter at most; past it the formatter starts afresh.
constexpr std::size_t kDateManagerKeptTexts = 4096;

}  // namespace

// A display formatter's texts by local minute (minutes since 1970-01-01 in
// the formatter's zone), under the pattern, locale and zone they were made in.
// Its patterns name nothing finer than the minute, and the formatter reads
// its fields from the local time alone, so one minute has one text.
struct ZUNDateManager::FormatMemo {
    const NSDateFormatter* formatter = nullptr;
    std::optional<NSLocale> locale;
    std::optional<NSTimeZone> zone;
    std::unordered_map<std::int64_t, std::string> texts;
};

// Destroying the unique_ptr members needs the complete FormatMemo, so constructor and destructor
// are defined here, after it.
ZUNDateManager::ZUNDateManager() = default;
ZUNDateManager::~ZUNDateManager() = default;

std::shared_ptr<ZUNDateManager> ZUNDateManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNDateManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNDateManager>();
        // Runs inside call_once, so no caller can get the shared instance while its calendar is
        // empty and its formatters are null.
        shared->setupProperties();
    });
    return shared;
}

void ZUNDateManager::setupProperties() {
    calender_ = NSCalendar::currentCalendar();
    unitFlags_ = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                 NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday;
    simpleUnitFlags_ = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitWeekday;
    m_HmmFormatter_ = dateManagerFormatter(kDateManagerPatterns[kFormatHmm]);
    m_MdFormatter_ = dateManagerFormatter(kDateManagerPatterns[kFormatMd]);
    m_MdHmmFormatter_ = dateManagerFormatter(kDateManagerPatterns[kFormatMdHmm]);
    m_yyMdFormatter_ = dateManagerFormatter(kDateManagerPatterns[kFormatyyMd]);
    m_yyMdHmmFormatter_ = dateManagerFormatter(kDateManagerPatterns[kFormatyyMdHmm]);
    // A new formatter may land at the address of a freed one, which the pointer comparison in
    // formattedMinute() could not tell apart, so the kept texts go with the old formatters.
    for (auto& memo : formatMemos_) memo.reset();
}

std::string ZUNDateManager::formattedMinute(std::size_t which, std::int64_t time) const {
    const std::shared_ptr<NSDateFormatter>* const formatters[] = {&m_HmmFormatter_, &m_MdFormatter_, &m_MdHmmFormatter_,
                                                                  &m_yyMdFormatter_, &m_yyMdHmmFormatter_};
    const NSDateFormatter& formatter = **formatters[which];
    const NSDate date = dateManagerDateOfSeconds(time);
    // The formatters are handed out: one given another pattern is not kept.
    if (formatter.dateFormat() != kDateManagerPatterns[which]) return formatter.stringFromDate(date);
    auto& memo = formatMemos_[which];
    if (!memo) memo = std::make_unique<FormatMemo>();
    NSLocale locale = formatter.locale();
    NSTimeZone zone = formatter.timeZone();
    // Also true on the first use, when the memo's formatter is null; that fills in the zone which
    // the minute below is computed with. A changed locale or zone drops the texts, as they could
    // read differently now.
    if (memo->formatter != &formatter || memo->locale != locale || memo->zone != zone) {
        memo->formatter = &formatter;
        memo->locale = std::move(locale);
        memo->zone = std::move(zone);
        memo->texts.clear();
    }
    // Floored like the day numbers, so that second -1 falls in minute -1 and does not share a text
    // with seconds 0 to 59.
    const std::int64_t minute = dateManagerFloorDiv(time + memo->zone->secondsFromGMTForDate(date), 60);
    if (const auto kept = memo->texts.find(minute); kept != memo->texts.end()) return kept->second;
    // Dropping everything keeps the memory bounded without tracking use; the only cost is
    // formatting those minutes again.
    if (memo->texts.size() >= kDateManagerKeptTexts) memo->texts.clear();
    std::string text = formatter.stringFromDate(date);
    memo->texts.emplace(minute, text);
    return text;
}

std::string ZUNDateManager::serverTimeToDetailDisplayString(std::int64_t serverTime, bool showDetailTimeStamps,
                                                            bool showExplicitRecentTime) const {
    ZUN_ASSERT_MAIN_THREAD();
    // From here on everything is in device time, and the helpers below expect it with the offset
    // already added.
    const std::int64_t time = serverTime + serverTimeOffset();
    const std::int64_t now = dateManagerNowSeconds();
    // Times at the ends of the 64-bit range (dates beyond it take its bounds)
    // lie further off than any text tells apart.
    std::int64_t delta = 0;
    // With a clock past 1970 the subtraction can overflow only for a hugely negative time, which
    // then counts as infinitely old.
    if (__builtin_sub_overflow(now, time, &delta)) delta = time < 0 ? INT64_MAX : INT64_MIN;
    if (delta < 0 && -delta <= kFutureToleranceSeconds) delta = 0;

    // A time 30 minutes ahead has had its delta set to 0 and reads "刚刚". An age of 60 still does,
    // 61 gives "1分钟前", 3600 gives "60分钟前", and 3601 moves on to the day texts.
    if (!showExplicitRecentTime && delta >= 0) {
        if (delta <= 60) return "刚刚";
        if (delta <= 3600) {
            char text[32];
            std::snprintf(text, sizeof text, "%d分钟前", static_cast<int>(delta / 60));
            return text;
        }
    }
    // The lower bound for now lies six days later than the one for time because dayDisplayString()
    // looks back six days from now, and those days must stay in the range too.
    if (time >= kDateManagerDayNumbersFirst && time <= kDateManagerDayNumbersLast &&
        now >= kDateManagerDayNumbersFirst + 6 * kDateManagerSecondsPerDay && now <= kDateManagerDayNumbersLast) {
        return dayDisplayString(time, now, showDetailTimeStamps);
    }
    return calendarDisplayString(time, now, showDetailTimeStamps);
}

std::string ZUNDateManager::dayDisplayString(std::int64_t time, std::int64_t now, bool showDetailTimeStamps) const {
    const NSTimeZone& zone = calender_->timeZone();
    const std::int64_t day = dateManagerLocalDay(zone, time);
    const std::int64_t today = dateManagerLocalDay(zone, now);
    // Tested before the other days, and also catches a time later today, which shows its clock
    // time.
    if (day == today) return formattedMinute(kFormatHmm, time);
    // Looks back in steps of 86400 seconds, as calendarDisplayString() does; the two have to
    // change together, or the text would depend on which path a time takes.
    if (day == dateManagerLocalDay(zone, now - kDateManagerSecondsPerDay)) {
        return showDetailTimeStamps ? "昨天 " + formattedMinute(kFormatHmm, time) : std::string("昨天");
    }
    if (day == dateManagerLocalDay(zone, now - 2 * kDateManagerSecondsPerDay)) {
        return showDetailTimeStamps ? "前天 " + formattedMinute(kFormatHmm, time) : std::string("前天");
    }
    // A day still to come is never named by its weekday.
    const char* weekday = "";
    // Weekday numbers repeat after seven days. Without the six-day limit, a Monday eleven days
    // before a Friday would be named like the Monday of this week.
    if (time <= now && day >= dateManagerLocalDay(zone, now - 6 * kDateManagerSecondsPerDay)) {
        weekday = dateManagerWeekdayInThisWeek(dateManagerWeekdayOfDay(today), dateManagerWeekdayOfDay(day));
    }
    if (*weekday == '\0') {
        if (dateManagerYearOfDay(day) == dateManagerYearOfDay(today)) {
            return formattedMinute(showDetailTimeStamps ? kFormatMdHmm : kFormatMd, time);
        }
        return formattedMinute(showDetailTimeStamps ? kFormatyyMdHmm : kFormatyyMd, time);
    }
    // The parentheses build a std::string first; weekday + " " alone would add two char pointers,
    // which does not compile.
    return showDetailTimeStamps ? weekday + (" " + formattedMinute(kFormatHmm, time)) : std::string(weekday);
}

// Follows the same order of tests and the same wording as dayDisplayString(), but compares
// calendar fields and calls the formatters directly, without keeping their texts.
std::string ZUNDateManager::calendarDisplayString(std::int64_t time, std::int64_t now,
                                                  bool showDetailTimeStamps) const {
    const NSDate date = dateManagerDateOfSeconds(time);
    const NSDate nowDate = dateManagerDateOfSeconds(now);
    const auto& calendar = *calender_;
    const auto dateFields = calendar.components(unitFlags_, date);
    const auto todayFields = calendar.components(unitFlags_, nowDate);
    const auto yesterdayFields =
        calendar.components(unitFlags_, dateManagerDateOfSeconds(now - kDateManagerSecondsPerDay));
    const auto twoDaysAgoFields =
        calendar.components(unitFlags_, dateManagerDateOfSeconds(now - 2 * kDateManagerSecondsPerDay));
    if (dateManagerSameDay(dateFields, todayFields)) return m_HmmFormatter_->stringFromDate(date);
    if (dateManagerSameDay(dateFields, yesterdayFields)) {
        return showDetailTimeStamps ? "昨天 " + m_HmmFormatter_->stringFromDate(date) : std::string("昨天");
    }
    if (dateManagerSameDay(dateFields, twoDaysAgoFields)) {
        return showDetailTimeStamps ? "前天 " + m_HmmFormatter_->stringFromDate(date) : std::string("前天");
    }
    // A day still to come is never named by its weekday.
    const std::string weekday = time > now ? std::string() : weekDayStringInthisWeekWithSelfSince1970(time);
    if (weekday.empty()) {
        if (dateFields.year == todayFields.year) {
            return (showDetailTimeStamps ? m_MdHmmFormatter_ : m_MdFormatter_)->stringFromDate(date);
        }
        return (showDetailTimeStamps ? m_yyMdHmmFormatter_ : m_yyMdFormatter_)->stringFromDate(date);
    }
    return showDetailTimeStamps ? weekday + " " + m_HmmFormatter_->stringFromDate(date) : weekday;
}

std::string ZUNDateManager::serverTimeToDetailDisplayString(std::int64_t serverTime, bool showDetailTimeStamps) const {
    return serverTimeToDetailDisplayString(serverTime, showDetailTimeStamps, false);
}

std::string ZUNDateManager::dateToDetailDisplayString(const NSDate& date, bool showDetailTimeStamps) const {
    // Dates beyond the 64-bit range of seconds cannot be server times: they
    // take its bounds.
    const auto serverTime =
        JsonNumber::integerFromReal(date.timeIntervalSince1970() - static_cast<double>(serverTimeOffset()));
    // The offset was subtracted above because this call adds it again.
    return serverTimeToDetailDisplayString(serverTime, showDetailTimeStamps);
}

NSDate ZUNDateManager::startOfDay(const NSDate& date) const {
    // simpleUnitFlags_ leaves out hour, minute and second, so the date rebuilt from these fields
    // is the start of the day. If the calendar cannot build one, the date itself is returned.
    const auto fields = calender_->components(simpleUnitFlags_, date);
    return calender_->dateFromComponents(fields).value_or(date);
}

std::string ZUNDateManager::weekDayStringInthisWeekWithSelfSince1970(std::int64_t seconds) const {
    const std::int64_t now = dateManagerNowSeconds();
    // Today and the six days before it make seven, so each weekday number occurs once in that span
    // and can stand for a single day.
    const NSDate limit = startOfDay(dateManagerDateOfSeconds(now - 6 * kDateManagerSecondsPerDay));
    const NSDate date = dateManagerDateOfSeconds(seconds);
    const NSDate dayStart = startOfDay(date);
    if (std::trunc(dayStart.timeIntervalSince1970()) < limit.timeIntervalSince1970()) return "";

    const NSInteger today = calender_->component(NSCalendarUnitWeekday, dateManagerDateOfSeconds(now));
    const NSInteger weekday = calender_->component(NSCalendarUnitWeekday, date);
    return dateManagerWeekdayInThisWeek(today, weekday);
}

std::int64_t ZUNDateManager::numberOfDaysFromTimeInGMT(std::int64_t from, std::int64_t to) const {
    const std::int64_t offset = NSTimeZone::defaultTimeZone().secondsFromGMT();
    // Each time is turned into a local day number before subtracting, so this counts midnights
    // crossed, not spans of 24 hours. At UTC+8, from 57599 to 57600 is one second but gives 1 - 0
    // = 1.
    return (to + offset) / kDateManagerSecondsPerDay - (from + offset) / kDateManagerSecondsPerDay;
}

std::shared_ptr<NSDateFormatter> ZUNDateManager::dateFormatterOfServerRawString() {
    static std::once_flag once;
    static std::shared_ptr<NSDateFormatter> formatter;
    std::call_once(once, [] {
        formatter = std::make_shared<NSDateFormatter>();
        formatter->setTimeZone(NSTimeZone::GMT());
        // The header's day and month names are English, so the locale is fixed; under the device's
        // own, a name such as "Mon" might not parse.
        formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
        formatter->setDateFormat("EEE, dd MMM yyyy HH:mm:ss ZZZ");
    });
    return formatter;
}

std::optional<NSDate> ZUNDateManager::dateFromServerHeaderRawString(std::string_view text) const {
    return dateFormatterOfServerRawString()->dateFromString(text);
}

NSDate ZUNDateManager::dateFromServerTime(std::int64_t serverTime) const {
    return dateManagerDateOfSeconds(serverTime + serverTimeOffset());
}

std::int64_t ZUNDateManager::numberOfSecondsFromNowToServerTime(std::int64_t serverTime) const {
    // Subtracts before truncating, so the fraction of the current second counts: 110 seen from
    // 100.4 is 9.6, which gives 9.
    const double seconds =
        static_cast<double>(serverTime + serverTimeOffset()) - NSDate::date().timeIntervalSince1970();
    return JsonNumber::integerFromReal(seconds);
}

NSDate ZUNDateManager::beginOfNextDay() const {
    const auto today =
        calender_->components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay, NSDate::date());
    NSDateComponents next;
    next.year = today.year;
    next.month = today.month;
    // May pass the end of the month: day 32 of January is carried over to 1 February by the
    // calendar. Going through the fields, not adding 86400 seconds, also holds on days of 23 or 25
    // hours.
    next.day = today.day + 1;
    return calender_->dateFromComponents(next).value_or(NSDate::date());
}
