// Tests for the test executables' main (tests/Support/TestMain.cpp) in its
// --zun_fork_each mode, run by the CTest test "TestMain.ForkEachReportsEveryOutcome"
// (tests/CMakeLists.txt), which checks the exit status and the summary. Some of
// them fail on purpose; this executable is not registered test by test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>

#include "OnceBlockLossRecorder.h"
#include "Platform/Foundation/OnceBlock.h"

namespace {
int gTestMainCheckCounter = 0;
}

// Each test is forked from a process in which no test ran: state one test
// leaves behind is not seen by the next.
TEST(TestMainCheck, FirstLeavesStateBehind) {
    EXPECT_EQ(++gTestMainCheckCounter, 1);
}

TEST(TestMainCheck, SecondStartsFromAFreshState) {
    EXPECT_EQ(++gTestMainCheckCounter, 1);
}

TEST(TestMainCheck, Fails) {
    EXPECT_EQ(1, 2) << "fails on purpose";
}

TEST(TestMainCheck, Aborts) {
    std::abort();
}

TEST(TestMainCheck, Hangs) {
    ::sleep(30);
}

// A completion destroyed without being run fails the test; one lost on
// purpose, while a recorder takes the reports, does not.
TEST(TestMainCheck, LosesABlock) {
    OnceBlock<void()> lost = [] {};
}

TEST(TestMainCheck, LosesABlockOnPurpose) {
    OnceBlockLossRecorder losses;
    {
        OnceBlock<void()> lost = [] {};
    }
    EXPECT_EQ(losses.count(), 1U);
}

TEST(TestMainCheck, DISABLED_IsNotRun) {
    FAIL() << "a disabled test ran";
}
