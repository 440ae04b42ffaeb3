#include "Support/AnimatedImage/AnimatedImageView.h"

#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/AnimatedImage/AnimatedImage.h"

AnimatedImageView::AnimatedImageView() = default;

AnimatedImageView::AnimatedImageView(CGRect frame) : UIImageView(frame) {}

AnimatedImageView::~AnimatedImageView() {
    if (link_) link_->invalidate();
}

void AnimatedImageView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    stopAnimating();
    stoppedByCaller_ = false;
    UIImageView::setImage(std::move(image));
    loopsDone_ = 0;
    elapsed_ = 0;
    showFrame(0);
    if (window()) startAnimating();
}

NSUInteger AnimatedImageView::animatedFrameCount() const {
    const auto& shown = image();
    if (!shown) return 0;
    if (const auto* animated = dynamic_cast<const AnimatedImage*>(shown.get()))
        return animated->animatedImageFrameCount();
    return shown->images().empty() ? 1 : shown->images().size();
}

NSUInteger AnimatedImageView::loopCount() const {
    const auto* animated = dynamic_cast<const AnimatedImage*>(image().get());
    return animated ? animated->animatedImageLoopCount() : 0;
}

double AnimatedImageView::durationOfFrame(NSUInteger index) const {
    const auto& shown = image();
    if (const auto* animated = dynamic_cast<const AnimatedImage*>(shown.get())) {
        return animated->animatedImageDurationAtIndex(index);
    }
    const auto frames = shown ? shown->images().size() : 0;
    return frames > 0 ? shown->duration() / static_cast<double>(frames) : 0;
}

void AnimatedImageView::showFrame(NSUInteger index) {
    index_ = index;
    const auto* animated = dynamic_cast<const AnimatedImage*>(image().get());
    const auto rect = animated ? animated->animatedImageContentsRectAtIndex(index) : std::nullopt;
    layer()->setContentsRect(rect.value_or(CGRectMake(0, 0, 1, 1)));
}

void AnimatedImageView::startAnimating() {
    ZUN_ASSERT_MAIN_THREAD();
    stoppedByCaller_ = false;
    if (animating_ || animatedFrameCount() < 2) return;
    animating_ = true;
    lastTimestamp_ = -1;
    if (!link_) {
        std::weak_ptr<AnimatedImageView> weakSelf = std::static_pointer_cast<AnimatedImageView>(shared_from_this());
        link_ = CADisplayLink::displayLinkWithTarget(nullptr, [weakSelf](CADisplayLink& link) {
            if (auto self = weakSelf.lock()) self->tick(link.timestamp());
        });
        link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    }
    link_->setPaused(false);
}

void AnimatedImageView::stopAnimating() {
    ZUN_ASSERT_MAIN_THREAD();
    stoppedByCaller_ = true;
    animating_ = false;
    if (link_) link_->setPaused(true);
}

void AnimatedImageView::didMoveToWindow() {
    UIImageView::didMoveToWindow();
    if (!window()) {
        const bool stopped = stoppedByCaller_;
        stopAnimating();
        stoppedByCaller_ = stopped;
    } else if (!stoppedByCaller_) {
        startAnimating();
    }
}

void AnimatedImageView::tick(double timestamp) {
    if (!animating_) return;
    if (lastTimestamp_ >= 0) elapsed_ += timestamp - lastTimestamp_;
    lastTimestamp_ = timestamp;
    const NSUInteger frames = animatedFrameCount();
    const NSUInteger loops = loopCount();
    NSUInteger index = index_;
    // A zero duration would never move on: such a frame is shown for one display frame.
    for (double duration = durationOfFrame(index); elapsed_ + 1e-9 >= duration;) {
        elapsed_ -= duration > 0 ? duration : elapsed_;
        if (index + 1 < frames) {
            ++index;
        } else if (loops != 0 && ++loopsDone_ >= loops) {
            showFrame(index);
            animating_ = false;
            link_->setPaused(true);
            return;
        } else {
            index = 0;
        }
        duration = durationOfFrame(index);
        if (duration <= 0) break;
    }
    if (index != index_) showFrame(index);
}
