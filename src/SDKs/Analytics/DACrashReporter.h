#pragma once
#include <optional>
#include <string>
#include <vector>

// The crash capture of the analytics tracker.
//
// install() opens the crash file once and takes over the handlers of
// uncaught exceptions (std::terminate) and of SIGABRT, SIGILL, SIGSEGV,
// SIGFPE, SIGBUS and SIGPIPE. On a crash the handler appends one record to
// the file using async-signal-safe calls only (write, backtrace_symbols_fd on
// a stack prepared at install, prctl for the thread name), then restores the
// signal's default action and raises it again, so the process ends as it
// would have. takeRecords() reads the file at the next start and deletes it.
//
// Record layout (text): "gaugewell-crash 1", then "name <name>", "time
// <seconds since 1970>", "session <session id or empty>", "thread <name>",
// "stack", one line per frame, and "end". A record cut short by the dying
// process is taken up to where it ends.
class DACrashReporter {
public:
    struct Record {
        std::string name;
        double time = 0;
        std::string session;
        std::string thread;
        std::string callstack;  // frames joined by line feeds
    };

    // Idempotent; false when the file cannot be opened.
    static bool install(const std::string& crashFilePath);
    static bool isInstalled();
    // The session the next crash belongs to (copied into a fixed buffer).
    static void setSessionUUID(const std::string& uuid);
    // Counts one crash record of this process; false once ten were counted.
    static bool countCrash();
    // The records in the file (none when there is no file); the file is deleted.
    static std::vector<Record> takeRecords(const std::string& crashFilePath);
    // Parses the file's text.
    static std::vector<Record> parseRecords(const std::string& text);
};
