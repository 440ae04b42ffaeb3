#include "Platform/UIKit/UIGestureRecognizer.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIView.h"

namespace {
// A recognition decided after its touches ended (another recogniser's
// time-out) happens when the sequence's end, which resets finished
// recognisers, has passed: reset it on the next turn unless a new sequence
// took it up meanwhile.
void gestureResetOnceTouchesGone(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer->isFinished()) return;
    std::weak_ptr<UIGestureRecognizer> weak = recognizer;
    dispatch_async(dispatch_get_main_queue(), [weak] {
        auto r = weak.lock();
        if (r && r->isFinished() && r->numberOfTouches() == 0) r->reset();
    });
}
}  // namespace

UIGestureRecognizer::UIGestureRecognizer() = default;

UIGestureRecognizer::UIGestureRecognizer(const std::shared_ptr<NSObject>& target, Action action) {
    addTarget(target, std::move(action));
}

UIGestureRecognizer::~UIGestureRecognizer() = default;

void UIGestureRecognizer::addTarget(const std::shared_ptr<NSObject>& target, Action action,
                                    const std::string& actionId) {
    if (!action) return;
    records_.push_back(Record{target, static_cast<bool>(target), actionId, std::move(action)});
}

void UIGestureRecognizer::removeTarget(const std::shared_ptr<NSObject>& target, const std::string& actionId) {
    std::erase_if(records_, [&](const Record& record) {
        bool matches = !target || (record.hasTarget && record.target.lock() == target);
        return matches && (actionId.empty() || record.actionId == actionId);
    });
}

void UIGestureRecognizer::sendActions() {
    std::erase_if(records_, [](const Record& record) { return record.hasTarget && record.target.expired(); });
    auto keepAlive = self<UIGestureRecognizer>();
    auto records = records_;
    for (const auto& record : records) {
        auto target = record.target.lock();
        if (record.hasTarget && !target) continue;
        record.action(keepAlive);
    }
}

bool UIGestureRecognizer::canRecognizeSimultaneouslyWith(const std::shared_ptr<UIGestureRecognizer>& other) {
    auto me = self<UIGestureRecognizer>();
    if (auto d = delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(me, other)) return true;
    if (auto d = other->delegate(); d && d->gestureRecognizerShouldRecognizeSimultaneously(other, me)) return true;
    return false;
}

bool UIGestureRecognizer::mayBegin() {
    auto me = self<UIGestureRecognizer>();
    if (auto d = delegate(); d && !d->gestureRecognizerShouldBegin(me)) return false;
    // The views the touches began in (and their ancestors up to ours) may
    // refuse, as controls do for single taps.
    auto view = view_.lock();
    for (const auto& touch : touches_) {
        for (auto v = touch->view(); v; v = v->superview()) {
            if (!v->gestureRecognizerShouldBegin(me)) return false;
            if (v == view) break;
        }
    }
    for (const auto& weak : peers_) {
        auto peer = weak.lock();
        if (peer && peer.get() != this && peer->isActive() && !canRecognizeSimultaneouslyWith(peer)) return false;
    }
    return true;
}

void UIGestureRecognizer::setState(UIGestureRecognizerState state) {
    using S = UIGestureRecognizerState;
    bool valid = false;
    switch (state_) {
        case S::Possible:
            valid = state == S::Began || state == S::Ended || state == S::Failed;
            break;
        case S::Began:
        case S::Changed:
            valid = state == S::Changed || state == S::Ended || state == S::Cancelled;
            break;
        default:
            break;
    }
    if (!valid) return;
    if (state_ == S::Possible && state != S::Failed) {
        if (!enabled_ || !mayBegin()) {
            applyState(S::Failed);
            return;
        }
        std::vector<std::shared_ptr<UIGestureRecognizer>> pending;
        for (const auto& required : recognizersToWaitFor()) {
            if (required->state_ == S::Possible) {
                pending.push_back(required);
            } else if (required->state_ != S::Failed) {
                applyState(S::Failed);
                return;
            }
        }
        if (!pending.empty()) {
            heldState_ = state;
            // Hear of their outcome even after the touches are gone.
            auto me = self<UIGestureRecognizer>();
            for (const auto& required : pending) {
                bool known = false;
                for (const auto& d : required->dependents_)
                    if (d.lock() == me) known = true;
                if (!known) required->dependents_.push_back(me);
                dynamicRequired_.push_back(required);
            }
            return;
        }
    }
    applyState(state);
}

void UIGestureRecognizer::applyState(UIGestureRecognizerState state) {
    using S = UIGestureRecognizerState;
    auto keepAlive = self<UIGestureRecognizer>();
    bool starting = state_ == S::Possible && (state == S::Began || state == S::Ended);
    state_ = state;
    heldState_.reset();
    if (starting) {
        // Peers that may not recognise alongside fail.
        auto peers = peers_;
        for (const auto& weak : peers) {
            auto peer = weak.lock();
            if (peer && peer.get() != this && peer->state_ == S::Possible && !canRecognizeSimultaneouslyWith(peer))
                peer->applyState(S::Failed);
        }
    }
    if (state != S::Failed) sendActions();
    // Recognisers waiting for this one to fail.
    if (starting || state == S::Failed) {
        auto dependents = dependents_;
        for (const auto& weak : dependents)
            if (auto dependent = weak.lock()) dependent->requiredRecognizerChanged(*this);
    }
}

bool UIGestureRecognizer::shouldRequireFailureOfGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&) {
    return false;
}

bool UIGestureRecognizer::shouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&) {
    return false;
}

bool UIGestureRecognizer::waitsForFailureOf(const std::shared_ptr<UIGestureRecognizer>& other) {
    if (!other || other.get() == this) return false;
    for (const auto& weak : required_)
        if (weak.lock() == other) return true;
    auto me = self<UIGestureRecognizer>();
    if (shouldRequireFailureOfGestureRecognizer(other)) return true;
    if (auto d = delegate(); d && d->gestureRecognizerShouldRequireFailureOfGestureRecognizer(me, other)) return true;
    if (other->shouldBeRequiredToFailByGestureRecognizer(me)) return true;
    if (auto d = other->delegate(); d && d->gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(other, me))
        return true;
    return false;
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIGestureRecognizer::recognizersToWaitFor() {
    std::vector<std::shared_ptr<UIGestureRecognizer>> list;
    for (const auto& weak : required_)
        if (auto r = weak.lock()) list.push_back(r);
    for (const auto& weak : peers_) {
        auto peer = weak.lock();
        if (!peer || peer.get() == this || std::find(list.begin(), list.end(), peer) != list.end()) continue;
        if (waitsForFailureOf(peer)) list.push_back(peer);
    }
    return list;
}

void UIGestureRecognizer::requiredRecognizerChanged(UIGestureRecognizer& required) {
    using S = UIGestureRecognizerState;
    if (state_ != S::Possible) return;
    auto keepAlive = self<UIGestureRecognizer>();
    if (required.state_ != S::Failed) {
        if (heldState_) applyState(S::Failed);
        gestureResetOnceTouchesGone(keepAlive);
        return;
    }
    if (!heldState_) return;
    // Still waiting for another one?
    for (const auto& list : {required_, dynamicRequired_})
        for (const auto& weak : list)
            if (auto other = weak.lock(); other && other->state_ == S::Possible) return;
    dynamicRequired_.clear();
    auto held = *heldState_;
    heldState_.reset();
    setState(held);
    gestureResetOnceTouchesGone(keepAlive);
}

void UIGestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (enabled) return;
    if (isActive())
        setState(UIGestureRecognizerState::Cancelled);
    else if (state_ == UIGestureRecognizerState::Possible)
        applyState(UIGestureRecognizerState::Failed);
    reset();
}

void UIGestureRecognizer::requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other) {
    if (!other || other.get() == this) return;
    required_.push_back(other);
    other->dependents_.push_back(self<UIGestureRecognizer>());
}

size_t UIGestureRecognizer::numberOfTouches() const {
    return std::count_if(touches_.begin(), touches_.end(), [](const auto& touch) {
        return touch->phase() != UITouchPhase::Ended && touch->phase() != UITouchPhase::Cancelled;
    });
}

CGPoint UIGestureRecognizer::locationOfTouch(size_t index, const std::shared_ptr<const UIView>& view) const {
    if (index >= touches_.size()) return CGPointZero;
    return touches_[index]->locationInView(view);
}

CGPoint UIGestureRecognizer::locationInView(const std::shared_ptr<const UIView>& view) const {
    if (touches_.empty()) return CGPointZero;
    CGPoint sum = CGPointZero;
    for (const auto& touch : touches_) {
        CGPoint p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    return CGPointMake(sum.x / touches_.size(), sum.y / touches_.size());
}

void UIGestureRecognizer::touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                                       const std::shared_ptr<UIEvent>&) {
    // A new sequence replaces touches that ended.
    std::erase_if(touches_, [](const auto& touch) {
        return touch->phase() == UITouchPhase::Ended || touch->phase() == UITouchPhase::Cancelled;
    });
    for (const auto& touch : touches)
        if (std::find(touches_.begin(), touches_.end(), touch) == touches_.end()) touches_.push_back(touch);
}

void UIGestureRecognizer::touchesMoved(const std::vector<std::shared_ptr<UITouch>>&, const std::shared_ptr<UIEvent>&) {}

void UIGestureRecognizer::touchesEnded(const std::vector<std::shared_ptr<UITouch>>&, const std::shared_ptr<UIEvent>&) {}

void UIGestureRecognizer::touchesCancelled(const std::vector<std::shared_ptr<UITouch>>&,
                                           const std::shared_ptr<UIEvent>&) {
    if (isActive())
        setState(UIGestureRecognizerState::Cancelled);
    else if (state_ == UIGestureRecognizerState::Possible)
        applyState(UIGestureRecognizerState::Failed);
}

void UIGestureRecognizer::reset() {
    state_ = UIGestureRecognizerState::Possible;
    heldState_.reset();
    dynamicRequired_.clear();
    touches_.clear();
}
