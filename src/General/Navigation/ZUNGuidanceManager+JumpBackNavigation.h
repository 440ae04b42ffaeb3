#pragma once

class ZUNGuidanceManager;

// The one-time hint at the back button ("long press to choose the page to
// go back to"). Any object stored under the flag's key, whatever its value,
// means the hint has been shown. Main thread.
inline constexpr const char* kZUNJumpBackGuidanceKey = "ZUNUINavigationControllerJumpBackGuidanceKey";

// Shows the hint unless the flag is stored, then stores it.
void showJumpBackNavigationGuidanceIfNeeded(ZUNGuidanceManager& manager);
// Stores the flag (YES) and writes the defaults at once.
void markJumpBackNavigationGuidanceHasAppeared(ZUNGuidanceManager& manager);
