#pragma once

// Notices between the single-game zone page and its header, and the
// go-to-zone request's animated key (the request and its code key are the
// tab bar's: General/RootTabBar/ZUNUITabbarController.h).

// Posted by the header (object null, no user info) when the current game or
// role changed or the zones were rebuilt: the page reloads its articles.
inline constexpr const char* ZUNSAShouldReloadArticleNotification = "ZUNSAShouldReloadArticleNotification";
// Posted by the header (object: the header) with user info "height" (points):
// the page resizes the header's container.
inline constexpr const char* ZUNSAShouldChangeHeaderHeightNotification = "ZUNSAShouldChangeHeaderHeightNotification";
// Boolean number, optional: the carousel scrolls to the requested game in an
// animation before switching.
inline constexpr const char* ZUNGoToZoneNotiificationAnimatedKey = "ZUNGoToZoneNotiificationAnimatedKey";
