#include "General/Base/UserInfo/ZUNRegion.h"

#include <algorithm>
#include <utility>

namespace {

bool regionFieldIsEmpty(const std::optional<std::string>& field) {
    return !field || field->empty();
}

}  // namespace

std::shared_ptr<ZUNRegion> ZUNRegion::regionFromArray(const std::vector<std::string>& names) {
    auto region = std::make_shared<ZUNRegion>();
    if (names.size() == 1) {
        region->country = kAbroad;
    } else if (names.size() >= 2) {
        region->country = kChina;
        region->province = names[0];
        region->city = names[1];
        if (names.size() >= 3) region->district = names[2];
    }
    return region;
}

bool ZUNRegion::isEmpty() const {
    return regionFieldIsEmpty(country) && regionFieldIsEmpty(province) && regionFieldIsEmpty(city) &&
           regionFieldIsEmpty(district);
}

std::vector<std::string> ZUNRegion::regionArray() const {
    if (country == std::optional<std::string>(kAbroad)) return {kAbroad};
    std::vector<std::string> names;
    for (const auto* field : {&province, &city, &district}) {
        if (*field) names.push_back(**field);
    }
    return names;
}

std::string ZUNRegion::regionString() const {
    std::vector<std::string> shown;
    for (auto& name : regionArray()) {
        if (std::find(shown.begin(), shown.end(), name) == shown.end()) shown.push_back(std::move(name));
    }
    std::string text;
    for (const auto& name : shown) {
        if (!text.empty()) text += ' ';
        text += name;
    }
    return text;
}

Json ZUNRegion::regionDictionary() const {
    Json body = Json::object();
    const std::pair<const char*, const std::optional<std::string>*> fields[] = {
        {"country", &country}, {"province", &province}, {"city", &city}, {"district", &district}};
    for (const auto& [key, field] : fields) {
        if (*field) body[key] = **field;
    }
    if (body.empty()) return nullptr;
    return body;
}

std::string ZUNRegion::storedText() const {
    std::string text;
    bool first = true;
    for (const auto& name : regionArray()) {
        if (!first) text += ',';
        text += name;
        first = false;
    }
    return text;
}

std::shared_ptr<ZUNRegion> ZUNRegion::regionFromStoredText(const std::string& text) {
    if (text.empty()) return nullptr;
    std::vector<std::string> names;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        names.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return regionFromArray(names);
}

const JSONModelClass& ZUNRegion::modelClass() {
    static const JSONModelClass& cls = JSONModelClassBuilder<ZUNRegion>("ZUNRegion", &ZUNBaseModel::modelClass())
                                           .property("country", &ZUNRegion::country)
                                           .property("province", &ZUNRegion::province)
                                           .property("city", &ZUNRegion::city)
                                           .property("district", &ZUNRegion::district)
                                           .build();
    return cls;
}
