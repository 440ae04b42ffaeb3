#include "Platform/UIKit/PlatformUIKitLog.h"

#include <cstdio>

namespace {
std::vector<std::string>& messages() {
    static std::vector<std::string> list;
    return list;
}
}  // namespace

void platformUIKitLog(const std::string& message) {
    std::fprintf(stderr, "UIKit: %s\n", message.c_str());
    messages().push_back(message);
}

const std::vector<std::string>& platformUIKitLogMessages() {
    return messages();
}
