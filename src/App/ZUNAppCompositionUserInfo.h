#pragma once

// The user's own profile screens by name ("ZUNUserInfoTableViewController",
// "ZUNUserInfoCompletionViewController") and the completion page friend
// finding presents.
void appCompositionInstallUserInfo();
