#pragma once
#include <string>
#include <vector>

// Misuse the device reports on its console (presenting twice, an unknown
// storyboard scene, …): written to stderr with a "UIKit: " prefix and kept,
// so tests can check that a refusal was reported.
void platformUIKitLog(const std::string& message);
const std::vector<std::string>& platformUIKitLogMessages();
