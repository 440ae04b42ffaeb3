#pragma once
#include <string>

// An untitled alert for an access the user refused. From system 8.0 (which
// has a settings page per app) it shows message with "设置", which opens the
// app's page of the system settings, and "取消"; below, fallbackMessage (which
// should point to the privacy section) with "取消" alone. Main thread.
void zun_showNoPermissionWithMessage(const std::string& message, const std::string& fallbackMessage);
