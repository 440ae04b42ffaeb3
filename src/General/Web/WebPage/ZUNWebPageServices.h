#pragma once
#include <functional>
#include <memory>

#include "Platform/Foundation/Json.h"

class UIViewController;

// What web pages need of subsystems built elsewhere. Until the lead wires
// them at launch they stay empty, and the command that needs one shows an
// explicit "not available" (an error HUD and a launch-log line), never a
// pretended success. Main thread only.
struct ZUNWebPageServices {
    // Shows the App Store product sheet of the store identifier from the
    // controller (its delegate closes it).
    std::function<void(const std::shared_ptr<UIViewController>& from, const Json& iTunesId)> showStoreProduct;

    static ZUNWebPageServices& shared();
};
