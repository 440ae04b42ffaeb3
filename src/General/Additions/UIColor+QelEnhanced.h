#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "Platform/CoreGraphics/CGContext.h"
#include "Platform/CoreGraphics/CGGeometry.h"

class UIColor;

// Colours from hexadecimal numbers and texts, as every style sheet builds
// them. Pure functions; any thread.

// Red from bits 16…23, green from bits 8…15, blue from bits 0…7, each ÷ 255.
std::shared_ptr<UIColor> colorWithHex(std::uint32_t hex);
std::shared_ptr<UIColor> colorWithHex(std::uint32_t hex, CGFloat alpha);

// Reads one hexadecimal number from the text after any leading "#"
// characters (an optional "0x" is accepted; reading stops at the first other
// character) and gives colorWithHex of it. So "#101317" and "101317" are the
// same colour; a text without hexadecimal digits gives black; of eight digits
// only the last six count; three digits are a number, not a short form
// ("fff" is blue 255, green 15); a number beyond 32 bits reads as all ones.
std::shared_ptr<UIColor> colorWithHexString(std::string_view text);
std::shared_ptr<UIColor> colorWithHexString(std::string_view text, CGFloat alpha);

// An opaque colour from a uniformly random number below 0xFFFFFF (never
// pure white).
std::shared_ptr<UIColor> randomSolidColor();

// The home page's tab colour: a pattern colour of the bundle image
// "home_navigation_tab_bg", made on the first call and kept for the process
// (null when the bundle lacks the image). Main thread (the first call reads
// the named-image cache).
std::shared_ptr<UIColor> homePageTabColor();

// The colour painted on a transparent pixel, then cover painted over it in
// the blend mode (normal by default); the pixel's premultiplied components.
std::shared_ptr<UIColor> colorCoveredWithColor(const UIColor& color, const UIColor& cover,
                                               CGBlendMode blendMode = kCGBlendModeNormal);
