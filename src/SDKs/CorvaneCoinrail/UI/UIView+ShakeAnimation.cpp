#include "SDKs/CorvaneCoinrail/UI/UIView+ShakeAnimation.h"

#include <algorithm>
#include <vector>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CAKeyframeAnimation.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIView.h"

void shakeXWithOffset(const std::shared_ptr<UIView>& view, CGFloat offset, CGFloat breakFactor, double duration,
                      long maxShakes) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view) return;
    auto animation = CAKeyframeAnimation::animationWithKeyPath("position");
    animation->duration = duration;
    const CGPoint centre = view->center();
    const long limit = std::max(maxShakes, 1L);
    std::vector<PlatformAnimationValue> values;
    long shakes = 0;
    CGFloat o = offset;
    while (o > 0.01) {
        values.emplace_back(CGPointMake(centre.x - o, centre.y));
        values.emplace_back(CGPointMake(centre.x + o * breakFactor, centre.y));
        if (++shakes >= limit) break;
        o = o * breakFactor * breakFactor;
    }
    animation->values = std::move(values);
    view->layer()->addAnimation(animation, "position");
}

void shakeErrorLabel(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    shakeXWithOffset(view, 13, 0.8, 1.0, 5);
}
