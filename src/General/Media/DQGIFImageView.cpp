#include "General/Media/DQGIFImageView.h"

#include <algorithm>
#include <limits>

#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/ImageIO/CGImageSource.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"

DQGIFImageView::DQGIFImageView() : DQGIFImageView(CGRectZero) {}

DQGIFImageView::DQGIFImageView(CGRect frame) : UIImageView(frame) {}

DQGIFImageView::~DQGIFImageView() {
    if (displayLink_) displayLink_->invalidate();
}

void DQGIFImageView::setGIFPath(const std::optional<std::string>& path) {
    if (!path) return;
    source_ = CGImageSource::createWithFile(*path);
    frameCount_ = source_ ? source_->count() : 0;
}

const std::string& DQGIFImageView::runLoopMode() const {
    return runLoopMode_.empty() ? NSDefaultRunLoopMode : runLoopMode_;
}

void DQGIFImageView::setRunLoopMode(const std::string& mode) {
    if (mode == runLoopMode()) return;
    stopAnimating();
    runLoopMode_ = mode;
    startAnimating();
}

std::shared_ptr<CADisplayLink> DQGIFImageView::displayLink() {
    if (!superview()) {
        if (displayLink_) displayLink_->invalidate();
        displayLink_.reset();
        return nullptr;
    }
    if (source_ && !displayLink_) {
        std::weak_ptr<DQGIFImageView> weak = self<DQGIFImageView>();
        displayLink_ =
            CADisplayLink::displayLinkWithTarget(nullptr, bindWeak(weak, &DQGIFImageView::updateGIFContents));
        displayLink_->addToRunLoop(NSRunLoop::mainRunLoop(), runLoopMode());
    }
    return displayLink_;
}

void DQGIFImageView::startAnimatingWithCompleteBlock(std::function<void(bool)> block) {
    completeBlock_ = std::move(block);
    startAnimating();
}

void DQGIFImageView::startAnimating() {
    if (isAnimating()) return;
    currentFrameIndex_ = 0;
    timestamp_ = 0;
    repeatCount_ = animationRepeatCount() > 0 ? static_cast<std::size_t>(animationRepeatCount())
                                              : std::numeric_limits<std::size_t>::max();
    if (auto link = displayLink()) link->setPaused(false);
    showFrame(0);
}

void DQGIFImageView::stopAnimating() {
    repeatCount_ = 0;
    if (displayLink_) {
        displayLink_->setPaused(true);
        displayLink_->invalidate();
    }
    displayLink_.reset();
}

bool DQGIFImageView::isAnimating() const {
    return UIImageView::isAnimating() || (displayLink_ && !displayLink_->isPaused());
}

float DQGIFImageView::frameDurationAtIndex(std::size_t index) const {
    if (!source_) return 1.0f / 24;
    const double unclamped = source_->unclampedDelayTimeAtIndex(index);
    if (unclamped != 0) return static_cast<float>(unclamped);
    const double delay = source_->delayTimeAtIndex(index);
    if (delay != 0) return static_cast<float>(delay);
    return 1.0f / 24;
}

std::shared_ptr<UIImage> DQGIFImageView::imageForFrameIndex(std::size_t index) const {
    if (!source_ || index >= frameCount_) return nullptr;
    CGImageRef image = source_->createImageAtIndex(index);
    return image ? UIImage::imageWithCGImage(image) : nullptr;
}

void DQGIFImageView::showFrame(std::size_t index) {
    if (!source_ || index >= frameCount_) return;
    if (CGImageRef image = source_->createImageAtIndex(index)) layer()->setContentsImage(image);
}

void DQGIFImageView::updateGIFContents(CADisplayLink& link) {
    if (currentFrameIndex_ >= frameCount_) return;
    timestamp_ += std::min(link.duration(), 1.0);
    while (timestamp_ >= frameDurationAtIndex(currentFrameIndex_)) {
        timestamp_ -= frameDurationAtIndex(currentFrameIndex_);
        ++currentFrameIndex_;
        if (currentFrameIndex_ >= frameCount_) {
            if (animationRepeatCount() > 0) {
                if (--repeatCount_ == 0) {
                    stopAnimating();
                    currentFrameIndex_ = frameCount_ - 1;
                    if (completeBlock_) {
                        auto block = completeBlock_;
                        block(true);
                    }
                    dispatch_async(dispatch_get_main_queue(), [] {
                        NSNotificationCenter::defaultCenter()->postNotificationName(
                            kReapeatCountAnimationFinishedNotification);
                    });
                    return;
                }
            }
            currentFrameIndex_ = 0;
        }
        currentFrameIndex_ = std::min(currentFrameIndex_, frameCount_ - 1);
        showFrame(currentFrameIndex_);
    }
}
