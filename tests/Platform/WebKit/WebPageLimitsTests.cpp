#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "Platform/Foundation/NSURL.h"
#include "Platform/WebKit/PlatformWebPage.h"
#include "Platform/WebKit/UIWebView.h"
#include "PlatformTest.h"

namespace {

using End = PlatformWebPage::RunRecord::End;

const char* endName(End end) {
    switch (end) {
        case End::Finished:
            return "finished";
        case End::Threw:
            return "threw";
        case End::OutOfSteps:
            return "out of steps";
        case End::OutOfTime:
            return "out of time";
        case End::OutOfMemory:
            return "out of memory";
    }
    return "?";
}

// Hostile scripts under the app's default limits (the step budget, the
// real-time limit and the heap cap are left as the app has them).
class WebPageLimitsTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        view = std::make_shared<UIWebView>(CGRect{{0, 0}, {320, 480}});
        page = PlatformWebPage::make(view, *NSURL::URLWithString("https://example.com/page.html"), "");
    }
    void TearDown() override {
        page->close();
        PlatformTest::TearDown();
    }
    std::shared_ptr<UIWebView> view;
    std::shared_ptr<PlatformWebPage> page;
};

TEST_F(WebPageLimitsTest, TheAppsDefaultLimits) {
    EXPECT_EQ(PlatformWebPage::scriptStepBudget(), 640u);
    EXPECT_EQ(PlatformWebPage::scriptTimeLimit(), 5.0);
    EXPECT_EQ(PlatformWebPage::kHeapLimit, 64u * 1024 * 1024);
}

// A script that fills the heap ends within its time limit plus the one
// collection that may be running when the limit passes (the engine starts
// no collection after it), and never holds more than the cap. (Before, every
// allocation past the limit cost up to ten collections of a full heap: the
// second script ran 46 s.)
TEST_F(WebPageLimitsTest, HeapFillingScriptsEndWithinTheirLimitAndCap) {
    const char* const scripts[] = {
        "var keep = []; for (;;) keep.push({x: keep.length})",
        "var kept = []; for (;;) { try { kept.push({x: kept.length}); } catch (e) {} }",
    };
    for (const char* script : scripts) {
        page->close();
        page = PlatformWebPage::make(view, *NSURL::URLWithString("https://example.com/page.html"), "");
        EXPECT_FALSE(page->runScript(script)) << script;
        const auto& run = page->lastRun();
        std::cout << script << ": " << endName(run.end) << " after " << run.seconds << " s, peak " << run.peakHeapBytes
                  << " bytes, " << run.retriesForFailedAllocations << " collections to retry failed allocations, "
                  << run.retriesRefusedPastTimeLimit << " refused past the time limit" << std::endl;
        EXPECT_TRUE(run.end == End::OutOfMemory || run.end == End::OutOfTime || run.end == End::OutOfSteps)
            << script << ": " << endName(run.end);
        EXPECT_LE(run.peakHeapBytes, PlatformWebPage::kHeapLimit) << script;
        // Generous: a collection of a full heap takes well under a second.
        EXPECT_LT(run.seconds, PlatformWebPage::scriptTimeLimit() + 5) << script;
    }
}

// Timers live outside the engine's heap: a page keeps a bounded number, each
// charged against its cap, however it makes them.
TEST_F(WebPageLimitsTest, TimerStormsStayWithinTheTimerCapAndTheHeapCap) {
    const char* const storms[] = {
        "for (;;) setInterval(function () {}, 60000)",
        "for (;;) setTimeout(function () {}, 0)",
        "for (;;) { try { setTimeout('1', 10); } catch (e) {} }",
        "var keep = []; for (;;) keep.push(setInterval(function () {}, 4))",
    };
    for (const char* storm : storms) {
        page->close();
        page = PlatformWebPage::make(view, *NSURL::URLWithString("https://example.com/page.html"), "");
        EXPECT_FALSE(page->runScript(storm)) << storm;
        const auto& run = page->lastRun();
        std::cout << storm << ": " << endName(run.end) << " after " << run.seconds << " s, " << page->liveTimers()
                  << " live timers, peak " << run.peakHeapBytes << " bytes" << std::endl;
        EXPECT_LE(page->liveTimers(), PlatformWebPage::kMaxLiveTimers) << storm;
        EXPECT_LE(run.peakHeapBytes, PlatformWebPage::kHeapLimit) << storm;
        EXPECT_NE(run.end, End::Finished) << storm;
        EXPECT_LT(run.seconds, PlatformWebPage::scriptTimeLimit() + 5) << storm;
    }

    // Timers that make timers when they fire.
    page->close();
    page = PlatformWebPage::make(view, *NSURL::URLWithString("https://example.com/page.html"), "");
    ASSERT_TRUE(
        page->runScript("var fired = 0;"
                        "setInterval(function () { fired++; for (;;) setTimeout(function () {}, 5); }, 10)"));
    ASSERT_EQ(page->liveTimers(), 1u);
    for (int i = 0; i < 5; ++i) {
        advance(0.012);
        EXPECT_LE(page->liveTimers(), PlatformWebPage::kMaxLiveTimers);
        EXPECT_LE(page->heapBytes(), PlatformWebPage::kHeapLimit);
    }
    EXPECT_GE(std::stoi(page->evaluate("fired")), 4);

    // A page at the cap gets a RangeError, and room again when a timer ends.
    const std::string makeOne = "try { setTimeout(function () {}, 100000); 'made' } catch (e) { e.name }";
    page->runScript("for (;;) setTimeout(function () {}, 100000)");
    EXPECT_EQ(page->liveTimers(), PlatformWebPage::kMaxLiveTimers);
    EXPECT_EQ(page->evaluate(makeOne), "RangeError");
    page->evaluate("clearInterval(1)");
    EXPECT_EQ(page->evaluate(makeOne), "made");

    // Closing the page ends its timers and gives their charge back.
    const std::size_t withTimers = page->heapBytes();
    const std::size_t timers = page->liveTimers();
    page->close();
    EXPECT_EQ(page->liveTimers(), 0u);
    EXPECT_EQ(page->heapBytes(), withTimers - timers * PlatformWebPage::kTimerCharge);
}

}  // namespace
