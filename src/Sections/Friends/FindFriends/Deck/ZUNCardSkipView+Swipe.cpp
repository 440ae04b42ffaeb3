// The top card under the finger: following and tilting, the decision on
// release, throwing off the screen and snapping back on the platform's
// dynamics.
#include <cmath>
#include <numbers>

#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/UIKit/UIAttachmentBehavior.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIDynamicItemBehavior.h"
#include "Platform/UIKit/UIGravityBehavior.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIPushBehavior.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipCardView.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipView.h"

void ZUNCardSkipView::cardPanGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    auto pan = std::dynamic_pointer_cast<UIPanGestureRecognizer>(recognizer);
    auto card = pan ? std::dynamic_pointer_cast<ZUNCardSkipCardView>(pan->view()) : nullptr;
    if (!card) return;
    currentLocation_ = pan->locationInView(card);
    currentVelocity_ = pan->velocityInView(card);
    switch (pan->state()) {
        case UIGestureRecognizerState::Began: {
            beginLocation_ = pan->locationInView(card);
            for (const auto& each : cards_) each->layer()->removeAllAnimations();
            // A card caught in motion goes on from where it is.
            const auto& layer = card->layer();
            const CGPoint position =
                layer->animationKeys().empty() ? layer->position() : layer->presentationLayer()->position();
            const CGPoint anchor = cardAnchorCenter();
            pan->setTranslation(CGPointMake(position.x - anchor.x, position.y - anchor.y), self<ZUNCardSkipView>());
            updateCards();
            stopTopCardAnimation();
            card->setShowDeepShadow(true, true);
            break;
        }
        case UIGestureRecognizerState::Changed:
            updateCards();
            stopTopCardAnimation();
            card->setShowDeepShadow(true, true);
            break;
        case UIGestureRecognizerState::Ended: {
            const Decision decision =
                currentCardShouldSkip(pan->translationInView(self<ZUNCardSkipView>()).x, currentVelocity_.x);
            auto d = delegate_.lock();
            if (decision.skip && d && d->respondsToCanBeSkipped()) {
                setUserInteractionEnabled(false);
                beginMoveTopCardRandomly();
                std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
                const bool toLeft = decision.toLeft;
                d->canBeSkippedHandler(*this, currentCardIndex_, [weakSelf, toLeft](bool canSkip) {
                    auto strong = weakSelf.lock();
                    if (!strong) return;
                    strong->setUserInteractionEnabled(true);
                    strong->endMoveTopCardRandomly();
                    strong->finishRelease(canSkip, toLeft);
                });
            } else {
                finishRelease(decision.skip, decision.toLeft);
            }
            break;
        }
        default:
            break;
    }
}

ZUNCardSkipView::Decision ZUNCardSkipView::currentCardShouldSkip(CGFloat tx, CGFloat vx) const {
    const double T = mimimumEffectiveTranslation;
    if (std::abs(tx) > T) {
        const bool againstDrag = tx * vx < 0 && std::abs(vx) >= maximumNoiseVelocity;
        return {!againstDrag, tx < 0};
    }
    return {tx * vx >= 0 && std::abs(vx) > minimumEffectiveVelocity, vx < 0};
}

void ZUNCardSkipView::finishRelease(bool skip, bool toLeft) {
    if (!skip) {
        startSnapTopCardAnimation();
        resetCardsAnimated();
        return;
    }
    notifySkipProgress(toLeft ? -1 : 1);
    skipToLeftWithCurrentVelocity(toLeft);
    notifySkip();
}

CGPoint ZUNCardSkipView::topCardTranslation() const {
    if (cards_.empty() || !cards_.front()->panGestureRecognizer()) return CGPointZero;
    return cards_.front()->panGestureRecognizer()->translationInView(self<const ZUNCardSkipView>());
}

double ZUNCardSkipView::progressForTranslation(CGPoint t) const {
    return std::min(std::max(std::hypot(t.x, t.y) / mimimumEffectiveTranslation, 0.0), 1.0);
}

double ZUNCardSkipView::horizontalProgressForTranslation(CGPoint t) const {
    return std::min(std::max(t.x / mimimumEffectiveTranslation, -1.0), 1.0);
}

void ZUNCardSkipView::updateCards() {
    if (cards_.empty()) return;
    const auto& top = cards_.front();
    const CGPoint t = topCardTranslation();
    updateSkipProgress(progressForTranslation(t));
    top->setDimFactor(0);
    const double h = horizontalProgressForTranslation(t);
    double angle = h * maximumRotation;
    if (beginLocation_.y > CGRectGetMidY(top->bounds())) angle = -angle;
    const CGPoint anchor = cardAnchorCenter();
    const CGPoint pivot = CGPointMake(beginLocation_.x + anchor.x + t.x - cardSize.width / 2,
                                      beginLocation_.y + anchor.y + t.y - cardSize.height / 2);
    const CGPoint moved = CGPointMake(anchor.x + t.x, anchor.y + t.y);
    const double dx = moved.x - pivot.x;
    const double dy = moved.y - pivot.y;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    top->setCenter(CGPointMake(pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c));
    top->setTransform(CGAffineTransformMakeRotation(angle));
    notifySkipProgress(h);
}

// MARK: - Waiting for the delegate

void ZUNCardSkipView::beginMoveTopCardRandomly() {
    if (!cards_.empty()) moveViewRandomly(cards_.front());
}

void ZUNCardSkipView::endMoveTopCardRandomly() {
    if (!cards_.empty()) cards_.front()->layer()->removeAllAnimations();
}

void ZUNCardSkipView::moveViewRandomly(const std::shared_ptr<UIView>& view) {
    const double r = randomlyMoveRadius;
    const CGPoint centre = view->center();
    CGPath circle;
    circle.addEllipseInRect(CGRectMake(centre.x - 2 * r, centre.y - r, 2 * r, 2 * r));
    auto animation = CAKeyframeAnimation::animationWithKeyPath("position");
    animation->path = circle;
    animation->duration = 2 * std::numbers::pi * r / randomlyMoveSpeed;
    animation->repeatCount = HUGE_VALF;
    animation->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    animation->calculationMode = kCAAnimationPaced;
    view->layer()->addAnimation(animation, "position");
}

// MARK: - Dynamics

std::shared_ptr<UIDynamicAnimator> ZUNCardSkipView::createDynamicAnimatorForCardAtIndex(NSInteger index) {
    auto it = dynamicAnimators_.find(index);
    if (it != dynamicAnimators_.end()) return it->second;
    auto animator = UIDynamicAnimator::initWithReferenceView(self<ZUNCardSkipView>());
    dynamicAnimators_[index] = animator;
    return animator;
}

void ZUNCardSkipView::stopCardAnimationAtIndex(NSInteger index) {
    auto it = dynamicAnimators_.find(index);
    if (it == dynamicAnimators_.end()) return;
    it->second->removeAllBehaviors();
    dynamicAnimators_.erase(it);
}

void ZUNCardSkipView::stopTopCardAnimation() {
    stopCardAnimationAtIndex(currentCardIndex_);
}

std::shared_ptr<UIDynamicItemBehavior> ZUNCardSkipView::createDynamicItemBehaviorForCard(
    const std::shared_ptr<UIView>& card) {
    auto behavior = UIDynamicItemBehavior::initWithItems({card});
    behavior->setResistance(resisitent);
    behavior->setDensity(density);
    return behavior;
}

std::shared_ptr<UIAttachmentBehavior> ZUNCardSkipView::createAttachmentBehaviorForCard(
    const std::shared_ptr<UIView>& card) {
    auto attachment = UIAttachmentBehavior::initWithItem(card, cardAnchorCenter());
    attachment->setLength(0);
    attachment->setDamping(snapDamping);
    attachment->setFrequency(snapFrequency);
    std::weak_ptr<UIView> weakCard = card;
    attachment->setAction([weakCard] {
        if (auto c = weakCard.lock()) c->setTransform(CGAffineTransformIdentity);
    });
    return attachment;
}

void ZUNCardSkipView::startThrowTopCardAnimation(bool toLeft) {
    if (cards_.empty()) return;
    auto card = cards_.front();
    const NSInteger index = currentCardIndex_;
    stopCardAnimationAtIndex(index);
    auto animator = createDynamicAnimatorForCardAtIndex(index);
    animator->addBehavior(createDynamicItemBehaviorForCard(card));

    auto push = UIPushBehavior::initWithItems({card}, UIPushBehaviorModeInstantaneous);
    // The direction carries the strength: the velocity's length.
    push->setMagnitude(std::hypot(currentVelocity_.x, currentVelocity_.y) * pushMagnitudeFactor);
    push->setPushDirection(CGVectorMake(currentVelocity_.x, currentVelocity_.y));
    const CGRect b = card->bounds();
    push->setTargetOffsetFromCenter(
        UIOffsetMake((currentLocation_.x - CGRectGetMidX(b)) * 0.5, (currentLocation_.y - CGRectGetMidY(b)) * 0.5),
        card);
    animator->addBehavior(push);

    auto gravity = UIGravityBehavior::initWithItems({card});
    gravity->setGravityDirection(CGVectorMake(toLeft ? -1 : 1, 0));
    gravity->setMagnitude(gravityMagnitude);
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    std::weak_ptr<ZUNCardSkipCardView> weakCard = card;
    gravity->setAction([weakSelf, weakCard, index] {
        auto strong = weakSelf.lock();
        auto thrown = weakCard.lock();
        if (!strong || !thrown) return;
        const CGRect inWindow = thrown->convertRect(thrown->bounds(), nullptr);
        if (CGRectIntersectsRect(inWindow, UIScreen::mainScreen()->bounds())) return;
        strong->stopCardAnimationAtIndex(index);
        strong->enqueueContentView(thrown->contentView());
        thrown->setContentView(nullptr);
        thrown->removeFromSuperview();
        strong->notifyDestroy(index);
    });
    animator->addBehavior(gravity);
    card->setUserInteractionEnabled(false);
}

void ZUNCardSkipView::startSnapTopCardAnimation() {
    if (cards_.empty()) return;
    auto card = cards_.front();
    stopTopCardAnimation();
    auto animator = createDynamicAnimatorForCardAtIndex(currentCardIndex_);
    animator->addBehavior(createAttachmentBehaviorForCard(card));
    animator->addBehavior(createDynamicItemBehaviorForCard(card));
    const auto& pan = card->panGestureRecognizer();
    const CGPoint v = pan ? pan->velocityInView(card) : CGPointZero;
    auto push = UIPushBehavior::initWithItems({card}, UIPushBehaviorModeInstantaneous);
    push->setMagnitude(std::hypot(v.x, v.y) * pushMagnitudeFactor);
    push->setPushDirection(CGVectorMake(v.x, v.y));
    const CGRect b = card->bounds();
    push->setTargetOffsetFromCenter(
        UIOffsetMake(currentLocation_.x - CGRectGetMidX(b), currentLocation_.y - CGRectGetMidY(b)), card);
    animator->addBehavior(push);
}

// MARK: - Moving on

void ZUNCardSkipView::skipToLeftWithCurrentVelocity(bool toLeft) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cards_.empty()) return;
    startThrowTopCardAnimation(toLeft);
    next();
    moveNextCardsAnimated();
}

void ZUNCardSkipView::skipToLeft(bool toLeft) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cards_.empty()) return;
    currentVelocity_ = CGPointMake((toLeft ? 1 : -1) * cardSkipDefaultVelocity.x, cardSkipDefaultVelocity.y);
    const CGPoint centre = cards_.front()->center();
    currentLocation_ =
        CGPointMake(centre.x + cardSkipDefaultLocationOffset.x, centre.y + cardSkipDefaultLocationOffset.y);
    skipToLeftWithCurrentVelocity(toLeft);
}

void ZUNCardSkipView::next() {
    currentVelocity_ = CGPointZero;
    currentLocation_ = CGPointMake(cardSize.width / 2, cardSize.height / 2);
    if (cards_.empty()) return;
    cards_.erase(cards_.begin());
    ++currentCardIndex_;
    auto appended = appendCard();
    setupTopView();
    setupContentViewsWithCount(2);
    if (appended) {
        const NSInteger position = static_cast<NSInteger>(cards_.size()) - 1;
        if (position >= 1)
            updateSkipProgress(0, position, scale, scalePow, translation, translationPow);
        else
            appended->setTransform(CGAffineTransformIdentity);
    }
}

void ZUNCardSkipView::moveNextCardsAnimated() {
    const double b = progressForTranslation(topCardTranslation());
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    UIView::animateWithDuration((1 - b) * skipDurationBase, 0,
                                UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
                                bindWeak(weakSelf, &ZUNCardSkipView::updateCards), nullptr);
}

void ZUNCardSkipView::resetCardsAnimated() {
    const double b = progressForTranslation(topCardTranslation());
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    UIView::animateWithDuration(
        b * skipDurationBase, 0, UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
        [weakSelf] {
            if (auto s = weakSelf.lock()) {
                s->updateSkipProgress(0);
                s->notifySkipProgress(0);
            }
        },
        [weakSelf](bool) {
            auto s = weakSelf.lock();
            if (s && !s->cards_.empty()) s->cards_.front()->setShowDeepShadow(false, true);
        });
}
