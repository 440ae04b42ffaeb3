// A friend record as the friend list receives it (JSON text), searched with a
// text taken from its own "search" key. Property: the variants stay within
// their cap, every entry offset lies inside its variant, and every range the
// search paints lies inside the nickname.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FuzzCheck.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Sections/Friends/Search/ZUNFriendListViewControllerSearchDelegate.h"
#include "Sections/Friends/Search/ZUNFriendModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const Json record = Json::parse(input, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return 0;
    const auto model = ZUNFriendModel::modelFromJSON(record);
    if (!model) return 0;
    for (const auto* variants : {&model->pinyinForSearch(), &model->pinyinInitialForSearch()}) {
        ZUN_FUZZ_CHECK(variants->size() <= ZUNFriendModel::maximumSearchStringCount());
        for (const auto& [text, starts] : *variants) {
            ZUN_FUZZ_CHECK(starts.size() == model->searchEntries().size());
            for (const auto start : starts) ZUN_FUZZ_CHECK(start < utf16Length(text));
        }
    }
    const auto search = record.find("search");
    if (search == record.end() || !search->is_string()) return 0;
    std::vector<NSRange> ranges;
    (void)ZUNFriendListViewControllerSearchDelegate::similarityForFriend(*model, search->get<std::string>(), ranges);
    const NSUInteger length = utf16Length(model->nickname());
    for (const auto& range : ranges) {
        ZUN_FUZZ_CHECK(range.location <= length && range.length <= length - range.location);
    }
    return 0;
}
