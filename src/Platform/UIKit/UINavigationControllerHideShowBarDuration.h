#pragma once

// The duration of a navigation controller's bar hide and show animations, for
// animations that go along with them.
inline constexpr double UINavigationControllerHideShowBarDuration = 0.2;
