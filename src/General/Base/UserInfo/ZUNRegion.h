#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "General/Base/HTTP/ZUNBaseModel.h"
#include "Platform/Foundation/Json.h"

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
    // The array form with repeated names dropped (first kept), joined with a
    // blank: a municipality's name shows once ("北京 朝阳区").
    std::string regionString() const;
    // The request body: only the keys of set fields; null when none is set.
    Json regionDictionary() const;
    // The stored text: the array form joined with ","; and back (an empty
    // text gives no region).
    std::string storedText() const;
    static std::shared_ptr<ZUNRegion> regionFromStoredText(const std::string& text);

    static const JSONModelClass& modelClass();
    const JSONModelClass& jsonModelClass() const override { return modelClass(); }
};
