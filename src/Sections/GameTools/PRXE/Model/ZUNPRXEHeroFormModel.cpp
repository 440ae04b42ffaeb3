/*
 * Builds a slot list from picked generals and reads entries back from such a list. The entries are
 * plain JSON held by the base class, so the readers check an entry's kind before they use it.
 */
#include "Sections/GameTools/PRXE/Model/ZUNPRXEHeroFormModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

ZUNPRXEHeroFormModel::~ZUNPRXEHeroFormModel() = default;

const JSONModelClass& ZUNPRXEHeroFormModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNPRXEHeroFormModel>("ZUNPRXEHeroFormModel", &ZUNHeroFormModel::modelClass()).build();
    return cls;
}

std::shared_ptr<ZUNPRXEHeroFormModel> ZUNPRXEHeroFormModel::heroFormModelFromPickedHeroModels(
    const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& pickedHeroModels) {
    auto model = std::make_shared<ZUNPRXEHeroFormModel>();
    Json lineup = Json::array();
    long position = 0;
    for (const auto& general : pickedHeroModels) {
        if (!general) continue;
        // The position grows only for a general that is really added: {A, null, B} gives positions
        // 1 and 2, without a gap.
        lineup.push_back(Json{{"id", general->identifier}, {"pos", ++position}});
    }
    model->setLineup(lineup);
    return model;
}

std::optional<Json> ZUNPRXEHeroFormModel::entryAtPosition(long position) const {
    for (const auto& entry : lineup()) {
        // Entries may come in any order, so the list is searched, not indexed by position.
        if (positionOfEntry(entry) == position) return entry;
    }
    return std::nullopt;
}

std::optional<std::int64_t> ZUNPRXEHeroFormModel::integerIdOfEntry(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    auto found = entry.find("id");
    if (found == entry.end()) return std::nullopt;
    // Other kinds are turned away before the conversion, so they give none instead of some number.
    if (!found->is_string() && !JsonNumber::isNumber(*found)) return std::nullopt;
    return JsonNumber::integerValue(*found);
}
