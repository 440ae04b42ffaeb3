/*
 * Toggles a bookmark on tap and tells the server afterwards. doAction flips the state, counts the
 * change, sends the request and animates without waiting for the reply. A success posts a
 * notification for other parts of the app; a failure turns the button back if nothing has changed
 * since. Icons, titles and border follow the style number.
 */
#include "General/Controls/ZUNBookmarkButton.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceSuccessResponseObject.h"
#include "General/StyleSheets/ZUNStyleSheet.h"
#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/QuartzCore/CALayer.h"
#include "Platform/UIKit/UIImage.h"

std::shared_ptr<ZUNBookmarkButton> ZUNBookmarkButton::initWithStyle(std::uint8_t style, bool bookmarked) {
    auto button = std::make_shared<ZUNBookmarkButton>(PassKey<ZUNBookmarkButton>());
    button->setupWithStyle(style);
    button->setBookmarked(bookmarked);
    return button;
}

void ZUNBookmarkButton::doAction() {
    ZUN_ASSERT_MAIN_THREAD();
    ZUNActionButton::doAction();
    // Tested before the flip, so an unreachable network leaves state, count and server untouched.
    if (stopWhenNetworkUnreachable()) return;
    setBookmarked(!bookmarked());
    // Counted before syncWithServer, which captures the number to recognise its own change later.
    ++changeCount_;
    syncWithServer();
    playAnimation();
}

void ZUNBookmarkButton::syncWithServer() {
    // Without a type or identifier the toggle stays local: no request and no notification.
    if (type_.empty() || identifier_.empty()) return;
    const bool sent = bookmarked();
    const unsigned long change = changeCount_;
    const std::weak_ptr<ZUNBookmarkButton> weakButton = self<ZUNBookmarkButton>();
    auto success = [weakButton, sent](const std::shared_ptr<ZUNHTTPInterfaceSuccessResponseObject>&) {
        if (auto button = weakButton.lock()) button->postBookmarkNotification(sent ? 1 : 0);
    };
    // The server kept the earlier state: show it again, unless the user has
    // changed the button since.
    auto failure = [weakButton, sent, change](const std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>&) {
        auto button = weakButton.lock();
        // The count catches what the state alone would miss. After taps on, off, on, a failure of
        // the first request finds the state equal to sent, but the count is 3 and not 1, so the
        // button stays on.
        if (!button || button->changeCount_ != change || button->bookmarked() != sent) return;
        button->setBookmarked(!sent);
    };
    auto interface = ZUNHTTPInterfaceManager::manager();
    if (sent) {
        interface->addBookmarkWithType(type_, identifier_, success, failure);
    } else {
        interface->deleteBookmarkWithType(type_, identifier_, success, failure);
    }
}

void ZUNBookmarkButton::postBookmarkNotification(long action) {
    NSNotificationCenter::defaultCenter()->postNotificationName(
        ZUNBookmarkDidChangeNotification, nullptr,
        Json{{ZUNBookmarkIdentify, identifier_}, {ZUNBookmarkAction, action}});
}

void ZUNBookmarkButton::playAnimation() {
    playToggleAnimation(bookmarked(), ZUNStyleSheet::currentStyleSheet()->colorOfOrangeTint(),
                        animationContainerView());
}

void ZUNBookmarkButton::playExplosionBorder() {
    playExplosionBorderWithTint(ZUNStyleSheet::currentStyleSheet()->colorOfOrangeTint(), animationContainerView());
}

// The base style goes first so that the images and titles set here win. A style outside 0 to 2
// keeps the base's images but still gets the titles.
void ZUNBookmarkButton::applyStyle() {
    ZUNActionButton::applyStyle();
    const char* normal = nullptr;
    const char* selected = nullptr;
    switch (style()) {
        case 0:
            normal = "ic_fav", selected = "ic_faved";
            break;
        case 1:
            normal = "ic_fav_white", selected = "ic_faved_white";
            break;
        case 2:
            normal = "ic_post_fav", selected = "ic_post_faved";
            break;
        default:
            break;
    }
    if (normal) {
        setImage(UIImage::imageNamed(normal), UIControlStateNormal);
        setImage(UIImage::imageNamed(selected), UIControlStateSelected);
        // With no image of their own, the disabled states fall back to the normal one.
        setImage(nullptr, UIControlStateDisabled);
        setImage(nullptr, UIControlStateDisabled | UIControlStateSelected);
    }
    setTitle(std::string("收藏"), UIControlStateNormal);
    setTitle(std::string("已收藏"), UIControlStateSelected);
}

// Called from layoutSubviews because the radius needs the final width: 52 wide gives 26. Styles 0
// and 1 reset everything, so a button that had style 2 loses its ring; other styles are left
// alone.
void ZUNBookmarkButton::applyStyleForBoarder() {
    const auto& layer = this->layer();
    if (style() == 2) {
        layer->setBorderWidth(1);
        layer->setBorderColor(ZUNStyleSheet::currentStyleSheet()->colorOfGrayButtonBorder()->CGColor());
        layer->setCornerRadius(bounds().size.width / 2);
        setClipsToBounds(true);
    } else if (style() == 0 || style() == 1) {
        layer->setBorderWidth(0);
        layer->setCornerRadius(0);
        setClipsToBounds(false);
    }
}

void ZUNBookmarkButton::layoutSubviews() {
    UIButton::layoutSubviews();
    // Must follow UIButton's layout, which places image and title itself and would undo the
    // stacked arrangement.
    if (style() == 2) layoutIconAboveTitle();
    applyStyleForBoarder();
}
