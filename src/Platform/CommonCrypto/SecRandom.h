#pragma once
#include <cstddef>
#include <cstdlib>
#include <optional>

#include "Platform/Foundation/NSData.h"

// Cryptographically secure random numbers.
//
// arc4random() and arc4random_uniform(upperBound) are the C library's own
// (glibc 2.36 and later, declared in <cstdlib>): both read the kernel's
// random source, never fail, and arc4random_uniform draws without modulo
// bias (0 for an upper bound below 2), which is the platform's contract.
#if !defined(__GLIBC__) || __GLIBC__ < 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ < 36)
#error "arc4random and arc4random_uniform need glibc 2.36 or later"
#endif

// count random bytes from OpenSSL's random generator; none when it cannot
// deliver them (it is not seeded), so a caller never mistakes zeros for a key.
std::optional<NSData> SecRandomCopyBytes(std::size_t count);
