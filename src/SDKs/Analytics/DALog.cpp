#include "SDKs/Analytics/DALog.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::mutex gDALogMutex;
std::function<void(const std::string&)> gDALogSink;

}  // namespace

void DALogLine(const char* file, int line, const char* function, const std::string& message) {
    const char* slash = file ? std::strrchr(file, '/') : nullptr;
    const std::string text = std::string("(gaugewell) ") + (slash ? slash + 1 : (file ? file : "")) + " [L" +
                             std::to_string(line) + "] " + (function ? function : "") + " " + message;
    std::function<void(const std::string&)> sink;
    {
        std::lock_guard<std::mutex> lock(gDALogMutex);
        sink = gDALogSink;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    if (sink) sink(text);
}

void DALogSetSink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(gDALogMutex);
    gDALogSink = std::move(sink);
}
