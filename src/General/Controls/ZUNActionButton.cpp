/*
 * Builds the shared behaviour of the icon buttons: look by style, shrink and spring-back on touch,
 * minimum size, icon-above-title layout and the toggle celebration. A factory makes the object
 * first and then runs setupWithStyle, which calls the applyStyle hook and registers the touch
 * handlers. Those handlers cover press, drag and cancel but not a finished tap, so whoever handles
 * the tap has to bring the button back to size.
 */
#include "General/Controls/ZUNActionButton.h"

#include <algorithm>

#include "General/Controls/UIButton+ZUNEdgeInsets.h"
#include "General/Controls/UIView+ZUNDelightfulEffect.h"
#include "General/Controls/ZUNExplosionBorderPlayer.h"
#include "General/Controls/ZUNProgressHUD+ZUNShowInfo.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/CoreText/UIFont.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"
#include "Support/HTTP/NetworkReachabilityManager.h"

namespace {

constexpr CGFloat kActionButtonMinimumSide = 44;
constexpr CGFloat kActionButtonTitleGap = 3;
// 26 units of the 720-unit design on a 320-point screen, on every screen.
constexpr CGFloat kActionButtonFontSize = 104.0 / 9;
// Must list the same events that setupWithStyle registers on touchEffectTarget_, or
// setNeedsTouchEffect(false) would leave some handlers behind.
constexpr UIControlEvents kActionButtonTouchEffectEvents =
    UIControlEventTouchDown | UIControlEventTouchDragEnter | UIControlEventTouchDragExit | UIControlEventTouchCancel;

// Wraps a member function as a control action. The button is taken from the sender and not
// captured, so a button's stored action does not keep the button itself alive.
template <void (ZUNActionButton::*Handler)()>
UIControl::Action actionButtonHandler() {
    return [](const std::shared_ptr<UIControl>& sender) {
        if (auto button = std::dynamic_pointer_cast<ZUNActionButton>(sender)) ((*button).*Handler)();
    };
}

}  // namespace

// Each button gets its own target object, which serves only as the key for removing its touch
// handlers.
ZUNActionButton::ZUNActionButton() : touchEffectTarget_(std::make_shared<NSObject>()) {}

std::shared_ptr<ZUNActionButton> ZUNActionButton::initWithStyle(std::uint8_t style) {
    auto button = std::make_shared<ZUNActionButton>(PassKey<ZUNActionButton>());
    // Runs after construction because a virtual call inside the base constructor would not reach a
    // subclass's applyStyle.
    button->setupWithStyle(style);
    return button;
}

void ZUNActionButton::setupWithStyle(std::uint8_t style) {
    ZUN_ASSERT_MAIN_THREAD();
    // The hook runs first, so the title colours set below replace those it chose for the same
    // states.
    setStyle(style);
    needsTouchEffect_ = true;
    // Equal and opposite insets move the title 3 points to the right without changing its width;
    // the content inset on the next line widens the button by the same 3 points so that the moved
    // title still fits.
    setTitleEdgeInsets(UIEdgeInsetsMake(0, kActionButtonTitleGap, 0, -kActionButtonTitleGap));
    setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, kActionButtonTitleGap));
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    if (style == 0 || style == 2) {
        setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
        setTitleColor(sheet->colorOfLessDarkText(), UIControlStateDisabled);
        setTitleColor(sheet->colorOfLessDarkText(), UIControlStateDisabled | UIControlStateSelected);
    } else if (style == 1) {
        setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        const auto faded = UIColor::whiteColor()->colorWithAlphaComponent(0.4);
        setTitleColor(faded, UIControlStateDisabled);
        setTitleColor(faded, UIControlStateDisabled | UIControlStateSelected);
    }
    titleLabel()->setFont(UIFont::systemFontOfSize(kActionButtonFontSize));
    setBackgroundColor(UIColor::clearColor());
    addTarget(touchEffectTarget_, actionButtonHandler<&ZUNActionButton::touchDown>(), UIControlEventTouchDown,
              "touchDown");
    addTarget(touchEffectTarget_, actionButtonHandler<&ZUNActionButton::touchDragEnter>(), UIControlEventTouchDragEnter,
              "touchDragEnter");
    addTarget(touchEffectTarget_, actionButtonHandler<&ZUNActionButton::touchDragExit>(), UIControlEventTouchDragExit,
              "touchDragExit");
    addTarget(touchEffectTarget_, actionButtonHandler<&ZUNActionButton::touchCancel>(), UIControlEventTouchCancel,
              "touchCancel");
}

std::shared_ptr<ZUNActionButton> ZUNActionButton::shareActionButtonWithStyle(std::uint8_t style) {
    auto button = initWithStyle(style);
    button->setTitle(std::string("分享"), UIControlStateNormal);
    if (style == 0 || style == 2) {
        button->setImage(UIImage::imageNamed("ic_share"), UIControlStateNormal);
    } else if (style == 1) {
        button->setImage(UIImage::imageNamed("ic_share_white"), UIControlStateNormal);
    }
    // Registered without touchEffectTarget_ and for another event, so setNeedsTouchEffect(false)
    // does not remove it.
    button->addTarget(nullptr, actionButtonHandler<&ZUNActionButton::reset>(), UIControlEventTouchUpInside, "reset");
    return button;
}

void ZUNActionButton::applyIconStyle(const std::string& icon, const std::string& pressedIcon) {
    const auto sheet = ZUNStyleSheet::currentStyleSheet();
    switch (style_) {
        case 0:
        case 2:
            setImage(UIImage::imageNamed(icon), UIControlStateNormal);
            setImage(UIImage::imageNamed(pressedIcon), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfDarkText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfDarkerText(), UIControlStateHighlighted);
            break;
        case 1:
            setImage(UIImage::imageNamed(icon + "_white"), UIControlStateNormal);
            setImage(UIImage::imageNamed(pressedIcon + "_white"), UIControlStateHighlighted);
            setTitleColor(sheet->colorOfLighterText(), UIControlStateNormal);
            setTitleColor(sheet->colorOfLightText(), UIControlStateHighlighted);
            break;
        // Clears what an earlier style set, so a button changed from style 0 to an unknown one
        // keeps no old icon or colour.
        default:
            setImage(nullptr, UIControlStateNormal);
            setImage(nullptr, UIControlStateHighlighted);
            setTitleColor(nullptr, UIControlStateNormal);
            setTitleColor(nullptr, UIControlStateHighlighted);
            break;
    }
}

// Does not repeat setupWithStyle: the insets, the font and the disabled title colours stay as they
// are unless the hook changes them.
void ZUNActionButton::setStyle(std::uint8_t style) {
    style_ = style;
    applyStyle();
}

void ZUNActionButton::setNeedsTouchEffect(bool needs) {
    needsTouchEffect_ = needs;
    // Removal goes by target, so handlers that a host added for the same events under its own
    // target stay.
    if (!needs) removeTarget(touchEffectTarget_, kActionButtonTouchEffectEvents);
}

// Shrinks the button again when the finger returns after touchDragExit has expanded it.
void ZUNActionButton::touchDragEnter() {
    zun_shrinkDelightfully(self<UIView>());
}
void ZUNActionButton::touchDown() {
    zun_shrinkDelightfully(self<UIView>());
}
void ZUNActionButton::touchDragExit() {
    zun_expandDelightfully(self<UIView>());
}
void ZUNActionButton::touchCancel() {
    zun_expandDelightfully(self<UIView>());
}
void ZUNActionButton::reset() {
    zun_expandDelightfully(self<UIView>());
}
void ZUNActionButton::prepareForReuse() {
    zun_resetFromDelightfulEffect(self<UIView>());
}

CGSize ZUNActionButton::intrinsicContentSize() const {
    const CGSize own = UIButton::intrinsicContentSize();
    // Each side is raised on its own: 60 by 20 becomes 60 by 44, and 30 by 20 becomes 44 by 44.
    return CGSizeMake(std::max(own.width, kActionButtonMinimumSide), std::max(own.height, kActionButtonMinimumSide));
}

// Works by insets alone. For a 30 by 30 icon and a 20 by 14 title, h is 22 and the icon rises 25
// points, which is half of each height plus the gap. It also moves 5 points left to share the
// title's centre, while the title moves left by the icon's width. The content insets turn the
// height of 30 into 30 + 25 - 8 = 47, the sum of icon, gap and title.
void ZUNActionButton::layoutIconAboveTitle() {
    const CGSize image = imageView()->intrinsicContentSize();
    const CGSize title = titleLabel()->intrinsicContentSize();
    // A view without an intrinsic size reports -1, which would skew the sums, so negative sides
    // count as 0.
    const CGFloat iw = std::max<CGFloat>(image.width, 0), ih = std::max<CGFloat>(image.height, 0);
    const CGFloat tw = std::max<CGFloat>(title.width, 0), th = std::max<CGFloat>(title.height, 0);
    const CGFloat h = (ih + th) / 2;
    const CGFloat gap = kActionButtonTitleGap;
    zun_setButtonEdgeInsetsIfChanged(*this, UIEdgeInsetsMake(0, -iw, 0, iw),
                                     UIEdgeInsetsMake(-(h + gap), -(iw - tw) / 2, h + gap, (iw - tw) / 2),
                                     UIEdgeInsetsMake(h + gap, 0, -(ih - th) / 2, -iw));
    // The content insets are part of the button's own size, so Auto Layout has to ask for it
    // again.
    invalidateIntrinsicContentSize();
}

void ZUNActionButton::didMoveToWindow() {
    UIButton::didMoveToWindow();
    // This also runs when the button leaves its window; window() is null then and nothing is
    // prepared.
    if (window() && playsExplosionBorder()) ZUNExplosionBorderPlayer::prepare();
}

void ZUNActionButton::playExplosionBorderWithTint(const std::shared_ptr<UIColor>& tint,
                                                  const std::shared_ptr<UIView>& container) {
    auto player = ZUNExplosionBorderPlayer::initWithView(self<UIView>());
    if (!player || !tint) return;
    // A negative inset grows the rectangle on all four sides: a 20 by 20 icon gives a 120 by 120
    // target.
    player->targetRect = CGRectInset(imageView()->frame(), -50, -50);
    player->setContainerView(container);
    player->tintColor = tint;
    CGFloat r = 0, g = 0, b = 0, a = 0;
    tint->getRed(&r, &g, &b, &a);
    // The decoration is a lighter shade of the tint for style 1 and a darker one otherwise, with
    // the same alpha. Outside style 1, a red of 0.9 becomes 0.7.
    const CGFloat shift = style_ == 1 ? 0.2 : -0.2;
    player->decoratorColor = UIColor::colorWithRed(r + shift, g + shift, b + shift, a);
    player->play();
}

void ZUNActionButton::playToggleAnimation(bool on, const std::shared_ptr<UIColor>& tint,
                                          const std::shared_ptr<UIView>& container) {
    if (on) {
        // Without a tint the burst is skipped quietly and the bounce still plays.
        playExplosionBorderWithTint(tint, container);
        zun_bounceDelightfully(self<UIView>());
    } else {
        zun_bounceDelightfullyWithScale(self<UIView>(), 0.3);
    }
}

bool ZUNActionButton::stopWhenNetworkUnreachable() {
    if (NetworkReachabilityManager::sharedManager()->isReachable()) return false;
    zun_showNetworkFailure();
    // The press has shrunk the button and the caller now drops its action, so the spring-back has
    // to happen here.
    reset();
    return true;
}
