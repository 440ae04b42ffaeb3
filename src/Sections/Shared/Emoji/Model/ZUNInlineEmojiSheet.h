#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "Platform/CoreGraphics/CGGeometry.h"

struct ZUNInlineEmojiSheetEntry {
    int tagNumber;
    int frameCount;
    int frameWidth;   // pixels
    int frameHeight;  // pixels
};

extern const std::array<ZUNInlineEmojiSheetEntry, 161> kZUNInlineEmojiSheetEntries;
extern const std::array<int, 161> kZUNInlineEmojiDisplayOrder;

// The tag text of a number: "#", the number, U+200B.
std::string ZUNInlineEmojiTagForNumber(int number);

// Every tag's frame rectangles on the sheet, in playing order. The tags follow
// one another in the table's order; a tag's frames stand side by side, 2 pixels
// apart; a frame that would reach x = 1280 opens a new row at x = 0, 2 pixels
// below the tallest frame of the row above.
std::map<std::string, std::vector<CGRect>> ZUNInlineEmojiFrameRects();
