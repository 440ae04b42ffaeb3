// The event-counting cache file as read back from disk.
#include <cstddef>
#include <cstdint>
#include <string>

#include "SDKs/CorvaneTallyline/CorvaneTallylineFileModel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto records =
        CorvaneTallylineFileModel::parseRecords(std::string(reinterpret_cast<const char*>(data), size));
    std::size_t total = 0;
    for (const auto& record : records) total += record.size() + 8;
    if (total > size) __builtin_trap();  // never more than what was read
    return 0;
}
