#include "Support/Indicators/ShimmeringView.h"

#include "Platform/CoreText/UIColor.h"
#include "Platform/QuartzCore/CABasicAnimation.h"
#include "Platform/QuartzCore/CAGradientLayer.h"

namespace {
const char kShimmeringSweepKey[] = "shimmering";
}

ShimmeringView::ShimmeringView(CGRect frame) : UIView(frame) {}

void ShimmeringView::setContentView(std::shared_ptr<UIView> view) {
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = std::move(view);
    if (contentView_) {
        contentView_->setFrame(bounds());
        addSubview(contentView_);
    }
    update();
}

void ShimmeringView::setShimmering(bool shimmering) {
    if (shimmering == shimmering_) return;
    shimmering_ = shimmering;
    update();
}

void ShimmeringView::layoutSubviews() {
    UIView::layoutSubviews();
    if (contentView_) contentView_->setFrame(bounds());
    update();
}

void ShimmeringView::update() {
    if (!contentView_) return;
    if (!shimmering_) {
        contentView_->layer()->setMask(nullptr);
        mask_.reset();
        return;
    }
    const CGRect b = bounds();
    // The gradient is three widths long: dim, the band, dim; it slides from
    // one width left of the view to one width right of it.
    if (!mask_) mask_ = std::make_shared<CAGradientLayer>();
    const auto dim = UIColor::colorWithWhite(1, highlightOpacity)->CGColor();
    const auto lit = UIColor::colorWithWhite(1, contentOpacity)->CGColor();
    mask_->setColors({dim, lit, dim});
    mask_->setLocations({0.4, 0.5, 0.6});
    mask_->setStartPoint(CGPointMake(0, 0.5));
    mask_->setEndPoint(CGPointMake(1, 0.5));
    mask_->setFrame(CGRectMake(-b.size.width, 0, 3 * b.size.width, b.size.height));
    contentView_->layer()->setMask(mask_);
    auto sweep = CABasicAnimation::animationWithKeyPath("position.x");
    sweep->fromValue = -b.size.width / 2;
    sweep->toValue = b.size.width * 3 / 2;
    const double travel = speed > 0 ? 2 * b.size.width / speed : 0;
    sweep->duration = travel + pauseDuration;
    sweep->repeatCount = HUGE_VALF;
    mask_->addAnimation(sweep, kShimmeringSweepKey);
}
