#include "Platform/Foundation/OnceBlock.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

struct Reporting {
    std::mutex mutex;
    OnceBlockReports::Reporter reporter;
};

// Never destroyed: blocks held by static objects may go after main returned.
Reporting& reporting() {
    static Reporting* const shared = new Reporting;
    return *shared;
}

void printLine(const char* what, const OnceBlockOrigin& madeAt) {
    std::fprintf(stderr, "OnceBlock made at %s:%u (%s) %s\n", madeAt.file, madeAt.line, madeAt.function, what);
    std::fflush(stderr);
}

}  // namespace

namespace OnceBlockReports {

Reporter setReporter(Reporter reporter) {
    auto& shared = reporting();
    std::lock_guard lock(shared.mutex);
    std::swap(shared.reporter, reporter);
    return reporter;
}

void lost(const OnceBlockOrigin& madeAt) {
    auto& shared = reporting();
    Reporter reporter;
    {
        std::lock_guard lock(shared.mutex);
        reporter = shared.reporter;
    }
    if (reporter) {
        reporter(madeAt);
    } else {
        printLine("was destroyed without being run", madeAt);
    }
}

void ranEmpty(const OnceBlockOrigin& madeAt) {
    printLine("was run when empty (it had run already, or never held a callable)", madeAt);
    std::abort();
}

void decidedTwice([[maybe_unused]] const OnceBlockOrigin& madeAt) {
#ifndef NDEBUG
    printLine("belongs to an outcome that was decided twice (a success and a failure, or one of them twice)", madeAt);
    std::abort();
#endif
}

}  // namespace OnceBlockReports
