#include "Sections/Messages/Store/ZUNMySpaceDataBase.h"

#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

const std::string kMySpaceTable = ZUNMySpaceDataBase::kTableName;

std::string mySpaceDataBasePath() {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).back();
    return support + "/ZUNMySpaceDB.db";
}

// The current user's id, NULL without one.
DatabaseValue mySpaceCurrentUserId() {
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId) return DatabaseValue();
    return DatabaseValue(*info->userId);
}

// A server value as a bound argument: texts, numbers and booleans as they
// are, anything else NULL.
DatabaseValue mySpaceBindable(const Json& value) {
    if (value.is_string()) return DatabaseValue(value.get<std::string>());
    if (value.is_boolean()) return DatabaseValue(value.get<bool>());
    if (value.is_number_integer()) return DatabaseValue(static_cast<long long>(value.get<std::int64_t>()));
    if (value.is_number_unsigned()) return DatabaseValue(static_cast<double>(value.get<std::uint64_t>()));
    if (value.is_number_float()) return DatabaseValue(value.get<double>());
    return DatabaseValue();
}

DatabaseValue mySpaceText(const std::optional<std::string>& text) {
    return text ? DatabaseValue(*text) : DatabaseValue();
}

Json mySpaceValue(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(key);
    return found == object.end() ? Json() : *found;
}

std::shared_ptr<DatabaseQueue> mySpaceOpen() {
    const std::string path = mySpaceDataBasePath();
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    auto queue = DatabaseQueue::databaseQueueWithPath(path);
    if (!queue) return nullptr;
    bool ready = false;
    queue->inDatabase([&](Database& db) {
        ready = db.executeUpdate("CREATE TABLE if not exists " + kMySpaceTable +
                                 " (identify TEXT, timestamp INTEGER, version TEXT, detail TEXT, image TEXT, "
                                 "content TEXT, entry TEXT, commentInfo TEXT);");
        if (ready && !db.columnExists(kMySpaceTable, "userId")) {
            ready = db.executeUpdate("ALTER TABLE " + kMySpaceTable + " ADD userId TEXT;");
        }
    });
    if (!ready) {
        queue->close();
        return nullptr;
    }
    return queue;
}

}  // namespace

std::shared_ptr<DatabaseQueue> ZUNMySpaceDataBase::databaseWithMyMessage() {
    static std::once_flag once;
    static std::shared_ptr<DatabaseQueue> queue;
    std::call_once(once, [] { queue = mySpaceOpen(); });
    return queue;
}

bool ZUNMySpaceDataBase::saveMyMessage(const Json& answer) {
    if (!answer.is_object()) return false;
    auto queue = databaseWithMyMessage();
    if (!queue) return false;
    bool inserted = false;
    const bool committed = queue->inTransaction([&](Database& db, bool& rollback) {
        const DatabaseValue userId = mySpaceCurrentUserId();
        if (!db.executeUpdate("DELETE FROM " + kMySpaceTable + " WHERE userId = ?", {userId})) {
            rollback = true;
            return;
        }
        const Json version = mySpaceValue(answer, "version");
        const Json items = mySpaceValue(answer, "items");
        if (!items.is_array()) return;
        for (const auto& item : items) {
            const bool ok = db.executeUpdate(
                "INSERT INTO " + kMySpaceTable +
                    "(userId, identify, timestamp, version, detail, image, content, entry, commentInfo) "
                    "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {userId, mySpaceBindable(mySpaceValue(item, "_id")), mySpaceBindable(mySpaceValue(item, "time")),
                 mySpaceBindable(version), mySpaceBindable(mySpaceValue(item, "detail")),
                 mySpaceText(stringFromDictionary(mySpaceValue(item, "image"))),
                 mySpaceText(stringFromDictionary(mySpaceValue(item, "content"))),
                 mySpaceText(stringFromDictionary(mySpaceValue(item, "entry"))),
                 mySpaceText(stringFromDictionary(mySpaceValue(item, "comment_info")))});
            if (!ok) {
                rollback = true;
                inserted = false;
                return;
            }
            inserted = true;
        }
    });
    return committed && inserted;
}

std::optional<Json> ZUNMySpaceDataBase::allMyMessage() {
    auto queue = databaseWithMyMessage();
    if (!queue) return std::nullopt;
    Json items = Json::array();
    std::optional<std::string> version;
    (void)queue->inTransaction([&](Database& db, bool&) {
        auto rows = db.executeQuery("SELECT * FROM " + kMySpaceTable + " WHERE userId = ?;", {mySpaceCurrentUserId()});
        if (!rows) return;
        while (rows->next()) {
            Json item = Json::object();
            if (auto identify = rows->stringForColumn("identify")) item["_id"] = *identify;
            item["time"] = rows->int64ForColumn("timestamp");
            setItem(item, "image", dictionaryFromString(rows->stringForColumn("image")));
            setItem(item, "content", dictionaryFromString(rows->stringForColumn("content")));
            setItem(item, "entry", dictionaryFromString(rows->stringForColumn("entry")));
            setItem(item, "comment_info", dictionaryFromString(rows->stringForColumn("commentInfo")));
            if (auto detail = rows->stringForColumn("detail")) item["detail"] = *detail;
            if (!version) version = rows->stringForColumn("version");
            items.push_back(std::move(item));
        }
        rows->close();
    });
    if (!version || items.empty()) return std::nullopt;
    return Json{{"version", *version}, {"items", std::move(items)}};
}

bool ZUNMySpaceDataBase::hasNewMessage() {
    if (!ZUNLoginManager::manager()->hasLogin()) return false;
    auto queue = databaseWithMyMessage();
    if (!queue) return false;
    bool any = false;
    queue->inDatabase([&](Database& db) {
        auto rows =
            db.executeQuery("SELECT COUNT(*) FROM " + kMySpaceTable + " WHERE userId = ?;", {mySpaceCurrentUserId()});
        if (!rows) return;
        if (rows->next()) any = rows->intForColumn(0) > 0;
        rows->close();
    });
    return any;
}

void ZUNMySpaceDataBase::removeAllMyMessage() {
    auto queue = databaseWithMyMessage();
    if (!queue) return;
    queue->inDatabase([&](Database& db) {
        if (!db.executeUpdate("DELETE FROM " + kMySpaceTable + " WHERE userId = ?;", {mySpaceCurrentUserId()})) {
            ZUNAppEventLog::shared().failed("store", "my messages",
                                            "shown messages not removed: " + db.lastErrorMessage());
        }
    });
}

std::optional<std::string> ZUNMySpaceDataBase::stringFromDictionary(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    auto data = NSJSONSerialization::dataWithJSONObject(value);
    if (!data) return std::nullopt;
    return base64EncodedString(*data);
}

std::optional<Json> ZUNMySpaceDataBase::dictionaryFromString(const std::optional<std::string>& text) {
    if (!text || text->empty()) return std::nullopt;
    auto data = base64DecodedData(*text);
    if (!data) return std::nullopt;
    auto json = NSJSONSerialization::JSONObjectWithData(*data);
    if (!json) return std::nullopt;
    return json;
}

void ZUNMySpaceDataBase::setItem(Json& item, const std::string& key, const std::optional<Json>& value) {
    if (value && value->is_object()) item[key] = *value;
}
