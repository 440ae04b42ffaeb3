#pragma once
#include <memory>

class UIColor;
class UIImage;

// A 1 × 1 point image filled with the colour, to be stretched as a button
// background. Null for no colour.
std::shared_ptr<UIImage> CorvaneCoinrail_imageWithColor(const std::shared_ptr<UIColor>& color);
