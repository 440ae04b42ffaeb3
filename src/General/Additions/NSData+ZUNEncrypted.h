#pragma once

#include <optional>
#include <string_view>

#include "Platform/Foundation/NSData.h"

// Single DES in CBC mode with an all-zero vector and PKCS#7 padding, keyed by
// the first 8 bytes of the key's UTF-8 form (a shorter key is completed with
// zero bytes). None on any cipher error (a wrong key usually shows as bad
// padding).
std::optional<NSData> DESEncryptedDataWithKey(const NSData& data, std::string_view key);
std::optional<NSData> dataFromDESEncryptedDataWithKey(const NSData& data, std::string_view key);
