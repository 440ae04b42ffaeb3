#pragma once
// The text-layout (Core Text) spelling of attribute names, for attributed
// strings that are also handed to text layers.

// The foreground colour as a graphics colour. Here the value is the UIColor
// whose CGColor it stands for (graphics colours are plain values, not
// objects); drawing uses NSForegroundColorAttributeName first.
inline constexpr const char* kCTForegroundColorAttributeName = "CTForegroundColor";
