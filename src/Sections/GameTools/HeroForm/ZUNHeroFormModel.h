#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// The formation of a line-up: its heroes placed on the 3 × 3 grid of a game
// tool. One record travels between the screens that make, show and publish a
// formation; each game tool has its own subclass.
//
// A slot entry is an object {"id": hero id text, "pos": 1…9}, "pos" being the
// slot index + 1. Readers take "pos" by its integer value (a numeric text
// reads the same); writers store a number.
class ZUNHeroFormModel : public ZUNBaseModel {
public:
    ZUNHeroFormModel();
    ZUNHeroFormModel(const ZUNHeroFormModel&);
    ~ZUNHeroFormModel() override;

    // The slot entries (a JSON array, possibly empty), kept as given.
    const Json& lineup() const { return lineup_; }
    // Stores a copy; anything that is not an array is kept as an empty array.
    void setLineup(const Json& lineup);

    // A record built from picked heroes (pick order). The base kind answers
    // none: each game tool's record hides this with its own builder.
    static std::shared_ptr<ZUNHeroFormModel> heroFormModelFromPickedHeroModels(
        const std::vector<std::shared_ptr<JSONModel>>& pickedHeroModels);

    // The position of an entry: "pos" by its integer value (numbers and
    // numeric texts), none when the entry has no readable one.
    static std::optional<long> positionOfEntry(const Json& entry);
    // The id text of an entry, none when "id" is no text.
    static std::optional<std::string> idOfEntry(const Json& entry);

    // The entries that have a place on the grid: an id text and a position of
    // 1 to 9, in order; at most one entry per position (a later entry of the
    // same position takes the place of the earlier one, which is left out).
    std::vector<Json> placedEntries() const;

    static constexpr long kSlotCount = 9;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    Json lineup_;  // always an array
};
