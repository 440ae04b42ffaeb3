// The display-wall records from the application server's answers: an
// activity with its photos, a page of photos, a list of past activities.
// Properties: every record that maps writes JSON that maps again to the same
// JSON; no list holds a null record; a photo's wall state is one of the three;
// the head row of a mapped activity has a countdown text and a positive height.
// "avatar" keys are left out: mapping one starts an image download.
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "FuzzRecords.h"
#include "Platform/CoreText/NSMutableAttributedString.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallHeadModel.h"
#include "Sections/Shared/DisplayWall/Model/ZUNDisplayWallModels.h"

namespace {

void displayWallRecordsCheckPhotos(const std::vector<std::shared_ptr<ZUNDisplayModel>>& photos) {
    for (const auto& photo : photos) {
        ZUN_FUZZ_CHECK(photo != nullptr);
        photo->addTimeInfos();
        ZUN_FUZZ_CHECK(photo->activityStatus <= ZUNDisplayWallStateEnded);
        ZUN_FUZZ_CHECK(photo->timeString.has_value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    zunFuzzDropKeyEverywhere(*json, "avatar");
    if (const auto activity = zunFuzzRoundTrip<ZUNActivityModel>(*json)) {
        displayWallRecordsCheckPhotos(activity->hotImages);
        displayWallRecordsCheckPhotos(activity->latestImages);
        ZUNDisplayWallHeadModel head;
        head.getHeadModelFromActivityModel(*activity);
        ZUN_FUZZ_CHECK(head.subTitle && head.subTitle->length() > 0);
        ZUN_FUZZ_CHECK(head.labelHeight > 0);
    }
    if (const auto photo = zunFuzzRoundTrip<ZUNDisplayModel>(*json)) displayWallRecordsCheckPhotos({photo});
    if (const auto past = zunFuzzRoundTrip<ZUNPastActivityModel>(*json)) {
        for (const auto& image : past->hotImages) {
            ZUN_FUZZ_CHECK(image != nullptr);
            ZUN_FUZZ_CHECK(image->identifier.is_null());
        }
    }
    if (json->is_object()) {
        for (const char* key : {"images", "wall_list"}) {
            if (!json->contains(key)) continue;
            if (const auto photos = ZUNDisplayModel::modelsFromJSONArray((*json)[key])) {
                displayWallRecordsCheckPhotos(*photos);
            }
            if (const auto list = ZUNPastActivityModel::modelsFromJSONArray((*json)[key])) {
                for (const auto& activity : *list) ZUN_FUZZ_CHECK(activity != nullptr);
            }
        }
    }
    return 0;
}
