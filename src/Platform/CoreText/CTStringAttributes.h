#pragma once
// The text-layout (Core Text) spelling of attribute names, for attributed
// strings that are also handed to text layers.

// The foreground colour as a graphics colour. Here the value is the UIColor
// whose CGColor it stands for (graphics colours are plain values, not
// objects). UIKit's text drawing (labels, text views) reads only
// NSForegroundColorAttributeName, as on the device, so a label set with this
// name alone draws in its text colour.
inline constexpr const char* kCTForegroundColorAttributeName = "CTForegroundColor";
