#include "Support/HUD/ZUNProgressHUD.h"

#include <algorithm>

#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIWindow.h"

namespace {

constexpr CGFloat kProgressHUDMinimumSide = 100;
constexpr CGFloat kProgressHUDMargin = 12;
constexpr CGFloat kProgressHUDIconSide = 28;
constexpr CGFloat kProgressHUDMaximumTextWidth = 200;

ZUNProgressHUD::Look& progressHUDLook() {
    static ZUNProgressHUD::Look look{UIColor::whiteColor(), UIColor::blackColor(), UIFont::boldSystemFontOfSize(16)};
    return look;
}

// Never destroyed: the HUD may still be animating when the process exits,
// after the animation clock's own statics are gone.
std::shared_ptr<ZUNProgressHUD>& progressHUDShared() {
    static auto* shared = new std::shared_ptr<ZUNProgressHUD>();
    return *shared;
}

}  // namespace

ZUNProgressHUD::ZUNProgressHUD() {
    hudView_ = std::make_shared<UIView>();
    hudView_->layer()->setCornerRadius(14);
    hudView_->setClipsToBounds(true);
    addSubview(hudView_);
    imageView_ = std::make_shared<UIImageView>();
    hudView_->addSubview(imageView_);
    spinner_ = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    hudView_->addSubview(spinner_);
    statusLabel_ = std::make_shared<UILabel>();
    statusLabel_->setNumberOfLines(0);
    statusLabel_->setTextAlignment(NSTextAlignmentCenter);
    statusLabel_->setBackgroundColor(UIColor::clearColor());
    hudView_->addSubview(statusLabel_);
    setAccessibilityIdentifier(std::string("ZUNProgressHUD"));
}

std::shared_ptr<ZUNProgressHUD> ZUNProgressHUD::sharedView() {
    ZUN_ASSERT_MAIN_THREAD();
    auto& shared = progressHUDShared();
    if (!shared) shared = std::make_shared<ZUNProgressHUD>();
    return shared;
}

ZUNProgressHUD::Look ZUNProgressHUD::look() {
    return progressHUDLook();
}
void ZUNProgressHUD::setLook(const Look& look) {
    setHUDBackgroundColor(look.background);
    setHUDForegroundColor(look.foreground);
    setFont(look.font);
    setSuccessImage(look.successImage);
    setErrorImage(look.errorImage);
    setDefaultMaskType(look.defaultMaskType);
}
void ZUNProgressHUD::setHUDBackgroundColor(std::shared_ptr<UIColor> color) {
    progressHUDLook().background = color ? std::move(color) : UIColor::whiteColor();
}
void ZUNProgressHUD::setHUDForegroundColor(std::shared_ptr<UIColor> color) {
    progressHUDLook().foreground = color ? std::move(color) : UIColor::blackColor();
}
void ZUNProgressHUD::setFont(std::shared_ptr<UIFont> font) {
    progressHUDLook().font = font ? std::move(font) : UIFont::boldSystemFontOfSize(16);
}
void ZUNProgressHUD::setSuccessImage(std::shared_ptr<UIImage> image) {
    progressHUDLook().successImage = std::move(image);
}
void ZUNProgressHUD::setErrorImage(std::shared_ptr<UIImage> image) {
    progressHUDLook().errorImage = std::move(image);
}
void ZUNProgressHUD::setDefaultMaskType(ZUNProgressHUDMaskType maskType) {
    progressHUDLook().defaultMaskType = maskType;
}

double ZUNProgressHUD::displayDurationForString(const std::optional<std::string>& status) {
    const double length = status ? static_cast<double>(utf16Length(*status)) : 0;
    return std::clamp(0.5 + 0.06 * length, kMinimumDisplayDuration, kMaximumDisplayDuration);
}

void ZUNProgressHUD::show() {
    showWithMaskType(progressHUDLook().defaultMaskType);
}
void ZUNProgressHUD::showWithMaskType(ZUNProgressHUDMaskType maskType) {
    sharedView()->present(ZUNProgressHUDKind::Spinner, std::nullopt, nullptr, 0, maskType, false);
}
void ZUNProgressHUD::showWithStatus(const std::string& status) {
    showWithStatus(status, progressHUDLook().defaultMaskType);
}
void ZUNProgressHUD::showWithStatus(const std::string& status, ZUNProgressHUDMaskType maskType) {
    sharedView()->present(ZUNProgressHUDKind::Spinner, status, nullptr, 0, maskType, false);
}
void ZUNProgressHUD::showProgress(double fraction, const std::optional<std::string>& status) {
    sharedView()->present(ZUNProgressHUDKind::Progress, status, nullptr, std::clamp(fraction, 0.0, 1.0), std::nullopt,
                          false);
}
void ZUNProgressHUD::showSuccessWithStatus(const std::optional<std::string>& status) {
    sharedView()->present(ZUNProgressHUDKind::Success, status, progressHUDLook().successImage, 0, std::nullopt, true);
}
void ZUNProgressHUD::showErrorWithStatus(const std::optional<std::string>& status) {
    sharedView()->present(ZUNProgressHUDKind::Error, status, progressHUDLook().errorImage, 0, std::nullopt, true);
}
void ZUNProgressHUD::showImage(std::shared_ptr<UIImage> image, const std::optional<std::string>& status) {
    sharedView()->present(ZUNProgressHUDKind::Image, status, std::move(image), 0, std::nullopt, true);
}

void ZUNProgressHUD::setStatus(const std::string& status) {
    auto hud = sharedView();
    if (hud->kind_ == ZUNProgressHUDKind::None) return;
    hud->status_ = status;
    hud->statusLabel_->setText(status);
    hud->layoutHUD();
}

bool ZUNProgressHUD::isVisible() {
    auto& shared = progressHUDShared();
    return shared && shared->kind_ != ZUNProgressHUDKind::None;
}

ZUNProgressHUDKind ZUNProgressHUD::currentKind() {
    auto& shared = progressHUDShared();
    return shared ? shared->kind_ : ZUNProgressHUDKind::None;
}
std::optional<std::string> ZUNProgressHUD::currentStatus() {
    return isVisible() ? progressHUDShared()->status_ : std::nullopt;
}
std::shared_ptr<UIImage> ZUNProgressHUD::currentImage() {
    return isVisible() ? progressHUDShared()->imageView_->image() : nullptr;
}
double ZUNProgressHUD::currentProgress() {
    return isVisible() ? progressHUDShared()->progress_ : 0;
}
ZUNProgressHUDMaskType ZUNProgressHUD::currentMaskType() {
    return isVisible() ? progressHUDShared()->maskType_ : ZUNProgressHUDMaskType::None;
}

void ZUNProgressHUD::dismiss() {
    auto& shared = progressHUDShared();
    if (shared) shared->hide();
}

void ZUNProgressHUD::present(ZUNProgressHUDKind kind, const std::optional<std::string>& status,
                             std::shared_ptr<UIImage> image, double progress,
                             std::optional<ZUNProgressHUDMaskType> maskType, bool dismissesItself) {
    ZUN_ASSERT_MAIN_THREAD();
    auto window = UIWindow::keyWindow();
    if (!window) return;
    const unsigned long generation = ++generation_;
    const bool wasShown = kind_ != ZUNProgressHUDKind::None;
    kind_ = kind;
    status_ = status;
    progress_ = progress;
    if (maskType) maskType_ = *maskType;
    imageView_->setImage(std::move(image));
    statusLabel_->setText(status);
    updateLook();

    setFrame(window->bounds());
    window->addSubview(NSObject::self<ZUNProgressHUD>());
    layoutHUD();
    layer()->removeAllAnimations();
    if (!wasShown) {
        setAlpha(0);
        UIView::animateWithDuration(
            kFadeDuration, 0, UIViewAnimationOptionAllowUserInteraction, [this] { setAlpha(1); }, nullptr);
    } else {
        setAlpha(1);
    }
    if (dismissesItself) {
        const std::weak_ptr<ZUNProgressHUD> weakHUD = NSObject::self<ZUNProgressHUD>();
        NSTimer::scheduledTimerWithTimeInterval(displayDurationForString(status), false,
                                                [weakHUD, generation](NSTimer&) {
                                                    auto hud = weakHUD.lock();
                                                    if (hud && hud->generation_ == generation) hud->hide();
                                                });
    }
}

void ZUNProgressHUD::updateLook() {
    const auto& look = progressHUDLook();
    hudView_->setBackgroundColor(look.background);
    statusLabel_->setTextColor(look.foreground);
    statusLabel_->setFont(look.font);
    spinner_->setColor(look.foreground);
    const bool spinning = kind_ == ZUNProgressHUDKind::Spinner;
    spinner_->setHidden(!spinning);
    if (spinning) {
        spinner_->startAnimating();
    } else {
        spinner_->stopAnimating();
    }
    imageView_->setHidden(kind_ == ZUNProgressHUDKind::Spinner || kind_ == ZUNProgressHUDKind::Progress);
    imageView_->setTintColor(look.foreground);
    setUserInteractionEnabled(maskType_ != ZUNProgressHUDMaskType::None);
    UIView::setBackgroundColor(maskType_ == ZUNProgressHUDMaskType::Black ||
                                       maskType_ == ZUNProgressHUDMaskType::Gradient
                                   ? UIColor::colorWithWhite(0, 0.5)
                                   : UIColor::clearColor());
}

void ZUNProgressHUD::layoutHUD() {
    CGSize text = CGSizeZero;
    if (status_ && !status_->empty()) {
        text = statusLabel_->sizeThatFits(CGSizeMake(kProgressHUDMaximumTextWidth, 1e9));
    }
    const CGFloat width = std::max(kProgressHUDMinimumSide, text.width + 2 * kProgressHUDMargin);
    const CGFloat height =
        std::max(kProgressHUDMinimumSide, kProgressHUDIconSide + 3 * kProgressHUDMargin + text.height);
    const CGRect bounds = this->bounds();
    hudView_->setFrame(CGRectMake((bounds.size.width - width) / 2, (bounds.size.height - height) / 2, width, height));
    const CGFloat contentHeight = kProgressHUDIconSide + (text.height > 0 ? kProgressHUDMargin + text.height : 0);
    const CGFloat top = (height - contentHeight) / 2;
    const CGRect icon = CGRectMake((width - kProgressHUDIconSide) / 2, top, kProgressHUDIconSide, kProgressHUDIconSide);
    imageView_->setFrame(icon);
    spinner_->setCenter(CGPointMake(CGRectGetMidX(icon), CGRectGetMidY(icon)));
    statusLabel_->setFrame(
        CGRectMake((width - text.width) / 2, top + kProgressHUDIconSide + kProgressHUDMargin, text.width, text.height));
}

void ZUNProgressHUD::hide() {
    ZUN_ASSERT_MAIN_THREAD();
    if (kind_ == ZUNProgressHUDKind::None) return;
    const unsigned long generation = ++generation_;
    kind_ = ZUNProgressHUDKind::None;
    status_.reset();
    spinner_->stopAnimating();
    const auto self = NSObject::self<ZUNProgressHUD>();
    UIView::animateWithDuration(
        kFadeDuration, 0, UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState,
        [self] { self->setAlpha(0); },
        [self, generation](bool) {
            if (self->generation_ == generation) self->removeFromSuperview();
        });
}

std::string ZUNProgressHUD::descriptionDetails() const {
    switch (kind_) {
        case ZUNProgressHUDKind::None:
            return "hud = none";
        case ZUNProgressHUDKind::Spinner:
            return "hud = spinner" + (status_ ? "; status = \"" + *status_ + "\"" : "");
        case ZUNProgressHUDKind::Progress:
            return "hud = progress " + std::to_string(progress_) + (status_ ? "; status = \"" + *status_ + "\"" : "");
        case ZUNProgressHUDKind::Success:
            return "hud = success" + (status_ ? "; status = \"" + *status_ + "\"" : "");
        case ZUNProgressHUDKind::Error:
            return "hud = error" + (status_ ? "; status = \"" + *status_ + "\"" : "");
        case ZUNProgressHUDKind::Image:
            return "hud = image" + (status_ ? "; status = \"" + *status_ + "\"" : "");
    }
    return {};
}
