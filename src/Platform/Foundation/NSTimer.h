#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class NSRunLoop;

// A one-shot or repeating timer on a run loop.
//
// Times are seconds on PlatformClock::now(). A repeating timer keeps its beat:
// the next fire date is the scheduled one plus the interval, and beats missed
// while its run loop was busy or in another mode are skipped (it fires once
// for them). Intervals of zero or less become 0.1 ms.
//
// Three kinds of callbacks:
// - a block; the timer holds whatever the block captures;
// - a target and member function, the target held strongly until the timer
//   is invalidated (so a repeating timer keeps its target alive until someone
//   invalidates it);
// - a weakly held target and member function: once the target has died the
//   timer invalidates itself at its next fire date, without calling anything.
// Invalidating releases the callback and the target.
class NSTimer : public NSObject {
public:
    using Block = std::function<void(NSTimer& timer)>;

    ~NSTimer() override;

    // Block timers. The scheduled… forms add the timer to the main run loop in
    // the default mode (from any thread); the others are added with
    // NSRunLoop::addTimer.
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, bool repeats, Block block);
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, bool repeats, Block block);

    // Strongly held target.
    template <typename T, typename C>
    static std::shared_ptr<NSTimer> scheduledTimerWithTimeInterval(double interval, std::shared_ptr<T> target,
                                                                   void (C::*action)(NSTimer&), const Json& userInfo,
                                                                   bool repeats) {
        auto timer = timerWithTimeInterval(interval, std::move(target), action, userInfo, repeats);
        scheduleOnMainRunLoop(timer);
        return timer;
    }
    template <typename T, typename C>
    static std::shared_ptr<NSTimer> timerWithTimeInterval(double interval, std::shared_ptr<T> target,
                                                          void (C::*action)(NSTimer&), const Json& userInfo,
                                                          bool repeats) {
        T* raw = target.get();
        return make(
            interval, repeats, [raw, action](NSTimer& timer) { (raw->*action)(timer); }, std::move(target), {}, false,
            userInfo);
    }

    // Weakly held target.
    template <typename T, typename C>
    static std::shared_ptr<NSTimer> scheduledTimerWithWeakTarget(double interval, std::weak_ptr<T> target,
                                                                 void (C::*action)(NSTimer&), const Json& userInfo,
                                                                 bool repeats) {
        auto timer = timerWithWeakTarget(interval, std::move(target), action, userInfo, repeats);
        scheduleOnMainRunLoop(timer);
        return timer;
    }
    template <typename T, typename C>
    static std::shared_ptr<NSTimer> timerWithWeakTarget(double interval, std::weak_ptr<T> target,
                                                        void (C::*action)(NSTimer&), const Json& userInfo,
                                                        bool repeats) {
        return make(
            interval, repeats,
            [target, action](NSTimer& timer) {
                if (auto strong = target.lock()) (strong.get()->*action)(timer);
            },
            nullptr, std::weak_ptr<const void>(target), true, userInfo);
    }

    // Stops the timer for good and removes it from its run loop. Thread-safe.
    void invalidate();
    bool isValid() const;
    // Calls the callback now without changing the schedule; a one-shot timer
    // is invalidated afterwards. Nothing happens on an invalid timer.
    void fire();

    double fireDate() const;
    // Moves the next fire (INFINITY parks the timer until a later call).
    void setFireDate(double date);
    // The repeat interval; 0 for a one-shot timer.
    double timeInterval() const;
    Json userInfo() const;

    // Use the factories above.
    NSTimer(PassKey<NSTimer>, double interval, bool repeats);

private:
    friend class NSRunLoop;
    struct State;

    static std::shared_ptr<NSTimer> make(double interval, bool repeats, Block block, std::shared_ptr<void> strongTarget,
                                         std::weak_ptr<const void> weakTarget, bool holdsWeakTarget,
                                         const Json& userInfo);
    static void scheduleOnMainRunLoop(const std::shared_ptr<NSTimer>& timer);
    void invalidateAfterCall(bool targetDied);

    // Run-loop side.
    bool attach(const std::shared_ptr<NSRunLoop>& loop, const std::string& mode);
    // The modes the loop names, told apart once per look at its timers.
    enum ModeKind : unsigned { kDefaultModeKind = 1, kTrackingModeKind = 2, kCommonModesKind = 4 };
    static unsigned modeKind(const std::string& mode);  // 0 for other modes
    struct RunLoopMode {
        const std::string& name;
        unsigned kind;
    };
    enum class RunLoopState { invalid, idle, scheduled };
    // Under one lock: invalid (the loop drops it), idle (not in `mode`, or
    // firing now), or scheduled in `mode` at `due` (ties by `sequence`).
    RunLoopState stateIn(const RunLoopMode& mode, double& due, uint64_t& sequence) const;
    void fireFromRunLoop(double now);

    std::unique_ptr<State> state_;
};
