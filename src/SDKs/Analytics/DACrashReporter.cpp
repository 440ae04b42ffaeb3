/*
 * Records crashes as text blocks in an append-only file and turns that file back into structured
 * records at a later start. install() opens the file, measures the clock offset and only then
 * hooks the signals and std::terminate; both hooks end up in daCrashWriteRecord(). A handler
 * receives no context of its own, so descriptor, counter, offset and session id live in globals
 * that are filled in beforehand. takeRecords() reads the text, empties the file and hands the text
 * to parseRecords(), whose line prefixes must match what the writer emits.
 */
#include "SDKs/Analytics/DACrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <sstream>
#include <typeinfo>

#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {

constexpr int kDACrashSignals[] = {SIGABRT, SIGILL, SIGSEGV, SIGFPE, SIGBUS, SIGPIPE};
// Limit per process, shared by the crash handlers and countCrash(), so records counted elsewhere
// use up the same ten.
constexpr int kDACrashMaxRecords = 10;

// -1 means not installed. install() sets it once under the mutex; handlers read it without a lock.
std::atomic<int> gDACrashFd{-1};
std::atomic<int> gDACrashCount{0};
std::atomic<bool> gDACrashTerminating{false};
// Platform wall time minus the system's real time, whole seconds.
std::atomic<long long> gDACrashClockOffset{0};
// Two session buffers; the index names the current one.
char gDACrashSessions[2][40];
std::atomic<int> gDACrashSessionIndex{0};
std::mutex gDACrashInstallMutex;

// Repeats after a partial write and gives up on an error, because a handler has nobody to report
// to.
void daCrashWrite(int fd, const char* text, std::size_t length) {
    while (length > 0) {
        const ssize_t written = ::write(fd, text, length);
        if (written <= 0) return;
        text += written;
        length -= static_cast<std::size_t>(written);
    }
}

void daCrashWriteText(int fd, const char* text) {
    daCrashWrite(fd, text, std::strlen(text));
}

// Formats by hand with stack buffers only, since printf-style functions may lock or allocate
// inside a signal handler. Digits come out lowest first and are then reversed: -42 is collected as
// "2", "4", "-" and written as "-42".
void daCrashWriteNumber(int fd, long long value) {
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    // Negating in unsigned arithmetic keeps the smallest long long from overflowing.
    unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : value;
    do {
        digits[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (negative) digits[length++] = '-';
    char text[24];
    for (int i = 0; i < length; ++i) text[i] = digits[length - 1 - i];
    daCrashWrite(fd, text, static_cast<std::size_t>(length));
}

// Only async-signal-safe calls from here on.
void daCrashWriteRecord(const char* namePrefix, long long nameNumber, const char* nameText) {
    const int fd = gDACrashFd.load();
    if (fd < 0) return;
    // fetch_add answers the value before the addition, so 0 to 9 pass and the eleventh record is
    // refused. Claiming the slot before writing keeps threads that crash together within the
    // limit.
    if (gDACrashCount.fetch_add(1) >= kDACrashMaxRecords) return;
    daCrashWriteText(fd, "gaugewell-crash 1\nname ");
    daCrashWriteText(fd, namePrefix);
    // With a text the name is prefix plus text; without one the number is used, so signal 11 gives
    // "name Signal 11".
    if (nameText) {
        // One line: stop at the first line break.
        std::size_t length = 0;
        while (nameText[length] && nameText[length] != '\n' && length < 256) ++length;
        daCrashWrite(fd, nameText, length);
    } else {
        daCrashWriteNumber(fd, nameNumber);
    }
    daCrashWriteText(fd, "\ntime ");
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    // Moves the system time onto the platform clock. With an offset of 11, a system time of 1000
    // is stored as 1011.
    daCrashWriteNumber(fd, static_cast<long long>(now.tv_sec) + gDACrashClockOffset.load());
    daCrashWriteText(fd, "\nsession ");
    daCrashWriteText(fd, gDACrashSessions[gDACrashSessionIndex.load() & 1]);
    daCrashWriteText(fd, "\nthread ");
    char thread[17] = {};
    prctl(PR_GET_NAME, thread, 0, 0, 0);
    daCrashWriteText(fd, thread);
    daCrashWriteText(fd, "\nstack\n");
    void* frames[128];
    const int count = backtrace(frames, 128);
    backtrace_symbols_fd(frames, count, fd);
    daCrashWriteText(fd, "end\n");
    // Asks the system to put the record on disk before the process ends.
    fsync(fd);
}

// Skips the record when the terminate handler has already begun one, as its abort() arrives here
// as SIGABRT and would otherwise be recorded a second time.
void daCrashSignalHandler(int signal) {
    if (!gDACrashTerminating.load()) daCrashWriteRecord("Signal ", signal, nullptr);
    // End the process the way the signal would have.
    struct sigaction defaultAction {};
    defaultAction.sa_handler = SIG_DFL;
    sigemptyset(&defaultAction.sa_mask);
    sigaction(signal, &defaultAction, nullptr);
    // The signal is blocked while its own handler runs, so the raised one stays pending and takes
    // the default action once this handler returns.
    raise(signal);
}

// Rethrows the current exception to learn its dynamic type and message. With a typical GCC or
// Clang ABI, runtime_error("bad") becomes "St13runtime_error: bad". This is ordinary code rather
// than a signal handler, so building strings is possible here.
[[noreturn]] void daCrashTerminateHandler() {
    std::string name = "std::terminate";
    if (auto exception = std::current_exception()) {
        try {
            std::rethrow_exception(exception);
        } catch (const std::exception& caught) {
            name = std::string(typeid(caught).name()) + ": " + caught.what();
        } catch (...) {
            name = "unknown exception";
        }
    }
    // Must be set before the record is written and before abort() raises SIGABRT.
    gDACrashTerminating = true;
    daCrashWriteRecord("", 0, name.c_str());
    std::abort();
}

}  // namespace

bool DACrashReporter::install(const std::string& crashFilePath) {
    std::lock_guard<std::mutex> lock(gDACrashInstallMutex);
    if (gDACrashFd.load() >= 0) return true;
    // O_APPEND matters beyond the first write: after takeRecords() truncates the file, the next
    // record starts at the new end instead of at the old offset.
    const int fd = ::open(crashFilePath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    gDACrashClockOffset = std::llround(PlatformClock::wallTime()) - static_cast<long long>(now.tv_sec);
    // backtrace() loads its unwinder on first use, which is not safe inside a
    // signal handler: do it now.
    void* warm[4];
    backtrace(warm, 4);
    // Published before the handlers are hooked and after the offset is known, so a handler that
    // sees a valid descriptor also has the right clock offset.
    gDACrashFd = fd;
    for (const int signal : kDACrashSignals) {
        struct sigaction action {};
        action.sa_handler = daCrashSignalHandler;
        sigemptyset(&action.sa_mask);
        // Runs the handler on the alternate signal stack for threads that have registered one.
        action.sa_flags = SA_ONSTACK;
        sigaction(signal, &action, nullptr);
    }
    std::set_terminate(daCrashTerminateHandler);
    return true;
}

bool DACrashReporter::isInstalled() {
    return gDACrashFd.load() >= 0;
}

void DACrashReporter::setSessionUUID(const std::string& uuid) {
    // Fills the buffer that is not current and switches the index last, so a crash during the copy
    // still reads the previous id whole. At most 39 characters are kept, plus the terminator.
    const int next = (gDACrashSessionIndex.load() + 1) & 1;
    std::strncpy(gDACrashSessions[next], uuid.c_str(), sizeof gDACrashSessions[next] - 1);
    gDACrashSessions[next][sizeof gDACrashSessions[next] - 1] = '\0';
    gDACrashSessionIndex = next;
}

bool DACrashReporter::countCrash() {
    return gDACrashCount.fetch_add(1) < kDACrashMaxRecords;
}

// Works line by line and ignores text outside a record. Fields not reached keep their defaults, so
// a record that stops after "time" still comes back with its name and time.
std::vector<DACrashReporter::Record> DACrashReporter::parseRecords(const std::string& text) {
    std::vector<Record> records;
    std::istringstream lines(text);
    std::string line;
    Record* current = nullptr;
    bool inStack = false;
    while (std::getline(lines, line)) {
        // Tested before the stack branch: when a record was cut short inside its stack, the next
        // header starts a new record rather than becoming a frame.
        if (line == "gaugewell-crash 1") {
            records.emplace_back();
            // Fetched anew for each record because growing the vector may move the earlier ones.
            current = &records.back();
            inStack = false;
            continue;
        }
        if (!current) continue;
        if (inStack) {
            if (line == "end") {
                current = nullptr;
                inStack = false;
                continue;
            }
            if (!current->callstack.empty()) current->callstack += '\n';
            current->callstack += line;
            continue;
        }
        if (line.rfind("name ", 0) == 0) {
            current->name = line.substr(5);
        } else if (line.rfind("time ", 0) == 0) {
            current->time = std::strtod(line.c_str() + 5, nullptr);
        } else if (line.rfind("session ", 0) == 0) {
            current->session = line.substr(8);
        } else if (line.rfind("thread ", 0) == 0) {
            current->thread = line.substr(7);
        } else if (line == "stack") {
            inStack = true;
        }
    }
    return records;
}

std::vector<DACrashReporter::Record> DACrashReporter::takeRecords(const std::string& crashFilePath) {
    auto files = NSFileManager::defaultManager();
    const auto contents = files->contentsAtPath(crashFilePath);
    if (!contents || contents->empty()) return {};
    auto records = parseRecords(stringFromData(*contents));
    // Only this process's own file handle may still point at it: truncate
    // rather than delete, so that a capture installed now keeps writing to it.
    if (::truncate(crashFilePath.c_str(), 0) != 0) files->removeItemAtPath(crashFilePath);
    return records;
}
