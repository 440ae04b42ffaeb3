/*
 * Turns one group object into a record and tells whether a general belongs to the group.
 * modelFromJSON first passes the object through preparedJSON, then hands the result to the
 * adapter, which follows the table from modelClass. Mapping a raw object without preparedJSON
 * skips the guard for a "groupDesc" of the wrong kind.
 */
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGroupItem.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Sections/GameTools/PRXE/Model/ZUNPRXELenientMapping.h"
#include "Support/Model/JSONAdapter.h"

ZUNPRXEGroupItem::~ZUNPRXEGroupItem() = default;

const JSONModelClass& ZUNPRXEGroupItem::modelClass() {
    using M = ZUNPRXEGroupItem;
    using Text = std::optional<std::string>;
    using ZUNPRXEMapping::lenient;
    // Built on the first call and kept for the life of the process, so each later call answers the
    // same table.
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXEGroupItem", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("groupId"), lenient<std::int64_t>())
            .property("name", &M::name, std::string("groupDesc.name"), lenient<Text>())
            .property("attribute", &M::attribute, std::string("groupDesc.attr"), lenient<Text>())
            .property("members", &M::members, std::string("groupDesc.members"), lenient<Text>())
            .property("ids1", &M::ids1, std::string("groupImgId"), JSONTransformers::textArrayTransformer())
            .property("ids2", &M::ids2, std::string("groupImgId2"), JSONTransformers::textArrayTransformer())
            .property("ids3", &M::ids3, std::string("groupImgId3"), JSONTransformers::textArrayTransformer())
            .build();
    return cls;
}

Json ZUNPRXEGroupItem::preparedJSON(const Json& dictionary) {
    // The dotted paths would fail the whole group on a "groupDesc" that is
    // not an object; such a value only loses the three texts.
    if (!dictionary.is_object()) return dictionary;
    auto found = dictionary.find("groupDesc");
    // For {"groupId": 7, "groupDesc": "x"} the check falls through and the key is erased from a
    // copy: identifier still maps to 7, the texts stay empty.
    if (found == dictionary.end() || found->is_object() || found->is_null()) return dictionary;
    Json prepared = dictionary;
    prepared.erase("groupDesc");
    return prepared;
}

std::shared_ptr<ZUNPRXEGroupItem> ZUNPRXEGroupItem::modelFromJSON(const Json& dictionary, NSErrorPtr* error) {
    return JSONAdapter::modelOfClass<ZUNPRXEGroupItem>(preparedJSON(dictionary), error);
}

// Ids are compared as exact texts, so "07" does not find "7".
bool ZUNPRXEGroupItem::containsGeneralId(const std::string& generalId) const {
    for (const auto* ids : {&ids1, &ids2, &ids3}) {
        if (std::find(ids->begin(), ids->end(), generalId) != ids->end()) return true;
    }
    return false;
}
