#pragma once

class ZUNUserHeaderControl;

// The side badge of a debate article's commenter, after the name: "ic_pk_red"
// for the red side, "ic_pk_blue" for the blue one (both loaded once per
// process). The header keeps one badge, a decorator view with the tag 1000;
// calling again (a reused cell) swaps its image, never adds a second one.
// Main thread only.
void setupUIForPKArticleForRed(ZUNUserHeaderControl& header, bool red);

// The tag of the badge's view.
inline constexpr long kZUNUserHeaderControlPKSideBadgeTag = 1000;
