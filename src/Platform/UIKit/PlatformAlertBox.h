#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/UIKit/UIView.h"

class CALayer;
class NSObject;
class UIButton;
class UILabel;
class UITextField;
class UIWindow;

enum class PlatformAlertButtonStyle { normal, cancel, destructive };

// One button of an alert or a sheet as the device draws it.
struct PlatformAlertButton {
    std::string title;
    PlatformAlertButtonStyle style = PlatformAlertButtonStyle::normal;
    bool enabled = true;
    // Drawn bold, as the cancel button is.
    bool preferred = false;
};

// What the device draws for an alert or an action sheet, whichever API made
// it (UIAlertController, UIAlertView, UIActionSheet): a view filling its
// superview, the screen dimmed, and a box holding the title, the message, the
// text fields of an alert that takes text, and one button per entry, each a
// UIButton titled with it (a finger or the app host's `tap` reaches it).
//
// An alert's box is 270 points wide with rounded corners in the middle of the
// screen: the title (bold 17), the message (13), the text fields (24 high, one
// under the other), then the buttons, 44 high under hairlines: two side by
// side with the cancel button on the left, more stacked with the cancel
// button last. An action sheet's box runs along the bottom, 10 points from
// the edges: the title and the message (13, grey), the buttons 57 high
// (20), the cancel button in a box of its own below the others. Cancel and
// preferred buttons are bold; destructive ones red; disabled ones grey.
//
// While the keyboard is up the box keeps to the part of the screen above it
// (an alert centred there, a sheet standing on it). A finger on the dimmed
// screen does nothing; a finger lifted on a button calls the button handler
// with its index in the order the buttons were given.
class PlatformAlertBox : public UIView {
public:
    enum class Kind { alert, sheet };

    PlatformAlertBox(Kind kind, CGRect frame);
    ~PlatformAlertBox() override;

    Kind kind() const { return kind_; }
    // Builds the box afresh. Text fields (an alert's only) move into the box.
    void setContent(const std::optional<std::string>& title, const std::optional<std::string>& message,
                    const std::vector<PlatformAlertButton>& buttons,
                    const std::vector<std::shared_ptr<UITextField>>& textFields = {});
    void setButtonEnabled(long index, bool enabled);
    void setButtonHandler(std::function<void(long)> handler) { buttonHandler_ = std::move(handler); }
    // In the order given.
    const std::vector<std::shared_ptr<UIButton>>& buttons() const { return buttons_; }
    // The box (an action sheet's upper one) in this view's coordinates.
    CGRect boxFrame() const;

    void layoutSubviews() override;
    void didMoveToWindow() override;

private:
    void clearContent();
    void stopFollowingKeyboard();

    Kind kind_;
    std::shared_ptr<UIView> box_;
    std::shared_ptr<UIView> cancelBox_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
    std::vector<std::shared_ptr<UITextField>> textFields_;
    std::vector<PlatformAlertButton> entries_;
    std::vector<std::shared_ptr<UIButton>> buttons_;
    std::vector<std::shared_ptr<CALayer>> hairlines_;
    std::function<void(long)> buttonHandler_;
    std::shared_ptr<NSObject> keyboardObserver_;
};

// The window the older alerts (UIAlertView) and action sheets (UIActionSheet)
// show in, as on the device: above the app's windows (UIWindowLevelAlert),
// filling the screen, never the key window, shown while it holds a box (the
// last one added in front).
class PlatformAlertWindow {
public:
    // An alert view's or action sheet's box, shown: its buttons titled in
    // index order, the one at cancelIndex (and destructiveIndex) styled so,
    // a finger on one calling tapped with its index.
    static std::shared_ptr<PlatformAlertBox> show(PlatformAlertBox::Kind kind, const std::optional<std::string>& title,
                                                  const std::optional<std::string>& message,
                                                  const std::vector<std::string>& titles, long cancelIndex,
                                                  long destructiveIndex,
                                                  const std::vector<std::shared_ptr<UITextField>>& textFields,
                                                  std::function<void(long)> tapped);
    static void remove(const std::shared_ptr<PlatformAlertBox>& box);
    // Null while it holds no box.
    static std::shared_ptr<UIWindow> window();
};
