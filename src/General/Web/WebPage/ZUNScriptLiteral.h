#pragma once

#include <string>

#include "Platform/Foundation/Json.h"

// A JSON value as text that can be put into a script as an argument
// ("setup(%s)"): compact JSON in which every string is escaped so that the
// page's script engine reads the same value back. Besides JSON's own
// escapes, U+2028 and U+2029 are written as \u2028 and \u2029 (raw, they end
// a line inside a script string literal), "</" as "<\/" (so the text can
// also sit inside a <script> element), and bytes that are not UTF-8 become
// U+FFFD. Any thread.
std::string ZUNScriptLiteralFromJSON(const Json& value);
