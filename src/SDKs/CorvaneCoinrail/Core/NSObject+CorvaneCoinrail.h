#pragma once
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

// The SDK's category on the root object: the compact JSON text of a value
// (no spaces, no line breaks), as the login model writes the bodies it
// enciphers. None when the value cannot be written (text that is not UTF-8,
// binary values); the failure is logged while the debug flag is set.
std::optional<std::string> CorvaneCoinrail_JSONRepresentation(const Json& value);
