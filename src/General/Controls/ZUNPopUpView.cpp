#include "General/Controls/ZUNPopUpView.h"

#include "General/Additions/UIColor+QelEnhanced.h"
#include "General/Additions/UIImage+QelEnhanced.h"
#include "General/Controls/UIView+Snapshot.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UIWindow.h"
#include "Support/ImageEffects/UIImage+ImageEffects.h"

ZUNPopUpView::ZUNPopUpView(CGRect frame) : UIView(frame) {}

std::shared_ptr<ZUNPopUpView> ZUNPopUpView::initWithFrame(CGRect frame, const std::shared_ptr<UIView>& backgroundView) {
    std::shared_ptr<ZUNPopUpView> view(new ZUNPopUpView(frame));
    view->setupWithBackgroundView(backgroundView);
    return view;
}

void ZUNPopUpView::setupWithBackgroundView(const std::shared_ptr<UIView>& backgroundView) {
    setupDefault();
    setupView();
    setupBackgroundImage(backgroundView);
}

void ZUNPopUpView::setupDefault() {
    animationDuration_ = 0.3;
    scale_ = 2.0;
}

void ZUNPopUpView::setupView() {
    isProcessing_ = false;
    backgroundImageView_ = std::make_shared<UIImageView>(frame());
    addSubview(backgroundImageView_);
    contentView_ = std::make_shared<UIView>(frame());
    addSubview(contentView_);
    attachToKeyWindow();
}

void ZUNPopUpView::attachToKeyWindow() {
    auto window = UIWindow::keyWindow();
    if (!window) return;
    auto self = NSObject::self<UIView>();
    if (superview() != window) window->addSubview(self);
    window->bringSubviewToFront(self);
}

void ZUNPopUpView::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    setHidden(true);
}

void ZUNPopUpView::setupBackgroundImage(const std::shared_ptr<UIView>& backgroundView) {
    if (backgroundView) {
        auto snapshot = snapshotImage(backgroundView);
        backgroundImageView_->setImage(snapshot ? applyBlurWithRadius(*snapshot, 15, nullptr, 2, nullptr) : nullptr);
    } else {
        backgroundImageView_->setImage(
            imageWithColor(*colorWithHex(0x000000, 0.8), backgroundImageView_->frame().size));
    }
}

void ZUNPopUpView::showPopUpViewWithBackgroundView(const std::shared_ptr<UIView>& backgroundView) {
    ZUN_ASSERT_MAIN_THREAD();
    if (isProcessing_) return;
    isProcessing_ = true;
    if (backgroundView) setupBackgroundImage(backgroundView);
    attachToKeyWindow();
    setAlpha(0);
    setTransform(CGAffineTransformMakeScale(scale_, scale_));
    setUserInteractionEnabled(false);
    setHidden(false);
    const auto self = NSObject::self<ZUNPopUpView>();
    UIView::animateWithDuration(
        animationDuration_, 0, 0,
        [self] {
            self->setAlpha(1);
            self->setTransform(CGAffineTransformIdentity);
        },
        [self](bool) {
            self->setUserInteractionEnabled(true);
            self->isProcessing_ = false;
        });
}

void ZUNPopUpView::dismissPopUpView() {
    ZUN_ASSERT_MAIN_THREAD();
    setUserInteractionEnabled(false);
    const auto self = NSObject::self<ZUNPopUpView>();
    const double scale = scale_;
    UIView::animateWithDuration(
        animationDuration_, 0, 0,
        [self, scale] {
            self->setAlpha(0);
            self->setTransform(CGAffineTransformMakeScale(scale, scale));
        },
        [self](bool) {
            self->setHidden(true);
            // Showing puts it back; a dismissed pop-up does not stay on the
            // window for the rest of the run.
            if (!self->isProcessing_) self->removeFromSuperview();
        });
}
