#include "Platform/Foundation/NSThread.h"

#include <thread>

namespace {
const std::thread::id& mainThreadId() {
    // Static initialisation runs on the process's main thread, and the
    // initialiser below makes sure this runs then.
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
[[maybe_unused]] const bool gMainThreadRecorded = (mainThreadId(), true);
}  // namespace

bool NSThread::isMainThread() {
    return std::this_thread::get_id() == mainThreadId();
}
