#pragma once

#include <memory>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UISearchDisplayController;
class UIView;

// Turns a full-screen search on or off the way the app's searches over a
// page's own search bar do. On: the contents controller's navigation bar
// hides, a strip of the page's background (made on the first activation,
// kept in statusStrip, height stripHeight) covers the status bar above the
// search bar, the search becomes active and the bar takes the keyboard. Off:
// the search ends, the bar gives the keyboard up and the navigation bar comes
// back. Main thread only.
void ZUNSetSearchDisplayActive(UISearchDisplayController& search, bool visible, bool animated,
                               std::shared_ptr<UIView>& statusStrip, const std::shared_ptr<UIColor>& stripColour,
                               CGFloat stripHeight);
