#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeModel.h"

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

// "school": an object read as a school (read leniently, so any object maps);
// anything else none. Written as the school's identifier.
JSONTransformer<std::shared_ptr<ZUNVMRTSchool>> vmrtSchoolTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::shared_ptr<ZUNVMRTSchool>> {
                if (!value.is_object()) return std::nullopt;
                return JSONAdapter::modelOfClass<ZUNVMRTSchool>(value);
            },
            [](const std::shared_ptr<ZUNVMRTSchool>& school, Json& out) {
                out = school ? Json(school->identifier) : Json(nullptr);
            }};
}

}  // namespace

ZUNVMRTSchool::~ZUNVMRTSchool() = default;

const JSONModelClass& ZUNVMRTSchool::modelClass() {
    using M = ZUNVMRTSchool;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTSchool", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("id"), JSONTransformers::countTransformer())
            .property("name", &M::name, std::string("name"), JSONTransformers::textTransformer())
            .build();
    return cls;
}

bool ZUNVMRTSchool::isEqualToSchool(const ZUNVMRTSchool* other) const {
    return other && identifier == other->identifier && name == other->name;
}

ZUNVMRTLevelLimits::~ZUNVMRTLevelLimits() = default;

const JSONModelClass& ZUNVMRTLevelLimits::modelClass() {
    using M = ZUNVMRTLevelLimits;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTLevelLimits", &ZUNBaseModel::modelClass())
            .property("min", &M::min, std::string("min"), JSONTransformers::integerValueTransformer())
            .property("max", &M::max, std::string("max"), JSONTransformers::integerValueTransformer())
            .build();
    return cls;
}

ZUNVMRTBasicAttributeModel::~ZUNVMRTBasicAttributeModel() = default;

const JSONModelClass& ZUNVMRTBasicAttributeModel::modelClass() {
    using M = ZUNVMRTBasicAttributeModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTBasicAttributeModel", &ZUNBaseModel::modelClass())
            .property("school", &M::school, std::string("school"), vmrtSchoolTransformer())
            .property("level", &M::level, std::string("level"), JSONTransformers::countTransformer())
            .property("scene", &M::scene, std::string("scene"), JSONTransformers::textTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNVMRTBasicAttributeModel> ZUNVMRTBasicAttributeModel::deepCopy() const {
    auto copy = std::make_shared<ZUNVMRTBasicAttributeModel>(*this);
    if (school) copy->school = std::make_shared<ZUNVMRTSchool>(*school);
    return copy;
}

bool ZUNVMRTBasicAttributeModel::isEqualToAttribute(const ZUNVMRTBasicAttributeModel* other) const {
    if (!other) return false;
    const bool sameSchool = (!school && !other->school) || (school && school->isEqualToSchool(other->school.get()));
    return sameSchool && level == other->level && scene == other->scene;
}

bool ZUNVMRTBasicAttributeModel::isValidAsInput() const {
    return school && school->identifier != 0 && school->name && !school->name->empty() && scene && !scene->empty() &&
           level != 0;
}

std::string ZUNVMRTBasicAttributeModel::selfDescription() const {
    static constexpr const char* separator = " · ";
    std::string text;
    if (school && school->name) text = *school->name + separator;
    text += std::to_string(level) + "级";
    if (scene) text += separator + *scene;
    return text;
}

std::string ZUNVMRTBasicAttributeModel::levelText() const {
    return std::to_string(level);
}

std::shared_ptr<ZUNVMRTBasicAttributeModel> ZUNVMRTBasicAttributeModel::modelFromJSON(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNVMRTBasicAttributeModel>(dictionary);
}
