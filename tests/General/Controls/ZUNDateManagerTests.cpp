/*
 * Pins the short Chinese texts that the date manager makes from a time in seconds, such as a
 * number of minutes ago, a day word, a weekday or a date, and the short forms of large counts. The
 * manager compares the given time with the current wall clock in the device's zone, so tests set
 * the zone, then the clock, then build a manager and call setupProperties. Clock and zone are
 * global settings: a manager already built follows a moved clock, while a new zone is taken up by
 * another setupProperties. Expected values are written as Shanghai or UTC wall-clock times and
 * turned into seconds by two helpers.
 */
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
    // Months count from 0 and years from 1900 in this structure, hence the two subtractions below.
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm reads the fields as UTC whatever zone the process runs in, so the eight hours are
    // taken off afterwards: 10:00 in Shanghai is 02:00 UTC.
    return static_cast<std::int64_t>(timegm(&fields)) - 8 * 3600;
}

// Seconds since 1970 of a UTC wall-clock time.
std::int64_t utc(int year, int month, int day, int hour, int minute) {
    // Adds back the eight hours that the Shanghai helper took off, which leaves the fields read as
    // plain UTC.
    return shanghai(year, month, day, hour, minute) + 8 * 3600;
}

// Shanghai has a fixed offset in the years tested here, so tests that do not set a zone of their
// own can give expected times without daylight saving.
class ZUNDateManagerTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("Asia/Shanghai"));
    }
    // A manager made after the clock and zone are set, as the app's first use would.
    static std::shared_ptr<ZUNDateManager> managerAt(std::int64_t now) {
        // The clock is global, so this also moves the present for managers made earlier.
        PlatformClock::setWallTime(static_cast<double>(now));
        auto manager = std::make_shared<ZUNDateManager>();
        manager->setupProperties();
        return manager;
    }
};

// The age picks the form. Up to 60 seconds is the newest text; 61 to 3600 seconds gives whole
// minutes, so 119 is still 1 and 3600 is 60. One second more gives the clock time: 10:00 less 3601
// seconds is 8:59:59, shown as 8:59. Older times go through the day words, then the weekdays since
// Monday, then dates, with the year added when it is not the current one.
TEST_F(ZUNDateManagerTest, RelativeTextsByAgeDayAndFlags) {
    struct Case {
        std::int64_t now;
        std::int64_t time;
        // Adds the clock time to a day word, weekday or date; the minute texts are the same with
        // or without it.
        bool detail;
        // Replaces the recent texts by the clock time, so an age of 30 seconds reads 9:59 at
        // 10:00.
        bool explicitRecent;
        const char* expected;
    };
    // This week began on Monday 6 June, so 6 June is still a weekday name while 5 June is already
    // a date. Thursday 9 June is also in this week, but the day word for two days ago comes first.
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
        // The form with two arguments has to give the same as passing false for the third, so the
        // rows without that flag are checked through both.
        if (!c.explicitRecent) {
            EXPECT_EQ(manager->serverTimeToDetailDisplayString(c.time, c.detail), c.expected);
        }
    }
}

// Days split where the zone's own offset at each time puts midnight: across
// daylight-saving changes, a change at midnight, a skipped day and offsets of
// 45 minutes. Times are seconds since 1970 (UTC).
TEST_F(ZUNDateManagerTest, DaysFollowTheOffsetInForceAtEachTime) {
    // The two flags are not part of a row: both are passed as true below, which keeps the minute
    // texts out and puts a clock time in each result.
    struct Case {
        const char* zone;
        std::int64_t now;
        std::int64_t time;
        const char* expected;
    };
    const std::int64_t hour = 3600;
    const std::int64_t newYorkMonday = utc(2016, 3, 14, 16, 0);      // 12:00 EDT, the day after the spring change
    const std::int64_t saoPauloMonday = utc(2016, 10, 17, 14, 0);    // 12:00 BRST; the 16th began at 01:00
    const std::int64_t apiaSunday = utc(2011, 12, 31, 22, 0);        // 2012-01-01 12:00 +14; 30 December was skipped
    const std::int64_t kathmanduSaturday = utc(2016, 6, 11, 4, 15);  // 10:00 +05:45
    // One offset applied to both times would put some of these on the wrong day. In Sao Paulo
    // 03:00 UTC is the first moment of the 16th, which began at 1:00, and a minute earlier is
    // 23:59 on the 15th. In Apia the skipped 30 December is not counted as a day, so from 1
    // January the 31st is one day back, the 29th two and the 25th six.
    const Case cases[] = {
        {"America/New_York", newYorkMonday, utc(2016, 3, 14, 4, 0), "0:00"},
        {"America/New_York", newYorkMonday, utc(2016, 3, 14, 3, 59), "昨天 23:59"},
        {"America/New_York", newYorkMonday, utc(2016, 3, 13, 7, 30), "昨天 3:30"},
        {"America/New_York", newYorkMonday, utc(2016, 3, 13, 6, 30), "昨天 1:30"},
        // Still standard time then: 23:30 of Saturday, not 00:30 of Sunday.
        {"America/New_York", newYorkMonday, utc(2016, 3, 13, 4, 30), "前天 23:30"},
        {"America/New_York", newYorkMonday + 6 * 24 * hour, utc(2016, 3, 14, 4, 30), "周一 0:30"},  // Sunday
        {"America/New_York", newYorkMonday + 6 * 24 * hour, utc(2016, 3, 14, 3, 30), "3-13 23:30"},
        {"America/Sao_Paulo", saoPauloMonday, utc(2016, 10, 16, 3, 0), "昨天 1:00"},
        {"America/Sao_Paulo", saoPauloMonday, utc(2016, 10, 16, 2, 59), "前天 23:59"},
        {"America/Sao_Paulo", saoPauloMonday + 6 * 24 * hour, utc(2016, 10, 17, 2, 30), "周一 0:30"},
        {"America/Sao_Paulo", saoPauloMonday + 6 * 24 * hour, utc(2016, 10, 17, 1, 59), "10-16 23:59"},
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 31, 10, 0), "0:00"},
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 31, 9, 59), "昨天 23:59"},
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 30, 9, 59), "前天 23:59"},  // 29 December, -10
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 27, 0, 0), "周一 14:00"},
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 25, 10, 0), "周日 0:00"},  // six days back, a Sunday
        {"Pacific/Apia", apiaSunday, utc(2011, 12, 24, 22, 0), "11-12-24 12:00"},
        {"Asia/Kathmandu", kathmanduSaturday, utc(2016, 6, 10, 18, 15), "0:00"},
        {"Asia/Kathmandu", kathmanduSaturday, utc(2016, 6, 10, 18, 14), "昨天 23:59"},
        {"Asia/Kathmandu", kathmanduSaturday, utc(2016, 1, 1, 0, 0), "1-1 5:45"},
        {"Asia/Kathmandu", kathmanduSaturday, utc(2015, 12, 31, 18, 14), "15-12-31 23:59"},
    };
    for (const auto& c : cases) {
        // The zone has to be in place before the manager is made, because its formatters take the
        // device's zone during setupProperties.
        NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName(c.zone));
        const auto manager = managerAt(c.now);
        EXPECT_EQ(manager->serverTimeToDetailDisplayString(c.time, true, true), c.expected)
            << c.zone << " now " << c.now << " time " << c.time;
    }
}

// One manager kept while the clock moves on: its texts follow the day and the
// year of each call, never those of an earlier one.
TEST_F(ZUNDateManagerTest, OneManagerFollowsTheClockAcrossMidnightAndTheYearEnd) {
    // Set up once and never again in this test, so a day or year remembered from the set-up would
    // show in the later steps.
    const auto manager = managerAt(shanghai(2016, 12, 31, 23, 59, 30));
    const std::int64_t morning = shanghai(2016, 12, 31, 10, 0);
    const std::int64_t dayBefore = shanghai(2016, 12, 30, 10, 0);
    // The same instant changes its text as the clock moves: 30 December at 10:00 is yesterday,
    // then two days ago, then on Monday 2 January a full date, since it lies in last week and last
    // year. By 9 January the 1st is in an earlier week but the same year, so it has no year.
    const struct {
        std::int64_t now;
        std::int64_t time;
        const char* expected;
    } steps[] = {
        {shanghai(2016, 12, 31, 23, 59, 30), morning, "10:00"},
        {shanghai(2016, 12, 31, 23, 59, 30), dayBefore, "昨天 10:00"},
        {shanghai(2017, 1, 1, 0, 0, 30), morning, "昨天 10:00"},
        {shanghai(2017, 1, 1, 0, 0, 30), dayBefore, "前天 10:00"},
        {shanghai(2017, 1, 2, 9, 0), dayBefore, "16-12-30 10:00"},  // Monday: last Friday, last year
        {shanghai(2017, 1, 2, 9, 0), shanghai(2017, 1, 1, 10, 0), "昨天 10:00"},
        {shanghai(2017, 1, 9, 9, 0), shanghai(2017, 1, 1, 10, 0), "1-1 10:00"},
        {shanghai(2017, 1, 9, 9, 0), shanghai(2017, 1, 9, 8, 0) + 59, "8:00"},
    };
    for (const auto& step : steps) {
        // Only the clock moves between steps; the manager gets no other sign that the day has
        // changed.
        PlatformClock::setWallTime(static_cast<double>(step.now));
        EXPECT_EQ(manager->serverTimeToDetailDisplayString(step.time, true, true), step.expected)
            << "now " << step.now << " time " << step.time;
    }
}

// The display formatters are handed out; a caller that changes one sees the
// manager's texts follow it, and setting the manager up again takes the
// device's zone of the moment.
TEST_F(ZUNDateManagerTest, TextsFollowChangesToTheFormattersAndANewSetUp) {
    const std::int64_t now = shanghai(2016, 6, 11, 10, 0);
    const std::int64_t time = shanghai(2016, 6, 11, 8, 5, 10);
    const auto manager = managerAt(now);
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time, true, true), "8:05");

    // This is the manager's own formatter and not a copy, so the changes below act on the
    // manager's texts.
    const auto& formatter = manager->m_HmmFormatter();
    formatter->setTimeZone(NSTimeZone::GMT());
    // 8:05 in Shanghai is 0:05 GMT.
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time, true, true), "0:05");

    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("fa_IR"));
    // The expected text comes from a separate formatter with the same zone, locale and format, so
    // the test does not spell out the digits of that locale.
    NSDateFormatter persian;
    persian.setTimeZone(NSTimeZone::GMT());
    persian.setLocale(NSLocale::localeWithLocaleIdentifier("fa_IR"));
    persian.setDateFormat("H:mm");
    const std::string persianText = persian.stringFromDate(NSDate::dateWithTimeIntervalSince1970(time));
    // If the locale made no difference, the next check would pass without proving anything, so the
    // test stops here in that case.
    ASSERT_NE(persianText, "0:05");
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time, true, true), persianText);

    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    formatter->setDateFormat("H:mm:ss");
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time, true, true), "0:05:10");
    // Twenty seconds later in the same minute the text has to differ, so a text kept per minute
    // would fail once the format shows seconds.
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time + 20, true, true), "0:05:30");

    NSTimeZone::setSystemTimeZone(*NSTimeZone::timeZoneWithName("America/New_York"));
    // Setting up again also brings back the plain hour and minute format. In New York the current
    // time is now 22:00 on 10 June, so 20:05 is the same day and needs no day word.
    manager->setupProperties();
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(time, true, true), "20:05");  // the evening before, EDT
    EXPECT_EQ(manager->serverTimeToDetailDisplayString(shanghai(2016, 6, 10, 10, 0), true, true), "昨天 22:00");
}

// The ends of the 64-bit range of seconds stay far off, never "now".
TEST_F(ZUNDateManagerTest, TimesAtTheEndsOfTheRangeAreNotRecent) {
    // The present minus the smallest 64-bit value does not fit in 64 bits. A difference that
    // wrapped round could look like a time just ahead or just past, so the range has to be handled
    // before the subtraction.
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));
    for (const std::int64_t time : {INT64_MIN, INT64_MIN + 1, INT64_MAX}) {
        const std::string text = manager->serverTimeToDetailDisplayString(time, false);
        EXPECT_NE(text, "刚刚") << time;
        EXPECT_EQ(text.find("分钟前"), std::string::npos) << time;
    }
    // This double is far outside the 64-bit range, where a plain conversion to an integer is
    // undefined in C++, so it needs a bound as well.
    EXPECT_NE(manager->dateToDetailDisplayString(NSDate::dateWithTimeIntervalSince1970(-1e300), false), "刚刚");
}

// The time is cut to whole seconds before the age is taken. Now less 3599.5 is half a second after
// now less 3600, so the age becomes 3600 and reads 60 minutes; dividing the 3599.5 itself would
// give 59.
TEST_F(ZUNDateManagerTest, DateFormTruncatesTheFractionOfSeconds) {
    const std::int64_t now = shanghai(2016, 6, 11, 10, 0);
    const auto manager = managerAt(now);
    EXPECT_EQ(manager->dateToDetailDisplayString(NSDate::dateWithTimeIntervalSince1970(now - 3599.5), false),
              "60分钟前");
    EXPECT_EQ(manager->dateToDetailDisplayString(NSDate::dateWithTimeIntervalSince1970(now - 86400.0), true),
              "昨天 10:00");
}

// An empty string means the day is not between this week's Monday and today. Monday 30 May and,
// seen from the 12th, Sunday 5 June share a weekday with a day of the current week, so comparing
// weekdays alone would not do.
TEST_F(ZUNDateManagerTest, WeekdayNamesOnlyForDaysOfThisWeekUpToToday) {
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));  // Saturday
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 11, 1, 0)), "周六");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 6, 0, 0)), "周一");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 5, 23, 59)), "");
    EXPECT_EQ(manager->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 5, 30, 9, 0)), "");

    // Making this manager moves the global clock to Sunday, so the Saturday manager is not asked
    // again after it.
    const auto sunday = managerAt(shanghai(2016, 6, 12, 10, 0));
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 12, 9, 0)), "周日");
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 6, 9, 0)), "周一");
    EXPECT_EQ(sunday->weekDayStringInthisWeekWithSelfSince1970(shanghai(2016, 6, 5, 9, 0)), "");
}

// Day boundaries are counted, not spans of 24 hours: two minutes across midnight make 1, and
// nearly a whole day within one date makes 0. The boundaries are those of the device's zone in
// spite of the method's name. In UTC the first pair is 15:59 and 16:01 of the same day and would
// give 0. A second time before the first gives a negative count.
TEST_F(ZUNDateManagerTest, DaysBetweenTimesCountCalendarDayBoundaries) {
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 10, 23, 59), shanghai(2016, 6, 11, 0, 1)), 1);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 11, 0, 1), shanghai(2016, 6, 11, 23, 59)), 0);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2016, 6, 11, 0, 1), shanghai(2016, 6, 1, 0, 1)), -10);
    EXPECT_EQ(manager->numberOfDaysFromTimeInGMT(shanghai(2040, 1, 1, 0, 1), shanghai(2040, 1, 3, 0, 0)), 2);
}

TEST_F(ZUNDateManagerTest, ServerHeaderDatesReadInEnglishWhateverTheDeviceLanguage) {
    // Under a Chinese locale the English day and month names would not parse, so the header
    // formatter must bring its own locale.
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
    const auto manager = managerAt(shanghai(2016, 6, 11, 10, 0));
    const auto date = manager->dateFromServerHeaderRawString("Tue, 15 Nov 1994 08:12:31 +0000");
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->timeIntervalSince1970(), 784887151.0);
    EXPECT_EQ(manager->dateFromServerHeaderRawString("Sat, 11 Jun 2016 02:00:00 +0000")->timeIntervalSince1970(),
              static_cast<double>(shanghai(2016, 6, 11, 10, 0)));
    // Text in another layout, or none at all, gives no value instead of some default date.
    EXPECT_FALSE(manager->dateFromServerHeaderRawString("1994-11-15 08:12:31").has_value());
    EXPECT_FALSE(manager->dateFromServerHeaderRawString("").has_value());
    // Both calls return the same formatter, so a caller that changed it would change it for later
    // callers too.
    EXPECT_EQ(ZUNDateManager::dateFormatterOfServerRawString(), ZUNDateManager::dateFormatterOfServerRawString());
}

TEST_F(ZUNDateManagerTest, ServerTimeConversionsAndTheNextDay) {
    const std::int64_t now = shanghai(2016, 12, 31, 10, 0);
    // The half second shows which way results are rounded: 99.5 seconds ahead gives 99 and 5.5
    // seconds back gives -5, so the fraction is dropped toward zero in both directions.
    PlatformClock::setWallTime(static_cast<double>(now) + 0.5);
    auto manager = std::make_shared<ZUNDateManager>();
    manager->setupProperties();
    EXPECT_EQ(manager->serverTimeOffset(), 0);
    EXPECT_EQ(manager->dateFromServerTime(now).timeIntervalSince1970(), static_cast<double>(now));
    EXPECT_EQ(manager->numberOfSecondsFromNowToServerTime(now + 100), 99);
    EXPECT_EQ(manager->numberOfSecondsFromNowToServerTime(now - 5), -5);
    EXPECT_EQ(manager->beginOfNextDay().timeIntervalSince1970(), static_cast<double>(shanghai(2017, 1, 1, 0, 0)));
    // The next day is worked out from the clock at the time of the call, and one minute before
    // midnight on a leap day it has to be 1 March.
    PlatformClock::setWallTime(static_cast<double>(shanghai(2016, 2, 29, 23, 59)));
    EXPECT_EQ(manager->beginOfNextDay().timeIntervalSince1970(), static_cast<double>(shanghai(2016, 3, 1, 0, 0)));
}

// The test never calls setupProperties, so the shared manager has to arrive with its formatters
// made. Single letters in the formats leave out leading zeros in hours, months and days, while
// minutes keep two digits: 8:05 and 6-5.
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

// The unit changes at 10000 and at 100000000. A decimal appears once the remainder reaches a
// twentieth of the unit: 10499 leaves 499 and stays whole, while 10500 leaves 500 and rounds to
// 1.1. Rounding does not move a value to the next unit, so 99999999 reads 10000.0 of the smaller
// one. Negative values change unit by size as well but lose the remainder, so -15000 shows -1.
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
    // Only the leading digits and the unit are pinned here, which leaves the later digits free to
    // vary with rounding.
    const std::string largest = zun_displayStringAsCount(INT64_MAX);
    // Searching backward from position 0 can match only at the start, so a result of 0 means the
    // text begins with these digits.
    EXPECT_EQ(largest.rfind("922337", 0), 0u) << largest;
    EXPECT_TRUE(largest.ends_with("亿")) << largest;
}

}  // namespace
