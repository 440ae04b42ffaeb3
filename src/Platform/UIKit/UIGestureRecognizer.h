#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"

class UIEvent;
class UIGestureRecognizer;
class UITouch;
class UIView;

enum class UIGestureRecognizerState : long {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5
};
inline constexpr auto UIGestureRecognizerStatePossible = UIGestureRecognizerState::Possible;
inline constexpr auto UIGestureRecognizerStateBegan = UIGestureRecognizerState::Began;
inline constexpr auto UIGestureRecognizerStateChanged = UIGestureRecognizerState::Changed;
inline constexpr auto UIGestureRecognizerStateEnded = UIGestureRecognizerState::Ended;
inline constexpr auto UIGestureRecognizerStateCancelled = UIGestureRecognizerState::Cancelled;
inline constexpr auto UIGestureRecognizerStateFailed = UIGestureRecognizerState::Failed;
inline constexpr auto UIGestureRecognizerStateRecognized = UIGestureRecognizerState::Ended;

// Optional methods answer their defaults.
class UIGestureRecognizerDelegate {
public:
    virtual ~UIGestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneously(const std::shared_ptr<UIGestureRecognizer>&,
                                                                const std::shared_ptr<UIGestureRecognizer>&) {
        return false;
    }
    virtual bool gestureRecognizerShouldReceiveTouch(const std::shared_ptr<UIGestureRecognizer>&,
                                                     const std::shared_ptr<UITouch>&) {
        return true;
    }
    // Failure requirements between recognisers of the same touches, asked
    // when one is about to begin: the first waits for other to fail; the
    // second makes other wait for this one to fail.
    virtual bool gestureRecognizerShouldRequireFailureOfGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>&,
                                                                          const std::shared_ptr<UIGestureRecognizer>&) {
        return false;
    }
    virtual bool gestureRecognizerShouldBeRequiredToFailByGestureRecognizer(
        const std::shared_ptr<UIGestureRecognizer>&, const std::shared_ptr<UIGestureRecognizer>&) {
        return false;
    }
};

// Turns touches into a gesture through a state machine:
//   Possible → Began → Changed* → Ended | Cancelled   (continuous gestures)
//   Possible → Recognized (= Ended) | Failed           (discrete gestures)
// Other transitions are ignored. Actions run on Began, Changed, Ended and
// Cancelled, in the order added, while their weak targets live.
//
// Leaving Possible for Began or Recognized is refused (the recogniser fails
// instead) when the delegate's gestureRecognizerShouldBegin or the view's
// answers false, or when a recogniser of the same touches is already under
// way and neither delegate lets them recognise together. Once one begins,
// the others of its touches that are still possible fail, unless a delegate
// lets them recognise together.
//
// requireGestureRecognizerToFail(other): while other is possible, a
// recognition is held back; it goes ahead when other fails and turns into a
// failure when other recognises. The same holds for the recognisers of the
// same touches that this one's shouldRequireFailureOfGestureRecognizer or
// its delegate name, and those whose shouldBeRequiredToFailByGestureRecognizer
// (or whose delegate's) names this one, asked when this one would begin.
//
// Subclasses read touches in touchesBegan/Moved/Ended/Cancelled and call
// setState. After Ended, Cancelled or Failed, reset() runs (back to
// Possible) once the touch sequence is over (PlatformTouchSimulator).
class UIGestureRecognizer : public NSObject {
public:
    using Action = std::function<void(const std::shared_ptr<UIGestureRecognizer>& sender)>;

    UIGestureRecognizer();
    UIGestureRecognizer(const std::shared_ptr<NSObject>& target, Action action);
    ~UIGestureRecognizer() override;

    // A null target: the action always runs. actionId tells actions of one
    // target apart for removal.
    void addTarget(const std::shared_ptr<NSObject>& target, Action action, const std::string& actionId = {});
    // Empty actionId: every action of the target; null target: all.
    void removeTarget(const std::shared_ptr<NSObject>& target, const std::string& actionId = {});

    UIGestureRecognizerState state() const { return state_; }
    // The transition rules above apply.
    void setState(UIGestureRecognizerState state);

    std::shared_ptr<UIView> view() const { return view_.lock(); }
    bool isEnabled() const { return enabled_; }
    // Disabling one under way cancels it (fails it while possible).
    void setEnabled(bool enabled);
    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays) { delaysTouchesBegan_ = delays; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }
    std::shared_ptr<UIGestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<UIGestureRecognizerDelegate>& delegate) { delegate_ = delegate; }

    void requireGestureRecognizerToFail(const std::shared_ptr<UIGestureRecognizer>& other);
    // Subclass answers of the same questions (default false).
    virtual bool shouldRequireFailureOfGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& other);
    virtual bool shouldBeRequiredToFailByGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& other);

    // The centroid of the current touches (the last ones once they ended).
    // A null view stands for the window.
    virtual CGPoint locationInView(const std::shared_ptr<const UIView>& view) const;
    size_t numberOfTouches() const;
    CGPoint locationOfTouch(size_t index, const std::shared_ptr<const UIView>& view) const;

    // Touch delivery (PlatformTouchSimulator). The base keeps the touches.
    virtual void touchesBegan(const std::vector<std::shared_ptr<UITouch>>& touches,
                              const std::shared_ptr<UIEvent>& event);
    virtual void touchesMoved(const std::vector<std::shared_ptr<UITouch>>& touches,
                              const std::shared_ptr<UIEvent>& event);
    virtual void touchesEnded(const std::vector<std::shared_ptr<UITouch>>& touches,
                              const std::shared_ptr<UIEvent>& event);
    virtual void touchesCancelled(const std::vector<std::shared_ptr<UITouch>>& touches,
                                  const std::shared_ptr<UIEvent>& event);
    // Back to Possible; subclasses clear their own state too.
    virtual void reset();

    // Simulator hooks: the view link (UIView::addGestureRecognizer) and the
    // recognisers that share the current touches.
    void setView(const std::shared_ptr<UIView>& view) { view_ = view; }
    void setPeers(std::vector<std::weak_ptr<UIGestureRecognizer>> peers) { peers_ = std::move(peers); }
    // Whether both may recognise at once (either delegate says so).
    bool canRecognizeSimultaneouslyWith(const std::shared_ptr<UIGestureRecognizer>& other);
    bool isActive() const {
        return state_ == UIGestureRecognizerState::Began || state_ == UIGestureRecognizerState::Changed;
    }
    bool isFinished() const {
        return state_ == UIGestureRecognizerState::Ended || state_ == UIGestureRecognizerState::Cancelled ||
               state_ == UIGestureRecognizerState::Failed;
    }

protected:
    const std::vector<std::shared_ptr<UITouch>>& trackedTouches() const { return touches_; }

private:
    struct Record {
        std::weak_ptr<NSObject> target;
        bool hasTarget = false;
        std::string actionId;
        Action action;
    };
    bool mayBegin();
    void applyState(UIGestureRecognizerState state);
    void sendActions();
    void requiredRecognizerChanged(UIGestureRecognizer& required);
    // Whether this one waits for other to fail (set up or asked).
    bool waitsForFailureOf(const std::shared_ptr<UIGestureRecognizer>& other);
    std::vector<std::shared_ptr<UIGestureRecognizer>> recognizersToWaitFor();

    UIGestureRecognizerState state_ = UIGestureRecognizerState::Possible;
    std::weak_ptr<UIView> view_;
    std::weak_ptr<UIGestureRecognizerDelegate> delegate_;
    std::vector<Record> records_;
    std::vector<std::shared_ptr<UITouch>> touches_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> peers_;
    std::vector<std::weak_ptr<UIGestureRecognizer>> required_;         // must fail first
    std::vector<std::weak_ptr<UIGestureRecognizer>> dependents_;       // wait for this one
    std::vector<std::weak_ptr<UIGestureRecognizer>> dynamicRequired_;  // asked of delegates, held on
    std::optional<UIGestureRecognizerState> heldState_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
};
