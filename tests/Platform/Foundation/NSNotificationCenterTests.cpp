#include "PlatformTest.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "Platform/Foundation/NSNotificationCenter.h"

namespace {

class Listener : public NSObject {
public:
    std::vector<std::string> heard;
    void onNote(const NSNotification& note) { heard.push_back(note.name()); }
};

class NSNotificationCenterTest : public PlatformTest {
protected:
    std::shared_ptr<NSNotificationCenter> center = NSNotificationCenter::defaultCenter();
};

}  // namespace

TEST_F(NSNotificationCenterTest, DeliversInRegistrationOrderWithNameObjectAndUserInfo) {
    auto a = std::make_shared<NSObject>();
    auto b = std::make_shared<NSObject>();
    auto sender = std::make_shared<NSObject>();
    std::vector<std::string> calls;
    center->addObserver(
        a,
        [&](const NSNotification& note) {
            calls.push_back("a:" + note.name());
            EXPECT_EQ(note.object(), sender);
            EXPECT_EQ(note.userInfo().at("k"), 1);
        },
        "Ping");
    center->addObserver(
        b, [&](const NSNotification& note) { calls.push_back("b:" + note.name()); }, "");
    center->addObserver(
        a, [&](const NSNotification& note) { calls.push_back("a2:" + note.name()); }, "Ping");

    center->postNotificationName("Ping", sender, Json{{"k", 1}});
    center->postNotificationName("Other");
    EXPECT_EQ(calls, (std::vector<std::string>{"a:Ping", "b:Ping", "a2:Ping", "b:Other"}));
}

TEST_F(NSNotificationCenterTest, MemberFunctionObserversAreCalledOnTheirTarget) {
    auto listener = std::make_shared<Listener>();
    center->addObserver(listener, &Listener::onNote, "Ping");
    center->postNotificationName("Ping");
    EXPECT_EQ(listener->heard, std::vector<std::string>{"Ping"});
}

TEST_F(NSNotificationCenterTest, SenderFilterMatchesOnlyThatObject) {
    auto observer = std::make_shared<NSObject>();
    auto wanted = std::make_shared<NSObject>();
    auto other = std::make_shared<NSObject>();
    int count = 0;
    center->addObserver(
        observer, [&](const NSNotification&) { ++count; }, "Ping", wanted);

    center->postNotificationName("Ping", wanted);
    center->postNotificationName("Ping", other);
    center->postNotificationName("Ping");
    EXPECT_EQ(count, 1);
}

TEST_F(NSNotificationCenterTest, DeadSenderFilterNeverMatchesAgain) {
    auto observer = std::make_shared<NSObject>();
    auto sender = std::make_shared<NSObject>();
    int count = 0;
    center->addObserver(
        observer, [&](const NSNotification&) { ++count; }, "Ping", sender);
    sender.reset();
    // An object made afterwards may reuse the address; it must not match.
    for (int i = 0; i < 8; ++i) center->postNotificationName("Ping", std::make_shared<NSObject>());
    EXPECT_EQ(count, 0);
}

TEST_F(NSNotificationCenterTest, DeadTargetsArePrunedAndTheirCallbacksReleased) {
    auto target = std::make_shared<NSObject>();
    auto survivor = std::make_shared<NSObject>();
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> capturedWeak = captured;
    int calls = 0, survivorCalls = 0;
    center->addObserver(
        target, [&calls, captured](const NSNotification&) { ++calls; }, "Ping");
    center->addObserver(
        survivor, [&](const NSNotification&) { ++survivorCalls; }, "Ping");
    captured.reset();

    target.reset();
    EXPECT_FALSE(capturedWeak.expired());  // the registration still holds it until the next post
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(survivorCalls, 1);
    EXPECT_TRUE(capturedWeak.expired());
}

TEST_F(NSNotificationCenterTest, RemovalInsideACallbackTakesEffectWithinTheSamePost) {
    auto first = std::make_shared<NSObject>();
    auto second = std::make_shared<NSObject>();
    std::vector<std::string> calls;
    center->addObserver(
        first,
        [&](const NSNotification&) {
            calls.push_back("first");
            center->removeObserver(second.get());
            center->removeObserver(first.get());
        },
        "Ping");
    center->addObserver(
        second, [&](const NSNotification&) { calls.push_back("second"); }, "Ping");

    center->postNotificationName("Ping");
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(NSNotificationCenterTest, ObserverAddedDuringAPostHearsOnlyLaterPosts) {
    auto owner = std::make_shared<NSObject>();
    auto late = std::make_shared<NSObject>();
    int lateCalls = 0;
    bool added = false;
    center->addObserver(
        owner,
        [&](const NSNotification&) {
            if (added) return;
            added = true;
            center->addObserver(
                late, [&](const NSNotification&) { ++lateCalls; }, "Ping");
            center->postNotificationName("Nested");  // posting from a callback works too
        },
        "Ping");

    center->postNotificationName("Ping");
    EXPECT_EQ(lateCalls, 0);
    center->postNotificationName("Ping");
    EXPECT_EQ(lateCalls, 1);
}

TEST_F(NSNotificationCenterTest, DestructorsRunDuringDeliveryOrPruningMayCallTheCenter) {
    struct SelfRemoving : NSObject {
        ~SelfRemoving() override { NSNotificationCenter::defaultCenter()->removeObserver(this); }
    };
    // The callback drops the last owner of its own target: the target dies
    // inside the post, and its destructor removes it.
    auto owner = std::make_shared<std::shared_ptr<SelfRemoving>>(std::make_shared<SelfRemoving>());
    int calls = 0;
    center->addObserver(
        *owner,
        [&calls, owner](const NSNotification&) {
            ++calls;
            owner->reset();
        },
        "Ping");
    // A pruned registration's callback owns an object that calls the center
    // when it is destroyed.
    auto target = std::make_shared<NSObject>();
    auto captured = std::make_shared<SelfRemoving>();
    center->addObserver(
        target, [captured](const NSNotification&) {}, "Ping");
    captured.reset();
    target.reset();

    center->postNotificationName("Ping");
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 1);
}

TEST_F(NSNotificationCenterTest, RemovalByNameKeepsTheOtherNames) {
    auto observer = std::make_shared<NSObject>();
    std::vector<std::string> calls;
    center->addObserver(
        observer, [&](const NSNotification& n) { calls.push_back(n.name()); }, "A");
    center->addObserver(
        observer, [&](const NSNotification& n) { calls.push_back(n.name()); }, "B");
    center->removeObserver(observer, "A");
    center->postNotificationName("A");
    center->postNotificationName("B");
    EXPECT_EQ(calls, std::vector<std::string>{"B"});
}

TEST_F(NSNotificationCenterTest, BlockObserversLiveUntilTheirTokenIsRemoved) {
    int calls = 0;
    auto token = center->addObserverForName("Ping", nullptr, nullptr, [&](const NSNotification&) { ++calls; });
    center->postNotificationName("Ping");
    center->removeObserver(token);
    center->postNotificationName("Ping");
    EXPECT_EQ(calls, 1);
}

// Suites named "...Threads" also run under ThreadSanitizer (scripts/build tsan).
using NSNotificationCenterThreads = NSNotificationCenterTest;

TEST_F(NSNotificationCenterThreads, QueuedBlockDeliveryRunsOnTheQueueAndIsSkippedAfterRemoval) {
    std::vector<std::function<void()>> queue;
    std::vector<std::string> heard;
    auto token = center->addObserverForName(
        "Ping", nullptr, [&](std::function<void()> work) { queue.push_back(std::move(work)); },
        [&](const NSNotification& note) { heard.push_back(note.userInfo().at("n").get<std::string>()); });

    center->postNotificationName("Ping", nullptr, Json{{"n", "one"}});
    EXPECT_TRUE(heard.empty());
    ASSERT_EQ(queue.size(), 1u);
    queue[0]();
    EXPECT_EQ(heard, std::vector<std::string>{"one"});

    center->postNotificationName("Ping", nullptr, Json{{"n", "two"}});
    center->removeObserver(token);
    queue[1]();
    EXPECT_EQ(heard, std::vector<std::string>{"one"});
}

TEST_F(NSNotificationCenterThreads, ConcurrentPostsAndRegistrationChangesAreSafe) {
    std::atomic<int> delivered{0};
    auto steady = std::make_shared<NSObject>();
    center->addObserver(
        steady, [&](const NSNotification&) { ++delivered; }, "Ping");

    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                auto temporary = std::make_shared<NSObject>();
                center->addObserver(
                    temporary, [](const NSNotification&) {}, "Ping");
                center->postNotificationName("Ping");
                if (i % 2) center->removeObserver(temporary.get());
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(delivered.load(), 4 * 200);
}
