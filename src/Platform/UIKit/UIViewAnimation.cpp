// The block animations of UIView and the state they keep.
#include <cmath>
#include <limits>
#include <vector>

#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CASpringAnimation.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/QuartzCore/PlatformAnimationTicker.h"
#include "Platform/UIKit/UIView.h"
#include "Platform/UIKit/UIViewAnimationState.h"

namespace {

// The animations one block started; runs the completion once all stopped.
class AnimationGroup : public NSObject, public CAAnimationDelegate {
public:
    explicit AnimationGroup(std::function<void(bool)> completion) : completion_(std::move(completion)) {}

    void retainAnimation() { ++pending_; }
    void setCompletion(std::function<void(bool)> completion) { completion_ = std::move(completion); }

    void animationDidStop(const std::shared_ptr<CAAnimation>&, bool finished) override {
        if (pending_ > 0) --pending_;
        if (!finished) allFinished_ = false;
        finishIfDone();
    }

    // The block has run: without animations, the completion follows on the
    // next turn.
    void blockEnded() {
        blockEnded_ = true;
        if (pending_ == 0) {
            auto keep = std::static_pointer_cast<AnimationGroup>(shared_from_this());
            PlatformAnimationTicker::schedule(CACurrentMediaTime(), [keep] { keep->finishIfDone(); });
        }
    }

private:
    void finishIfDone() {
        if (!blockEnded_ || pending_ > 0 || done_) return;
        done_ = true;
        auto completion = std::move(completion_);
        if (completion) completion(allFinished_);
    }

    std::function<void(bool)> completion_;
    int pending_ = 0;
    bool allFinished_ = true;
    bool blockEnded_ = false;
    bool done_ = false;
};

struct Context {
    bool committable = false;  // opened by beginAnimations
    std::optional<std::string> animationID;
    void* userContext = nullptr;
    std::shared_ptr<UIViewAnimationDelegate> delegate;
    bool disabled = false;
    double duration = 0;
    double delay = 0;
    UIViewAnimationOptions options = 0;
    bool spring = false;
    double dampingRatio = 1;
    double velocity = 0;
    std::shared_ptr<AnimationGroup> group;
};

std::vector<Context>& contexts() {
    static std::vector<Context> stack;
    return stack;
}

bool& animationsEnabled() {
    static bool enabled = true;
    return enabled;
}

// Views' layers ask their views for actions only while the innermost context
// may animate: a view answers none for a context that is disabled
// (UIViewAnimationState::actionForKey reads the innermost one alone), so
// within performWithoutAnimation and the like a layer takes its values as it
// does outside every block. Every push and pop, and every change of a context's
// disabled flag, goes through noteInnermostContext.
void noteInnermostContext() {
    const auto& stack = contexts();
    CALayer::setOwningDelegatesMayAct(!stack.empty() && !stack.back().disabled);
}

void pushContext(Context context) {
    contexts().push_back(std::move(context));
    noteInnermostContext();
}

void popContext() {
    contexts().pop_back();
    noteInnermostContext();
}

struct ContextScope {
    explicit ContextScope(Context context) { pushContext(std::move(context)); }
    ~ContextScope() { popContext(); }
    ContextScope(const ContextScope&) = delete;
    ContextScope& operator=(const ContextScope&) = delete;
};

bool isViewAnimatable(const std::string& key) {
    return key == "position" || key == "bounds" || key == "opacity" || key == "transform" || key == "backgroundColor";
}

std::shared_ptr<CAMediaTimingFunction> curveOf(UIViewAnimationOptions options) {
    switch ((options >> 16) & 0xF) {
        case 7:
            // The keyboard's curve: a fast start settling softly (our fit of it).
            return CAMediaTimingFunction::functionWithControlPoints(0.38, 0.7, 0.125, 1.0);
        case 1:
            return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseIn);
        case 2:
            return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseOut);
        case 3:
            return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
        default:
            return CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
    }
}

// A spring of mass 1 with the damping ratio that settles within duration.
void tuneSpring(CASpringAnimation& spring, double dampingRatio, double duration) {
    const double zeta = std::max(dampingRatio, 0.001);
    CASpringAnimation unit;  // natural frequency 1
    unit.mass = 1;
    unit.stiffness = 1;
    unit.damping = 2 * zeta;
    const double w0 = unit.settlingDuration() / duration;
    spring.mass = 1;
    spring.stiffness = w0 * w0;
    spring.damping = 2 * zeta * w0;
}

std::shared_ptr<CATransition> transitionFor(UIViewAnimationOptions options, double duration) {
    auto transition = CATransition::animation();
    transition->duration = duration;
    transition->timingFunction = curveOf(options);
    switch ((options >> 20) & 7) {
        case 1:
            transition->type = "flip";
            transition->subtype = kCATransitionFromLeft;
            break;
        case 2:
            transition->type = "flip";
            transition->subtype = kCATransitionFromRight;
            break;
        case 3:
            transition->type = "pageCurl";
            break;
        case 4:
            transition->type = "pageUnCurl";
            break;
        case 6:
            transition->type = "flip";
            transition->subtype = kCATransitionFromTop;
            break;
        case 7:
            transition->type = "flip";
            transition->subtype = kCATransitionFromBottom;
            break;
        default:
            transition->type = kCATransitionFade;
            break;
    }
    return transition;
}

bool hasTransition(UIViewAnimationOptions options) {
    return ((options >> 20) & 7) != 0;
}

void runBlock(Context context, const std::function<void()>& animations, std::function<void(bool)> completion) {
    auto group = std::make_shared<AnimationGroup>(std::move(completion));
    if (context.duration <= 0) context.disabled = true;
    context.group = group;
    {
        ContextScope scope(std::move(context));
        if (animations) animations();
    }
    group->blockEnded();
}

}  // namespace

PlatformLayerAction UIViewAnimationState::actionForKey(CALayer& layer, const std::string& key) {
    auto& stack = contexts();
    if (stack.empty() || !isViewAnimatable(key)) return PlatformLayerAction::none();
    const Context& context = stack.back();
    if (context.disabled || !animationsEnabled() || !context.group) return PlatformLayerAction::none();

    std::shared_ptr<CABasicAnimation> animation;
    if (context.spring) {
        auto spring = std::make_shared<CASpringAnimation>();
        tuneSpring(*spring, context.dampingRatio, context.duration);
        spring->initialVelocity = context.velocity;
        animation = spring;
    } else {
        animation = std::make_shared<CABasicAnimation>();
        animation->timingFunction = curveOf(context.options);
    }
    animation->keyPath = key;
    animation->duration = context.duration;
    if (context.delay > 0) {
        animation->beginTime = CACurrentMediaTime() + context.delay;
        animation->fillMode = kCAFillModeBackwards;
    }
    if (context.options & UIViewAnimationOptionRepeat) animation->repeatCount = std::numeric_limits<double>::infinity();
    if (context.options & UIViewAnimationOptionAutoreverse) animation->autoreverses = true;
    animation->fromValue = (context.options & UIViewAnimationOptionBeginFromCurrentState)
                               ? layer.presentationValueForKeyPath(key)
                               : layer.valueForKeyPath(key);
    animation->delegate = context.group;
    context.group->retainAnimation();
    return PlatformLayerAction::run(animation);
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations) {
    animateWithDuration(duration, 0, 0, animations, nullptr);
}

void UIView::animateWithDuration(double duration, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    animateWithDuration(duration, 0, 0, animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, UIViewAnimationOptions options,
                                 const std::function<void()>& animations, std::function<void(bool)> completion) {
    Context context;
    context.duration = duration;
    context.delay = delay;
    context.options = options;
    runBlock(std::move(context), animations, std::move(completion));
}

void UIView::animateWithDuration(double duration, double delay, double dampingRatio, double velocity,
                                 UIViewAnimationOptions options, const std::function<void()>& animations,
                                 std::function<void(bool)> completion) {
    Context context;
    context.duration = duration;
    context.delay = delay;
    context.options = options;
    context.spring = true;
    context.dampingRatio = dampingRatio;
    context.velocity = velocity;
    runBlock(std::move(context), animations, std::move(completion));
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, UIViewAnimationOptions options,
                                const std::function<void()>& animations, std::function<void(bool)> completion) {
    if (!view || !hasTransition(options)) {
        Context context;
        context.duration = view ? duration : 0;
        context.options = options;
        runBlock(std::move(context), animations, std::move(completion));
        return;
    }
    auto group = std::make_shared<AnimationGroup>(std::move(completion));
    Context context;
    context.disabled = !(options & UIViewAnimationOptionAllowAnimatedContent) || duration <= 0;
    context.duration = duration;
    context.options = options;
    context.group = group;
    {
        ContextScope scope(std::move(context));
        if (animations) animations();
    }
    if (duration > 0 && animationsEnabled()) {
        auto transition = transitionFor(options, duration);
        transition->delegate = group;
        group->retainAnimation();
        view->layer()->addAnimation(transition, kCATransition);
    }
    group->blockEnded();
}

void UIView::transitionFromView(const std::shared_ptr<UIView>& fromView, const std::shared_ptr<UIView>& toView,
                                double duration, UIViewAnimationOptions options, std::function<void(bool)> completion) {
    auto group = std::make_shared<AnimationGroup>(std::move(completion));
    std::shared_ptr<UIView> container = fromView ? fromView->superview() : nullptr;
    {
        Context context;
        context.disabled = true;
        context.group = group;
        ContextScope scope(std::move(context));
        if (options & UIViewAnimationOptionShowHideTransitionViews) {
            if (fromView) fromView->setHidden(true);
            if (toView) toView->setHidden(false);
        } else if (fromView && toView && fromView != toView) {
            if (container) container->insertSubviewAboveSubview(toView, fromView);
            fromView->removeFromSuperview();
        }
    }
    if (container && hasTransition(options) && duration > 0 && animationsEnabled()) {
        auto transition = transitionFor(options, duration);
        transition->delegate = group;
        group->retainAnimation();
        container->layer()->addAnimation(transition, kCATransition);
    }
    group->blockEnded();
}

void UIView::performWithoutAnimation(const std::function<void()>& actions) {
    Context context;
    context.disabled = true;
    ContextScope scope(std::move(context));
    if (actions) actions();
}

void UIView::setAnimationsEnabled(bool enabled) {
    animationsEnabled() = enabled;
}

bool UIView::areAnimationsEnabled() {
    return animationsEnabled();
}

// MARK: beginAnimations / commitAnimations

namespace {
Context* openCommittableContext() {
    auto& stack = contexts();
    return !stack.empty() && stack.back().committable ? &stack.back() : nullptr;
}

void setCommittableOption(UIViewAnimationOptions mask, UIViewAnimationOptions value) {
    if (auto* context = openCommittableContext()) context->options = (context->options & ~mask) | value;
}
}  // namespace

void UIView::beginAnimations(std::optional<std::string> animationID, void* userContext) {
    Context context;
    context.committable = true;
    context.animationID = std::move(animationID);
    context.userContext = userContext;
    context.duration = 0.2;
    // The group's completion is set at commit, when the delegate is known.
    context.group = std::make_shared<AnimationGroup>(nullptr);
    pushContext(std::move(context));
}

void UIView::commitAnimations() {
    auto* open = openCommittableContext();
    if (!open) return;
    Context context = std::move(*open);
    popContext();
    auto delegate = context.delegate;
    auto animationID = context.animationID;
    void* userContext = context.userContext;
    if (delegate) {
        PlatformAnimationTicker::schedule(CACurrentMediaTime() + context.delay, [delegate, animationID, userContext] {
            delegate->animationWillStart(animationID, userContext);
        });
    }
    context.group->setCompletion([delegate, animationID, userContext](bool finished) {
        if (delegate) delegate->animationDidStop(animationID, finished, userContext);
    });
    context.group->blockEnded();
}

void UIView::setAnimationDuration(double duration) {
    if (auto* context = openCommittableContext()) {
        context->duration = duration;
        context->disabled = duration <= 0;
        noteInnermostContext();
    }
}

void UIView::setAnimationDelay(double delay) {
    if (auto* context = openCommittableContext()) context->delay = delay;
}

void UIView::setAnimationCurve(long curve) {
    setCommittableOption(UIViewAnimationOptions{0xF} << 16, (static_cast<UIViewAnimationOptions>(curve) & 0xF) << 16);
}

void UIView::setAnimationBeginsFromCurrentState(bool fromCurrentState) {
    setCommittableOption(UIViewAnimationOptionBeginFromCurrentState,
                         fromCurrentState ? UIViewAnimationOptionBeginFromCurrentState : 0);
}

void UIView::setAnimationDelegate(std::shared_ptr<UIViewAnimationDelegate> delegate) {
    if (auto* context = openCommittableContext()) context->delegate = std::move(delegate);
}
