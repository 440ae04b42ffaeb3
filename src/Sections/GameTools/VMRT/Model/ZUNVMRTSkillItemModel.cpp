#include "Sections/GameTools/VMRT/Model/ZUNVMRTSkillItemModel.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/JsonNumber.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Support/Model/JSONAdapter.h"

namespace {

// "desc": a JSON number as an integer index (fraction dropped, saturating);
// anything else null.
JSONTransformer<Json> vmrtDescIndexTransformer() {
    return {
        [](const Json& value, NSErrorPtr*) -> std::optional<Json> {
            if (!value.is_number()) return Json(nullptr);
            if (value.is_number_float()) return Json(JsonNumber::integerFromReal(value.get<double>()));
            if (value.is_number_unsigned()) {
                const auto wide = value.get<std::uint64_t>();
                return Json(wide > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<std::int64_t>(wide));
            }
            return Json(value.get<std::int64_t>());
        },
        nullptr};
}

// "desc_param": texts as they are, numbers in decimal, in order; other
// elements (and a value that is not an array) give nothing.
JSONTransformer<std::vector<std::string>> vmrtDescParamsTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<std::vector<std::string>> {
                std::vector<std::string> texts;
                if (!value.is_array()) return texts;
                for (const auto& element : value) {
                    if (element.is_string()) {
                        texts.push_back(element.get<std::string>());
                    } else if (element.is_number()) {
                        if (auto text = JsonNumber::decimalText(element)) texts.push_back(std::move(*text));
                    }
                }
                return texts;
            },
            nullptr};
}

}  // namespace

ZUNVMRTSkillItemModel::~ZUNVMRTSkillItemModel() = default;

const JSONModelClass& ZUNVMRTSkillItemModel::modelClass() {
    using M = ZUNVMRTSkillItemModel;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNVMRTSkillItemModel", &ZUNBaseModel::modelClass())
            .property("identifier", &M::identifier, std::string("id"), JSONTransformers::textTransformer())
            .property("icon", &M::icon, std::string("icon"), JSONTransformers::textTransformer())
            .property("name", &M::name, std::string("name"), JSONTransformers::textTransformer())
            .property("level", &M::level, std::string("lv"), JSONTransformers::textTransformer())
            .property("pre", &M::pre, std::string("pre"), JSONTransformers::textTransformer())
            .property("type", &M::type, std::string("prop"), JSONTransformers::textTransformer())
            .property("requestLevel", &M::requestLevel, std::string("req_lv"), JSONTransformers::textTransformer())
            .property("requestCultivation", &M::requestCultivation, std::string("req_cul"),
                      JSONTransformers::textTransformer())
            .property("descString", &M::descString, std::nullopt)
            .property("descIndex", &M::descIndex, std::string("desc"), vmrtDescIndexTransformer())
            .property("descParams", &M::descParams, std::string("desc_param"), vmrtDescParamsTransformer())
            .build();
    return cls;
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTSkillItemModel::mutableCopy() const {
    return std::make_shared<ZUNVMRTSkillItemModel>(*this);
}

bool ZUNVMRTSkillItemModel::isEqualToSkillItem(const ZUNVMRTSkillItemModel* other) const {
    if (!other) return false;
    return identifier == other->identifier;
}

std::optional<std::int64_t> ZUNVMRTSkillItemModel::descIndexValue() const {
    if (!descIndex.is_number_integer()) return std::nullopt;
    return descIndex.get<std::int64_t>();
}

std::int64_t ZUNVMRTSkillItemModel::levelValue() const {
    return PlatformNumberText::integerValue(level.value_or(""));
}

std::int64_t ZUNVMRTSkillItemModel::requestLevelValue() const {
    return PlatformNumberText::integerValue(requestLevel.value_or(""));
}

std::shared_ptr<ZUNVMRTSkillItemModel> ZUNVMRTSkillItemModel::modelFromJSON(const Json& dictionary) {
    return JSONAdapter::modelOfClass<ZUNVMRTSkillItemModel>(dictionary);
}

ZUNVMRTSkillItemModel::Array ZUNVMRTSkillItemModel::modelsFromJSONArray(const Json& array) {
    Array items;
    if (!array.is_array()) return items;
    items.reserve(array.size());
    for (const auto& element : array) {
        if (!element.is_object()) continue;
        if (auto item = modelFromJSON(element)) items.push_back(std::move(item));
    }
    return items;
}

JSONTransformer<ZUNVMRTSkillItemModel::Array> ZUNVMRTSkillItemModel::arrayTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<Array> { return modelsFromJSONArray(value); }, nullptr};
}
