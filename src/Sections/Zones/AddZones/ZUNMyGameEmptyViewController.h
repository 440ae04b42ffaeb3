#pragma once

#include "Sections/Zones/AddZones/ZUNSAEmptyGameViewController.h"

// The add-zones page in its light look, which the my-games page lays over
// itself while its list of zones is empty. Main thread only.
class ZUNMyGameEmptyViewController : public ZUNSAEmptyGameViewController {
public:
    // Registers "ZUNMyGameEmptyViewController" (no arguments) with the screen
    // registry. At start-up.
    static void registerScreen();

    ZUNEmptyGameViewControllerStyleSheet customCss() const override;
};
