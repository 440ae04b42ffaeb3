#include "Sections/GameTools/VMRT/Model/ZUNVMRTPublishModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

// The ids of the entries, in order (entries without one left out).
Json vmrtPublishIds(const ZUNVMRTSkillItemModel::Array& items) {
    Json ids = Json::array();
    for (const auto& item : items) {
        if (item && item->identifier) ids.push_back(*item->identifier);
    }
    return ids;
}

}  // namespace

ZUNVMRTPublishModel::~ZUNVMRTPublishModel() = default;

const JSONModelClass& ZUNVMRTPublishModel::modelClass() {
    using M = ZUNVMRTPublishModel;
    // Never mapped from JSON: the body is made by JSONForUpload.
    static const JSONModelClass& cls = JSONModelClassBuilder<M>("ZUNVMRTPublishModel", &ZUNBaseModel::modelClass())
                                           .property("name", &M::name, std::nullopt)
                                           .property("desc", &M::desc, std::nullopt)
                                           .property("attribute", &M::attribute, std::nullopt)
                                           .property("skill", &M::skill, std::nullopt)
                                           .property("talentSkills", &M::talentSkills, std::nullopt)
                                           .build();
    return cls;
}

Json ZUNVMRTPublishModel::JSONForUpload() const {
    Json body = Json::object();
    if (name) body["title"] = *name;
    if (desc) body["desc"] = *desc;
    if (attribute) body["attributes"] = JSONAdapter::JSONDictionaryFromModel(*attribute);

    Json skills = Json::object();
    const auto add = [&skills](const char* key, const ZUNVMRTSkillItemModel::Array& items) {
        Json ids = vmrtPublishIds(items);
        if (!ids.empty()) skills[key] = std::move(ids);
    };
    if (skill) {
        add("positive", skill->positiveSkills);
        add("negative", skill->negativeSkills);
        add("stunt", skill->stuntSkills);
    }
    add("talent", talentSkills);
    body["skills"] = std::move(skills);
    return body;
}
