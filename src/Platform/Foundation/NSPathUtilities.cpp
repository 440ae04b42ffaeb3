#include "Platform/Foundation/NSPathUtilities.h"

#include "Platform/Foundation/PlatformSandbox.h"

std::string NSHomeDirectory() {
    return PlatformSandbox::containerPath().string();
}

std::string NSTemporaryDirectory() {
    return (PlatformSandbox::containerPath() / "tmp").string() + "/";
}

std::vector<std::string> NSSearchPathForDirectoriesInDomains(NSSearchPathDirectory directory,
                                                             NSSearchPathDomainMask domainMask, bool expandTilde) {
    if (!(domainMask & NSUserDomainMask)) return {};
    const char* relative = nullptr;
    switch (directory) {
        case NSLibraryDirectory:
            relative = "Library";
            break;
        case NSDocumentDirectory:
            relative = "Documents";
            break;
        case NSDocumentationDirectory:
            relative = "Library/Documentation";
            break;
        case NSCachesDirectory:
            relative = "Library/Caches";
            break;
        case NSApplicationSupportDirectory:
            relative = "Library/Application Support";
            break;
    }
    if (!relative) return {};
    const std::string home = expandTilde ? NSHomeDirectory() : std::string("~");
    return {home + "/" + relative};
}
