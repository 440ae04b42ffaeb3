#include "Sections/Shared/Media/View/ZUNTiltPanning.h"

#include <algorithm>
#include <cmath>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/CADisplayLink.h"
#include "Platform/Foundation/NSRunLoop.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CATransaction.h"
#include "Platform/UIKit/UIApplication.h"

namespace {
constexpr double kSpeedPerRotation = -130;
constexpr double kStepSpeedLimit = 4000;
constexpr double kEdgeDampingFrom = 0.7;
constexpr double kEdgeDampingMost = 0.3;
constexpr double kPlainDamping = 0.001 * 20;
}  // namespace

void ZUNTiltPanningGroup::add(const std::shared_ptr<ZUNTiltPanningView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    if (!contains(view.get())) views_.emplace_back(view.get(), view);
    if (!link_) {
        // The group lives for the process: the action may hold it by address.
        link_ =
            CADisplayLink::displayLinkWithTarget(nullptr, [this](CADisplayLink& link) { displayLinkCallBack(link); });
        link_->addToRunLoop(NSRunLoop::mainRunLoop(), NSRunLoopCommonModes);
    }
    link_->setPaused(false);
}

void ZUNTiltPanningGroup::remove(const ZUNTiltPanningView* view) {
    ZUN_ASSERT_MAIN_THREAD();
    std::erase_if(views_, [view](const auto& entry) { return entry.first == view; });
    if (views_.empty() && link_) link_->setPaused(true);
}

bool ZUNTiltPanningGroup::contains(const ZUNTiltPanningView* view) const {
    return std::any_of(views_.begin(), views_.end(), [view](const auto& entry) { return entry.first == view; });
}

void ZUNTiltPanningGroup::displayLinkCallBack(CADisplayLink& link) {
    auto application = UIApplication::sharedApplication();
    if (!application || application->applicationState() != UIApplicationStateActive) return;
    std::vector<std::shared_ptr<ZUNTiltPanningView>> views;
    for (const auto& entry : views_) {
        if (auto view = entry.second.lock()) views.push_back(std::move(view));
    }
    for (const auto& view : views) view->tiltPanningFrame(link);
}

ZUNTiltPanStep ZUNTiltPanNextStep(double speed, double rotationRateY, double offsetX, double frameDuration,
                                  double viewWidth, double contentWidth) {
    ZUNTiltPanStep step;
    speed += rotationRateY * kSpeedPerRotation;
    double x = offsetX + std::clamp(speed, -kStepSpeedLimit, kStepSpeedLimit) * frameDuration;
    x = std::max(x, 0.0);
    x = std::min(x, contentWidth - viewWidth);
    step.offsetX = x;
    if (contentWidth > 0) {
        const double progress = speed > 0 ? (x + viewWidth) / contentWidth : 1 - x / contentWidth;
        if (progress > kEdgeDampingFrom) {
            const double t = (progress - kEdgeDampingFrom) / (1 - kEdgeDampingFrom);
            speed *= 1 - kEdgeDampingMost * t;
        } else {
            const double cut = std::abs(speed) * kPlainDamping;
            speed = speed > 0 ? std::max(speed - cut, 0.0) : std::min(speed + cut, 0.0);
        }
    }
    step.speed = speed;
    return step;
}

void ZUNTiltPanningIndicator::install(CALayer& parent) {
    if (!bar_) {
        bar_ = std::make_shared<CALayer>();
        bar_->setBackgroundColor(UIColor::colorWithWhite(1, 0.5)->CGColor());
        bar_->setCornerRadius(1);
        bar_->setHidden(true);
        thumb_ = std::make_shared<CALayer>();
        thumb_->setBackgroundColor(UIColor::whiteColor()->CGColor());
        thumb_->setCornerRadius(1);
        bar_->addSublayer(thumb_);
    }
    parent.addSublayer(bar_);
}

void ZUNTiltPanningIndicator::setHidden(bool hidden) {
    if (bar_) bar_->setHidden(hidden);
}

void ZUNTiltPanningIndicator::layout(CGRect area, double offsetX, double visibleWidth, double contentWidth) {
    if (!bar_ || contentWidth == 0) return;
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    const double barWidth = area.size.width * 0.9;
    bar_->setFrame(CGRectMake(area.origin.x + area.size.width * 0.05, CGRectGetMaxY(area) - 2, barWidth, 2));
    thumb_->setFrame(CGRectMake(barWidth * (offsetX / contentWidth), 0, barWidth * (visibleWidth / contentWidth), 2));
    CATransaction::commit();
}
