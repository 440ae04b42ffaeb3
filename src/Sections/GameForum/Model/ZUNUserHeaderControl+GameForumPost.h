#pragma once

#include <cstdint>

class ZUNUserHeaderControl;

// The forum badge of a post's author: level 2 (senior) shows
// "badge_admin_small", level 1 (junior) "badge_viceadmin_small", each with the
// forum style sheet's postCapacityLevelUserHeaderBorderColor round the
// avatar; any other level leaves the header as it is. Main thread only.
void setupUIForGameForumCapacityLevel(ZUNUserHeaderControl& header, std::int64_t level);
