#pragma once
#include <memory>

#include "Platform/UIKit/UISearchDisplayController.h"

class UIView;

// The friend list's search display controller. Activating hides the list's
// navigation bar and adds, above the search bar, a 20-point strip of the
// bar's colour (made on the first activation) so that the status-bar area
// matches the bar; the bar then takes the keyboard. Ending gives the keyboard
// up and brings the navigation bar back. Main thread only.
class ZUNFriendListSearchDisplayController : public UISearchDisplayController {
public:
    using UISearchDisplayController::UISearchDisplayController;
    ~ZUNFriendListSearchDisplayController() override;

    const std::shared_ptr<UIView>& supplementaryBackgroundView() const { return supplementaryBackgroundView_; }

    void setActive(bool visible, bool animated) override;
    using UISearchDisplayController::setActive;

private:
    std::shared_ptr<UIView> supplementaryBackgroundView_;
};
