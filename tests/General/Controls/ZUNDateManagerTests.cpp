#include "General/Controls/ZUNDateManager.h"

#include <gtest/gtest.h>

#include <ctime>

#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

// Seconds since 1970 of a wall-clock time in Shanghai (UTC+8, no daylight saving).
std::int64_t shanghai(int year, int month, int day, int hour, int minute, int second = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    return static_cast<std::int64_t>(timegm(&fields)) - 8 * 3600;
}

class ZUNDateManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    // A manager made after the clock and zone are set, as the app's first use would.
    static std::shared_ptr<ZUNDateManager> managerAt(std::int64_t now) {
        PlatformClock::setWallTime(static_cast<double>(now));
        auto manager = std::make_shared<ZUNDateManager>();
        manager->setupProperties();
        return manager;
    }
};

TEST_F(ZUNDateManagerTest, RelativeTextsByAgeDayAndFlags) {
    struct Case {
        std::int64_t now;
        std::int64_t time;
        bool detail;
        bool explicitRecent;
        const char* expected;
    };
    const std::int64_t saturday = shanghai(2016, 6, 11, 10, 0);  // a Saturday
    const Case cases[] = {
        {saturday, saturday - 30, false, false, "刚刚"},
        {saturday, saturday - 60, true, false, "刚刚"},
        {saturday, saturday - 61, false, false, "1分钟前"},
        {saturday, saturday - 119, false, false, "1分钟前"},
        {saturday, saturday - 3600, false, false, "60分钟前"},
        {saturday, saturday - 3601, false, false, "8:59"},
        {saturday, saturday - 3601, true, false, "8:59"},
        {saturday, shanghai(2016, 6, 11, 0, 5), true, false, "0:05"},
        // A server clock slightly ahead shows the newest text, whatever the flags.
        {saturday, saturday + 5, false, false, "刚刚"},
        {saturday, saturday + 5, true, false, "刚刚"},
        {saturday, saturday + 3600, false, false, "刚刚"},
        {saturday, saturday + 5, true, true, "10:00"},
        // Further ahead: its date, never a weekday of the coming days.
        {saturday, shanghai(2016, 6, 13, 9, 0), false, false, "6-13"},
        {saturday, shanghai(2016, 6, 13, 9, 0), true, false, "6-13 9:00"},
        // Explicit recent time: the clock time even for a recent time.
        {saturday, saturday - 30, false, true, "9:59"},
        {saturday, saturday - 600, true, true, "9:50"},
        {saturday, shanghai(2016, 6, 10, 21, 7), true, true, "昨天 21:07"},
        // Day words.
        {saturday, shanghai(2016, 6, 10, 21, 7), false, false, "昨天"},
        {saturday, shanghai(2016, 6, 10, 21, 7), true, false, "昨天 21:07"},
        {saturday, shanghai(2016, 6, 9, 21, 7), false, false, "前天"},
        {saturday, shanghai(2016, 6, 9, 21, 7), true, false, "前天 21:07"},
        // 00:30 and a time at 23:59 the day before: 31 minutes, not yesterday.
        {shanghai(2016, 6, 11, 0, 30), shanghai(2016, 6, 10, 23, 59), true, false, "31分钟前"},
        // Weekdays of the current week (Monday to today).
        {saturday, shanghai(2016, 6, 8, 8, 15), false, false, "周三"},
        {saturday, shanghai(2016, 6, 8, 8, 15), true, false, "周三 8:15"},
        {saturday, shanghai(2016, 6, 6, 0, 0), false, false, "周一"},
        {saturday, shanghai(2016, 6, 5, 12, 0), false, false, "6-5"},                      // last Sunday
        {shanghai(2016, 6, 13, 10, 0), shanghai(2016, 6, 9, 8, 0), false, false, "6-9"},   // Monday, last Thursday
        {shanghai(2016, 6, 12, 10, 0), shanghai(2016, 6, 6, 8, 0), false, false, "周一"},  // Sunday, six days back
        {shanghai(2016, 6, 12, 10, 0), shanghai(2016, 6, 12, 8, 0), true, false, "8:00"},
        // Dates.
        {saturday, shanghai(2016, 1, 2, 8, 5), false, false, "1-2"},
        {saturday, shanghai(2016, 1, 2, 8, 5), true, false, "1-2 8:05"},
        {saturday, shanghai(2015, 12, 3, 8, 5), false, false, "15-12-3"},
        {saturday, shanghai(2015, 12, 3, 8, 5), true, false, "15-12-3 8:05"},
        // Past 2038: the full 64-bit seconds are used.
        {shanghai(2040, 1, 1, 12, 0), shanghai(2040, 1, 1, 12, 0) - 30, false, false, "刚刚"},
        {shanghai(2040, 1, 1, 12, 0), shanghai(2039, 12, 31, 21, 7), true, false, "昨天 21:07"},
        {shanghai(2040, 1, 1, 12, 0), shanghai(2038, 3, 1, 6, 0), false, false, "38-3-1"},
    };
    for (const auto& c : cases) {
        const auto manager = managerAt(c.now);
        EXPECT_EQ(manager->serverTimeToDetailDisplayString(c.time, c.detail, c.explicitRecent), c.expected)
            << "now " << c.now << " time " << c.time << " detail " << c.detail << " explicit " << c.explicitRecent;
        if (!c.explicitRecent) {
            EXPECT_EQ(manager->serverTimeToDetailDisplayString(c.time, c.detail), c.expected);
        }
    }
}

TEST_F(ZUNDateManagerTest, DateFormTruncatesTheFractionOfSeconds) {
    const std::int64_t now = shanghai(2016, 6, 11, 10, 0);
    const auto manager = managerAt(now);
    EXPECT_EQ(manager->dateToDetailDisplayString(NSDate::dateWithTimeIntervalSince1970(now - 3599.5), false),
              "60分钟前");
    EXPECT_EQ(manager->dateToDetailDisplayString(NSDate::dateWithTimeIntervalSince1970(now - 86400.0), true),
              "昨天 10:00");
}

TEST_F(ZUNDateManagerTest, WeekdayNamesOnlyForDaysOfThisWeekUpToToday) {
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));  // Saturday
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 11, 1, 0)), "周六");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 6, 0, 0)), "周一");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 5, 23, 59)), "");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 5, 30, 9, 0)), "");

    const auto sunday = managerAt(shanghai(2016, 6, 12, 10, 0));
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 12, 9, 0)), "周日");
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 6, 9, 0)), "周一");
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 5, 9, 0)), "");
}

TEST_F(ZUNDateManagerTest, DaysBetweenTimesCountCalendarDayBoundaries) {
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 10, 23, 59), shanghai(2016, 6, 11, 0, 1)), 1);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 11, 0, 1), shanghai(2016, 6, 11, 23, 59)), 0);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 11, 0, 1), shanghai(2016, 6, 1, 0, 1)), -10);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2040, 1, 1, 0, 1), shanghai(2040, 1, 3, 0, 0)), 2);
}

TEST_F(ZUNDateManagerTest, ServerHeaderDatesReadInEnglishWhateverTheDeviceLanguage) {
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));
    const auto date = manager->dateFromServerHeaderRawString("Tue, 15 Nov 1994 08:12:31 +0000");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->timeIntervalSince1970(), 784887151.0);
    EXPECT_EQ(manager->dateFromServerHeaderRawString("Sat, 11 Jun 2016 02:00:00 +0000")->timeIntervalSince1970(),
              static_cast<double>(shanghai(2016, 6, 11, 10, 0)));
    EXPECT_FALSE(manager->dateFromServerHeaderRawString("1994-11-15 08:12:31").has_value());
    EXPECT_FALSE(manager->dateFromServerHeaderRawString("").has_value());
    EXPECT_EQ(ZUNDateManager::dateFormatterOfServerRawString(), ZUNDateManager::dateFormatterOfServerRawString());
}

TEST_F(ZUNDateManagerTest, ServerTimeConversionsAndTheNextDay) {
    const std::int64_t now = shanghai(2016, 12, 31, 10, 0);
    PlatformClock::setWallTime(static_cast<double>(now) + 0.5);
    auto manager = std::make_shared<ZUNDateManager>();
    manager->setupProperties();
    EXPECT_EQ(manager->serverTimeOffset(), 0);
    EXPECT_EQ(manager->dateFromServerTime(now).timeIntervalSince1970(), static_cast<double>(now));
    EXPECT_EQ(manager->numberOfSecondsFromNowToServerTime(now + 100), 99);
    EXPECT_EQ(manager->numberOfSecondsFromNowToServerTime(now - 5), -5);
    EXPECT_EQ(manager->beginOfNextDay().timeIntervalSince1970(), static_cast<double>(shanghai(2017, 1, 1, 0, 0)));
    PlatformClock::setWallTime(static_cast<double>(shanghai(2016, 2, 29, 23, 59)));
    EXPECT_EQ(manager->beginOfNextDay().timeIntervalSince1970(), static_cast<double>(shanghai(2016, 3, 1, 0, 0)));
}

TEST_F(ZUNDateManagerTest, SharedManagerIsMadeOnceWithItsFormatters) {
    const auto manager = ZUNDateManager::manager();
    EXPECT_EQ(manager, ZUNDateManager::manager());
    EXPECT_EQ(manager->unitFlags(), 764u);
    EXPECT_EQ(manager->simpleUnitFlags(), 540u);
    EXPECT_EQ(manager->m_HmmFormatter()->dateFormat(), "H:mm");
    EXPECT_EQ(manager->m_MdFormatter()->dateFormat(), "M-d");
    EXPECT_EQ(manager->m_MdHmmFormatter()->dateFormat(), "M-d H:mm");
    EXPECT_EQ(manager->m_yyMdFormatter()->dateFormat(), "yy-M-d");
    EXPECT_EQ(manager->m_yyMdHmmFormatter()->dateFormat(), "yy-M-d H:mm");
}

TEST(ZUNDisplayStringTest, CountsInTenThousandsAndHundredMillions) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {9999, "9999"},
        {10000, "1万"},
        {10499, "1万"},
        {10500, "1.1万"},
        {12345, "1.2万"},
        {19999, "2.0万"},
        {99950000, "9995万"},
        {99999999, "10000.0万"},
        {100000000, "1亿"},
        {104999999, "1亿"},
        {105000000, "1.1亿"},
        {123456789, "1.2亿"},
        {-5, "-5"},
        {-9999, "-9999"},
        {-15000, "-1万"},
        {-100000000, "-1亿"},
        {INT64_MIN, "-92233720368亿"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(zun_displayStringAsCount(value), expected) << value;
    }
    const std::string largest = zun_displayStringAsCount(INT64_MAX);
    EXPECT_EQ(largest.rfind("922337", 0), 0u) << largest;
    EXPECT_TRUE(largest.ends_with("亿")) << largest;
}

}  // namespace
