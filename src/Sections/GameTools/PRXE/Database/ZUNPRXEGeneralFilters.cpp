/*
 * Builds the choices of the four grid filters from a set of generals and, in the other direction,
 * narrows a set of generals by the values chosen. The two halves meet in the value strings: items
 * writes the star level and the cost as text, and apply parses that text back into numbers, while
 * camp and arm are compared as raw text. Nothing is kept between calls, and generals are passed on
 * as shared pointers, not copied.
 */
#include <algorithm>
#include <cmath>
#include <set>

#include "Platform/Foundation/NSStringCompare.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEDatabaseSupport.h"
#include "Sections/GameTools/PRXE/Database/ZUNPRXEGeneralDBViewController.h"
#include "Sections/GameTools/PRXE/Model/ZUNPRXEGeneralModel.h"

namespace {

using PRXEGenerals = ZUNPRXEGeneralDBViewController::Generals;
using PRXEGeneralText = std::optional<std::string> ZUNPRXEGeneralModel::*;

// Two costs this close are one value.
constexpr double kPRXECostTolerance = 0.001;

// Generals lacking the field add nothing. The set removes duplicates but orders by bytes, so the
// texts are sorted again with compare for display.
std::vector<std::string> prxeSortedTexts(const PRXEGenerals& generals, PRXEGeneralText field) {
    std::set<std::string> distinct;
    for (const auto& general : generals)
        if (const auto& value = (*general).*field) distinct.insert(*value);
    std::vector<std::string> texts(distinct.begin(), distinct.end());
    std::sort(texts.begin(), texts.end(),
              [](const std::string& a, const std::string& b) { return compare(a, b) == NSOrderedAscending; });
    return texts;
}

}  // namespace

namespace ZUNPRXEGeneralFilters {

// 3 becomes "三星" through index 2 of the table, while 0 and 6 fall outside it and become "0星" and
// "6星".
std::string starDisplay(std::int64_t quality) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五"};
    if (quality >= 1 && quality <= 5) return std::string(kNumerals[quality - 1]) + "星";
    return std::to_string(quality) + "星";
}

std::string costValue(double cost) {
    return PlatformNumberText::realText(cost);
}

ZUNRemoteParamItems items(const PRXEGenerals& generals) {
    ZUNRemoteParamItems items;

    // Descending order puts the highest star level first, and the costs below follow the same
    // order.
    std::set<std::int64_t, std::greater<>> qualities;
    for (const auto& general : generals) qualities.insert(general->quality);
    ZUNRemoteParamChoices stars;
    for (const auto quality : qualities)
        stars.push_back(ZUNPRXEFilterChoice(starDisplay(quality), std::to_string(quality)));
    if (auto item = ZUNPRXEFilterItem("quality", "星级", std::move(stars))) items.push_back(item);

    ZUNRemoteParamChoices camps;
    for (const auto& camp : prxeSortedTexts(generals, &ZUNPRXEGeneralModel::country))
        camps.push_back(ZUNPRXEFilterChoice(camp, camp));
    if (auto item = ZUNPRXEFilterItem("country", "阵营", std::move(camps))) items.push_back(item);

    ZUNRemoteParamChoices arms;
    // Only the label gets the "兵" suffix; the value stays the raw type, because apply compares it
    // with the general's field.
    for (const auto& arm : prxeSortedTexts(generals, &ZUNPRXEGeneralModel::type))
        arms.push_back(ZUNPRXEFilterChoice(arm + "兵", arm));
    if (auto item = ZUNPRXEFilterItem("type", "兵种", std::move(arms))) items.push_back(item);

    std::set<double, std::greater<>> costs;
    for (const auto& general : generals) costs.insert(general->cost);
    ZUNRemoteParamChoices costChoices;
    for (const auto cost : costs) {
        // The label is rounded to one decimal, so 3 reads "3.0", whereas the value is costValue's
        // text "3", which apply parses.
        char display[32];
        std::snprintf(display, sizeof display, "%.1f", cost);
        costChoices.push_back(ZUNPRXEFilterChoice(display, costValue(cost)));
    }
    if (auto item = ZUNPRXEFilterItem("cost", "Cost", std::move(costChoices))) items.push_back(item);
    return items;
}

PRXEGenerals apply(const PRXEGenerals& generals, const Chosen& chosen) {
    const std::optional<std::int64_t> quality =
        chosen.quality ? std::optional(PlatformNumberText::integerValue(*chosen.quality)) : std::nullopt;
    const std::optional<double> cost =
        chosen.cost ? std::optional(PlatformNumberText::doubleValue(*chosen.cost)) : std::nullopt;
    PRXEGenerals passed;
    for (const auto& general : generals) {
        if (quality && general->quality != *quality) continue;
        // The optionals are compared whole, so a general without a camp or arm drops out once one
        // is chosen.
        if (chosen.country && general->country != chosen.country) continue;
        if (chosen.type && general->type != chosen.type) continue;
        // The negated comparison also drops a cost that is not a number. With 3.5 chosen, 3.5004
        // passes and 3.502 does not.
        if (cost && !(std::fabs(general->cost - *cost) < kPRXECostTolerance)) continue;
        passed.push_back(general);
    }
    return passed;
}

}  // namespace ZUNPRXEGeneralFilters
