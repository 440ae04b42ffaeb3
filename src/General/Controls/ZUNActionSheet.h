#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "Platform/Foundation/NSObject.h"

class UIActionSheet;
class UIAlertAction;
class UIAlertController;
class UIViewController;

// A pending button of the older generation: title, style (0 default,
// 1 cancel, 2 destructive) and its block (may be null).
struct ZUNActionSheetButtonInfo {
    std::string title;
    long style = 0;
    std::function<void()> handle;
};

// A sheet of buttons rising from the bottom, each with its own block. Below
// system version 8.0 it is the older action sheet, otherwise an alert
// controller in sheet style; the generation is decided afresh in every call.
// Buttons added are pending until the next showing puts them on the sheet
// (only when the sheet has no ordinary buttons or actions yet). Main thread only.
class ZUNActionSheet : public NSObject {
public:
    using Handle = std::function<void()>;
    using PendingButton = std::variant<ZUNActionSheetButtonInfo, std::shared_ptr<UIAlertAction>>;

    explicit ZUNActionSheet(std::optional<std::string> title = std::nullopt);

    void setup();
    // style: 0 default, 1 cancel, 2 destructive.
    void addButtonWithStyle(long style, const std::string& title, Handle handle);
    static ZUNActionSheetButtonInfo buttonInfoWithTitle(const std::string& title, long style, Handle handle);
    // A default-style button at index, only when index is below the number of
    // pending buttons; otherwise nothing happens.
    void insertButtonAtIndex(std::size_t index, const std::string& title, Handle handle);
    bool isNeedToAddAction() const;
    // Puts the pending buttons on the sheet when needed, shows it over the
    // container and empties the pending list. False when nothing shows it (no
    // container, or no sheet of this generation).
    bool showInContainer(const std::shared_ptr<UIViewController>& container);
    // Pending buttons plus those on the sheet.
    std::size_t buttonCount() const;
    // Takes a shown sheet away (the older one with its cancel button's index);
    // nothing when it is not shown.
    void dismiss();

    const std::optional<std::string>& title() const { return title_; }
    const std::shared_ptr<UIActionSheet>& actionSheet() const { return actionSheet_; }
    const std::shared_ptr<UIAlertController>& alertController() const { return alertController_; }
    const std::vector<PendingButton>& actions() const { return actions_; }
    bool animate() const { return animate_; }
    void setAnimate(bool animate) { animate_ = animate; }

private:
    std::optional<std::string> title_;
    std::shared_ptr<UIActionSheet> actionSheet_;
    std::shared_ptr<UIAlertController> alertController_;
    std::vector<PendingButton> actions_;
    bool animate_ = false;
};
