#include "SDKs/CorvaneCoinrail/Core/CorvaneCoinrailLog.h"

#include <atomic>
#include <cstdio>

namespace {
std::atomic<bool> corvaneCoinrailDebugFlag{false};
}  // namespace

bool CorvaneCoinrailLog::debugMode() {
    return corvaneCoinrailDebugFlag.load();
}

void CorvaneCoinrailLog::setDebugMode(bool enabled) {
    corvaneCoinrailDebugFlag.store(enabled);
}

void CorvaneCoinrailLog::debug(const std::string& line) {
    if (debugMode()) always(line);
}

void CorvaneCoinrailLog::always(const std::string& line) {
    std::fprintf(stderr, "[CorvaneCoinrail] %s\n", line.c_str());
}
