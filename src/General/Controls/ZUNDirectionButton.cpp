/*
 * Lays out a button's image and title in one of four arrangements with a set gap. The work is
 * split in two: updateInsets() adjusts the content insets so that the button's own size makes room
 * for the arrangement, and layoutSubviews() then places both views by hand. Both use the same
 * direction and gap, and both leave the button alone while it lacks a normal-state image or title.
 */
#include "General/Controls/ZUNDirectionButton.h"

#include "General/Controls/UIButton+ZUNButtonStyle.h"
#include "General/Controls/UIControl+ZUNTransitionToNormalStateBehavior.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Platform/UIKit/UILabel.h"

ZUNDirectionButton::ZUNDirectionButton() {
    setup();
}

ZUNDirectionButton::ZUNDirectionButton(CGRect frame) : UIButton(frame) {
    setup();
}

void ZUNDirectionButton::setup() {
    // Assigned directly, not through the setters: a button under construction has no image or
    // title to compute insets from.
    layoutDirection_ = 3;
    betweenSpace_ = 5;
}

void ZUNDirectionButton::setLayoutDirection(long direction) {
    layoutDirection_ = direction;
    updateInsets();
}

void ZUNDirectionButton::setBetweenSpace(double space) {
    betweenSpace_ = space;
    updateInsets();
}

bool ZUNDirectionButton::hasImageAndTitle() const {
    const auto title = titleForState(UIControlStateNormal);
    return imageForState(UIControlStateNormal) && title && !title->empty();
}

UIEdgeInsets ZUNDirectionButton::edgeInsetsWithXOffset(double x, double y) {
    // Opposite sides get opposite values, so the content moves by x and y while its size stays the
    // same.
    return UIEdgeInsetsMake(y, x, -y, -x);
}

void ZUNDirectionButton::updateInsets() {
    // A direction or gap set before the image and title is only stored; the insets follow when a
    // setter runs with both present.
    if (!hasImageAndTitle()) return;
    const CGSize image = imageForState(UIControlStateNormal)->size();
    const double s = betweenSpace_;
    switch (layoutDirection_) {
        case 1:
            // Takes the image's width off the side-by-side width and adds its height and the gap
            // below the title's. With a 16 by 16 image, a 40 by 20 title and a gap of 5, the size
            // goes from 56 by 20 to 40 by 41.
            setContentEdgeInsets(UIEdgeInsetsMake(image.height + s, 0, 0, -image.width));
            break;
        case 2:
            setContentEdgeInsets(UIEdgeInsetsMake(0, 0, image.height + s, -image.width));
            break;
        case 3:
        case 4:
            setContentEdgeInsets(UIEdgeInsetsMake(0, 0, 0, s));
            break;
        default:
            setContentEdgeInsets(UIEdgeInsetsZero);
            break;
    }
    setNeedsLayout();
    invalidateIntrinsicContentSize();
}

void ZUNDirectionButton::layoutSubviews() {
    // Has to come first, because the base class places the image and title itself and would
    // overwrite the frames set below.
    UIButton::layoutSubviews();
    if (!hasImageAndTitle() || layoutDirection_ == 0) return;
    const CGSize image = imageForState(UIControlStateNormal)->size();
    const CGSize title = titleLabel()->intrinsicContentSize();
    const double s = betweenSpace_;
    const CGSize bounds = this->bounds().size;
    const double W = bounds.width, H = bounds.height;
    CGPoint imageOrigin{}, titleOrigin{};
    switch (layoutDirection_) {
        case 1: {
            // Centres title, gap and image as one block, title on top. For H = 60, s = 5, image
            // height 16 and title height 20, ty is 9.5 and the image starts at 34.5, leaving 9.5
            // below it.
            const double ty = (H - s - image.height - title.height) / 2;
            titleOrigin = CGPointMake((W - title.width) / 2, ty);
            imageOrigin = CGPointMake((W - image.width) / 2, ty + title.height + s);
            break;
        }
        case 2: {
            const double iy = (H - s - image.height - title.height) / 2;
            imageOrigin = CGPointMake((W - image.width) / 2, iy);
            titleOrigin = CGPointMake((W - title.width) / 2, iy + image.height + s);
            break;
        }
        case 3: {
            const double ix = (W - image.width - title.width - s) / 2;
            imageOrigin = CGPointMake(ix, (H - image.height) / 2);
            titleOrigin = CGPointMake(ix + image.width + s, (H - title.height) / 2);
            break;
        }
        case 4: {
            const double tx = (W - image.width - title.width - s) / 2;
            titleOrigin = CGPointMake(tx, (H - title.height) / 2);
            imageOrigin = CGPointMake(tx + title.width + s, (H - image.height) / 2);
            break;
        }
        default:
            return;
    }
    imageView()->setFrame(CGRect{imageOrigin, image});
    titleLabel()->setFrame(CGRect{titleOrigin, title});
}

std::shared_ptr<ZUNDirectionButton> ZUNDirectionButton::creatButtonWithTitle(
    const std::string& title, CGRect frame, const std::shared_ptr<UIView>& containerView,
    std::function<void()> action) {
    ZUN_ASSERT_MAIN_THREAD();
    auto button = std::make_shared<ZUNDirectionButton>(frame);
    // Direction 0 makes layoutSubviews() return early, so this button keeps the standard UIButton
    // layout.
    button->setLayoutDirection(0);
    // The game-list sheet answers the base sheet's H4 font unchanged.
    button->titleLabel()->setFont(ZUNStyleSheet::currentStyleSheet()->fontOfH4());
    button->setTitle(title, UIControlStateNormal);
    applyHollowStyle(*button);
    button->addTarget(
        nullptr,
        [action = std::move(action)](const std::shared_ptr<UIControl>&) {
            if (action) action();
        },
        UIControlEventTouchUpInside, "creatButtonAction");
    zun_addTransitionToNormalStateBehavior(*button);
    // The container is optional; without one the caller has to add the returned button to a view.
    if (containerView) containerView->addSubview(button);
    return button;
}
