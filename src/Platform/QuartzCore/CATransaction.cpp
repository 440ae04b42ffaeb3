#include "Platform/QuartzCore/CATransaction.h"

#include <optional>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/PlatformAnimationTicker.h"

namespace {
struct Frame {
    bool explicitFrame = true;
    std::optional<bool> disableActions;
    std::optional<double> duration;
    std::optional<std::shared_ptr<CAMediaTimingFunction>> timingFunction;
    std::shared_ptr<PlatformTransactionGroup> group;
};

// Never destroyed: layers that die during the program's end may still ask
// for layout, which opens the implicit transaction.
std::vector<Frame>& frames() {
    static auto* stack = new std::vector<Frame>;
    return *stack;
}

Frame& currentFrameCreatingImplicit() {
    auto& stack = frames();
    if (stack.empty()) {
        Frame implicit;
        implicit.explicitFrame = false;
        implicit.group = std::make_shared<PlatformTransactionGroup>();
        stack.push_back(std::move(implicit));
        CATransaction::flushAtEndOfTurn();
    }
    return stack.back();
}

template <typename T, typename Member>
std::optional<T> lookup(Member member) {
    auto& stack = frames();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it).*member) return *((*it).*member);
    }
    return std::nullopt;
}
}  // namespace

void CATransaction::begin() {
    auto& stack = frames();
    Frame frame;
    frame.group = std::make_shared<PlatformTransactionGroup>();
    if (!stack.empty()) {
        frame.group->parent_ = stack.back().group;
        frame.group->parent_->retainCount();
    }
    stack.push_back(std::move(frame));
}

void CATransaction::commit() {
    auto& stack = frames();
    if (stack.empty() || !stack.back().explicitFrame) return;
    auto group = stack.back().group;
    stack.pop_back();
    const bool outermost = stack.empty();
    if (outermost) CALayer::layoutPendingLayers();
    // An implicit transaction below waits for the end of the turn.
    if (!stack.empty() && !stack.back().explicitFrame) flushAtEndOfTurn();
    group->committed();
}

void CATransaction::flush() {
    CALayer::layoutPendingLayers();
    auto& stack = frames();
    // Only the implicit transaction ends here; an explicit one still open
    // (a pump inside begin … commit) stays open for its commit.
    if (stack.size() == 1 && !stack.back().explicitFrame) {
        auto group = stack.back().group;
        stack.pop_back();
        group->committed();
    }
}

void CATransaction::openImplicit() {
    currentFrameCreatingImplicit();
    flushAtEndOfTurn();
}

void CATransaction::flushAtEndOfTurn() {
    static bool queued = false;
    if (queued) return;
    queued = true;
    dispatch_async(dispatch_get_main_queue(), [] {
        queued = false;
        CATransaction::flush();
    });
}

bool CATransaction::disableActions() {
    return lookup<bool>(&Frame::disableActions).value_or(false);
}

void CATransaction::setDisableActions(bool disable) {
    currentFrameCreatingImplicit().disableActions = disable;
}

double CATransaction::animationDuration() {
    return lookup<double>(&Frame::duration).value_or(0.25);
}

void CATransaction::setAnimationDuration(double duration) {
    currentFrameCreatingImplicit().duration = duration;
}

std::shared_ptr<CAMediaTimingFunction> CATransaction::animationTimingFunction() {
    return lookup<std::shared_ptr<CAMediaTimingFunction>>(&Frame::timingFunction).value_or(nullptr);
}

void CATransaction::setAnimationTimingFunction(std::shared_ptr<CAMediaTimingFunction> function) {
    currentFrameCreatingImplicit().timingFunction = std::move(function);
}

std::function<void()> CATransaction::completionBlock() {
    auto& stack = frames();
    return stack.empty() ? std::function<void()>() : stack.back().group->completion_;
}

void CATransaction::setCompletionBlock(std::function<void()> block) {
    currentFrameCreatingImplicit().group->completion_ = std::move(block);
}

std::shared_ptr<PlatformTransactionGroup> PlatformTransactionGroup::retainForAnimation() {
    auto& stack = frames();
    if (stack.empty()) return nullptr;
    auto group = stack.back().group;
    group->retainCount();
    return group;
}

void PlatformTransactionGroup::releaseAnimation() {
    if (pending_ > 0) --pending_;
    completeIfDone();
}

void PlatformTransactionGroup::committed() {
    committed_ = true;
    completeIfDone();
}

void PlatformTransactionGroup::completeIfDone() {
    if (!committed_ || pending_ > 0 || completed_) return;
    completed_ = true;
    if (completion_) {
        auto block = std::move(completion_);
        PlatformAnimationTicker::schedule(PlatformClock::now(), std::move(block));
    }
    if (parent_) {
        auto parent = std::move(parent_);
        parent->releaseAnimation();
    }
}
