// The user's message items: as the server sends them, and as the my-messages
// store reads its dictionary columns back. Properties: mapping never fails
// loudly; a mapped model holds only values of the kinds it declares; any
// column text decodes to a dictionary or to nothing, and a dictionary
// written to a column reads back equal.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Messages/MyMessages/ZUNMyMessageModel.h"
#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"

namespace {

void myMessageRecordCheck(const Json& item) {
    const auto model = ZUNMyMessageModel::modelFromJSON(item);
    if (!model) return;
    ZUN_FUZZ_CHECK(model->entry.is_null() || model->entry.is_object());
    ZUN_FUZZ_CHECK(model->commentInfo.is_null() || model->commentInfo.is_object());
    ZUN_FUZZ_CHECK(model->images.is_null() || model->images.is_array());
    ZUN_FUZZ_CHECK(model->targetImageCount.is_null() || model->targetImageCount.is_number());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const auto decoded = ZUNMySpaceDataBase::dictionaryFromString(std::string(input));
    if (decoded && decoded->is_object()) myMessageRecordCheck(*decoded);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    myMessageRecordCheck(*json);
    if (json->is_object() && json->contains("items") && (*json)["items"].is_array()) {
        for (const auto& item : (*json)["items"]) myMessageRecordCheck(item);
        (void)ZUNMyMessageModel::modelsFromJSONArray((*json)["items"]);
    }
    if (const auto text = ZUNMySpaceDataBase::stringFromDictionary(*json)) {
        ZUN_FUZZ_CHECK(json->is_object());
        const auto back = ZUNMySpaceDataBase::dictionaryFromString(text);
        ZUN_FUZZ_CHECK(back.has_value() && *back == *json);
    }
    return 0;
}
