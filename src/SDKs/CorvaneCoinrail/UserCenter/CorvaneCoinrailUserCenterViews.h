#pragma once
#include <cstddef>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"
#include "Platform/Foundation/Json.h"

class CorvaneCoinrailBaseViewController;
class UILabel;
class UINavigationController;
class UITableView;
class UIView;
class UIViewController;

// What the user centre and the account management screen share. Main
// thread only.

// The account name the screens show: the login's "username", for a mobile
// account only its phone number.
std::string CorvaneCoinrailAccountNameForDisplay(const Json& loginInfo);

// Puts the text into the label and makes the label as wide as the text plus
// 10 points, at most the wrapper's width less 100 points.
void CorvaneCoinrailFitAccountLabel(const std::shared_ptr<UILabel>& label, const std::shared_ptr<UIView>& wrapper,
                                    const std::string& text);

// The table of 48-point rows under `top`: as many rows as fit into the
// screen height less top, the navigation bar and 20 points, at most `count`;
// the table keeps its x and width, scrolls, flashes its indicators when not
// every row fits, and reloads.
void CorvaneCoinrailLayoutUserCentreTable(const std::shared_ptr<UITableView>& table, CGFloat top, std::size_t count,
                                          const std::shared_ptr<UINavigationController>& navigation);

// The dimming view laid over a navigation controller's view while a dialog
// is open: black at alpha 0 (the caller fades it in), at (0, 0), as wide as
// the screen's view and as tall as the view, the navigation bar and the
// status bar together.
std::shared_ptr<UIView> CorvaneCoinrailMakeCoverView(const std::shared_ptr<UIViewController>& screen);

// Switching the account: logs the player out, lets the SDK's root view
// controller (or the screen) dismiss what it presents, then presents the
// login screens from it.
void CorvaneCoinrailSwitchAccount(const std::shared_ptr<CorvaneCoinrailBaseViewController>& screen);
