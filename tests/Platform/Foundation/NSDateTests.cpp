#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

#include "FoundationPrinters.h"
#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {

NSTimeZone zone(const char* name) {
    auto found = NSTimeZone::timeZoneWithName(name);
    EXPECT_TRUE(found) << name;
    return found.value_or(NSTimeZone::GMT());
}

NSDate at(double secondsSince1970) {
    return NSDate::dateWithTimeIntervalSince1970(secondsSince1970);
}

// 2016-01-01T00:00:00+08:00, a Friday.
constexpr double kNewYear2016Shanghai = 1451577600;

std::shared_ptr<NSDateFormatter> formatter(const char* pattern, const NSTimeZone& zone, const char* locale) {
    auto made = std::make_shared<NSDateFormatter>();
    made->setDateFormat(pattern);
    made->setTimeZone(zone);
    made->setLocale(NSLocale::localeWithLocaleIdentifier(locale));
    return made;
}

}  // namespace

TEST(NSDateTest, NowIsTheWallClock) {
    PlatformClock::useManualClock();
    PlatformClock::setWallTime(1000.0);
    EXPECT_EQ(NSDate::date().timeIntervalSince1970(), 1000.0);
    PlatformClock::advance(2.5);
    EXPECT_EQ(NSDate::date().timeIntervalSince1970(), 1002.5);
    EXPECT_EQ(NSDate::dateWithTimeIntervalSinceNow(-2.5).timeIntervalSince1970(), 1000.0);
    EXPECT_EQ(at(1010).timeIntervalSinceNow(), 7.5);
}

TEST(NSDateTest, ComparesAndMeasuresIntervals) {
    const NSDate early = at(100), late = at(160.5);
    EXPECT_EQ(late.timeIntervalSinceDate(early), 60.5);
    EXPECT_EQ(early.compare(late), NSOrderedAscending);
    EXPECT_EQ(late.compare(early), NSOrderedDescending);
    EXPECT_EQ(early.compare(at(100)), NSOrderedSame);
    EXPECT_TRUE(early < late);
    EXPECT_TRUE(early.isEqualToDate(at(100)));
    EXPECT_EQ(early.earlierDate(late), early);
    EXPECT_EQ(early.laterDate(late), late);
    EXPECT_EQ(early.dateByAddingTimeInterval(60.5), late);
    EXPECT_EQ(NSDate::dateWithTimeIntervalSinceReferenceDate(0).timeIntervalSince1970(), 978307200.0);
    EXPECT_EQ(at(978307201).timeIntervalSinceReferenceDate(), 1.0);
    EXPECT_LT(NSDate::distantPast(), at(-1e10));
    EXPECT_GT(NSDate::distantFuture(), at(1e10));
}

TEST(NSDateTest, DistantDatesAreTheFirstDaysOfYearsOneAnd4001) {
    const auto utc = formatter("yyyy-MM-dd HH:mm:ss", NSTimeZone::GMT(), "en_US_POSIX");
    EXPECT_EQ(utc->stringFromDate(NSDate::distantFuture()), "4001-01-01 00:00:00");
}

TEST(NSTimeZoneTest, KnowsZonesByNameAndOffset) {
    EXPECT_EQ(zone("Asia/Shanghai").secondsFromGMTForDate(at(kNewYear2016Shanghai)), 8 * 3600);
    const NSTimeZone newYork = zone("America/New_York");
    EXPECT_EQ(newYork.secondsFromGMTForDate(at(1468000000)), -4 * 3600);  // July 2016, daylight saving
    EXPECT_EQ(newYork.secondsFromGMTForDate(at(1452000000)), -5 * 3600);  // January 2016
    EXPECT_EQ(newYork.name(), "America/New_York");
    EXPECT_EQ(zone("GMT").secondsFromGMT(), 0);
    EXPECT_EQ(zone("UTC").secondsFromGMT(), 0);
    EXPECT_EQ(zone("GMT+8").secondsFromGMT(), 8 * 3600);
    for (const char* unknown : {"Nowhere/City", "", "GMT+99"})
        EXPECT_FALSE(NSTimeZone::timeZoneWithName(unknown)) << unknown;

    const std::pair<NSInteger, const char*> offsets[] = {
        {0, "GMT"},
        {8 * 3600, "GMT+0800"},
        {-(5 * 3600 + 1800), "GMT-0530"},
        {18 * 3600, "GMT+1800"},
    };
    for (const auto& [seconds, name] : offsets) {
        const auto fixed = NSTimeZone::timeZoneForSecondsFromGMT(seconds);
        ASSERT_TRUE(fixed) << seconds;
        EXPECT_EQ(fixed->name(), name);
        EXPECT_EQ(fixed->secondsFromGMTForDate(at(1468000000)), seconds);
    }
    EXPECT_FALSE(NSTimeZone::timeZoneForSecondsFromGMT(18 * 3600 + 1));
    EXPECT_TRUE(zone("Asia/Shanghai") == zone("Asia/Shanghai"));
    EXPECT_FALSE(zone("Asia/Shanghai") == zone("Asia/Tokyo"));
}

TEST(NSTimeZoneTest, DefaultFollowsTheSystemUntilSet) {
    EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "Asia/Shanghai");
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Asia/Shanghai");
    NSTimeZone::setSystemTimeZone(zone("Europe/Berlin"));
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "Europe/Berlin");
    NSTimeZone::setDefaultTimeZone(zone("America/New_York"));
    EXPECT_EQ(NSTimeZone::defaultTimeZone().name(), "America/New_York");
    EXPECT_EQ(NSTimeZone::systemTimeZone().name(), "Europe/Berlin");
}

TEST(NSLocaleTest, CurrentLocaleIsSettable) {
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "zh_CN");
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(NSLocale::currentLocale().localeIdentifier(), "en_US");
}

TEST(NSDateFormatterTest, FormatsWithPatternZoneAndLocale) {
    struct Case {
        const char* pattern;
        const char* zone;
        const char* locale;
        double seconds;
        const char* expected;
    };
    const double nineOhFive = kNewYear2016Shanghai + 9 * 3600 + 5 * 60;
    const Case cases[] = {
        {"yyyy-MM-dd", "Asia/Shanghai", "zh_CN", kNewYear2016Shanghai, "2016-01-01"},
        {"yyyy-MM-dd", "GMT", "zh_CN", kNewYear2016Shanghai, "2015-12-31"},
        {"H:mm", "Asia/Shanghai", "zh_CN", nineOhFive, "9:05"},
        {"M-d", "Asia/Shanghai", "zh_CN", nineOhFive, "1-1"},
        {"M-d H:mm", "Asia/Shanghai", "zh_CN", nineOhFive, "1-1 9:05"},
        {"yy-M-d", "Asia/Shanghai", "zh_CN", nineOhFive, "16-1-1"},
        {"yy-M-d H:mm", "Asia/Shanghai", "zh_CN", nineOhFive, "16-1-1 9:05"},
        {"M.d", "Asia/Shanghai", "zh_CN", kNewYear2016Shanghai + 74 * 86400, "3.15"},
        {"EEE, dd MMM yyyy HH:mm:ss ZZZ", "GMT", "en_US", 784887151, "Tue, 15 Nov 1994 08:12:31 +0000"},
        {"EEEE", "Asia/Shanghai", "zh_CN", kNewYear2016Shanghai, "星期五"},
        {"hh:mm:ss", "GMT", "en_US_POSIX", 13 * 3600 + 5, "01:00:05"},
        {"mm:ss", "GMT", "en_US_POSIX", 3599, "59:59"},
        {"yyyy-MM-dd'T'HH:mm:ss.SSS", "GMT", "en_US_POSIX", 1.25, "1970-01-01T00:00:01.250"},
        {"", "GMT", "en_US_POSIX", 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatter(c.pattern, zone(c.zone), c.locale)->stringFromDate(at(c.seconds)), c.expected)
            << c.pattern << " in " << c.zone;
    }
}

TEST(NSDateFormatterTest, ReadsServerDateHeadersWhateverTheDeviceLanguage) {
    const auto header = formatter("EEE, dd MMM yyyy HH:mm:ss ZZZ", NSTimeZone::GMT(), "en_US");
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"Tue, 15 Nov 1994 08:12:31 +0000", 784887151},
        {"Tue, 15 Nov 1994 16:12:31 +0800", 784887151},
        {"Tue, 15 Nov 1994 08:12:31 GMT", 784887151},
        {"Tue, 15 Nov 1994 08:12:31", std::nullopt},
        {"Tue, 15 Nov 1994 08:12:31 +0000 trailing", std::nullopt},
        {"1994-11-15 08:12:31", std::nullopt},
        {"周二, 15 11月 1994 08:12:31 +0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        const auto date = header->dateFromString(text);
        EXPECT_EQ(date.has_value(), expected.has_value()) << text;
        if (date && expected) {
            EXPECT_EQ(date->timeIntervalSince1970(), *expected) << text;
        }
    }
}

TEST(NSDateFormatterTest, ReadsOnlyRealDates) {
    const auto day = formatter("yyyy-MM-dd", zone("Asia/Shanghai"), "zh_CN");
    EXPECT_EQ(day->dateFromString("2016-01-01")->timeIntervalSince1970(), kNewYear2016Shanghai);
    EXPECT_FALSE(day->dateFromString("2016-02-30"));
    EXPECT_FALSE(day->dateFromString("2016-13-01"));
    EXPECT_FALSE(day->dateFromString("2016/01/01"));
    // A pattern without a date reads on 1970-01-01 in the formatter's zone.
    const auto clock = formatter("H:mm", NSTimeZone::GMT(), "en_US_POSIX");
    EXPECT_EQ(clock->dateFromString("9:05")->timeIntervalSince1970(), 9 * 3600 + 5 * 60);
}

TEST(NSDateFormatterTest, NewFormattersTakeTheDefaultZoneAndCurrentLocale) {
    NSTimeZone::setDefaultTimeZone(zone("Asia/Tokyo"));
    NSLocale::setCurrentLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));
    auto made = std::make_shared<NSDateFormatter>();
    EXPECT_EQ(made->timeZone().name(), "Asia/Tokyo");
    EXPECT_EQ(made->locale().localeIdentifier(), "en_US_POSIX");
    made->setDateFormat("HH:mm");
    EXPECT_EQ(made->dateFormat(), "HH:mm");
    EXPECT_EQ(made->stringFromDate(at(0)), "09:00");
    // Changing the default later does not change a formatter already made.
    NSTimeZone::setDefaultTimeZone(NSTimeZone::GMT());
    EXPECT_EQ(made->stringFromDate(at(0)), "09:00");
}

TEST(NSDateFormatterTest, OneFormatterServesManyThreads) {
    const auto shared = formatter("yyyy-MM-dd HH:mm:ss", NSTimeZone::GMT(), "en_US_POSIX");
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i) {
                const double seconds = 86400.0 * (t * 100 + i);
                const auto text = shared->stringFromDate(at(seconds));
                const auto back = shared->dateFromString(text);
                if (!back || back->timeIntervalSince1970() != seconds) ++wrong;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

static_assert((NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
               NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitWeekday) == 764);
static_assert((NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitWeekday) == 540);

TEST(NSCalendarTest, TakesComponentsInTheCalendarsZone) {
    NSCalendar calendar = NSCalendar::currentCalendar();
    EXPECT_EQ(calendar.timeZone().name(), "Asia/Shanghai");
    const NSDate date = at(kNewYear2016Shanghai + 9 * 3600 + 5 * 60 + 7.25);
    const NSDateComponents parts = calendar.components(764, date);
    EXPECT_EQ(parts.year, 2016);
    EXPECT_EQ(parts.month, 1);
    EXPECT_EQ(parts.day, 1);
    EXPECT_EQ(parts.hour, 9);
    EXPECT_EQ(parts.minute, 5);
    EXPECT_EQ(parts.second, 7);
    EXPECT_EQ(parts.weekday, 6);  // Friday
    EXPECT_EQ(parts.era, NSDateComponentUndefined);
    EXPECT_EQ(parts.nanosecond, NSDateComponentUndefined);
    EXPECT_EQ(calendar.component(NSCalendarUnitNanosecond, date), 250000000);

    calendar.setTimeZone(NSTimeZone::GMT());
    EXPECT_EQ(calendar.component(NSCalendarUnitDay, date), 1);
    EXPECT_EQ(calendar.component(NSCalendarUnitHour, date), 1);
    EXPECT_EQ(calendar.component(NSCalendarUnitDay, at(kNewYear2016Shanghai)), 31);
    EXPECT_EQ(calendar.component(NSCalendarUnitWeekday, at(kNewYear2016Shanghai)), 5);  // Thursday in GMT
    EXPECT_EQ(calendar.components(NSCalendarUnitYear, at(-1)).year, 1969);
}

TEST(NSCalendarTest, BuildsDatesFromComponentsCarryingOverflow) {
    const NSCalendar calendar = NSCalendar::currentCalendar();
    NSDateComponents parts;
    parts.year = 2015;
    parts.month = 12;
    parts.day = 32;  // the day after 31 December
    EXPECT_EQ(calendar.dateFromComponents(parts)->timeIntervalSince1970(), kNewYear2016Shanghai);
    parts.year = 2016;
    parts.month = 2;
    parts.day = 30;
    parts.hour = 25;
    EXPECT_EQ(calendar.dateFromComponents(parts), at(kNewYear2016Shanghai + 61 * 86400.0 + 3600));  // 2 March 01:00
    // Unset fields take their lowest values.
    NSDateComponents yearOnly;
    yearOnly.year = 2016;
    EXPECT_EQ(calendar.dateFromComponents(yearOnly), at(kNewYear2016Shanghai));
    // The year, month, day and weekday of a date give back the start of its day.
    const NSDate afternoon = at(kNewYear2016Shanghai + 15 * 3600);
    EXPECT_EQ(calendar.dateFromComponents(calendar.components(540, afternoon)), at(kNewYear2016Shanghai));
    NSDateComponents huge;
    huge.year = NSInteger{1} << 40;
    EXPECT_FALSE(calendar.dateFromComponents(huge));
}

TEST(NSCalendarTest, StartOfDayAndAddingDays) {
    NSCalendar calendar = NSCalendar::currentCalendar();
    const NSDate lastEvening = at(kNewYear2016Shanghai - 3600);  // 2015-12-31 23:00 in Shanghai
    EXPECT_EQ(calendar.startOfDayForDate(lastEvening), at(kNewYear2016Shanghai - 86400));
    EXPECT_EQ(calendar.dateByAddingUnit(NSCalendarUnitDay, 1, calendar.startOfDayForDate(lastEvening)),
              at(kNewYear2016Shanghai));
    // Adding a month to 31 January lands on the last day of February.
    const NSDate januaryEnd = at(kNewYear2016Shanghai + 30 * 86400);
    EXPECT_EQ(calendar.dateByAddingUnit(NSCalendarUnitMonth, 1, januaryEnd), at(kNewYear2016Shanghai + 59 * 86400));
    // A calendar day across the switch to daylight saving lasts 23 hours.
    calendar.setTimeZone(zone("America/New_York"));
    const NSDate noonBeforeSwitch = at(1457802000);  // 2016-03-12 12:00 EST
    EXPECT_EQ(calendar.dateByAddingUnit(NSCalendarUnitDay, 1, noonBeforeSwitch), at(1457802000 + 23 * 3600));
    EXPECT_EQ(calendar.startOfDayForDate(at(1457802000 + 23 * 3600)), at(1457802000 + 12 * 3600));  // 00:00 EST
    // Where a zone change skips midnight the day starts at the first moment that exists.
    calendar.setTimeZone(zone("America/Sao_Paulo"));
    EXPECT_EQ(calendar.startOfDayForDate(at(1476626400)), at(1476586800));  // 2016-10-16 starts at 01:00 -02
    // Fractions of a second survive.
    EXPECT_EQ(calendar.dateByAddingUnit(NSCalendarUnitSecond, 1, at(10.5)), at(11.5));
    EXPECT_FALSE(calendar.dateByAddingUnit(NSCalendarUnitEra | NSCalendarUnitDay, 1, at(0)));
}

TEST(NSCalendarTest, KnowsOnlyTheGregorianCalendar) {
    EXPECT_TRUE(NSCalendar::calendarWithIdentifier(NSCalendarIdentifierGregorian));
    EXPECT_FALSE(NSCalendar::calendarWithIdentifier("buddhist"));
}
