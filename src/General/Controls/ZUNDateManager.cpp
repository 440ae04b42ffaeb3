#include "General/Controls/ZUNDateManager.h"

#include <cmath>
#include <cstdio>
#include <mutex>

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
    return weekday >= 1 && weekday <= 7 ? names[weekday - 1] : "";
}

}  // namespace

ZUNDateManager::ZUNDateManager() = default;
ZUNDateManager::~ZUNDateManager() = default;

std::shared_ptr<ZUNDateManager> ZUNDateManager::manager() {
    static std::once_flag once;
    static std::shared_ptr<ZUNDateManager> shared;
    std::call_once(once, [] {
        shared = std::make_shared<ZUNDateManager>();
        shared->setupProperties();
    });
    return shared;
}

void ZUNDateManager::setupProperties() {
    calender_ = NSCalendar::currentCalendar();
    unitFlags_ = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                 NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday;
    simpleUnitFlags_ = NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitWeekday;
    m_HmmFormatter_ = dateManagerFormatter("H:mm");
    m_MdFormatter_ = dateManagerFormatter("M-d");
    m_MdHmmFormatter_ = dateManagerFormatter("M-d H:mm");
    m_yyMdFormatter_ = dateManagerFormatter("yy-M-d");
    m_yyMdHmmFormatter_ = dateManagerFormatter("yy-M-d H:mm");
}

std::string ZUNDateManager::serverTimeToDetailDisplayString(std::int64_t serverTime, bool showDetailTimeStamps,
                                                            bool showExplicitRecentTime) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::int64_t time = serverTime + serverTimeOffset();
    const std::int64_t now = dateManagerNowSeconds();
    std::int64_t delta = now - time;
    if (delta < 0 && -delta <= kFutureToleranceSeconds) delta = 0;

    const NSDate date = dateManagerDateOfSeconds(time);
    const NSDate nowDate = dateManagerDateOfSeconds(now);
    const auto& calendar = *calender_;
    const auto dateFields = calendar.components(unitFlags_, date);
    const auto todayFields = calendar.components(unitFlags_, nowDate);
    const auto yesterdayFields =
        calendar.components(unitFlags_, dateManagerDateOfSeconds(now - kDateManagerSecondsPerDay));
    const auto twoDaysAgoFields =
        calendar.components(unitFlags_, dateManagerDateOfSeconds(now - 2 * kDateManagerSecondsPerDay));

    if (!showExplicitRecentTime && delta >= 0) {
        if (delta <= 60) return "刚刚";
        if (delta <= 3600) {
            char text[32];
            std::snprintf(text, sizeof text, "%d分钟前", static_cast<int>(delta / 60));
            return text;
        }
    }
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
    return serverTimeToDetailDisplayString(serverTime, showDetailTimeStamps);
}

NSDate ZUNDateManager::startOfDay(const NSDate& date) const {
    const auto fields = calender_->components(simpleUnitFlags_, date);
    return calender_->dateFromComponents(fields).value_or(date);
}

std::string ZUNDateManager::weekDayStringInthisWeekWithSelfSince1970(std::int64_t seconds) const {
    const std::int64_t now = dateManagerNowSeconds();
    const NSDate limit = startOfDay(dateManagerDateOfSeconds(now - 6 * kDateManagerSecondsPerDay));
    const NSDate date = dateManagerDateOfSeconds(seconds);
    const NSDate dayStart = startOfDay(date);
    if (std::trunc(dayStart.timeIntervalSince1970()) < limit.timeIntervalSince1970()) return "";

    const NSInteger today = calender_->component(NSCalendarUnitWeekday, dateManagerDateOfSeconds(now));
    const NSInteger weekday = calender_->component(NSCalendarUnitWeekday, date);
    if (today == 1) return dateManagerWeekdayName(weekday);
    if (weekday == 1 || weekday > today) return "";
    return dateManagerWeekdayName(weekday);
}

std::int64_t ZUNDateManager::numberOfDaysFromTimeInGMT(std::int64_t from, std::int64_t to) const {
    const std::int64_t offset = NSTimeZone::defaultTimeZone().secondsFromGMT();
    return (to + offset) / kDateManagerSecondsPerDay - (from + offset) / kDateManagerSecondsPerDay;
}

std::shared_ptr<NSDateFormatter> ZUNDateManager::dateFormatterOfServerRawString() {
    static std::once_flag once;
    static std::shared_ptr<NSDateFormatter> formatter;
    std::call_once(once, [] {
        formatter = std::make_shared<NSDateFormatter>();
        formatter->setTimeZone(NSTimeZone::GMT());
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
    next.day = today.day + 1;
    return calender_->dateFromComponents(next).value_or(NSDate::date());
}
