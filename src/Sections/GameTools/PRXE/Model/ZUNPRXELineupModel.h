#pragma once
// A published PRXE line-up (game code "g10") as the server sends it in the
// PRXE line-up lists, the line-up search and the detail answer: the shared
// line-up record with the PRXE flag "recommend", the PRXE slot list (see
// ZUNPRXEHeroFormModel for positions) and the PRXE cell layout.
//
// The "lineup" value is kept as sent; only an array gives slots. Every field
// of the PRXE record is read leniently: a value of the wrong kind counts as
// missing and the record stands. Built and read on the main thread.

#include <memory>
#include <vector>

#include "Sections/GameTools/Lineup/ZUNLineupModel.h"

class ZUNPRXELineupModel : public ZUNLineupModel {
public:
    ZUNPRXELineupModel() = default;
    ZUNPRXELineupModel(const ZUNPRXELineupModel&) = default;
    ~ZUNPRXELineupModel() override;

    bool isRecommand() const { return isRecommand_; }  // "recommend": an official line-up
    void setIsRecommand(bool value) { isRecommand_ = value; }

    // A new, empty ZUNPRXEHeroFormModel.
    std::shared_ptr<ZUNHeroFormModel> createHeroFormModel() const override;
    // The record's own font when one was set, else the PRXE line-up sheet's
    // descriptionLabelFont.
    std::shared_ptr<UIFont> effectiveDescriptionLabelFont() const;
    // Justified, line spacing descriptionLineSpacing of the PRXE line-up
    // sheet, the font above. The attributes of the sheet's font are made
    // once per process and shared; a record with a font of its own keeps its
    // own attributes.
    const NSAttributeDictionary* descriptionStringAttributes() const override;
    // The PRXE card, always for the full screen width (the argument is not
    // used): the attributed description (baseline offset 0; a missing "desc"
    // is an empty text), its collapsed and full heights at the screen width
    // less twice lengthOfGlobalLeftRightMargin, the army (three general slot
    // heights and two lengthOfHorizontalSpacing4 gaps) and the two cell
    // heights with the fixed part of a recommended (type 1) or another
    // line-up: cellHeight adds two lengthOfVerticalSpacing1, fullCellHeight
    // one. displayMode 0; stored in cellFrame and answered.
    std::shared_ptr<ZUNLineupCellFrameModel> createLineupCellFrameModelWithWidth(CGFloat width) override;

    static std::shared_ptr<ZUNPRXELineupModel> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The elements that map, in order (others left out); empty for a value
    // that is not an array.
    static std::vector<std::shared_ptr<ZUNPRXELineupModel>> modelsFromJSONArray(const Json& array);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }

private:
    bool isRecommand_ = false;
    mutable std::shared_ptr<NSAttributeDictionary> ownAttributes_;  // for a record with its own font
};
