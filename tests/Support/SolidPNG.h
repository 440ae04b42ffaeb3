#pragma once
// A PNG of one colour at any size, made without the pixels: a palette image
// of one-bit indices, so an 8000 × 8000 picture is a few kilobytes to make and
// to send, and 256 MB once decoded. For the tests of decoding limits.

#include <cstddef>
#include <cstdint>
#include <string>

std::string solidPalettePNG(std::size_t width, std::size_t height, std::uint8_t red, std::uint8_t green,
                            std::uint8_t blue);
