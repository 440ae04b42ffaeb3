#pragma once
// Pictures of views taken as `shot` takes them, and where a colour is in
// them: the helpers of the drawing tests that check ink by colour.

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;
class UIImage;
class UIView;

// 0…255 per channel.
struct DrawnInk {
    int red, green, blue;
};
inline constexpr DrawnInk kDrawnRed{255, 0, 0};
inline constexpr DrawnInk kDrawnGreen{0, 255, 0};
inline constexpr DrawnInk kDrawnBlue{0, 0, 255};
inline constexpr DrawnInk kDrawnYellow{255, 220, 0};
inline constexpr DrawnInk kDrawnWhite{255, 255, 255};
inline constexpr DrawnInk kDrawnGrey{128, 128, 128};

std::shared_ptr<UIColor> drawnColor(DrawnInk ink, double alpha = 1);

// A width × height image of one colour, at scale 1.
std::shared_ptr<UIImage> drawnSolidImage(std::size_t width, std::size_t height, DrawnInk ink, std::uint8_t alpha = 255);

// The image as a PNG file named name in the sandbox's temporary folder (it
// goes with the test's sandbox), answered as the file URL a page names it by.
std::string drawnPNGFileURL(const std::string& name, const std::shared_ptr<UIImage>& image);

// The screen picture (PlatformScreenPictureOfWindow, as `shot` takes it) of a
// window of the size holding the view at its origin over a grey page
// (kDrawnGrey: neither white nor a colour the tests draw with).
std::shared_ptr<UIImage> drawnPictureOf(const std::shared_ptr<UIView>& view, CGSize size);

// How many pixels of the region (points) are the colour, each channel within
// tolerance.
std::size_t drawnPixelsOfInk(const UIImage& picture, CGRect region, DrawnInk ink, int tolerance = 40);
