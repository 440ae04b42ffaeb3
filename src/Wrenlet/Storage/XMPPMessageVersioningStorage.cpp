#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <unordered_map>

#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/PlatformNumberText.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"
#include "Wrenlet/Storage/XMPPMessageImage.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/Storage/XMPPMessageVersioningSchema.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPMUCStanza.h"
#include "Wrenlet/XMPP/XMPPParser.h"

namespace {

constexpr const char* kStorageVersionNamespace = "urn:qwds:msgver";
constexpr int kStorageSaveThreshold = 500;
// Under synchronous = NORMAL a commit reaches the disk when the WAL is
// synced, which SQLite does only at checkpoints. The store syncs the WAL
// itself whenever this many frames (pages) were committed since its last
// sync, so a power loss costs at most that many pages of commits, and
// checkpoints (copying the WAL into the database file, syncing both) when its
// queue runs dry with that many frames in the WAL, or during a burst once the
// WAL holds kStorageCheckpointFrames.
constexpr int kStorageUnsyncedFrames = 1000;
constexpr int kStorageCheckpointFrames = 10000;
// A sync starts once this many frames were committed since the last one, so
// that it overlaps the saves before the bound above is reached.
constexpr int kStorageSyncStartFrames = kStorageUnsyncedFrames / 2;

// The store's own syncs of its files: fdatasync of a file's data, fsync of
// a folder's entries.
bool storageSyncDescriptor(int descriptor, XMPPMessageVersioningSQLiteStorage::FileSync what) {
    return what == XMPPMessageVersioningSQLiteStorage::FileSync::Folder ? ::fsync(descriptor) == 0
                                                                        : ::fdatasync(descriptor) == 0;
}

// The number in text[at, at + width) when every character there is a digit.
std::optional<int> storageDigits(std::string_view text, std::size_t at, std::size_t width) {
    if (at + width > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days from 1970-01-01 to the date (proleptic Gregorian); a day past the
// month's end runs on into the next month, as timegm does.
std::int64_t storageDaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yearOfEra = y - era * 400;
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// XEP-0082 date-time: CCYY-MM-DDThh:mm:ss[.sss](Z|(+|-)hh:mm). Read by hand:
// every stanza of a synchronisation answer carries one.
std::optional<NSDate> storageParseDateTime(std::string_view text) {
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = storageDigits(text, 0, 4);
    const auto month = storageDigits(text, 5, 2);
    const auto day = storageDigits(text, 8, 2);
    const auto hour = storageDigits(text, 11, 2);
    const auto minute = storageDigits(text, 14, 2);
    const auto second = storageDigits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    std::size_t at = 19;
    double fraction = 0;
    if (at < text.size() && text[at] == '.') {
        std::size_t digitsEnd = at + 1;
        while (digitsEnd < text.size() && std::isdigit(static_cast<unsigned char>(text[digitsEnd]))) ++digitsEnd;
        if (digitsEnd == at + 1) return std::nullopt;
        fraction = std::strtod(std::string(text.substr(at, digitsEnd - at)).c_str(), nullptr);
        at = digitsEnd;
    }
    int offset = 0;
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at + 6 == text.size() && (text[at] == '+' || text[at] == '-') && text[at + 3] == ':') {
        const auto oh = storageDigits(text, at + 1, 2);
        const auto om = storageDigits(text, at + 4, 2);
        if (!oh || !om || *oh > 23 || *om > 59) return std::nullopt;
        offset = (*oh * 3600 + *om * 60) * (text[at] == '-' ? -1 : 1);
        at += 6;
    } else {
        return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    const std::int64_t seconds =
        storageDaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(seconds) + fraction - offset);
}

// An attribute's value without a copy ("" when absent).
std::string_view storageAttribute(const XMPPElement& element, std::string_view name) {
    for (const auto& [key, value] : element.attributes()) {
        if (key == name) return value;
    }
    return {};
}

// The children storing reads, found in one pass over the stanza's children:
// each the first of its name, as elementForName finds it.
struct StorageStanzaParts {
    const XMPPElement* body = nullptr;  // "body" in any namespace
    const XMPPElement* delay = nullptr;
    const XMPPElement* version = nullptr;
};
StorageStanzaParts storageStanzaParts(const XMPPElement& stanza) {
    StorageStanzaParts parts;
    for (const auto& child : stanza.children()) {
        const XMPPElement* element = child.element.get();
        if (!element) continue;
        const std::string_view name = element->localName();
        if (!parts.body && name == "body") {
            parts.body = element;
        } else if (!parts.delay && name == "delay" && element->xmlns() == "urn:xmpp:delay") {
            parts.delay = element;
        } else if (!parts.version && name == "version" && element->xmlns() == kStorageVersionNamespace) {
            parts.version = element;
        }
    }
    return parts;
}

std::optional<NSDate> storageDelayStamp(const XMPPElement* delay) {
    if (!delay) return std::nullopt;
    return storageParseDateTime(storageAttribute(*delay, "stamp"));
}

std::optional<std::int64_t> storageVersion(const XMPPElement* version) {
    if (!version) return std::nullopt;
    return PlatformNumberText::integerFromText(version->stringValue(), /*allowSign*/ false);
}

std::string storageBareJID(const std::string& text) {
    const auto jid = XMPPJID::jidWithString(text);
    return jid ? jid->bare() : std::string();
}

}  // namespace

std::optional<std::int64_t> XMPPMessageVersioningStanzaVersion(const XMPPElement& stanza) {
    return storageVersion(stanza.elementForName("version", kStorageVersionNamespace).get());
}

XMPPElement::Ptr XMPPMessageVersioningStanzaFromStoredString(const std::string& text) {
    XMPPParser parser;
    XMPPElement::Ptr element;
    int elements = 0;
    bool failed = false;
    parser.onElement = [&](XMPPElement::Ptr e) {
        ++elements;
        element = std::move(e);
    };
    parser.onError = [&](const std::string&, const std::string&) { failed = true; };
    parser.parseData(
        std::string("<stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>"));
    parser.parseData(text);
    // The text is one element: it never ends the stream itself.
    if (parser.ended()) return nullptr;
    parser.parseData(std::string("</stream:stream>"));
    if (failed || parser.failed() || !parser.ended() || elements != 1) return nullptr;
    return element;
}

XMPPElement::Ptr XMPPMessageVersioningMessageRecord::stanza() const {
    return XMPPMessageVersioningStanzaFromStoredString(stanzaXML);
}

bool XMPPMessageVersioningChanges::empty() const {
    return insertedMessages.empty() && updatedMessages.empty() && deletedMessages.empty() &&
           insertedConversations.empty() && updatedConversations.empty() && deletedConversations.empty();
}

void XMPPMessageVersioningChanges::merge(const XMPPMessageVersioningChanges& other) {
    // A row inserted and changed within one save counts as inserted; a row
    // deleted counts only as deleted (or not at all when it was new).
    auto fold = [](std::set<std::int64_t>& inserted, std::set<std::int64_t>& updated, std::set<std::int64_t>& deleted,
                   const std::set<std::int64_t>& oIns, const std::set<std::int64_t>& oUpd,
                   const std::set<std::int64_t>& oDel) {
        inserted.insert(oIns.begin(), oIns.end());
        for (auto id : oUpd) {
            if (!inserted.count(id)) updated.insert(id);
        }
        for (auto id : oDel) {
            updated.erase(id);
            if (inserted.erase(id) == 0) deleted.insert(id);
        }
    };
    fold(insertedMessages, updatedMessages, deletedMessages, other.insertedMessages, other.updatedMessages,
         other.deletedMessages);
    fold(insertedConversations, updatedConversations, deletedConversations, other.insertedConversations,
         other.updatedConversations, other.deletedConversations);
}

// ---------------------------------------------------------------------------

struct XMPPMessageVersioningSQLiteStorage::Impl {
    std::shared_ptr<Database> db;
    std::weak_ptr<XMPPMessageVersioningStorageParent> parent;
    dispatch_queue_t parentQueue;
    bool configured = false;
    std::map<std::string, std::set<std::string>> viewingModeInfo;  // own full JID -> peers on screen
    std::weak_ptr<XMPPMessageVersioningReadContext> mainContext;
    // Commits made through db, the file's only writer: the main context
    // answers a save's rows itself while no commit followed it.
    std::shared_ptr<std::atomic<std::uint64_t>> commits = std::make_shared<std::atomic<std::uint64_t>>(0);

    // Work of the current save.
    XMPPMessageVersioningChanges changes;
    // Stored stanzas told to the parent once the save that holds them is
    // committed, so a reader hearing of one finds its row.
    std::vector<XMPPElement::Ptr> storedSinceSave;
    int unsavedChanges = 0;
    bool inTransaction = false;
    int waitingBlocks = 0;  // guarded by the queue: counted when scheduled, dropped when run
    std::mutex waitingMutex;

    struct Row {
        std::int64_t id = 0;
        std::optional<NSDate> timestamp;
        std::int64_t seq = 0;
        std::optional<std::int64_t> version;
        unsigned status = 0;
        bool outgoing = false;
        bool forwarded = false;
        unsigned type = 0;
        std::string chatJID;
        std::string stanzaXML;
        std::optional<NSData> thumbnailData;
        std::optional<std::int64_t> conversationID;
    };

    void logError(const std::string& what) {
        XMPPLog(XMPPLogFlagError, "XMPPMessageVersioningSQLiteStorage - " + what + ": " + db->lastErrorMessage());
    }

    bool begin() {
        if (inTransaction) return true;
        if (!db->beginDeferredTransaction()) {
            logError("cannot begin a save");
            return false;
        }
        inTransaction = true;
        return true;
    }

    bool update(std::string_view sql, const DatabaseArguments& args = {}) {
        if (!begin()) return false;
        if (!db->executeUpdate(sql, args)) {
            logError("update failed");
            return false;
        }
        ++unsavedChanges;
        return true;
    }

    // The WAL after the last commit: its frames, how many of them are known
    // to be on the disk (the store's own syncs and checkpoints) and how many
    // are known to be in the database file (checkpoints).
    int walFrames = 0;
    int syncedFrames = 0;
    int backfilledFrames = 0;
    // After every commit (the connection's commit listener).
    void walCommitted(int frames) {
        if (walStartedOver()) {
            // Every frame of the earlier log was in the database file, synced;
            // the counts are the new log's.
            syncedFrames = 0;
            backfilledFrames = 0;
            ++walGeneration;
        }
        walFrames = frames;
        if (frames >= kStorageCheckpointFrames) {
            checkpoint();
            return;
        }
        collectSync();
        collectCheckpoint();
        if (!walSync.running && frames - syncedFrames >= kStorageSyncStartFrames) startSync(frames);
    }

    // A sync of the WAL runs beside the store queue, which goes on with its
    // work meanwhile. It starts once half the bound is unsynced, so it has
    // usually ended before the bound is reached; a commit made while the WAL
    // holds kStorageUnsyncedFrames frames not known to be on the disk waits
    // for it first (syncBeforeCommit). What a power loss may cost is thus
    // never more than those frames plus the commit in flight, as with a sync
    // made at once every kStorageUnsyncedFrames frames.
    // The sync goes through a descriptor of the WAL file of the store's own
    // (the connection is the store queue's alone).
    std::string walPath;
    int walDescriptor = -1;
    // A checkpoint that copied the whole log lets the next write start the
    // log over, from its first frame, with a new header (its checkpoint
    // sequence number and salts, bytes 12 to 23). A checkpoint on the
    // connection of the sync queue's (below) may end while the store goes
    // on, so each commit compares the header with the one seen before.
    std::array<unsigned char, 12> walHeader{};
    bool walHeaderRead = false;
    std::uint64_t walGeneration = 0;  // store queue: logs started over so far
    bool walStartedOver() {
        if (walDescriptor < 0 && !walPath.empty()) walDescriptor = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
        std::array<unsigned char, 12> header{};
        const bool read = walDescriptor >= 0 && ::pread(walDescriptor, header.data(), header.size(), 12) ==
                                                    static_cast<ssize_t>(header.size());
        // A header that cannot be read counts as a new log: its frames then
        // count as unsynced, which only syncs earlier.
        const bool startedOver = !read || (walHeaderRead && header != walHeader);
        walHeaderRead = read;
        walHeader = header;
        return startedOver;
    }
    // The folder that names the files: synced with the first sync of the
    // WAL, which makes the WAL's name (and a new database file's) last too.
    // Like the database file's, it counts as synced only once a sync that
    // covered it succeeded; a failed one leaves it to the next sync.
    bool directorySynced = false;  // store queue
    // A new file is made without syncs (XMPPMessageVersioningCreateSchema):
    // its pages reach the disk before the first sync of its WAL, or a power
    // loss could leave a synced WAL beside a database file of no pages, whose
    // WAL SQLite then drops.
    std::string databasePath;
    bool databaseFileSynced = true;  // store queue
    // The store queue's, read by the sync it starts through a copy.
    std::function<bool(int, XMPPMessageVersioningSQLiteStorage::FileSync)> fileSync = storageSyncDescriptor;
    dispatch_queue_t syncQueue = dispatch_queue_create("XMPPMessageVersioningStorage.sync", DISPATCH_QUEUE_SERIAL);
    // Work handed to the sync queue: started and taken back on the store
    // queue (running), its end and result written under syncMutex.
    template <class Result>
    struct SideWork {
        bool running = false;  // store queue: started and not taken back
        bool done = true;      // guarded by syncMutex
        Result result{};       // guarded by syncMutex
    };
    struct SyncResult {
        bool succeeded = true;
        bool databaseSynced = true;
    };
    struct CheckpointResult {
        bool ran = true;  // its connection opened and the checkpoint ran
        int copied = 0;   // the frames of the log in the database file
    };
    SideWork<SyncResult> walSync;      // a WAL sync
    int syncTarget = 0;                // store queue: the frames it covers
    std::uint64_t syncGeneration = 0;  // store queue: of the log it covers
    bool syncCoversDatabase = false;   // store queue: the running sync syncs the database file first
    bool syncCoversDirectory = false;  // store queue: and the folder after the WAL
    std::mutex syncMutex;
    std::condition_variable syncEnded;
    // Checkpoints when the queue has run dry run beside it, on the sync
    // queue (after a sync that runs, never beside one) through a connection
    // of their own, opened by the first and closed by the destructor: the
    // store's next work does not wait for the copy and its syncs. Should
    // that connection fail, the store checkpoints on its own again.
    std::shared_ptr<Database> checkpointDB;  // the sync queue's
    SideWork<CheckpointResult> sideCheckpoint;
    std::uint64_t checkpointGeneration = 0;    // store queue: of the log it copies
    bool checkpointOnStoreConnection = false;  // store queue

    using FileSync = XMPPMessageVersioningSQLiteStorage::FileSync;
    static bool syncPath(const std::string& path, FileSync what, const std::function<bool(int, FileSync)>& sync) {
        const int flags = what == FileSync::Folder ? O_RDONLY | O_DIRECTORY | O_CLOEXEC : O_RDONLY | O_CLOEXEC;
        const int descriptor = ::open(path.c_str(), flags);
        if (descriptor < 0) return false;
        const bool synced = sync(descriptor, what);
        ::close(descriptor);
        return synced;
    }
    std::string folder() const {
        const auto slash = walPath.find_last_of('/');
        return slash == std::string::npos ? std::string(".") : walPath.substr(0, slash + 1);
    }
    // Syncs the WAL on the store queue: the database file first and the
    // folder after it while they are not known to be synced.
    bool syncWALNow() {
        if (!databaseFileSynced) {
            if (!syncPath(databasePath, FileSync::DatabaseFile, fileSync)) return false;
            databaseFileSynced = true;
        }
        if (!db->syncWAL()) return false;
        if (!directorySynced) {
            if (!syncPath(folder(), FileSync::Folder, fileSync)) return false;
            directorySynced = true;
        }
        return true;
    }

    // On the store queue: marks work as started, before it is queued.
    template <class Result>
    void beginSideWork(SideWork<Result>& work) {
        {
            std::lock_guard<std::mutex> lock(syncMutex);
            work.done = false;
        }
        work.running = true;
    }
    // On the sync queue: the work's end and result.
    template <class Result>
    void endSideWork(SideWork<Result>& work, Result result) {
        std::lock_guard<std::mutex> lock(syncMutex);
        work.done = true;
        work.result = result;
        syncEnded.notify_all();
    }
    // On the store queue: whether started work has ended (without waiting).
    template <class Result>
    bool sideWorkEnded(SideWork<Result>& work) {
        if (!work.running) return false;
        std::lock_guard<std::mutex> lock(syncMutex);
        return work.done;
    }
    // On the store queue: waits for started work's end and takes its result.
    template <class Result>
    Result takeSideWork(SideWork<Result>& work) {
        Result result;
        {
            std::unique_lock<std::mutex> lock(syncMutex);
            syncEnded.wait(lock, [&work] { return work.done; });
            result = work.result;
        }
        work.running = false;
        return result;
    }

    void startSync(int frames) {
        if (walDescriptor < 0 && !walPath.empty()) walDescriptor = ::open(walPath.c_str(), O_RDONLY | O_CLOEXEC);
        if (walDescriptor < 0) {
            if (syncWALNow()) syncedFrames = frames;
            return;
        }
        // The database file first when it was made without syncs, the folder
        // last until a sync of it succeeded (waitForSync counts them).
        syncCoversDatabase = !databaseFileSynced;
        syncCoversDirectory = !directorySynced;
        beginSideWork(walSync);
        syncTarget = frames;
        syncGeneration = walGeneration;
        dispatch_async(syncQueue, [this, descriptor = walDescriptor, syncFile = fileSync,
                                   folder = syncCoversDirectory ? folder() : std::string(),
                                   unsyncedDatabase = syncCoversDatabase ? databasePath : std::string()] {
            const bool database =
                unsyncedDatabase.empty() || syncPath(unsyncedDatabase, FileSync::DatabaseFile, syncFile);
            const bool succeeded = database && syncFile(descriptor, FileSync::WAL) &&
                                   (folder.empty() || syncPath(folder, FileSync::Folder, syncFile));
            endSideWork(walSync, SyncResult{succeeded, database});
        });
    }
    // A passive checkpoint on the sync queue's connection, as the store's
    // connection would make it (SQLite syncs the WAL, copies it into the
    // database file and syncs that), queued behind a sync that runs.
    void startCheckpoint() {
        collectCheckpoint();
        if (sideCheckpoint.running || !checkpointWanted()) return;
        if (checkpointOnStoreConnection) {
            checkpoint();
            return;
        }
        beginSideWork(sideCheckpoint);
        checkpointGeneration = walGeneration;
        dispatch_async(syncQueue, [this] {
            CheckpointResult result;
            result.ran = checkpointOnOwnConnection(&result.copied);
            endSideWork(sideCheckpoint, result);
        });
    }
    // On the sync queue: checkpointDB, opened by the first checkpoint.
    bool checkpointOnOwnConnection(int* copied) {
        if (!checkpointDB) {
            auto connection = Database::databaseWithPath(databasePath);
            connection->setGuardsCallsWithMutex(false);
            if (!connection->open(Database::OpenMode::ReadWrite) ||
                !connection->executeUpdate("PRAGMA synchronous = NORMAL")) {
                XMPPLog(XMPPLogFlagError,
                        "XMPPMessageVersioningSQLiteStorage - cannot open the checkpoints' connection: " +
                            connection->lastErrorMessage());
                return false;
            }
            checkpointDB = std::move(connection);
        }
        if (checkpointDB->checkpointWAL(nullptr, copied)) return true;
        XMPPLog(XMPPLogFlagError,
                "XMPPMessageVersioningSQLiteStorage - checkpoint failed: " + checkpointDB->lastErrorMessage());
        *copied = 0;
        return true;  // the connection works: the next checkpoint tries again
    }
    // A checkpoint that has ended counts at once, without waiting for one that runs.
    void collectCheckpoint() {
        if (sideWorkEnded(sideCheckpoint)) waitForCheckpoint();
    }
    void waitForCheckpoint() {
        if (!sideCheckpoint.running) return;
        const auto [ran, copied] = takeSideWork(sideCheckpoint);
        if (!ran) {
            logError("cannot checkpoint beside the store");
            checkpointOnStoreConnection = true;
            return;
        }
        // The frames it copied are in the database file, synced; of a log
        // started over since, none is.
        if (checkpointGeneration != walGeneration) return;
        syncedFrames = std::max(syncedFrames, copied);
        backfilledFrames = std::max(backfilledFrames, copied);
    }
    // Before a commit: with the bound of unsynced frames reached, the
    // running sync ends first (and the WAL is synced here should it fail).
    void syncBeforeCommit() {
        if (walFrames - syncedFrames < kStorageUnsyncedFrames) return;
        waitForSync();
        if (walFrames - syncedFrames >= kStorageUnsyncedFrames && syncWALNow()) syncedFrames = walFrames;
    }
    // A sync that has ended counts at once, without waiting for one that runs.
    void collectSync() {
        if (sideWorkEnded(walSync)) waitForSync();
    }
    // Before a checkpoint or closing: the running sync ends first.
    void waitForSync() {
        if (!walSync.running) return;
        const auto [succeeded, databaseSynced] = takeSideWork(walSync);
        if (syncCoversDatabase && databaseSynced) databaseFileSynced = true;
        if (succeeded) {
            // Of a log started over since it began (after a checkpoint that
            // ran before it), its frames are not the new log's.
            if (syncGeneration == walGeneration) syncedFrames = std::max(syncedFrames, syncTarget);
            if (syncCoversDirectory) directorySynced = true;
        } else {
            // What it covered counts as unsynced still: synced here at once,
            // or else by the next sync.
            logError("cannot sync the WAL");
            if (syncWALNow()) syncedFrames = walFrames;
        }
    }
    // Everything that runs beside the queue ends (closing, tests).
    void waitForFileWork() {
        waitForSync();
        waitForCheckpoint();
    }

    void checkpoint() {
        waitForFileWork();
        int log = 0;
        int copied = 0;
        if (!db->checkpointWAL(&log, &copied)) return;
        if (copied >= log) {
            // All copied (and synced first): the next commit may start the
            // WAL over, so the count starts from none (counting too many
            // unsynced frames only syncs earlier).
            syncedFrames = 0;
            walFrames = 0;
            backfilledFrames = 0;
            return;
        }
        // Readers held it back: the frames it copied were synced, the rest
        // perhaps not.
        syncedFrames = std::max(syncedFrames, copied);
        backfilledFrames = std::max(backfilledFrames, copied);
        if (log - syncedFrames >= kStorageUnsyncedFrames && syncWALNow()) syncedFrames = log;
    }
    // After each block: saves when the queue ran dry or enough changes wait;
    // a queue run dry checkpoints a WAL of kStorageUnsyncedFrames or more that
    // are not in the database file (beside the queue).
    bool checkpointWanted() const { return walFrames - backfilledFrames >= kStorageUnsyncedFrames; }
    void afterBlock(int waiting) {
        if (inTransaction && (waiting == 0 || unsavedChanges >= kStorageSaveThreshold)) {
            save(waiting == 0);
        } else if (waiting == 0 && checkpointWanted()) {
            startCheckpoint();  // a burst whose last block wrote nothing
        }
    }

    void save(bool queueDrained = true) {
        if (!inTransaction) return;
        bool written = writePendingConversations();
        inTransaction = false;
        unsavedChanges = 0;
        for (auto& [user, status] : lastStatuses) {
            if (!status.dirty) continue;
            written =
                written &&
                db->executeUpdate(
                    "INSERT INTO last_status (user_jid, last_version, last_seq) VALUES (?, ?, ?) "
                    "ON CONFLICT(user_jid) DO UPDATE SET last_version = excluded.last_version, "
                    "last_seq = excluded.last_seq",
                    {user,
                     status.lastVersion ? DatabaseValue(static_cast<long long>(*status.lastVersion)) : DatabaseValue(),
                     static_cast<long long>(status.lastSeq)});
            status.dirty = false;
        }
        // Read in the save's transaction, after its last write: what its
        // commit leaves in these rows.
        auto committed = written ? committedMessages() : XMPPMessageVersioningCommittedMessages{};
        syncBeforeCommit();
        if (!written || !db->commit()) {
            logError("save failed");
            db->rollback();
            pendingConversations.clear();
            changes = {};
            storedSinceSave.clear();
            // What the caches hold may not have reached the file.
            lastStatuses.clear();
            conversationIDs.clear();
            return;
        }
        committed.commit = commits->fetch_add(1, std::memory_order_acq_rel) + 1;
        if (queueDrained && checkpointWanted()) startCheckpoint();
        for (auto& stanza : storedSinceSave) tellStored(std::move(stanza));
        storedSinceSave.clear();
        if (changes.empty()) return;
        auto context = mainContext.lock();
        auto payload = std::move(changes);
        changes = {};
        if (!context) return;
        dispatch_async(dispatch_get_main_queue(),
                       [weak = std::weak_ptr<XMPPMessageVersioningReadContext>(context), payload = std::move(payload),
                        committed = std::move(committed)]() mutable {
                           if (auto ctx = weak.lock()) ctx->mergeChanges(payload, std::move(committed));
                       });
    }

    // The message rows the current save inserted or updated, for the main
    // context (none when it has gone, or more than the few a live change
    // touches: its lists read many rows at once).
    XMPPMessageVersioningCommittedMessages committedMessages() {
        XMPPMessageVersioningCommittedMessages committed;
        if (changes.insertedMessages.size() + changes.updatedMessages.size() >
                XMPPMessageVersioningCommittedMessages::kRows ||
            mainContext.expired()) {
            return committed;
        }
        for (const auto* ids : {&changes.insertedMessages, &changes.updatedMessages}) {
            for (const auto id : *ids) {
                if (auto record = XMPPMessageVersioningReadContext::readMessageWithObjectID(*db, id)) {
                    committed.rows.emplace(id, std::move(*record));
                }
            }
        }
        return committed;
    }

    // A row of kMessageWithIDQuery, read by column index (its column order).
    static Row readRow(DatabaseResultSet& rs) {
        Row row;
        row.id = rs.int64ForColumn(0);
        if (!rs.columnIsNull(1)) row.timestamp = NSDate::dateWithTimeIntervalSince1970(rs.doubleForColumn(1));
        row.seq = rs.int64ForColumn(2);
        if (!rs.columnIsNull(3)) row.version = rs.int64ForColumn(3);
        row.status = static_cast<unsigned>(rs.int64ForColumn(4));
        row.outgoing = rs.intForColumn(5) != 0;
        row.forwarded = rs.intForColumn(6) != 0;
        row.type = static_cast<unsigned>(rs.int64ForColumn(7));
        row.chatJID = rs.stringForColumn(8).value_or("");
        row.stanzaXML = rs.stringForColumn(9).value_or("");
        row.thumbnailData = rs.dataForColumn(10);
        if (!rs.columnIsNull(11)) row.conversationID = rs.int64ForColumn(11);
        return row;
    }

    static constexpr const char* kMessageIDWithElementIDQuery =
        "SELECT id FROM message WHERE element_id = ? AND user_jid = ? ORDER BY id DESC LIMIT 1";
    static constexpr const char* kMessageWithIDQuery =
        "SELECT id, timestamp, seq, version, status, outgoing, forwarded, type, chat_jid, stanza, thumbnail_data, "
        "conversation_id FROM message WHERE id = ?";

    // The newest row with the element id. Most stanzas of a synchronisation
    // are new: the id alone is looked up first (from the index only, with a
    // one-column result), and the row read only when there is one.
    std::optional<Row> messageWithID(const std::string& elementID, const std::string& user) {
        std::int64_t id = 0;
        {
            auto rs = db->executeQuery(kMessageIDWithElementIDQuery, {elementID, user});
            if (!rs || !rs->next()) return std::nullopt;
            id = rs->int64ForColumn(0);
        }
        auto rs = db->executeQuery(kMessageWithIDQuery, {static_cast<long long>(id)});
        if (!rs || !rs->next()) return std::nullopt;
        return readRow(*rs);
    }

    // A new message row, unless the user has a row with its element id:
    // the row's user is then NULL, which its NOT NULL column refuses and
    // OR IGNORE drops, so the one statement makes the duplicate check (an
    // index seek) and the insert. Other constraints cannot fail it: every
    // other NOT NULL column gets a value, and only the row id is unique.
    static constexpr const char* kInsertNewMessage =
        "INSERT OR IGNORE INTO message (element_id, outgoing, forwarded, user_jid, body, type, conversation_type, "
        "thumbnail_data, timestamp, chat_jid, stanza, status, version, seq, conversation_id, "
        "unread_conversation_id) "
        "VALUES (?1, ?2, ?3, CASE WHEN ?1 IS NOT NULL AND EXISTS (SELECT 1 FROM message WHERE element_id = ?1 AND "
        "user_jid = ?4) THEN NULL ELSE ?4 END, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, "
        "CASE WHEN ?16 THEN ?15 END)";
    // Kept by the connection: it runs once per stored stanza.
    Database::PreparedStatement insertNewMessagePrepared;
    enum class Insertion { inserted, stored, failed };
    Insertion insertNewMessage(const DatabaseArguments& args) {
        if (!begin()) return Insertion::failed;
        if (!insertNewMessagePrepared.isValid()) insertNewMessagePrepared = db->prepareForReuse(kInsertNewMessage);
        if (!insertNewMessagePrepared.isValid() || !db->executeUpdate(insertNewMessagePrepared, args)) {
            logError("update failed");
            return Insertion::failed;
        }
        if (db->changes() == 0) return Insertion::stored;
        ++unsavedChanges;
        return Insertion::inserted;
    }

    // Bare JIDs of the addresses seen (a synchronisation answer names the
    // same few peers over and over; preparing each costs far more than a
    // lookup). Store queue only; emptied when it grows large.
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
    };
    std::unordered_map<std::string, std::string, TextHash, std::equal_to<>> bareJIDs;
    const std::string& bareJIDOf(std::string_view text) {
        const auto found = bareJIDs.find(text);
        if (found != bareJIDs.end()) return found->second;
        if (bareJIDs.size() >= 4096) bareJIDs.clear();
        std::string key(text);
        std::string bare = storageBareJID(key);
        return bareJIDs.emplace(std::move(key), std::move(bare)).first->second;
    }

    // The users' last version and sequence, read once and written back
    // with each save (this store is the file's only writer).
    struct LastStatus {
        std::optional<std::int64_t> lastVersion;
        std::int64_t lastSeq = 0;
        bool dirty = false;
    };
    std::map<std::string, LastStatus> lastStatuses;
    // Conversation ids by (user, peer); looked up without copying the two texts.
    struct ConversationKeyLess {
        using is_transparent = void;
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return std::pair<std::string_view, std::string_view>(a.first, a.second) <
                   std::pair<std::string_view, std::string_view>(b.first, b.second);
        }
    };
    std::map<std::pair<std::string, std::string>, std::int64_t, ConversationKeyLess> conversationIDs;

    LastStatus& lastStatus(const std::string& user) {
        const auto found = lastStatuses.find(user);
        if (found != lastStatuses.end()) return found->second;
        LastStatus status;
        auto rs = db->executeQuery("SELECT last_version, last_seq FROM last_status WHERE user_jid = ?", {user});
        if (!rs) {
            XMPPLog(XMPPLogFlagError,
                    "XMPPMessageVersioningSQLiteStorage - Error executing fetchRequest: " + db->lastErrorMessage());
        } else if (rs->next()) {
            if (!rs->columnIsNull(0)) status.lastVersion = rs->int64ForColumn(0);
            status.lastSeq = rs->int64ForColumn(1);
        }
        return lastStatuses[user] = status;
    }
    void setLastVersion(const std::string& user, std::int64_t version) {
        if (!begin()) return;
        auto& status = lastStatus(user);
        status.lastVersion = version;
        markChanged(status);
    }
    // The save threshold counts changed rows, as many times as they change
    // before the save: a user's last status counts once.
    void markChanged(LastStatus& status) {
        if (!status.dirty) ++unsavedChanges;
        status.dirty = true;
    }
    std::int64_t nextSeq(const std::string& user) {
        auto& status = lastStatus(user);
        if (begin()) {
            ++status.lastSeq;
            markChanged(status);
        }
        return status.lastSeq;
    }

    // isImage: the stanza is a message with an image element.
    unsigned messageTypeOf(const XMPPElement& stanza, bool isImage) {
        if (auto p = parent.lock()) return p->messageTypeOf(stanza);
        if (stanza.localName() != "message") return XMPPMessageTypeOther;
        return isImage ? XMPPMessageTypeImage : XMPPMessageTypeText;
    }
    unsigned conversationTypeOf(const XMPPElement& stanza) {
        if (auto p = parent.lock()) return p->conversationTypeOf(stanza);
        return storageAttribute(stanza, "type") == "groupchat" ? XMPPConversationTypeGroupChat
                                                               : XMPPConversationTypeChat;
    }

    void notifyStored(XMPPElement::Ptr stanza) {
        if (inTransaction) {
            storedSinceSave.push_back(std::move(stanza));
        } else {
            tellStored(std::move(stanza));
        }
    }
    void tellStored(XMPPElement::Ptr stanza) {
        auto p = parent.lock();
        if (!p || !parentQueue) return;
        dispatch_async(parentQueue, [weak = parent, stanza = std::move(stanza)] {
            if (auto parent = weak.lock()) parent->xmppMessageVersioningDidStoreStanza(stanza);
        });
    }

    void markConversationUpdated(std::optional<std::int64_t> conversationID) {
        if (conversationID && !changes.insertedConversations.count(*conversationID)) {
            changes.updatedConversations.insert(*conversationID);
        }
    }
    void markMessageUpdated(std::int64_t id, std::optional<std::int64_t> conversationID) {
        if (!changes.insertedMessages.count(id)) changes.updatedMessages.insert(id);
        markConversationUpdated(conversationID);
    }

    // Acknowledgement of an own message (also a sent carbon or a room's
    // reflection of a stored one).
    void updateMessageReceipt(const XMPPElement& stanza, const std::string& user) {
        const auto version = XMPPMessageVersioningStanzaVersion(stanza);
        const auto row = stanza.elementID().empty() ? std::nullopt : messageWithID(stanza.elementID(), user);
        if (row) {
            const auto newVersion = row->version ? row->version : version;
            DatabaseArguments args{static_cast<long long>(XMPPMessageStatusDone)};
            args.push_back(newVersion ? DatabaseValue(static_cast<long long>(*newVersion)) : DatabaseValue());
            args.push_back(static_cast<long long>(row->id));
            if (update("UPDATE message SET status = ?, version = ? WHERE id = ?", args)) {
                markMessageUpdated(row->id, row->conversationID);
            }
        }
        if (version) setLastVersion(user, *version);
        if (row) {
            auto stored = XMPPMessageVersioningStanzaFromStoredString(row->stanzaXML);
            if (stored) {
                if (row->thumbnailData) XMPPMessageSetThumbnailData(stored, row->thumbnailData);
                notifyStored(stored);
            }
        }
    }

    std::optional<std::int64_t> conversationOf(const std::string& user, const std::string& chat) {
        const auto found = conversationIDs.find(std::pair<std::string_view, std::string_view>(user, chat));
        if (found != conversationIDs.end()) return found->second;
        auto rs = db->executeQuery("SELECT id FROM conversation WHERE user_jid = ? AND chat_jid = ?", {user, chat});
        if (!rs || !rs->next()) return std::nullopt;
        return conversationIDs[std::make_pair(user, chat)] = rs->int64ForColumn(0);
    }
    std::optional<std::int64_t> makeConversation(const std::string& user, const std::string& chat, unsigned type,
                                                 const std::optional<std::string>& nickname = std::nullopt) {
        if (!update(
                "INSERT INTO conversation (chat_jid, user_jid, type, muc_joined, muc_nickname) "
                "VALUES (?, ?, ?, 1, ?)",
                {chat, user, static_cast<long long>(type), nickname ? DatabaseValue(*nickname) : DatabaseValue()})) {
            return std::nullopt;
        }
        const auto id = db->lastInsertRowId();
        changes.insertedConversations.insert(id);
        return conversationIDs[std::make_pair(user, chat)] = id;
    }

    // The stored row's conversation: membership, and the row as its last
    // message when it is newer than the current one.
    //
    // A run of stored stanzas (a synchronisation answer) touches the same few
    // conversations over and over, so their rows are written once per
    // conversation: before the save commits and before any other work of the
    // store reads or changes conversations. The newest row wins, and of rows
    // with the same time the last one stored (an answer that came after the
    // user's own message in the same second), as if each were written at once.
    struct PendingConversation {
        bool joined = false;
        double timestamp = 0;
        std::int64_t messageID = 0;
    };
    std::map<std::int64_t, PendingConversation> pendingConversations;

    void updateConversation(std::int64_t conversation, std::int64_t messageID, const XMPPElement::Ptr& stanza,
                            bool outgoing, const NSDate& timestamp) {
        if (!begin()) return;
        const PendingConversation next{groupMembershipAfter(stanza, outgoing), timestamp.timeIntervalSince1970(),
                                       messageID};
        const auto [found, added] = pendingConversations.try_emplace(conversation, next);
        if (added) {
            ++unsavedChanges;  // one changed conversation row, however many messages it gets
        } else {
            found->second.joined = next.joined;
            if (next.timestamp >= found->second.timestamp) {
                found->second.timestamp = next.timestamp;
                found->second.messageID = next.messageID;
            }
        }
    }

    bool writePendingConversations() {
        bool written = true;
        for (const auto& [conversation, pending] : pendingConversations) {
            written =
                written && update(
                               "UPDATE conversation SET muc_joined = ?1, "
                               "timestamp = CASE WHEN last_message_id IS NULL OR ?2 >= IFNULL((SELECT timestamp FROM "
                               "message WHERE id = last_message_id), -1e300) THEN ?2 ELSE timestamp END, "
                               "last_message_id = CASE WHEN last_message_id IS NULL OR ?2 >= IFNULL((SELECT timestamp "
                               "FROM message WHERE id = last_message_id), -1e300) THEN ?3 ELSE last_message_id END "
                               "WHERE id = ?4",
                               {pending.joined, pending.timestamp, static_cast<long long>(pending.messageID),
                                static_cast<long long>(conversation)});
        }
        pendingConversations.clear();
        return written;
    }

    // Whether the user is in the room after this stanza: every stanza of a
    // conversation says so, except an invitation received and the room's
    // destruction or the user's own leaving or removal.
    static bool groupMembershipAfter(const XMPPElement::Ptr& stanza, bool outgoing);

    void storeStanza(const XMPPElement::Ptr& stanza, bool outgoing, bool forwarded, const XMPPJID& myJID) {
        std::string user = myJID.bare();
        std::string elementID = stanza->elementID();
        const bool isMessage = stanza->localName() == "message";
        // A sent carbon (or a room's reflection) of a stored message is its
        // acknowledgement: those are looked up first. For every other stanza
        // the insert itself tells a new element id from a stored one
        // (kInsertNewMessage), and the stored row is read only then.
        if (!elementID.empty() && isMessage && outgoing && forwarded && messageWithID(elementID, user)) {
            updateMessageReceipt(*stanza, user);
            return;
        }
        // Only the sender's own copy may name a local file.
        if (!outgoing || forwarded) XMPPMessageStripLocalImage(*stanza);

        const StorageStanzaParts parts = storageStanzaParts(*stanza);
        std::optional<std::string> body =
            parts.body ? std::optional<std::string>(parts.body->stringValue()) : std::nullopt;
        const bool isImage = isMessage && XMPPMessageIsMediaImage(*stanza);
        const unsigned type = messageTypeOf(*stanza, isImage);
        const unsigned conversationType = conversationTypeOf(*stanza);
        const std::optional<NSData> thumbnail = isMessage ? XMPPMessageThumbnailData(stanza) : std::nullopt;
        // A stored row keeps its time (below).
        NSDate timestamp;
        if (const auto stamp = storageDelayStamp(parts.delay)) {
            timestamp = *stamp;
        } else {
            timestamp = NSDate::date();
        }
        std::string chat = bareJIDOf(storageAttribute(*stanza, outgoing ? "to" : "from"));
        unsigned status = XMPPMessageStatusDone;
        if (outgoing && !forwarded) {
            status = XMPPMessageStatusPending;
        } else if (isImage && (!thumbnail || thumbnail->empty())) {
            status = XMPPMessageStatusPending;
        }
        const auto version = storageVersion(parts.version);
        if (version) setLastVersion(user, *version);
        const std::int64_t seq = nextSeq(user);
        auto conversation = conversationOf(user, chat);
        if (!conversation) conversation = makeConversation(user, chat, conversationType);
        if (!conversation) return;
        // Incoming rows join the unread set unless their chat is on screen.
        bool unread = false;
        if (!outgoing) {
            const auto viewing = viewingModeInfo.empty() ? viewingModeInfo.end() : viewingModeInfo.find(myJID.full());
            bool onScreen = false;
            if (viewing != viewingModeInfo.end() && !viewing->second.empty()) {
                const auto peer = XMPPJID::jidWithString(chat);
                onScreen = peer && viewing->second.count(peer->full());
            }
            unread = !onScreen;
        }

        // The texts are not used past here: moved into the arguments.
        DatabaseArguments args;
        args.reserve(17);
        args.push_back(elementID.empty() ? DatabaseValue() : DatabaseValue(std::move(elementID)));
        args.push_back(outgoing);
        args.push_back(forwarded);
        args.push_back(std::move(user));
        args.push_back(body ? DatabaseValue(std::move(*body)) : DatabaseValue());
        args.push_back(static_cast<long long>(type));
        args.push_back(static_cast<long long>(conversationType));
        args.push_back(thumbnail ? DatabaseValue(*thumbnail) : DatabaseValue());
        args.push_back(timestamp.timeIntervalSince1970());
        args.push_back(std::move(chat));
        args.push_back(stanza->XMLString());
        args.push_back(static_cast<long long>(status));
        args.push_back(version ? DatabaseValue(static_cast<long long>(*version)) : DatabaseValue());
        args.push_back(static_cast<long long>(seq));
        args.push_back(static_cast<long long>(*conversation));
        args.push_back(unread);
        std::int64_t id = 0;
        const Insertion insertion = insertNewMessage(args);
        if (insertion == Insertion::failed) return;
        if (insertion == Insertion::inserted) {
            id = db->lastInsertRowId();
            changes.insertedMessages.insert(id);
        } else {
            // The element id is stored already: that row is updated, and
            // keeps its time.
            const auto row = args[0].text() ? messageWithID(*args[0].text(), *args[3].text()) : std::optional<Row>();
            if (!row) {
                logError("no row stored and none found");
                return;
            }
            if (row->timestamp) {
                timestamp = *row->timestamp;
                args[8] = timestamp.timeIntervalSince1970();
            }
            args.push_back(static_cast<long long>(row->id));
            if (!update("UPDATE message SET element_id = ?1, outgoing = ?2, forwarded = ?3, user_jid = ?4, body = ?5, "
                        "type = ?6, conversation_type = ?7, thumbnail_data = ?8, timestamp = ?9, chat_jid = ?10, "
                        "stanza = ?11, status = ?12, version = ?13, seq = ?14, conversation_id = ?15, "
                        "unread_conversation_id = CASE WHEN ?16 THEN ?15 ELSE unread_conversation_id END "
                        "WHERE id = ?17",
                        args)) {
                return;
            }
            id = row->id;
            markMessageUpdated(id, row->conversationID);
        }
        markConversationUpdated(conversation);
        updateConversation(*conversation, id, stanza, outgoing, timestamp);
        notifyStored(stanza);
    }

    void removeMessage(const std::string& elementID, const std::string& user) {
        const auto row = messageWithID(elementID, user);
        if (!row) return;
        if (row->conversationID) {
            auto rs = db->executeQuery("SELECT last_message_id FROM conversation WHERE id = ?",
                                       {static_cast<long long>(*row->conversationID)});
            const bool wasLast = rs && rs->next() && !rs->columnIsNull(0) && rs->int64ForColumn(0) == row->id;
            if (rs) rs->close();
            if (wasLast) {
                auto next = db->executeQuery(
                    "SELECT id, timestamp FROM message WHERE conversation_id = ? AND id != ? "
                    "ORDER BY timestamp DESC, seq DESC LIMIT 1",
                    {static_cast<long long>(*row->conversationID), static_cast<long long>(row->id)});
                if (next && next->next()) {
                    const auto nextID = next->int64ForColumn(0);
                    const auto nextTime = next->valueForColumn(1);
                    next->close();
                    update("UPDATE conversation SET last_message_id = ?, timestamp = ? WHERE id = ?",
                           {static_cast<long long>(nextID), nextTime, static_cast<long long>(*row->conversationID)});
                } else {
                    update("UPDATE conversation SET last_message_id = NULL WHERE id = ?",
                           {static_cast<long long>(*row->conversationID)});
                }
            }
            markConversationUpdated(row->conversationID);
        }
        update("UPDATE conversation SET last_message_id = NULL WHERE last_message_id = ?",
               {static_cast<long long>(row->id)});
        if (update("DELETE FROM message WHERE id = ?", {static_cast<long long>(row->id)})) {
            changes.merge(XMPPMessageVersioningChanges{{}, {}, {row->id}, {}, {}, {}});
        }
        if (auto p = parent.lock()) p->xmppMessageVersioningDidRemoveMessage(elementID);
    }
};

// ---------------------------------------------------------------------------

std::shared_ptr<XMPPMessageVersioningSQLiteStorage> XMPPMessageVersioningSQLiteStorage::storageWithPath(
    const std::string& path, NSErrorPtr* error) {
    std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storage(new XMPPMessageVersioningSQLiteStorage(path));
    auto db = Database::databaseWithPath(path);
    // The connection is used here, then only on the store queue and by the
    // destructor: its calls never overlap.
    db->setGuardsCallsWithMutex(false);
    bool madeUnsynced = false;
    if (!db->open(Database::OpenMode::ReadWriteCreateOverBlank) ||
        !XMPPMessageVersioningCreateSchema(*db, &madeUnsynced)) {
        XMPPLog(XMPPLogFlagError,
                "XMPPMessageVersioningSQLiteStorage - cannot open the store: " + db->lastErrorMessage());
        NSErrorAssign(error, db->lastError() ? db->lastError() : NSError::errorWithDomain(DatabaseErrorDomain, 1));
        return nullptr;
    }
    // The store runs the same few statements for every stanza.
    db->setShouldCacheStatements(true);
    // The store decides when the WAL is synced and checkpointed (walCommitted).
    db->setWALCommitListener([impl = storage->impl_.get()](int frames) { impl->walCommitted(frames); });
    storage->impl_->walPath = path + "-wal";
    storage->impl_->databasePath = path;
    storage->impl_->databaseFileSynced = !madeUnsynced;
    storage->impl_->db = std::move(db);
    storage->mainContext_ = std::make_shared<XMPPMessageVersioningReadContext>(path);
    storage->mainContext_->setCommitCount(storage->impl_->commits);
    storage->impl_->mainContext = storage->mainContext_;
    return storage;
}

XMPPMessageVersioningSQLiteStorage::XMPPMessageVersioningSQLiteStorage(std::string path)
    : path_(std::move(path)),
      storeQueue_(dispatch_queue_create("XMPPMessageVersioningStorage", DISPATCH_QUEUE_SERIAL)),
      impl_(std::make_unique<Impl>()) {}

std::shared_ptr<XMPPMessageVersioningReadContext> XMPPMessageVersioningSQLiteStorage::mainThreadContext() const {
    ZUN_ASSERT_MAIN_THREAD();
    return mainContext_;
}

XMPPMessageVersioningSQLiteStorage::~XMPPMessageVersioningSQLiteStorage() {
    // Blocks hold the store strongly, so none is left when this runs.
    impl_->save();
    impl_->waitForFileWork();
    if (impl_->db) impl_->db->close();
    if (impl_->checkpointDB) impl_->checkpointDB->close();
    if (impl_->walDescriptor >= 0) ::close(impl_->walDescriptor);
}

void XMPPMessageVersioningSQLiteStorage::scheduleBlock(std::function<void(Impl&)> block, bool storing) {
    {
        std::lock_guard<std::mutex> lock(impl_->waitingMutex);
        ++impl_->waitingBlocks;
    }
    dispatch_async(storeQueue_, [self = shared_from_this(), block = std::move(block), storing] {
        Impl& impl = *self->impl_;
        // Only storing stanzas leaves conversation rows pending.
        if (!storing) impl.writePendingConversations();
        block(impl);
        int waiting = 0;
        {
            std::lock_guard<std::mutex> lock(impl.waitingMutex);
            waiting = --impl.waitingBlocks;
        }
        impl.afterBlock(waiting);
    });
}

void XMPPMessageVersioningSQLiteStorage::executeBlock(const std::function<void(Impl&)>& block) {
    {
        std::lock_guard<std::mutex> lock(impl_->waitingMutex);
        ++impl_->waitingBlocks;
    }
    dispatch_sync(storeQueue_, [&] {
        Impl& impl = *impl_;
        impl.writePendingConversations();
        block(impl);
        int waiting = 0;
        {
            std::lock_guard<std::mutex> lock(impl.waitingMutex);
            waiting = --impl.waitingBlocks;
        }
        impl.afterBlock(waiting);
    });
}

void XMPPMessageVersioningSQLiteStorage::setFileSyncForTesting(std::function<bool(int, FileSync)> sync) {
    dispatch_sync(storeQueue_, [&] { impl_->fileSync = sync ? std::move(sync) : storageSyncDescriptor; });
}

void XMPPMessageVersioningSQLiteStorage::waitForFileWorkForTesting() {
    dispatch_sync(storeQueue_, [&] { impl_->waitForFileWork(); });
}

void XMPPMessageVersioningSQLiteStorage::flush() {
    dispatch_sync(storeQueue_, [&] { impl_->save(); });
}

bool XMPPMessageVersioningSQLiteStorage::configureWithParent(std::weak_ptr<XMPPMessageVersioningStorageParent> parent,
                                                             dispatch_queue_t queue) {
    if (!queue || queue == storeQueue_) return false;
    bool accepted = false;
    dispatch_sync(storeQueue_, [&] {
        if (impl_->configured) return;
        impl_->configured = true;
        impl_->parent = std::move(parent);
        impl_->parentQueue = std::move(queue);
        accepted = true;
    });
    return accepted;
}

void XMPPMessageVersioningSQLiteStorage::extraMigration() {
    scheduleBlock([](Impl& impl) {
        auto rs = impl.db->executeQuery(
            "SELECT id FROM conversation WHERE timestamp IS NULL AND last_message_id IS NOT NULL");
        std::vector<std::int64_t> ids;
        while (rs && rs->next()) ids.push_back(rs->int64ForColumn(0));
        if (rs) rs->close();
        for (auto id : ids) {
            if (impl.update("UPDATE conversation SET timestamp = (SELECT timestamp FROM message WHERE id = "
                            "last_message_id) WHERE id = ?",
                            {static_cast<long long>(id)})) {
                impl.markConversationUpdated(id);
            }
        }
    });
}

void XMPPMessageVersioningSQLiteStorage::storeStanza(XMPPElement::Ptr stanza, bool outgoing, bool forwarded,
                                                     const XMPPJID& myJID) {
    if (!stanza) return;
    scheduleBlock([stanza = std::move(stanza), outgoing, forwarded,
                   myJID](Impl& impl) { impl.storeStanza(stanza, outgoing, forwarded, myJID); },
                  true);
}

std::optional<std::int64_t> XMPPMessageVersioningSQLiteStorage::lastMessageVersion(const XMPPJID& myJID) {
    std::optional<std::int64_t> version;
    executeBlock([&](Impl& impl) { version = impl.lastStatus(myJID.bare()).lastVersion; });
    return version;
}

void XMPPMessageVersioningSQLiteStorage::setMessagesRead(const XMPPJID& myJID, const XMPPJID& peer) {
    scheduleBlock([user = myJID.bare(), chat = peer.bare()](Impl& impl) {
        const auto conversation = impl.conversationOf(user, chat);
        if (!conversation) return;
        std::vector<std::int64_t> ids;
        auto rs = impl.db->executeQuery("SELECT id FROM message WHERE unread_conversation_id = ?",
                                        {static_cast<long long>(*conversation)});
        while (rs && rs->next()) ids.push_back(rs->int64ForColumn(0));
        if (rs) rs->close();
        if (ids.empty()) return;
        if (!impl.update("UPDATE message SET unread_conversation_id = NULL WHERE unread_conversation_id = ?",
                         {static_cast<long long>(*conversation)})) {
            return;
        }
        for (auto id : ids) impl.markMessageUpdated(id, conversation);
    });
}

void XMPPMessageVersioningSQLiteStorage::setMessageRead(const std::string& messageID, const XMPPJID& myJID) {
    scheduleBlock([messageID, user = myJID.bare()](Impl& impl) {
        const auto row = impl.messageWithID(messageID, user);
        if (!row) return;
        auto rs = impl.db->executeQuery("SELECT unread_conversation_id FROM message WHERE id = ?",
                                        {static_cast<long long>(row->id)});
        const bool unread = rs && rs->next() && !rs->columnIsNull(0);
        if (rs) rs->close();
        if (!unread) return;
        if (impl.update("UPDATE message SET unread_conversation_id = NULL WHERE id = ?",
                        {static_cast<long long>(row->id)})) {
            impl.markMessageUpdated(row->id, row->conversationID);
        }
    });
}

void XMPPMessageVersioningSQLiteStorage::removeConversation(const XMPPJID& myJID, const XMPPJID& peer) {
    scheduleBlock([user = myJID.bare(), chat = peer.bare()](Impl& impl) {
        const auto conversation = impl.conversationOf(user, chat);
        if (!conversation) return;
        XMPPMessageVersioningChanges removed;
        auto rs = impl.db->executeQuery("SELECT id FROM message WHERE conversation_id = ?",
                                        {static_cast<long long>(*conversation)});
        while (rs && rs->next()) removed.deletedMessages.insert(rs->int64ForColumn(0));
        if (rs) rs->close();
        impl.conversationIDs.erase(std::make_pair(user, chat));
        if (!impl.update("DELETE FROM message WHERE conversation_id = ?", {static_cast<long long>(*conversation)}) ||
            !impl.update("DELETE FROM conversation WHERE id = ?", {static_cast<long long>(*conversation)})) {
            return;
        }
        removed.deletedConversations.insert(*conversation);
        impl.changes.merge(removed);
    });
}

void XMPPMessageVersioningSQLiteStorage::saveConversation(const XMPPJID& myJID, const XMPPJID& room,
                                                          const std::string& nickname) {
    scheduleBlock([user = myJID.bare(), chat = room.bare(), nickname](Impl& impl) {
        auto conversation = impl.conversationOf(user, chat);
        if (!conversation) {
            impl.makeConversation(user, chat, XMPPConversationTypeGroupChat, nickname);
            return;
        }
        if (impl.update("UPDATE conversation SET muc_nickname = ? WHERE id = ?",
                        {nickname, static_cast<long long>(*conversation)})) {
            impl.markConversationUpdated(conversation);
        }
    });
}

void XMPPMessageVersioningSQLiteStorage::setViewingMode(const XMPPJID& myJID, const XMPPJID& peer, bool viewing) {
    scheduleBlock([own = myJID.full(), peer = peer.full(), viewing](Impl& impl) {
        auto& set = impl.viewingModeInfo[own];
        if (viewing) {
            set.insert(peer);
        } else {
            set.erase(peer);
        }
    });
}

void XMPPMessageVersioningSQLiteStorage::setMessageFailed(const std::string& messageID, const XMPPJID& myJID) {
    scheduleBlock([messageID, user = myJID.bare()](Impl& impl) {
        const auto row = impl.messageWithID(messageID, user);
        if (!row || row->status != XMPPMessageStatusPending) return;
        if (impl.update("UPDATE message SET status = ? WHERE id = ?",
                        {static_cast<long long>(XMPPMessageStatusFailed), static_cast<long long>(row->id)})) {
            impl.markMessageUpdated(row->id, row->conversationID);
        }
    });
}

void XMPPMessageVersioningSQLiteStorage::updateMessageAck(XMPPElement::Ptr ack, const XMPPJID& myJID) {
    if (!ack) return;
    scheduleBlock([ack = std::move(ack), user = myJID.bare()](Impl& impl) { impl.updateMessageReceipt(*ack, user); });
}

namespace {
void storageFailPending(XMPPMessageVersioningSQLiteStorage::Impl& impl, const std::string& where,
                        const DatabaseArguments& args);
}

void XMPPMessageVersioningSQLiteStorage::setAllPendingMessageToFailed() {
    scheduleBlock([](Impl& impl) { storageFailPending(impl, "status = 0", {}); });
}

void XMPPMessageVersioningSQLiteStorage::setAllPendingMessageToFailedExceptPendingMedia(const XMPPJID& myJID) {
    scheduleBlock([user = myJID.bare()](Impl& impl) {
        // Text always; other types only when they are the user's own
        // messages whose upload finished (the stanza carries the remote
        // address), checked per row below.
        auto rs = impl.db->executeQuery(
            "SELECT id, type, outgoing, forwarded, stanza, conversation_id FROM message "
            "WHERE user_jid = ? AND status = 0",
            {user});
        std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> failed;
        while (rs && rs->next()) {
            const auto type = rs->int64ForColumn(1);
            bool fail = type == XMPPMessageTypeText;
            if (!fail && rs->intForColumn(2) != 0 && rs->intForColumn(3) == 0) {
                const auto stanza = XMPPMessageVersioningStanzaFromStoredString(rs->stringForColumn(4).value_or(""));
                fail = stanza && XMPPMessageRemoteURL(*stanza).has_value();
            }
            if (fail) {
                failed.emplace_back(rs->int64ForColumn(0), rs->columnIsNull(5)
                                                               ? std::nullopt
                                                               : std::optional<std::int64_t>(rs->int64ForColumn(5)));
            }
        }
        if (rs) rs->close();
        for (const auto& [id, conversation] : failed) {
            if (impl.update("UPDATE message SET status = 2 WHERE id = ?", {static_cast<long long>(id)})) {
                impl.markMessageUpdated(id, conversation);
            }
        }
    });
}

namespace {
void storageFailPending(XMPPMessageVersioningSQLiteStorage::Impl& impl, const std::string& where,
                        const DatabaseArguments& args) {
    auto rs = impl.db->executeQuery("SELECT id, conversation_id FROM message WHERE " + where, args);
    std::vector<std::pair<std::int64_t, std::optional<std::int64_t>>> rows;
    while (rs && rs->next()) {
        rows.emplace_back(rs->int64ForColumn(0),
                          rs->columnIsNull(1) ? std::nullopt : std::optional<std::int64_t>(rs->int64ForColumn(1)));
    }
    if (rs) rs->close();
    if (rows.empty()) return;
    if (!impl.update("UPDATE message SET status = 2 WHERE " + where, args)) return;
    for (const auto& [id, conversation] : rows) impl.markMessageUpdated(id, conversation);
}
}  // namespace

void XMPPMessageVersioningSQLiteStorage::removeMessage(const std::string& messageID, const XMPPJID& myJID,
                                                       bool blocking) {
    auto block = [messageID, user = myJID.bare()](Impl& impl) { impl.removeMessage(messageID, user); };
    if (blocking) {
        executeBlock(block);
    } else {
        scheduleBlock(block);
    }
}

void XMPPMessageVersioningSQLiteStorage::updateLastVersion(std::int64_t version, const XMPPJID& myJID) {
    scheduleBlock([version, user = myJID.bare()](Impl& impl) { impl.setLastVersion(user, version); });
}

XMPPMessageVersioningStorage::StoredStanza XMPPMessageVersioningSQLiteStorage::getStanza(const std::string& messageID,
                                                                                         const XMPPJID& myJID) {
    StoredStanza result;
    executeBlock([&](Impl& impl) {
        const auto row = impl.messageWithID(messageID, myJID.bare());
        if (!row) return;
        result.status = row->status;
        result.outgoing = row->outgoing;
        result.forwarded = row->forwarded;
        result.stanza = XMPPMessageVersioningStanzaFromStoredString(row->stanzaXML);
        if (result.stanza && result.stanza->localName() == "message") {
            XMPPMessageSetThumbnailData(result.stanza, row->thumbnailData);
        }
    });
    return result;
}

bool XMPPMessageVersioningSQLiteStorage::Impl::groupMembershipAfter(const XMPPElement::Ptr& stanza, bool outgoing) {
    if (stanza->localName() == "message") return outgoing || !XMPPMessage(stanza).isGroupInvitaion();
    if (stanza->localName() != "presence") return true;
    const XMPPPresence presence(stanza);
    const unsigned action = presence.mucAction();
    if (action == XMPPPresenceMUCActionDestroy) return false;
    return !(presence.isMyPresence() &&
             (action == XMPPPresenceMUCActionUnavailable || action == XMPPPresenceMUCActionKick));
}
