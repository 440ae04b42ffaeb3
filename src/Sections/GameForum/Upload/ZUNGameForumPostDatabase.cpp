/*
 * Stores pending forum posts and drafts in one SQLite table, told apart by the draft column (0 or
 * 1), and deletes image files that no longer have a user. A row lists its images as JSON text, and
 * several rows or live uploaders may name the same file, so removal first gathers the URLs still
 * in use from the table and from a registry of pending uploaders in memory. The methods that save
 * or remove hold filesMutex_ throughout, so that no other save or removal comes between this check
 * and the deletion. Rows are read and written inside inDatabase blocks, while images are loaded
 * after the block ends.
 */
#include "Sections/GameForum/Upload/ZUNGameForumPostDatabase.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNUploadsDatabase.h"
#include "General/Base/Upload/ZUNImageUploader.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostDraft.h"
#include "Sections/GameForum/Upload/ZUNGameForumPostModelUploader.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {

// Joined into the SQL text because a table name cannot be a bound parameter; the row's values go
// through ? placeholders.
const std::string kTable = ZUNGameForumPostDatabase::kTableName;

bool isEmpty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

// Keeps a missing text apart from an empty one: the first is stored as NULL, the second as an
// empty string.
DatabaseValue textOrNull(const std::optional<std::string>& text) {
    if (!text) return DatabaseValue();
    return DatabaseValue(*text);
}

void loadImages(const std::vector<std::shared_ptr<ZUNImageUploader>>& images) {
    for (const auto& image : images) (void)image->fetchLocalImage();
}

// Gives a queue whose table is ready for use, or null when opening or preparing fails. The
// constructor keeps that result, and nothing below opens the database again, so the methods test
// queue_ before they use it.
std::shared_ptr<DatabaseQueue> openDatabase() {
    auto queue = ZUNUploadsDatabase::openQueue();
    if (!queue) return nullptr;
    bool prepared = false;
    queue->inDatabase([&](Database& db) {
        prepared = db.executeUpdate("CREATE TABLE IF NOT EXISTS " + kTable +
                                    " (userId TEXT, gameId TEXT, title TEXT, content TEXT, imageUploaders TEXT, "
                                    "draft INTEGER)");
        // CREATE TABLE leaves this column out, so new tables and those lacking it take the same
        // path: the column is added once, at the end, and later openings find it. Rows that
        // existed before it was added hold NULL there.
        if (prepared && !db.columnExists(kTable, "rewardFlowerCount")) {
            prepared = db.executeUpdate("ALTER TABLE " + kTable + " ADD rewardFlowerCount INTEGER;");
        }
    });
    if (!prepared) {
        queue->close();
        return nullptr;
    }
    return queue;
}

// The pending posts alive in memory (their image files are kept).
struct PendingRegistry {
    // Guards uploaders, the list below; registering, unregistering and the search for used files
    // can come from different threads.
    std::mutex mutex;
    // Weak, so being listed here does not keep a post alive. Expired entries are swept out at the
    // next registration or removal.
    std::vector<std::weak_ptr<ZUNGameForumPostModelUploader>> uploaders;
};

// Never destroyed: store calls may still run while the process exits.
PendingRegistry& pendingRegistry() {
    static auto* registry = new PendingRegistry;
    return *registry;
}

// The "url" texts of a stored image list.
void collectURLStrings(const std::optional<std::string>& text, std::set<std::string>& into) {
    if (isEmpty(text)) return;
    // Text that does not parse becomes a JSON null, which the array test below turns away, so it
    // adds no URLs.
    const Json list = NSJSONSerialization::JSONObjectWithData(std::string_view(*text)).value_or(nullptr);
    if (!list.is_array()) return;
    for (const auto& entry : list) {
        if (!entry.is_object()) continue;
        const auto url = entry.find("url");
        if (url != entry.end() && url->is_string()) into.insert(url->get<std::string>());
    }
}

}  // namespace

std::shared_ptr<ZUNGameForumPostDatabase> ZUNGameForumPostDatabase::database() {
    // Never destroyed: store calls may still run while the process exits.
    static const auto* shared =
        new std::shared_ptr<ZUNGameForumPostDatabase>(std::make_shared<ZUNGameForumPostDatabase>());
    return *shared;
}

ZUNGameForumPostDatabase::ZUNGameForumPostDatabase() : queue_(openDatabase()) {}

ZUNGameForumPostDatabase::~ZUNGameForumPostDatabase() = default;

void ZUNGameForumPostDatabase::registerPendingUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
    if (!uploader) return;
    auto& registry = pendingRegistry();
    std::lock_guard lock(registry.mutex);
    // The uploader's own earlier entry goes as well as the expired ones, so registering twice
    // still leaves a single entry.
    std::erase_if(registry.uploaders, [&](const auto& weak) {
        const auto live = weak.lock();
        return !live || live == uploader;
    });
    registry.uploaders.push_back(uploader);
}

void ZUNGameForumPostDatabase::unregisterPendingUploader(const ZUNGameForumPostModelUploader* uploader) {
    auto& registry = pendingRegistry();
    std::lock_guard lock(registry.mutex);
    // The pointer is only compared, not followed. An uploader already in its destructor can no
    // longer be locked, so its entry goes by the first test.
    std::erase_if(registry.uploaders, [&](const auto& weak) {
        const auto live = weak.lock();
        return !live || live.get() == uploader;
    });
}

// Collects the image URLs that still have a user once the excluded post or draft is left out.
// Callers run this while the row they are changing is still in the table; without the exclusion
// that row would keep its own files in use.
std::set<std::string> ZUNGameForumPostDatabase::referencedURLStrings(const Exclusion& exclusion) {
    std::set<std::string> referenced;
    if (queue_) {
        queue_->inDatabase([&](Database& db) {
            auto rows = db.executeQuery("SELECT ROWID, userId, gameId, draft, imageUploaders FROM " + kTable);
            if (!rows) return;
            while (rows->next()) {
                // Draft calls pass -1 here, which fits no row because SQLite picks the ROWIDs of
                // these inserts and counts up from 1.
                if (rows->int64ForColumn(0) == exclusion.rowId) continue;
                const bool isDraft = rows->int64ForColumn("draft") == 1;
                // A draft is recognised by user and game, as saveDraft and removeDraft do not know
                // its ROWID. Pending posts of the same user and game still count as users of their
                // files.
                if (isDraft && exclusion.draftUserId && exclusion.draftGameId &&
                    rows->stringForColumn("userId") == exclusion.draftUserId &&
                    rows->stringForColumn("gameId") == exclusion.draftGameId) {
                    continue;
                }
                collectURLStrings(rows->stringForColumn("imageUploaders"), referenced);
            }
            rows->close();
        });
    }
    // Strong pointers are gathered under the lock and asked for their images after it is released,
    // so the registry is not held during those calls and the uploaders stay alive until the loop
    // is done.
    std::vector<std::shared_ptr<ZUNGameForumPostModelUploader>> live;
    {
        auto& registry = pendingRegistry();
        std::lock_guard lock(registry.mutex);
        for (const auto& weak : registry.uploaders) {
            auto uploader = weak.lock();
            if (!uploader || uploader.get() == exclusion.uploader) continue;
            // Another copy of the row being removed (a list read the store
            // meanwhile) keeps nothing: the post is gone for every copy.
            if (exclusion.rowId >= 0 && uploader->identifier() == exclusion.rowId) continue;
            live.push_back(std::move(uploader));
        }
    }
    for (const auto& uploader : live) {
        for (const auto& image : uploader->imageUploaders()) {
            if (const auto url = image->URLString()) referenced.insert(*url);
        }
    }
    return referenced;
}

void ZUNGameForumPostDatabase::deleteUnusedFiles(const std::vector<std::shared_ptr<ZUNImageUploader>>& images,
                                                 const Exclusion& exclusion) {
    // Spares the table scan when there is nothing to delete.
    if (images.empty()) return;
    // The callers here hold filesMutex_ from before this lookup until the files are gone;
    // otherwise a save could start using a file between the two steps.
    const auto referenced = referencedURLStrings(exclusion);
    for (const auto& image : images) {
        const auto url = image->URLString();
        // An image without a URL cannot be matched against the set, so it goes on to
        // deleteLocalFile.
        if (url && referenced.count(*url)) continue;
        image->deleteLocalFile();
    }
}

ZUNGameForumPostDatabase::Uploaders ZUNGameForumPostDatabase::uploadersWithUserId(const std::string& userId,
                                                                                  const std::string& gameId) {
    Uploaders uploaders;
    if (!queue_) return uploaders;
    queue_->inDatabase([&](Database& db) {
        auto rows = db.executeQuery("SELECT *, ROWID FROM " + kTable + " WHERE userId = ? AND gameId = ? AND draft = 0",
                                    {userId, gameId});
        if (!rows) return;
        while (rows->next()) {
            // ROWID is selected last and read by position, so added columns do not disturb it:
            // with the seven table columns it is the eighth, index 7. It becomes the uploader's
            // identifier, by which saveUploader and removeUploader find the row again.
            uploaders.push_back(ZUNGameForumPostModelUploader::uploaderWithGameId(
                gameId, rows->stringForColumn("title"), rows->stringForColumn("content"), userId,
                ZUNImageUploader::imageLoadersFromDatabaseString(rows->stringForColumn("imageUploaders")),
                rows->int64ForColumn("rewardFlowerCount"), rows->int64ForColumn(rows->columnCount() - 1)));
        }
        rows->close();
    });
    for (const auto& uploader : uploaders) loadImages(uploader->imageUploaders());
    return uploaders;
}

bool ZUNGameForumPostDatabase::saveUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
    // A pending post is looked up by user and game, so one lacking either is refused before any
    // file is written.
    if (!uploader || isEmpty(uploader->userId) || isEmpty(uploader->gameId())) return false;
    std::lock_guard files(filesMutex_);
    const auto images = uploader->imageUploaders();
    // The files are written before the row that names them.
    ZUNImageUploader::saveFiles(images);
    if (!queue_) return false;
    const std::string imagesText = ZUNImageUploader::databaseStringFromImageLoaders(images);
    bool saved = false;
    queue_->inDatabase([&](Database& db) {
        // A negative identifier means that the post has no row yet. A first save inserts one, say
        // ROWID 12, and stores 12 in the uploader, so the next save updates row 12 instead of
        // adding a second.
        if (uploader->identifier() < 0) {
            saved = db.executeUpdate("INSERT INTO " + kTable +
                                         "(userId, gameId, title, content, imageUploaders, rewardFlowerCount, draft) "
                                         "VALUES(?, ?, ?, ?, ?, ?, ?)",
                                     {*uploader->userId, *uploader->gameId(), textOrNull(uploader->title()),
                                      textOrNull(uploader->content()), imagesText, uploader->rewardFlowerCount(), 0});
            // Read in the same block as the INSERT, before another insert through this queue can
            // change the last ROWID.
            if (saved) uploader->setIdentifier(db.lastInsertRowId());
        } else {
            // The user, the game and the draft mark are left alone, so a pending post stays with
            // its first owner and forum.
            saved = db.executeUpdate(
                "UPDATE " + kTable +
                    " SET title = ?, content = ?, imageUploaders = ?, rewardFlowerCount = ? WHERE ROWID = ?",
                {textOrNull(uploader->title()), textOrNull(uploader->content()), imagesText,
                 uploader->rewardFlowerCount(), uploader->identifier()});
        }
    });
    return saved;
}

bool ZUNGameForumPostDatabase::removeUploader(const std::shared_ptr<ZUNGameForumPostModelUploader>& uploader) {
    if (!uploader || isEmpty(uploader->userId) || isEmpty(uploader->gameId())) return false;
    std::lock_guard files(filesMutex_);
    const std::int64_t rowId = uploader->identifier();
    // The row still exists at this point, hence its ROWID in the exclusion; the pointer covers the
    // uploader itself, which may be registered without having a row.
    deleteUnusedFiles(uploader->imageUploaders(), Exclusion{rowId, std::nullopt, std::nullopt, uploader.get()});
    // A post that was not stored has no row to delete: its images have been dealt with above, and
    // the answer is false.
    if (!queue_ || rowId < 0) return false;
    bool removed = false;
    queue_->inDatabase(
        [&](Database& db) { removed = db.executeUpdate("DELETE FROM " + kTable + " WHERE ROWID = ?", {rowId}); });
    return removed;
}

// Rebuilds the draft of one user and game, or gives null when there is none. It does not take
// filesMutex_, which lets saveDraft and removeDraft call it while they hold that lock.
std::shared_ptr<ZUNGameForumPostDraft> ZUNGameForumPostDatabase::readDraft(const std::string& userId,
                                                                           const std::string& gameId) {
    if (!queue_) return nullptr;
    std::shared_ptr<ZUNGameForumPostDraft> draft;
    queue_->inDatabase([&](Database& db) {
        auto rows = db.executeQuery("SELECT title, content, imageUploaders, rewardFlowerCount FROM " + kTable +
                                        " WHERE userId = ? AND gameId = ? AND draft = 1",
                                    {userId, gameId});
        if (!rows) return;
        // The first match is enough, since saveDraft updates an existing draft row rather than
        // adding another.
        if (rows->next()) {
            draft = std::make_shared<ZUNGameForumPostDraft>();
            draft->userId = userId;
            draft->setGameId(gameId);
            draft->setTitle(rows->stringForColumn("title"));
            draft->setContent(rows->stringForColumn("content"));
            draft->setImageUploaders(
                ZUNImageUploader::imageLoadersFromDatabaseString(rows->stringForColumn("imageUploaders")));
            draft->setRewardFlowerCount(rows->int64ForColumn("rewardFlowerCount"));
        }
        rows->close();
    });
    if (draft) loadImages(draft->imageUploaders());
    return draft;
}

std::shared_ptr<ZUNGameForumPostDraft> ZUNGameForumPostDatabase::draftWithUserId(const std::string& userId,
                                                                                 const std::string& gameId) {
    return readDraft(userId, gameId);
}

bool ZUNGameForumPostDatabase::saveDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft) {
    if (!draft) return false;
    // Unlike saveUploader, a missing id is not refused. It is replaced by a text because userId =
    // ? matches no row when NULL is bound, and the draft could then not be found again.
    const std::string userId = draft->userId.value_or("");
    const std::string gameId = draft->gameId().value_or("");
    std::lock_guard files(filesMutex_);
    const auto images = draft->imageUploaders();
    // Files that the new version no longer uses are cleared against the stored version. With a and
    // b stored and b and c in the new draft, a is dropped, and its file goes unless another row or
    // a live pending post names it. This must come before the UPDATE below, which overwrites the
    // old list.
    if (const auto stored = readDraft(userId, gameId)) {
        std::vector<std::shared_ptr<ZUNImageUploader>> dropped;
        for (const auto& old : stored->imageUploaders()) {
            const auto url = old->URLString();
            // Images are matched by URL, because readDraft builds new uploader objects and
            // comparing pointers would find nothing in common. A stored image without a URL counts
            // as dropped.
            const bool kept = std::any_of(images.begin(), images.end(),
                                          [&](const auto& image) { return url && image->URLString() == url; });
            if (!kept) dropped.push_back(old);
        }
        deleteUnusedFiles(dropped, Exclusion{-1, userId, gameId, nullptr});
    }
    ZUNImageUploader::saveFiles(images);
    if (!queue_) return false;
    const std::string imagesText = ZUNImageUploader::databaseStringFromImageLoaders(images);
    bool saved = false;
    queue_->inDatabase([&](Database& db) {
        // Looking up and writing share one block, so that no other work on this queue adds a draft
        // for the same user and game in between.
        auto rows = db.executeQuery("SELECT * FROM " + kTable + " WHERE userId = ? AND gameId = ? AND draft = 1",
                                    {userId, gameId});
        const bool exists = rows && rows->next();
        if (rows) rows->close();
        if (exists) {
            saved = db.executeUpdate("UPDATE " + kTable +
                                         " SET title = ?,  content = ?, imageUploaders = ?, rewardFlowerCount = ? "
                                         "WHERE userId = ? AND gameId = ? AND draft = 1",
                                     {textOrNull(draft->title()), textOrNull(draft->content()), imagesText,
                                      draft->rewardFlowerCount(), userId, gameId});
        } else {
            saved = db.executeUpdate("INSERT INTO " + kTable +
                                         "(userId, gameId, title, content, imageUploaders, rewardFlowerCount, draft) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)",
                                     {userId, gameId, textOrNull(draft->title()), textOrNull(draft->content()),
                                      imagesText, draft->rewardFlowerCount(), 1});
        }
    });
    return saved;
}

bool ZUNGameForumPostDatabase::removeDraft(const std::shared_ptr<ZUNGameForumPostDraft>& draft) {
    // With no draft given there is nothing to remove, which counts as success.
    if (!draft) return true;
    const std::string userId = draft->userId.value_or("");
    const std::string gameId = draft->gameId().value_or("");
    std::lock_guard files(filesMutex_);
    // The images come from the stored row, not from the object passed in, so pictures added to the
    // draft since its last save are not touched here.
    if (const auto stored = readDraft(userId, gameId)) {
        deleteUnusedFiles(stored->imageUploaders(), Exclusion{-1, userId, gameId, nullptr});
    }
    if (!queue_) return false;
    bool removed = false;
    queue_->inDatabase([&](Database& db) {
        // Deletes by user and game, so the object passed in need not be the one that was saved;
        // the draft = 1 test spares pending posts in the same forum.
        removed = db.executeUpdate("DELETE FROM " + kTable + " WHERE userId = ? AND gameId = ? AND draft = 1",
                                   {userId, gameId});
    });
    return removed;
}
