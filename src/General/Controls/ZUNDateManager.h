#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"

class NSDateFormatter;

// Turns server times (whole seconds since 1970, signed 64-bit) into the short
// relative texts shown under posts, comments, messages and notifications, and
// answers the small date questions of the screens (days between two times,
// the start of tomorrow, the server's date header).
//
// One instance per process (manager()); its calendar and its five display
// formatters are made once in setupProperties() and reused for every call. A
// display call tells days apart by their day numbers in the calendar's time
// zone (one offset look-up per time, no calendar work) and keeps each
// formatter's texts by local minute, so a date row of a minute already shown
// formats nothing. Main thread only: the formatters and the kept texts are
// shared without locks.
class ZUNDateManager : public NSObject {
public:
    // The shared instance, made once (thread-safe) and set up.
    static std::shared_ptr<ZUNDateManager> manager();

    ZUNDateManager();
    ~ZUNDateManager() override;

    // Takes the device's calendar and time zone of the moment and makes the
    // display formatters.
    void setupProperties();

    // The relative text of a server time:
    //   "刚刚" up to a minute old, "%d分钟前" up to an hour old, then by the
    //   calendar date: the clock time "H:mm" today, "昨天" / "前天", the weekday
    //   name within the current week (Monday to today), "M-d" within this year
    //   and "yy-M-d" before it.
    // detail adds the clock time to day words and dates; explicitRecentTime
    // drops the two "recent" texts so a recent time shows its clock time.
    // A time up to an hour in the future (a server clock running ahead) counts
    // as now; a later one shows its calendar date.
    std::string serverTimeToDetailDisplayString(std::int64_t serverTime, bool showDetailTimeStamps,
                                                bool showExplicitRecentTime) const;
    std::string serverTimeToDetailDisplayString(std::int64_t serverTime, bool showDetailTimeStamps) const;
    // The date's seconds (minus the server offset, truncated toward zero) as above.
    std::string dateToDetailDisplayString(const NSDate& date, bool showDetailTimeStamps) const;

    // "周一" … "周日" when the time's day lies in the current week (weeks run
    // Monday to Sunday) no later than today, else "".
    std::string weekDayStringInthisWeekWithSelfSince1970(std::int64_t seconds) const;

    // Calendar-day boundaries from one time to the other in the device's
    // default time zone (its offset in force now).
    std::int64_t numberOfDaysFromTimeInGMT(std::int64_t from, std::int64_t to) const;

    // The process-wide reader of the server's "date" header:
    // "EEE, dd MMM yyyy HH:mm:ss ZZZ", GMT, "en_US". Made once.
    static std::shared_ptr<NSDateFormatter> dateFormatterOfServerRawString();
    // None when the text is not in that form.
    std::optional<NSDate> dateFromServerHeaderRawString(std::string_view text) const;

    NSDate dateFromServerTime(std::int64_t serverTime) const;
    // (time + offset) − now, truncated toward zero; negative for the past.
    std::int64_t numberOfSecondsFromNowToServerTime(std::int64_t serverTime) const;
    // Seconds to add to a server time to get device time; always 0.
    std::int64_t serverTimeOffset() const { return 0; }
    // 00:00 of the next calendar day.
    NSDate beginOfNextDay() const;

    const NSCalendar& calender() const { return *calender_; }
    std::uint64_t unitFlags() const { return unitFlags_; }
    std::uint64_t simpleUnitFlags() const { return simpleUnitFlags_; }
    const std::shared_ptr<NSDateFormatter>& m_HmmFormatter() const { return m_HmmFormatter_; }
    const std::shared_ptr<NSDateFormatter>& m_MdFormatter() const { return m_MdFormatter_; }
    const std::shared_ptr<NSDateFormatter>& m_MdHmmFormatter() const { return m_MdHmmFormatter_; }
    const std::shared_ptr<NSDateFormatter>& m_yyMdFormatter() const { return m_yyMdFormatter_; }
    const std::shared_ptr<NSDateFormatter>& m_yyMdHmmFormatter() const { return m_yyMdHmmFormatter_; }

    // How far ahead of now a time may lie and still count as now.
    static constexpr std::int64_t kFutureToleranceSeconds = 3600;

private:
    struct FormatMemo;

    NSDate startOfDay(const NSDate& date) const;
    // The texts past the two "recent" ones: by day numbers where the times lie
    // in the Gregorian years 1900 to 9999, by calendar fields elsewhere.
    std::string dayDisplayString(std::int64_t time, std::int64_t now, bool showDetailTimeStamps) const;
    std::string calendarDisplayString(std::int64_t time, std::int64_t now, bool showDetailTimeStamps) const;
    // The formatter's text of the time, kept by the local minute while the
    // formatter's pattern, locale and time zone stay those it was kept under.
    std::string formattedMinute(std::size_t which, std::int64_t time) const;

    std::optional<NSCalendar> calender_;
    std::uint64_t unitFlags_ = 0;
    std::uint64_t simpleUnitFlags_ = 0;
    std::shared_ptr<NSDateFormatter> m_HmmFormatter_;
    std::shared_ptr<NSDateFormatter> m_MdFormatter_;
    std::shared_ptr<NSDateFormatter> m_MdHmmFormatter_;
    std::shared_ptr<NSDateFormatter> m_yyMdFormatter_;
    std::shared_ptr<NSDateFormatter> m_yyMdHmmFormatter_;
    // One per display formatter, in the order above.
    mutable std::array<std::unique_ptr<FormatMemo>, 5> formatMemos_;
};
