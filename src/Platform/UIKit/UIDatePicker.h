#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Foundation/NSCalendar.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSLocale.h"
#include "Platform/Foundation/NSTimeZone.h"
#include "Platform/UIKit/UIControl.h"

enum UIDatePickerMode : long {
    UIDatePickerModeTime,
    UIDatePickerModeDate,
    UIDatePickerModeDateAndTime,
    UIDatePickerModeCountDownTimer,
};

// A date chosen on turning wheels.
//
// The wheels stand side by side, equally wide, across the bounds; each shows
// one field of the date. Date mode: year, month and day, in the order of the
// locale's own date pattern (year, month, day in Chinese; month, day, year in
// American English); time mode: hour (0 to 23) and minute; date-and-time mode:
// the day (moving it moves the date by whole days), hour and minute. The
// month, day, hour and minute wheels go round (past the last value comes the
// first again, the larger fields unchanged); the year wheel does not. A day
// past the end of its month becomes the month's last day.
//
// A finger on a wheel turns it one row for every kRowHeight points it moves
// (up: later values); the wheel's row is taken when the finger lifts, and
// kSettleDuration later on the clock the wheel has come to rest: the date
// becomes the wheels' date, moved back into [minimumDate, maximumDate] when
// it left them (the wheels spring back), and ValueChanged is sent when it
// changed. A new touch on the picker settles a turning wheel at once. The
// time of day a date mode does not show is kept. A flick turns no further
// than the finger moved.
//
// setDate, setMinimumDate and setMaximumDate keep the date within the bounds
// and send nothing. The calendar is Gregorian in timeZone (default: the
// default time zone) and locale (default: the current locale).
//
// Main thread only.
class UIDatePicker : public UIControl {
public:
    static constexpr CGFloat kRowHeight = 32;
    static constexpr double kSettleDuration = 0.3;

    enum class PlatformWheel { year, month, day, dayOfYear, hour, minute };

    UIDatePicker();
    explicit UIDatePicker(CGRect frame);

    UIDatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(UIDatePickerMode mode) { mode_ = mode; }
    NSDate date() const { return date_; }
    void setDate(NSDate date, bool animated = false);
    const std::optional<NSDate>& minimumDate() const { return minimumDate_; }
    void setMinimumDate(std::optional<NSDate> date);
    const std::optional<NSDate>& maximumDate() const { return maximumDate_; }
    void setMaximumDate(std::optional<NSDate> date);
    NSLocale locale() const;
    void setLocale(std::optional<NSLocale> locale) { locale_ = std::move(locale); }
    NSTimeZone timeZone() const;
    void setTimeZone(std::optional<NSTimeZone> zone) { timeZone_ = std::move(zone); }
    // 1 to 30, a divisor of 60 (others are ignored, as on the device).
    long minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(long interval);
    // Count-down mode's duration (seconds), kept as data.
    double countDownDuration() const { return countDownDuration_; }
    void setCountDownDuration(double seconds) { countDownDuration_ = seconds; }

    // The wheels, left to right, and where each lies in the bounds.
    std::vector<PlatformWheel> platformWheels() const;
    CGRect platformRectOfWheel(size_t index) const;
    // Turns wheel `index` by rows (positive: later values) as a finger would
    // and lets it come to rest after kSettleDuration: for tests that skip the
    // touches.
    void platformTurnWheel(size_t index, long rows);

    CGSize sizeThatFits(CGSize size) const override { return CGSizeMake(size.width > 0 ? size.width : 320, 216); }
    CGSize intrinsicContentSize() const override { return CGSizeMake(320, 216); }

    bool beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    bool continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) override;
    void cancelTrackingWithEvent() override;

private:
    NSCalendar calendar() const;
    NSDate clamped(NSDate date) const;
    std::optional<NSDate> turned(NSDate from, PlatformWheel wheel, long rows) const;
    void settle();

    UIDatePickerMode mode_ = UIDatePickerModeDateAndTime;
    NSDate date_;
    std::optional<NSDate> minimumDate_;
    std::optional<NSDate> maximumDate_;
    std::optional<NSLocale> locale_;
    std::optional<NSTimeZone> timeZone_;
    long minuteInterval_ = 1;
    double countDownDuration_ = 0;
    // The touch turning a wheel: which, where it went down, rows so far.
    std::optional<size_t> trackedWheel_;
    CGFloat trackStartY_ = 0;
    long trackedRows_ = 0;
    // The date the wheels show while they come to rest.
    std::optional<NSDate> turning_;
    std::uint64_t settleGeneration_ = 0;
};
