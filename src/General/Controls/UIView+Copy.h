#pragma once
#include <memory>

class UIView;

// A copy of a view built from its properties; the copy is of the base kind
// named below whatever the receiver's class (a custom view copies as a plain
// view). Main thread only.
//
// - UIView: frame, background colour, user interaction flag, tag and alpha,
//   then a copy of each subview, in order.
// - UIImageView: as a view, then clipping, the layer's masking and corner
//   radius, and the image.
// - UILabel: frame, font, text colour, background colour, alignment, text and
//   tag; no subviews.
// - ZUNDropdownButton: its own copy (see there).
// Subviews are copied by the same rule. Null for null.
std::shared_ptr<UIView> copyWithZone(const std::shared_ptr<UIView>& view);
