// An "album" entry's image records as they come from outside (JSON text).
// Property: mapping never fails loudly; every model it gives has text or
// nothing for its URL and description, and never an image of its own.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Media/ZUNWebImageModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json records = Json::parse(input, nullptr, false);
    if (records.is_discarded()) return 0;
    const auto models = ZUNWebImageModel::modelsFromImageRecords(records);
    ZUN_FUZZ_CHECK(models.size() <= (records.is_array() ? records.size() : 0));
    for (const auto& model : models) {
        ZUN_FUZZ_CHECK(model != nullptr);
        ZUN_FUZZ_CHECK(model->image == nullptr);
    }
    return 0;
}
