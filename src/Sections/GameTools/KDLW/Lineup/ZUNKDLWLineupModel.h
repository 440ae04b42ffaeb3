#pragma once
// The KDLW tool's published line-up (game code "g3"): the shared record with
// the KDLW description attributes, formation model and cell layout.

#include <memory>
#include <vector>

#include "Sections/GameTools/Lineup/ZUNLineupModel.h"

class ZUNKDLWLineupModel : public ZUNLineupModel {
public:
    ZUNKDLWLineupModel() = default;
    ZUNKDLWLineupModel(const ZUNKDLWLineupModel&) = default;
    ~ZUNKDLWLineupModel() override;

    // Justified, line spacing descriptionLineSpacing, font descriptionLabelFont;
    // made once and kept for the life of the process.
    const NSAttributeDictionary* descriptionStringAttributes() const override;
    // A new, empty ZUNKDLWHeroFormModel.
    std::shared_ptr<ZUNHeroFormModel> createHeroFormModel() const override;
    // The KDLW card for a list or page of the given width: the attributed
    // description (baseline offset 0; a missing "desc" is an empty text), its
    // collapsed and full heights at the screen width less the description
    // margins, the formation square (width − 2 × lineupLRMargin − 2 ×
    // displayCellMargin) and the two cell heights with the fixed part of a
    // recommended (type 1) or a player's line-up. displayMode 0; stored in
    // cellFrame and answered.
    std::shared_ptr<ZUNLineupCellFrameModel> createLineupCellFrameModelWithWidth(CGFloat width) override;

    static std::shared_ptr<ZUNKDLWLineupModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The elements that map, in order (others left out); empty for a value
    // that is not an array.
    static std::vector<std::shared_ptr<ZUNKDLWLineupModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
