#include "AppHost/AppHostMemory.h"

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "Platform/OpenGLES/PlatformGLContext.h"

namespace {
// "Rss:    1234 kB" → bytes.
std::size_t memoryKilobytesField(const std::string& line) {
    std::size_t kilobytes = 0;
    std::istringstream in(line.substr(line.find(':') + 1));
    in >> kilobytes;
    return kilobytes * 1024;
}

bool memoryIsMappingHeader(const std::string& line) {
    // "7f12a000-7f12b000 r-xp 00000000 08:01 1234   /usr/lib/..."; field lines start with a capital name.
    const auto dash = line.find('-');
    return dash != std::string::npos && dash > 0 && line.find_first_not_of("0123456789abcdef") == dash;
}

std::string memoryMiB(std::size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", double(bytes) / (1024.0 * 1024.0));
    return text;
}
}  // namespace

AppHostMemory AppHostMemory::current() {
    AppHostMemory memory;
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inGL = false;
    while (std::getline(smaps, line)) {
        if (memoryIsMappingHeader(line)) {
            // The path is the sixth field; anonymous mappings have none.
            std::istringstream fields(line);
            std::string range, perms, offset, device, inode, path;
            fields >> range >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, path);
            inGL = PlatformGLContext::isStackFile(path);
            if (inGL) ++memory.glMappings;
        } else if (line.rfind("Rss:", 0) == 0) {
            const std::size_t bytes = memoryKilobytesField(line);
            memory.residentBytes += bytes;
            if (inGL) memory.glBytes += bytes;
        } else if (line.rfind("Anonymous:", 0) == 0) {
            const std::size_t bytes = memoryKilobytesField(line);
            memory.anonymousBytes += bytes;
            if (inGL) memory.glAnonymousBytes += bytes;
        }
    }
    const struct mallinfo2 heap = mallinfo2();
    memory.heapInUseBytes = heap.uordblks + heap.hblkhd;
    return memory;
}

std::string AppHostMemory::text() const {
    // The GL stack's anonymous pages are counted with the GL stack.
    const std::size_t accounted = heapInUseBytes + glAnonymousBytes;
    const std::size_t otherAnonymous = anonymousBytes > accounted ? anonymousBytes - accounted : 0;
    return "rss " + memoryMiB(residentBytes) + " MiB; heap in use " + memoryMiB(heapInUseBytes) +
           " MiB; other anonymous " + memoryMiB(otherAnonymous) + " MiB; GL stack " + memoryMiB(glBytes) + " MiB in " +
           std::to_string(glMappings) + " mappings";
}
