#include "General/Lists/RemoteParameters/ZUNRemoteParamChoiceModel.h"

#include <algorithm>

#include "Support/Model/JSONAdapter.h"

ZUNRemoteParamChoiceModel::ZUNRemoteParamChoiceModel(const ZUNRemoteParamChoiceModel& other)
    : ZUNBaseModel(other),
      display(other.display),
      value(other.value),
      choices(ZUNCopyRemoteParamChoices(other.choices)),
      titleDisplay(other.titleDisplay) {}

ZUNRemoteParamChoiceModel::~ZUNRemoteParamChoiceModel() = default;

std::shared_ptr<ZUNRemoteParamChoiceModel> ZUNRemoteParamChoiceModel::copyChoice() const {
    return std::make_shared<ZUNRemoteParamChoiceModel>(*this);
}

ZUNRemoteParamChoices ZUNCopyRemoteParamChoices(const ZUNRemoteParamChoices& choices) {
    ZUNRemoteParamChoices copies;
    copies.reserve(choices.size());
    for (const auto& choice : choices) copies.push_back(choice ? choice->copyChoice() : nullptr);
    return copies;
}

bool ZUNRemoteParamChoicesEqual(const ZUNRemoteParamChoices& a, const ZUNRemoteParamChoices& b) {
    return JSONCoding::equal(a, b);
}

JSONTransformer<ZUNRemoteParamChoices> ZUNRemoteParamChoiceArrayTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<ZUNRemoteParamChoices> {
                auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNRemoteParamChoiceModel>(value);
                std::erase(models, nullptr);
                return models;
            },
            nullptr};
}

const JSONModelClass& ZUNRemoteParamChoiceModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNRemoteParamChoiceModel>("ZUNRemoteParamChoiceModel", &ZUNBaseModel::modelClass())
            .property("display", &ZUNRemoteParamChoiceModel::display)
            .property("value", &ZUNRemoteParamChoiceModel::value)
            .property("choices", &ZUNRemoteParamChoiceModel::choices, std::string("choices"),
                      ZUNRemoteParamChoiceArrayTransformer())
            .property("titleDisplay", &ZUNRemoteParamChoiceModel::titleDisplay)
            .build();
    return cls;
}
