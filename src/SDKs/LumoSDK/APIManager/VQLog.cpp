/*
 * Prints each line to standard error, then passes it to an optional process-wide sink.
 */
#include "SDKs/LumoSDK/APIManager/VQLog.h"

#include <cstdio>
#include <mutex>

namespace {
std::mutex vqLogMutex;
std::function<void(const std::string&)>& vqLogSink() {
    static std::function<void(const std::string&)> sink;
    return sink;
}
}  // namespace

void VQLog(const std::string& line) {
    std::function<void(const std::string&)> sink;
    {
        // The sink is copied under the lock and called after its release, so it may call VQLog or
        // VQLogSetSink itself without deadlocking.
        std::lock_guard<std::mutex> lock(vqLogMutex);
        sink = vqLogSink();
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    if (sink) sink(line);
}

void VQLogSetSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(vqLogMutex);
    vqLogSink() = std::move(sink);
}
