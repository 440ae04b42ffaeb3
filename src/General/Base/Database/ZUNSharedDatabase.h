#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"

class DatabaseQueue;
class JSONModel;
class JSONModelClass;
class ZUNUserInfoModelDatabaseAdapter;

// The app's local store of other users' profile records (chat partners,
// friends, flower senders): one SQLite file "ZUNSharedDatabaseName.db" in
// Application Support with the table "ZUNSharedDatabaseUserInfoTableName",
// and, once syncronizeUserInfos ran, an in-memory copy (user id -> record).
//
// Records are JSON models of the user-info record class (userId, nickname,
// tag, avatarURL, backgroundURL, desc, gender, manifesto, pinyin, initial,
// favoredGender, likedGames, region, personAuthenticationStatus).
//
// Threads: any. Statements run on the file's serial database queue,
// synchronously for the caller; the lazy opening and the in-memory map are
// guarded by a lock. Server callbacks run on the main thread (see each call).
class ZUNSharedDatabase : public NSObject {
public:
    using Record = std::shared_ptr<JSONModel>;
    using RecordCompletion = std::function<void(const Record& record)>;

    // The one instance of the process, on the app's user-info model
    // (ZUNUserInfoModel).
    static std::shared_ptr<ZUNSharedDatabase> database();
    // The record class the shared instance uses: ZUNUserInfoModel's.
    static const JSONModelClass* userInfoModelClass();

    // An instance on the file at path (the shared one uses Application Support).
    ZUNSharedDatabase(const JSONModelClass* recordClass, std::string path);
    ~ZUNSharedDatabase() override;

    // The open database queue: opened, and the table created, on first use;
    // none when that fails (the next call tries again).
    std::shared_ptr<DatabaseQueue> databaseQueue();

    // The one-time copy of the chat store's users (user-defaults flag
    // "ZUNSharedDatabase 1.2.6"); nothing while there is no chat store.
    void upgradeTo1_2_6IfNeeded();
    // Where the chat store's users come from (installed by the launch with the
    // chat screens; none: there is no chat store). Called on the caller's queue.
    static void setChatStoreUsersProvider(std::function<std::vector<Record>()> provider);
    // The same with the chat store's users given (none: there is no chat
    // store; the flag stays unset).
    void upgradeTo1_2_6IfNeeded(const std::optional<std::vector<Record>>& chatStoreUsers);

    // Writes the elements that are records of the record class (others are
    // ignored), all in one transaction. replace: a stored record of the same
    // user id is replaced; otherwise the stored one stays.
    void saveUsers(const std::vector<Record>& users, bool replace);
    // One element per id, in order: the stored record, or null where no row
    // exists or it cannot be read. Empty when the database is not available.
    std::vector<Record> users(const std::vector<std::string>& userIds);
    // Loads the whole table into memory, once per process.
    void syncronizeUserInfos();
    bool usersSyncronized() const;
    std::vector<Record> allSyncronizedUsers() const;
    // From the in-memory copy only (none before syncronizeUserInfos).
    Record userWithId(const std::string& userId) const;

    // Calls completion exactly once: at once on the calling thread with a
    // record found in memory, else on the main thread with the stored record,
    // else with the server's answer (none on failure). A local record is then
    // refreshed from the server silently.
    void fetchUserWithIdAndSyncWithServer(const std::string& userId, RecordCompletion completion);
    // Asks the application server for the record and stores it; completion
    // (optional) on the main thread with the record or none.
    void fetchUserFromServerWithId(const std::string& userId, RecordCompletion completion);
    static void performBlockOnMainThread(std::function<void()> block);

    // The user id of a record ("" when it has none).
    static std::string userIdOfRecord(const JSONModel& record);

private:
    bool isRecord(const Record& record) const;
    Record recordFromJSON(const Json& dictionary) const;

    const JSONModelClass* recordClass_;
    std::unique_ptr<ZUNUserInfoModelDatabaseAdapter> adapter_;
    const std::string path_;
    std::mutex openMutex_;
    std::shared_ptr<DatabaseQueue> queue_;
    mutable std::mutex usersMutex_;
    bool usersSyncronized_ = false;
    std::map<std::string, Record> syncronizedUsers_;
};
