#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

// One group of the PRXE game data (an element of "groups" in
// "u9-res/game/prxe/groups.json"): a named set of generals that earns a bonus
// when a line-up holds them together.
//
// Read leniently like the other PRXE records: a missing or wrongly typed
// field is empty and the record stands; a "groupDesc" that is not an object
// gives no name, attribute or members. The id lists keep their text elements
// only (general ids written as decimal texts).
class ZUNPRXEGroupItem : public ZUNBaseModel {
public:
    ZUNPRXEGroupItem() = default;
    ZUNPRXEGroupItem(const ZUNPRXEGroupItem&) = default;
    ~ZUNPRXEGroupItem() override;

    std::int64_t identifier = 0;           // "groupId"
    std::optional<std::string> name;       // "groupDesc.name"
    std::optional<std::string> attribute;  // "groupDesc.attr": text of the bonus attributes
    std::optional<std::string> members;    // "groupDesc.members": kept, not shown
    std::vector<std::string> ids1;         // "groupImgId": general ids of the group
    std::vector<std::string> ids2;         // "groupImgId2": further ids
    std::vector<std::string> ids3;         // "groupImgId3": further ids

    // Whether the id text is in any of the three lists.
    bool containsGeneralId(const std::string& generalId) const;

    static std::shared_ptr<ZUNPRXEGroupItem> modelFromJSON(const Json& dictionary, NSErrorPtr* error = nullptr);
    // The object as the mapping reads it: a "groupDesc" that is no object is
    // dropped (readers of raw group objects map through this).
    static Json preparedJSON(const Json& dictionary);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
