#include "General/Base/UserInfo/ZUNRegion.h"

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

const JSONModelClass& ZUNRegion::modelClass() {
    static const JSONModelClass cls = JSONModelClassBuilder<ZUNRegion>("ZUNRegion", &ZUNBaseModel::modelClass())
                                          .property("country", &ZUNRegion::country)
                                          .property("province", &ZUNRegion::province)
                                          .property("city", &ZUNRegion::city)
                                          .property("district", &ZUNRegion::district)
                                          .build();
    return cls;
}
