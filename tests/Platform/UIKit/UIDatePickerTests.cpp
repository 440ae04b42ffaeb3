#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Foundation/NSDateFormatter.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIDatePicker.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"

namespace {

class DatePickers : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        format.setTimeZone(NSTimeZone::GMT());
        format.setDateFormat("yyyy-MM-dd HH:mm");
        picker->setDatePickerMode(UIDatePickerModeDate);
        picker->setLocale(NSLocale::localeWithLocaleIdentifier("zh_CN"));
        picker->setTimeZone(NSTimeZone::GMT());
        window->addSubview(picker);
        window->makeKeyAndVisible();
        picker->addTarget(
            nullptr, [this](const auto&) { events.push_back("valueChanged " + text(picker->date())); },
            UIControlEventValueChanged);
    }
    NSDate at(const std::string& text) const { return *format.dateFromString(text); }
    std::string text(NSDate date) const { return format.stringFromDate(date); }
    // A finger on wheel `index` moving up by dy points.
    void turn(size_t index, CGFloat dy) {
        const CGRect wheel = picker->platformRectOfWheel(index);
        const CGPoint start = picker->convertPoint(CGPointMake(CGRectGetMidX(wheel), 100), nullptr);
        PlatformTouchSimulator finger(window);
        finger.down(start);
        finger.move(CGPointMake(start.x, start.y - dy / 2));
        finger.move(CGPointMake(start.x, start.y - dy));
        finger.up();
    }

    NSDateFormatter format;
    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>();
    std::shared_ptr<UIDatePicker> picker = std::make_shared<UIDatePicker>(CGRectMake(0, 451, 375, 216));
    std::vector<std::string> events;
};

TEST_F(DatePickers, AFingerTurnsTheWheelsAndTheDateChangesWhenTheyComeToRest) {
    using Wheel = UIDatePicker::PlatformWheel;
    ASSERT_EQ(picker->platformWheels(), (std::vector<Wheel>{Wheel::year, Wheel::month, Wheel::day}));
    picker->setMinimumDate(at("2000-01-01 00:00"));
    picker->setMaximumDate(at("2020-12-31 23:00"));
    picker->setDate(at("2016-01-31 10:00"));
    const double row = UIDatePicker::kRowHeight;

    // Month up one row: 31 January becomes the last day of February (a leap
    // year), once the wheel has come to rest.
    turn(1, row);
    EXPECT_EQ(text(picker->date()), "2016-01-31 10:00");
    advance(UIDatePicker::kSettleDuration);
    EXPECT_EQ(text(picker->date()), "2016-02-29 10:00");

    turn(0, row);                            // year up
    turn(1, -2 * row);                       // month down past January: December of the same year
    advance(UIDatePicker::kSettleDuration);  // the second touch settled the first turn
    turn(2, 5 * row);                        // day 28 + 5 goes round past 31 to 2
    advance(UIDatePicker::kSettleDuration);
    turn(0, 10 * row);  // past the maximum: springs back to it
    advance(UIDatePicker::kSettleDuration);
    turn(2, row / 3);  // less than half a row: no turn
    advance(UIDatePicker::kSettleDuration);
    EXPECT_EQ(events, (std::vector<std::string>{"valueChanged 2016-02-29 10:00", "valueChanged 2017-02-28 10:00",
                                                "valueChanged 2017-12-28 10:00", "valueChanged 2017-12-02 10:00",
                                                "valueChanged 2020-12-31 23:00"}));

    // From code: kept within the bounds, nothing sent.
    picker->setDate(at("1999-05-05 05:00"));
    EXPECT_EQ(text(picker->date()), "2000-01-01 00:00");
    EXPECT_EQ(events.size(), 5u);
}

TEST_F(DatePickers, WheelsFollowTheLocaleAndTheMode) {
    using Wheel = UIDatePicker::PlatformWheel;
    picker->setLocale(NSLocale::localeWithLocaleIdentifier("en_US"));
    EXPECT_EQ(picker->platformWheels(), (std::vector<Wheel>{Wheel::month, Wheel::day, Wheel::year}));

    picker->setDatePickerMode(UIDatePickerModeTime);
    picker->setMinuteInterval(15);
    picker->setMinuteInterval(7);  // not a divisor of 60: ignored
    EXPECT_EQ(picker->minuteInterval(), 15);
    picker->setDate(at("2016-03-01 23:50"));
    picker->platformTurnWheel(0, 2);   // the hour goes round, the day stays
    picker->platformTurnWheel(1, -1);  // 45 → 30 minutes
    advance(UIDatePicker::kSettleDuration);
    EXPECT_EQ(text(picker->date()), "2016-03-01 01:30");

    picker->setDatePickerMode(UIDatePickerModeDateAndTime);
    picker->platformTurnWheel(0, -1);  // the day wheel moves whole days
    advance(UIDatePicker::kSettleDuration);
    EXPECT_EQ(text(picker->date()), "2016-02-29 01:30");
    EXPECT_EQ(events.size(), 2u);
}

}  // namespace
