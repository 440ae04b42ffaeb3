/*
 * Shows an alert whose buttons each run their own block, through the older alert view or an alert
 * controller depending on the system version. The constructor builds the alert, addButtonWithTitle
 * puts buttons straight onto it with no pending list, and show puts it on screen. An alert
 * controller needs a controller to present it, which show looks up as the application's front-most
 * one.
 */
#include "General/Controls/ZUNAlertView.h"

#include <map>

#include "General/Controls/UIViewController+ZUNFrontmostChildViewController.h"
#include "Platform/Foundation/PlatformDevice.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIAlertView.h"

namespace {

// Runs the block of the tapped button. The alert view holds it as an
// associated object, so it lives exactly as long as the alert.
class AlertViewBlockDelegate : public UIAlertViewDelegate {
public:
    std::map<long, std::function<void()>> handlers;
    void alertViewClickedButtonAtIndex(const std::shared_ptr<UIAlertView>&, long buttonIndex) override {
        const auto found = handlers.find(buttonIndex);
        // Unknown indexes and null blocks are passed over.
        if (found != handlers.end() && found->second) found->second();
    }
};

const char kAlertViewBlockDelegateKey = 0;

// Finds or makes the alert's single delegate, so blocks stored by successive addButtonWithTitle
// calls gather in one map.
std::shared_ptr<AlertViewBlockDelegate> alertViewBlockDelegateOf(UIAlertView& alert) {
    if (auto* existing = alert.associatedValue<std::shared_ptr<AlertViewBlockDelegate>>(&kAlertViewBlockDelegateKey)) {
        return *existing;
    }
    auto delegate = std::make_shared<AlertViewBlockDelegate>();
    alert.setAssociatedObject(&kAlertViewBlockDelegateKey, delegate);
    alert.setDelegate(delegate);
    return delegate;
}

}  // namespace

bool ZUNAlertUsesOlderGeneration() {
    // Ascending means the system version comes before 8.0: 7.1 answers true, while 8.0 itself
    // answers false.
    return PlatformDevice::compareSystemVersion("8.0") == NSOrderedAscending;
}

ZUNAlertView::ZUNAlertView(std::optional<std::string> title, std::optional<std::string> message)
    : title_(title.value_or("")), message_(std::move(message)) {
    setup();
}

// Builds only the object of the current generation; the other pointer is left untouched, which is
// why the methods below test theirs for null.
void ZUNAlertView::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    animate_ = true;
    if (ZUNAlertUsesOlderGeneration()) {
        alertView_ = std::make_shared<UIAlertView>(title_, message_, nullptr, std::nullopt, std::vector<std::string>{});
        alertViewBlockDelegateOf(*alertView_);
    } else {
        alertController_ = UIAlertController::alertControllerWithTitle(title_, message_, UIAlertControllerStyleAlert);
    }
}

void ZUNAlertView::addButtonWithTitle(const std::string& title, Handle handle) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNAlertUsesOlderGeneration()) {
        if (!alertView_) return;
        // The button is added first because the index it receives is the key for its block.
        const long index = alertView_->addButtonWithTitle(title);
        alertViewBlockDelegateOf(*alertView_)->handlers[index] = std::move(handle);
    } else if (alertController_) {
        alertController_->addAction(UIAlertAction::actionWithTitle(
            title, UIAlertActionStyleDefault, [handle = std::move(handle)](const std::shared_ptr<UIAlertAction>&) {
                if (handle) handle();
            }));
    }
}

bool ZUNAlertView::show() {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNAlertUsesOlderGeneration()) {
        if (!alertView_) return false;
        alertView_->show();
        return true;
    }
    const auto frontmost = zun_appFrontmostViewController();
    // Without a front-most controller, as before the window has a root, nothing is presented; the
    // alert and its buttons are kept, so show can be called again.
    if (!alertController_ || !frontmost) return false;
    frontmost->presentViewController(alertController_, animate_, nullptr);
    return true;
}
