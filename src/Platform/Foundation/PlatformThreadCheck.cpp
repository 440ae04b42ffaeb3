#include "Platform/Foundation/PlatformThreadCheck.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/Foundation/NSThread.h"

void PlatformAssertMainThread(const char* function, const char* file, int line) {
    if (NSThread::isMainThread()) return;
    std::fprintf(stderr, "%s:%d: %s must be called on the main thread\n", file, line, function);
    std::fflush(stderr);
    std::abort();
}
