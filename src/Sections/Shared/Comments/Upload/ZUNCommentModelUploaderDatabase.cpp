#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploaderDatabase.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "General/Router/ZUNAppEventLog.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/Shared/Comments/Model/ZUNCommentModel.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentDraftLoader.h"
#include "Sections/Shared/Comments/Upload/ZUNCommentModelUploader.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

using Uploaders = ZUNCommentModelUploaderDatabase::Uploaders;

// Never destroyed: a load or save queued on a worker may still be running
// while the process exits and its file-scope objects go.
const std::string& kUploaders = *new const std::string(ZUNCommentModelUploaderDatabase::kUploaderTableName);
const std::string& kDrafts = *new const std::string(ZUNCommentModelUploaderDatabase::kDraftTableName);

bool empty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// Adds the column when the table lacks it (the table names and columns are
// this file's own texts).
void addColumnIfMissing(Database& db, const std::string& table, const std::string& column) {
    if (db.columnExists(table, column)) return;
    if (!db.executeUpdate("ALTER TABLE " + table + " ADD " + column + " TEXT;")) {
        ZUNAppEventLog::shared().failed("store", "comment uploads",
                                        "column " + table + "." + column + " not added: " + db.lastErrorMessage());
    }
}

std::shared_ptr<DatabaseQueue> openDatabase() {
    auto queue = ZUNUploadsDatabase::openQueue();
    if (!queue) return nullptr;
    bool created = false;
    queue->inDatabase([&](Database& db) {
        created = db.executeUpdate("CREATE TABLE if not exists " + kUploaders +
                                   " (userId TEXT, targetId TEXT, type TEXT, content TEXT, parent TEXT, tag TEXT)");
        addColumnIfMissing(db, kUploaders, "tag");
        addColumnIfMissing(db, kUploaders, "images");
        if (!db.executeUpdate("CREATE TABLE IF NOT EXISTS " + kDrafts +
                              " (userId TEXT, targetId TEXT, type TEXT, content TEXT, parent TEXT, "
                              "PRIMARY KEY(userId, targetId, type, parent))")) {
            ZUNAppEventLog::shared().failed("store", "comment drafts", "table not made: " + db.lastErrorMessage());
        }
        addColumnIfMissing(db, kDrafts, "images");
    });
    if (!created) {
        queue->close();
        return nullptr;
    }
    return queue;
}

DatabaseValue textOrNull(const std::optional<std::string>& text) {
    if (!text) return DatabaseValue();
    return DatabaseValue(*text);
}

void loadPictures(const std::vector<std::shared_ptr<ZUNImageUploader>>& images) {
    for (const auto& image : images) (void)image->fetchLocalImage();
}

}  // namespace

ZUNCommentModelUploaderDatabaseNotification::ZUNCommentModelUploaderDatabaseNotification(Uploaders saved,
                                                                                         Uploaders deleted)
    : NSNotification(ZUNCommentModelUploaderDatabaseNotificationName,
                     ZUNCommentModelUploaderDatabase::notificationSender(),
                     Json{{ZUNCommentModelUploaderDatabaseSavedModelsKey, saved.size()},
                          {ZUNCommentModelUploaderDatabaseDeletedModelsKey, deleted.size()}}),
      savedModels(std::move(saved)),
      deletedModels(std::move(deleted)) {}

ZUNCommentModelUploaderDatabaseNotification::~ZUNCommentModelUploaderDatabaseNotification() = default;

std::shared_ptr<DatabaseQueue> ZUNCommentModelUploaderDatabase::database() {
    static std::once_flag once;
    static std::shared_ptr<DatabaseQueue> queue;
    std::call_once(once, [] { queue = openDatabase(); });
    return queue;
}

std::shared_ptr<NSObject> ZUNCommentModelUploaderDatabase::notificationSender() {
    static const auto sender = std::make_shared<NSObject>();
    return sender;
}

std::string ZUNCommentModelUploaderDatabase::textFromParent(const std::shared_ptr<ZUNCommentModel>& parent) {
    if (!parent) return {};
    const auto data = NSJSONSerialization::dataWithJSONObject(parent->JSONDictionary());
    if (!data) return {};
    return base64EncodedString(*data);
}

std::shared_ptr<ZUNCommentModel> ZUNCommentModelUploaderDatabase::parentFromText(
    const std::optional<std::string>& text) {
    if (empty(text)) return nullptr;
    const auto data = base64DecodedData(*text);
    if (!data) return nullptr;
    const auto json = NSJSONSerialization::JSONObjectWithData(*data);
    if (!json || !json->is_object()) return nullptr;
    return ZUNCommentModel::modelFromJSON(*json);
}

Uploaders ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(const std::string& userId,
                                                                           const std::string& targetId,
                                                                           const std::string& type) {
    Uploaders uploaders;
    if (userId.empty()) return uploaders;
    const auto queue = database();
    if (!queue) return uploaders;
    queue->inDatabase([&](Database& db) {
        auto rows =
            db.executeQuery("SELECT *, ROWID FROM " + kUploaders + " WHERE userId = ? AND targetId = ? AND type = ?;",
                            {userId, targetId, type});
        if (!rows) return;
        while (rows->next()) {
            auto uploader = std::make_shared<ZUNCommentModelUploader>();
            uploader->setIdendifier(rows->int64ForColumn("rowid"));
            uploader->userId = userId;
            uploader->targetId = targetId;
            uploader->type = type;
            uploader->tag = rows->stringForColumn("tag");
            uploader->images = ZUNImageUploader::imageLoadersFromDatabaseString(rows->stringForColumn("images"));
            uploader->parent = parentFromText(rows->stringForColumn("parent"));
            uploader->content = rows->stringForColumn("content").value_or("");
            uploaders.push_back(std::move(uploader));
        }
    });
    for (const auto& uploader : uploaders) loadPictures(uploader->images);
    return uploaders;
}

Uploaders ZUNCommentModelUploaderDatabase::commentModelUploadersWithUserId(const std::string& userId,
                                                                           const std::string& targetId,
                                                                           const std::string& type,
                                                                           const std::optional<std::string>& parentId) {
    Uploaders kept;
    if (!parentId) return kept;
    for (auto& uploader : commentModelUploadersWithUserId(userId, targetId, type)) {
        if (uploader->parent && uploader->parent->identifier == *parentId) kept.push_back(std::move(uploader));
    }
    return kept;
}

bool ZUNCommentModelUploaderDatabase::saveCommentModelUploader(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    if (!uploader || empty(uploader->userId) || empty(uploader->targetId) || empty(uploader->type)) return false;
    ZUNImageUploader::saveFiles(uploader->images);
    const auto queue = database();
    if (!queue) return false;
    const std::string parentText = textFromParent(uploader->parent);
    const std::string imagesText = ZUNImageUploader::databaseStringFromImageLoaders(uploader->images);
    bool saved = false;
    bool inserted = false;
    queue->inDatabase([&](Database& db) {
        if (uploader->idendifier() < 0) {
            saved = db.executeUpdate("INSERT INTO " + kUploaders +
                                         "(userId, targetId, type, content, parent, tag, images) "
                                         "VALUES(?, ?, ?, ?, ?, ?, ?)",
                                     {*uploader->userId, *uploader->targetId, *uploader->type, uploader->content,
                                      parentText, uploader->tag.value_or(""), imagesText});
            if (saved) {
                uploader->setIdendifier(db.lastInsertRowId());
                inserted = true;
            }
        } else {
            // The pictures too: an edited comment keeps its new pictures
            // across a restart.
            saved = db.executeUpdate("UPDATE " + kUploaders +
                                         " SET userId = ?, targetId = ?, type = ?, content = ?, parent = ?, tag = ?, "
                                         "images = ? WHERE ROWID = ?",
                                     {*uploader->userId, *uploader->targetId, *uploader->type, uploader->content,
                                      parentText, textOrNull(uploader->tag), imagesText, uploader->idendifier()});
        }
    });
    // Announced once the queue is free again.
    if (inserted) notifySavedCommentModelUploaders({uploader}, {});
    return saved;
}

bool ZUNCommentModelUploaderDatabase::removeCommentModelUploader(
    const std::shared_ptr<ZUNCommentModelUploader>& uploader) {
    if (!uploader || uploader->idendifier() < 0) return true;
    for (const auto& image : uploader->images) image->deleteLocalFile();
    const auto queue = database();
    if (!queue) return false;
    bool removed = false;
    queue->inDatabase([&](Database& db) {
        removed = db.executeUpdate("DELETE FROM " + kUploaders + " WHERE ROWID = ?", {uploader->idendifier()});
    });
    if (removed) notifySavedCommentModelUploaders({}, {uploader});
    return removed;
}

void ZUNCommentModelUploaderDatabase::notifySavedCommentModelUploaders(const Uploaders& saved,
                                                                       const Uploaders& deleted) {
    auto notification = std::make_shared<ZUNCommentModelUploaderDatabaseNotification>(saved, deleted);
    ZUNRunBlockOnMainThread([notification] { NSNotificationCenter::defaultCenter()->postNotification(notification); });
}

std::shared_ptr<ZUNCommentDraftLoader> ZUNCommentModelUploaderDatabase::commentModelDraftWithUserId(
    const std::string& userId, const std::string& targetId, const std::string& type,
    const std::optional<std::string>& parentId) {
    if (userId.empty() || targetId.empty() || type.empty()) return nullptr;
    const auto queue = database();
    if (!queue) return nullptr;
    std::shared_ptr<ZUNCommentDraftLoader> draft;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery(
            "SELECT content, images FROM " + kDrafts + " WHERE userId = ? AND targetId = ? AND type = ? AND parent = ?",
            {userId, targetId, type, parentId.value_or("")});
        if (!rows || !rows->next()) return;
        draft = std::make_shared<ZUNCommentDraftLoader>();
        draft->userId = userId;
        draft->targetId = targetId;
        draft->type = type;
        draft->parent = parentId;
        draft->content = rows->stringForColumn("content").value_or("");
        const auto images = rows->stringForColumn("images");
        if (!empty(images)) draft->images = ZUNImageUploader::imageLoadersFromDatabaseString(images);
        rows->close();
    });
    if (draft) loadPictures(draft->images);
    return draft;
}

bool ZUNCommentModelUploaderDatabase::saveCommentDraftModel(const std::shared_ptr<ZUNCommentDraftLoader>& draft) {
    if (!draft || empty(draft->userId) || empty(draft->targetId) || empty(draft->type)) return false;
    if (const auto stored =
            commentModelDraftWithUserId(*draft->userId, *draft->targetId, *draft->type, draft->parent)) {
        for (const auto& old : stored->images) {
            bool kept = false;
            for (const auto& image : draft->images) {
                if (image->URLString() == old->URLString()) kept = true;
            }
            if (!kept) old->deleteLocalFile();
        }
    }
    ZUNImageUploader::saveFiles(draft->images);
    const auto queue = database();
    if (!queue) return false;
    const std::string imagesText = ZUNImageUploader::databaseStringFromImageLoaders(draft->images);
    bool saved = false;
    queue->inDatabase([&](Database& db) {
        saved = db.executeUpdate(
            "INSERT OR REPLACE INTO " + kDrafts + " VALUES(?, ?, ?, ?, ?, ?)",
            {*draft->userId, *draft->targetId, *draft->type, draft->content, draft->parent.value_or(""), imagesText});
    });
    return saved;
}

bool ZUNCommentModelUploaderDatabase::removeCommentDraftModel(const std::shared_ptr<ZUNCommentDraftLoader>& draft) {
    if (!draft || empty(draft->userId) || empty(draft->targetId) || empty(draft->type)) return false;
    if (const auto stored =
            commentModelDraftWithUserId(*draft->userId, *draft->targetId, *draft->type, draft->parent)) {
        for (const auto& image : stored->images) image->deleteLocalFile();
    }
    const auto queue = database();
    if (!queue) return false;
    bool removed = false;
    queue->inDatabase([&](Database& db) {
        removed = db.executeUpdate(
            "DELETE FROM " + kDrafts + " WHERE userId = ? AND targetId = ? AND type = ? AND parent = ?",
            {*draft->userId, *draft->targetId, *draft->type, draft->parent.value_or("")});
    });
    return removed;
}
