#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

// The records of the recruitment sub-app's position data, read from the
// server's objects with the lenient getters (NSDictionary+Extension.h):
// integers at 64 bits, texts as texts or the decimal text of a number, flags
// from true numbers or "true", "1", "yes". Plain values; main thread.

// A city or work place.
class CityObj : public NSObject {
public:
    static std::shared_ptr<CityObj> cityWithId(std::int64_t Id, std::string name);
    // From {"id", "name"}; none for a value that is not an object.
    static std::shared_ptr<CityObj> cityFromDictionary(const Json& dictionary);

    std::int64_t Id = 0;
    std::string name;
};

// The paging of a list reply; pages counted from 1.
class PageObj : public NSObject {
public:
    // From {"pageSize", "pageNumber", "pageTotal"}; none for a value that is not an object.
    static std::shared_ptr<PageObj> pageFromDictionary(const Json& dictionary);

    std::int64_t pageSize = 0;
    std::int64_t pageNumber = 0;
    std::int64_t pageTotal = 0;
};

// One job position.
class PositionObj : public NSObject {
public:
    // None for a value that is not an object. "description" and
    // "requirement" have "<br><br><br>", then "<br>", turned into "\r\n".
    static std::shared_ptr<PositionObj> positionFromDictionary(const Json& dictionary);

    std::int64_t Id = 0;
    std::int64_t groupId = 0;
    std::int64_t type = 0;
    std::int64_t onlineDate = 0;  // milliseconds since 1970
    std::int64_t offlineDate = 0;
    std::int64_t recruitCount = 0;
    std::int64_t state = 0;  // 1 while it takes applications
    std::int64_t creatorId = 0;
    std::int64_t property = 0;
    std::int64_t showInHomepage = 0;
    std::int64_t deptCode = 0;
    std::string name;
    std::string code;  // identifies the position in the favourites operations
    std::string rank;
    std::string desc;  // "description"
    std::string requirement;
    std::string salaryRange;
    std::string followUp;
    std::string dbType;  // "art" for art positions
    std::string applover;
    std::string apploveTime;
    std::string deptNames;
    std::string workPlace;
    std::string typeName;
    std::string propertyName;
    std::string passport;      // not empty when among the user's favourites
    std::string positionType;  // "1" social recruitment, anything else campus
    // None when "citys" is missing or not an array; elements that are not
    // objects are skipped.
    std::optional<std::vector<std::shared_ptr<CityObj>>> citys;
    bool smallAble = false;  // admits an application without a stored resume
    bool delivered = false;  // the user has applied
    std::string ico;         // a bundle image name

    bool isArt() const { return dbType == "art"; }
    bool isSocial() const { return positionType == "1"; }
};

// A recruitment kind.
class RecruitTypeObj : public NSObject {
public:
    static std::shared_ptr<RecruitTypeObj> recruitTypeWithId(std::int64_t Id, std::string name);
    std::int64_t Id = 0;
    std::string name;
};

// A campus position category.
class CampusPositionTypeObj : public NSObject {
public:
    static std::shared_ptr<CampusPositionTypeObj> positionTypeWithId(std::int64_t Id, std::string name);
    std::int64_t Id = 0;
    std::string name;
};

// A sub-category of a social position category; parentValue, read as an
// integer, is the Id of its category.
class PositionSubTypeObj : public NSObject {
public:
    // Given something that is not an object: an empty record, never none.
    static std::shared_ptr<PositionSubTypeObj> positionSubTypeFromDictionary(const Json& dictionary);
    static std::shared_ptr<PositionSubTypeObj> subTypeWithId(std::int64_t Id, std::string name);

    std::int64_t Id = 0;
    std::int64_t rank = 0;
    std::string name;
    std::string value;
    std::string parentValue;
};

// A social position category with its sub-categories. A category made by
// positionTypeWithId has a sub-type list; the "职位类别" placeholder has none
// (nothing can be added to it).
class SocialPositonTypeObj : public NSObject {
public:
    static std::shared_ptr<SocialPositonTypeObj> positionTypeWithId(std::int64_t Id, std::string name);

    std::int64_t Id = 0;
    std::string name;
    std::optional<std::vector<std::shared_ptr<PositionSubTypeObj>>> subTypes;
};

// The id of the placeholder entries ("工作地点", "职位类别", "不限").
inline constexpr std::int64_t kNoRestrictionId = -1;
