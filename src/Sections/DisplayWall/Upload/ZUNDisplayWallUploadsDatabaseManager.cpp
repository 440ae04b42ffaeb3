#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadsDatabaseManager.h"

#include <nlohmann/json.hpp>

#include "General/Application/ZUNShellServices.h"
#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/Login/ZUNLoginManager.h"
#include "General/Base/UploadManager/ZUNUploadManager.h"
#include "General/Base/UserInfo/ZUNUserInfoManager.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Sections/DisplayWall/Upload/ZUNDisplayWallUploadModel.h"
#include "Sections/DisplayWall/Upload/ZUNSendPhotoOperation.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

const std::string kTable = ZUNDisplayWallUploadsDatabaseManager::kTableName;

DatabaseValue textOrNull(const std::optional<std::string>& text) {
    return text ? DatabaseValue(*text) : DatabaseValue();
}

std::optional<std::string> textOf(const Json& userInfo, const char* key) {
    if (!userInfo.is_object()) return std::nullopt;
    const auto found = userInfo.find(key);
    if (found == userInfo.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

std::shared_ptr<DatabaseQueue> openStore() {
    auto queue = ZUNUploadsDatabase::openQueue();
    if (!queue) return nullptr;
    bool created = false;
    queue->inDatabase([&](Database& db) {
        created = db.executeUpdate("CREATE TABLE if not exists " + kTable +
                                   " (userId TEXT, wallId TEXT, wallName TEXT, wallEndTime INTEGER, sendId TEXT, "
                                   "picDescription TEXT, image BLOB)");
    });
    if (!created || !ZUNDisplayWallUploadsDatabaseManager::checkAndAddColumn(queue)) {
        queue->close();
        return nullptr;
    }
    return queue;
}

// One row; absent name and end (rows older than those columns) read "" and 0.
std::shared_ptr<ZUNDisplayWallUploadModel> modelFromRow(const DatabaseResultSet& row) {
    auto model = std::make_shared<ZUNDisplayWallUploadModel>();
    model->userId = row.stringForColumn("userId");
    model->wallId = row.stringForColumn("wallId");
    model->wallName = row.stringForColumn("wallName").value_or("");
    model->wallEndTime = row.columnIsNull("wallEndTime") ? 0 : row.int64ForColumn("wallEndTime");
    model->sendId = row.stringForColumn("sendId");
    model->picDescription = row.stringForColumn("picDescription");
    model->imageData = row.dataForColumn("image");
    return model;
}

std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>> readRows(const std::string& sql,
                                                                 const DatabaseArguments& arguments) {
    std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>> models;
    auto queue = ZUNDisplayWallUploadsDatabaseManager::database();
    if (!queue) return models;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery(sql, arguments);
        if (!rows) return;
        while (rows->next()) models.insert(models.begin(), modelFromRow(*rows));
        rows->close();
    });
    return models;
}

void setUploadBadge(long value) {
    if (auto& set = ZUNShellServices::shared().setUploadBadge) set(value);
}

bool currentUserHasStoredUploads() {
    return !ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(
                ZUNDisplayWallUploadsDatabaseManager::currentUserId())
                .empty();
}

}  // namespace

std::shared_ptr<DatabaseQueue> ZUNDisplayWallUploadsDatabaseManager::database() {
    static dispatch_once_t once;
    static std::shared_ptr<DatabaseQueue> queue;
    dispatch_once(&once, [] { queue = openStore(); });
    return queue;
}

bool ZUNDisplayWallUploadsDatabaseManager::checkAndAddColumn(const std::shared_ptr<DatabaseQueue>& queue) {
    if (!queue) return false;
    bool done = true;
    queue->inDatabase([&](Database& db) {
        for (const char* column : {"wallName", "wallEndTime"}) {
            if (db.columnExists(kTable, column)) continue;
            const std::string type = std::string(column) == "wallName" ? "TEXT" : "INTEGER";
            if (!db.executeUpdate("ALTER TABLE " + kTable + " ADD " + column + " " + type)) done = false;
        }
    });
    return done;
}

bool ZUNDisplayWallUploadsDatabaseManager::saveDisplayWallUpload(const ZUNDisplayWallUploadModel& upload) {
    auto queue = database();
    if (!queue) return false;
    bool saved = false;
    queue->inDatabase([&](Database& db) {
        saved = db.executeUpdate(
            "INSERT INTO " + kTable +
                "(userId, wallId, wallName, wallEndTime, sendId, picDescription, image) VALUES(?, ?, ?, ?, ?, ?, ?)",
            {textOrNull(upload.userId), textOrNull(upload.wallId), textOrNull(upload.wallName),
             DatabaseValue(static_cast<long long>(upload.wallEndTime)), textOrNull(upload.sendId),
             textOrNull(upload.picDescription), upload.imageData ? DatabaseValue(*upload.imageData) : DatabaseValue()});
    });
    return saved;
}

bool ZUNDisplayWallUploadsDatabaseManager::removeDisplayWallUpload(const ZUNDisplayWallUploadModel& upload) {
    auto queue = database();
    if (!queue) return false;
    bool removed = false;
    queue->inDatabase([&](Database& db) {
        removed = db.executeUpdate("DELETE FROM " + kTable + " WHERE sendId = ? AND userId = ? AND wallId = ?",
                                   {textOrNull(upload.sendId), textOrNull(upload.userId), textOrNull(upload.wallId)});
    });
    return removed;
}

std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>>
ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(const std::string& wallId,
                                                                     const std::optional<std::string>& userId) {
    if (!userId || userId->empty()) return {};
    return readRows("SELECT * FROM " + kTable + " WHERE userId = ? AND wallId = ?", {*userId, wallId});
}

std::vector<std::shared_ptr<ZUNDisplayWallUploadModel>>
ZUNDisplayWallUploadsDatabaseManager::displayWallUploadsFromDatabase(const std::optional<std::string>& userId) {
    if (!userId || userId->empty()) return {};
    return readRows("SELECT * FROM " + kTable + " WHERE userId = ?", {*userId});
}

std::optional<std::string> ZUNDisplayWallUploadsDatabaseManager::currentUserId() {
    if (!ZUNLoginManager::manager()->hasLogin()) return std::nullopt;
    auto info = ZUNUserInfoManager::manager()->userInfo();
    if (!info || !info->userId || info->userId->empty()) return std::nullopt;
    return info->userId;
}

void ZUNDisplayWallUploadsDatabaseManager::listenForSendResults() {
    ZUN_ASSERT_MAIN_THREAD();
    static bool listening = false;
    if (listening) return;
    listening = true;
    ZUNUploadManager::manager()->shouldListenNotification(
        ZUNSendPhotoOperation::kSuccessNotification,
        [](const NSNotification& notification) { handleSendSuccess(notification.userInfo()); });
    (void)NSNotificationCenter::defaultCenter()->addObserverForName(
        ZUNSendPhotoOperation::kFailedNotification, nullptr, nullptr,
        [](const NSNotification& notification) { handleSendFailure(notification.userInfo()); });
}

void ZUNDisplayWallUploadsDatabaseManager::handleSendSuccess(const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = currentUserId();
    const auto sendId = textOf(userInfo, "identifier");
    if (!userId || !sendId || sendId->empty()) return;
    ZUNDisplayWallUploadModel upload;
    upload.sendId = sendId;
    upload.userId = userId;
    upload.wallId = textOf(userInfo, "wall_id");
    ZUNAppEventLog::storeWrite(removeDisplayWallUpload(upload), "wall photo sends", "sent photo not removed");
    if (!currentUserHasStoredUploads()) setUploadBadge(0);
}

void ZUNDisplayWallUploadsDatabaseManager::handleSendFailure(const Json&) {
    ZUN_ASSERT_MAIN_THREAD();
    // Only a photo the user can still resend from the store raises the badge.
    if (currentUserHasStoredUploads()) setUploadBadge(1);
}

bool ZUNDisplayWallUploadsDatabaseManager::dropFailedUpload(const std::string& sendId, const std::string& wallId) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto userId = currentUserId();
    if (!userId) return false;
    ZUNDisplayWallUploadModel upload;
    upload.sendId = sendId;
    upload.userId = userId;
    upload.wallId = wallId;
    const bool removed = removeDisplayWallUpload(upload);
    if (!currentUserHasStoredUploads()) setUploadBadge(0);
    return removed;
}

void ZUNDisplayWallUploadsDatabaseManager::updateUploadBadge() {
    ZUN_ASSERT_MAIN_THREAD();
    setUploadBadge(currentUserHasStoredUploads() ? 1 : 0);
}
