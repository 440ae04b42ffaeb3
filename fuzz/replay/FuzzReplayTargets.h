#pragma once
#include <cstddef>
#include <cstdint>

// One fuzz target of the replay executable: its LLVMFuzzerTestOneInput and, when
// it has one, its LLVMFuzzerInitialize, under names of its own.
struct ZunFuzzReplayTarget {
    const char* name;
    int (*testOneInput)(const std::uint8_t* data, std::size_t size);
    int (*initialize)(int* argc, char*** argv);  // null when the target has none
};

// Every target the build knows, in the order of fuzz/CMakeLists.txt.
extern const ZunFuzzReplayTarget zunFuzzReplayTargets[];
extern const std::size_t zunFuzzReplayTargetCount;
