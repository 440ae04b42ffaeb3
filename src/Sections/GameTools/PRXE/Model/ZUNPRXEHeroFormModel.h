#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Sections/GameTools/HeroForm/ZUNHeroFormModel.h"

class ZUNPRXEGeneralModel;

// The slot list of a PRXE army, drawn by the PRXE formation view. The grid
// has MaxRow 3 rows by MaxColum 4 columns, numbered row by row from 1
// (pos = row × 4 + column + 1): column 0 holds the general, columns 1 to 3
// his tactics. Rows top to bottom: camp "大营" (1; 2, 3, 4), middle army
// "中军" (5; 6, 7, 8), vanguard "前锋" (9; 10, 11, 12). An entry is
// {"id": decimal text (a number is read too), "pos": 1…12, "name"?}; an
// empty slot has no entry and entries come in any order.
class ZUNPRXEHeroFormModel : public ZUNHeroFormModel {
public:
    ZUNPRXEHeroFormModel() = default;
    ZUNPRXEHeroFormModel(const ZUNPRXEHeroFormModel&) = default;
    ~ZUNPRXEHeroFormModel() override;

    static constexpr long kRowCount = 3;
    static constexpr long kColumnCount = 4;
    static constexpr long kPositionCount = kRowCount * kColumnCount;

    // A new model with one entry {"id": identifier (a number), "pos": index + 1}
    // per general, in order (null records left out of the count).
    static std::shared_ptr<ZUNPRXEHeroFormModel> heroFormModelFromPickedHeroModels(
        const std::vector<std::shared_ptr<ZUNPRXEGeneralModel>>& pickedHeroModels);

    // The first entry whose "pos" reads as the position, none without one.
    std::optional<Json> entryAtPosition(long position) const;
    // The integer value of an entry's "id": a number as it is, a text by its
    // leading decimal digits; none for anything else.
    static std::optional<std::int64_t> integerIdOfEntry(const Json& entry);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
