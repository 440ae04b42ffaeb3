/*
 * Checks a burst of sparks at three levels: the timing maths, the view that draws it, and the
 * player that places such a view around a target. The maths tests run without a GL context, while
 * the rest share a fixture that stops early when OpenGL ES is unavailable. View tests start a
 * play, move the simulated clock with advance(), then look at the view's clock, the list of
 * playing views or the pixels read back. Player tests call runUntilIdle() between play() and
 * advance(), because play() only queues the insertion of the view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "ControlsWindowTest.h"
#include "General/Controls/UIView+ZUNDelightfulEffect.h"
#include "General/Controls/ZUNExplosionBorderPlayer.h"
#include "General/Controls/ZUNExplosionBorderShader.h"
#include "General/Controls/ZUNExplosionBorderView.h"
#include "General/Controls/ZUNExplosionBorderViewDisplayLink.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/OpenGLES/PlatformGLContext.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIApplication.h"
#include "TestRequirements.h"

namespace {

using Shader = ZUNExplosionBorderShader;

// The normalised time u of a moment of the effect (1.85 s long).
float explosionU(double seconds) {
    return static_cast<float>(seconds / 1.85);
}

// The smallest and largest radius a stage-2 spark can have at u, over the
// ranges its start and end radii and end time are drawn from.
std::pair<float, float> stageTwoEnvelope(float u) {
    // Starting from infinity and minus infinity lets the first sample replace both. They stay as
    // they are if no sample counts.
    float low = std::numeric_limits<float>::infinity(), high = -low;
    const float t2 = 0.26f, t4 = 1.5f;
    // Eleven steps per range include both ends. For a fixed t3 the radius is a weighted mix of d2
    // and d3, so its extremes lie at those ends and the grid does not miss them.
    for (int i = 0; i <= 10; ++i) {
        for (int j = 0; j <= 10; ++j) {
            for (int k = 0; k <= 10; ++k) {
                const float d2 = 0.2f + 0.02f * i, d3 = 0.85f + 0.02f * j, t3 = 0.9f + 0.01f * k;
                // A spark is hidden from its own t3 on, so an end time at or before u adds
                // nothing. Once u is past 1, the whole grid drops out.
                if (u >= t3) continue;
                // The radius is a parabola ea*u*u + eb*u + ec through (t2, d2) and (t3, d3) with
                // its turning point at t4. As t4 (1.5) lies beyond the largest t3, the ring
                // spreads ever more slowly but never turns back. With d2 0.2, d3 0.85 and t3 0.9,
                // ea is about -0.552, eb 1.656 and ec -0.193, which gives radius 0.54 at u 0.54.
                const float ea = (d3 - d2) / ((t3 * t3 - t2 * t2) - 2 * t4 * (t3 - t2));
                const float eb = -2 * ea * t4, ec = d2 - ea * t2 * t2 - eb * t2;
                const float d = ea * u * u + eb * u + ec;
                low = std::min(low, d);
                high = std::max(high, d);
            }
        }
    }
    return {low, high};
}

TEST(ZUNExplosionBorderTimeline, WhereAndWhenSparksShowOverTheEffect) {
    // Each row: a moment, a kind of spark, and the radii (half widths) every
    // spark of that kind lies within then (lo > hi: none is shown). Checked
    // over a grid of sizes and seeds.
    struct Row {
        double seconds;
        float stage;
        float lo, hi;
    };
    // Any pair with lo above hi marks a row where nothing may show. The values themselves are not
    // compared with a radius.
    const float none = 2, gone = -2;
    const std::vector<Row> rows = {
        {0.0, 1, 0.15f, 0.35f},  // stage 1 starts at 15 % … 35 % of the half width
        {0.3, 1, 0.0f, 0.35f},   // … and flies inward
        {0.0, 2, none, gone},    // no ring yet
        {0.47, 2, none, gone},   // u 0.254: still none
        {0.49, 2, 0.2f, 0.42f},  // u 0.265: the ring appears at 20 % … 40 %
        {0.95, 1, none, gone},   // u 0.51: every stage-1 spark has arrived
        {1.2, 2, 0.6f, 0.95f},   // spreading
        {1.85, 2, none, gone},   // u 1: over
        {1.0, 0, none, gone},    // stage 0 never shows
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.seconds << " s, stage " << row.stage);
        const float u = explosionU(row.seconds);
        // high starts at -1, the value radius() gives for a hidden spark. If every sample is
        // skipped it is still -1, which is what the rows without sparks test for.
        float low = std::numeric_limits<float>::infinity(), high = -1;
        for (int i = 0; i <= 20; ++i) {
            for (int j = 0; j <= 20; ++j) {
                // size covers 0 to 1 with both ends, but seed1 stops at 0.998 because seeds are
                // drawn from a range that excludes 1.
                const float size = 0.05f * i, seed1 = 0.0499f * j;
                const float r = Shader::radius(size, seed1, row.stage, u);
                if (r < -0.5f) continue;
                low = std::min(low, r);
                high = std::max(high, r);
                // The point size is in pixels and depends on size alone for a visible spark: 5 at
                // size 0, 25 at size 1. That maximum is what kSparkReach is built on.
                EXPECT_EQ(Shader::pointSize(r, size), size * 20 + 5);
            }
        }
        if (row.lo > row.hi) {
            EXPECT_EQ(high, -1) << "a spark shows";
        } else {
            // The small margin absorbs float rounding at the exact ends of a range, such as 0.15
            // at time 0.
            EXPECT_GE(low, row.lo - 1e-4f);
            EXPECT_LE(high, row.hi + 1e-4f);
        }
    }
    // The ring ends at 85 % … 105 % at t3 (0.9 … 1.0, the same for every spark).
    const float t3 = 0.9f + 0.1f * Shader::rand(0.26f, 0.26f);
    EXPECT_GE(t3, 0.9f);
    EXPECT_LT(t3, 1.0f);
    for (int j = 0; j <= 20; ++j) {
        // Sampled just before the end, where the radius has practically reached d3. At t3 itself
        // the spark must already be hidden, so the end time is excluded from its life.
        const float r = Shader::radius(0.5f, 0.0499f * j, 2, t3 - 1e-5f);
        EXPECT_GE(r, 0.85f - 1e-3f);
        EXPECT_LE(r, 1.05f);
        EXPECT_EQ(Shader::radius(0.5f, 0.0499f * j, 2, t3), -1);
    }
    // Fading: opaque until u 0.2 (0.37 s), half at u 0.55, gone at u 0.9 (1.665 s).
    const std::vector<std::pair<double, float>> fades = {{0, 1}, {0.37, 1}, {1.0175, 0.5f}, {1.665, 0}};
    for (const auto& [seconds, alpha] : fades) EXPECT_NEAR(Shader::alpha(explosionU(seconds)), alpha, 1e-4) << seconds;
    EXPECT_LT(Shader::alpha(explosionU(1.8)), 0);
}

// The lower bound is excluded and the upper one included, the reverse of the usual random range.
// Spark sizes rely on this: they must be above 0 and may be 1.
TEST(ZUNExplosionBorderTimeline, RandomFloatsLieInTheHalfOpenRangeOnAGrid) {
    for (int i = 0; i < 1000; ++i) {
        const float value = ZUNExplosionBorderView::randomFloatBetween(0, 1);
        EXPECT_GT(value, 0);
        EXPECT_LE(value, 1);
        // Values are multiples of 1/100000. Float rounding near 1 shifts the scaled value by less
        // than 0.01, so 0.05 accepts it while still rejecting values that lie between grid steps.
        EXPECT_NEAR(value * 100000, std::round(value * 100000), 0.05);
    }
    const float shifted = ZUNExplosionBorderView::randomFloatBetween(2, 4);
    EXPECT_GT(shifted, 2);
    EXPECT_LE(shifted, 4);
}

// A lit pixel: its offset from the view's centre in points.
struct LitPixel {
    double dx, dy;
    std::uint8_t r, g, b, a;
};

class ZUNExplosionBorderViewTest : public ControlsWindowTest {
protected:
    void SetUp() override {
        ControlsWindowTest::SetUp();
        // Returning here ends only this SetUp, not that of a derived fixture, which therefore has
        // to test IsSkipped() itself.
        if (!requireCapability(ZUNExplosionBorderPlayer::isAvailable(),
                               "OpenGL ES (" + ZUNExplosionBorderPlayer::unavailableReason() + ")")) {
            return;
        }
        // The effect's clock stands still while the application is not active, so without this
        // call advance() would not move a play.
        UIApplication::sharedApplication()->simulateBecomeActive();
    }

    // A function that returns a value cannot use ASSERT, so a failed creation is recorded here and
    // null is still returned. Callers repeat the check with ASSERT_NE before using the view.
    std::shared_ptr<ZUNExplosionBorderView> makeView(CGRect frame) {
        std::string error;
        auto view = ZUNExplosionBorderView::initWithFrame(frame, PlatformGLContext::create(1, 1, &error), &error);
        EXPECT_NE(view, nullptr) << error;
        return view;
    }

    static std::vector<LitPixel> litPixels(ZUNExplosionBorderView& view) {
        const auto pixels = view.readPixels();
        const int w = view.drawableWidth(), h = view.drawableHeight();
        // The loops below index four bytes for each of w * h pixels, so this size is what keeps
        // them inside the buffer.
        EXPECT_EQ(pixels.size(), static_cast<size_t>(w) * h * 4);
        const double scale = view.contentScaleFactor();
        std::vector<LitPixel> lit;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const auto* p = &pixels[(static_cast<size_t>(y) * w + x) * 4];
                if (p[3] == 0) continue;
                // The added half moves from a pixel's corner to its middle. In a drawable 120
                // pixels wide at scale 2, column 0 gives (0.5 - 60) / 2 = -29.75 points and column
                // 119 gives +29.75, so offsets are symmetric about the centre.
                lit.push_back({(x + 0.5 - w / 2.0) / scale, (h / 2.0 - y - 0.5) / scale, p[0], p[1], p[2], p[3]});
            }
        }
        return lit;
    }

    // Steps the display link's ticks (1/60 s each) until the clock reaches seconds.
    void advanceTo(double& now, double seconds) {
        advance(seconds - now);
        now = seconds;
    }
};

// The largest point a spark can be (25 pixels) reaches this far past its centre, in points.
constexpr double kSparkReach = 12.5 / 2 + 1;

TEST_F(ZUNExplosionBorderViewTest, SetUpGivesTheDefaultsAndATransparentFrameBeforePlay) {
    auto view = makeView(CGRectMake(0, 0, 60, 40));
    ASSERT_NE(view, nullptr);
    const auto& e = view->emitter;
    EXPECT_FLOAT_EQ(e.timeMax, 1.85f);
    EXPECT_EQ(e.num1, 28u);
    EXPECT_EQ(e.num2, 128u);
    const std::vector<std::pair<float, float>> radiiAndTimes = {{e.d1, 0.15f}, {e.d2, 0.2f},  {e.d3, 0.85f},
                                                                {e.t1, 0.15f}, {e.t2, 0.26f}, {e.t3, 0.9f}};
    for (const auto& [value, expected] : radiiAndTimes) EXPECT_FLOAT_EQ(value, expected);
    CGFloat r = 0, g = 0, b = 0, a = 0;
    view->lightColor()->getRed(&r, &g, &b, &a);
    EXPECT_NEAR(r * 255, 0x44, 1e-3);
    EXPECT_NEAR(g * 255, 0x7A, 1e-3);
    EXPECT_NEAR(b * 255, 0xD2, 1e-3);
    EXPECT_EQ(a, 1);
    view->deltaLightColor()->getRed(&r, &g, &b, &a);
    EXPECT_NEAR(b * 255, 0xF0, 1e-3);
    // Before the first play the clock is infinite rather than 0, so an idle view differs from one
    // that has just started, whose clock reads 0.
    EXPECT_TRUE(std::isinf(view->timeCurrent));
    EXPECT_FALSE(view->isUserInteractionEnabled());
    EXPECT_FALSE(view->layer()->isOpaque());
    EXPECT_EQ(view->contentScaleFactor(), 2.0);
    EXPECT_NE(view->emitterShader, nullptr);
    EXPECT_NE(view->frameBuffer, 0u);
    EXPECT_NE(view->texture, 0u) << "the bundle's spark image";
    // Creating a view does not register it for ticks; play() does.
    EXPECT_TRUE(ZUNExplosionBorderViewDisplayLink::explosionBorderViews().empty());

    // Colours take red, green and blue; the alpha is ignored.
    view->setLightColor(UIColor::colorWithRed(1, 0.5, 0, 0.2));
    EXPECT_FLOAT_EQ(view->emitter.color[1], 0.5f);
    view->lightColor()->getRed(&r, &g, &b, &a);
    EXPECT_EQ(a, 1);

    view->display();
    // 60 by 40 points at scale 2.
    EXPECT_EQ(view->drawableWidth(), 120);
    EXPECT_EQ(view->drawableHeight(), 80);
    EXPECT_TRUE(litPixels(*view).empty());
}

TEST_F(ZUNExplosionBorderViewTest, PlayMakesFreshSparksInTheirStages) {
    auto view = makeView(CGRectMake(0, 0, 100, 100));
    ASSERT_NE(view, nullptr);
    view->play();
    // This has to be a copy, because the second play() overwrites the emitter's sparks and the two
    // sets are compared at the end.
    const auto first = view->emitter.particles;
    int counts[3] = {0, 0, 0};
    for (size_t i = 0; i < first.size(); ++i) {
        const auto& p = first[i];
        // The stage follows from the index: 0 to 27 are the 28 inward sparks, 28 to 155 the 128
        // ring sparks (28 + 128 = 156), and the remaining 204 of the 360 keep stage 0, which is
        // not drawn.
        EXPECT_EQ(p.stage, i < 28 ? 1 : i < 156 ? 2 : 0) << i;
        counts[static_cast<int>(p.stage)]++;
        const double degrees = p.theta * 180 / M_PI;
        // Angles are whole degrees stored as radians. The tolerance covers the conversion back.
        EXPECT_NEAR(degrees, std::round(degrees), 1e-3);
        EXPECT_LT(degrees, 360);
        EXPECT_GT(p.size, 0);
        EXPECT_LE(p.size, 1);
        EXPECT_GE(p.seed1, 0);
        EXPECT_LT(p.seed1, 1);
    }
    EXPECT_EQ(counts[0], 204);
    EXPECT_EQ(counts[1], 28);
    EXPECT_EQ(counts[2], 128);
    // Playing again (still playing) restarts with new sparks, registered once.
    advance(0.5);
    // Shows the clock had really moved, so the 0 after the second play() is a restart and not a
    // leftover.
    EXPECT_GT(view->timeCurrent, 0.4f);
    view->play();
    EXPECT_EQ(view->timeCurrent, 0);
    // Comparing sizeof(first) bytes covers the sparks only while the container stores them inline,
    // as an array does. With a vector it would measure the handle instead.
    EXPECT_NE(std::memcmp(first.data(), view->emitter.particles.data(), sizeof(first)), 0);
    EXPECT_EQ(ZUNExplosionBorderViewDisplayLink::explosionBorderViews().size(), 1u);
}

TEST_F(ZUNExplosionBorderViewTest, AFrameShowsTheInwardSparksThenTheRingWhereTheyBelong) {
    auto view = makeView(CGRectMake(0, 0, 100, 100));
    ASSERT_NE(view, nullptr);
    window->addSubview(view);
    view->play();
    double now = 0;

    // u 0.16: only stage-1 sparks, within 35 % of the half width (50 points).
    advanceTo(now, 0.3);
    auto lit = litPixels(*view);
    ASSERT_FALSE(lit.empty());
    // The bound is 17.5 + 7.25 = 24.75 points. The ring cannot interfere, as it first appears at u
    // 0.26, about 0.48 s. ASSERT stops at the first stray pixel instead of reporting thousands.
    for (const auto& p : lit) ASSERT_LE(std::hypot(p.dx, p.dy), 0.35 * 50 + kSparkReach) << p.dx << ", " << p.dy;

    // u 0.54: the ring alone, between the radii the stage-2 maths allows; all
    // round the centre; tinted toward blue; fading (alpha below full).
    advanceTo(now, 1.0);
    ASSERT_NEAR(view->timeCurrent, 1.0, 1e-4);
    // At u 0.54 the envelope is about 0.51 to 0.74. With a half width of 50 points and the spark's
    // reach on both sides, lit pixels must lie roughly 18 to 44 points from the centre.
    const auto [low, high] = stageTwoEnvelope(view->timeCurrent / 1.85f);
    lit = litPixels(*view);
    ASSERT_FALSE(lit.empty());
    bool quadrants[4] = {false, false, false, false};
    std::uint8_t brightest = 0;
    for (const auto& p : lit) {
        const double distance = std::hypot(p.dx, p.dy);
        ASSERT_GE(distance, low * 50 - kSparkReach) << p.dx << ", " << p.dy;
        ASSERT_LE(distance, high * 50 + kSparkReach) << p.dx << ", " << p.dy;
        // Builds an index from two signs: a negative dx adds 1 and a negative dy adds 2, so an
        // offset of (-3, -4) marks quadrant 3.
        quadrants[(p.dx >= 0 ? 0 : 1) + (p.dy >= 0 ? 0 : 2)] = true;
        EXPECT_GE(p.b, p.r);
        brightest = std::max(brightest, p.a);
    }
    EXPECT_TRUE(quadrants[0] && quadrants[1] && quadrants[2] && quadrants[3]);
    EXPECT_LT(brightest, 255);

    // u 0.92: faded out, nothing drawn though the effect still runs.
    advanceTo(now, 1.7);
    // Fading out and ending are separate: alpha reaches 0 at 1.665 s, but the view stays
    // registered until its clock passes 1.85 s.
    EXPECT_FALSE(ZUNExplosionBorderViewDisplayLink::explosionBorderViews().empty());
    EXPECT_TRUE(litPixels(*view).empty());
}

// Radii count in half widths on both axes, here 100 points, although the view reaches only 50
// points up and down.
TEST_F(ZUNExplosionBorderViewTest, AViewTwiceAsWideAsHighShowsRoundBursts) {
    auto view = makeView(CGRectMake(0, 0, 200, 100));
    ASSERT_NE(view, nullptr);
    view->play();
    advance(0.6);  // u 0.32: the ring at 20 … 52 % of the half width (100 points)
    const auto [low, high] = stageTwoEnvelope(view->timeCurrent / 1.85f);
    const auto lit = litPixels(*view);
    ASSERT_FALSE(lit.empty());
    double widest = 0, tallest = 0;
    for (const auto& p : lit) {
        ASSERT_LE(std::hypot(p.dx, p.dy), high * 100 + kSparkReach) << p.dx << ", " << p.dy;
        widest = std::max(widest, std::fabs(p.dx));
        tallest = std::max(tallest, std::fabs(p.dy));
    }
    // Unscaled, the ring would reach only half as far up as sideways.
    EXPECT_GT(tallest, 0.8 * widest);
    // low is about 0.28 at this moment, so some spark must light a pixel more than 28 points above
    // or below the centre.
    EXPECT_GT(tallest, low * 100);
}

TEST_F(ZUNExplosionBorderViewTest, TheEffectEndsOnTheFirstTickPast185SecondsAndCompletesOnce) {
    auto view = makeView(CGRectMake(0, 0, 50, 50));
    ASSERT_NE(view, nullptr);
    int completions = 0;
    view->completedBlock = [&] { ++completions; };
    view->play();
    const auto link = ZUNExplosionBorderViewDisplayLink::displayLink();
    EXPECT_FALSE(link->isPaused());
    // The extra microsecond makes sure rounding does not leave the first tick just outside the
    // step.
    advance(1.0 / 60 + 1e-6);
    EXPECT_NEAR(view->timeCurrent, 1.0 / 60, 1e-6);  // one nominal frame a tick
    // The total is now 1.84 s, which holds 110 whole ticks (1.833 s), one short of the limit.
    advance(1.84 - 1.0 / 60);
    EXPECT_EQ(completions, 0);
    EXPECT_LE(view->timeCurrent, 1.85f);
    advance(0.04);
    EXPECT_EQ(completions, 1);
    EXPECT_GT(view->timeCurrent, 1.85f);
    // Tick 111 falls on 1.85 s itself, so float rounding decides whether it or tick 112 (1.867 s)
    // is the first one past the limit. A bound of one and a half ticks admits both and rejects
    // tick 113.
    EXPECT_LT(view->timeCurrent, 1.85f + 1.5f / 60);
    EXPECT_TRUE(ZUNExplosionBorderViewDisplayLink::explosionBorderViews().empty());
    EXPECT_TRUE(link->isPaused());
    // With the link paused and the view unregistered, more time must not run the block again.
    advance(1.0);
    EXPECT_EQ(completions, 1);

    // A finished view plays again from the start.
    view->play();
    EXPECT_EQ(view->timeCurrent, 0);
    advance(2.0);
    EXPECT_EQ(completions, 2);
}

TEST_F(ZUNExplosionBorderViewTest, NothingAdvancesWhileTheApplicationIsNotActive) {
    auto view = makeView(CGRectMake(0, 0, 50, 50));
    ASSERT_NE(view, nullptr);
    view->play();
    advance(0.5);
    const float before = view->timeCurrent;
    UIApplication::sharedApplication()->simulateEnterBackground();
    advance(3.0);
    // Exact equality is intended: not a single tick may reach the view in the background. It also
    // stays registered, so the play is held and not cancelled.
    EXPECT_EQ(view->timeCurrent, before);
    EXPECT_EQ(ZUNExplosionBorderViewDisplayLink::explosionBorderViews().size(), 1u);
    UIApplication::sharedApplication()->simulateEnterForeground();
    advance(0.5);
    // The play goes on from where it stopped, without catching up the three seconds spent in the
    // background. Two ticks of tolerance cover the edges of the pause.
    EXPECT_NEAR(view->timeCurrent, before + 0.5, 2.0 / 60);
}

// Both views hang on one shared link but keep their own clocks. After two seconds the first has
// passed 1.85 s while the second stands at 1.0, so the link must keep running until the second
// ends too.
TEST_F(ZUNExplosionBorderViewTest, TwoViewsPlayIndependentlyAndTheLinkPausesAfterTheLast) {
    auto first = makeView(CGRectMake(0, 0, 50, 50));
    auto second = makeView(CGRectMake(0, 0, 50, 50));
    ASSERT_TRUE(first && second);
    bool firstDone = false, secondDone = false;
    first->completedBlock = [&] { firstDone = true; };
    second->completedBlock = [&] { secondDone = true; };
    first->play();
    advance(1.0);
    second->play();
    advance(1.0);
    EXPECT_TRUE(firstDone);
    EXPECT_FALSE(secondDone);
    EXPECT_NEAR(second->timeCurrent, 1.0, 2.0 / 60);
    EXPECT_FALSE(ZUNExplosionBorderViewDisplayLink::displayLink()->isPaused());
    advance(1.0);
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(ZUNExplosionBorderViewDisplayLink::displayLink()->isPaused());
}

class ZUNExplosionBorderPlayerTest : public ZUNExplosionBorderViewTest {
protected:
    void SetUp() override {
        ZUNExplosionBorderViewTest::SetUp();
        // The base SetUp may have skipped the test, and its return does not stop this function.
        if (IsSkipped()) return;
        container = std::make_shared<UIView>(CGRectMake(10, 20, 300, 300));
        window->addSubview(container);
        below = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
        container->addSubview(below);
        row = std::make_shared<UIView>(CGRectMake(0, 100, 300, 80));
        container->addSubview(row);
        // In the container's coordinates the target sits at (40, 120), and in the window's at (50,
        // 140). The expected frames in the tests follow from these two origins.
        target = std::make_shared<UIView>(CGRectMake(40, 20, 60, 40));
        row->addSubview(target);
    }
    // Looks at direct subviews only and returns the first match, or null if there is none. That
    // makes it usable both to find the view and to show it has gone.
    std::shared_ptr<ZUNExplosionBorderView> borderIn(const std::shared_ptr<UIView>& view) const {
        for (const auto& subview : view->subviews()) {
            if (auto border = std::dynamic_pointer_cast<ZUNExplosionBorderView>(subview)) return border;
        }
        return nullptr;
    }
    std::shared_ptr<UIView> container, below, row, target;
};

TEST_F(ZUNExplosionBorderPlayerTest, PlacesTheViewAroundAndBelowTheTargetAndRemovesItAtTheEnd) {
    auto player = ZUNExplosionBorderPlayer::initWithView(target);
    ASSERT_NE(player, nullptr);
    player->setContainerView(container);
    player->tintColor = UIColor::colorWithRed(1, 0, 0, 1);
    player->decoratorColor = UIColor::colorWithRed(0, 1, 0, 1);
    std::vector<std::string> steps;
    // Records the state at the very moment of completion: the border view is already out of the
    // container, but the target's touches are still off. They come back only after the block has
    // run.
    player->completionBlock = [&] {
        steps.push_back(borderIn(container) ? "completion with the view" : "completion");
        steps.push_back(target->isUserInteractionEnabled() ? "enabled" : "disabled");
    };
    std::weak_ptr<ZUNExplosionBorderPlayer> weakPlayer = player;
    ASSERT_TRUE(player->play());
    // Gives up the test's only strong reference, so from here on the player has to be kept alive
    // by its own play.
    player.reset();
    EXPECT_EQ(borderIn(container), nullptr);  // queued on the main queue
    runUntilIdle();

    auto border = borderIn(container);
    ASSERT_NE(border, nullptr);
    EXPECT_NE(weakPlayer.lock(), nullptr);  // held until the effect ends
    // The target's bounds grown by 50 on every side, in the container's coordinates.
    EXPECT_EQ(border->frame(), CGRectMake(-10, 70, 160, 140));
    // Directly below the container's subview that holds the target.
    const auto& subviews = container->subviews();
    ASSERT_EQ(subviews.size(), 3u);
    EXPECT_EQ(subviews[0], below);
    EXPECT_EQ(subviews[1], border);
    EXPECT_EQ(subviews[2], row);
    EXPECT_FLOAT_EQ(border->emitter.color[0], 1);
    EXPECT_FLOAT_EQ(border->emitter.deltaColor[1], 1);
    EXPECT_FALSE(target->isUserInteractionEnabled());

    std::weak_ptr<ZUNExplosionBorderView> weakBorder = border;
    // The test's own reference must go first, or the weak pointer could not show that the view is
    // released at the end.
    border.reset();
    advance(2.0);
    EXPECT_EQ(steps, (std::vector<std::string>{"completion", "disabled"}));
    EXPECT_EQ(borderIn(container), nullptr);
    EXPECT_TRUE(target->isUserInteractionEnabled());
    EXPECT_EQ(weakBorder.lock(), nullptr);
    EXPECT_EQ(weakPlayer.lock(), nullptr);
}

TEST_F(ZUNExplosionBorderPlayerTest, SettingsThatChangeThePlay) {
    // A target whose touches were already off stays off.
    target->setUserInteractionEnabled(false);
    auto player = ZUNExplosionBorderPlayer::initWithView(target);
    player->setContainerView(row);
    // An explicit rectangle is read in the target's coordinates and used without the 50-point
    // margin: (0, 0, 20, 10) becomes (40, 20, 20, 10) in the row.
    player->targetRect = CGRectMake(0, 0, 20, 10);
    ASSERT_TRUE(player->play());
    runUntilIdle();
    auto border = borderIn(row);
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->frame(), CGRectMake(40, 20, 20, 10));
    EXPECT_EQ(row->subviews().front(), border);
    advance(2.0);
    // The player puts back the state it found instead of switching touches on.
    EXPECT_FALSE(target->isUserInteractionEnabled());

    // Touches left on; the default container is the application delegate's window.
    struct Delegate : UIApplicationDelegate {
        std::shared_ptr<UIWindow> shown;
        std::shared_ptr<UIWindow> window() const override { return shown; }
    };
    auto delegate = std::make_shared<Delegate>();
    delegate->shown = window;
    UIApplication::sharedApplication()->setDelegate(delegate);
    target->setUserInteractionEnabled(true);
    player = ZUNExplosionBorderPlayer::initWithView(target);
    player->disableViewWhenPlaying = false;
    ASSERT_TRUE(player->play());
    runUntilIdle();
    border = borderIn(window);
    ASSERT_NE(border, nullptr);
    // Same margin as before, now from the target's window origin (50, 140).
    EXPECT_EQ(border->frame(), CGRectMake(0, 90, 160, 140));
    EXPECT_TRUE(target->isUserInteractionEnabled());
    EXPECT_EQ(window->subviews().back(), container);  // below the branch holding the target
    advance(2.0);
    EXPECT_EQ(borderIn(window), nullptr);
    // The application object is shared between tests, so this test's delegate is taken off again.
    UIApplication::sharedApplication()->setDelegate(nullptr);
}

TEST_F(ZUNExplosionBorderPlayerTest, TwoQuickPlaysMakeTwoViewsAndAGoneTargetPlaysNothing) {
    int completions = 0;
    for (int i = 0; i < 2; ++i) {
        auto player = ZUNExplosionBorderPlayer::initWithView(target);
        player->setContainerView(container);
        player->completionBlock = [&] { ++completions; };
        // Two plays happen per pass, one through the helper function and one through the player,
        // so two passes queue four views. Only the explicit players carry a completion block,
        // hence two completions.
        ASSERT_TRUE(zun_playExplosionBorderInView(target, container) && player->play());
    }
    runUntilIdle();
    EXPECT_EQ(container->subviews().size(), 2u + 4u);
    advance(2.0);
    EXPECT_EQ(container->subviews().size(), 2u);
    EXPECT_EQ(completions, 2);

    // Gone before the queued work runs: nothing is added.
    auto player = ZUNExplosionBorderPlayer::initWithView(target);
    player->setContainerView(container);
    ASSERT_TRUE(player->play());
    // The row holds the target as its subview, so it has to leave the container and both fixture
    // references have to be dropped before the target is really destroyed.
    row->removeFromSuperview();
    target.reset();
    row.reset();
    runUntilIdle();
    EXPECT_EQ(container->subviews().size(), 1u);
    // With its target gone, play() refuses at once and sets no error. In the case below play()
    // still returns true, and the error appears only after the queued work has run.
    EXPECT_FALSE(player->play());
    EXPECT_TRUE(player->lastError().empty());

    // No container and no window: the play is reported, nothing happens.
    auto lone = std::make_shared<UIView>(CGRectMake(0, 0, 10, 10));
    player = ZUNExplosionBorderPlayer::initWithView(lone);
    ASSERT_TRUE(player->play());
    runUntilIdle();
    EXPECT_FALSE(player->lastError().empty());
}

}  // namespace
