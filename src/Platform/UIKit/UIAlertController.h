#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/PlatformAlertRecorder.h"
#include "Platform/UIKit/UIViewController.h"

class PlatformAlertBox;

enum UIAlertControllerStyle : long {
    UIAlertControllerStyleActionSheet,
    UIAlertControllerStyleAlert,
};

enum UIAlertActionStyle : long {
    UIAlertActionStyleDefault,
    UIAlertActionStyleCancel,
    UIAlertActionStyleDestructive,
};

class UIAlertAction : public NSObject {
public:
    using Handler = std::function<void(const std::shared_ptr<UIAlertAction>&)>;
    static std::shared_ptr<UIAlertAction> actionWithTitle(std::optional<std::string> title, UIAlertActionStyle style,
                                                          Handler handler);

    const std::optional<std::string>& title() const { return title_; }
    UIAlertActionStyle style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    const Handler& handler() const { return handler_; }

private:
    std::optional<std::string> title_;
    UIAlertActionStyle style_ = UIAlertActionStyleDefault;
    bool enabled_ = true;
    Handler handler_;
};

// An alert or action sheet shown by presenting it. While presented it is in
// PlatformAlertRecorder; a tap dismisses it (without animation) and then runs
// the action's handler. A second cancel-style action is refused (logged).
//
// Its view is what the device draws (PlatformAlertBox): a dimmed screen with
// a box holding the title, the message and one button per action (an alert:
// a box 270 points wide in the middle, two actions side by side, more
// stacked; an action sheet: the box along the bottom with the cancel action
// in a box of its own below). A finger on a button taps that action as
// tapButtonAtIndex does.
class UIAlertController : public UIViewController, public PlatformRecordedAlert {
public:
    static std::shared_ptr<UIAlertController> alertControllerWithTitle(std::optional<std::string> title,
                                                                       std::optional<std::string> message,
                                                                       UIAlertControllerStyle preferredStyle);

    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    void setTitle(std::optional<std::string> title) override;
    UIAlertControllerStyle preferredStyle() const { return preferredStyle_; }
    void addAction(const std::shared_ptr<UIAlertAction>& action);
    const std::vector<std::shared_ptr<UIAlertAction>>& actions() const { return actions_; }
    const std::shared_ptr<UIAlertAction>& preferredAction() const { return preferredAction_; }
    void setPreferredAction(std::shared_ptr<UIAlertAction> action) { preferredAction_ = std::move(action); }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    PlatformAlertRecord alertRecord() const override;
    // Refused while the presentation or a dismissal is still running, and
    // for disabled actions.
    bool tapButtonAtIndex(long index) override;

private:
    // (Re)builds the box's labels and buttons from the title, the message
    // and the actions.
    void buildAlertContent();

    std::optional<std::string> message_;
    UIAlertControllerStyle preferredStyle_ = UIAlertControllerStyleAlert;
    std::vector<std::shared_ptr<UIAlertAction>> actions_;
    std::shared_ptr<UIAlertAction> preferredAction_;
    // The view, built with it.
    std::shared_ptr<PlatformAlertBox> box_;
};
