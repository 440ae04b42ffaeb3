/*
 * Flips the like state and count on screen first and then sends the new state to the server. A tap
 * goes through doActionWithCompletion(), which stops when offline, toggles with animation and
 * syncs; the sync picks the add or delete request from the state after the toggle. The answer
 * reaches the caller's completion, and doActionRollingBackOnRefusal() uses that to toggle back.
 * The selected flag of the base button is the liked state, so there is no second copy to keep in
 * step.
 */
#include "General/Controls/ZUNLikeButton.h"

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/Controls/NSNumber+ZUNDisplayString.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIImage.h"
#include "Platform/UIKit/UIImageView.h"
#include "Support/HUD/ZUNProgressHUD.h"

std::shared_ptr<ZUNLikeButton> ZUNLikeButton::initWithStyle(std::uint8_t style, std::uint64_t count, bool liked) {
    auto button = std::make_shared<ZUNLikeButton>(PassKey<ZUNLikeButton>());
    button->setupWithStyle(style);
    button->setLiked(liked);
    // Writes the field directly rather than through setCount(), so the title is built once, by the
    // call below.
    button->count_ = count;
    button->updateDisplay();
    return button;
}

void ZUNLikeButton::setCount(std::uint64_t count) {
    count_ = count;
    updateDisplay();
}

void ZUNLikeButton::updateDisplay() {
    setTitle(count_ > 0 ? zun_displayStringAsCount(static_cast<std::int64_t>(count_)) : std::string("点赞"),
             UIControlStateNormal);
    setNeedsLayout();
}

void ZUNLikeButton::toggleWithAnimation(bool animated) {
    // The count is changed while liked() still gives the old state, so this must stay ahead of
    // setLiked(). Unliked at 7 becomes liked at 8, and toggling again gives 7. The check for 0
    // keeps the unsigned count from wrapping round.
    if (!liked()) {
        ++count_;
    } else if (count_ > 0) {
        --count_;
    }
    setLiked(!liked());
    if (animated) {
        playAnimation();
    } else {
        prepareForReuse();
    }
    updateDisplay();
}

void ZUNLikeButton::doAction() {
    doActionWithCompletion(nullptr);
}

void ZUNLikeButton::doActionRollingBackOnRefusal() {
    // A weak reference, so a pending request does not keep the button alive; if it has gone by the
    // time of the answer, nothing is rolled back.
    std::weak_ptr<ZUNLikeButton> weak = self<ZUNLikeButton>();
    doActionWithCompletion(
        [weak](bool, bool accepted, const std::shared_ptr<ZUNHTTPInterfaceResponseObject>& response) {
            auto button = weak.lock();
            if (accepted || !button) return;
            // A second toggle undoes the first, without the celebration.
            button->toggleWithAnimation(false);
            if (response && response->status() && *response->status() == kZUNLikeDeviceLimitReachedStatus)
                button->setEnabled(false);
        });
}

void ZUNLikeButton::doActionWithCompletion(Completion completion) {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNActionButton::doAction();
    // Has to come before the toggle, so that being offline leaves state and count untouched.
    if (stopWhenNetworkUnreachable()) return;
    toggleWithAnimation(true);
    syncWithServerWithCompletion(std::move(completion));
}

void ZUNLikeButton::syncWithServerWithCompletion(Completion completion) {
    // Without a type or identifier the toggle stays local and the completion is not called.
    if (type_.empty() || identifier_.empty()) return;
    // Fixed now and captured by value: the user may toggle again before the answer arrives, and
    // the completion must report the state this request carried.
    const bool sent = liked();
    auto interface = ZUNHTTPInterfaceManager::manager();
    auto success = [completion, sent](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>& response) {
        if (completion) completion(sent, true, response);
    };
    auto failure = [completion, sent](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>& response) {
        // Just a refused like with this status shows a message here; a failed unlike or another
        // status goes to the completion silently.
        if (sent && response && response->status() == std::string(kZUNLikeDeviceLimitReachedStatus)) {
            ZUNProgressHUD::showErrorWithStatus(response->message());
        }
        if (completion) completion(sent, false, response);
    };
    if (sent) {
        interface->addLikesWithType(type_, identifier_, success, failure);
    } else {
        interface->deleteLikesWithType(type_, identifier_, success, failure);
    }
}

void ZUNLikeButton::playAnimation() {
    playToggleAnimation(liked(), ZUNStyleSheet::currentStyleSheet()->colorOfBlueTint(), animationContainerView());
}

void ZUNLikeButton::playExplosionBorder() {
    playExplosionBorderWithTint(ZUNStyleSheet::currentStyleSheet()->colorOfBlueTint(), animationContainerView());
}

void ZUNLikeButton::applyStyle() {
    ZUNActionButton::applyStyle();
    const char* names[4] = {nullptr, nullptr, nullptr, nullptr};
    switch (style()) {
        case 0:
            names[0] = "ic_like", names[1] = "ic_liked", names[2] = "ic_like_disabled", names[3] = "ic_liked_disabled";
            break;
        case 1:
            names[0] = "ic_like_white", names[1] = "ic_liked_white", names[2] = "ic_like_disabled",
            names[3] = "ic_liked_disabled";
            break;
        case 2:
            // Style 2 names no disabled pictures, so null is set for both disabled states.
            names[0] = "ic_like_big", names[1] = "ic_liked_big";
            break;
        default:
            return;
    }
    // Same order as names: entry i of one belongs to entry i of the other. The last state combines
    // two flags, for a button that is liked and disabled at once.
    const UIControlState states[4] = {UIControlStateNormal, UIControlStateSelected, UIControlStateDisabled,
                                      UIControlStateDisabled | UIControlStateSelected};
    for (int i = 0; i < 4; ++i) setImage(names[i] ? UIImage::imageNamed(names[i]) : nullptr, states[i]);
}

void ZUNLikeButton::layoutSubviews() {
    UIButton::layoutSubviews();
    // Runs after the base layout, which would otherwise put the icon and title back in their usual
    // places.
    if (style() == 2) layoutIconAboveTitle();
}

std::shared_ptr<UIView> ZUNLikeButton::viewForFirstBaselineLayout() {
    return style() == 2 ? std::static_pointer_cast<UIView>(imageView()) : self<UIView>();
}

std::shared_ptr<UIView> ZUNLikeButton::viewForLastBaselineLayout() {
    return viewForFirstBaselineLayout();
}
