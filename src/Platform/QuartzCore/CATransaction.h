#pragma once
#include <functional>
#include <memory>

class CAMediaTimingFunction;

// Groups layer changes. Settings hold for the innermost open transaction and
// those nested in it; outside any, for the implicit transaction that lasts
// until the end of the current run-loop turn (flush()).
//
// The completion block runs once every animation added while its transaction
// (or one nested in it) was open has stopped, on the turn after the last one
// stopped; with no animations, on the turn after the commit.
class CATransaction {
public:
    static void begin();
    // Commits the innermost explicit transaction; committing the outermost
    // one also lays out the layers that need it. A commit without a begin
    // does nothing.
    static void commit();
    // End of a run-loop turn: lays out every layer that needs it and commits
    // the implicit transaction (when no explicit one is open).
    static void flush();

    // Default false: property changes of layers without a view run their
    // implicit animations.
    static bool disableActions();
    static void setDisableActions(bool disable);
    // Default 0.25 s: the duration of implicit animations.
    static double animationDuration();
    static void setAnimationDuration(double duration);
    // Default null (the default curve for implicit animations).
    static std::shared_ptr<CAMediaTimingFunction> animationTimingFunction();
    static void setAnimationTimingFunction(std::shared_ptr<CAMediaTimingFunction> function);
    static std::function<void()> completionBlock();
    static void setCompletionBlock(std::function<void()> block);

    // Platform-internal: queues one flush() on the main queue (the end of the
    // current run-loop turn) unless one is queued already. The implicit
    // transaction calls it when it opens.
    static void flushAtEndOfTurn();
    // Platform-internal: a layer change outside any transaction opens the
    // implicit one, as on the device; an explicit transaction begun after it
    // nests in it, so its commit leaves the layout to the end of the turn.
    // Layers call it when they first ask for layout.
    static void openImplicit();
};

// Platform-internal: how layers tie their animations to the open transaction.
class PlatformTransactionGroup {
public:
    // The group of the innermost open transaction (null when none is open);
    // the caller holds one count on it until releaseAnimation().
    static std::shared_ptr<PlatformTransactionGroup> retainForAnimation();
    void releaseAnimation();

private:
    friend class CATransaction;
    void retainCount() { ++pending_; }
    void committed();
    void completeIfDone();

    int pending_ = 0;
    bool committed_ = false;
    bool completed_ = false;
    std::function<void()> completion_;
    std::shared_ptr<PlatformTransactionGroup> parent_;
};
