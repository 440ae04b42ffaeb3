#include "General/BaseControllers/ZUNSearchDisplayActivation.h"

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UINavigationController.h"
#include "Platform/UIKit/UIScreen.h"
#include "Platform/UIKit/UISearchBar.h"
#include "Platform/UIKit/UISearchDisplayController.h"

void ZUNSetSearchDisplayActive(UISearchDisplayController& search, bool visible, bool animated,
                               std::shared_ptr<UIView>& statusStrip, const std::shared_ptr<UIColor>& stripColour,
                               CGFloat stripHeight) {
    ZUN_ASSERT_MAIN_THREAD();
    auto contents = search.searchContentsController();
    auto navigation = contents ? contents->navigationController() : nullptr;
    const auto& bar = search.searchBar();
    if (visible) {
        if (navigation) navigation->setNavigationBarHidden(true, animated);
        if (!statusStrip) {
            statusStrip = std::make_shared<UIView>(
                CGRectMake(0, -stripHeight, UIScreen::mainScreen()->bounds().size.width, stripHeight));
            statusStrip->setBackgroundColor(stripColour);
        }
        if (bar) bar->addSubview(statusStrip);
        search.UISearchDisplayController::setActive(true, animated);
        if (bar) bar->becomeFirstResponder();
    } else {
        search.UISearchDisplayController::setActive(false, animated);
        if (bar) bar->resignFirstResponder();
        if (navigation) navigation->setNavigationBarHidden(false, animated);
    }
}
