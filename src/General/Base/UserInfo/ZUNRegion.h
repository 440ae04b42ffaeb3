#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"

// A user's region: country, province, city and district (JSON keys of the
// same names). Regions abroad carry only the country "海外地区".
class ZUNRegion : public ZUNBaseModel {
public:
    static constexpr const char* kAbroad = "海外地区";
    static constexpr const char* kChina = "中国";

    std::optional<std::string> country;
    std::optional<std::string> province;
    std::optional<std::string> city;
    std::optional<std::string> district;

    // One name: abroad; two or more: China with province, city and, when
    // given, district; none: an empty region.
    static std::shared_ptr<ZUNRegion> regionFromArray(const std::vector<std::string>& names);
    // True when all four fields are empty or unset.
    bool isEmpty() const;
    // {"海外地区"} abroad; otherwise the set province, city and district.
    std::vector<std::string> regionArray() const;

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
