/*
 * Defines the orientation and device idiom values, with bit masks that let a set of interface
 * orientations travel as one integer. Each mask bit sits at the position given by its enum value,
 * so renumbering an orientation changes its mask as well.
 */
#pragma once

// Interface orientations (where the status bar is) and their masks.
enum UIInterfaceOrientation : long {
    UIInterfaceOrientationUnknown = 0,
    UIInterfaceOrientationPortrait = 1,
    UIInterfaceOrientationPortraitUpsideDown = 2,
    UIInterfaceOrientationLandscapeRight = 3,
    UIInterfaceOrientationLandscapeLeft = 4,
};

using UIInterfaceOrientationMask = unsigned long;
// Portrait is 1 << 1 = 2, upside down 4, landscape right 8 and landscape left 16. Bit 0 belongs to
// the unknown orientation and is in none of the masks.
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortrait = 1 << UIInterfaceOrientationPortrait;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeLeft =
    1 << UIInterfaceOrientationLandscapeLeft;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscapeRight =
    1 << UIInterfaceOrientationLandscapeRight;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskPortraitUpsideDown =
    1 << UIInterfaceOrientationPortraitUpsideDown;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskLandscape =
    UIInterfaceOrientationMaskLandscapeLeft | UIInterfaceOrientationMaskLandscapeRight;
// 2 + 24 + 4 = 30; without upside down the mask below is 26.
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAll =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscape |
    UIInterfaceOrientationMaskPortraitUpsideDown;
inline constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskAllButUpsideDown =
    UIInterfaceOrientationMaskPortrait | UIInterfaceOrientationMaskLandscape;

// Unknown is neither landscape nor portrait, so a false here does not imply portrait.
constexpr bool UIInterfaceOrientationIsLandscape(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientationLandscapeLeft || orientation == UIInterfaceOrientationLandscapeRight;
}
constexpr bool UIInterfaceOrientationIsPortrait(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientationPortrait || orientation == UIInterfaceOrientationPortraitUpsideDown;
}
// Unknown gives an empty mask instead of 1 << 0, so testing it against any mask fails.
constexpr UIInterfaceOrientationMask UIInterfaceOrientationMaskFor(UIInterfaceOrientation orientation) {
    return orientation == UIInterfaceOrientationUnknown ? 0 : UIInterfaceOrientationMask{1} << orientation;
}

// How the device itself is held. Landscape left is the device turned so
// that its home button is on the right: the interface then shows landscape
// right, and the other way round.
enum UIDeviceOrientation : long {
    UIDeviceOrientationUnknown = 0,
    UIDeviceOrientationPortrait = 1,
    UIDeviceOrientationPortraitUpsideDown = 2,
    // The left and right values are swapped against the interface enum, so a device orientation
    // from 0 to 4 has the number of the interface orientation it leads to: device landscape left
    // and interface landscape right are both 3. Face up and face down have no interface
    // counterpart.
    UIDeviceOrientationLandscapeLeft = 3,
    UIDeviceOrientationLandscapeRight = 4,
    UIDeviceOrientationFaceUp = 5,
    UIDeviceOrientationFaceDown = 6,
};

constexpr bool UIDeviceOrientationIsLandscape(UIDeviceOrientation orientation) {
    return orientation == UIDeviceOrientationLandscapeLeft || orientation == UIDeviceOrientationLandscapeRight;
}

// Which kind of device the interface runs on.
enum UIUserInterfaceIdiom : long {
    // Negative because 0 is already the phone, so a zeroed value reads as phone, not as
    // unspecified.
    UIUserInterfaceIdiomUnspecified = -1,
    UIUserInterfaceIdiomPhone = 0,
    UIUserInterfaceIdiomPad = 1,
};
