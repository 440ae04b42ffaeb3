#pragma once
#include <cstddef>
#include <string>

// What the process holds in memory, read from /proc/self/smaps and the
// allocator: the resident set; what the program has allocated (the heap in
// use); the other anonymous memory (the allocator's free pages, thread
// stacks, copied-on-write pages of libraries); and the software GL stack
// (Mesa's EGL driver and the libraries it brings, loaded at the first GL
// context, with their own anonymous pages), for the host's "memory" command.
struct AppHostMemory {
    std::size_t residentBytes = 0;
    std::size_t anonymousBytes = 0;    // resident and anonymous (heap, stacks, copied-on-write pages)
    std::size_t heapInUseBytes = 0;    // what the program has allocated and not freed
    std::size_t glBytes = 0;           // resident in the GL stack's mappings
    std::size_t glAnonymousBytes = 0;  // of those, anonymous (the libraries' relocated data)
    int glMappings = 0;

    static AppHostMemory current();
    // "rss 244.1 MiB; heap in use 50.2 MiB; other anonymous 36.0 MiB; GL stack 62.0 MiB in 79 mappings"
    std::string text() const;
};
