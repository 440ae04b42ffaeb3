#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipView.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CommonCrypto/SecRandom.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIDynamicAnimator.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Sections/Friends/FindFriends/Deck/UIView+ZUNCardSkipViewReuseIdentifier.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipCardView.h"

namespace {

// A random number in −1 … 1, as the deck draws the start of a card brought
// back.
double cardSkipSignedRandom() {
    return static_cast<double>(arc4random() % 32767) / 32767.0 * 2 - 1;
}

}  // namespace

ZUNCardSkipView::ZUNCardSkipView() : UIView() {
    createComponents();
}

ZUNCardSkipView::ZUNCardSkipView(CGRect frame) : UIView(frame) {
    createComponents();
}

ZUNCardSkipView::~ZUNCardSkipView() {
    for (auto& [index, animator] : dynamicAnimators_) animator->removeAllBehaviors();
}

void ZUNCardSkipView::createComponents() {
    setClipsToBounds(true);
    const CGFloat W = UIScreen::mainScreen()->bounds().size.width;
    cardSize = CGSizeMake(ZUNStyleSheet::scaledLength(656), ZUNStyleSheet::scaledLength(857));
    maximumRotation = std::numbers::pi / 24;
    mimimumEffectiveTranslation = W / 3;
    cardAppearAngle = std::numbers::pi / 4;
}

bool ZUNCardSkipView::validateDelegate() const {
    return delegate_.lock() != nullptr;
}

NSInteger ZUNCardSkipView::numberOfTotalCards() {
    auto d = delegate_.lock();
    return d ? d->numberOfTotalCards(*this) : 0;
}

NSInteger ZUNCardSkipView::numberOfVisibleCards() {
    auto d = delegate_.lock();
    return d ? d->numberOfVisibleCards(*this) : 0;
}

CGPoint ZUNCardSkipView::cardAnchorCenter() const {
    const CGRect b = bounds();
    return CGPointMake(CGRectGetMidX(b) + centerOffset.x, CGRectGetMidY(b) + centerOffset.y);
}

std::size_t ZUNCardSkipView::pooledViewCount(const std::string& identifier) const {
    auto it = reusePool_.find(identifier);
    return it == reusePool_.end() ? 0 : it->second.size();
}

bool ZUNCardSkipView::pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) {
    ZUN_ASSERT_MAIN_THREAD();
    if (cards_.empty()) return false;
    return UIView::pointInside(point, event);
}

// MARK: - Cards

std::shared_ptr<UIPanGestureRecognizer> ZUNCardSkipView::makePanRecognizer() {
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    pan->addTarget(self<ZUNCardSkipView>(), bindWeak(weakSelf, &ZUNCardSkipView::cardPanGestureRecognizer));
    return pan;
}

std::shared_ptr<ZUNCardSkipCardView> ZUNCardSkipView::makeCard() {
    auto card = std::make_shared<ZUNCardSkipCardView>(CGRectMake(0, 0, cardSize.width, cardSize.height));
    card->setCenter(cardAnchorCenter());
    card->setPanGestureRecognizer(makePanRecognizer());
    return card;
}

std::shared_ptr<ZUNCardSkipCardView> ZUNCardSkipView::appendCard() {
    const auto count = static_cast<NSInteger>(cards_.size());
    if (currentCardIndex_ + count >= numberOfTotalCards() || count >= numberOfVisibleCards()) return nullptr;
    auto card = makeCard();
    if (cards_.empty())
        addSubview(card);
    else
        insertSubviewBelowSubview(card, cards_.back());
    cards_.push_back(card);
    return card;
}

std::shared_ptr<ZUNCardSkipCardView> ZUNCardSkipView::insertCard() {
    if (numberOfTotalCards() < currentCardIndex_) return nullptr;
    auto card = makeCard();
    addSubview(card);
    cards_.insert(cards_.begin(), card);
    return card;
}

void ZUNCardSkipView::setupTopView() {
    for (std::size_t k = 0; k < cards_.size(); ++k) {
        if (const auto& pan = cards_[k]->panGestureRecognizer()) pan->setEnabled(k == 0);
    }
}

void ZUNCardSkipView::giveContent(const std::shared_ptr<ZUNCardSkipCardView>& card, NSInteger index) {
    auto d = delegate_.lock();
    if (!d) return;
    auto view = d->contentViewForCardAtIndex(*this, index);
    if (view == card->contentView()) return;
    enqueueContentView(card->contentView());
    card->setContentView(view);
}

void ZUNCardSkipView::setupContentViewsWithCount(NSInteger count) {
    for (NSInteger k = 0; k < count && k < static_cast<NSInteger>(cards_.size()); ++k) {
        if (!cards_[k]->contentView()) giveContent(cards_[k], currentCardIndex_ + k);
    }
}

void ZUNCardSkipView::recreateCardsFromIndex(NSInteger index) {
    reset();
    if (!validateDelegate()) return;
    const NSInteger total = numberOfTotalCards();
    if (index >= total) return;
    // The open-ended count must not overflow.
    const NSInteger left = total - index;
    const NSInteger count = std::min(numberOfVisibleCards(), left);
    // Appending counts from the current index, which the caller sets after.
    const NSInteger saved = currentCardIndex_;
    currentCardIndex_ = index;
    for (NSInteger k = 0; k < count; ++k) appendCard();
    currentCardIndex_ = saved;
}

void ZUNCardSkipView::clearAllCards() {
    const auto cards = cards_;
    for (std::size_t k = 0; k < cards.size(); ++k) {
        enqueueContentView(cards[k]->contentView());
        cards[k]->setContentView(nullptr);
        cards[k]->removeFromSuperview();
        notifyDestroy(currentCardIndex_ + static_cast<NSInteger>(k));
    }
    cards_.clear();
    for (auto& [index, animator] : dynamicAnimators_) animator->removeAllBehaviors();
    dynamicAnimators_.clear();
}

void ZUNCardSkipView::reset() {
    ZUN_ASSERT_MAIN_THREAD();
    clearAllCards();
    currentCardIndex_ = 0;
    beginLocation_ = currentLocation_ = currentVelocity_ = CGPointZero;
}

// MARK: - Layout by depth

void ZUNCardSkipView::updateSkipProgress(double progress) {
    ZUN_ASSERT_MAIN_THREAD();
    for (std::size_t k = 1; k < cards_.size(); ++k)
        updateSkipProgress(progress, static_cast<NSInteger>(k), scale, scalePow, translation, translationPow);
}

void ZUNCardSkipView::updateSkipProgress(double p, NSInteger k, double a, double b, double c, double d) {
    if (k < 1 || k >= static_cast<NSInteger>(cards_.size())) return;
    const double H = cardSize.height;
    double S = a * std::pow(b, k - 1);
    const double nextS = std::min(S / b, 1.0);
    double G = c * (1 - std::pow(d, k)) / (1 - d);
    const double nextG = c * (1 - std::pow(d, k - 1)) / (1 - d);
    if (k == numberOfVisibleCards() - 1) {
        S = nextS;
        G = nextG;
    }
    const double s = S + std::abs(p) * (nextS - S);
    const double g = G + std::abs(p) * (nextG - G);
    const auto& card = cards_[k];
    card->setCenter(cardAnchorCenter());
    CGAffineTransform t =
        CGAffineTransformConcat(CGAffineTransformMakeTranslation(0, g - H / 2), CGAffineTransformMakeScale(s, s));
    t = CGAffineTransformConcat(t, CGAffineTransformMakeTranslation(0, H / 2));
    card->setTransform(t);
    card->setDimFactor(0.5 - 0.5 * s);
}

// MARK: - Dealing

void ZUNCardSkipView::reloadFromCardAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    recreateCardsFromIndex(index);
    currentCardIndex_ = index;
    if (cards_.empty()) return;
    setupTopView();
    setupContentViewsWithCount(2);
    updateSkipProgress(0);
    notifySkipProgress(0);
}

void ZUNCardSkipView::showFromCardAtIndex(NSInteger index, std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    setUserInteractionEnabled(false);
    setAlpha(0);
    recreateCardsFromIndex(index);
    currentCardIndex_ = index;
    setupTopView();
    setupContentViewsWithCount(2);
    const double fannedScale = static_cast<double>(0.98f);
    for (std::size_t k = 1; k < cards_.size(); ++k)
        updateSkipProgress(0, static_cast<NSInteger>(k), fannedScale, 1, 5 * translation, (translationPow + 1) / 2);
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    UIView::animateWithDuration(skipDurationBase / 5, bindWeak(weakSelf, &ZUNCardSkipView::setAlpha, 1),
                                [weakSelf, completion](bool) {
                                    auto strong = weakSelf.lock();
                                    if (!strong) return;
                                    UIView::animateWithDuration(
                                        strong->skipDurationBase * 0.5,
                                        [weakSelf] {
                                            if (auto s = weakSelf.lock()) {
                                                s->updateSkipProgress(0);
                                                s->notifySkipProgress(0);
                                            }
                                        },
                                        [weakSelf, completion](bool) {
                                            if (auto s = weakSelf.lock()) s->setUserInteractionEnabled(true);
                                            if (completion) completion();
                                        });
                                });
}

void ZUNCardSkipView::reloadCardAtIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    const NSInteger position = index - currentCardIndex_;
    if (position < 0 || position >= static_cast<NSInteger>(cards_.size())) return;
    giveContent(cards_[position], index);
}

void ZUNCardSkipView::reloadCards() {
    ZUN_ASSERT_MAIN_THREAD();
    reloadCardAtIndex(currentCardIndex_);
    reloadCardAtIndex(currentCardIndex_ + 1);
}

void ZUNCardSkipView::removeCardFromIndex(NSInteger index) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    const NSInteger m = std::max<NSInteger>(index - currentCardIndex_, 0);
    if (m >= static_cast<NSInteger>(cards_.size())) return;
    std::vector<std::shared_ptr<ZUNCardSkipCardView>> removed(cards_.begin() + m, cards_.end());
    cards_.erase(cards_.begin() + m, cards_.end());
    const NSInteger base = currentCardIndex_ + m;
    UIView::animateWithDuration(
        0.25,
        [this, removed, base] {
            for (std::size_t k = 0; k < removed.size(); ++k) {
                stopCardAnimationAtIndex(base + static_cast<NSInteger>(k));
                removed[k]->setAlpha(0);
            }
        },
        [weakSelf = std::weak_ptr<ZUNCardSkipView>(self<ZUNCardSkipView>()), removed](bool) {
            auto strong = weakSelf.lock();
            for (const auto& card : removed) {
                if (strong) strong->enqueueContentView(card->contentView());
                card->setContentView(nullptr);
                card->removeFromSuperview();
            }
        });
}

void ZUNCardSkipView::resetTopCardWithCompletion(std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    setUserInteractionEnabled(false);
    stopTopCardAnimation();
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    auto done = [weakSelf, completion](bool) {
        if (auto s = weakSelf.lock()) s->setUserInteractionEnabled(true);
        if (completion) completion();
    };
    if (cards_.empty()) {
        UIView::animateWithDuration(
            0, [] {}, done);
        return;
    }
    auto top = cards_.front();
    top->setPanGestureRecognizer(makePanRecognizer());
    top->setShowDeepShadow(false, true);
    const auto& layer = top->layer();
    const CGPoint shown = layer->animationKeys().empty() ? layer->position() : layer->presentationLayer()->position();
    const CGPoint anchor = cardAnchorCenter();
    const double distance = std::hypot(shown.x - anchor.x, shown.y - anchor.y);
    const double f = std::min(distance / mimimumEffectiveTranslation, 1.0);
    UIView::animateWithDuration(
        skipDurationBase * f, 0, 0.8, 0, 0,
        [top, anchor] {
            top->setTransform(CGAffineTransformIdentity);
            top->setCenter(anchor);
        },
        done);
}

void ZUNCardSkipView::bringCardBackWithCompletion(std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    auto card = insertCard();
    if (!card) {
        if (completion) completion();
        return;
    }
    --currentCardIndex_;
    setupTopView();
    setupContentViewsWithCount(1);
    if (static_cast<NSInteger>(cards_.size()) > numberOfVisibleCards()) {
        auto last = cards_.back();
        const NSInteger lastIndex = currentCardIndex_ + static_cast<NSInteger>(cards_.size()) - 1;
        enqueueContentView(last->contentView());
        last->setContentView(nullptr);
        last->removeFromSuperview();
        stopCardAnimationAtIndex(lastIndex);
        notifyDestroy(lastIndex);
        cards_.pop_back();
    }
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    UIView::animateWithDuration(
        skipDurationBase,
        [weakSelf] {
            if (auto s = weakSelf.lock()) {
                s->updateSkipProgress(0);
                s->notifySkipProgress(0);
            }
        },
        [completion](bool) {
            if (completion) completion();
        });
    const double u1 = cardSkipSignedRandom();
    const double u2 = cardSkipSignedRandom();
    const double theta = std::numbers::pi / 2 + cardAppearAngle * u2;
    const CGPoint anchor = cardAnchorCenter();
    UIView::performWithoutAnimation([&] {
        card->setTransform(CGAffineTransformRotate(CGAffineTransformMakeScale(cardAppearScale, cardAppearScale),
                                                   maximumRotation * u1));
        card->setCenter(
            CGPointMake(anchor.x + cardAppearRadius * std::cos(theta), anchor.y - cardAppearRadius * std::sin(theta)));
        card->setAlpha(0);
    });
    UIView::animateWithDuration(
        skipDurationBase * 1.2, 0, 0.8, 0, 0,
        [card, anchor] {
            card->setAlpha(1);
            card->setCenter(anchor);
        },
        nullptr);
    UIView::animateWithDuration(
        skipDurationBase * 0.5, skipDurationBase * 0.5, 0, [card] { card->setTransform(CGAffineTransformIdentity); },
        nullptr);
}

void ZUNCardSkipView::guideWithCompletion(std::function<void()> completion) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!validateDelegate()) return;
    resetTopCardWithCompletion();
    setUserInteractionEnabled(false);
    std::weak_ptr<ZUNCardSkipView> weakSelf = self<ZUNCardSkipView>();
    bringCardBackWithCompletion([weakSelf, completion] {
        auto strong = weakSelf.lock();
        if (!strong) return;
        strong->bringCardBackWithCompletion([weakSelf, completion] {
            if (auto s = weakSelf.lock()) s->setUserInteractionEnabled(true);
            if (completion) completion();
        });
    });
}

// MARK: - Content

std::shared_ptr<UIView> ZUNCardSkipView::contentViewAtIndex(NSInteger index) const {
    ZUN_ASSERT_MAIN_THREAD();
    const NSInteger position = index - currentCardIndex_;
    if (position < 0 || position >= static_cast<NSInteger>(cards_.size())) return nullptr;
    return cards_[position]->contentView();
}

std::shared_ptr<UIView> ZUNCardSkipView::dequeueContentViewWithIdentifier(const std::string& identifier) {
    ZUN_ASSERT_MAIN_THREAD();
    auto it = reusePool_.find(identifier);
    if (it == reusePool_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    return view;
}

void ZUNCardSkipView::enqueueContentView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    view->removeFromSuperview();
    const auto identifier = zun_cardSkipViewReuseIdentifier(*view);
    if (!identifier) return;
    auto& pool = reusePool_[*identifier];
    if (std::find(pool.begin(), pool.end(), view) == pool.end()) pool.push_back(view);
}

// MARK: - Telling the delegate

void ZUNCardSkipView::notifySkipProgress(double progress) {
    if (auto d = delegate_.lock()) d->cardAtIndexUpdatedWithSkipProgress(*this, currentCardIndex_, progress);
}

void ZUNCardSkipView::notifySkip() {
    if (auto d = delegate_.lock()) d->cardSkipped(*this, currentCardIndex_ - 1);
}

void ZUNCardSkipView::notifyDestroy(NSInteger index) {
    if (auto d = delegate_.lock()) d->cardAtIndexDestroyed(*this, index);
}
