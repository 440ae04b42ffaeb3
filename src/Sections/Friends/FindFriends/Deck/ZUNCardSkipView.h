#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class UIDynamicAnimator;
class UIDynamicItemBehavior;
class UIAttachmentBehavior;
class UIGestureRecognizer;
class UIPanGestureRecognizer;
class ZUNCardSkipCardView;
class ZUNCardSkipView;

// The data source and listener of a card deck. The first three are required;
// the deck asks them each time it needs the answer. Indexes are absolute: card
// i is the i-th card of the delegate's sequence.
class ZUNCardSkipViewDelegate {
public:
    virtual ~ZUNCardSkipViewDelegate() = default;
    // How many cards lie on the table at once.
    virtual NSInteger numberOfVisibleCards(ZUNCardSkipView& deck) = 0;
    // How many cards the sequence has; NSIntegerMax for an open-ended one.
    virtual NSInteger numberOfTotalCards(ZUNCardSkipView& deck) = 0;
    // The content view of card i: the one the card has, one from
    // dequeueContentViewWithIdentifier, or a new one; it must carry a reuse
    // identifier (zun_setCardSkipViewReuseIdentifier).
    virtual std::shared_ptr<UIView> contentViewForCardAtIndex(ZUNCardSkipView& deck, NSInteger index) = 0;
    // The top card's skip progress (−1 … 1) changed; index is the top card's.
    virtual void cardAtIndexUpdatedWithSkipProgress(ZUNCardSkipView&, NSInteger, double) {}
    // Card i was passed by the user (after the deck moved on).
    virtual void cardSkipped(ZUNCardSkipView&, NSInteger) {}
    // Card i left the table.
    virtual void cardAtIndexDestroyed(ZUNCardSkipView&, NSInteger) {}
    // May the flung card i leave? The handler may be called later; the deck
    // refuses touches and the card wobbles until it is. Asked only when
    // respondsToCanBeSkipped() answers true.
    virtual void canBeSkippedHandler(ZUNCardSkipView&, NSInteger, std::function<void(bool)> handler) { handler(true); }
    virtual bool respondsToCanBeSkipped() const { return false; }
};

// A reusable stack of cards, each a little smaller than the one above and
// sticking out a little below it. The top card follows the finger, tilting
// about the point held; on release it is passed (thrown off the screen by the
// platform's dynamics) when it was dragged further than a third of the screen
// width, unless released moving back at 50 points/s or more, or, on a shorter
// drag, when released faster than 750 points/s in the drag's direction.
// Otherwise it springs back. Content views are pooled by their reuse
// identifier (UIView+ZUNCardSkipViewReuseIdentifier).
//
// Owns its cards, content pool and dynamics animators; holds the delegate
// weakly. Operations that need the delegate do nothing without a valid one
// (set, as every delegate is: the three required answers are pure). Main
// thread only.
class ZUNCardSkipView : public UIView {
public:
    ZUNCardSkipView();
    explicit ZUNCardSkipView(CGRect frame);
    ~ZUNCardSkipView() override;

    std::shared_ptr<ZUNCardSkipViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<ZUNCardSkipViewDelegate>& delegate) { delegate_ = delegate; }

    // Dealing.
    // Deals the table anew from card i, without animation; only the two top
    // cards get content.
    void reloadFromCardAtIndex(NSInteger index);
    // Deals from card i with the appearing animation (fade in, then the fanned
    // cards move to their places); the completion runs at its end.
    void showFromCardAtIndex(NSInteger index, std::function<void()> completion = nullptr);
    // Asks the delegate again for the content of card i, or of the two top
    // cards.
    void reloadCardAtIndex(NSInteger index);
    void reloadCards();
    // Takes every card from index i on off the table (faded out); the delegate
    // is not told.
    void removeCardFromIndex(NSInteger index);
    // Settles the top card back on its anchor.
    void resetTopCardWithCompletion(std::function<void()> completion = nullptr);
    // Brings the card before the top card back, flying in from above.
    void bringCardBackWithCompletion(std::function<void()> completion = nullptr);
    // The demonstration: settles the top card and brings two cards back, one
    // after the other.
    void guideWithCompletion(std::function<void()> completion = nullptr);
    // Passes the top card by code, thrown to the side; the delegate is not
    // told cardSkipped.
    void skipToLeft(bool toLeft);
    // Throws the top card with the stored velocity and touch point and moves on.
    void skipToLeftWithCurrentVelocity(bool toLeft);
    // Clears the table: index 0, no motion stored.
    void reset();

    // The content view of card i while it is on the table, else null.
    std::shared_ptr<UIView> contentViewAtIndex(NSInteger index) const;
    std::shared_ptr<UIView> dequeueContentViewWithIdentifier(const std::string& identifier);
    // A view without a reuse identifier cannot be pooled: it only leaves its
    // superview.
    void enqueueContentView(const std::shared_ptr<UIView>& view);

    // The action of every card's pan recogniser.
    void cardPanGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);

    // No while the table is empty, so touches reach the views behind.
    bool pointInside(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

    // Read-only facts.
    NSInteger numberOfTotalCards();
    NSInteger numberOfVisibleCards();
    CGPoint cardAnchorCenter() const;
    NSInteger currentCardIndex() const { return currentCardIndex_; }
    const std::vector<std::shared_ptr<ZUNCardSkipCardView>>& cards() const { return cards_; }
    bool hasDynamicAnimatorForCardAtIndex(NSInteger index) const { return dynamicAnimators_.count(index) > 0; }
    std::size_t pooledViewCount(const std::string& identifier) const;

    // Settings, with their values at creation.
    CGSize cardSize;  // (r(656), r(857))
    CGPoint centerOffset{0, 0};
    double scale = 0.95;
    double scalePow = 0.97;
    double translation = 7;
    double translationPow = 0.9;         // never 1
    double maximumRotation;              // π/24
    double mimimumEffectiveTranslation;  // W / 3
    double minimumEffectiveVelocity = 750;
    double maximumNoiseVelocity = 50;
    double snapDamping = 0.3;
    double snapFrequency = 2;
    double resisitent = 10;
    double density = 15;
    double pushMagnitudeFactor = 4;
    double gravityMagnitude = 9;
    double randomlyMoveRadius = 5;
    double randomlyMoveSpeed = 8;
    double cardAppearRadius = 300;
    double cardAppearAngle;  // π/4
    double cardAppearScale = 1.05;
    CGPoint cardSkipDefaultVelocity{800, -80};
    CGPoint cardSkipDefaultLocationOffset{0, 40};
    double skipDurationBase = 0.75;

    // The stack layout: every card but the top one placed for progress p.
    void updateSkipProgress(double progress);
    // Places the card at position k (≥ 1) for progress p with the initial
    // scale a, its power b, the initial offset c and its power d.
    void updateSkipProgress(double progress, NSInteger position, double initScale, double scalePow,
                            double initTranslation, double translationPow);

    // The decision on release for a horizontal translation tx and velocity vx:
    // whether the card is passed, and to the left.
    struct Decision {
        bool skip;
        bool toLeft;
    };
    Decision currentCardShouldSkip(CGFloat tx, CGFloat vx) const;

private:
    void createComponents();
    bool validateDelegate() const;

    std::shared_ptr<ZUNCardSkipCardView> makeCard();
    std::shared_ptr<ZUNCardSkipCardView> appendCard();
    std::shared_ptr<ZUNCardSkipCardView> insertCard();
    void setupTopView();
    void setupContentViewsWithCount(NSInteger count);
    void recreateCardsFromIndex(NSInteger index);
    void clearAllCards();
    void giveContent(const std::shared_ptr<ZUNCardSkipCardView>& card, NSInteger index);

    // Under the finger.
    void updateCards();
    double progressForTranslation(CGPoint translation) const;
    double horizontalProgressForTranslation(CGPoint translation) const;
    void finishRelease(bool skip, bool toLeft);
    void beginMoveTopCardRandomly();
    void endMoveTopCardRandomly();
    void moveViewRandomly(const std::shared_ptr<UIView>& view);
    std::shared_ptr<UIDynamicAnimator> createDynamicAnimatorForCardAtIndex(NSInteger index);
    void stopTopCardAnimation();
    void stopCardAnimationAtIndex(NSInteger index);
    std::shared_ptr<UIDynamicItemBehavior> createDynamicItemBehaviorForCard(const std::shared_ptr<UIView>& card);
    std::shared_ptr<UIAttachmentBehavior> createAttachmentBehaviorForCard(const std::shared_ptr<UIView>& card);
    void startThrowTopCardAnimation(bool toLeft);
    void startSnapTopCardAnimation();
    void next();
    void moveNextCardsAnimated();
    void resetCardsAnimated();
    void notifySkipProgress(double progress);
    void notifySkip();
    void notifyDestroy(NSInteger index);
    CGPoint topCardTranslation() const;
    std::shared_ptr<UIPanGestureRecognizer> makePanRecognizer();

    std::weak_ptr<ZUNCardSkipViewDelegate> delegate_;
    NSInteger currentCardIndex_ = 0;
    std::vector<std::shared_ptr<ZUNCardSkipCardView>> cards_;
    std::map<std::string, std::vector<std::shared_ptr<UIView>>> reusePool_;
    std::map<NSInteger, std::shared_ptr<UIDynamicAnimator>> dynamicAnimators_;
    CGPoint beginLocation_{0, 0};
    CGPoint currentLocation_{0, 0};
    CGPoint currentVelocity_{0, 0};
};
