#pragma once

#include "Platform/Foundation/Json.h"

// Checks that callers run on every server value before they use it. Each
// answers false for null and for a value of another kind.

// A text with at least one character.
bool zun_isValidStringAsRemoteData(const Json& value);
// An array with at least one element.
bool zun_isValidArrayAsRemoteData(const Json& value);
// An object with at least one member.
bool zun_isValidDictionaryAsRemoteData(const Json& value);
// Any number, booleans included; 0 is valid (a numeric text is not).
bool zun_isValidNumberAsRemoteData(const Json& value);
