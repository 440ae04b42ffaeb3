#include "Sections/GameTools/PRXE/Model/ZUNPRXEGameDataFiles.h"

#include <nlohmann/json.hpp>

#include "Sections/GameTools/PRXE/Model/ZUNPRXELenientMapping.h"

ZUNPRXEGeneralDBModel::~ZUNPRXEGeneralDBModel() = default;
ZUNPRXESkillDBModel::~ZUNPRXESkillDBModel() = default;
ZUNPRXEGroupsModel::~ZUNPRXEGroupsModel() = default;

JSONTransformer<Json> ZUNPRXEGeneralDBModel::heroesJSONTransformer() {
    return JSONTransformers::arrayValueTransformer();
}

JSONTransformer<Json> ZUNPRXESkillDBModel::skillsJSONTransformer() {
    return JSONTransformers::arrayValueTransformer();
}

JSONTransformer<Json> ZUNPRXEGroupsModel::groupsJSONTransformer() {
    return JSONTransformers::arrayValueTransformer();
}

const JSONModelClass& ZUNPRXEGeneralDBModel::modelClass() {
    using M = ZUNPRXEGeneralDBModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXEGeneralDBModel", &ZUNServerConfigModel::modelClass())
            .property("heroes", &M::heroesJSON_, std::string("heroes"), heroesJSONTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNPRXESkillDBModel::modelClass() {
    using M = ZUNPRXESkillDBModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXESkillDBModel", &ZUNServerConfigModel::modelClass())
            .property("skills", &M::skillsJSON_, std::string("skills"), skillsJSONTransformer())
            .build();
    return cls;
}

const JSONModelClass& ZUNPRXEGroupsModel::modelClass() {
    using M = ZUNPRXEGroupsModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNPRXEGroupsModel", &ZUNServerConfigModel::modelClass())
            .property("groups", &M::groupsJSON_, std::string("groups"), groupsJSONTransformer())
            .build();
    return cls;
}

void ZUNPRXEGeneralDBModel::modelDidReadJSON() {
    ZUNServerConfigModelOf<ZUNPRXEGeneralDBModel>::modelDidReadJSON();
    heroes = ZUNPRXEMapping::recordsOfArray<ZUNPRXEGeneralModel>(heroesJSON_);
}

void ZUNPRXESkillDBModel::modelDidReadJSON() {
    ZUNServerConfigModelOf<ZUNPRXESkillDBModel>::modelDidReadJSON();
    skills = ZUNPRXEMapping::recordsOfArray<ZUNPRXESkillModel>(skillsJSON_);
}

void ZUNPRXEGroupsModel::modelDidReadJSON() {
    ZUNServerConfigModelOf<ZUNPRXEGroupsModel>::modelDidReadJSON();
    groups = ZUNPRXEMapping::recordsOfArray<ZUNPRXEGroupItem>(groupsJSON_, &ZUNPRXEGroupItem::preparedJSON);
}
