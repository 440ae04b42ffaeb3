// The answers a wall-photo send reads: the registration answer of a photo and
// the failure envelope of any of its requests.
// Properties: a success announcement is formed exactly when the answer holds
// every value it needs with the right kind (checked here from the rules, not
// through the code); it then carries the sending identifier and the posted URL
// (never the answer's own "url") and the answer's values unchanged. A failure
// announcement always has text "status", "message" and "identifier", and takes
// the envelope's texts where it has them.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceFailureResponseObject.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"

namespace {

bool displayWallSendIsText(const Json& object, const char* key, bool nonEmpty) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return false;
    return !nonEmpty || !object[key].get<std::string>().empty();
}

bool displayWallSendAnswerIsComplete(const Json& answer) {
    if (!answer.is_object()) return false;
    if (!displayWallSendIsText(answer, "_id", true) || !displayWallSendIsText(answer, "wall_id", true)) return false;
    if (!answer.contains("share_data") || !answer["share_data"].is_object()) return false;
    if (!answer.contains("wall") || !answer["wall"].is_object()) return false;
    const Json& wall = answer["wall"];
    if (!displayWallSendIsText(wall, "name", false)) return false;
    return wall.contains("end_time") && wall["end_time"].is_number() && !wall["end_time"].is_boolean();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;

    const std::string posted = "https://files.lantingmail.com/zunapp/files/1.jpeg";
    const auto info = ZUNSendPhotoOperation::successUserInfo(*json, "1700000000.5", posted);
    ZUN_FUZZ_CHECK(info.has_value() == displayWallSendAnswerIsComplete(*json));
    if (info) {
        ZUN_FUZZ_CHECK(info->size() == 7);
        ZUN_FUZZ_CHECK((*info)["identifier"] == "1700000000.5");
        ZUN_FUZZ_CHECK((*info)["picUrl"] == posted);
        ZUN_FUZZ_CHECK((*info)["trueId"] == (*json)["_id"]);
        ZUN_FUZZ_CHECK((*info)["shareData"] == (*json)["share_data"]);
        ZUN_FUZZ_CHECK((*info)["wall_id"] == (*json)["wall_id"]);
        ZUN_FUZZ_CHECK((*info)["wall_name"] == (*json)["wall"]["name"]);
        ZUN_FUZZ_CHECK((*info)["wall_end_time"] == (*json)["wall"]["end_time"]);
    }

    auto failure = std::make_shared<ZUNHTTPInterfaceFailureResponseObject>(nullptr);
    if (json->is_object()) {
        if (displayWallSendIsText(*json, "status", false)) failure->setStatus((*json)["status"].get<std::string>());
        if (displayWallSendIsText(*json, "message", false)) failure->setMessage((*json)["message"].get<std::string>());
    }
    for (const auto& object : {failure, std::shared_ptr<ZUNHTTPInterfaceFailureResponseObject>()}) {
        const Json failed = ZUNSendPhotoOperation::failedUserInfo(object, "no upload token", "1700000000.5");
        ZUN_FUZZ_CHECK(failed.size() == 3);
        ZUN_FUZZ_CHECK(failed["identifier"] == "1700000000.5");
        ZUN_FUZZ_CHECK(failed["status"].is_string() && failed["message"].is_string());
        ZUN_FUZZ_CHECK(!failed["message"].get<std::string>().empty());
        if (object && object->status()) ZUN_FUZZ_CHECK(failed["status"] == *object->status());
        if (!object || !object->status()) ZUN_FUZZ_CHECK(failed["status"] == "no upload token");
    }
    return 0;
}
