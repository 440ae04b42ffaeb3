#include "General/Controls/ZUNExplosionBorderPlayer.h"

#include <mutex>

#include "General/Controls/ZUNExplosionBorderShader.h"
#include "General/Controls/ZUNExplosionBorderView.h"
#include "General/Controls/ZUNShaderProcessor.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

// Empty when the effect can play here; else why not. Probed once.
const std::string& explosionBorderPlayerUnavailableReason() {
    static std::once_flag once;
    static std::string reason;
    std::call_once(once, [] {
        if (!ZUNShaderProcessor::isAvailable()) {
            reason = "this build has no OpenGL ES";
            return;
        }
        std::string error;
        auto context = PlatformGLContext::create(1, 1, &error);
        if (!context) {
            reason = "no OpenGL ES: " + error;
            return;
        }
        if (!context->makeCurrent()) {
            reason = "the OpenGL ES context cannot be made current";
            return;
        }
        ZUNExplosionBorderShader shader;
        if (!shader.loadShader(&error)) reason = "the explosion border program does not build: " + error;
        PlatformGLContext::clearCurrent();
        // The context (and the program in it) goes with it.
    });
    return reason;
}

// The container's subview that is or holds the view; null when the view is
// not inside the container.
std::shared_ptr<UIView> explosionBorderPlayerBranch(const std::shared_ptr<UIView>& container,
                                                    std::shared_ptr<UIView> view) {
    while (view) {
        auto parent = view->superview();
        if (parent == container) return view;
        view = std::move(parent);
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<ZUNExplosionBorderPlayer> ZUNExplosionBorderPlayer::initWithView(const std::shared_ptr<UIView>& view) {
    if (!view) return nullptr;
    auto player = std::make_shared<ZUNExplosionBorderPlayer>(PassKey<ZUNExplosionBorderPlayer>());
    player->setTargetView(view);
    return player;
}

bool ZUNExplosionBorderPlayer::isAvailable() {
    return explosionBorderPlayerUnavailableReason().empty();
}

std::string ZUNExplosionBorderPlayer::unavailableReason() {
    return explosionBorderPlayerUnavailableReason();
}

void ZUNExplosionBorderPlayer::prepare() {
    static std::once_flag once;
    std::call_once(once, [] {
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [] { explosionBorderPlayerUnavailableReason(); });
    });
}

bool ZUNExplosionBorderPlayer::play() {
    if (!targetView()) return false;
    if (!isAvailable()) return false;
    auto self = this->self<ZUNExplosionBorderPlayer>();
    dispatch_async(dispatch_get_main_queue(), [self] { self->playOnMainQueue(); });
    return true;
}

void ZUNExplosionBorderPlayer::playOnMainQueue() {
    ZUN_ASSERT_MAIN_THREAD();
    lastError_.clear();
    const auto target = targetView();
    if (!target) return;
    std::shared_ptr<UIView> container = containerView();
    if (!container) {
        const auto application = UIApplication::sharedApplication();
        const auto delegate = application ? application->delegate() : nullptr;
        container = delegate ? delegate->window() : nullptr;
    }
    if (!container) {
        lastError_ = "no container view and no application window";
        return;
    }
    CGRect area = targetRect;
    if (CGRectEqualToRect(area, CGRectZero)) area = CGRectInset(target->bounds(), -50, -50);
    area = target->convertRect(area, container);

    std::string error;
    auto view = ZUNExplosionBorderView::initWithFrame(CGRectZero, PlatformGLContext::create(1, 1, &error), &error);
    if (!view) {
        lastError_ = error;
        return;
    }
    if (auto branch = explosionBorderPlayerBranch(container, target))
        container->insertSubviewBelowSubview(view, branch);
    else
        container->addSubview(view);
    if (tintColor) view->setLightColor(tintColor);
    if (decoratorColor) view->setDeltaLightColor(decoratorColor);
    view->setFrame(area);

    const bool wasEnabled = target->isUserInteractionEnabled();
    const bool restore = disableViewWhenPlaying;
    std::weak_ptr<ZUNExplosionBorderView> weakView = view;
    std::weak_ptr<UIView> weakTarget = target;
    auto self = this->self<ZUNExplosionBorderPlayer>();
    view->completedBlock = [self, weakView, weakTarget, wasEnabled, restore] {
        if (auto shown = weakView.lock()) shown->removeFromSuperview();
        if (self->completionBlock) {
            auto completion = self->completionBlock;
            completion();
        }
        if (restore) {
            if (auto gone = weakTarget.lock()) gone->setUserInteractionEnabled(wasEnabled);
        }
    };
    if (restore) target->setUserInteractionEnabled(false);
    view->play();
}
