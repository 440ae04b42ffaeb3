#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/NSObject.h"

class UIAlertController;
class UIAlertView;

// A centred alert with a title, a message and buttons, each with its own
// block. Below system version 8.0 it is the older alert view, otherwise an
// alert controller presented from the app's front-most controller; the
// generation is decided afresh in every call. A caller may let go of the
// object once shown: the shown alert keeps the blocks alive. Main thread only.
class ZUNAlertView : public NSObject {
public:
    using Handle = std::function<void()>;

    // A null or empty title is kept as "".
    explicit ZUNAlertView(std::optional<std::string> title = std::nullopt,
                          std::optional<std::string> message = std::nullopt);

    // Makes the alert of the current generation (done by the constructor).
    void setup();
    // Buttons keep the order they are added in; a null handle just closes the alert.
    void addButtonWithTitle(const std::string& title, Handle handle);
    // False when nothing shows it: no alert of this generation was made, or
    // there is no front-most controller to present it from.
    bool show();

    const std::string& title() const { return title_; }
    const std::optional<std::string>& message() const { return message_; }
    const std::shared_ptr<UIAlertView>& alertView() const { return alertView_; }
    const std::shared_ptr<UIAlertController>& alertController() const { return alertController_; }
    bool animate() const { return animate_; }
    void setAnimate(bool animate) { animate_ = animate; }

private:
    std::string title_;
    std::optional<std::string> message_;
    std::shared_ptr<UIAlertView> alertView_;
    std::shared_ptr<UIAlertController> alertController_;
    bool animate_ = false;
};

// Whether the system uses the older alert view and action sheet (below 8.0).
bool ZUNAlertUsesOlderGeneration();
