#include "Sections/Friends/FindFriends/Deck/ZUNCardSkipCardView.h"

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreGraphics/CGPath.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIPanGestureRecognizer.h"
#include "Platform/UIKit/UIScreen.h"

ZUNCardSkipCardView::ZUNCardSkipCardView() : UIView() {
    createComponents();
}

ZUNCardSkipCardView::ZUNCardSkipCardView(CGRect frame) : UIView(frame) {
    createComponents();
}

void ZUNCardSkipCardView::createComponents() {
    layer()->setShouldRasterize(true);
    layer()->setRasterizationScale(UIScreen::mainScreen()->scale());
    layer()->setAllowsEdgeAntialiasing(true);
    setOpaque(true);

    borderView_ = std::make_shared<UIView>();
    borderView_->layer()->setCornerRadius(ZUNStyleSheet::scaledLength(8));
    borderView_->setClipsToBounds(true);
    borderView_->layer()->setBorderWidth(1);
    borderView_->layer()->setBorderColor(
        ZUNStyleSheet::currentStyleSheet()->colorOfSeperatorOnLightBackground()->CGColor());
    borderView_->setBackgroundColor(UIColor::whiteColor());
    addSubview(borderView_);

    dimView_ = std::make_shared<UIView>();
    dimView_->setUserInteractionEnabled(false);
    dimView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(dimFactor_));
    borderView_->addSubview(dimView_);
}

void ZUNCardSkipCardView::layoutSubviews() {
    ZUN_ASSERT_MAIN_THREAD();
    UIView::layoutSubviews();
    borderView_->setFrame(bounds());
    const CGRect inner = borderView_->bounds();
    if (contentView_) contentView_->setFrame(inner);
    dimView_->setFrame(inner);
    updateShadow();
}

void ZUNCardSkipCardView::setContentView(const std::shared_ptr<UIView>& view) {
    ZUN_ASSERT_MAIN_THREAD();
    if (view == contentView_) return;
    if (contentView_) contentView_->removeFromSuperview();
    contentView_ = view;
    if (contentView_) borderView_->addSubview(contentView_);
    setNeedsLayout();
}

void ZUNCardSkipCardView::setPanGestureRecognizer(const std::shared_ptr<UIPanGestureRecognizer>& recognizer) {
    ZUN_ASSERT_MAIN_THREAD();
    if (pan_) removeGestureRecognizer(pan_);
    pan_ = recognizer;
    if (pan_) addGestureRecognizer(pan_);
}

void ZUNCardSkipCardView::setShowDeepShadow(bool show) {
    ZUN_ASSERT_MAIN_THREAD();
    showDeepShadow_ = show;
    updateShadow();
}

void ZUNCardSkipCardView::setShowDeepShadow(bool show, bool) {
    setShowDeepShadow(show);
}

void ZUNCardSkipCardView::setDimFactor(double dimFactor) {
    ZUN_ASSERT_MAIN_THREAD();
    dimFactor_ = dimFactor;
    dimView_->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(dimFactor));
}

void ZUNCardSkipCardView::updateShadow() {
    if (showDeepShadow_)
        enableDeepShadow();
    else
        disableDeepShadow();
}

// The deep shadow was never given a look of its own: the light one stays.
void ZUNCardSkipCardView::enableDeepShadow() {}

void ZUNCardSkipCardView::disableDeepShadow() {
    const CGRect b = bounds();
    CGPath path;
    path.addRoundedRect(CGRectMake(b.origin.x + 2, b.origin.y + 2, b.size.width - 4, b.size.height - 2), 4, 4);
    layer()->setShadowPath(path);
    layer()->setShadowOpacity(0.05);
    layer()->setShadowColor(UIColor::blackColor()->CGColor());
    layer()->setShadowRadius(1);
    layer()->setShadowOffset(CGSizeMake(0, 1));
}
