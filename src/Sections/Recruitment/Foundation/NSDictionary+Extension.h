#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/Foundation/Json.h"

// Lenient readers of reply fields: a missing key, a value of another kind, or
// a dictionary that is null (no reply) never fail; they give the empty text,
// 0, false or null. Every reply field of the recruitment sub-app is read
// through these. Numbers are read at 64 bits, as numbers and as texts.

// A text as it is; the decimal text of a number's integer value (12 → "12",
// 12.5 → "12", true → "1"); the empty text otherwise.
std::string stringForKey(const Json& dictionary, std::string_view key);
// A number's truth (not 0); a text is true when its lower-case form is
// "true", "1" or "yes"; false otherwise.
bool boolForKey(const Json& dictionary, std::string_view key);
// A number's integer value (fraction dropped, saturating at the 64-bit
// bounds); a text's leading integer ("12abc" 12); 0 otherwise.
std::int64_t integerForKey(const Json& dictionary, std::string_view key);
// The same with the default in place of 0 for a missing key or a value that
// is neither a number nor a text.
std::int64_t integerForKey(const Json& dictionary, std::string_view key, std::int64_t defaultValue);
// The same as integerForKey.
std::int64_t longlongForKey(const Json& dictionary, std::string_view key);
// The value when it is an array / an object; null otherwise.
Json arrayForKey(const Json& dictionary, std::string_view key);
Json dictionaryForKey(const Json& dictionary, std::string_view key);

// Setters used to build form fields. A null dictionary becomes an object;
// anything else that is not an object is left unchanged.
// Stores the object, or the empty text for null.
void exSetObject(Json& dictionary, const Json& object, std::string_view key);
void setInteger(Json& dictionary, std::int64_t value, std::string_view key);
void setLongLong(Json& dictionary, std::int64_t value, std::string_view key);
void setBool(Json& dictionary, bool value, std::string_view key);
