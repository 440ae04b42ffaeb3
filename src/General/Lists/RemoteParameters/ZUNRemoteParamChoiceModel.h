#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"

// One choice of a server-described filter parameter, or one category of a
// list. JSON: {"display": …, "value": …, "titleDisplay": …, "choices": [...]},
// every key optional (a missing key leaves the property absent).
//
// Copies are deep: a copy shares no choice object with its source. Equality
// is by value (same class, every property equal, absent equal to absent).
class ZUNRemoteParamChoiceModel : public ZUNBaseModel {
public:
    ZUNRemoteParamChoiceModel() = default;
    ZUNRemoteParamChoiceModel(const ZUNRemoteParamChoiceModel& other);
    ~ZUNRemoteParamChoiceModel() override;

    // Text shown for the choice (menu row, grid cell, tab and segment title).
    std::optional<std::string> display;
    // Sent to the server when the choice is picked; a category's key.
    std::optional<std::string> value;
    // Sub-choices (a grid group's items); empty for a plain choice. Null
    // elements of the JSON array are left out.
    std::vector<std::shared_ptr<ZUNRemoteParamChoiceModel>> choices;
    // Shown on the parameter's bar button while this choice is current;
    // display when absent.
    std::optional<std::string> titleDisplay;

    // A deep copy.
    std::shared_ptr<ZUNRemoteParamChoiceModel> copyChoice() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};

using ZUNRemoteParamChoices = std::vector<std::shared_ptr<ZUNRemoteParamChoiceModel>>;

// Element-by-element deep copies (null elements stay null).
ZUNRemoteParamChoices ZUNCopyRemoteParamChoices(const ZUNRemoteParamChoices& choices);
// Element-by-element value equality.
bool ZUNRemoteParamChoicesEqual(const ZUNRemoteParamChoices& a, const ZUNRemoteParamChoices& b);
// Reads a JSON array of choice objects: elements that are no object (JSON
// null included) are left out; anything but an array gives no choices.
JSONTransformer<ZUNRemoteParamChoices> ZUNRemoteParamChoiceArrayTransformer();
