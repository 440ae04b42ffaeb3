/*
 * Describes how user-info records become rows of the shared user table and how rows become records
 * again. The adapter names the table, its key and the column of each property, and picks a
 * transformer for properties whose JSON form is not plain text. A transformer is a pair of
 * functions, JSON to column value and back, and the two must stay inverse or stored rows change
 * their meaning. Transformers are built on first use and keep no state, so threads can share them.
 */
#include "General/Base/Database/ZUNUserInfoModel+ModelDatabaseAdapter.h"

#include <nlohmann/json.hpp>

#include "General/Base/HTTP/NSJSONSerialization+Enhanced.h"
#include "Platform/Foundation/NSURL.h"
#include "Support/Model/JSONModel.h"

// The transformers and column lists below are never destroyed: a save queued on
// a worker thread may still read them while the process exits.

namespace {

constexpr const char* kUserInfoTableName = "ZUNSharedDatabaseUserInfoTableName";
constexpr const char* kOverseasCountry = "海外地区";
constexpr const char* kChina = "中国";

// Keeps empty parts: "a,,b" gives "a", "", "b". Empty text gives one empty part, not none, so
// callers test for empty text first.
std::vector<std::string> userInfoSplitAtComma(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return parts;
}

// userInfoSplitAtComma undoes this for parts that hold no comma themselves.
std::string userInfoJoinWithComma(const std::vector<std::string>& parts) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) joined += ",";
        joined += parts[i];
    }
    return joined;
}

const ZUNDatabaseTransformer& userInfoURLTransformer() {
    static const auto* transformer =
        new ZUNDatabaseTransformer{[](const Json& value) -> DatabaseValue {
                                       // A value that is not a string, or does not parse as a URL,
                                       // is stored as NULL just as a file URL is.
                                       if (!value.is_string()) return nullptr;
                                       const auto url = NSURL::URLWithString(value.get<std::string>());
                                       if (!url || url->isFileURL()) return nullptr;
                                       return url->absoluteString();
                                   },
                                   [](const DatabaseValue& value) -> Json {
                                       // The text is parsed only as a check; the stored text
                                       // itself is returned, and text that is no URL reads as
                                       // null.
                                       if (!value.text() || !NSURL::URLWithString(*value.text())) return nullptr;
                                       return *value.text();
                                   }};
    return *transformer;
}

const ZUNDatabaseTransformer& userInfoPinyinTransformer() {
    static const auto* transformer =
        new ZUNDatabaseTransformer{[](const Json& value) -> DatabaseValue {
                                       // Tested first so that a missing list becomes NULL in the
                                       // column and not the JSON text "null".
                                       if (value.is_null()) return nullptr;
                                       auto text = stringWithJSONObject(value);
                                       if (!text) return nullptr;
                                       return *text;
                                   },
                                   [](const DatabaseValue& value) -> Json {
                                       if (!value.text()) return nullptr;
                                       // Text that is not valid JSON reads as null, so one damaged
                                       // value does not cost the rest of the record.
                                       auto parsed = JSONObjectWithString(std::string_view(*value.text()));
                                       return parsed ? *parsed : Json();
                                   }};
    return *transformer;
}

const ZUNDatabaseTransformer& userInfoLikedGamesTransformer() {
    static const auto* transformer =
        new ZUNDatabaseTransformer{[](const Json& value) -> DatabaseValue {
                                       if (!value.is_array() || value.empty()) return nullptr;
                                       std::vector<std::string> parts;
                                       // Nulls are dropped and other non-strings are stored as
                                       // their JSON text: "x", null, 7 becomes "x,7", which reads
                                       // back as the strings "x" and "7".
                                       for (const auto& element : value) {
                                           if (element.is_string()) {
                                               parts.push_back(element.get<std::string>());
                                           } else if (!element.is_null()) {
                                               parts.push_back(element.dump());
                                           }
                                       }
                                       return userInfoJoinWithComma(parts);
                                   },
                                   [](const DatabaseValue& value) -> Json {
                                       // Without the test for empty text, the split would give a
                                       // list with one empty string.
                                       if (!value.text() || value.text()->empty()) return nullptr;
                                       Json list = Json::array();
                                       for (auto& part : userInfoSplitAtComma(*value.text()))
                                           list.push_back(std::move(part));
                                       return list;
                                   }};
    return *transformer;
}

const ZUNDatabaseTransformer& userInfoRegionTransformer() {
    static const auto* transformer = new ZUNDatabaseTransformer{
        [](const Json& value) -> DatabaseValue {
            // A region that is no object, or has no usable part, gives an empty list and so NULL,
            // which the other direction reads back as null.
            const auto parts = ZUNRegionStoredForm::regionArrayFromDictionary(value);
            if (parts.empty()) return nullptr;
            return userInfoJoinWithComma(parts);
        },
        [](const DatabaseValue& value) -> Json {
            if (!value.text() || value.text()->empty()) return nullptr;
            return ZUNRegionStoredForm::regionDictionaryFromArray(userInfoSplitAtComma(*value.text()));
        }};
    return *transformer;
}

}  // namespace

namespace ZUNRegionStoredForm {

std::vector<std::string> regionArrayFromDictionary(const Json& region) {
    if (!region.is_object()) return {};
    // A missing key and a value that is not a string both count as absent.
    auto text = [&region](const char* key) -> std::optional<std::string> {
        const auto it = region.find(key);
        if (it == region.end() || !it->is_string()) return std::nullopt;
        return it->get<std::string>();
    };
    // The overseas country stands alone: province, city and district are ignored even when
    // present, because a single part is what marks it in the stored form.
    if (text("country") == std::optional<std::string>(kOverseasCountry)) return {kOverseasCountry};
    std::vector<std::string> parts;
    // This order is the stored format, and regionDictionaryFromArray reads the parts by position.
    // Province P and city C become "P,C"; the country is not stored, since the number of parts
    // restores it.
    for (const char* key : {"province", "city", "district"}) {
        if (auto part = text(key)) parts.push_back(std::move(*part));
    }
    return parts;
}

Json regionDictionaryFromArray(const std::vector<std::string>& parts) {
    if (parts.empty()) return nullptr;
    Json region = Json::object();
    // The number of parts decides, not their text.
    if (parts.size() == 1) {
        region["country"] = kOverseasCountry;
        return region;
    }
    region["country"] = kChina;
    region["province"] = parts[0];
    // At least two parts are left at this point, so index 1 exists; the district is optional, and
    // parts after the third are ignored.
    region["city"] = parts[1];
    if (parts.size() > 2) region["district"] = parts[2];
    return region;
}

}  // namespace ZUNRegionStoredForm

// Only a reference to the class is kept, so the class must outlive the adapter.
ZUNUserInfoModelDatabaseAdapter::ZUNUserInfoModelDatabaseAdapter(const JSONModelClass& recordClass)
    : recordClass_(recordClass) {}

std::string ZUNUserInfoModelDatabaseAdapter::databaseTableName() const {
    return kUserInfoTableName;
}

// Must agree with the PRIMARY KEY clause that sharedDatabaseCreateStatement writes out by hand.
std::vector<std::string> ZUNUserInfoModelDatabaseAdapter::databasePrimaryKeys() const {
    return {"userId"};
}

// Used to create the table. avatarDecorationURL and inform are columns without an entry in
// storedPropertyKeys, so databaseColumnsByPropertyKey maps no property to them.
const std::vector<std::string>& ZUNUserInfoModelDatabaseAdapter::tableColumns() {
    static const auto* columns =
        new std::vector<std::string>{"userId",    "nickname",      "tag",     "avatarDecorationURL",
                                     "avatarURL", "backgroundURL", "desc",    "gender",
                                     "manifesto", "pinyin",        "initial", "favoredGender",
                                     "inform",    "likedGames",    "region",  "personAuthenticationStatus"};
    return *columns;
}

// Each key doubles as its column name, so a key added here also needs a column of that name in
// tableColumns.
const std::vector<std::string>& ZUNUserInfoModelDatabaseAdapter::storedPropertyKeys() {
    static const auto* keys = new std::vector<std::string>{
        "userId",    "nickname", "tag",     "avatarURL",     "backgroundURL", "desc",   "gender",
        "manifesto", "pinyin",   "initial", "favoredGender", "likedGames",    "region", "personAuthenticationStatus"};
    return *keys;
}

std::map<std::string, std::optional<std::string>> ZUNUserInfoModelDatabaseAdapter::databaseColumnsByPropertyKey()
    const {
    std::map<std::string, std::optional<std::string>> columns;
    // Every property starts without a column, and the stored ones then get theirs. A stored key
    // that the record class lacks is skipped, so the result names only properties the class really
    // has.
    for (const auto& property : recordClass_.properties()) columns[property->name()] = std::nullopt;
    for (const auto& key : storedPropertyKeys()) {
        const auto it = columns.find(key);
        if (it != columns.end()) it->second = key;
    }
    return columns;
}

// nullptr means the value needs no conversion. A returned transformer lives as long as the
// process, so callers may keep the pointer.
const ZUNDatabaseTransformer* ZUNUserInfoModelDatabaseAdapter::databaseTransformerForKey(const std::string& key) const {
    if (key == "avatarURL" || key == "avatarDecorationURL" || key == "backgroundURL") return &userInfoURLTransformer();
    if (key == "pinyin") return &userInfoPinyinTransformer();
    if (key == "likedGames") return &userInfoLikedGamesTransformer();
    if (key == "region") return &userInfoRegionTransformer();
    return nullptr;
}
