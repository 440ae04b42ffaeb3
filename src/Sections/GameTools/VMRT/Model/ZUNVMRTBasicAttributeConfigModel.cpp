#include "Sections/GameTools/VMRT/Model/ZUNVMRTBasicAttributeConfigModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Support/Model/JSONAdapter.h"

namespace {

// "schools": the objects of the array as schools; other elements left out,
// a value that is not an array gives none.
JSONTransformer<std::vector<std::shared_ptr<ZUNVMRTSchool>>> vmrtSchoolsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::shared_ptr<ZUNVMRTSchool>>> {
                std::vector<std::shared_ptr<ZUNVMRTSchool>> schools;
                if (!value.is_array()) return schools;
                for (const auto& element : value) {
                    if (!element.is_object()) continue;
                    if (auto school = JSONAdapter::modelOfClass<ZUNVMRTSchool>(element)) {
                        schools.push_back(std::move(school));
                    }
                }
                return schools;
            },
            nullptr};
}

}  // namespace

ZUNVMRTBasicAttributeConfigModel::~ZUNVMRTBasicAttributeConfigModel() = default;

const JSONModelClass& ZUNVMRTBasicAttributeConfigModel::modelClass() {
    using M = ZUNVMRTBasicAttributeConfigModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTBasicAttributeConfigModel", &ZUNServerConfigModel::modelClass())
            .property("schools", &M::schools, std::string("schools"), vmrtSchoolsTransformer())
            .property("levelLimits", &M::levelLimits, std::string("levels"),
                      JSONTransformers::dictionaryTransformer<ZUNVMRTLevelLimits>())
            .property("scenes", &M::scenes, std::string("scenes"), JSONTransformers::textArrayTransformer())
            .build();
    return cls;
}

NSUInteger ZUNVMRTBasicAttributeConfigModel::indexOfSchoolByName(const std::string& name) const {
    for (std::size_t i = 0; i < schools.size(); ++i) {
        if (schools[i] && schools[i]->name == name) return i;
    }
    return NSNotFound;
}

NSUInteger ZUNVMRTBasicAttributeConfigModel::indexOfSceneByName(const std::string& name) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == name) return i;
    }
    return NSNotFound;
}

NSUInteger ZUNVMRTBasicAttributeConfigModel::findSchoolIdentifierByName(const std::string& name) const {
    for (const auto& school : schools) {
        if (school && school->name == name) return static_cast<NSUInteger>(school->identifier);
    }
    return NSNotFound;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> ZUNVMRTBasicAttributeConfigModel::levelBounds() const {
    if (!levelLimits || levelLimits->min > levelLimits->max) return std::nullopt;
    return std::make_pair(static_cast<std::uint64_t>(std::max<std::int64_t>(levelLimits->min, 0)),
                          static_cast<std::uint64_t>(std::max<std::int64_t>(levelLimits->max, 0)));
}

std::uint64_t ZUNVMRTBasicAttributeConfigModel::levelWithinBounds(std::uint64_t level) const {
    const auto bounds = levelBounds();
    return bounds ? std::clamp(level, bounds->first, bounds->second) : level;
}

bool ZUNVMRTBasicAttributeConfigModel::isLevelWithinBounds(std::uint64_t level) const {
    return levelWithinBounds(level) == level;
}
