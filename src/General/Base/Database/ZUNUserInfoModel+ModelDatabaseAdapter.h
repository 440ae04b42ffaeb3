#pragma once

#include <string>
#include <vector>

#include "Support/ModelDatabase/ZUNModelDatabaseAdapter.h"

class JSONModelClass;

// How a user-info record is kept in the shared user table
// "ZUNSharedDatabaseUserInfoTableName". Only the properties below are stored;
// every other property of the record class maps to no column.
//
// Stored forms (from the properties' JSON forms):
// - avatarURL, backgroundURL, avatarDecorationURL: the URL's text; NULL for a
//   file URL.
// - pinyin: compact JSON text of the list.
// - likedGames: the elements joined by ","; NULL for an empty list.
// - region: the region's parts (see ZUNRegionStoredForm) joined by ","; NULL
//   when there are none. The property's JSON form is the region dictionary
//   ("country", "province", "city", "district").
// - the other columns: the text unchanged.
class ZUNUserInfoModelDatabaseAdapter final : public ZUNModelDatabaseAdapting {
public:
    explicit ZUNUserInfoModelDatabaseAdapter(const JSONModelClass& recordClass);

    std::string databaseTableName() const override;
    std::vector<std::string> databasePrimaryKeys() const override;
    std::map<std::string, std::optional<std::string>> databaseColumnsByPropertyKey() const override;
    const ZUNDatabaseTransformer* databaseTransformerForKey(const std::string& key) const override;

    // The table's sixteen columns in their order (all TEXT).
    static const std::vector<std::string>& tableColumns();
    // The properties stored, each in the column of its own name.
    static const std::vector<std::string>& storedPropertyKeys();

private:
    const JSONModelClass& recordClass_;
};

// The region parts: ["海外地区"] for the overseas country, otherwise the
// province, city and district that are present; and back (one part: the
// overseas country; two or more: "中国" with province, city and district).
namespace ZUNRegionStoredForm {
std::vector<std::string> regionArrayFromDictionary(const Json& region);
Json regionDictionaryFromArray(const std::vector<std::string>& parts);
}  // namespace ZUNRegionStoredForm
