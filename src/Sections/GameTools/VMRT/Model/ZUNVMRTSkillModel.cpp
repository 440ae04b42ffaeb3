#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillModel.h"

ZUNVMRTSkillModel::~ZUNVMRTSkillModel() = default;

const JSONModelClass& ZUNVMRTSkillModel::modelClass() {
    using M = ZUNVMRTSkillModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTSkillModel", &ZUNBaseModel::modelClass())
            .property("positiveSkills", &M::positiveSkills, std::string("positive"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .property("negativeSkills", &M::negativeSkills, std::string("negative"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .property("stuntSkills", &M::stuntSkills, std::string("stunt"), ZUNVMRTSkillItemModel::arrayTransformer())
            .property("talentSkills", &M::talentSkills, std::string("talent"),
                      ZUNVMRTSkillItemModel::arrayTransformer())
            .build();
    return cls;
}

bool ZUNVMRTSkillModel::isEmpty() const {
    return positiveSkills.empty() && negativeSkills.empty() && stuntSkills.empty() && talentSkills.empty();
}
