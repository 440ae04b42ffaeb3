// The static-files record (a server answer, the bundle's file or the stored
// copy) from JSON text. Properties: a record maps back to JSON that maps to
// an equal record; compared with itself it has nothing to delete.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/StaticFiles/ZUNStaticFilesInfoModel.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Support/Model/JSONAdapter.h"
#include "Support/Zip/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const auto record = ZUNStaticFilesInfoModel::modelWithDictionary(*json);
    if (!record) return 0;
    const auto again = ZUNStaticFilesInfoModel::modelWithDictionary(JSONAdapter::JSONDictionaryFromModel(*record));
    ZUN_FUZZ_CHECK(again && again->isEqual(*record));
    for (const auto& file : record->files) {
        if (file) (void)ZipArchive::isContainedRelativePath(file->path);
    }
    const auto differences =
        record->differentFilesPathWithOtherStaticFilesInfoModel(*record, "/nonexistent/zun-fuzz-static-files");
    for (const auto& [path, status] : differences) ZUN_FUZZ_CHECK(status != ZUNStaticFileStatusFileDelete);
    return 0;
}
