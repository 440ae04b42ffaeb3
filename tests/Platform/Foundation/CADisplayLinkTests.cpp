#include <memory>
#include <vector>

#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformClock.h"
#include "PlatformTest.h"

namespace {

class CADisplayLinkTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        start_ = PlatformClock::now();
        link_ = CADisplayLink::displayLinkWithTarget(
            nullptr, [this](CADisplayLink& link) { frames_.push_back(link.timestamp() - start_); });
    }
    void TearDown() override {
        link_->invalidate();
        PlatformTest::TearDown();
    }

    double start_ = 0;
    std::shared_ptr<CADisplayLink> link_;
    std::vector<double> frames_;
};

TEST_F(CADisplayLinkTest, AdvancingOneSecondDeliversSixtyFramesOnTheGrid) {
    link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
    advance(1.0);
    ASSERT_EQ(frames_.size(), 60u);
    for (size_t i = 0; i < frames_.size(); ++i) EXPECT_NEAR(frames_[i], (i + 1) / 60.0, 1e-9) << i;
    EXPECT_DOUBLE_EQ(link_->duration(), 1.0 / 60.0);
}

TEST_F(CADisplayLinkTest, PausedLinkDeliversNoFramesAndResumesOnTheGrid) {
    link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
    link_->setPaused(true);
    advance(0.51);
    EXPECT_TRUE(frames_.empty());
    link_->setPaused(false);
    advance(0.49);
    ASSERT_EQ(frames_.size(), 30u);  // 31/60 … 60/60
    EXPECT_NEAR(frames_.front(), 31 / 60.0, 1e-9);
    EXPECT_NEAR(frames_.back(), 1.0, 1e-9);
}

TEST_F(CADisplayLinkTest, DefaultModeLinkPausesWhileTheLoopTracks) {
    link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSDefaultRunLoopMode);
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [] { advance(0.5); });
    EXPECT_TRUE(frames_.empty());

    link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    runUntilIdle();  // the missed frames collapse into one
    EXPECT_EQ(frames_.size(), 1u);
    NSRunLoop::mainRunLoop()->performInMode(UITrackingRunLoopMode, [] { advance(0.5); });
    EXPECT_EQ(frames_.size(), 31u);
}

TEST_F(CADisplayLinkTest, InvalidateStopsFramesAndReleasesTheTarget) {
    struct Target : NSObject {
        int frames = 0;
        void step(CADisplayLink&) { ++frames; }
    };
    auto target = std::make_shared<Target>();
    std::weak_ptr<Target> weak = target;
    auto link = CADisplayLink::displayLinkWithTarget(target, &Target::step);
    link->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    target.reset();
    advance(0.1);
    ASSERT_FALSE(weak.expired()) << "the link holds its target";
    EXPECT_EQ(weak.lock()->frames, 6);

    std::weak_ptr<CADisplayLink> weakLink = link;
    link->invalidate();
    link.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_TRUE(weakLink.expired()) << "the run loop lets go of an invalidated link";
    advance(0.1);
}

}  // namespace
