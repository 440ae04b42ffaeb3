#pragma once
#include "Platform/Foundation/NSRange.h"

class NSMutableAttributedString;

// A parser that a rich-text label runs over every text it is given and a
// rich-text view over its text (with its selection) whenever it changes.
class TextParser {
public:
    virtual ~TextParser() = default;
    // Changes text in place and writes the corrected selection back through
    // selectedRange (which may be null); true when it changed something.
    virtual bool parseText(NSMutableAttributedString* text, NSRange* selectedRange) = 0;
};
