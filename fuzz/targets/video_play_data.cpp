// The "video/play" command's data as a page hands it to the player wrap
// (JSON text). Properties: each field is taken exactly when it is text; the
// record the wrap plays keeps the page's texts, and it plays turned in full
// screen exactly for the orientation text "landscape".
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "General/Web/WebPage/ZUNWebPageServices.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Media/Model/ZUNVideoItem.h"
#include "Sections/Shared/Media/ViewController/ZUNWebPagePlayerWrapAdapter.h"

namespace {

void videoPlayDataCheckField(const Json& data, const char* key, const std::optional<std::string>& taken) {
    const bool text = data.is_object() && data.contains(key) && data.at(key).is_string();
    ZUN_FUZZ_CHECK(taken.has_value() == text);
    if (text) ZUN_FUZZ_CHECK(*taken == data.at(key).get<std::string>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    auto json = NSJSONSerialization::JSONObjectWithData(input);
    if (!json) return 0;
    const auto video = ZUNWebPageVideoItem::fromPlayData(*json);
    videoPlayDataCheckField(*json, "play_url", video.videoURL);
    videoPlayDataCheckField(*json, "cover", video.coverURL);
    videoPlayDataCheckField(*json, "orientation", video.orientation);
    const auto item = ZUNWebPagePlayerWrapAdapter::videoItemFromWebPageVideo(video);
    ZUN_FUZZ_CHECK(item != nullptr);
    ZUN_FUZZ_CHECK(item->videoURL == video.videoURL);
    ZUN_FUZZ_CHECK(item->coverURL == video.coverURL);
    ZUN_FUZZ_CHECK(item->isLandscape() == (video.orientation == std::optional<std::string>("landscape")));
    return 0;
}
