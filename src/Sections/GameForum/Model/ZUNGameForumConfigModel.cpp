/*
 * Maps the forum settings JSON onto the model in two steps. The class table copies the interval,
 * the hint and the raw options array; modelDidReadJSON then turns that array into the typed
 * rewardFlowerOptions that readers use.
 */
#include "Sections/GameForum/Model/ZUNGameForumConfigModel.h"

#include <nlohmann/json.hpp>

namespace {

// The options as read: an array (its numbers count); anything else does not
// fit, so the file falls back to the bundle's copy.
JSONTransformer<Json> flowerOptionsTransformer() {
    return {[](const Json& value, NSErrorPtr* error) -> std::optional<Json> {
                if (value.is_array()) return value;
                NSErrorAssign(error, NSError::errorWithDomain(
                                         JSONAdapterErrorDomain, JSONAdapterErrorInvalidValue,
                                         Json{{NSLocalizedDescriptionKey, "reward_flower_options is not an array."}}));
                return std::nullopt;
            },
            nullptr};
}

}  // namespace

ZUNGameForumConfigModel::~ZUNGameForumConfigModel() = default;

const JSONModelClass& ZUNGameForumConfigModel::modelClass() {
    using M = ZUNGameForumConfigModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNGameForumConfigModel", &ZUNServerConfigModel::modelClass())
            .property("interval", &M::interval, "interval")
            .property("intervalHint", &M::intervalHint, "interval_hint")
            .property("rewardFlowerOptions", &M::rewardFlowerOptionsJSON_, "reward_flower_options",
                      flowerOptionsTransformer())
            .build();
    return cls;
}

void ZUNGameForumConfigModel::modelDidReadJSON() {
    ZUNServerConfigModelOf<ZUNGameForumConfigModel>::modelDidReadJSON();
    // The raw value stays null when the key is absent, and returning here keeps the default list
    // 1, 5, 10, 20.
    if (!rewardFlowerOptionsJSON_.is_array()) return;
    std::vector<std::int64_t> options;
    for (const auto& option : rewardFlowerOptionsJSON_) {
        std::int64_t count = 0;
        // Entries that are not numbers are skipped one by one: [1, "5", 10] gives 1, 10. An empty
        // array passes too and leaves no options at all.
        if (option.is_number() && JSONCoding::decode(option, count, nullptr)) options.push_back(count);
    }
    rewardFlowerOptions = std::move(options);
}
