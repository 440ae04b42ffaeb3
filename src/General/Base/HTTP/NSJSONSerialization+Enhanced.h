#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSJSONSerialization.h"

// JSON text operations of the platform's JSON serialisation.

// The writer's UTF-8 output as text; none for a null object or when the
// writer fails (its error goes to error). Options: 0 compact,
// NSJSONWritingPrettyPrinted indented.
std::optional<std::string> stringWithJSONObject(const Json& object, NSJSONWritingOptions options = 0,
                                                NSErrorPtr* error = nullptr);

// The object or array the text holds; none for no text or text that is not
// JSON (the reader's error goes to error).
std::optional<Json> JSONObjectWithString(const std::optional<std::string_view>& text, NSJSONReadingOptions options = 0,
                                         NSErrorPtr* error = nullptr);
