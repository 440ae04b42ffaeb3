#pragma once

// The user's own profile screens by name ("ZUNUserInfoTableViewController",
// "ZUNUserInfoCompletionViewController") and the completion page friend
// finding presents.
void appCompositionInstallUserInfo();

// The album of my space where the profile pages and the mine tab show it:
// the album row and the album's count and screen for the profile pages, the
// icon strip for the mine tab's header.
void appCompositionInstallAlbum();
