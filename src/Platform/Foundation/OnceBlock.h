#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Blocks that run once: completions.
//
// OnceBlock<R(Args...)> holds a callable that runs at most once. It is
// move-only; running it empties it first (so the callable may drop the last
// reference to its holder), and a block that still holds its callable when it
// is destroyed or overwritten was lost: in debug and test builds (NDEBUG not
// defined) that is reported with the file, line and function that made the
// block (one line on stderr, or the reporter a test installed). cancel()
// drops the callable on purpose, unreported. Running an empty block is a
// fault: debug and test builds abort naming where it was made; release builds
// do nothing (a void block) or throw std::bad_function_call.
//
// A lambda, a std::function or a function pointer converts to a OnceBlock
// where the block type is expected; the place of that conversion is where the
// block was made. An empty std::function or a null pointer gives an empty block.
//
// shareOnce() hands one block to APIs that copy their callables (dispatch
// queues, the HTTP layer): its copies share the block, the first call runs
// it. OnceOutcome is a success and a failure of which exactly one runs.
//
// Repeating callbacks (listeners, observers, progress) stay std::function.

// Where a block was made.
struct OnceBlockOrigin {
    const char* file = "";
    unsigned line = 0;
    const char* function = "";

    static constexpr OnceBlockOrigin here(const char* file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                          const char* function = __builtin_FUNCTION()) {
        return OnceBlockOrigin{file, line, function};
    }
};

namespace OnceBlockReports {

// Told about every block that was destroyed or overwritten while it still
// held its callable (debug and test builds only). May be called on any thread.
using Reporter = std::function<void(const OnceBlockOrigin& madeAt)>;
// Installs reporter in place of the current one (null: the default, a line on
// stderr "OnceBlock made at <file>:<line> (<function>) was destroyed without
// being run"); answers the one it replaced (null for the default).
Reporter setReporter(Reporter reporter);
// What the blocks call.
void lost(const OnceBlockOrigin& madeAt);
// Faults: debug and test builds abort after a line on stderr (ranEmpty is
// only called there); release builds return from decidedTwice.
[[noreturn]] void ranEmpty(const OnceBlockOrigin& madeAt);
void decidedTwice(const OnceBlockOrigin& madeAt);

}  // namespace OnceBlockReports

template <class Sig>
class OnceBlock;
template <class Sig>
class SharedOnceBlock;
template <class SuccessSig, class FailureSig>
class OnceOutcome;

namespace OnceBlockDetail {
template <class T>
struct IsShared : std::false_type {};
template <class Sig>
struct IsShared<SharedOnceBlock<Sig>> : std::true_type {};
struct QuietTag {};

// A second call of a block that ran: debug and test builds report it and
// abort; release builds return (a void block) or throw bad_function_call.
template <class R>
R ranEmpty([[maybe_unused]] const OnceBlockOrigin& madeAt) {
#ifndef NDEBUG
    OnceBlockReports::ranEmpty(madeAt);
#else
    if constexpr (std::is_void_v<R>) {
        return;
    } else {
        throw std::bad_function_call();
    }
#endif
}

}  // namespace OnceBlockDetail

template <class R, class... Args>
class OnceBlock<R(Args...)> {
public:
    using result_type = R;
    using Signature = R(Args...);

    OnceBlock() noexcept = default;
    OnceBlock(std::nullptr_t) noexcept {}  // NOLINT: converts like std::function
    template <class F, class D = std::decay_t<F>,
              class = std::enable_if_t<!std::is_same_v<D, OnceBlock> && !std::is_same_v<D, std::nullptr_t> &&
                                       std::is_invocable_r_v<R, D&, Args...>>>
    OnceBlock(F&& callable, OnceBlockOrigin madeAt = OnceBlockOrigin::here())  // NOLINT: implicit on purpose
        : madeAt_(madeAt) {
        if constexpr (std::is_constructible_v<bool, const D&>) {
            if (!static_cast<bool>(callable)) return;
        }
        // A shared block reports itself when the last of its copies goes.
        quiet_ = OnceBlockDetail::IsShared<D>::value;
        body_ = std::make_unique<Body<D>>(std::forward<F>(callable));
    }

    OnceBlock(OnceBlock&& other) noexcept
        : body_(std::move(other.body_)), madeAt_(other.madeAt_), quiet_(other.quiet_) {}
    OnceBlock& operator=(OnceBlock&& other) noexcept {
        if (this != &other) {
            reportIfLost();
            body_ = std::move(other.body_);
            madeAt_ = other.madeAt_;
            quiet_ = other.quiet_;
        }
        return *this;
    }
    OnceBlock(const OnceBlock&) = delete;
    OnceBlock& operator=(const OnceBlock&) = delete;
    ~OnceBlock() { reportIfLost(); }

    explicit operator bool() const noexcept { return body_ != nullptr; }

    // Runs the callable once; the block is empty from the moment the call starts.
    R operator()(Args... args) {
        std::unique_ptr<Base> body = std::move(body_);
        if (!body) return OnceBlockDetail::ranEmpty<R>(madeAt_);
        return body->run(std::forward<Args>(args)...);
    }

    // Drops the callable without running it, on purpose: nothing is reported.
    void cancel() noexcept { body_.reset(); }

    const OnceBlockOrigin& madeAt() const noexcept { return madeAt_; }

private:
    template <class S, class F>
    friend class OnceOutcome;

    // A block whose loss the caller reports some other way.
    template <class F>
    OnceBlock(OnceBlockDetail::QuietTag, F&& callable, OnceBlockOrigin madeAt)
        : body_(std::make_unique<Body<std::decay_t<F>>>(std::forward<F>(callable))), madeAt_(madeAt), quiet_(true) {}

    struct Base {
        virtual ~Base() = default;
        virtual R run(Args&&... args) = 0;
    };
    template <class F>
    struct Body final : Base {
        template <class G>
        explicit Body(G&& callable) : callable(std::forward<G>(callable)) {}
        R run(Args&&... args) override { return std::invoke(callable, std::forward<Args>(args)...); }
        F callable;
    };

    void reportIfLost() noexcept {
#ifndef NDEBUG
        if (body_ && !quiet_) OnceBlockReports::lost(madeAt_);
#endif
    }

    std::unique_ptr<Base> body_;
    OnceBlockOrigin madeAt_;
    bool quiet_ = false;
};

// One OnceBlock behind a copyable handle, for APIs that copy their callables:
// every copy runs the same block, the first call runs it, a later one is a
// fault (as running an empty OnceBlock is). When the last copy goes and the
// block never ran, the block reports itself as lost. Safe to call and drop
// from several threads.
template <class R, class... Args>
class SharedOnceBlock<R(Args...)> {
public:
    explicit SharedOnceBlock(OnceBlock<R(Args...)> block) : state_(std::make_shared<State>(std::move(block))) {}

    R operator()(Args... args) const {
        if (state_->taken.exchange(true)) return OnceBlockDetail::ranEmpty<R>(state_->block.madeAt());
        OnceBlock<R(Args...)> block = std::move(state_->block);
        return block(std::forward<Args>(args)...);
    }
    // Whether a call would still run something.
    explicit operator bool() const noexcept { return state_->held && !state_->taken.load(); }
    // Drops the block on purpose (for every copy), unreported.
    void cancel() const {
        if (!state_->taken.exchange(true)) state_->block.cancel();
    }

private:
    struct State {
        explicit State(OnceBlock<R(Args...)> block) : held(static_cast<bool>(block)), block(std::move(block)) {}
        const bool held;
        std::atomic<bool> taken{false};
        // Read for its origin only once taken: moving a block leaves its origin in place.
        OnceBlock<R(Args...)> block;
    };
    std::shared_ptr<State> state_;
};

template <class Sig>
SharedOnceBlock<Sig> shareOnce(OnceBlock<Sig> block) {
    return SharedOnceBlock<Sig>(std::move(block));
}

// A success and a failure of which exactly one runs, once: succeed() runs
// the success and drops the failure, fail() the other way round (either may
// be empty: deciding still drops the other one). Copies share the pair, so
// the handle can sit in the callbacks of both outcomes. Deciding twice is a
// fault (debug and test builds abort). When the last copy goes undecided,
// the pair is reported once, as lost: where its success was made (its
// failure's place when it has no success).
template <class... SuccessArgs, class... FailureArgs>
class OnceOutcome<void(SuccessArgs...), void(FailureArgs...)> {
public:
    using Success = OnceBlock<void(SuccessArgs...)>;
    using Failure = OnceBlock<void(FailureArgs...)>;

    OnceOutcome(Success success, Failure failure)
        : state_(std::make_shared<State>(std::move(success), std::move(failure))) {}

    void succeed(SuccessArgs... args) const {
        auto [success, failure] = state_->take();
        failure.cancel();
        if (success) success(std::forward<SuccessArgs>(args)...);
    }
    void fail(FailureArgs... args) const {
        auto [success, failure] = state_->take();
        success.cancel();
        if (failure) failure(std::forward<FailureArgs>(args)...);
    }
    // Decides without running either: nothing is reported.
    void cancel() const {
        if (state_->decided.exchange(true)) return;
        state_->success.cancel();
        state_->failure.cancel();
    }
    bool decided() const noexcept { return state_->decided.load(); }

    // The two sides as blocks of their own, for APIs that take a success and
    // a failure block: running one decides the pair. Dropping them is not a
    // loss of its own: the pair reports when its last copy goes undecided.
    Success successBlock() const {
        return Success(
            OnceBlockDetail::QuietTag{},
            [outcome = *this](SuccessArgs... args) { outcome.succeed(std::forward<SuccessArgs>(args)...); },
            state_->origin);
    }
    Failure failureBlock() const {
        return Failure(
            OnceBlockDetail::QuietTag{},
            [outcome = *this](FailureArgs... args) { outcome.fail(std::forward<FailureArgs>(args)...); },
            state_->origin);
    }

private:
    struct State {
        State(Success success, Failure failure)
            : origin(success ? success.madeAt() : failure.madeAt()),
              success(std::move(success)),
              failure(std::move(failure)) {}
        ~State() {
            // Undecided: one report for the pair.
            if (success) failure.cancel();
        }
        std::pair<Success, Failure> take() {
            if (decided.exchange(true)) {
                OnceBlockReports::decidedTwice(origin);
                return {};
            }
            return {std::move(success), std::move(failure)};
        }
        const OnceBlockOrigin origin;
        std::atomic<bool> decided{false};
        Success success;
        Failure failure;
    };
    std::shared_ptr<State> state_;
};
