#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploaderDatabase.h"

#include <map>
#include <mutex>
#include <set>

#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Sections/Shared/ExpertHelp/Model/ZUNExpertHelpDraftLoader.h"
#include "Sections/Shared/ExpertHelp/Upload/ZUNExpertHelpQuestionUploader.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

using Uploaders = std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>;

// The statements, with the table's name in place of "%@".
std::string expertQuestionStatement(const std::string& format) {
    std::string statement = format;
    const std::string name = ZUNExpertHelpQuestionUploaderDatabase::kTableName;
    for (auto at = statement.find("%@"); at != std::string::npos; at = statement.find("%@", at + name.size())) {
        statement.replace(at, 2, name);
    }
    return statement;
}

const std::string& expertQuestionSQL(int which) {
    static const std::vector<std::string> statements = [] {
        std::vector<std::string> all;
        for (const char* format : {
                 "CREATE TABLE IF NOT EXISTS %@ (userId TEXT, helpId TEXT, content TEXT, draft INTEGER)",
                 "ALTER TABLE %@ ADD images TEXT;",
                 "SELECT *, ROWID FROM %@ WHERE userId = ? AND helpId = ? AND draft = 0",
                 "INSERT INTO %@ VALUES(?, ?, ?, ?, ?)",
                 "UPDATE %@ SET content = ?, images = ? WHERE ROWID = ?",
                 "DELETE FROM %@ WHERE ROWID = ?",
                 "SELECT * FROM %@ WHERE userId = ? AND helpId = ? AND draft = 1",
                 "UPDATE %@ SET content = ?, images = ? WHERE userId = ? AND helpId = ? AND draft = 1",
                 "INSERT INTO %@ VALUES (?, ?, ?, ?, ?)",
                 "DELETE FROM %@ WHERE userId = ? AND helpId = ? AND draft = 1",
                 "SELECT content, images FROM %@ WHERE userId = ? AND helpId = ? AND draft = 1",
             }) {
            all.push_back(expertQuestionStatement(format));
        }
        return all;
    }();
    return statements.at(static_cast<std::size_t>(which));
}

enum ExpertQuestionStatement {
    kCreate,
    kAddImages,
    kSelectPending,
    kInsertPending,
    kUpdatePending,
    kDeletePending,
    kDraftExists,
    kUpdateDraft,
    kInsertDraft,
    kDeleteDraft,
    kSelectDraft,
};

// The live uploader of each stored row (see the header). Used inside the
// store's queue turns only, so reads, inserts and deletes see it in order.
struct ExpertQuestionRegistry {
    std::mutex mutex;
    std::map<std::int64_t, std::weak_ptr<ZUNExpertHelpQuestionUploader>> live;
};
ExpertQuestionRegistry& expertQuestionRegistry() {
    static ExpertQuestionRegistry registry;
    return registry;
}

void expertQuestionDeleteLocalFiles(const std::vector<std::shared_ptr<ZUNImageUploader>>& images) {
    for (const auto& image : images) {
        if (image) image->deleteLocalFile();
    }
}

void expertQuestionFetchLocalImages(const std::vector<std::shared_ptr<ZUNImageUploader>>& images) {
    for (const auto& image : images) {
        if (image) image->fetchLocalImage();
    }
}

}  // namespace

std::shared_ptr<DatabaseQueue> ZUNExpertHelpQuestionUploaderDatabase::database() {
    static const std::shared_ptr<DatabaseQueue> queue = []() -> std::shared_ptr<DatabaseQueue> {
        auto opened = ZUNUploadsDatabase::openQueue();
        if (!opened) return nullptr;
        bool ready = false;
        opened->inDatabase([&](Database& db) {
            ready = db.executeUpdate(expertQuestionSQL(kCreate));
            if (!db.columnExists(ZUNExpertHelpQuestionUploaderDatabase::kTableName, "images")) {
                ready = db.executeUpdate(expertQuestionSQL(kAddImages)) && ready;
            }
        });
        if (!ready) {
            opened->close();
            return nullptr;
        }
        return opened;
    }();
    return queue;
}

std::optional<std::vector<std::shared_ptr<ZUNExpertHelpQuestionUploader>>>
ZUNExpertHelpQuestionUploaderDatabase::uploadersWithUserId(const std::string& userId, const std::string& helpId) {
    const auto queue = database();
    if (!queue) return std::nullopt;
    Uploaders uploaders;
    Uploaders rebuilt;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery(expertQuestionSQL(kSelectPending), {userId, helpId});
        if (!rows) return;
        auto& registry = expertQuestionRegistry();
        std::lock_guard lock(registry.mutex);
        while (rows->next()) {
            const std::int64_t rowId = rows->int64ForColumn("ROWID");
            if (const auto it = registry.live.find(rowId); it != registry.live.end()) {
                if (auto running = it->second.lock()) {
                    // A cancelled question's row is on its way out: not shown again.
                    if (!running->cancelled()) uploaders.push_back(std::move(running));
                    continue;
                }
            }
            auto uploader = ZUNExpertHelpQuestionUploader::uploaderWithExpertHelpId(
                helpId, rows->stringForColumn("content").value_or(""), userId,
                ZUNImageUploader::imageLoadersFromDatabaseString(rows->stringForColumn("images")), rowId);
            registry.live[rowId] = uploader;
            rebuilt.push_back(uploader);
            uploaders.push_back(std::move(uploader));
        }
        rows->close();
    });
    for (const auto& uploader : rebuilt) expertQuestionFetchLocalImages(uploader->images());
    return uploaders;
}

bool ZUNExpertHelpQuestionUploaderDatabase::validateUploader(const ZUNExpertHelpQuestionUploader& uploader) {
    return !uploader.userId().empty() && !uploader.content().empty() && !uploader.helpId().empty();
}

bool ZUNExpertHelpQuestionUploaderDatabase::saveUploaders(const Uploaders& uploaders) {
    const auto queue = database();
    if (!queue) return false;
    for (const auto& uploader : uploaders) {
        if (uploader && !uploader->cancelled()) ZUNImageUploader::saveFiles(uploader->images());
    }
    bool result = true;
    queue->inDatabase([&](Database& db) {
        for (const auto& uploader : uploaders) {
            if (!uploader || !validateUploader(*uploader)) {
                result = false;
                continue;
            }
            if (uploader->cancelled()) continue;
            const std::string images = ZUNImageUploader::databaseStringFromImageLoaders(uploader->images());
            if (uploader->identifier() < 0) {
                if (db.executeUpdate(expertQuestionSQL(kInsertPending),
                                     {uploader->userId(), uploader->helpId(), uploader->content(), 0, images})) {
                    const std::int64_t rowId = db.lastInsertRowId();
                    uploader->setIdentifier(rowId);
                    auto& registry = expertQuestionRegistry();
                    std::lock_guard lock(registry.mutex);
                    registry.live[rowId] = uploader;
                } else {
                    result = false;
                }
            } else {
                result = db.executeUpdate(expertQuestionSQL(kUpdatePending),
                                          {uploader->content(), images, uploader->identifier()}) &&
                         result;
            }
        }
    });
    return result;
}

bool ZUNExpertHelpQuestionUploaderDatabase::removeUploaders(const Uploaders& uploaders) {
    for (const auto& uploader : uploaders) {
        if (uploader) expertQuestionDeleteLocalFiles(uploader->images());
    }
    const auto queue = database();
    if (!queue) return false;
    bool result = true;
    queue->inDatabase([&](Database& db) {
        auto& registry = expertQuestionRegistry();
        std::lock_guard lock(registry.mutex);
        for (const auto& uploader : uploaders) {
            if (!uploader || !validateUploader(*uploader) || uploader->identifier() < 0) continue;
            const std::int64_t rowId = uploader->identifier();
            const bool deleted = db.executeUpdate(expertQuestionSQL(kDeletePending), {rowId});
            if (deleted) registry.live.erase(rowId);
            result = deleted && result;
        }
    });
    return result;
}

bool ZUNExpertHelpQuestionUploaderDatabase::saveDraft(const ZUNExpertHelpDraftLoader& draft) {
    const auto queue = database();
    if (!queue) return false;
    if (const auto stored = draftWithUserId(draft.userId, draft.helpId)) {
        std::set<std::string> kept;
        for (const auto& image : draft.images) {
            if (image) {
                if (const auto url = image->URLString()) kept.insert(*url);
            }
        }
        for (const auto& image : stored->images) {
            const auto url = image ? image->URLString() : std::nullopt;
            if (image && (!url || !kept.contains(*url))) image->deleteLocalFile();
        }
    }
    ZUNImageUploader::saveFiles(draft.images);
    const std::string images = ZUNImageUploader::databaseStringFromImageLoaders(draft.images);
    bool result = false;
    queue->inDatabase([&](Database& db) {
        auto existing = db.executeQuery(expertQuestionSQL(kDraftExists), {draft.userId, draft.helpId});
        if (!existing) return;
        const bool exists = existing->next();
        existing->close();
        if (exists) {
            result =
                db.executeUpdate(expertQuestionSQL(kUpdateDraft), {draft.content, images, draft.userId, draft.helpId});
        } else {
            result = db.executeUpdate(expertQuestionSQL(kInsertDraft),
                                      {draft.userId, draft.helpId, draft.content, 1, images});
        }
    });
    return result;
}

bool ZUNExpertHelpQuestionUploaderDatabase::removeDraft(const ZUNExpertHelpDraftLoader* draft) {
    if (!draft) return true;
    const auto queue = database();
    if (!queue) return false;
    const auto stored = draftWithUserId(draft->userId, draft->helpId);
    if (!stored) return true;
    expertQuestionDeleteLocalFiles(stored->images);
    bool result = false;
    queue->inDatabase([&](Database& db) {
        result = db.executeUpdate(expertQuestionSQL(kDeleteDraft), {draft->userId, draft->helpId});
    });
    return result;
}

std::optional<ZUNExpertHelpDraftLoader> ZUNExpertHelpQuestionUploaderDatabase::draftWithUserId(
    const std::string& userId, const std::string& helpId) {
    const auto queue = database();
    if (!queue) return std::nullopt;
    std::optional<ZUNExpertHelpDraftLoader> draft;
    queue->inDatabase([&](Database& db) {
        auto rows = db.executeQuery(expertQuestionSQL(kSelectDraft), {userId, helpId});
        if (!rows) return;
        if (rows->next()) {
            draft = ZUNExpertHelpDraftLoader{
                ZUNImageUploader::imageLoadersFromDatabaseString(rows->stringForColumn("images")),
                rows->stringForColumn("content").value_or(""), helpId, userId};
        }
        rows->close();
    });
    if (draft) expertQuestionFetchLocalImages(draft->images);
    return draft;
}
