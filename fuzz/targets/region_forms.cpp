// The districts file of the region picker (from the static-files package) and
// the region forms built from its names. Properties: every path of names the
// picker can walk gives a region whose array, stored text and request body
// agree (the stored text reads back as the same region when no name holds a
// comma); the display form never repeats a name.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Base/UserInfo/ZUNRegion.h"
#include "Sections/MySpace/Location/ZUNDistrictsFile.h"

namespace {

void checkRegionForms(const std::vector<std::string>& names) {
    const auto region = ZUNRegion::regionFromArray(names);
    const auto array = region->regionArray();
    ZUN_FUZZ_CHECK(region->isEmpty() == names.empty());
    ZUN_FUZZ_CHECK(region->regionDictionary().is_null() == names.empty());
    // The array form makes the same region again.
    ZUN_FUZZ_CHECK(ZUNRegion::regionFromArray(array)->regionDictionary() == region->regionDictionary());
    const bool commaFree =
        std::none_of(array.begin(), array.end(), [](const std::string& name) { return name.find(',') != name.npos; });
    const auto stored = region->storedText();
    if (commaFree && !stored.empty()) {
        const auto back = ZUNRegion::regionFromStoredText(stored);
        ZUN_FUZZ_CHECK(back != nullptr);
        ZUN_FUZZ_CHECK(back->regionDictionary() == region->regionDictionary());
    }
    // The display form: each distinct name once.
    std::vector<std::string> distinct;
    for (const auto& name : array)
        if (std::find(distinct.begin(), distinct.end(), name) == distinct.end()) distinct.push_back(name);
    std::string shown;
    for (const auto& name : distinct) shown += (shown.empty() ? "" : " ") + name;
    ZUN_FUZZ_CHECK(region->regionString() == shown);
}

void walkRegionLevel(const Json& entries, std::vector<std::string>& path, int depth) {
    if (depth > 6 || !entries.is_array()) return;
    for (const auto& entry : entries) {
        const auto name = ZUNDistrictsFile::nameOfEntry(entry);
        if (name) path.push_back(*name);
        checkRegionForms(path);
        if (!ZUNDistrictsFile::isLeafEntry(entry))
            walkRegionLevel(ZUNDistrictsFile::childrenOfEntry(entry, "districts"), path, depth + 1);
        if (name) path.pop_back();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto provinces = ZUNDistrictsFile::provincesFromData(input);
    if (!provinces) return 0;
    ZUN_FUZZ_CHECK(provinces->is_array());
    std::vector<std::string> path;
    for (const auto& province : *provinces) {
        const auto name = ZUNDistrictsFile::nameOfEntry(province);
        if (name) path.push_back(*name);
        walkRegionLevel(ZUNDistrictsFile::childrenOfEntry(province, "cities"), path, 1);
        if (name) path.pop_back();
    }
    return 0;
}
