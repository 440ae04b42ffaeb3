#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSData.h"

// Standard Base64 (RFC 4648: "A"-"Z", "a"-"z", "0"-"9", "+", "/", "="
// padding).

enum NSDataBase64DecodingOptions : unsigned {
    NSDataBase64DecodingOptionsNone = 0,
    // Skip every character outside the alphabet and "=" (line breaks, blanks,
    // URL-safe "-" and "_", anything) before decoding.
    NSDataBase64DecodingIgnoreUnknownCharacters = 1u << 0,
};

// The padded encoding on one line, no line breaks.
std::string base64EncodedString(const NSData& data);

// Decodes padded Base64: the length must be a multiple of 4, with at most two
// "=" and only at the end. None for anything else; in particular any
// character outside the alphabet (a line break too) makes the text invalid
// unless NSDataBase64DecodingIgnoreUnknownCharacters is given. The empty text
// gives empty data. Unused low bits of the last character are not checked.
std::optional<NSData> base64DecodedData(std::string_view text,
                                        NSDataBase64DecodingOptions options = NSDataBase64DecodingOptionsNone);
