#pragma once

class ZUNUserHeaderControl;

// The expert's look of a user header (answer rows and question views mark the
// area's expert with it): no tag badge or tag ring, and the avatar's border in
// the orange tint, helpEntryHeaderImageBorderWidth wide for the expert and 0
// wide for everyone else. Main thread only.
void setupUIForExpert(ZUNUserHeaderControl& control, bool isExpert);
