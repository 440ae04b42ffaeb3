#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceAnimations.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransition.h"

namespace ZUNMySpaceVoiceAnimations {

void animate(double duration, const std::function<void()>& changes) {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::animateWithDuration(duration, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState, changes, nullptr);
}

void fade(double duration, const std::shared_ptr<UIView>& view, bool visible) {
    animate(duration, [view, visible] { view->setAlpha(visible ? 1 : 0); });
}

void zoom(double duration, const std::shared_ptr<UIView>& view, bool visible, bool forward) {
    ZUN_ASSERT_MAIN_THREAD();
    const double start = visible ? (forward ? 0.93 : 1.1) : 1.0;
    const double end = visible ? 1.0 : (forward ? 1.1 : 0.93);
    view->setTransform(CGAffineTransformMakeScale(start, start));
    UIView::animateWithDuration(
        duration, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
        [view, visible, end] {
            view->setTransform(CGAffineTransformMakeScale(end, end));
            view->setAlpha(visible ? 1 : 0);
        },
        [view](bool) { view->setTransform(CGAffineTransformIdentity); });
}

void translateY(double duration, const std::shared_ptr<UIView>& view, bool visible, bool forward) {
    ZUN_ASSERT_MAIN_THREAD();
    const double start = visible ? (forward ? -10 : 10) : 0;
    const double end = visible ? 0 : (forward ? 10 : -10);
    view->setTransform(CGAffineTransformMakeTranslation(0, start));
    UIView::animateWithDuration(
        duration * 1.8, 0, 1.0, 0, UIViewAnimationOptionBeginFromCurrentState,
        [view, visible, end] {
            view->setTransform(CGAffineTransformMakeTranslation(0, end));
            view->setAlpha(visible ? 1 : 0);
        },
        [view](bool finished) {
            if (finished) view->setTransform(CGAffineTransformIdentity);
        });
}

void fadeTransition(double duration, const std::function<void()>& changes, const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    auto transition = CATransition::animation();
    transition->type = kCATransitionFade;
    transition->duration = duration / 2;
    view->layer()->addAnimation(transition, kCATransition);
    view->setNeedsDisplay();
    changes();
}

void flipTransition(double duration, const std::function<void()>& changes, const std::shared_ptr<UIView>& view,
                    bool forward) {
    ZUN_ASSERT_MAIN_THREAD();
    auto transition = CATransition::animation();
    transition->type = kCATransitionPush;
    transition->subtype = forward ? kCATransitionFromTop : kCATransitionFromBottom;
    transition->duration = duration / 2;
    view->layer()->addAnimation(transition, kCATransition);
    changes();
}

}  // namespace ZUNMySpaceVoiceAnimations
