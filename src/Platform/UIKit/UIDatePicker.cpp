/*
 * Keeps a date and lets the user change it by turning wheels chosen by mode and locale. A drag is
 * counted in rows; on release platformTurnWheel applies them to a pending date, and settle, run
 * after a delay or by the next touch, clamps that date, commits it and sends ValueChanged. The
 * pending date stays apart from date_ until then. A generation counter ties each delayed settle to
 * the latest turn, so an older one does nothing.
 */
#include "Platform/UIKit/UIDatePicker.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UITouch.h"

namespace {
NSInteger datePickerDaysInMonth(NSInteger year, NSInteger month) {
    static const NSInteger days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Century years are leap only when divisible by 400: 2000 gives 29 days in February, 1900
    // gives 28.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[std::clamp<NSInteger>(month, 1, 12) - 1];
}

NSInteger datePickerWrap(NSInteger value, NSInteger count) {
    // The remainder of a negative value is negative in C++, so count is added and the remainder
    // taken again: -1 with 12 gives 11.
    return ((value % count) + count) % count;
}

// The order of year, month and day in the locale's own date pattern.
std::vector<UIDatePicker::PlatformWheel> datePickerDateWheels(const NSLocale& locale) {
    using Wheel = UIDatePicker::PlatformWheel;
    const std::string pattern = NSDateFormatter::dateFormatFromTemplate("yMMMd", locale).value_or("y M d");
    std::vector<std::pair<size_t, Wheel>> found;
    bool quoted = false;
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\'') quoted = !quoted;
        // Quoted text is literal, so letters inside it, such as the d in 'de', aren't taken for
        // fields.
        if (quoted) continue;
        // Records the first position of each field only, so MMM counts once. The pattern "MMM d,
        // y" gives month, day, year.
        auto note = [&](Wheel wheel) {
            for (const auto& [at, seen] : found)
                if (seen == wheel) return;
            found.emplace_back(i, wheel);
        };
        if (c == 'y' || c == 'Y' || c == 'u') note(Wheel::year);
        if (c == 'M' || c == 'L') note(Wheel::month);
        if (c == 'd') note(Wheel::day);
    }
    // Falls back to a fixed order unless the pattern names all three fields.
    if (found.size() != 3) return {Wheel::year, Wheel::month, Wheel::day};
    std::vector<Wheel> wheels;
    for (const auto& entry : found) wheels.push_back(entry.second);
    return wheels;
}
}  // namespace

UIDatePicker::UIDatePicker() : UIDatePicker(CGRectMake(0, 0, 320, 216)) {}

UIDatePicker::UIDatePicker(CGRect frame) : UIControl(frame), date_(NSDate::date()) {}

NSLocale UIDatePicker::locale() const {
    return locale_.value_or(NSLocale::currentLocale());
}

NSTimeZone UIDatePicker::timeZone() const {
    return timeZone_.value_or(NSTimeZone::defaultTimeZone());
}

NSCalendar UIDatePicker::calendar() const {
    // Adjusts a local calendar on each call, so date arithmetic follows the picker's current time
    // zone and locale.
    NSCalendar calendar = NSCalendar::currentCalendar();
    calendar.setTimeZone(timeZone());
    calendar.setLocale(locale());
    return calendar;
}

NSDate UIDatePicker::clamped(NSDate date) const {
    if (minimumDate_ && date < *minimumDate_) date = *minimumDate_;
    // The maximum is applied last, so it wins if the limits cross.
    if (maximumDate_ && date > *maximumDate_) date = *maximumDate_;
    return date;
}

void UIDatePicker::setDate(NSDate date, bool) {
    ZUN_ASSERT_MAIN_THREAD();
    // Drops a turn in progress: the new generation disables its delayed settle, and no
    // ValueChanged is sent for a date set from code.
    ++settleGeneration_;
    turning_.reset();
    date_ = clamped(date);
}

void UIDatePicker::setMinimumDate(std::optional<NSDate> date) {
    minimumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMaximumDate(std::optional<NSDate> date) {
    maximumDate_ = date;
    date_ = clamped(date_);
}

void UIDatePicker::setMinuteInterval(long interval) {
    // Accepts only divisors of 60 up to 30, so the steps fill an hour evenly; 7 or 45 leaves the
    // old interval in place.
    if (interval >= 1 && interval <= 30 && 60 % interval == 0) minuteInterval_ = interval;
}

std::vector<UIDatePicker::PlatformWheel> UIDatePicker::platformWheels() const {
    switch (mode_) {
        case UIDatePickerModeDate:
            return datePickerDateWheels(locale());
        case UIDatePickerModeTime:
            return {PlatformWheel::hour, PlatformWheel::minute};
        case UIDatePickerModeDateAndTime:
            return {PlatformWheel::dayOfYear, PlatformWheel::hour, PlatformWheel::minute};
        case UIDatePickerModeCountDownTimer:
            break;
    }
    return {};
}

CGRect UIDatePicker::platformRectOfWheel(size_t index) const {
    const CGRect b = bounds();
    const size_t count = platformWheels().size();
    // Also covers modes without wheels, so the division below never has a zero count.
    if (index >= count) return CGRectNull;
    const CGFloat width = b.size.width / count;
    return CGRectMake(b.origin.x + width * index, b.origin.y, width, b.size.height);
}

std::optional<NSDate> UIDatePicker::turned(NSDate from, PlatformWheel wheel, long rows) const {
    const NSCalendar cal = calendar();
    // Days are added through the calendar and carry into months and years; the other wheels change
    // one field and wrap without carrying.
    if (wheel == PlatformWheel::dayOfYear) return cal.dateByAddingUnit(NSCalendarUnitDay, rows, from);
    NSDateComponents c =
        cal.components(NSCalendarUnitYear | NSCalendarUnitMonth | NSCalendarUnitDay | NSCalendarUnitHour |
                           NSCalendarUnitMinute | NSCalendarUnitSecond | NSCalendarUnitNanosecond,
                       from);
    switch (wheel) {
        case PlatformWheel::year:
            c.year = std::clamp<NSInteger>(c.year + rows, 1, 9999);
            break;
        case PlatformWheel::month:
            c.month = datePickerWrap(c.month - 1 + rows, 12) + 1;
            break;
        case PlatformWheel::day:
            // The wheel shows 1 to 31 whatever the month.
            c.day = datePickerWrap(c.day - 1 + rows, 31) + 1;
            break;
        case PlatformWheel::hour:
            c.hour = datePickerWrap(c.hour + rows, 24);
            break;
        case PlatformWheel::minute: {
            const NSInteger steps = 60 / minuteInterval_;
            // Rounds down to a step before turning: with interval 15, minute 37 is step 2, and two
            // rows on wraps step 4 to 0. The hour stays the same.
            c.minute = datePickerWrap(c.minute / minuteInterval_ + rows, steps) * minuteInterval_;
            break;
        }
        case PlatformWheel::dayOfYear:
            break;
    }
    // Shortens the day to fit the new month or year: January 31 turned one month on becomes
    // February 28, or 29 in a leap year.
    c.day = std::min(c.day, datePickerDaysInMonth(c.year, c.month));
    return cal.dateFromComponents(c);
}

void UIDatePicker::platformTurnWheel(size_t index, long rows) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto wheels = platformWheels();
    if (index >= wheels.size() || rows == 0) return;
    // Starts from the pending date if there is one, so quick successive turns add up.
    auto next = turned(turning_.value_or(date_), wheels[index], rows);
    if (!next) return;
    turning_ = *next;
    // Each turn restarts the wait, as only the callback holding the latest generation may settle.
    // The weak reference lets the picker go away in the meantime.
    const std::uint64_t generation = ++settleGeneration_;
    std::weak_ptr<UIDatePicker> weak = self<UIDatePicker>();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(kSettleDuration * NSEC_PER_SEC)),
                   dispatch_get_main_queue(), [weak, generation] {
                       auto picker = weak.lock();
                       if (picker && picker->settleGeneration_ == generation) picker->settle();
                   });
}

void UIDatePicker::settle() {
    if (!turning_) return;
    // Disables a callback still waiting when a touch settles the wheels early.
    ++settleGeneration_;
    const NSDate landed = clamped(*turning_);
    turning_.reset();
    // A turn that ends on the current date, perhaps because of the limits, sends nothing.
    if (landed == date_) return;
    date_ = landed;
    // An action may release the last outside reference to the picker.
    auto keep = self<UIDatePicker>();
    sendActionsForControlEvents(UIControlEventValueChanged);
}

bool UIDatePicker::beginTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    settle();  // a finger stops a turning wheel where it is
    const CGPoint point = touch->locationInView(self<UIDatePicker>());
    trackedWheel_.reset();
    trackedRows_ = 0;
    trackStartY_ = point.y;
    const size_t count = platformWheels().size();
    for (size_t i = 0; i < count; ++i) {
        const CGRect wheel = platformRectOfWheel(i);
        // The right edge is excluded, so a point on a shared border belongs to the wheel on its
        // right.
        if (point.x >= CGRectGetMinX(wheel) && point.x < CGRectGetMaxX(wheel)) trackedWheel_ = i;
    }
    return trackedWheel_.has_value();
}

bool UIDatePicker::continueTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    const CGPoint point = touch->locationInView(self<UIDatePicker>());
    // Dragging up gives positive rows, that is later values, rounded to the nearest row: 1.6 row
    // heights count as 2. Nothing is turned until the touch ends.
    trackedRows_ = std::lround((trackStartY_ - point.y) / kRowHeight);
    return true;
}

void UIDatePicker::endTrackingWithTouch(const std::shared_ptr<UITouch>& touch) {
    // Takes the final position into account, since the finger may have moved after the last move
    // event.
    continueTrackingWithTouch(touch);
    if (trackedWheel_) platformTurnWheel(*trackedWheel_, trackedRows_);
    trackedWheel_.reset();
    trackedRows_ = 0;
}

void UIDatePicker::cancelTrackingWithEvent() {
    // The wheel goes back to the row it showed when the finger went down.
    trackedWheel_.reset();
    trackedRows_ = 0;
}
