#include <gtest/gtest.h>

#include "General/StyleSheets/Areas/ZUNMySpaceStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/UIKit/UILabel.h"
#include "PlatformTest.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceStopwatchView.h"

namespace {

class ZUNMySpaceVoiceStopwatchViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        stopwatch = std::make_shared<ZUNMySpaceVoiceStopwatchView>(CGRectMake(0, 0, 200, 60));
    }
    bool red() const {
        return stopwatch->label()->textColor()->CGColor() ==
               ZUNMySpaceStyleSheet::currentStyleSheet()->colorOfRedTint()->CGColor();
    }
    // Sets each time in turn, a twentieth of a second apart on the clock;
    // answers the texts shown when the display turned red.
    std::vector<std::string> blinksWhileSetting(const std::vector<double>& times) {
        std::vector<std::string> blinks;
        bool wasRed = red();
        for (double t : times) {
            stopwatch->setTime(t);
            if (red() && !wasRed) {
                blinks.push_back(*stopwatch->label()->text());
            }
            wasRed = red();
            advance(0.05);
        }
        return blinks;
    }
    std::shared_ptr<ZUNMySpaceVoiceStopwatchView> stopwatch;
};

TEST_F(ZUNMySpaceVoiceStopwatchViewTest, StartsAtZeroWithoutBlinking) {
    EXPECT_EQ(stopwatch->label()->text(), std::optional<std::string>("00:00"));
    EXPECT_EQ(stopwatch->secondsRangeToTwinkle().location, NSNotFound);
    EXPECT_FALSE(red());
    EXPECT_EQ(stopwatch->label()->font(), ZUNMySpaceStyleSheet::currentStyleSheet()->voiceStopwatchLabelFont());
}

TEST_F(ZUNMySpaceVoiceStopwatchViewTest, ShowsWholeMinutesAndSeconds) {
    const std::pair<double, const char*> cases[] = {
        {0.99, "00:00"}, {59.99, "00:59"}, {60.5, "01:00"}, {65.9, "01:05"}, {3600, "60:00"}, {6000, "100:00"},
    };
    for (const auto& [t, text] : cases) {
        stopwatch->setTime(t);
        EXPECT_EQ(stopwatch->label()->text(), std::optional<std::string>(text)) << t;
    }
}

TEST_F(ZUNMySpaceVoiceStopwatchViewTest, CountingUpBlinksOnceAtEachSecondOfTheRange) {
    stopwatch->setSecondsRangeToTwinkle(NSRange{55, 6});
    std::vector<double> times;
    for (int i = 0; i <= 62 * 20; ++i) times.push_back(i * 0.05);
    EXPECT_EQ(blinksWhileSetting(times),
              (std::vector<std::string>{"00:55", "00:56", "00:57", "00:58", "00:59", "01:00"}));
    advance(1);
    EXPECT_FALSE(red());
}

TEST_F(ZUNMySpaceVoiceStopwatchViewTest, ASecondBlinksOnlyWhenItIsReached) {
    stopwatch->setSecondsRangeToTwinkle(NSRange{55, 6});
    EXPECT_EQ(blinksWhileSetting({54.9, 55.2, 55.9}), std::vector<std::string>{"00:55"});
    advance(1);
    EXPECT_EQ(blinksWhileSetting({56.0}), std::vector<std::string>{"00:56"});
    advance(1);
    // Straight into the range blinks; back out of it does not.
    stopwatch->setTime(0);
    EXPECT_EQ(blinksWhileSetting({57.3, 0}), std::vector<std::string>{"00:57"});
    advance(1);
    // No range: never.
    stopwatch->setSecondsRangeToTwinkle(NSRange{NSNotFound, 0});
    EXPECT_TRUE(blinksWhileSetting({55, 56, 57, 58}).empty());
}

TEST_F(ZUNMySpaceVoiceStopwatchViewTest, ABlinkTurnsBackAfterItsHold) {
    stopwatch->twinkle();
    EXPECT_TRUE(red());
    advance(0.6);
    EXPECT_TRUE(red());
    advance(0.1);
    EXPECT_FALSE(red());
    // The pending end of a blink does not need the owner to keep the view.
    stopwatch->twinkle();
    std::weak_ptr<ZUNMySpaceVoiceStopwatchView> weak = stopwatch;
    stopwatch.reset();
    EXPECT_FALSE(weak.expired());
    advance(1.1);
    EXPECT_TRUE(weak.expired());
}

}  // namespace
