/*
 * Holds a formation as a raw JSON array and reads its slot entries on demand. Entries are stored
 * unchecked; positionOfEntry and idOfEntry each read one entry, and placedEntries uses both to
 * pick those that fit the grid. The setter and the JSON mapping both turn a non-array into an
 * empty array, so lineup_ stays an array.
 */
#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"

// A default-built Json is null, so the empty array has to be given here.
ZUNHeroFormModel::ZUNHeroFormModel() : lineup_(Json::array()) {}

// Written out by hand: a new data member must be added to this list or copies lose it.
ZUNHeroFormModel::ZUNHeroFormModel(const ZUNHeroFormModel& other) : ZUNBaseModel(other), lineup_(other.lineup_) {}

ZUNHeroFormModel::~ZUNHeroFormModel() = default;

void ZUNHeroFormModel::setLineup(const Json& lineup) {
    lineup_ = lineup.is_array() ? lineup : Json::array();
}

std::shared_ptr<ZUNHeroFormModel> ZUNHeroFormModel::heroFormModelFromPickedHeroModels(
    const std::vector<std::shared_ptr<JSONModel>>&) {
    return nullptr;
}

std::optional<long> ZUNHeroFormModel::positionOfEntry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto found = entry.find("pos");
    // A null, boolean, array or object under "pos" counts as no position.
    if (found == entry.end() || !(found->is_number() || found->is_string())) return std::nullopt;
    return static_cast<long>(JsonNumber::integerValue(*found));
}

std::optional<std::string> ZUNHeroFormModel::idOfEntry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto found = entry.find("id");
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::vector<Json> ZUNHeroFormModel::placedEntries() const {
    // Slot by slot, remembering where each entry came in, so that a later
    // entry of a taken position replaces the earlier one and the order of the
    // lineup is kept.
    std::array<std::optional<std::size_t>, kSlotCount> slotOwner;
    for (std::size_t i = 0; i < lineup_.size(); ++i) {
        const auto position = positionOfEntry(lineup_[i]);
        if (!position || *position < 1 || *position > kSlotCount || !idOfEntry(lineup_[i])) continue;
        slotOwner[static_cast<std::size_t>(*position - 1)] = i;
    }
    std::vector<std::size_t> kept;
    for (const auto& owner : slotOwner) {
        if (owner) kept.push_back(*owner);
    }
    // The indices were gathered in slot order. For entries at positions 3, 1, 3, 2 the slots own
    // indices 1, 3 and 2; sorting gives 1, 2, 3, so the first entry is dropped and the rest keep
    // the lineup's order.
    std::sort(kept.begin(), kept.end());
    std::vector<Json> entries;
    entries.reserve(kept.size());
    for (const auto index : kept) entries.push_back(lineup_[index]);
    return entries;
}

const JSONModelClass& ZUNHeroFormModel::modelClass() {
    using M = ZUNHeroFormModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNHeroFormModel", &ZUNBaseModel::modelClass())
            .property("lineup", &M::lineup_, std::string("lineup"),
                      JSONTransformer<Json>{[](const Json& value, NSErrorPtr*) -> std::optional<Json> {
                                                return value.is_array() ? value : Json::array();
                                            },
                                            nullptr})
            .build();
    return cls;
}
