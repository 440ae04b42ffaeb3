#pragma once
#include <cstddef>

#include "Platform/Foundation/NSData.h"

// Message digests, named after the platform's one-shot digest calls. Each
// returns the whole digest; an empty input is hashed like any other.
inline constexpr std::size_t CC_MD5_DIGEST_LENGTH = 16;
inline constexpr std::size_t CC_SHA1_DIGEST_LENGTH = 20;
inline constexpr std::size_t CC_SHA256_DIGEST_LENGTH = 32;

NSData CC_MD5(const NSData& data);
NSData CC_SHA1(const NSData& data);
NSData CC_SHA256(const NSData& data);
