#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class CampusPositionTypeObj;
class CityObj;
class ListItemObj;
class RecruitTypeObj;
class SocialPositonTypeObj;

// The recruitment sub-app's option lists and session settings: one store per
// process (share()), empty until the first successful session reply fills it
// (fillWithSessionData, called by HomeInts::getBaseDataWithBlock). The lists
// are shared: a screen that changes one changes it for every screen. Nothing
// is saved. Main thread.
//
// Reading the session reply's "data" (each list from one key):
// - id maps ({"<id>": "<title>"}): the id is the key's integer value, the
//   title the value read as a text (a number as its decimal text);
// - value maps and name maps ({"<id>": {"value" | "name": "<title>"}});
// - "key order" is the order of the keys as texts, byte by byte (the parsed
//   reply's own order); "ascending" and "descending" sort by id, equal ids
//   keeping their arrival order (ascAddItem, descAddItem).
// Most lists are emptied whether or not their key is present; the "simple
// lists" (speakingLevels, writtingLevels, itskillProficiencys,
// itskillUsetimes, rmsRank, feedbackTypes) are replaced only when their key
// holds an object. socialPositionTypes, campusPositionTypes and areas begin
// with a placeholder of Id -1 ("职位类别", "职位类别", "工作地点"); every real
// social category's sub-types begin with "不限" (Id -1). Values of another
// shape inside a map are skipped.
class BaseData : public NSObject {
public:
    using Items = std::vector<std::shared_ptr<ListItemObj>>;

    static std::shared_ptr<BaseData> share();

    // Fills every list and setting from the session reply's "data" (null or
    // not an object reads as an object without keys).
    void fillWithSessionData(const Json& data);

    // The first item's title whose intergerValue is the id; "" when none.
    static std::string titleForId(std::int64_t Id, const Items& list);
    std::string msPaperTypeForId(std::int64_t Id) const { return titleForId(Id, msPaperTypes); }
    std::string paperTypeForId(std::int64_t Id) const { return titleForId(Id, paperTypes); }
    std::string msEduLevelForId(std::int64_t Id) const { return titleForId(Id, msEduLevels); }
    std::string eduLevelForId(std::int64_t Id) const { return titleForId(Id, eduLevels); }
    std::string msWorkingYearsForId(std::int64_t Id) const { return titleForId(Id, msWorkingYears); }
    std::string workingYearsForId(std::int64_t Id) const { return titleForId(Id, workingYears); }
    std::string countryForId(std::int64_t Id) const { return titleForId(Id, countries); }
    // Country and province (when province and city titles are equal) or
    // country, province and city, joined without separators; "" when both the
    // province and the city are unknown.
    std::string locationForCountryId(std::int64_t countryId, std::int64_t provinceId, std::int64_t cityId) const;
    // "<category>.<name>" of the skill whose "id" is subId in rmsIttech's
    // array for the category; "" when either is missing.
    std::string itteachForKey(std::string_view category, std::int64_t subId) const;

    // Sorted insertion by intergerValue (see above).
    static void ascAddItem(const std::shared_ptr<ListItemObj>& item, Items& list);
    static void descAddItem(const std::shared_ptr<ListItemObj>& item, Items& list);

    std::optional<std::string> fielUrl;  // the file service's base
    std::vector<std::shared_ptr<SocialPositonTypeObj>> socialPositionTypes;
    std::vector<std::shared_ptr<RecruitTypeObj>> recruitTypes;
    std::vector<std::shared_ptr<CampusPositionTypeObj>> campusPositionTypes;
    std::vector<std::shared_ptr<CityObj>> workingPlaces;
    std::vector<std::shared_ptr<CityObj>> areas;
    Items msPaperTypes, msEduLevels, msWorkingYears, rmsCardTypes, paperTypes, eduLevels, workingYears;
    Items countries, provinces, cities, salaries, languages;
    Items speakingLevels, writtingLevels, itskillProficiencys, itskillUsetimes, rmsRank;
    Items rmsJobType, rmsCompanyType, rmsCompanySize, rmsEngLevel, rmsLanguage;
    Json rmsLanguageType;  // the reply's object as it came; null when absent
    Json rmsIttech;        // category → [{"id", "name"}]; null when absent
    Items feedbackTypes;
    std::optional<std::string> feedBackEmail;
    std::optional<std::string> versionTips;
    bool canGoOn = false;
    std::optional<std::string> versionUrl;
};
