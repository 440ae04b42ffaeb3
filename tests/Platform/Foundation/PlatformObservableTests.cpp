/*
 * Checks key-value observing through a small Counter whose setter reports its changes to
 * registered callbacks. The tests register a callback, set the value and compare what was heard:
 * which old and new values the options deliver, when an observation ends, and what callbacks may
 * do to the observed object while it is notifying. Callbacks capture local variables by reference,
 * so those variables must outlive the observations that use them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformObservable.h"

namespace {

// The smallest observable object: a setter that goes through observedSet and an observedValue that
// answers for its key. Both must use the same key text, "value".
class Counter : public NSObject, public PlatformObservable {
public:
    int value() const { return value_; }
    void setValue(int v) {
        // The assignment is handed over as a callable so that observers can be told before it
        // (prior) as well as after it. The old value is passed along because the callable
        // overwrites it.
        observedSet("value", value_, [&] { value_ = v; });
    }
    // Gives the current value for a key, and an empty any for a key this class does not have. The
    // any holds an int, the type describeChange asks for.
    std::any observedValue(const std::string& key) const override {
        if (key == "value") return value_;
        return {};
    }

private:
    int value_ = 0;
};

// Turns a change into text that shows only what was delivered: a value that is absent gives a null
// pointer and leaves no trace. A set from 1 to 5 heard with old and new reads "change old=1
// new=5".
std::string describeChange(const PlatformObservedChange& c) {
    std::string s = c.prior ? "prior" : c.initial ? "initial" : "change";
    if (auto* o = c.oldAs<int>()) s += " old=" + std::to_string(*o);
    if (auto* n = c.newAs<int>()) s += " new=" + std::to_string(*n);
    return s;
}

TEST(PlatformObservable, OptionsDecideWhatIsHeard) {
    struct Case {
        const char* name;
        NSKeyValueObservingOptions options;
        std::vector<std::string> expected;
    };
    // Without Old or New the callback still runs, but carries no values. Initial adds a call
    // during registration, and Prior adds one before the set, which has no new value to show yet.
    const Case cases[] = {
        {"nothing asked", NSKeyValueObservingOptions{}, {"change"}},
        {"new", NSKeyValueObservingOptionNew, {"change new=5"}},
        {"old and new", NSKeyValueObservingOptionOld | NSKeyValueObservingOptionNew, {"change old=1 new=5"}},
        {"initial with new",
         NSKeyValueObservingOptionInitial | NSKeyValueObservingOptionNew,
         {"initial new=1", "change new=5"}},
        {"prior with old",
         NSKeyValueObservingOptionPrior | NSKeyValueObservingOptionOld,
         {"prior old=1", "change old=1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto counter = std::make_shared<Counter>();
        // Set before registering, so that this change is not heard and the old value is 1,
        // distinct from the default 0.
        counter->setValue(1);
        std::vector<std::string> heard;
        counter->addObserver("value", c.options,
                             [&](const PlatformObservedChange& ch) { heard.push_back(describeChange(ch)); });
        counter->setValue(5);
        EXPECT_EQ(heard, c.expected);
    }
}

TEST(PlatformObservable, EverySetNotifiesAndOtherKeysStaySilent) {
    auto counter = std::make_shared<Counter>();
    int calls = 0, others = 0;
    counter->addObserver("value", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange&) { ++calls; });
    counter->addObserver("other", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange&) { ++others; });
    // The value is 0 already, so neither set changes anything, yet both must notify: setters do
    // not compare.
    counter->setValue(0);
    counter->setValue(0);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(others, 0);
}

TEST(PlatformObservable, ObservationEndsWithTheObserver) {
    auto counter = std::make_shared<Counter>();
    int calls = 0;
    {
        // This is the only strong reference to the observer. It goes at the end of the block, and
        // registering must not have kept the object alive.
        auto observer = std::make_shared<NSObject>();
        counter->addObserver(observer, "value", NSKeyValueObservingOptionNew,
                             [&](const PlatformObservedChange&) { ++calls; });
        counter->setValue(1);
        EXPECT_EQ(counter->observationCount(), 1u);
    }
    // The count is read after this set, so 0 is right whether the entry goes with the observer or
    // is dropped at the next change.
    counter->setValue(2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(counter->observationCount(), 0u);
}

TEST(PlatformObservable, TokensAndObserversRemoveTheirObservations) {
    auto counter = std::make_shared<Counter>();
    auto observer = std::make_shared<NSObject>();
    std::vector<std::string> heard;
    auto a = counter->addObserver("value", NSKeyValueObservingOptions{}, [&](const auto&) { heard.push_back("a"); });
    // The same observer registers twice for one key. Both observations count, and callbacks run in
    // the order they were added.
    counter->addObserver(observer, "value", NSKeyValueObservingOptions{}, [&](const auto&) { heard.push_back("b"); });
    counter->addObserver(observer, "value", NSKeyValueObservingOptions{}, [&](const auto&) { heard.push_back("c"); });
    counter->setValue(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
    heard.clear();
    // The token ends only its own observation; b and c stay.
    counter->removeObserver(a);
    counter->removeObserver(a);  // twice is harmless
    counter->setValue(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "c"}));
    heard.clear();
    // Removing by observer and key ends both b and c in one call.
    counter->removeObserver(observer, "value");
    counter->setValue(3);
    EXPECT_TRUE(heard.empty());
    counter->removeObserver(PlatformObservation{});  // a token naming nothing
}

TEST(PlatformObservable, CallbacksMaySetAddAndRemoveWhileCalled) {
    auto counter = std::make_shared<Counter>();
    std::vector<std::string> heard;
    PlatformObservation second;
    // The first observer clamps the value (setting it again from inside) and
    // removes the second observer the first time it runs.
    counter->addObserver("value", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& c) {
        heard.push_back("first " + std::to_string(*c.newAs<int>()));
        // The token doubles as a flag. Clearing it makes the nested call skip this block, so the
        // late observer is added only once.
        if (second) {
            counter->removeObserver(second);
            second = {};
            counter->addObserver("value", NSKeyValueObservingOptionNew, [&](const PlatformObservedChange& d) {
                heard.push_back("late " + std::to_string(*d.newAs<int>()));
            });
        }
        // This ends the recursion: the nested call sees 10, which is not above 10, and sets
        // nothing further.
        if (*c.newAs<int>() > 10) counter->setValue(10);
    });
    second = counter->addObserver("value", NSKeyValueObservingOptionNew,
                                  [&](const PlatformObservedChange&) { heard.push_back("second"); });
    counter->setValue(50);
    // The nested set reaches the observer added meanwhile; the removed one
    // is never called; the outer change does not reach the late observer.
    EXPECT_EQ(heard, (std::vector<std::string>{"first 50", "first 10", "late 10"}));
    EXPECT_EQ(counter->value(), 10);
}

TEST(PlatformObservable, TheObservedObjectMayDieInsideACallback) {
    auto counter = std::make_shared<Counter>();
    std::shared_ptr<Counter>* holder = &counter;
    int calls = 0;
    counter->addObserver("value", NSKeyValueObservingOptions{}, [&](const auto&) {
        ++calls;
        holder->reset();  // drops the object while its setter runs
    });
    counter->addObserver("value", NSKeyValueObservingOptions{}, [&](const auto&) { ++calls; });
    Counter* raw = counter.get();
    std::shared_ptr<Counter> keepDuringSet = counter;  // the caller's own reference
    counter.reset();
    // The callback captures holder by reference, so from here on it resets keepDuringSet, by now
    // the only owner. Left pointing at counter, which is already null, it would drop nothing and
    // the second callback would run too.
    holder = &keepDuringSet;
    // The callback gives up the last reference held here, so raw must not be used after this call;
    // the check below reads only the local counter.
    raw->setValue(1);
    EXPECT_EQ(calls, 1);  // the second observation died with the object
}

TEST(PlatformObservable, InitialCallMayRemoveItself) {
    auto counter = std::make_shared<Counter>();
    int calls = 0;
    PlatformObservation token;
    // The assignment to token happens after addObserver returns, so the initial call passes an
    // empty token to removeObserver.
    token = counter->addObserver("value", NSKeyValueObservingOptionInitial, [&](const auto&) {
        ++calls;
        counter->removeObserver(token);
    });
    // The token is not known yet inside the initial call; removal by it does
    // nothing then, and works afterwards.
    counter->removeObserver(token);
    counter->setValue(3);
    // The one call is the initial one; the set to 3 is no longer heard.
    EXPECT_EQ(calls, 1);
}

}  // namespace
