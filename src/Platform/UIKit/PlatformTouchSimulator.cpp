#include "Platform/UIKit/PlatformTouchSimulator.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/PlatformClock.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIControl.h"
#include "Platform/UIKit/UIEvent.h"
#include "Platform/UIKit/UIGestureRecognizer.h"
#include "Platform/UIKit/UITouch.h"
#include "Platform/UIKit/UIWindow.h"

namespace {
enum Phase { kBegan, kMoved, kEnded, kCancelled };
}

PlatformTouchSimulator::PlatformTouchSimulator(std::shared_ptr<UIWindow> window)
    : window_(window ? std::move(window) : UIWindow::keyWindow()) {}

PlatformTouchSimulator::~PlatformTouchSimulator() {
    // Fingers still down are let go of without telling anyone.
    for (const auto& touch : touches_) touch->setGestureRecognizers({});
}

std::shared_ptr<UIView> PlatformTouchSimulator::down(CGPoint point) {
    size_t before = touches_.size();
    down(std::vector<CGPoint>{point});
    return touches_.size() > before ? touches_.back()->view() : nullptr;
}

void PlatformTouchSimulator::down(const std::vector<CGPoint>& points) {
    if (!window_ || points.empty()) return;
    if (auto application = UIApplication::sharedApplication();
        application && application->isIgnoringInteractionEvents()) {
        return;
    }
    double now = PlatformClock::now();
    bool newSequence = touches_.empty();
    if (newSequence) {
        CGPoint p = points.front();
        bool repeat = lastUpTime_ >= 0 && now - lastUpTime_ <= kMultiTapInterval &&
                      std::hypot(p.x - lastUpPoint_.x, p.y - lastUpPoint_.y) <= kMultiTapDistance;
        tapCount_ = repeat ? tapCount_ + 1 : 1;
    }
    std::vector<std::shared_ptr<UITouch>> added;
    auto probe = std::make_shared<UIEvent>(touches_, now);
    for (CGPoint p : points) {
        auto hit = window_->hitTest(p, probe);
        auto touch = std::make_shared<UITouch>(window_, hit, p, now, tapCount_);
        std::vector<std::shared_ptr<UIGestureRecognizer>> mine;
        for (auto v = hit; v; v = v->superview()) {
            for (const auto& recognizer : v->gestureRecognizers()) {
                if (!recognizer->isEnabled()) continue;
                auto delegate = recognizer->delegate();
                if (delegate && !delegate->gestureRecognizerShouldReceiveTouch(recognizer, touch)) continue;
                mine.push_back(recognizer);
                if (std::find(recognizers_.begin(), recognizers_.end(), recognizer) == recognizers_.end())
                    recognizers_.push_back(recognizer);
            }
        }
        touch->setGestureRecognizers(std::move(mine));
        if (newSequence && added.empty()) {
            for (auto v = hit; v; v = v->superview()) {
                if (auto control = std::dynamic_pointer_cast<UIControl>(v)) {
                    control_ = control;
                    controlTouch_ = touch;
                    break;
                }
            }
        }
        touches_.push_back(touch);
        added.push_back(touch);
    }
    std::vector<std::weak_ptr<UIGestureRecognizer>> peers(recognizers_.begin(), recognizers_.end());
    for (const auto& recognizer : recognizers_) recognizer->setPeers(peers);
    deliver(kBegan, added);
}

void PlatformTouchSimulator::move(CGPoint point) {
    move(std::vector<CGPoint>{point});
}

void PlatformTouchSimulator::move(const std::vector<CGPoint>& points) {
    double now = PlatformClock::now();
    std::vector<std::shared_ptr<UITouch>> moved;
    for (size_t i = 0; i < points.size() && i < touches_.size(); ++i) {
        touches_[i]->update(UITouchPhaseMoved, points[i], now);
        moved.push_back(touches_[i]);
    }
    if (!moved.empty()) deliver(kMoved, moved);
}

void PlatformTouchSimulator::press(double force) {
    if (touches_.empty()) return;
    const double now = PlatformClock::now();
    for (const auto& touch : touches_) {
        touch->setForce(force);
        touch->update(UITouchPhaseMoved, touch->windowLocation(), now);
    }
    deliver(kMoved, touches_);
}

void PlatformTouchSimulator::up() {
    if (touches_.empty()) return;
    double now = PlatformClock::now();
    for (const auto& touch : touches_) touch->update(UITouchPhaseEnded, touch->windowLocation(), now);
    lastUpTime_ = now;
    lastUpPoint_ = touches_.front()->windowLocation();
    deliver(kEnded, touches_);
    finishSequence();
}

void PlatformTouchSimulator::cancel() {
    if (touches_.empty()) return;
    double now = PlatformClock::now();
    for (const auto& touch : touches_) touch->update(UITouchPhaseCancelled, touch->windowLocation(), now);
    lastUpTime_ = -1;
    deliver(kCancelled, touches_);
    finishSequence();
}

void PlatformTouchSimulator::tap(CGPoint point) {
    down(point);
    up();
}

bool PlatformTouchSimulator::tap(const std::shared_ptr<UIView>& view) {
    if (!view) return false;
    CGRect b = view->bounds();
    return tap(view, CGPointMake(CGRectGetMidX(b), CGRectGetMidY(b)));
}

bool PlatformTouchSimulator::tap(const std::shared_ptr<UIView>& view, CGPoint point) {
    auto window = view ? view->window() : nullptr;
    if (!window) return false;
    PlatformTouchSimulator simulator(window);
    simulator.tap(view->convertPoint(point, nullptr));
    return true;
}

void PlatformTouchSimulator::deliver(int phase, const std::vector<std::shared_ptr<UITouch>>& touches) {
    auto event = std::make_shared<UIEvent>(touches_, PlatformClock::now());
    auto recognizers = recognizers_;
    for (const auto& recognizer : recognizers) {
        std::vector<std::shared_ptr<UITouch>> its;
        for (const auto& touch : touches) {
            const auto& list = touch->gestureRecognizers();
            if (std::find(list.begin(), list.end(), recognizer) != list.end()) its.push_back(touch);
        }
        if (its.empty() || recognizer->isFinished() || !recognizer->isEnabled()) continue;
        switch (phase) {
            case kBegan:
                recognizer->touchesBegan(its, event);
                break;
            case kMoved:
                recognizer->touchesMoved(its, event);
                break;
            case kEnded:
                recognizer->touchesEnded(its, event);
                break;
            default:
                recognizer->touchesCancelled(its, event);
                break;
        }
    }
    cancelControlIfRecognized();
    deliverToViews(phase, touches);
    if (!control_ || controlCancelled_) return;
    if (std::find(touches.begin(), touches.end(), controlTouch_) == touches.end()) return;
    auto control = control_;
    switch (phase) {
        case kBegan:
            control->touchBegan(controlTouch_);
            break;
        case kMoved:
            control->touchMoved(controlTouch_);
            break;
        case kEnded:
            control->touchEnded(controlTouch_);
            break;
        default:
            control->touchCancelled(controlTouch_);
            break;
    }
}

void PlatformTouchSimulator::cancelControlIfRecognized() {
    if (!control_ || controlCancelled_) return;
    for (const auto& recognizer : recognizers_) {
        bool recognized = recognizer->isActive() || recognizer->state() == UIGestureRecognizerStateEnded;
        if (recognized && recognizer->cancelsTouchesInView()) {
            controlCancelled_ = true;
            if (controlTouch_->phase() != UITouchPhaseBegan || control_->isTracking() || control_->isHighlighted())
                control_->touchCancelled(controlTouch_);
            return;
        }
    }
}

void PlatformTouchSimulator::deliverToViews(int phase, const std::vector<std::shared_ptr<UITouch>>& touches) {
    auto has = [](const std::vector<std::shared_ptr<UITouch>>& list, const std::shared_ptr<UITouch>& touch) {
        return std::find(list.begin(), list.end(), touch) != list.end();
    };
    auto event = std::make_shared<UIEvent>(touches_, PlatformClock::now());
    // Touches a recogniser took over: their views hear that they were cancelled.
    std::vector<std::pair<std::shared_ptr<UIView>, std::shared_ptr<UITouch>>> cancelled;
    for (const auto& touch : viewTouches_) {
        if (has(viewTouchesCancelled_, touch)) continue;
        bool takenOver = false;
        for (const auto& recognizer : touch->gestureRecognizers()) {
            bool recognized = recognizer->isActive() || recognizer->state() == UIGestureRecognizerStateEnded;
            if (recognized && recognizer->cancelsTouchesInView()) takenOver = true;
        }
        if (!takenOver) continue;
        viewTouchesCancelled_.push_back(touch);
        cancelled.emplace_back(touch->view(), touch);
    }
    for (const auto& [view, touch] : cancelled) {
        auto was = touch->phase();
        touch->setPhase(UITouchPhaseCancelled);
        if (view) view->touchesCancelled({touch}, event);
        touch->setPhase(was);
    }
    // This step's touches, grouped by their views.
    std::vector<std::pair<std::shared_ptr<UIView>, std::vector<std::shared_ptr<UITouch>>>> groups;
    for (const auto& touch : touches) {
        if (touch == controlTouch_ && control_) continue;
        if (phase == kBegan) viewTouches_.push_back(touch);
        if (!has(viewTouches_, touch) || has(viewTouchesCancelled_, touch)) continue;
        auto view = touch->view();
        if (!view) continue;
        auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == view; });
        if (group == groups.end()) {
            groups.push_back({view, {touch}});
        } else {
            group->second.push_back(touch);
        }
    }
    for (const auto& [view, its] : groups) {
        switch (phase) {
            case kBegan:
                view->touchesBegan(its, event);
                break;
            case kMoved:
                view->touchesMoved(its, event);
                break;
            case kEnded:
                view->touchesEnded(its, event);
                break;
            default:
                view->touchesCancelled(its, event);
                break;
        }
    }
}

void PlatformTouchSimulator::finishSequence() {
    viewTouches_.clear();
    viewTouchesCancelled_.clear();
    auto recognizers = std::move(recognizers_);
    recognizers_.clear();
    for (const auto& recognizer : recognizers) {
        recognizer->setPeers({});
        if (recognizer->isFinished()) recognizer->reset();
    }
    // Touches and recognisers refer to each other until here.
    for (const auto& touch : touches_) touch->setGestureRecognizers({});
    touches_.clear();
    control_.reset();
    controlTouch_.reset();
    controlCancelled_ = false;
}
