/*
 * Builds the position, city, page and category records from JSON objects or from an id and a name.
 * PositionObj::positionFromDictionary uses CityObj::cityFromDictionary for its nested cities and
 * turns HTML line breaks in the two long texts into plain ones. The position, city and page
 * readers give null for anything that is not an object, so their callers must test the pointer.
 */
#include "Sections/Recruitment/Model/PositionObj.h"

#include <nlohmann/json.hpp>

#include "Sections/Recruitment/Foundation/NSDictionary+Extension.h"

namespace {

// The search resumes after the inserted text, so a replacement is not scanned again, even if it
// contains the searched text. The searched text must not be empty: it would match at every
// position and the loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

std::string withLineBreaks(std::string text) {
    // The triple has to go first so that it collapses into one break: "a<br><br><br>b" becomes
    // "a\r\nb", where the single rule alone would give three breaks. Four in a row give two, one
    // from each rule. Other spellings, such as "<br/>", stay as they are.
    replaceAll(text, "<br><br><br>", "\r\n");
    replaceAll(text, "<br>", "\r\n");
    return text;
}

}  // namespace

std::shared_ptr<CityObj> CityObj::cityWithId(std::int64_t Id, std::string name) {
    auto city = std::make_shared<CityObj>();
    city->Id = Id;
    city->name = std::move(name);
    return city;
}

std::shared_ptr<CityObj> CityObj::cityFromDictionary(const Json& dictionary) {
    // Null means the element was not an object. An object without "id" or "name" still makes a
    // city, with Id 0 or an empty name.
    if (!dictionary.is_object()) return nullptr;
    return cityWithId(integerForKey(dictionary, "id"), stringForKey(dictionary, "name"));
}

std::shared_ptr<PageObj> PageObj::pageFromDictionary(const Json& dictionary) {
    if (!dictionary.is_object()) return nullptr;
    auto page = std::make_shared<PageObj>();
    page->pageSize = integerForKey(dictionary, "pageSize");
    page->pageNumber = integerForKey(dictionary, "pageNumber");
    page->pageTotal = integerForKey(dictionary, "pageTotal");
    return page;
}

std::shared_ptr<PositionObj> PositionObj::positionFromDictionary(const Json& d) {
    // Missing members do not reject the record; they read as 0, false or an empty text, so a
    // non-null result does not prove that the reply held an id.
    if (!d.is_object()) return nullptr;
    auto p = std::make_shared<PositionObj>();
    p->Id = integerForKey(d, "id");
    p->groupId = integerForKey(d, "groupId");
    p->type = integerForKey(d, "type");
    p->onlineDate = longlongForKey(d, "onlineDate");
    p->offlineDate = longlongForKey(d, "offlineDate");
    p->recruitCount = integerForKey(d, "recruitCount");
    p->state = integerForKey(d, "state");
    p->creatorId = integerForKey(d, "creatorId");
    p->property = integerForKey(d, "property");
    p->showInHomepage = integerForKey(d, "showInHomepage");
    p->deptCode = integerForKey(d, "deptCode");
    p->name = stringForKey(d, "name");
    p->code = stringForKey(d, "code");
    p->rank = stringForKey(d, "rank");
    // The member is called desc but is read from the key "description".
    p->desc = withLineBreaks(stringForKey(d, "description"));
    p->requirement = withLineBreaks(stringForKey(d, "requirement"));
    p->salaryRange = stringForKey(d, "salaryRange");
    p->followUp = stringForKey(d, "followUp");
    p->dbType = stringForKey(d, "dbType");
    p->applover = stringForKey(d, "applover");
    p->apploveTime = stringForKey(d, "apploveTime");
    p->deptNames = stringForKey(d, "deptNames");
    p->workPlace = stringForKey(d, "workPlace");
    p->typeName = stringForKey(d, "typeName");
    p->propertyName = stringForKey(d, "propertyName");
    p->passport = stringForKey(d, "passport");
    p->positionType = stringForKey(d, "positionType");
    const Json citys = arrayForKey(d, "citys");
    if (citys.is_array()) {
        // Creates the list even for an empty array, so "the reply had no cities" can be told from
        // "the reply had no citys array", where this step is skipped.
        p->citys.emplace();
        for (const auto& element : citys) {
            // Elements that are not objects come back null and are left out, so the list may be
            // shorter than the array but holds no null pointers.
            if (auto city = CityObj::cityFromDictionary(element)) p->citys->push_back(std::move(city));
        }
    }
    p->smallAble = boolForKey(d, "smallAble");
    p->delivered = boolForKey(d, "delivered");
    p->ico = stringForKey(d, "ico");
    return p;
}

std::shared_ptr<RecruitTypeObj> RecruitTypeObj::recruitTypeWithId(std::int64_t Id, std::string name) {
    auto type = std::make_shared<RecruitTypeObj>();
    type->Id = Id;
    type->name = std::move(name);
    return type;
}

std::shared_ptr<CampusPositionTypeObj> CampusPositionTypeObj::positionTypeWithId(std::int64_t Id, std::string name) {
    auto type = std::make_shared<CampusPositionTypeObj>();
    type->Id = Id;
    type->name = std::move(name);
    return type;
}

// Has no object check of its own: a value of another kind gives a record with Id 0 and empty
// texts, not null. BaseData tests the value before calling.
std::shared_ptr<PositionSubTypeObj> PositionSubTypeObj::positionSubTypeFromDictionary(const Json& d) {
    auto sub = std::make_shared<PositionSubTypeObj>();
    sub->Id = integerForKey(d, "id");
    sub->rank = integerForKey(d, "rank");
    sub->value = stringForKey(d, "value");
    sub->parentValue = stringForKey(d, "parentValue");
    sub->name = stringForKey(d, "name");
    return sub;
}

// Sets Id and name and leaves the other members at their defaults. BaseData uses it for the "不限"
// entry, which has no record in the reply.
std::shared_ptr<PositionSubTypeObj> PositionSubTypeObj::subTypeWithId(std::int64_t Id, std::string name) {
    auto sub = std::make_shared<PositionSubTypeObj>();
    sub->Id = Id;
    sub->name = std::move(name);
    return sub;
}

std::shared_ptr<SocialPositonTypeObj> SocialPositonTypeObj::positionTypeWithId(std::int64_t Id, std::string name) {
    auto type = std::make_shared<SocialPositonTypeObj>();
    type->Id = Id;
    type->name = std::move(name);
    // Creates an empty list, which marks the category as one that can take sub-types. BaseData
    // adds sub-types only where this list exists, so without this line the category would get
    // none, not even the "不限" entry.
    type->subTypes.emplace();
    return type;
}
