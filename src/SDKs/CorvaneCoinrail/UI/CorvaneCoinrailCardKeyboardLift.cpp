#include "SDKs/CorvaneCoinrail/UI/CorvaneCoinrailCardKeyboardLift.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Platform/UIKit/UIDevice.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UIView.h"

namespace {

CGFloat cardLiftViewCentreY(const std::shared_ptr<UIView>& view) {
    const CGRect b = view->bounds();
    return b.origin.y + b.size.height / 2;
}

}  // namespace

void CorvaneCoinrailLiftCardForKeyboard(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& card,
                                        const std::shared_ptr<UIView>& closeButton, bool landscapeOnEveryDevice) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view || !card) return;
    if (cardLiftViewCentreY(view) - card->center().y > 1) return;
    const bool phone = UI_USER_INTERFACE_IDIOM() == UIUserInterfaceIdiomPhone;
    const auto app = UIApplication::sharedApplication();
    const auto orientation = app ? app->statusBarOrientation() : UIInterfaceOrientationPortrait;
    const bool landscape =
        orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
    CGFloat lift = 0;
    if (!landscape) {
        lift = phone ? 70 : 0;
    } else if (phone || landscapeOnEveryDevice) {
        lift = UIScreen::mainScreen()->bounds().size.height < 400 ? 60 : 40;
    }
    if (lift == 0) return;
    UIView::animateWithDuration(0.2, [card, closeButton, lift] {
        CGPoint c = card->center();
        card->setCenter(CGPointMake(c.x, c.y - lift));
        if (closeButton) {
            c = closeButton->center();
            closeButton->setCenter(CGPointMake(c.x, c.y - lift));
        }
    });
}

void CorvaneCoinrailLowerCardAfterKeyboard(const std::shared_ptr<UIView>& view, const std::shared_ptr<UIView>& card,
                                           const std::shared_ptr<UIView>& closeButton) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!view || !card) return;
    const CGFloat centreY = cardLiftViewCentreY(view);
    const long offset = static_cast<long>(centreY - card->center().y);
    if (offset < 2) return;
    UIView::animateWithDuration(0.3, [card, closeButton, centreY, offset] {
        card->setCenter(CGPointMake(card->center().x, centreY));
        if (closeButton) {
            const CGPoint c = closeButton->center();
            closeButton->setCenter(CGPointMake(c.x, c.y + static_cast<CGFloat>(offset)));
        }
    });
}
