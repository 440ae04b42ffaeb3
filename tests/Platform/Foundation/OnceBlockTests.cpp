#include "Platform/Foundation/OnceBlock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OnceBlockLossRecorder.h"
#include "Platform/Foundation/BindWeak.h"

namespace {

std::string onceTestPlace(unsigned line) {
    return "OnceBlockTests.cpp:" + std::to_string(line);
}

TEST(OnceBlock, RunsOnceAndIsEmptyFromThen) {
    OnceBlockLossRecorder losses;
    int runs = 0;
    OnceBlock<int(int, std::unique_ptr<int>)> block = [&runs](int a, std::unique_ptr<int> b) {
        ++runs;
        return a + *b;
    };
    ASSERT_TRUE(block);
    EXPECT_EQ(block(2, std::make_unique<int>(3)), 5);
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(block);
    EXPECT_EQ(losses.count(), 0U);

    // The callable may drop the last reference to what holds the block.
    struct Holder {
        OnceBlock<void()> block;
    };
    auto holder = std::make_shared<Holder>();
    std::weak_ptr<Holder> weak = holder;
    holder->block = [&holder] { holder.reset(); };
    holder->block();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(losses.count(), 0U);
}

TEST(OnceBlock, ALostBlockIsReportedWithWhereItWasMade) {
    OnceBlockLossRecorder losses;
    unsigned made = 0;
    {
        made = __LINE__ + 1;
        OnceBlock<void()> destroyed = [] {};
    }
    EXPECT_EQ(losses.places(), std::vector<std::string>{onceTestPlace(made)});

    losses.clear();
    const unsigned overwritten = __LINE__ + 1;
    OnceBlock<void(int)> block = [](int) {};
    block = [](int) {};
    block.cancel();
    EXPECT_EQ(losses.places(), std::vector<std::string>{onceTestPlace(overwritten)});

    // A block passed where the type is expected was made at the call.
    losses.clear();
    const auto take = [](OnceBlock<void()>) {};
    const unsigned passed = __LINE__ + 1;
    take([] {});
    EXPECT_EQ(losses.places(), std::vector<std::string>{onceTestPlace(passed)});
}

TEST(OnceBlock, WhatIsNotALoss) {
    OnceBlockLossRecorder losses;
    const std::function<void()> none;
    void (*nullPointer)() = nullptr;
    const std::function<void()> some = [] {};
    {
        OnceBlock<void()> ran = [] {};
        ran();
        OnceBlock<void()> cancelled = [] {};
        cancelled.cancel();
        OnceBlock<void()> movedFrom = [] {};
        OnceBlock<void()> movedTo = std::move(movedFrom);
        movedTo();
        OnceBlock<void()> empty;
        OnceBlock<void()> fromNull = nullptr;
        OnceBlock<void()> fromEmptyFunction = none;
        OnceBlock<void()> fromNullPointer = nullPointer;
        EXPECT_FALSE(empty || fromNull || fromEmptyFunction || fromNullPointer);
        OnceBlock<void()> fromFunction = some;
        EXPECT_TRUE(fromFunction);
        fromFunction();
    }
    EXPECT_EQ(losses.count(), 0U);
}

TEST(OnceBlockDeathTest, RunningAnEmptyBlockStops) {
    EXPECT_DEATH(
        {
            OnceBlock<void()> block = [] {};
            block();
            block();
        },
        "OnceBlock made at .*OnceBlockTests.cpp:[0-9]+ .* was run when empty");
    EXPECT_DEATH(
        {
            OnceBlock<void()> never;
            never();
        },
        "was run when empty");
}

TEST(SharedOnceBlock, CopiesShareOneBlock) {
    OnceBlockLossRecorder losses;
    int runs = 0;
    {
        auto shared = shareOnce(OnceBlock<void(int)>([&runs](int n) { runs += n; }));
        std::function<void(int)> first = shared;
        std::function<void(int)> second = shared;
        OnceBlock<void(int)> third = shared;
        EXPECT_TRUE(shared);
        first(4);
        EXPECT_FALSE(shared);
        OnceBlock<void(int)> late = shared;
        EXPECT_FALSE(late) << "a block made from a copy after the run is empty";
    }
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(losses.count(), 0U) << "the copies that did not run are no loss";

    unsigned made = 0;
    {
        made = __LINE__ + 1;
        auto shared = shareOnce(OnceBlock<void()>([] {}));
        std::function<void()> copy = shared;
        OnceBlock<void()> block = shared;
    }
    EXPECT_EQ(losses.places(), std::vector<std::string>{onceTestPlace(made)}) << "one report for the shared block";

    losses.clear();
    {
        auto shared = shareOnce(OnceBlock<void()>([] {}));
        std::function<void()> copy = shared;
        shared.cancel();
        EXPECT_FALSE(shared);
    }
    EXPECT_EQ(losses.count(), 0U);
    EXPECT_DEATH(
        {
            auto shared = shareOnce(OnceBlock<void()>([] {}));
            std::function<void()> copy = shared;
            copy();
            shared();
        },
        "was run when empty");
}

using SharedOnceBlockThreads = ::testing::Test;

TEST_F(SharedOnceBlockThreads, CopiesRunOrDroppedOnManyThreadsRunOnceAndReportOnce) {
    OnceBlockLossRecorder losses;
    for (const bool run : {true, false}) {
        std::atomic<int> runs{0};
        auto shared = std::make_unique<SharedOnceBlock<void()>>(OnceBlock<void()>([&runs] { ++runs; }));
        std::vector<std::thread> threads;
        std::atomic<bool> go{false};
        for (int i = 0; i < 8; ++i) {
            threads.emplace_back([copy = *shared, &go, run, i] {
                while (!go) std::this_thread::yield();
                if (run && i == 3) copy();
            });
        }
        shared.reset();
        go = true;
        for (auto& thread : threads) thread.join();
        EXPECT_EQ(runs, run ? 1 : 0);
    }
    EXPECT_EQ(losses.count(), 1U);
}

using TestOutcome = OnceOutcome<void(int), void(const std::string&)>;

TEST(OnceOutcome, ExactlyOneSideRuns) {
    OnceBlockLossRecorder losses;
    struct Case {
        const char* name;
        bool withSuccess, withFailure, succeed;
    } cases[] = {
        {"success", true, true, true},
        {"failure", true, true, false},
        {"success without a failure block", true, false, true},
        {"failure without a failure block", true, false, false},
        {"success without a success block", false, true, true},
        {"failure without a success block", false, true, false},
    };
    for (const auto& c : cases) {
        std::vector<std::string> ran;
        {
            TestOutcome::Success success;
            if (c.withSuccess) success = [&ran](int n) { ran.push_back("success " + std::to_string(n)); };
            TestOutcome::Failure failure;
            if (c.withFailure) failure = [&ran](const std::string& why) { ran.push_back("failure " + why); };
            const TestOutcome outcome(std::move(success), std::move(failure));
            const TestOutcome copy = outcome;
            EXPECT_FALSE(copy.decided());
            if (c.succeed) {
                copy.succeed(7);
            } else {
                copy.fail("refused");
            }
            EXPECT_TRUE(outcome.decided());
        }
        std::vector<std::string> expected;
        if (c.succeed && c.withSuccess) expected = {"success 7"};
        if (!c.succeed && c.withFailure) expected = {"failure refused"};
        EXPECT_EQ(ran, expected) << c.name;
        EXPECT_EQ(losses.count(), 0U) << c.name;
    }
}

TEST(OnceOutcome, AnUndecidedPairIsReportedOnce) {
    OnceBlockLossRecorder losses;
    unsigned success = 0;
    unsigned failure = 0;
    {
        success = __LINE__ + 1;
        const TestOutcome outcome([](int) {}, [](const std::string&) {});
    }
    {
        failure = __LINE__ + 1;
        const TestOutcome outcome(nullptr, [](const std::string&) {});
    }
    {
        const TestOutcome outcome([](int) {}, [](const std::string&) {});
        outcome.cancel();
        EXPECT_TRUE(outcome.decided());
    }
    { const TestOutcome outcome(nullptr, nullptr); }
    EXPECT_EQ(losses.places(), (std::vector<std::string>{onceTestPlace(success), onceTestPlace(failure)}));
}

TEST(OnceOutcome, ItsSidesAsBlocks) {
    OnceBlockLossRecorder losses;
    int successes = 0;
    std::vector<std::string> failures;
    {
        const TestOutcome outcome([&successes](int) { ++successes; },
                                  [&failures](const std::string& why) { failures.push_back(why); });
        OnceBlock<void(int)> onSuccess = outcome.successBlock();
        OnceBlock<void(const std::string&)> onFailure = outcome.failureBlock();
        onFailure("gone");
    }
    EXPECT_EQ(successes, 0);
    EXPECT_EQ(failures, std::vector<std::string>{"gone"});
    EXPECT_EQ(losses.count(), 0U) << "the unused side is no loss";

    unsigned made = 0;
    auto sides = [&made] {
        made = __LINE__ + 1;
        const TestOutcome outcome([](int) {}, nullptr);
        return std::make_pair(outcome.successBlock(), outcome.failureBlock());
    }();
    EXPECT_EQ(losses.count(), 0U) << "its blocks still hold the pair";
    { const auto dropped = std::move(sides); }
    EXPECT_EQ(losses.places(), std::vector<std::string>{onceTestPlace(made)});
    EXPECT_DEATH(
        {
            const TestOutcome outcome([](int) {}, [](const std::string&) {});
            outcome.succeed(1);
            outcome.fail("late");
        },
        "decided twice");
}

// bindWeak

class BindWeakCounter {
public:
    virtual ~BindWeakCounter() = default;
    void add(int step, const std::string& why) {
        total += step;
        reasons.push_back(why);
    }
    int answer() { return ++total; }
    int total = 0;
    std::vector<std::string> reasons;
};
class BindWeakDerivedCounter : public BindWeakCounter {};

TEST(BindWeak, CallsWhileTheObjectLivesAndNothingAfter) {
    auto counter = std::make_shared<BindWeakDerivedCounter>();
    std::function<void(const std::string&)> repeating = bindWeak(counter, &BindWeakCounter::add, 2);
    repeating("first");
    repeating("second");
    EXPECT_EQ(counter->total, 4);
    EXPECT_EQ(counter->reasons, (std::vector<std::string>{"first", "second"}));

    std::function<void()> unbound = bindWeak(std::weak_ptr<BindWeakCounter>(counter), &BindWeakCounter::answer);
    unbound();
    EXPECT_EQ(counter->total, 5);

    OnceBlock<void(int, const std::string&)> once = bindWeak(counter, &BindWeakCounter::add);
    once(10, "once");
    EXPECT_EQ(counter->total, 15);

    std::weak_ptr<BindWeakCounter> weak = counter;
    counter.reset();
    EXPECT_TRUE(weak.expired()) << "the callable keeps no strong reference";
    repeating("late");
    unbound();
}

// What a method of each shape gets of a call: the bound values, then as many of
// the call's arguments as it takes, from the front.
class BindWeakTaker {
public:
    void nothing() { calls.push_back("nothing"); }
    void sender(const std::string& from) { calls.push_back("sender " + from); }
    void two(const std::string& from, int code) { calls.push_back("two " + from + " " + std::to_string(code)); }
    void bound(int row) { calls.push_back("bound " + std::to_string(row)); }
    void boundAndSender(int row, const std::string& from) {
        calls.push_back("bound and sender " + std::to_string(row) + " " + from);
    }
    void moved(std::unique_ptr<int> value) { calls.push_back("moved " + std::to_string(*value)); }
    int answers() { return static_cast<int>(calls.size()); }
    std::vector<std::string> calls;
};

TEST(BindWeak, TheMethodTakesTheLeadingArgumentsItAccepts) {
    auto taker = std::make_shared<BindWeakTaker>();
    struct Row {
        const char* what;
        std::function<void()> call;
        const char* expected;
    };
    const Row rows[] = {
        {"no arguments, none taken", [&] { std::function<void()>(bindWeak(taker, &BindWeakTaker::nothing))(); },
         "nothing"},
        {"a sender dropped (a target-action)",
         [&] { std::function<void(const std::string&)>(bindWeak(taker, &BindWeakTaker::nothing))("button"); },
         "nothing"},
        {"a sender and a code dropped (a failure that drops the response)",
         [&] { std::function<void(const std::string&, int)>(bindWeak(taker, &BindWeakTaker::nothing))("task", 7); },
         "nothing"},
        {"the first taken, the second dropped",
         [&] { std::function<void(const std::string&, int)>(bindWeak(taker, &BindWeakTaker::sender))("task", 7); },
         "sender task"},
        {"both taken",
         [&] { std::function<void(const std::string&, int)>(bindWeak(taker, &BindWeakTaker::two))("task", 7); },
         "two task 7"},
        {"a bound value, the sender dropped",
         [&] { std::function<void(const std::string&)>(bindWeak(taker, &BindWeakTaker::bound, 3))("button"); },
         "bound 3"},
        {"a bound value and the sender, the code dropped",
         [&] {
             std::function<void(const std::string&, int)>(bindWeak(taker, &BindWeakTaker::boundAndSender, 3))("button",
                                                                                                              9);
         },
         "bound and sender 3 button"},
        {"a move-only argument forwarded, a later one dropped",
         [&] {
             OnceBlock<void(std::unique_ptr<int>, int)> once = bindWeak(taker, &BindWeakTaker::moved);
             once(std::make_unique<int>(5), 1);
         },
         "moved 5"},
        {"what the method answers is dropped",
         [&] { std::function<void(int)>(bindWeak(taker, &BindWeakTaker::answers))(1); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        taker->calls.clear();
        row.call();
        if (row.expected) {
            EXPECT_EQ(taker->calls, std::vector<std::string>{row.expected});
        } else {
            EXPECT_TRUE(taker->calls.empty());
        }
    }
    // Once the object is gone, a call with arguments it would drop does nothing either.
    std::function<void(const std::string&, int)> late = bindWeak(taker, &BindWeakTaker::nothing);
    taker.reset();
    late("task", 1);
}

}  // namespace
