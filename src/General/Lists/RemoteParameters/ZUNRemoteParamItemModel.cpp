#include "General/Lists/RemoteParameters/ZUNRemoteParamItemModel.h"

#include <algorithm>

#include "Support/Model/JSONAdapter.h"

ZUNRemoteParamItemModel::ZUNRemoteParamItemModel(const ZUNRemoteParamItemModel& other)
    : ZUNBaseModel(other),
      name(other.name),
      choices(ZUNCopyRemoteParamChoices(other.choices)),
      style(other.style),
      current(other.current) {}

ZUNRemoteParamItemModel::~ZUNRemoteParamItemModel() = default;

NSIndexPath ZUNRemoteParamItemModel::currentIndexPath() const {
    for (size_t i = 0; i < choices.size(); ++i) {
        const auto& choice = choices[i];
        if (!choice) continue;
        if (choice->value == current) {
            return NSIndexPath::indexPathForRow(ZUNIndexNotFound, static_cast<NSInteger>(i));
        }
        for (size_t j = 0; j < choice->choices.size(); ++j) {
            const auto& sub = choice->choices[j];
            if (sub && sub->value == current) {
                return NSIndexPath::indexPathForRow(static_cast<NSInteger>(j), static_cast<NSInteger>(i));
            }
        }
    }
    return NSIndexPath::indexPathForRow(ZUNIndexNotFound, ZUNIndexNotFound);
}

std::shared_ptr<ZUNRemoteParamChoiceModel> ZUNRemoteParamItemModel::currentChoice() const {
    const auto path = currentIndexPath();
    if (path.section == ZUNIndexNotFound) return nullptr;
    const auto& choice = choices.at(static_cast<size_t>(path.section));
    if (path.row == ZUNIndexNotFound) return choice;
    return choice->choices.at(static_cast<size_t>(path.row));
}

std::optional<std::string> ZUNRemoteParamItemModel::currentDisplay() const {
    const auto choice = currentChoice();
    return choice ? choice->display : std::nullopt;
}

std::optional<std::string> ZUNRemoteParamItemModel::currentTitleDisplay() const {
    const auto choice = currentChoice();
    if (!choice) return std::nullopt;
    return choice->titleDisplay ? choice->titleDisplay : choice->display;
}

bool ZUNRemoteParamItemModel::sameParam(const ZUNRemoteParamItemModel& other) const {
    return current == other.current;
}

std::shared_ptr<ZUNRemoteParamItemModel> ZUNRemoteParamItemModel::copyItem() const {
    return std::make_shared<ZUNRemoteParamItemModel>(*this);
}

ZUNRemoteParamItems ZUNCopyRemoteParamItems(const ZUNRemoteParamItems& items) {
    ZUNRemoteParamItems copies;
    copies.reserve(items.size());
    for (const auto& item : items) copies.push_back(item ? item->copyItem() : nullptr);
    return copies;
}

JSONTransformer<ZUNRemoteParamItems> ZUNRemoteParamItemArrayTransformer() {
    return {[](const Json& value, NSErrorPtr*) -> std::optional<ZUNRemoteParamItems> {
                auto models = JSONAdapter::modelsOfClassLeavingOutFailures<ZUNRemoteParamItemModel>(value);
                std::erase(models, nullptr);
                return models;
            },
            nullptr};
}

const JSONModelClass& ZUNRemoteParamItemModel::modelClass() {
    static const JSONModelClass& cls =
        JSONModelClassBuilder<ZUNRemoteParamItemModel>("ZUNRemoteParamItemModel", &ZUNBaseModel::modelClass())
            .property("name", &ZUNRemoteParamItemModel::name)
            .property("choices", &ZUNRemoteParamItemModel::choices, std::string("choices"),
                      ZUNRemoteParamChoiceArrayTransformer())
            .property("style", &ZUNRemoteParamItemModel::style)
            .property("current", &ZUNRemoteParamItemModel::current)
            .build();
    return cls;
}
