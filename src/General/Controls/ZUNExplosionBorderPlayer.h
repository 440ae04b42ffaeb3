#pragma once
#include <functional>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PassKey.h"

class UIColor;
class UIView;

// Places and plays one spark burst (ZUNExplosionBorderView) around a target
// view: the GL view goes into the container directly below the target (below
// the container's subview that holds it), covers targetRect, plays once and
// removes itself; then completionBlock runs.
//
// Where this machine or build has no OpenGL ES, or the effect's program does
// not build there, play() answers false, adds nothing, changes nothing and
// runs no completion; unavailableReason() says why. A failure in the queued
// set-up (no container, no context) is kept in lastError(), with the same
// result.
class ZUNExplosionBorderPlayer : public NSObject {
public:
    // Null for a null view. targetRect zero (the target's bounds grown by 50
    // points on each side), disableViewWhenPlaying true, no colours, no container.
    static std::shared_ptr<ZUNExplosionBorderPlayer> initWithView(const std::shared_ptr<UIView>& view);
    explicit ZUNExplosionBorderPlayer(PassKey<ZUNExplosionBorderPlayer>) {}

    // Whether the effect can be played here: a GL ES 2 context can be made
    // and the effect's program compiles and links in it (checked once per
    // process, from any thread).
    static bool isAvailable();
    // Why not (empty when available).
    static std::string unavailableReason();
    // Starts that check on a background queue (once per process), so that the
    // first play does not set up the GL stack and build the program on the
    // caller's thread: what a screen with a like or bookmark button does
    // ahead of the first tap. Any thread.
    static void prepare();

    // Any thread. Queues the effect on the main queue (the queued work holds
    // the player) and answers true; false when the target is gone or the
    // effect is not available. Settings are read when the queued work runs.
    bool play();
    // Why the last queued play showed nothing (empty when it played).
    const std::string& lastError() const { return lastError_; }

    std::shared_ptr<UIView> targetView() const { return targetView_.lock(); }
    void setTargetView(const std::shared_ptr<UIView>& view) { targetView_ = view; }
    // Null: the application delegate's window.
    std::shared_ptr<UIView> containerView() const { return containerView_.lock(); }
    void setContainerView(const std::shared_ptr<UIView>& view) { containerView_ = view; }
    // In the target's coordinates; zero: its bounds grown by 50 on each side.
    CGRect targetRect = CGRectZero;
    // The target ignores touches while the effect plays (its own setting
    // comes back afterwards).
    bool disableViewWhenPlaying = true;
    std::shared_ptr<UIColor> tintColor;       // the sparks' base colour; null: the view's
    std::shared_ptr<UIColor> decoratorColor;  // the colour larger sparks shift to; null: the view's
    // Runs after the effect ended and the GL view is gone.
    std::function<void()> completionBlock;

private:
    void playOnMainQueue();

    std::weak_ptr<UIView> targetView_;
    std::weak_ptr<UIView> containerView_;
    std::string lastError_;
};
