#pragma once
#include <cstdio>
#include <cstdlib>

// A property a fuzz target checks; a failure aborts the run, so libFuzzer
// keeps the input as a crash and the corpus replay fails. Works with NDEBUG.
#define ZUN_FUZZ_CHECK(condition)                                                                    \
    do {                                                                                             \
        if (!(condition)) {                                                                          \
            std::fprintf(stderr, "fuzz check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                            \
        }                                                                                            \
    } while (0)
