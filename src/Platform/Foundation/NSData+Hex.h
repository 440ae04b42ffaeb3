#pragma once
#include <string>

#include "Platform/Foundation/NSData.h"

// Every byte as two lower-case hexadecimal digits ("%02x"); empty data gives
// the empty text.
std::string hexEncodedString(const NSData& data);
