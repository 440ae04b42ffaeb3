#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAShapeLayer.h"
#include "Platform/UIKit/UIBezierPath.h"
#include "PlatformTest.h"
#include "Sections/Shared/VoiceIntroduction/Views/ZUNMySpaceVoiceCircleWaveView.h"

namespace {

class ZUNMySpaceVoiceCircleWaveViewTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        waves = std::make_shared<ZUNMySpaceVoiceCircleWaveView>(CGRectMake(0, 0, 120, 100));
    }
    std::vector<std::shared_ptr<CAShapeLayer>> rings() const {
        std::vector<std::shared_ptr<CAShapeLayer>> out;
        for (const auto& sublayer : waves->layer()->sublayers()) {
            if (auto ring = std::dynamic_pointer_cast<CAShapeLayer>(sublayer)) {
                out.push_back(ring);
            }
        }
        return out;
    }
    size_t ringsInFlight() const {
        size_t count = 0;
        for (const auto& ring : rings()) {
            count += !ring->isHidden() && ring->animationForKey("emit") != nullptr;
        }
        return count;
    }
    // Runs frame by frame for the given time; answers the times (from the
    // start of the run) of the frames that sent a ring.
    std::vector<double> emissionsDuring(double seconds) {
        std::vector<double> times;
        const int frames = static_cast<int>(std::lround(seconds / CADisplayLink::kFrameDuration));
        for (int i = 1; i <= frames; ++i) {
            advance(CADisplayLink::kFrameDuration);
            if (waves->timeFromLastEmit() == 0) {
                times.push_back(i * CADisplayLink::kFrameDuration);
            }
        }
        return times;
    }
    std::shared_ptr<ZUNMySpaceVoiceCircleWaveView> waves;
};

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, StartsPausedWithTheDefaultRing) {
    EXPECT_EQ(waves->beginRadius(), 20);
    EXPECT_EQ(waves->endRadius(), 50);
    EXPECT_EQ(waves->spreadSpeed(), 30);
    EXPECT_EQ(waves->strokeColor()->CGColor(), UIColor::lightGrayColor()->CGColor());
    EXPECT_DOUBLE_EQ(waves->frequency(), 0.7);
    EXPECT_DOUBLE_EQ(waves->frequencyRatio(), 0);
    EXPECT_TRUE(waves->timer()->isPaused());
    EXPECT_EQ(waves->timerTarget()->owner, waves.get());
    advance(2);
    EXPECT_TRUE(rings().empty());
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, TheRatioIsClampedBetweenTheLimits) {
    const std::pair<double, double> cases[] = {{-1, 0.7}, {0, 0.7}, {0.5, 2.1}, {1, 3.5}, {2, 3.5}};
    for (const auto& [ratio, frequency] : cases) {
        waves->setFrequencyRatio(ratio);
        EXPECT_NEAR(waves->frequency(), frequency, 1e-9) << ratio;
        EXPECT_NEAR(waves->frequencyRatio(), std::clamp(ratio, 0.0, 1.0), 1e-9) << ratio;
    }
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, ARingGrowsFromTheInnerToTheOuterCircleAndFades) {
    waves->beginAnimation();
    const auto all = rings();
    ASSERT_EQ(all.size(), 1u);
    const auto& ring = all.front();
    EXPECT_FALSE(ring->isHidden());
    EXPECT_EQ(ring->frame(), waves->layer()->bounds());
    EXPECT_EQ(ring->strokeColor(), UIColor::lightGrayColor()->CGColor());
    EXPECT_EQ(ring->fillColor(), UIColor::clearColor()->CGColor());
    const auto inner = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(40, 30, 40, 40))->CGPath();
    const auto outer = UIBezierPath::bezierPathWithOvalInRect(CGRectMake(10, 0, 100, 100))->CGPath();
    EXPECT_EQ(ring->path(), std::optional<CGPath>(outer));
    EXPECT_EQ(ring->opacity(), 0);
    auto grow = std::dynamic_pointer_cast<CABasicAnimation>(ring->animationForKey("emit"));
    auto fade = std::dynamic_pointer_cast<CABasicAnimation>(ring->animationForKey("emit-opacity"));
    ASSERT_NE(grow, nullptr);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(grow->keyPath, "path");
    EXPECT_EQ(grow->fromValue, PlatformAnimationValue(inner));
    EXPECT_EQ(grow->toValue, PlatformAnimationValue(outer));
    EXPECT_DOUBLE_EQ(grow->duration, 1.0);
    EXPECT_EQ(fade->fromValue.doubleValue(), 1);
    EXPECT_EQ(fade->toValue.doubleValue(), 0);
    EXPECT_DOUBLE_EQ(fade->duration, 1.0);

    // A slower spread lives longer.
    waves->setSpreadSpeed(15);
    waves->beginAnimation();
    auto slow = rings();
    ASSERT_EQ(slow.size(), 1u);
    EXPECT_DOUBLE_EQ(slow.front()->animationForKey("emit")->duration, 2.0);
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, RingsStartAtTheRateCountedInFrames) {
    struct Case {
        double ratio;
        double interval;  // seconds between rings, a whole number of frames
    };
    // 1 / 0.7 = 1.43 s: the 86th frame passes it; 1 / 3.5 = 0.286 s: the 18th.
    for (const Case c : {Case{0, 86.0 / 60}, Case{1, 18.0 / 60}}) {
        SCOPED_TRACE(c.ratio);
        waves->setFrequencyRatio(c.ratio);
        waves->beginAnimation();
        const auto times = emissionsDuring(5);
        ASSERT_GE(times.size(), 3u);
        EXPECT_NEAR(times[0], c.interval, 1e-6);
        for (size_t i = 1; i < times.size(); ++i) {
            EXPECT_NEAR(times[i] - times[i - 1], c.interval, 1e-6);
        }
        waves->endAnimation();
        advance(2);
    }
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, ANewRateTakesEffectOnTheNextFrame) {
    waves->beginAnimation();
    advance(0.5);
    waves->setFrequencyRatio(1);  // 0.5 s counted is already past 0.286 s
    const auto times = emissionsDuring(0.1);
    ASSERT_FALSE(times.empty());
    EXPECT_NEAR(times.front(), 1.0 / 60, 1e-9);
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, RingsAreRecycledThroughThePool) {
    waves->setFrequencyRatio(1);
    waves->beginAnimation();
    advance(3);
    const auto early = rings();
    // A ring lives 1 s and at most 3.5 start a second.
    EXPECT_LE(early.size(), 5u);
    EXPECT_EQ(waves->layerPool().size() + ringsInFlight(), early.size());
    advance(10);
    const auto late = rings();
    EXPECT_EQ(std::set(late.begin(), late.end()), std::set(early.begin(), early.end()));
    for (const auto& ring : waves->layerPool()) {
        EXPECT_TRUE(ring->isHidden());
        EXPECT_TRUE(ring->animationKeys().empty());
    }
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, BeginningAgainTakesEveryRingBackAndSendsOneFresh) {
    waves->setFrequencyRatio(1);
    waves->beginAnimation();
    advance(0.7);
    ASSERT_GE(ringsInFlight(), 2u);
    const size_t before = rings().size();

    waves->beginAnimation();
    EXPECT_EQ(ringsInFlight(), 1u);
    EXPECT_EQ(rings().size(), before);  // the fresh one came from the pool
    EXPECT_EQ(waves->layerPool().size(), before - 1);
    for (const auto& ring : waves->layerPool()) {
        EXPECT_TRUE(ring->isHidden());
        EXPECT_TRUE(ring->animationKeys().empty());
    }
    // The stop reports of the removed animations hand the same rings back:
    // each is held once.
    advance(0.05);
    EXPECT_EQ(waves->layerPool().size() + ringsInFlight(), rings().size());
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, EndingLetsRingsOutFinishAndSendsNoMore) {
    waves->setFrequencyRatio(1);
    waves->beginAnimation();
    advance(0.7);
    const size_t out = ringsInFlight();
    ASSERT_GE(out, 2u);
    waves->endAnimation();
    EXPECT_TRUE(waves->timer()->isPaused());
    advance(0.2);
    EXPECT_GE(ringsInFlight(), 1u);  // still growing
    advance(1);
    EXPECT_EQ(ringsInFlight(), 0u);
    EXPECT_EQ(waves->layerPool().size(), rings().size());
    EXPECT_EQ(rings().size(), out);
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, ANewColourReachesRingsOutAndLater) {
    waves->beginAnimation();
    auto red = UIColor::redColor();
    waves->setStrokeColor(red);
    ASSERT_EQ(rings().size(), 1u);
    EXPECT_EQ(rings().front()->strokeColor(), red->CGColor());
    waves->setFrequencyRatio(1);
    advance(0.5);
    for (const auto& ring : rings()) {
        EXPECT_EQ(ring->strokeColor(), red->CGColor());
    }
}

TEST_F(ZUNMySpaceVoiceCircleWaveViewTest, TheDisplayLinkDoesNotKeepTheViewAlive) {
    waves->setFrequencyRatio(1);
    waves->beginAnimation();
    advance(0.5);
    std::weak_ptr<ZUNMySpaceVoiceCircleWaveView> weak = waves;
    auto target = waves->timerTarget();
    waves.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(target->owner, nullptr);
    advance(2);  // no frame reaches the view that is gone
}

}  // namespace
