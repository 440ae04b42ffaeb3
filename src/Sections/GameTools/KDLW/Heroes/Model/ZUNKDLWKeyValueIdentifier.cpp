#include "Sections/GameTools/KDLW/Heroes/Model/ZUNKDLWKeyValueIdentifier.h"

#include <nlohmann/json.hpp>

#include "Platform/CoreText/UIColor.h"
#include "Platform/Foundation/NSRegularExpression.h"
#include "Platform/Foundation/NSStringUnicode.h"
#include "Support/Model/JSONAdapter.h"

ZUNKDLWKeyValueIdentifier::~ZUNKDLWKeyValueIdentifier() = default;

const JSONModelClass& ZUNKDLWKeyValueIdentifier::modelClass() {
    using M = ZUNKDLWKeyValueIdentifier;
    using JSONTransformers::textArrayTransformer;
    using JSONTransformers::textTransformer;
    static const JSONModelClass& cls =
        JSONModelClassBuilder<M>("ZUNKDLWKeyValueIdentifier", &ZUNBaseModel::modelClass())
            .property("key", &M::key, std::string("key"), textTransformer())
            .property("name", &M::name, std::string("name"), textTransformer())
            .property("displayValues", &M::displayValues, std::string("display_values"), textArrayTransformer())
            .property("searchValues", &M::searchValues, std::string("search_values"), textArrayTransformer())
            .property("value", &M::value, std::nullopt)
            .build();
    return cls;
}

bool ZUNKDLWKeyValueIdentifier::passes(const JSONModel& record) const {
    if (!key) return false;
    const auto* property = record.jsonModelClass().propertyNamed(*key);
    if (!property) return false;
    Json written;
    property->write(record, written);
    if (!written.is_string()) return false;
    const auto& text = written.get_ref<const std::string&>();
    if (text.empty()) return true;
    const auto expression = value ? NSRegularExpression::regularExpressionWithPattern(*value) : nullptr;
    if (!expression) return false;
    const auto match = expression->rangeOfFirstMatchInString(text);
    return match.location != NSNotFound && match.length == utf16Length(text);
}

std::vector<std::shared_ptr<JSONModel>> ZUNKDLWKeyValueIdentifier::selectFrom(
    const std::vector<std::shared_ptr<JSONModel>>& records) const {
    return selectFrom<JSONModel>(records);
}

long ZUNKDLWKeyValueIdentifier::currentIndexOfSection() const {
    if (!value) return -1;
    for (std::size_t i = 0; i < searchValues.size(); ++i) {
        if (searchValues[i] == *value) return static_cast<long>(i);
    }
    return -1;
}

void ZUNKDLWKeyValueIdentifier::setCurrentIndexOfSection(long index) {
    if (index < 0 || static_cast<std::size_t>(index) >= searchValues.size()) return;
    value = searchValues[static_cast<std::size_t>(index)];
}

std::shared_ptr<UIColor> ZUNKDLWKeyValueIdentifier::currentSectionTitleColor() const {
    const long index = currentIndexOfSection();
    if (index < 0 || static_cast<std::size_t>(index) >= displayColors.size()) return nullptr;
    return displayColors[static_cast<std::size_t>(index)];
}

std::shared_ptr<ZUNKDLWKeyValueIdentifier> ZUNKDLWKeyValueIdentifier::copyIdentifier() const {
    return std::make_shared<ZUNKDLWKeyValueIdentifier>(*this);
}
