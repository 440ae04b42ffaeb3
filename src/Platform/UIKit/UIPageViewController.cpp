#include "Platform/UIKit/UIPageViewController.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/PlatformUIKitLog.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

// A finger's page turn under way.
struct UIPageViewController::Turn {
    std::shared_ptr<UIViewController> from;
    std::shared_ptr<UIViewController> to;  // null: no page that way
    bool forward = true;
    bool appearance = false;  // the pages got appearance calls
    CGFloat offset = 0;       // along the axis; negative going forward
};

UIPageViewController::UIPageViewController(UIPageViewControllerTransitionStyle style,
                                           UIPageViewControllerNavigationOrientation orientation, const Json& options)
    : style_(style),
      orientation_(orientation),
      spineLocation_(style == UIPageViewControllerTransitionStylePageCurl ? UIPageViewControllerSpineLocationMin
                                                                          : UIPageViewControllerSpineLocationNone) {
    if (!options.is_object()) return;
    if (auto spine = options.find(UIPageViewControllerOptionSpineLocationKey);
        spine != options.end() && spine->is_number_integer() && style == UIPageViewControllerTransitionStylePageCurl)
        spineLocation_ = static_cast<UIPageViewControllerSpineLocation>(std::clamp<long>(
            spine->get<long>(), UIPageViewControllerSpineLocationMin, UIPageViewControllerSpineLocationMax));
    if (auto spacing = options.find(UIPageViewControllerOptionInterPageSpacingKey);
        spacing != options.end() && spacing->is_number() && style == UIPageViewControllerTransitionStyleScroll)
        interPageSpacing_ = spacing->get<double>();
}

UIPageViewController::~UIPageViewController() = default;

void UIPageViewController::loadView() {
    auto root = std::make_shared<UIView>(UIScreen::mainScreen()->bounds());
    setView(root);
    pan_ = std::make_shared<UIPanGestureRecognizer>();
    std::weak_ptr<UIPageViewController> weak = self<UIPageViewController>();
    pan_->addTarget(self<UIPageViewController>(), bindWeak(weak, &UIPageViewController::panChanged));
    root->addGestureRecognizer(pan_);
    if (!pages_.empty()) {
        auto page = pages_.front()->view();
        page->setFrame(root->bounds());
        page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        root->addSubview(page);
    }
}

void UIPageViewController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    if (turn_ || transitionRunning_ || pages_.empty()) return;
    pages_.front()->view()->setFrame(view()->bounds());
}

std::vector<std::shared_ptr<UIGestureRecognizer>> UIPageViewController::gestureRecognizers() {
    view();
    return {pan_};
}

bool UIPageViewController::onScreen() {
    return isViewLoaded() && view()->window() &&
           (appearanceState() == PlatformAppearanceState::appeared ||
            appearanceState() == PlatformAppearanceState::appearing);
}

CGFloat UIPageViewController::pageLength() const {
    if (!isViewLoaded()) return 0;
    const CGRect b = const_cast<UIPageViewController*>(this)->view()->bounds();
    return orientation_ == UIPageViewControllerNavigationOrientationHorizontal ? b.size.width : b.size.height;
}

namespace {
// The page's frame moved by shift along the axis.
CGRect pageViewFrame(CGRect bounds, UIPageViewControllerNavigationOrientation orientation, CGFloat shift) {
    CGRect frame = CGRectMake(0, 0, bounds.size.width, bounds.size.height);
    if (orientation == UIPageViewControllerNavigationOrientationHorizontal) {
        frame.origin.x += shift;
    } else {
        frame.origin.y += shift;
    }
    return frame;
}
}  // namespace

void UIPageViewController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> controllers,
                                              UIPageViewControllerNavigationDirection direction, bool animated,
                                              std::function<void(bool finished)> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (controllers.empty() || !controllers.front()) {
        platformUIKitLog("setViewControllers: a page view controller needs a page; ignored");
        if (completion) completion(false);
        return;
    }
    if (turn_ || transitionRunning_) {
        platformUIKitLog("setViewControllers: a page turn is under way; ignored");
        if (completion) completion(false);
        return;
    }
    auto to = controllers.front();
    auto from = pages_.empty() ? nullptr : pages_.front();
    if (from == to) {
        if (completion) completion(true);
        return;
    }
    swapPages(from, to, animated && from && isViewLoaded(), direction, std::move(completion));
}

void UIPageViewController::swapPages(const std::shared_ptr<UIViewController>& from,
                                     const std::shared_ptr<UIViewController>& to, bool animated,
                                     UIPageViewControllerNavigationDirection direction,
                                     std::function<void(bool)> completion) {
    auto me = self<UIPageViewController>();
    if (from) from->willMoveToParentViewController(nullptr);
    addChildViewController(to);
    pages_ = {to};
    if (!isViewLoaded()) {
        if (from) from->removeFromParentViewController();
        to->didMoveToParentViewController(me);
        if (completion) completion(true);
        return;
    }
    const bool appearance = onScreen();
    const CGRect bounds = view()->bounds();
    const CGFloat length = pageLength();
    const CGFloat side = direction == UIPageViewControllerNavigationDirectionForward ? length : -length;
    {
        PlatformAppearanceSuppression quiet;
        auto page = to->view();
        page->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
        page->setFrame(pageViewFrame(bounds, orientation_, animated ? side : 0));
        view()->addSubview(page);
    }
    if (appearance) {
        if (from) from->beginAppearanceTransition(false, animated);
        to->beginAppearanceTransition(true, animated);
    }
    auto finish = [me, from, to, appearance, completion = std::move(completion)](bool) {
        {
            PlatformAppearanceSuppression quiet;
            if (from && from->isViewLoaded() && from->view()->superview() == me->view())
                from->view()->removeFromSuperview();
            to->view()->setFrame(me->view()->bounds());
        }
        if (appearance) {
            if (from) from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        if (from) from->removeFromParentViewController();
        to->didMoveToParentViewController(me);
        me->transitionRunning_ = false;
        if (completion) completion(true);
    };
    if (!animated) {
        finish(true);
        return;
    }
    transitionRunning_ = true;
    const auto orientation = orientation_;
    UIView::animateWithDuration(
        kAnimationDuration,
        [&] {
            to->view()->setFrame(pageViewFrame(bounds, orientation, 0));
            if (from) from->view()->setFrame(pageViewFrame(bounds, orientation, -side));
        },
        std::move(finish));
}

void UIPageViewController::placePages(CGFloat offset) {
    if (!turn_) return;
    turn_->offset = offset;
    const CGRect bounds = view()->bounds();
    const CGFloat length = pageLength();
    const bool curl = style_ == UIPageViewControllerTransitionStylePageCurl;
    if (!turn_->to) {
        turn_->from->view()->setFrame(pageViewFrame(bounds, orientation_, offset));
        return;
    }
    if (curl && turn_->forward) {
        // The current page lifts off the new one lying under it.
        turn_->from->view()->setFrame(pageViewFrame(bounds, orientation_, offset));
        turn_->to->view()->setFrame(pageViewFrame(bounds, orientation_, 0));
    } else if (curl) {
        // The previous page comes back over the current one.
        turn_->from->view()->setFrame(pageViewFrame(bounds, orientation_, 0));
        turn_->to->view()->setFrame(pageViewFrame(bounds, orientation_, offset - length));
    } else {
        turn_->from->view()->setFrame(pageViewFrame(bounds, orientation_, offset));
        turn_->to->view()->setFrame(pageViewFrame(bounds, orientation_, offset + (turn_->forward ? length : -length)));
    }
}

void UIPageViewController::panChanged() {
    const bool horizontal = orientation_ == UIPageViewControllerNavigationOrientationHorizontal;
    const CGPoint t = pan_->translationInView(view());
    const CGFloat along = horizontal ? t.x : t.y;
    const CGFloat length = std::max<CGFloat>(1, pageLength());
    auto me = self<UIPageViewController>();
    switch (pan_->state()) {
        case UIGestureRecognizerStateBegan: {
            if (turn_ || transitionRunning_ || pages_.empty()) return;
            turn_ = std::make_unique<Turn>();
            turn_->from = pages_.front();
            turn_->forward = along < 0;
            if (auto source = dataSource()) {
                turn_->to = turn_->forward
                                ? source->pageViewControllerViewControllerAfterViewController(me, turn_->from)
                                : source->pageViewControllerViewControllerBeforeViewController(me, turn_->from);
            }
            if (turn_->to == turn_->from) turn_->to.reset();
            if (auto to = turn_->to) {
                if (auto d = delegate()) d->pageViewControllerWillTransitionToViewControllers(me, {to});
                turn_->appearance = onScreen();
                addChildViewController(to);
                {
                    PlatformAppearanceSuppression quiet;
                    const bool under = style_ == UIPageViewControllerTransitionStylePageCurl && turn_->forward;
                    if (under) {
                        view()->insertSubviewBelowSubview(to->view(), turn_->from->view());
                    } else {
                        view()->addSubview(to->view());
                    }
                }
                if (turn_->appearance) {
                    turn_->from->beginAppearanceTransition(false, true);
                    to->beginAppearanceTransition(true, true);
                }
            }
            [[fallthrough]];
        }
        case UIGestureRecognizerStateChanged: {
            if (!turn_) return;
            CGFloat offset = 0;
            if (turn_->to) {
                offset =
                    turn_->forward ? std::clamp<CGFloat>(along, -length, 0) : std::clamp<CGFloat>(along, 0, length);
            } else if (style_ == UIPageViewControllerTransitionStyleScroll) {
                offset = along / 2;  // springs back when let go
            }
            placePages(offset);
            return;
        }
        case UIGestureRecognizerStateEnded:
        case UIGestureRecognizerStateCancelled: {
            if (!turn_) return;
            const CGPoint v = pan_->velocityInView(view());
            const CGFloat velocity = horizontal ? v.x : v.y;
            const bool ended = pan_->state() == UIGestureRecognizerStateEnded;
            const CGFloat onward = turn_->forward ? -velocity : velocity;  // positive: on in the turn's direction
            const bool flickedOn = onward >= kFlickVelocity;
            const bool flickedBack = onward <= -kFlickVelocity;
            const bool completed =
                ended && turn_->to && (flickedOn || (std::abs(turn_->offset) > length / 2 && !flickedBack));
            const CGFloat target = completed ? (turn_->forward ? -length : length) : 0;
            const double duration = kAnimationDuration * std::abs(target - turn_->offset) / length;
            transitionRunning_ = true;
            if (duration <= 0) {
                placePages(target);
                finishTurn(completed);
                return;
            }
            std::weak_ptr<UIPageViewController> weak = me;
            UIView::animateWithDuration(
                duration, [&] { placePages(target); }, bindWeak(weak, &UIPageViewController::finishTurn, completed));
            return;
        }
        default:
            return;
    }
}

void UIPageViewController::finishTurn(bool completed) {
    auto turn = std::move(turn_);
    transitionRunning_ = false;
    if (!turn) return;
    auto me = self<UIPageViewController>();
    auto from = turn->from, to = turn->to;
    if (!to) {
        from->view()->setFrame(view()->bounds());
        return;
    }
    {
        PlatformAppearanceSuppression quiet;
        auto leaving = completed ? from : to;
        auto staying = completed ? to : from;
        if (leaving->view()->superview() == view()) leaving->view()->removeFromSuperview();
        staying->view()->setFrame(view()->bounds());
        staying->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth | UIViewAutoresizingFlexibleHeight);
    }
    if (completed) {
        if (turn->appearance) {
            from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
        from->willMoveToParentViewController(nullptr);
        from->removeFromParentViewController();
        to->didMoveToParentViewController(me);
        pages_ = {to};
    } else {
        if (turn->appearance) {
            to->beginAppearanceTransition(false, true);
            to->endAppearanceTransition();
            from->beginAppearanceTransition(true, true);
            from->endAppearanceTransition();
        }
        to->willMoveToParentViewController(nullptr);
        to->removeFromParentViewController();
    }
    if (auto d = delegate()) d->pageViewControllerDidFinishAnimating(me, true, {from}, completed);
}
