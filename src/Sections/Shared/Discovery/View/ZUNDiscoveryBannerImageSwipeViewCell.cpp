#include "Sections/Shared/Discovery/View/ZUNDiscoveryBannerImageSwipeViewCell.h"

#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/Media/UIImageView+ZUNDefaultPlaceholder.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/Layout/ConstraintBuilder.h"

ZUNDiscoveryBannerImageSwipeViewCell::ZUNDiscoveryBannerImageSwipeViewCell(CGSize size, CGSize imageSize)
    : UIControl(CGRectMake(0, 0, size.width, size.height)), imageSize_(imageSize) {
    imageView_ = std::make_shared<UIImageView>(CGRectMake(0, 0, imageSize.width, imageSize.height));
    addSubview(imageView_);

    highlightMaskView_ = std::make_shared<UIView>();
    highlightMaskView_->setHidden(true);
    highlightMaskView_->setBackgroundColor(
        ZUNStyleSheet::currentStyleSheet()->colorOfHighlightedMaskOnLightBackground());
    addSubview(highlightMaskView_);
    ConstraintBuilder::make(highlightMaskView_, [this](ConstraintMaker& make) { make.edges().equalTo(this); });

    zun_addTransitionToNormalStateBehavior(*this);
    // The actions live in this control's own target list and go with it.
    addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { touched(); }, UIControlEventTouchUpInside);
    addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { trackingChanged(true); }, UIControlEventTouchDown);
    addTarget(
        nullptr, [this](const std::shared_ptr<UIControl>&) { trackingChanged(false); },
        UIControlEventTouchUpInside | UIControlEventTouchUpOutside | UIControlEventTouchCancel);
}

ZUNDiscoveryBannerImageSwipeViewCell::~ZUNDiscoveryBannerImageSwipeViewCell() = default;

void ZUNDiscoveryBannerImageSwipeViewCell::setImageURL(const std::optional<NSURL>& url) {
    ZUN_ASSERT_MAIN_THREAD();
    zun_setImageWithDarkDefaultPlaceholderWithURL(imageView_, url, 0);
}

void ZUNDiscoveryBannerImageSwipeViewCell::zoomImageWithNewHeight(CGFloat height) {
    ZUN_ASSERT_MAIN_THREAD();
    const CGFloat w0 = imageSize_.width;
    const CGFloat h0 = imageSize_.height;
    if (!(h0 > 0)) return;
    const CGFloat centre = CGRectGetMidX(imageView_->frame());
    const CGFloat width = w0 * (height / h0);
    imageView_->setFrame(CGRectMake(centre - w0 / 2 - (width - w0) / 2, 0, width, height));
}

void ZUNDiscoveryBannerImageSwipeViewCell::touched() {
    if (touchedBlock) touchedBlock();
}

void ZUNDiscoveryBannerImageSwipeViewCell::trackingChanged(bool tracking) {
    if (trakingChangedBlock) trakingChangedBlock(tracking);
}

void ZUNDiscoveryBannerImageSwipeViewCell::setHighlighted(bool highlighted) {
    UIControl::setHighlighted(highlighted);
    highlightMaskView_->setHidden(!highlighted);
}
