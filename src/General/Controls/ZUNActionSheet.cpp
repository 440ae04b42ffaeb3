/*
 * Collects buttons in a pending list and moves them onto a system sheet when it is shown, using
 * either the older action sheet or an alert controller. With the older sheet, taps come back as a
 * button index, which a delegate object maps to the stored block; with the alert controller, each
 * action carries its block itself. Both the pending entries and the sheet object depend on the
 * generation, so each public step branches on ZUNAlertUsesOlderGeneration.
 */
#include "General/Controls/ZUNActionSheet.h"

#include <map>

#include "General/Controls/ZUNAlertView.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIActionSheet.h"
#include "Platform/UIKit/UIAlertController.h"
#include "Platform/UIKit/UIViewController.h"

namespace {

// Runs the block of the tapped button; held by the sheet as an associated object.
class ActionSheetBlockDelegate : public UIActionSheetDelegate {
public:
    // Keyed by the index the sheet returned when the button was added, not by the position in the
    // pending list.
    std::map<long, std::function<void()>> handlers;
    void actionSheetClickedButtonAtIndex(const std::shared_ptr<UIActionSheet>&, long buttonIndex) override {
        const auto found = handlers.find(buttonIndex);
        // An index without an entry, or a button added with a null block, does nothing.
        if (found != handlers.end() && found->second) found->second();
    }
};

// Only the address matters, as a unique key for the associated object; the value is not read.
const char kActionSheetBlockDelegateKey = 0;

// Returns the sheet's one delegate and makes it on first use. Later calls must get the same
// object, or the blocks already stored would be lost.
std::shared_ptr<ActionSheetBlockDelegate> actionSheetBlockDelegateOf(UIActionSheet& sheet) {
    if (auto* existing =
            sheet.associatedValue<std::shared_ptr<ActionSheetBlockDelegate>>(&kActionSheetBlockDelegateKey)) {
        return *existing;
    }
    auto delegate = std::make_shared<ActionSheetBlockDelegate>();
    // Gives the delegate an owner that outlives this function, since a UIKit delegate reference
    // does not keep its object alive.
    sheet.setAssociatedObject(&kActionSheetBlockDelegateKey, delegate);
    sheet.setDelegate(delegate);
    return delegate;
}

std::shared_ptr<UIAlertAction> actionSheetAlertAction(const std::string& title, long style,
                                                      std::function<void()> handle) {
    // Any style other than 1 or 2 counts as default.
    const auto actionStyle = style == 1   ? UIAlertActionStyleCancel
                             : style == 2 ? UIAlertActionStyleDestructive
                                          : UIAlertActionStyleDefault;
    return UIAlertAction::actionWithTitle(title, actionStyle,
                                          [handle = std::move(handle)](const std::shared_ptr<UIAlertAction>&) {
                                              if (handle) handle();
                                          });
}

}  // namespace

ZUNActionSheet::ZUNActionSheet(std::optional<std::string> title) : title_(std::move(title)) {
    setup();
}

// Makes a fresh sheet and turns animation on. Calling it again replaces the sheet of the current
// generation but leaves the pending buttons in place.
void ZUNActionSheet::setup() {
    ZUN_ASSERT_MAIN_THREAD();
    animate_ = true;
    if (ZUNAlertUsesOlderGeneration()) {
        actionSheet_ =
            std::make_shared<UIActionSheet>(title_, nullptr, std::nullopt, std::nullopt, std::vector<std::string>{});
        actionSheetBlockDelegateOf(*actionSheet_);
    } else {
        alertController_ =
            UIAlertController::alertControllerWithTitle(title_, std::nullopt, UIAlertControllerStyleActionSheet);
    }
}

ZUNActionSheetButtonInfo ZUNActionSheet::buttonInfoWithTitle(const std::string& title, long style, Handle handle) {
    return ZUNActionSheetButtonInfo{title, style, std::move(handle)};
}

void ZUNActionSheet::addButtonWithStyle(long style, const std::string& title, Handle handle) {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNAlertUsesOlderGeneration()) {
        // The variant's type records the generation; showInContainer puts on the sheet only
        // entries of the type that it expects.
        actions_.emplace_back(buttonInfoWithTitle(title, style, std::move(handle)));
    } else {
        actions_.emplace_back(actionSheetAlertAction(title, style, std::move(handle)));
    }
}

void ZUNActionSheet::insertButtonAtIndex(std::size_t index, const std::string& title, Handle handle) {
    ZUN_ASSERT_MAIN_THREAD();
    // An index equal to the count is refused too, so this cannot append: with two pending buttons
    // only 0 and 1 work, and an empty list takes none.
    if (index >= actions_.size()) return;
    const auto at = actions_.begin() + static_cast<std::ptrdiff_t>(index);
    if (ZUNAlertUsesOlderGeneration()) {
        actions_.insert(at, buttonInfoWithTitle(title, 0, std::move(handle)));
    } else {
        actions_.insert(at, actionSheetAlertAction(title, 0, std::move(handle)));
    }
}

// Tells whether the pending buttons may go onto the sheet, which keeps a second showing from
// adding to a sheet already filled.
bool ZUNActionSheet::isNeedToAddAction() const {
    if (!ZUNAlertUsesOlderGeneration()) return alertController_ && alertController_->actions().empty();
    if (!actionSheet_) return false;
    const long buttons = actionSheet_->numberOfButtons();
    if (buttons == 0) return true;
    const long special =
        (actionSheet_->cancelButtonIndex() >= 0 ? 1 : 0) + (actionSheet_->destructiveButtonIndex() >= 0 ? 1 : 0);
    // Cancel and destructive buttons do not count as ordinary ones. Two buttons that are exactly
    // those two give 2 <= 2, so adding is allowed; a third makes it 3 <= 2 and stops it.
    return buttons <= special;
}

bool ZUNActionSheet::showInContainer(const std::shared_ptr<UIViewController>& container) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!container) return false;
    // Asked once before the loops, because the first ordinary button added would change the
    // answer.
    const bool add = isNeedToAddAction();
    if (ZUNAlertUsesOlderGeneration()) {
        if (!actionSheet_) return false;
        if (add) {
            auto delegate = actionSheetBlockDelegateOf(*actionSheet_);
            for (auto& pending : actions_) {
                auto* info = std::get_if<ZUNActionSheetButtonInfo>(&pending);
                if (!info) continue;
                const long index = actionSheet_->addButtonWithTitle(info->title);
                if (info->style == 1) actionSheet_->setCancelButtonIndex(index);
                if (info->style == 2) actionSheet_->setDestructiveButtonIndex(index);
                // The block may be moved out because the pending list is emptied below.
                delegate->handlers[index] = std::move(info->handle);
            }
        }
        actionSheet_->showInView(container->view());
    } else {
        if (!alertController_) return false;
        if (add) {
            for (const auto& pending : actions_) {
                if (const auto* action = std::get_if<std::shared_ptr<UIAlertAction>>(&pending)) {
                    alertController_->addAction(*action);
                }
            }
        }
        container->presentViewController(alertController_, animate_, nullptr);
    }
    // Reached only after a showing; the early false returns keep the pending buttons for another
    // try. The list is emptied even if nothing was added to the sheet this time.
    actions_.clear();
    return true;
}

std::size_t ZUNActionSheet::buttonCount() const {
    std::size_t onSheet = 0;
    if (ZUNAlertUsesOlderGeneration()) {
        onSheet = actionSheet_ ? static_cast<std::size_t>(actionSheet_->numberOfButtons()) : 0;
    } else {
        onSheet = alertController_ ? alertController_->actions().size() : 0;
    }
    // Showing moves buttons from one part of the sum to the other: three pending and none on a new
    // sheet become none pending and three on it.
    return actions_.size() + onSheet;
}

void ZUNActionSheet::dismiss() {
    ZUN_ASSERT_MAIN_THREAD();
    if (ZUNAlertUsesOlderGeneration()) {
        if (actionSheet_ && actionSheet_->isVisible()) {
            actionSheet_->dismissWithClickedButtonIndex(actionSheet_->cancelButtonIndex(), true);
        }
        return;
    }
    if (!alertController_) return;
    // Null while the sheet is not presented, so dismissing it then has no effect.
    if (auto presenting = alertController_->presentingViewController()) {
        presenting->dismissViewControllerAnimated(true, nullptr);
    }
}
