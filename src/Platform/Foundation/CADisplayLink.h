#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/Foundation/NSObject.h"

class NSRunLoop;
class NSTimer;

// Calls its target once per frame, 60 frames a second, on the run loop it was
// added to (in the modes it was added for). Frames fall on a 1/60 s grid on
// PlatformClock, starting when the link is first added, so advancing the
// manual clock by one second gives 60 frames; frames missed while the loop
// was busy or in another mode are dropped. The link holds its target strongly
// until invalidated, and the run loop holds the link until then.
class CADisplayLink : public NSObject {
public:
    using Action = std::function<void(CADisplayLink& link)>;
    static constexpr double kFrameDuration = 1.0 / 60.0;

    // target may be null (the action then captures what it needs).
    static std::shared_ptr<CADisplayLink> displayLinkWithTarget(std::shared_ptr<NSObject> target, Action action);
    template <typename T, typename C>
    static std::shared_ptr<CADisplayLink> displayLinkWithTarget(std::shared_ptr<T> target,
                                                                void (C::*action)(CADisplayLink&)) {
        T* raw = target.get();
        return displayLinkWithTarget(std::static_pointer_cast<NSObject>(std::move(target)),
                                     [raw, action](CADisplayLink& link) { (raw->*action)(link); });
    }

    ~CADisplayLink() override;

    void addToRunLoop(const std::shared_ptr<NSRunLoop>& runLoop, const std::string& mode);
    // Stops the frames for good and releases the target.
    void invalidate();

    bool isPaused() const;
    void setPaused(bool paused);
    // The time of the frame being delivered (the last one delivered outside a
    // callback); 0 before the first frame.
    double timestamp() const;
    // The time between frames.
    double duration() const { return kFrameDuration; }

    // Use displayLinkWithTarget.
    CADisplayLink(std::shared_ptr<NSObject> target, Action action);

private:
    struct State;
    void frame(double time);

    std::unique_ptr<State> state_;
};
