/*
 * Holds the option lists that the session reply supplies and looks titles up in them by id.
 * fillWithSessionData drives the filling: forEachEntry walks one map of the reply, entryTitle
 * reads each title, and fillItems or fillRecords stores the results in the wanted order. Lookups
 * scan a list from the front and give an empty text when nothing matches, so before the first fill
 * they find no titles. A second fill works on the same members, and what a missing key does to the
 * old content depends on the helper used.
 */
#include "Sections/Recruitment/Model/BaseData.h"

#include <nlohmann/json.hpp>

#include "Platform/Foundation/PlatformNumberText.h"
#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"
#include "Sections/Recruitment/Model/FieldObj.h"
#include "Sections/Recruitment/Model/PositionObj.h"

namespace {

// Keys appends entries as the map yields them; the other two insert each entry at its sorted
// place.
enum class Order { Keys, Ascending, Descending };
enum class Shape { IdMap, ValueMap, NameMap };

// The title of one map entry; none when the entry has another shape.
std::optional<std::string> entryTitle(const Json& value, Shape shape) {
    switch (shape) {
        case Shape::IdMap:
            // A nested object or array cannot be a title here. A null value is not skipped: it
            // passes on and gives an entry with an empty title.
            if (value.is_object() || value.is_array()) return std::nullopt;
            // stringForKey reads only members of an object, so the bare value is wrapped under a
            // throwaway key to get the same number-to-text rule: 5 becomes "5".
            return stringForKey(Json{{"v", value}}, "v");
        case Shape::ValueMap:
            if (!value.is_object()) return std::nullopt;
            return stringForKey(value, "value");
        case Shape::NameMap:
            if (!value.is_object()) return std::nullopt;
            return stringForKey(value, "name");
    }
    return std::nullopt;
}

// Calls add(id, title) for each entry of the map at key, in key order.
template <typename Add>
void forEachEntry(const Json& data, std::string_view key, Shape shape, Add&& add) {
    // items() refers to the object it is called on, so the map has to be a named local that
    // outlives the loop. Being a copy, it is also unaffected by what add does.
    const Json map = dictionaryForKey(data, key);
    if (!map.is_object()) return;
    for (const auto& [idText, value] : map.items()) {
        // Keys arrive in text order, so "10" comes before "2"; the id handed to add is the number,
        // 10 and then 2.
        if (auto title = entryTitle(value, shape)) add(PlatformNumberText::integerValue(idText), std::move(*title));
    }
}

// The list is emptied before the key is looked at, so a missing key leaves it empty.
// fillSimpleItems relies on testing the key first to avoid that.
void fillItems(BaseData::Items& list, const Json& data, std::string_view key, Shape shape, Order order) {
    list.clear();
    forEachEntry(data, key, shape, [&](std::int64_t id, std::string title) {
        auto item = ListItemObj::itemWithTitle(std::move(title), id, "");
        switch (order) {
            case Order::Keys:
                list.push_back(std::move(item));
                break;
            case Order::Ascending:
                BaseData::ascAddItem(item, list);
                break;
            case Order::Descending:
                BaseData::descAddItem(item, list);
                break;
        }
    });
}

// A simple list keeps its items unless its key holds an object.
void fillSimpleItems(BaseData::Items& list, const Json& data, std::string_view key, Order order) {
    // An empty object passes this test, so it does empty the list; a missing key, null or an array
    // does not.
    if (!dictionaryForKey(data, key).is_object()) return;
    fillItems(list, data, key, Shape::IdMap, order);
}

// The make argument is the record type's own factory, taking id and title. Records stay in key
// order, with no sorting by id.
template <typename Record, typename Make>
void fillRecords(std::vector<std::shared_ptr<Record>>& list, const Json& data, std::string_view key, Make make) {
    list.clear();
    forEachEntry(data, key, Shape::IdMap,
                 [&](std::int64_t id, std::string title) { list.push_back(make(id, std::move(title))); });
}

}  // namespace

std::shared_ptr<BaseData> BaseData::share() {
    // A function-local static is built on the first call, and later calls return the same object.
    static const auto shared = std::make_shared<BaseData>();
    return shared;
}

void BaseData::fillWithSessionData(const Json& data) {
    fielUrl = stringForKey(data, "fileUrl");

    socialPositionTypes.clear();
    // Built by hand and not with positionTypeWithId, because that factory creates the subTypes
    // list. The loops below test subTypes and are meant to pass this entry over.
    auto placeholder = std::make_shared<SocialPositonTypeObj>();
    placeholder->Id = kNoRestrictionId;
    placeholder->name = "职位类别";
    socialPositionTypes.push_back(placeholder);
    // The categories must be in place before the sub-types are read, since each sub-type is
    // attached by searching this list for its parent.
    forEachEntry(data, "types", Shape::IdMap, [&](std::int64_t id, std::string title) {
        socialPositionTypes.push_back(SocialPositonTypeObj::positionTypeWithId(id, std::move(title)));
    });
    const Json subTypes = dictionaryForKey(data, "positionTypes");
    if (subTypes.is_object()) {
        for (const auto& [ignored, value] : subTypes.items()) {
            if (!value.is_object()) continue;
            const auto sub = PositionSubTypeObj::positionSubTypeFromDictionary(value);
            // The parent arrives as text and is compared as a number, so "12" matches the category
            // with Id 12. A sub-type whose parent matches no category is dropped.
            const std::int64_t parent = PlatformNumberText::integerValue(sub->parentValue);
            for (const auto& category : socialPositionTypes) {
                if (category->Id == parent && category->subTypes) category->subTypes->push_back(sub);
            }
        }
    }
    // Runs after the sub-types are attached so that "不限" ends up in front of them. A category that
    // received none still gets this one entry.
    for (const auto& category : socialPositionTypes) {
        if (category->subTypes) {
            category->subTypes->insert(category->subTypes->begin(),
                                       PositionSubTypeObj::subTypeWithId(kNoRestrictionId, "不限"));
        }
    }

    fillRecords(recruitTypes, data, "recruitType", RecruitTypeObj::recruitTypeWithId);
    fillRecords(campusPositionTypes, data, "campusPositionType", CampusPositionTypeObj::positionTypeWithId);
    // The placeholder goes in after fillRecords, which clears the list and would otherwise remove
    // it. The areas list below depends on the same order.
    campusPositionTypes.insert(campusPositionTypes.begin(),
                               CampusPositionTypeObj::positionTypeWithId(kNoRestrictionId, "职位类别"));
    fillRecords(workingPlaces, data, "workingplaceMs", CityObj::cityWithId);
    fillRecords(areas, data, "citys", CityObj::cityWithId);
    areas.insert(areas.begin(), CityObj::cityWithId(kNoRestrictionId, "工作地点"));

    fillItems(msPaperTypes, data, "mspapersTypes", Shape::IdMap, Order::Keys);
    // Ids 3, 1, 2 end up as 1, 2, 3 here, while a Descending list would hold 3, 2, 1.
    fillItems(msEduLevels, data, "eduDegreeMs", Shape::IdMap, Order::Ascending);
    fillItems(msWorkingYears, data, "workingyearsMs", Shape::IdMap, Order::Descending);
    fillItems(rmsCardTypes, data, "rmsCardType", Shape::ValueMap, Order::Ascending);
    fillItems(paperTypes, data, "papersTypes", Shape::IdMap, Order::Keys);
    fillItems(eduLevels, data, "edus", Shape::IdMap, Order::Descending);
    fillItems(workingYears, data, "works", Shape::IdMap, Order::Descending);
    fillItems(countries, data, "rmsCountry", Shape::NameMap, Order::Ascending);
    fillItems(provinces, data, "rmsLocation", Shape::NameMap, Order::Ascending);
    fillItems(cities, data, "rmsCity", Shape::NameMap, Order::Ascending);
    fillItems(salaries, data, "expectedSalary", Shape::IdMap, Order::Descending);
    fillItems(languages, data, "languages", Shape::IdMap, Order::Ascending);
    fillSimpleItems(speakingLevels, data, "languageSpeakings", Order::Descending);
    fillSimpleItems(writtingLevels, data, "languageWritings", Order::Descending);
    fillSimpleItems(itskillProficiencys, data, "itskillProficiencys", Order::Ascending);
    fillSimpleItems(itskillUsetimes, data, "itskillUsetimes", Order::Descending);
    fillSimpleItems(rmsRank, data, "rmsRank", Order::Descending);
    fillItems(rmsJobType, data, "rmsJobType", Shape::ValueMap, Order::Ascending);
    fillItems(rmsCompanyType, data, "rmsCompanyType", Shape::ValueMap, Order::Ascending);
    fillItems(rmsCompanySize, data, "rmsCompanySize", Shape::ValueMap, Order::Ascending);
    fillItems(rmsEngLevel, data, "rmsEngLevel", Shape::ValueMap, Order::Descending);
    fillItems(rmsLanguage, data, "rmsLanguage", Shape::ValueMap, Order::Descending);
    // Replaced on each fill, so a reply without the key resets the member to null. The next line
    // does the same for rmsIttech.
    rmsLanguageType = dictionaryForKey(data, "rmsLanguageType");
    rmsIttech = dictionaryForKey(data, "rmsIttech");
    fillSimpleItems(feedbackTypes, data, "feedbackType", Order::Ascending);
    feedBackEmail = stringForKey(data, "feedBackEmail");
    // When the reply has no version object this is null, and the three reads below then give empty
    // texts and false.
    const Json version = dictionaryForKey(data, "version");
    versionTips = stringForKey(version, "tipContent");
    canGoOn = boolForKey(version, "isContinue");
    versionUrl = stringForKey(version, "url");
}

// With duplicate ids the first item wins, so the list's order decides the title. Null items are
// passed over.
std::string BaseData::titleForId(std::int64_t Id, const Items& list) {
    for (const auto& item : list) {
        if (item && item->intergerValue == Id) return item->title;
    }
    return {};
}

std::string BaseData::locationForCountryId(std::int64_t countryId, std::int64_t provinceId, std::int64_t cityId) const {
    const std::string country = countryForId(countryId);
    const std::string province = titleForId(provinceId, provinces);
    const std::string city = titleForId(cityId, cities);
    // The country alone is not shown: a known country with an unknown province and city still
    // gives the empty text.
    if (province.empty() && city.empty()) return {};
    // Avoids naming a place twice when a city is its own province: 中国, 北京, 北京 gives "中国北京".
    if (province == city) return country + province;
    return country + province + city;
}

std::string BaseData::itteachForKey(std::string_view category, std::int64_t subId) const {
    const Json skills = arrayForKey(rmsIttech, category);
    if (!skills.is_array()) return {};
    for (const auto& skill : skills) {
        if (skill.is_object() && integerForKey(skill, "id") == subId) {
            // The category is the key looked up in rmsIttech, not a title: category "db" with a
            // skill named "SQL" gives "db.SQL".
            return std::string(category) + "." + stringForKey(skill, "name");
        }
    }
    return {};
}

// The list must already be ascending and hold no null items. The walk passes equal ids, so adding
// another 3 to 1, 3, 5 puts it at index 2, after the existing 3.
void BaseData::ascAddItem(const std::shared_ptr<ListItemObj>& item, Items& list) {
    auto at = list.begin();
    while (at != list.end() && !((*at)->intergerValue > item->intergerValue)) ++at;
    list.insert(at, item);
}

// Mirror of ascAddItem for a list already in descending order: adding another 3 to 5, 3, 1 also
// lands at index 2, behind the equal one.
void BaseData::descAddItem(const std::shared_ptr<ListItemObj>& item, Items& list) {
    auto at = list.begin();
    while (at != list.end() && !((*at)->intergerValue < item->intergerValue)) ++at;
    list.insert(at, item);
}
