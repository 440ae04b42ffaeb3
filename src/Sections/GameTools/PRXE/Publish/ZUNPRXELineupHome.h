#pragma once

#include "Platform/UIKit/NSIndexPath.h"

// The PRXE line-up home as the publishing form sees it: the screen that
// receives a finished army and shows the player's own list afterwards. The
// home implements it; the form finds it on the navigation stack.
class ZUNPRXELineupHome {
public:
    virtual ~ZUNPRXELineupHome() = default;
    // Selects the list at the index path of the home's tabs, as a tap would.
    virtual void switchToIndePath(NSIndexPath indexPath) = 0;
};
