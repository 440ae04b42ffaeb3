#include "General/Controls/ZUNIconImageView.h"

#include "General/Controls/UIView+Copy.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/QuartzCore/CAMediaTimingFunction.h"
#include "Platform/QuartzCore/CATransition.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

constexpr double kIconRingAlpha = 0.15;
constexpr double kIconFadeDuration = 0.7;
constexpr CGFloat kIconRoundedPictureRadius = 9;

std::shared_ptr<CALayer> iconRingLayer(long width, CGRect frame) {
    auto ring = CALayer::layer();
    ring->setMasksToBounds(true);
    ring->setBorderColor(UIColor::whiteColor()->colorWithAlphaComponent(kIconRingAlpha)->CGColor());
    ring->setBorderWidth(static_cast<CGFloat>(width));
    ring->setFrame(frame);
    return ring;
}

}  // namespace

ZUNIconImageView::ZUNIconImageView() {
    setup();
}

ZUNIconImageView::ZUNIconImageView(CGRect frame) : UIView(frame) {
    setup();
}

ZUNIconImageView::ZUNIconImageView(CGRect frame, long iconStyle) : UIView(frame) {
    setup();
    setIconStyle(iconStyle);
}

void ZUNIconImageView::setup() {
    layer()->setMasksToBounds(true);
    setBackgroundColor(UIColor::clearColor());
    setIconStyle(2);
    setBorderWidth(3);
    borderColor_ = UIColor::whiteColor()->colorWithAlphaComponent(kIconRingAlpha);
    setBorderLayer(iconRingLayer(borderWidth_, bounds()));
    if (!contentImageView_) {
        auto picture = std::make_shared<UIImageView>(bounds());
        picture->setClipsToBounds(true);
        picture->setBackgroundColor(UIColor::clearColor());
        setContentImageView(picture);
    }
    setClipsToBounds(true);
    setIconStyle(iconStyle_);
}

void ZUNIconImageView::setBorderLayer(std::shared_ptr<CALayer> ring) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ring == borderLayer_) return;
    if (borderLayer_) borderLayer_->removeFromSuperlayer();
    borderLayer_ = std::move(ring);
    if (borderLayer_) layer()->insertSublayer(borderLayer_, 0);
}

void ZUNIconImageView::setContentImageView(std::shared_ptr<UIImageView> view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view == contentImageView_) return;
    if (contentImageView_) contentImageView_->removeFromSuperview();
    contentImageView_ = std::move(view);
    if (!contentImageView_) return;
    addSubview(contentImageView_);
    remakePictureConstraints();
}

void ZUNIconImageView::remakePictureConstraints() {
    if (!contentImageView_) return;
    const CGFloat inset = static_cast<CGFloat>(borderWidth_);
    ConstraintBuilder::remake(contentImageView_, [this, inset](ConstraintMaker& make) {
        make.edges().equalTo(this).insets(UIEdgeInsetsMake(inset, inset, inset, inset));
    });
}

void ZUNIconImageView::setBorderWidth(long width) {
    ZUN_ASSERT_MAIN_THREAD();
    borderWidth_ = width;
    if (borderLayer_) borderLayer_->setBorderWidth(static_cast<CGFloat>(width));
    remakePictureConstraints();
}

void ZUNIconImageView::setIconStyle(long style) {
    ZUN_ASSERT_MAIN_THREAD();
    iconStyle_ = style;
    const CGRect bounds = this->bounds();
    switch (style) {
        case 2:
            layer()->setCornerRadius(bounds.size.width / 2);
            if (borderLayer_) {
                borderLayer_->setFrame(bounds);
                borderLayer_->setCornerRadius(bounds.size.width / 2);
            }
            if (contentImageView_) {
                contentImageView_->layer()->setCornerRadius(contentImageView_->bounds().size.width / 2);
            }
            break;
        case 1:
            layer()->setCornerRadius(ZUNStyleSheet::currentStyleSheet()->defaultIconCornerRadius());
            if (contentImageView_) contentImageView_->layer()->setCornerRadius(kIconRoundedPictureRadius);
            break;
        case 0:
            layer()->setCornerRadius(0);
            break;
        default:
            break;
    }
    setNeedsDisplay();
}

void ZUNIconImageView::layoutSubviews() {
    UIView::layoutSubviews();
    setIconStyle(iconStyle_);
}

std::shared_ptr<UIImage> ZUNIconImageView::currentImage() const {
    ZUN_ASSERT_MAIN_THREAD();
    return contentImageView_ ? contentImageView_->image() : nullptr;
}

void ZUNIconImageView::setImage(std::shared_ptr<UIImage> image) {
    ZUN_ASSERT_MAIN_THREAD();
    if (contentImageView_) contentImageView_->setImage(std::move(image));
    if (shouldTransitionAnimation_) {
        auto fade = CATransition::animation();
        fade->duration = kIconFadeDuration;
        fade->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionEaseInEaseOut);
        fade->type = kCATransitionFade;
        layer()->addAnimation(fade, "transition");
    }
}

std::shared_ptr<ZUNIconImageView> ZUNIconImageView::copy() const {
    ZUN_ASSERT_MAIN_THREAD();
    auto copied = std::make_shared<ZUNIconImageView>(frame());
    copied->layer()->setMasksToBounds(layer()->masksToBounds());
    copied->layer()->setCornerRadius(layer()->cornerRadius());
    copied->layer()->setBorderWidth(layer()->borderWidth());
    copied->layer()->setBorderColor(layer()->borderColor());
    copied->shouldTransitionAnimation_ = shouldTransitionAnimation_;
    copied->setTag(tag());
    copied->setContentImageView(std::dynamic_pointer_cast<UIImageView>(copyWithZone(contentImageView_)));
    auto ring = iconRingLayer(borderWidth_, bounds());
    ring->setCornerRadius(borderLayer_ ? borderLayer_->cornerRadius() : 0);
    copied->setBorderLayer(ring);
    copied->setBorderWidth(borderWidth_);
    copied->borderColor_ = borderColor_;
    copied->setIconStyle(iconStyle_);
    return copied;
}
