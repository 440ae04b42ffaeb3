// Video records of the video endpoints and the discovery page's video block
// (JSON text: one object or an array of them).
// Properties: a record that maps writes JSON that maps to an equal record;
// an object read as both kinds gives the same id, title and cover in both;
// the discovery item's extra-info row follows its play count and label;
// landscape means exactly the text "landscape".
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/Model/ZUNVideoModel.h"
#include "Support/Model/JSONAdapter.h"

namespace {

void videoRecordsCheckOne(const Json& object) {
    auto item = JSONAdapter::modelOfClass<ZUNVideoItem>(object);
    auto model = JSONAdapter::modelOfClass<ZUNVideoModel>(object);
    if (item) {
        auto again = JSONAdapter::modelOfClass<ZUNVideoItem>(JSONAdapter::JSONDictionaryFromModel(*item));
        ZUN_FUZZ_CHECK(again && again->isEqual(*item));
        ZUN_FUZZ_CHECK(item->isLandscape() == (item->orientation && *item->orientation == "landscape"));
        const auto played = object.find("play_count");
        if (played == object.end() || played->is_null()) ZUN_FUZZ_CHECK(item->watchedCount.is_null());
    }
    if (model) {
        auto again = JSONAdapter::modelOfClass<ZUNVideoModel>(JSONAdapter::JSONDictionaryFromModel(*model));
        ZUN_FUZZ_CHECK(again && again->isEqual(*model));
        const bool extra = model->playCount != 0 || model->label == "hot" || model->label == "new";
        ZUN_FUZZ_CHECK(model->hasExtraInfo() == extra);
    }
    if (item && model) {
        ZUN_FUZZ_CHECK(item->videoId == model->identitfier);
        ZUN_FUZZ_CHECK(item->name == model->name);
        ZUN_FUZZ_CHECK(item->coverURL == model->thumbURL);
        ZUN_FUZZ_CHECK(item->duration == model->duration);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    if (json->is_object()) {
        videoRecordsCheckOne(*json);
    } else if (json->is_array()) {
        auto items = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNVideoItem>(*json);
        ZUN_FUZZ_CHECK(items.size() <= json->size());
        for (const auto& element : *json) {
            if (element.is_object()) videoRecordsCheckOne(element);
        }
    }
    return 0;
}
