#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/NSData.h"

// Texts in the legacy encodings some services still speak
// (`dataUsingEncoding:` / `initWithData:encoding:`), named as ICU names them
// ("GB18030", "Big5", "Shift_JIS", …); our texts are UTF-8.

// None when the encoding is unknown, the text is not well-formed UTF-8 or a
// character has no form in the encoding.
std::optional<NSData> PlatformDataFromString(std::string_view utf8, const char* encoding);
// None when the encoding is unknown or the bytes are not well-formed in it.
std::optional<std::string> PlatformStringFromData(const NSData& data, const char* encoding);
