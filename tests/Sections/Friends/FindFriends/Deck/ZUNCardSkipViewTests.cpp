#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/PlatformTouchSimulator.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIWindow.h"
#include "PlatformTest.h"
#include "Sections/Friends/FindFriends/Deck/UIView+ZUNCardSkipViewReuseIdentifier.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipCardView.h"
#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipView.h"

namespace {

// A delegate with a fixed number of cards that records what the deck tells it.
class CardSkipRecordingDelegate : public ZUNCardSkipViewDelegate {
public:
    NSInteger total = 10;
    NSInteger visible = 4;
    bool asksBeforeSkip = false;
    std::vector<std::function<void(bool)>> pendingHandlers;
    std::vector<NSInteger> skipped;
    std::vector<NSInteger> destroyed;
    std::vector<NSInteger> asked;
    // The view each content request answers; null: a new labelled view.
    std::shared_ptr<UIView> fixedAnswer;

    NSInteger numberOfVisibleCards(ZUNCardSkipView&) override { return visible; }
    NSInteger numberOfTotalCards(ZUNCardSkipView&) override { return total; }
    std::shared_ptr<UIView> contentViewForCardAtIndex(ZUNCardSkipView& deck, NSInteger index) override {
        asked.push_back(index);
        if (fixedAnswer) return fixedAnswer;
        auto view = deck.dequeueContentViewWithIdentifier("plain");
        if (!view) {
            view = std::make_shared<UIView>();
            zun_setCardSkipViewReuseIdentifier(*view, "plain");
        }
        view->setTag(index);
        return view;
    }
    void cardSkipped(ZUNCardSkipView&, NSInteger index) override { skipped.push_back(index); }
    void cardAtIndexDestroyed(ZUNCardSkipView&, NSInteger index) override { destroyed.push_back(index); }
    void canBeSkippedHandler(ZUNCardSkipView&, NSInteger, std::function<void(bool)> handler) override {
        pendingHandlers.push_back(std::move(handler));
    }
    bool respondsToCanBeSkipped() const override { return asksBeforeSkip; }
};

// A 375 × 667 screen: W / 3 is 125 points. Times and distances are binary
// fractions, so the release speeds come out exact.
class CardSkipDeck : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        window->makeKeyAndVisible();
        deck = std::make_shared<ZUNCardSkipView>(window->bounds());
        window->addSubview(deck);
        deck->setDelegate(delegate);
        deck->reloadFromCardAtIndex(0);
        window->layoutIfNeeded();
    }

    CGPoint anchor() const { return deck->cardAnchorCenter(); }

    // Drags the top card from grab (window point) by tx across, then makes
    // one last move of last points in 1/16 s, and lifts the finger. The drag
    // begins 16 points in, where the deck takes the translation as zero.
    void drag(CGPoint grab, CGFloat tx, CGFloat last) {
        PlatformTouchSimulator touch(window);
        touch.down(grab);
        advance(0.125);
        touch.move(CGPointMake(grab.x + 16, grab.y));
        advance(0.125);
        const CGFloat x = grab.x + 16 + tx - last;
        touch.move(CGPointMake(x, grab.y));
        advance(0.0625);
        touch.move(CGPointMake(x + last, grab.y));
        touch.up();
    }

    std::shared_ptr<UIWindow> window = std::make_shared<UIWindow>(UIScreen::mainScreen()->bounds());
    std::shared_ptr<CardSkipRecordingDelegate> delegate = std::make_shared<CardSkipRecordingDelegate>();
    std::shared_ptr<ZUNCardSkipView> deck;
};

}  // namespace

TEST_F(CardSkipDeck, ReleaseDecidesByDistanceAndSpeedAgainstAThirdOfTheWidth750And50) {
    // Without tilt the card's axes stay the window's, so its speeds are the
    // finger's.
    struct Case {
        const char* name;
        CGFloat tx;                        // the whole drag
        CGFloat last;                      // the last move, in 1/16 s (speed = 16 × last)
        std::optional<bool> passedToLeft;  // none: it snaps back
    };
    const Case cases[] = {
        {"beyond W/3 to the right, released still", 150, 0, false},
        {"beyond W/3 to the left, released still", -150, 0, true},
        {"beyond W/3, moving back at 50", 150, -3.125, std::nullopt},
        {"beyond W/3, moving back at 40", 150, -2.5, false},
        {"beyond W/3 to the left, moving back at 60", -150, 3.75, std::nullopt},
        {"exactly W/3, released still", 125, 0, std::nullopt},
        {"short, flung on at 768", 50, 48, false},
        {"short, flung on at exactly 750", 50, 46.875, std::nullopt},
        {"short to the left, flung on at 800", -50, -50, true},
        {"short to the right, flung back at 800", 50, -50, std::nullopt},
        {"short, released slowly", 50, 10, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deck->reset();
        deck->maximumRotation = 0;
        deck->reloadFromCardAtIndex(0);
        delegate->skipped.clear();
        delegate->destroyed.clear();
        auto top = deck->cards().front();

        drag(anchor(), c.tx, c.last);

        if (c.passedToLeft) {
            EXPECT_EQ(deck->currentCardIndex(), 1);
            EXPECT_EQ(delegate->skipped, std::vector<NSInteger>{0});
            EXPECT_NE(deck->cards().front(), top);
            // Thrown off the screen to its side by the dynamics.
            advance(0.25);
            const CGFloat movedBy = top->center().x - anchor().x;
            EXPECT_EQ(movedBy < 0, *c.passedToLeft) << movedBy;
            advance(3);
            EXPECT_EQ(delegate->destroyed, std::vector<NSInteger>{0});
            EXPECT_EQ(top->superview(), nullptr);
        } else {
            EXPECT_EQ(deck->currentCardIndex(), 0);
            EXPECT_EQ(deck->cards().front(), top);
            advance(5);
            EXPECT_TRUE(delegate->skipped.empty());
            EXPECT_TRUE(delegate->destroyed.empty());
            EXPECT_NEAR(top->center().x, anchor().x, 1);
            EXPECT_NEAR(top->center().y, anchor().y, 1);
            EXPECT_TRUE(CGAffineTransformIsIdentity(top->transform()));
        }
    }
}

TEST_F(CardSkipDeck, TheDelegatesVetoSnapsTheCardBackAndItsConsentThrowsIt) {
    delegate->asksBeforeSkip = true;
    auto top = deck->cards().front();

    drag(anchor(), 150, 0);
    ASSERT_EQ(delegate->pendingHandlers.size(), 1u);
    // Waiting: no touches, the card wobbles, nothing passed yet.
    EXPECT_FALSE(deck->isUserInteractionEnabled());
    EXPECT_NE(top->layer()->animationForKey("position"), nullptr);
    EXPECT_EQ(deck->currentCardIndex(), 0);
    advance(1);
    EXPECT_TRUE(delegate->skipped.empty());

    delegate->pendingHandlers.back()(false);
    EXPECT_TRUE(deck->isUserInteractionEnabled());
    EXPECT_EQ(top->layer()->animationForKey("position"), nullptr);
    advance(5);
    EXPECT_EQ(deck->currentCardIndex(), 0);
    EXPECT_TRUE(delegate->skipped.empty());
    EXPECT_NEAR(top->center().x, anchor().x, 1);

    drag(anchor(), -150, 0);
    ASSERT_EQ(delegate->pendingHandlers.size(), 2u);
    delegate->pendingHandlers.back()(true);
    EXPECT_EQ(deck->currentCardIndex(), 1);
    EXPECT_EQ(delegate->skipped, std::vector<NSInteger>{0});
    advance(3);
    EXPECT_EQ(delegate->destroyed, std::vector<NSInteger>{0});
}

TEST_F(CardSkipDeck, ACardTiltsAboutThePointHeldTheOtherWayWhenHeldByItsLowerHalf) {
    struct Case {
        const char* name;
        CGFloat grabDy;  // from the card's middle
        bool clockwise;
    };
    const Case cases[] = {{"upper half", -100, true}, {"lower half", 100, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        deck->reset();
        deck->reloadFromCardAtIndex(0);
        auto top = deck->cards().front();
        PlatformTouchSimulator touch(window);
        const CGPoint grab = CGPointMake(anchor().x, anchor().y + c.grabDy);
        touch.down(grab);
        advance(0.125);
        touch.move(CGPointMake(grab.x + 16, grab.y));
        advance(0.125);
        touch.move(CGPointMake(grab.x + 16 + 60, grab.y));
        const double angle = std::atan2(top->transform().b, top->transform().a);
        EXPECT_NEAR(std::abs(angle), 60.0 / 125.0 * deck->maximumRotation, 1e-9);
        EXPECT_EQ(angle > 0, c.clockwise);
        // The point held when the drag began stays under the finger.
        const CGRect b = top->bounds();
        const CGPoint held =
            top->convertPoint(CGPointMake(b.size.width / 2 + 16, b.size.height / 2 + c.grabDy), nullptr);
        EXPECT_NEAR(held.x, grab.x + 16 + 60, 0.5);
        EXPECT_NEAR(held.y, grab.y, 0.5);
        touch.cancel();
    }
}

TEST_F(CardSkipDeck, AThrownCardIsDestroyedWithItsOwnIndexAfterTheNextCardTookTheTop) {
    deck->skipToLeft(true);
    EXPECT_EQ(deck->currentCardIndex(), 1);
    EXPECT_TRUE(delegate->skipped.empty());  // a skip by code is not a pass by the user
    EXPECT_EQ(deck->contentViewAtIndex(1)->tag(), 1);
    EXPECT_TRUE(delegate->destroyed.empty());
    advance(3);
    EXPECT_EQ(delegate->destroyed, std::vector<NSInteger>{0});
    EXPECT_EQ(deck->cards().size(), 4u);
    // The card that moved up stands at the anchor, full size.
    advance(1);
    EXPECT_TRUE(CGAffineTransformIsIdentity(deck->cards().front()->transform()));
}

TEST_F(CardSkipDeck, CardsBelowTheTopRestSmallerAndLowerAndTheLastHidesBehindItsNeighbour) {
    ASSERT_EQ(deck->cards().size(), 4u);
    const CGFloat H = deck->cardSize.height;
    const double expected[][2] = {{0.95, 7}, {0.9215, 13.3}, {0.9215, 13.3}};
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        const auto t = deck->cards()[k]->transform();
        EXPECT_NEAR(t.a, expected[k - 1][0], 1e-9);
        EXPECT_NEAR(t.d, expected[k - 1][0], 1e-9);
        // Scaled about the bottom edge's middle, then moved down by s × g.
        const double s = expected[k - 1][0];
        EXPECT_NEAR(t.ty, H / 2 * (1 - s) + s * expected[k - 1][1], 1e-9);
        EXPECT_NEAR(deck->cards()[k]->dimFactor(), 0.5 - 0.5 * s, 1e-12);
    }
    // Only the two top cards got content.
    EXPECT_EQ(delegate->asked, (std::vector<NSInteger>{0, 1}));
    EXPECT_TRUE(deck->cards()[0]->panGestureRecognizer()->isEnabled());
    EXPECT_FALSE(deck->cards()[1]->panGestureRecognizer()->isEnabled());
}

TEST_F(CardSkipDeck, DealingRemovingAndBringingBackKeepTheTableConsistent) {
    // A deal past the end leaves the table empty, and touches go through.
    delegate->total = 3;
    deck->reloadFromCardAtIndex(5);
    EXPECT_TRUE(deck->cards().empty());
    EXPECT_FALSE(deck->pointInside(anchor(), nullptr));

    // Removing from an index below the top empties the table, content pooled.
    delegate->total = 10;
    deck->reloadFromCardAtIndex(2);
    ASSERT_EQ(deck->cards().size(), 4u);
    delegate->destroyed.clear();
    deck->removeCardFromIndex(0);
    EXPECT_TRUE(deck->cards().empty());
    advance(0.5);
    EXPECT_EQ(deck->pooledViewCount("plain"), 2u);
    EXPECT_TRUE(delegate->destroyed.empty());

    // Bringing back onto a full table drops the deepest card.
    deck->reloadFromCardAtIndex(2);
    delegate->destroyed.clear();
    bool done = false;
    deck->bringCardBackWithCompletion([&] { done = true; });
    EXPECT_EQ(deck->currentCardIndex(), 1);
    EXPECT_EQ(deck->cards().size(), 4u);
    EXPECT_EQ(delegate->destroyed, std::vector<NSInteger>{5});
    EXPECT_EQ(deck->contentViewAtIndex(1)->tag(), 1);
    advance(2);
    EXPECT_TRUE(done);
    EXPECT_NEAR(deck->cards().front()->center().x, anchor().x, 1e-6);
    EXPECT_DOUBLE_EQ(deck->cards().front()->alpha(), 1);

    // With fewer cards than the top's index, nothing comes back, at once.
    delegate->total = 0;
    done = false;
    deck->bringCardBackWithCompletion([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(deck->currentCardIndex(), 1);
}

TEST_F(CardSkipDeck, AContentViewHandedBackUnchangedStaysAndIsNotPooled) {
    auto content = deck->contentViewAtIndex(0);
    delegate->fixedAnswer = content;
    deck->reloadCardAtIndex(0);
    EXPECT_EQ(deck->contentViewAtIndex(0), content);
    EXPECT_EQ(deck->pooledViewCount("plain"), 0u);
    // A different answer pools the old view.
    delegate->fixedAnswer = nullptr;
    delegate->fixedAnswer = std::make_shared<UIView>();
    zun_setCardSkipViewReuseIdentifier(*delegate->fixedAnswer, "other");
    deck->reloadCardAtIndex(0);
    EXPECT_EQ(deck->pooledViewCount("plain"), 1u);
    EXPECT_EQ(content->superview(), nullptr);
}

TEST_F(CardSkipDeck, TheDemonstrationFliesTwoCardsBackOntoADeckShownFromIndexTwo) {
    bool shown = false;
    deck->showFromCardAtIndex(2, [&] { shown = true; });
    EXPECT_FALSE(deck->isUserInteractionEnabled());
    EXPECT_NEAR(deck->cards()[1]->transform().a, 0.98, 1e-6);
    advance(1);
    EXPECT_TRUE(shown);
    EXPECT_NEAR(deck->cards()[1]->transform().a, 0.95, 1e-9);
    bool guided = false;
    deck->guideWithCompletion([&] { guided = true; });
    advance(3);
    EXPECT_TRUE(guided);
    EXPECT_EQ(deck->currentCardIndex(), 0);
    EXPECT_EQ(deck->contentViewAtIndex(0)->tag(), 0);
    EXPECT_TRUE(deck->isUserInteractionEnabled());
}
