#include "General/Controls/UIView+Toast.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/NSAttributeValue.h"
#include "Platform/CoreText/NSParagraphStyle.h"
#include "Platform/CoreText/NSStringDrawing.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/NSTimer.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIActivityIndicatorView.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Platform/UIKit/UIScreen.h"
#include "Support/Layout/ConstraintBuilder.h"

namespace {

const char kToastActivityViewKey = 0;
const char kToastKeyedViewsKey = 0;
const char kToastTimerKey = 0;
const char kToastTapCallbackKey = 0;
// Set while a toast is shown (from showToast until hideToast).
const char kToastShownKey = 0;

constexpr CGFloat kToastMargin = 10;
constexpr CGFloat kToastImageSide = 80;
constexpr CGFloat kToastCornerRadius = 10;
constexpr CGFloat kToastFontSize = 16;
constexpr CGFloat kToastMaxWidthFraction = 0.8;
constexpr CGFloat kToastMaxHeightFraction = 0.8;
constexpr CGFloat kToastActivitySide = 100;
constexpr NSInteger kToastKeyedLabelTag = 99;
constexpr UIViewAutoresizing kToastFlexibleMargins =
    UIViewAutoresizingFlexibleLeftMargin | UIViewAutoresizingFlexibleRightMargin | UIViewAutoresizingFlexibleTopMargin |
    UIViewAutoresizingFlexibleBottomMargin;

using ToastKeyedViews = std::map<std::string, std::shared_ptr<UIView>>;

std::string toastLowercase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Half away from zero, as the style sheets round.
CGFloat toastRound(CGFloat value) {
    return std::round(value);
}

std::shared_ptr<UILabel> toastTextLabel(const std::string& text, const std::shared_ptr<UIFont>& font,
                                        NSTextAlignment alignment, CGSize largest) {
    auto label = std::make_shared<UILabel>();
    label->setNumberOfLines(0);
    label->setFont(font);
    label->setTextAlignment(alignment);
    label->setLineBreakMode(NSLineBreakByWordWrapping);
    label->setTextColor(UIColor::whiteColor());
    label->setBackgroundColor(UIColor::clearColor());
    label->setAlpha(1.0);
    label->setText(text);
    const CGSize size = sizeForString(text, font, largest, label->lineBreakMode());
    label->setFrame(CGRect{CGPointZero, size});
    return label;
}

void toastStopTimer(UIView& toast) {
    if (auto* timer = toast.associatedValue<std::weak_ptr<NSTimer>>(&kToastTimerKey)) {
        if (auto running = timer->lock()) running->invalidate();
    }
    toast.setAssociatedObject(&kToastTimerKey, std::any());
}

}  // namespace

CGSize sizeForString(const std::string& text, const std::shared_ptr<UIFont>& font, CGSize constrainedToSize,
                     NSLineBreakMode lineBreakMode) {
    auto paragraph = std::make_shared<NSMutableParagraphStyle>();
    paragraph->setLineBreakMode(lineBreakMode);
    const CGRect rect = boundingRectWithSize(text, constrainedToSize, NSStringDrawingUsesLineFragmentOrigin,
                                             {{NSFontAttributeName, font}, {NSParagraphStyleAttributeName, paragraph}});
    return CGSizeMake(std::ceil(rect.size.width), std::ceil(rect.size.height));
}

std::shared_ptr<UIView> viewForMessage(const UIView& host, const std::optional<std::string>& message,
                                       const std::optional<std::string>& title, const std::shared_ptr<UIImage>& image) {
    if (!message && !title && !image) return nullptr;
    auto box = std::make_shared<UIView>();
    box->setAutoresizingMask(kToastFlexibleMargins);
    box->layer()->setCornerRadius(kToastCornerRadius);
    box->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.8));

    std::shared_ptr<UIImageView> imageView;
    CGFloat imageLeft = 0, imageWidth = 0, imageHeight = 0;
    if (image) {
        imageView = std::make_shared<UIImageView>(image);
        imageView->setContentMode(UIViewContentModeScaleAspectFit);
        imageView->setFrame(CGRectMake(kToastMargin, kToastMargin, kToastImageSide, kToastImageSide));
        imageLeft = imageView->frame().origin.x;
        imageWidth = kToastImageSide;
        imageHeight = kToastImageSide;
    }
    const CGSize hostSize = host.bounds().size;
    const CGSize largest =
        CGSizeMake(hostSize.width * kToastMaxWidthFraction - imageWidth, hostSize.height * kToastMaxHeightFraction);
    std::shared_ptr<UILabel> titleLabel, messageLabel;
    if (title) {
        titleLabel = toastTextLabel(*title, UIFont::boldSystemFontOfSize(kToastFontSize), NSTextAlignmentLeft, largest);
    }
    if (message) {
        messageLabel =
            toastTextLabel(*message, UIFont::systemFontOfSize(kToastFontSize), NSTextAlignmentNatural, largest);
    }
    CGFloat titleLeft = 0, titleTop = 0, titleWidth = 0, titleHeight = 0;
    if (titleLabel) {
        titleLeft = imageLeft + imageWidth + kToastMargin;
        titleTop = kToastMargin;
        titleWidth = titleLabel->frame().size.width;
        titleHeight = titleLabel->frame().size.height;
    }
    CGFloat messageLeft = 0, messageTop = 0, messageWidth = 0, messageHeight = 0;
    if (messageLabel) {
        messageLeft = imageLeft + imageWidth + kToastMargin;
        messageTop = titleTop + titleHeight + kToastMargin;
        messageWidth = messageLabel->frame().size.width;
        messageHeight = messageLabel->frame().size.height;
    }
    const CGFloat longerWidth = std::max(titleWidth, messageWidth);
    const CGFloat longerLeft = std::max(titleLeft, messageLeft);
    const CGFloat width = std::max(imageWidth + 2 * kToastMargin, longerLeft + longerWidth + kToastMargin);
    const CGFloat textBottom = messageLabel ? messageTop + messageHeight : (titleLabel ? titleTop + titleHeight : 0);
    const CGFloat height = std::max(textBottom + kToastMargin, imageHeight + 2 * kToastMargin);
    box->setFrame(CGRectMake(0, 0, width, height));
    if (titleLabel) {
        titleLabel->setFrame(CGRectMake(titleLeft, titleTop, titleWidth, titleHeight));
        box->addSubview(titleLabel);
    }
    if (messageLabel) {
        messageLabel->setFrame(CGRectMake(messageLeft, messageTop, messageWidth, messageHeight));
        box->addSubview(messageLabel);
    }
    if (imageView) box->addSubview(imageView);
    return box;
}

std::shared_ptr<UIView> titledViewForMessage(const std::string& message, const std::string& title) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    auto titleLabel = std::make_shared<UILabel>();
    titleLabel->setFont(sheet->fontOfH3());
    titleLabel->setTextColor(sheet->colorOfLighterText());
    titleLabel->setTextAlignment(NSTextAlignmentCenter);
    titleLabel->setNumberOfLines(1);
    titleLabel->setText(title);
    titleLabel->sizeToFit();
    auto messageLabel = std::make_shared<UILabel>();
    messageLabel->setFont(sheet->fontOfH4());
    messageLabel->setTextColor(sheet->colorOfLighterText());
    messageLabel->setTextAlignment(NSTextAlignmentCenter);
    messageLabel->setNumberOfLines(1);
    messageLabel->setText(message);
    messageLabel->sizeToFit();

    auto toast = std::make_shared<UIView>();
    toast->layer()->setCornerRadius(sheet->titledToastCornerRadius());
    toast->setBackgroundColor(sheet->titledToastBackgroundColor());
    toast->setClipsToBounds(true);

    auto container = std::make_shared<UIView>();
    toast->addSubview(container);
    container->addSubview(titleLabel);
    container->addSubview(messageLabel);
    UIView* box = container.get();
    UIView* titleView = titleLabel.get();
    const CGFloat spacing = sheet->lengthOfVerticalSpacing4();
    ConstraintBuilder::make(titleLabel, [box](ConstraintMaker& make) { make.leading().trailing().top().equalTo(box); });
    ConstraintBuilder::make(messageLabel, [box, titleView, spacing](ConstraintMaker& make) {
        make.leading().trailing().bottom().equalTo(box);
        make.top().equalTo(ViewAttribute::bottom(titleView)).offset(spacing);
    });
    UIView* owner = toast.get();
    ConstraintBuilder::make(container, [owner](ConstraintMaker& make) { make.center().equalTo(owner); });

    const CGFloat width = std::max(titleLabel->frame().size.width, messageLabel->frame().size.width) +
                          2 * (sheet->lengthOfGlobalLeftRightMargin() + sheet->lengthOfHorizontalSpacing1());
    const CGFloat height = sheet->fontOfH3()->lineHeight() + sheet->fontOfH6()->lineHeight() + spacing +
                           2 * sheet->lengthOfVerticalGroupSpacing();
    toast->setFrame(CGRectMake(0, 0, width, height));
    toast->setAlpha(0);
    return toast;
}

CGPoint centerPointForPosition(const UIView& host, const ToastPosition& position, const UIView& toast) {
    const CGSize size = host.bounds().size;
    const CGFloat h = toast.frame().size.height;
    if (const auto* text = std::get_if<std::string>(&position)) {
        const std::string lower = toastLowercase(*text);
        if (lower == "top") return CGPointMake(size.width / 2, h / 2 + kToastEdgeDistance);
        if (lower == "center") return CGPointMake(size.width / 2, size.height / 2);
    } else if (const auto* point = std::get_if<CGPoint>(&position)) {
        return *point;
    }
    return CGPointMake(size.width / 2, size.height - h / 2 - kToastEdgeDistance);
}

void makeToast(const std::shared_ptr<UIView>& host, const std::string& message) {
    makeToast(host, message, kToastDefaultDuration, ToastPosition{});
}

void makeToast(const std::shared_ptr<UIView>& host, const std::optional<std::string>& message, double duration,
               const ToastPosition& position, const std::optional<std::string>& title,
               const std::shared_ptr<UIImage>& image) {
    if (!host) return;
    if (auto toast = viewForMessage(*host, message, title, image)) showToast(host, toast, duration, position);
}

void makeTitledToast(const std::shared_ptr<UIView>& host, const std::string& message, double duration,
                     const ToastPosition& position, const std::string& title) {
    if (!host) return;
    showToast(host, titledViewForMessage(message, title), duration, position);
}

void makeToastReplacingPreviousToastWithKey(const std::shared_ptr<UIView>& host, const std::string& message,
                                            const std::string& key, double duration, const ToastPosition& position) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!host) return;
    auto* keyed = host->associatedValue<ToastKeyedViews>(&kToastKeyedViewsKey);
    if (!keyed) {
        host->setAssociatedObject(&kToastKeyedViewsKey, ToastKeyedViews());
        keyed = host->associatedValue<ToastKeyedViews>(&kToastKeyedViewsKey);
    }
    auto& toast = (*keyed)[key];
    if (!toast) {
        const auto sheet = ZUNStyleSheet::currentStyleSheet();
        toast = std::make_shared<UIView>(CGRectZero);
        toast->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.5));
        auto label = std::make_shared<UILabel>();
        label->setTag(kToastKeyedLabelTag);
        label->setFont(sheet->fontOfH1());
        label->setTextColor(sheet->colorOfLighterText());
        toast->addSubview(label);
        UIView* owner = toast.get();
        ConstraintBuilder::make(label, [owner](ConstraintMaker& make) { make.center().equalTo(owner); });
        const CGFloat screenWidth = UIScreen::mainScreen()->bounds().size.width;
        const CGFloat side = toastRound(screenWidth * 103 / 720);
        const CGSize empty = label->intrinsicContentSize();
        const CGFloat margin = 2 * sheet->lengthOfGlobalLeftRightMargin();
        toast->setFrame(CGRectMake(0, 0, std::max(side, std::max<CGFloat>(empty.width, 0) + margin),
                                   std::max(side, std::max<CGFloat>(empty.height, 0) + margin)));
        toast->layer()->setCornerRadius(toastRound(screenWidth * 8 / 720));
        toast->layer()->setMasksToBounds(true);
        toast->setUserInteractionEnabled(false);
    }
    auto shown = toast;
    if (auto label = std::dynamic_pointer_cast<UILabel>(shown->viewWithTag(kToastKeyedLabelTag))) {
        label->setText(message);
    }
    showToast(host, shown, duration, position);
}

void showToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast) {
    showToast(host, toast, kToastDefaultDuration, ToastPosition{});
}

void showToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast, double duration,
               const ToastPosition& position, std::function<void()> tapCallback) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!host || !toast) return;
    toast->setCenter(centerPointForPosition(*host, position, *toast));
    toastStopTimer(*toast);
    toast->layer()->removeAllAnimations();
    toast->setAssociatedObject(&kToastTapCallbackKey, std::any());
    toast->setAssociatedObject(&kToastShownKey, true);
    host->addSubview(toast);
    // Weak links: a toast left on screen at teardown (or a host that goes
    // away) must not keep itself alive through its own animation or timer.
    const std::weak_ptr<UIView> weakHost = host;
    const std::weak_ptr<UIView> weakToast = toast;
    UIView::animateWithDuration(
        kToastFadeDuration, 0, UIViewAnimationOptionCurveEaseOut | UIViewAnimationOptionAllowUserInteraction,
        [toast] { toast->setAlpha(1.0); },
        [weakHost, weakToast, duration, callback = std::move(tapCallback)](bool finished) {
            auto shown = weakToast.lock();
            if (!finished || !shown) return;
            auto timer = NSTimer::scheduledTimerWithTimeInterval(duration, false, [weakHost, weakToast](NSTimer&) {
                if (auto expired = weakToast.lock()) hideToast(weakHost.lock(), expired);
            });
            shown->setAssociatedObject(&kToastTimerKey, std::weak_ptr<NSTimer>(timer));
            if (callback) shown->setAssociatedObject(&kToastTapCallbackKey, callback);
        });
}

bool isShownToast(const UIView& view) {
    return const_cast<UIView&>(view).associatedValue<bool>(&kToastShownKey) != nullptr;
}

void hideToast(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast) {
    ZUN_ASSERT_MAIN_THREAD();
    (void)host;
    if (!toast) return;
    toast->setAssociatedObject(&kToastShownKey, std::any());
    UIView::animateWithDuration(
        kToastFadeDuration, 0, UIViewAnimationOptionCurveEaseIn | UIViewAnimationOptionBeginFromCurrentState,
        [toast] { toast->setAlpha(0.0); },
        [weakToast = std::weak_ptr<UIView>(toast)](bool) {
            if (auto gone = weakToast.lock()) gone->removeFromSuperview();
        });
}

void handleToastTapped(const std::shared_ptr<UIView>& host, const std::shared_ptr<UIView>& toast) {
    if (!toast) return;
    toastStopTimer(*toast);
    if (auto* callback = toast->associatedValue<std::function<void()>>(&kToastTapCallbackKey)) {
        auto run = *callback;
        if (run) run();
    }
    hideToast(host, toast);
}

std::shared_ptr<UIView> toastActivityView(const UIView& host) {
    auto* held = const_cast<UIView&>(host).associatedValue<std::shared_ptr<UIView>>(&kToastActivityViewKey);
    return held ? *held : nullptr;
}

void makeToastActivity(const std::shared_ptr<UIView>& host) {
    makeToastActivity(host, ToastPosition{std::string("center")});
}

void makeToastActivity(const std::shared_ptr<UIView>& host, const ToastPosition& position) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!host || toastActivityView(*host)) return;
    auto box = std::make_shared<UIView>(CGRectMake(0, 0, kToastActivitySide, kToastActivitySide));
    box->setCenter(centerPointForPosition(*host, position, *box));
    box->setBackgroundColor(UIColor::blackColor()->colorWithAlphaComponent(0.8));
    box->setAlpha(0.0);
    box->layer()->setCornerRadius(kToastCornerRadius);
    box->setAutoresizingMask(kToastFlexibleMargins);
    auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::WhiteLarge);
    spinner->setCenter(CGPointMake(kToastActivitySide / 2, kToastActivitySide / 2));
    box->addSubview(spinner);
    spinner->startAnimating();
    host->setAssociatedObject(&kToastActivityViewKey, box);
    host->addSubview(box);
    UIView::animateWithDuration(
        kToastFadeDuration, 0, UIViewAnimationOptionCurveEaseOut, [box] { box->setAlpha(1.0); }, nullptr);
}

void hideToastActivity(const std::shared_ptr<UIView>& host) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!host) return;
    auto box = toastActivityView(*host);
    if (!box) return;
    const std::weak_ptr<UIView> weakHost = host;
    UIView::animateWithDuration(
        kToastFadeDuration, 0, UIViewAnimationOptionCurveEaseIn | UIViewAnimationOptionBeginFromCurrentState,
        [box] { box->setAlpha(0.0); },
        [weakBox = std::weak_ptr<UIView>(box), weakHost](bool) {
            auto box = weakBox.lock();
            if (!box) return;
            box->removeFromSuperview();
            auto strong = weakHost.lock();
            if (strong && toastActivityView(*strong) == box) {
                strong->setAssociatedObject(&kToastActivityViewKey, std::any());
            }
        });
}
