/*
 * Keeps user records in an SQLite table and, once loaded, in an in-memory map beside it. A save
 * updates the map first, if it is loaded, and then the file through a lazily opened queue. The
 * fetch tries the map, then the file, then the server, whose answer is written back. usersMutex_
 * guards the map and its flag, openMutex_ the queue pointer; no method holds both at once. A
 * one-time copy, recorded in user defaults, adds the chat store's users and leaves stored rows as
 * they are.
 */
#include "General/Base/Database/ZUNSharedDatabase.h"

#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>

#include "General/Base/Database/ZUNUserInfoModel+ModelDatabaseAdapter.h"
#include "General/Base/HTTP/ZUNHTTPInterfaceManager.h"
#include "General/Base/HTTP/ZUNRunBlockOnMainThread.h"
#include "General/Base/UserInfo/ZUNUserInfoModel.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSUserDefaults.h"
#include "Support/Database/DatabaseQueue.h"
#include "Support/Database/DatabaseResultSet.h"
#include "Support/Model/JSONAdapter.h"
#include "Support/Model/JSONModel.h"

namespace {

constexpr const char* kSharedDatabaseName = "ZUNSharedDatabaseName";
constexpr const char* kSharedDatabaseUpgradeFlag = "ZUNSharedDatabase 1.2.6";

std::string sharedDatabaseDefaultPath() {
    const std::string support =
        NSSearchPathForDirectoriesInDomains(NSApplicationSupportDirectory, NSUserDomainMask, true).front();
    return support + "/" + kSharedDatabaseName + ".db";
}

// Every column is followed by a comma, so the key clause can come last: "(userId TEXT, nickname
// TEXT, ..., PRIMARY KEY (userId))". The primary key allows one row per user. IF NOT EXISTS leaves
// an existing table alone, so a name added to tableColumns does not reach older files through this
// statement.
std::string sharedDatabaseCreateStatement(const std::string& table) {
    std::string statement = "CREATE TABLE IF NOT EXISTS " + table + " (";
    for (const auto& column : ZUNUserInfoModelDatabaseAdapter::tableColumns()) statement += column + " TEXT, ";
    return statement + "PRIMARY KEY (userId))";
}

std::mutex& sharedDatabaseProviderMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out the slot itself, not a copy: callers hold sharedDatabaseProviderMutex while they read
// or assign it.
std::function<std::vector<ZUNSharedDatabase::Record>()>& sharedDatabaseChatStoreUsersProvider() {
    // Never destroyed, like the shared database below.
    static auto* provider = new std::function<std::vector<ZUNSharedDatabase::Record>()>();
    return *provider;
}

// The chat store's users (the chat screens' database); none while no chat
// store is installed, so the one-time copy waits for one.
std::optional<std::vector<ZUNSharedDatabase::Record>> sharedDatabaseChatStoreUsers() {
    // Copied under the lock but called after its release, so a slow provider, or one that installs
    // another, does not block on the mutex.
    std::function<std::vector<ZUNSharedDatabase::Record>()> provider;
    {
        std::lock_guard lock(sharedDatabaseProviderMutex());
        provider = sharedDatabaseChatStoreUsersProvider();
    }
    // No provider gives nullopt, while a provider that returns an empty list gives an engaged
    // optional. The upgrade treats only the first as "no chat store".
    if (!provider) return std::nullopt;
    return provider();
}

}  // namespace

const JSONModelClass* ZUNSharedDatabase::userInfoModelClass() {
    return &ZUNUserInfoModel::modelClass();
}

std::shared_ptr<ZUNSharedDatabase> ZUNSharedDatabase::database() {
    static dispatch_once_t once;
    // Never destroyed: saves queued on worker threads reach it while the process exits.
    static auto* instance = new std::shared_ptr<ZUNSharedDatabase>();
    // Threads that race here wait until the instance exists. Building it does not touch the file;
    // the first databaseQueue call does.
    dispatch_once(&once, [] {
        *instance = std::make_shared<ZUNSharedDatabase>(userInfoModelClass(), sharedDatabaseDefaultPath());
    });
    return *instance;
}

ZUNSharedDatabase::ZUNSharedDatabase(const JSONModelClass* recordClass, std::string path)
    : recordClass_(recordClass), path_(std::move(path)) {
    // Without a record class there is no adapter: databaseQueue then gives nullptr and isRecord
    // refuses every record, so saves and reads do nothing.
    if (recordClass_) adapter_ = std::make_unique<ZUNUserInfoModelDatabaseAdapter>(*recordClass_);
}

// Defined here because the header only forward-declares the adapter, and unique_ptr needs the
// complete type to delete it.
ZUNSharedDatabase::~ZUNSharedDatabase() = default;

std::shared_ptr<DatabaseQueue> ZUNSharedDatabase::databaseQueue() {
    // Held for the whole opening, so two first callers cannot both open the file and create the
    // table.
    std::lock_guard lock(openMutex_);
    if (queue_) return queue_;
    if (!adapter_) return nullptr;
    std::error_code ignored;
    // The error is not looked at: an existing directory is fine, and the opening below decides
    // whether the path is usable.
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ignored);
    // A new file is made without syncs: the first record's commit syncs it.
    auto queue = DatabaseQueue::databaseQueueWithPath(path_, Database::OpenMode::ReadWriteCreateOverBlank);
    if (!queue) return nullptr;
    bool created = false;
    const std::string statement = sharedDatabaseCreateStatement(adapter_->databaseTableName());
    queue->inDatabase([&](Database& db) {
        created = db.makeSchema(Database::Synchronous::Full, [&](bool) { return db.executeUpdate(statement); });
    });
    if (!created) {
        queue->close();
        return nullptr;
    }
    // Published only after the table exists, so a caller that gets a queue can use the table at
    // once.
    queue_ = std::move(queue);
    return queue_;
}

bool ZUNSharedDatabase::isRecord(const Record& record) const {
    return record && recordClass_ && record->jsonModelClass().isSubclassOf(*recordClass_);
}

// Reads the id through the property descriptor and its JSON form, so it works for any JSONModel
// class that has a "userId" property; a value that is not a string counts as none.
std::string ZUNSharedDatabase::userIdOfRecord(const JSONModel& record) {
    const JSONPropertyDescriptor* property = record.jsonModelClass().propertyNamed("userId");
    if (!property) return {};
    Json value;
    property->write(record, value);
    return value.is_string() ? value.get<std::string>() : std::string();
}

void ZUNSharedDatabase::saveUsers(const std::vector<Record>& users, bool replace) {
    std::vector<Record> records;
    for (const auto& user : users) {
        if (isRecord(user)) records.push_back(user);
    }
    // A non-empty list also proves that recordClass_ is set, since isRecord refuses everything
    // without it. The dereference below relies on this.
    if (records.empty()) return;
    {
        std::lock_guard lock(usersMutex_);
        // Before the load the map is left alone: syncronizeUserInfos fills it from the file.
        if (usersSyncronized_) {
            for (const auto& record : records) {
                const std::string userId = userIdOfRecord(*record);
                // The same rule as for the rows. With "u1" already in the map, replace false keeps
                // the old record and replace true takes the new one; for an id given twice in one
                // call, the first or the last wins respectively.
                if (replace || !syncronizedUsers_.count(userId)) syncronizedUsers_[userId] = record;
            }
        }
    }
    // Fetched after usersMutex_ is released, so readers of the map do not wait for the file to
    // open.
    const auto queue = databaseQueue();
    if (!queue) return;
    const std::string statement = ZUNModelDatabaseAdapter::insertStatementForModel(*recordClass_, *adapter_, replace);
    // One transaction per call; a failing statement is skipped, the others stay.
    queue->inTransaction([&](Database& db, bool&) {
        for (const auto& record : records) {
            db.executeUpdate(statement, ZUNModelDatabaseAdapter::insertArgumentsForModel(*record, *adapter_));
        }
    });
}

std::vector<ZUNSharedDatabase::Record> ZUNSharedDatabase::users(const std::vector<std::string>& userIds) {
    const auto queue = databaseQueue();
    if (!queue) return {};
    std::vector<Record> found;
    const std::string statement = "SELECT * FROM " + adapter_->databaseTableName() + " WHERE userId = ?";
    queue->inDatabase([&](Database& db) {
        // One query per id keeps the result aligned with the request: for "a", "x", "b" with no
        // row for "x" it is A, null, B. An id given twice is answered twice.
        for (const auto& userId : userIds) {
            Record record;
            if (auto rows = db.executeQuery(statement, {userId}); rows && rows->next()) {
                record = ZUNModelDatabaseAdapter::modelFromResultSet(*rows, *recordClass_, *adapter_);
            }
            found.push_back(std::move(record));
        }
    });
    return found;
}

void ZUNSharedDatabase::syncronizeUserInfos() {
    {
        std::lock_guard lock(usersMutex_);
        if (usersSyncronized_) return;
    }
    std::map<std::string, Record> loaded;
    if (const auto queue = databaseQueue()) {
        const std::string statement = "SELECT * FROM " + adapter_->databaseTableName();
        queue->inDatabase([&](Database& db) {
            auto rows = db.executeQuery(statement);
            while (rows && rows->next()) {
                if (auto record = ZUNModelDatabaseAdapter::modelFromResultSet(*rows, *recordClass_, *adapter_)) {
                    // std::move is only a cast here, so the id is still read from the record
                    // before the assignment takes it.
                    loaded[userIdOfRecord(*record)] = std::move(record);
                }
            }
        });
    }
    std::lock_guard lock(usersMutex_);
    // Two threads may both have read the file, as the lock is not held meanwhile. The first to get
    // here fills the map; a later one drops its copy, which could lack saves made to the map
    // since.
    if (usersSyncronized_) return;
    // Saves that ran meanwhile reached only the file, which was read after them
    // or before them; the file's rows are what the map starts from.
    syncronizedUsers_ = std::move(loaded);
    usersSyncronized_ = true;
}

bool ZUNSharedDatabase::usersSyncronized() const {
    std::lock_guard lock(usersMutex_);
    return usersSyncronized_;
}

std::vector<ZUNSharedDatabase::Record> ZUNSharedDatabase::allSyncronizedUsers() const {
    std::lock_guard lock(usersMutex_);
    std::vector<Record> all;
    all.reserve(syncronizedUsers_.size());
    // The list follows the map's user id order and shares the record objects with it.
    for (const auto& [userId, record] : syncronizedUsers_) all.push_back(record);
    return all;
}

ZUNSharedDatabase::Record ZUNSharedDatabase::userWithId(const std::string& userId) const {
    std::lock_guard lock(usersMutex_);
    const auto it = syncronizedUsers_.find(userId);
    return it == syncronizedUsers_.end() ? nullptr : it->second;
}

void ZUNSharedDatabase::performBlockOnMainThread(std::function<void()> block) {
    ZUNRunBlockOnMainThread(std::move(block));
}

ZUNSharedDatabase::Record ZUNSharedDatabase::recordFromJSON(const Json& dictionary) const {
    if (!recordClass_ || !dictionary.is_object()) return nullptr;
    return JSONAdapter::modelOfClass(*recordClass_, dictionary, nullptr);
}

void ZUNSharedDatabase::fetchUserWithIdAndSyncWithServer(const std::string& userId, RecordCompletion completion) {
    if (auto record = userWithId(userId)) {
        if (completion) completion(record);
        fetchUserFromServerWithId(userId, nullptr);
        return;
    }
    auto self = this->self<ZUNSharedDatabase>();
    // users() waits for the database queue, so the read is moved off the calling thread.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                   [self, userId, completion = std::move(completion)]() mutable {
                       const auto stored = self->users({userId});
                       // An unavailable database gives an empty list and a missing row gives a
                       // null element; both lead to the server.
                       Record record = stored.empty() ? nullptr : stored.front();
                       if (record) {
                           dispatch_async(dispatch_get_main_queue(), [completion, record] {
                               if (completion) completion(record);
                           });
                           // The refresh gets no completion, since the caller's has already been
                           // queued above.
                           self->fetchUserFromServerWithId(userId, nullptr);
                       } else {
                           self->fetchUserFromServerWithId(userId, std::move(completion));
                       }
                   });
}

void ZUNSharedDatabase::fetchUserFromServerWithId(const std::string& userId, RecordCompletion completion) {
    auto self = this->self<ZUNSharedDatabase>();
    performBlockOnMainThread([self, userId, completion = std::move(completion)]() mutable {
        ZUNHTTPInterfaceManager::manager()->mutiUserInfo(
            Json::array({userId}), [self, completion = std::move(completion)](const Json& userInfos) {
                Record record;
                // One id was asked for, so only an array with exactly one element counts as an
                // answer; anything else leaves the record null.
                if (userInfos.is_array() && userInfos.size() == 1) record = self->recordFromJSON(userInfos.front());
                if (record) {
                    // Saving waits for the file, so it leaves the main thread. completion can
                    // therefore run before the record can be read back from this database.
                    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                                   [self, record] { self->saveUsers({record}, true); });
                }
                if (completion) completion(record);
            });
    });
}

void ZUNSharedDatabase::setChatStoreUsersProvider(std::function<std::vector<Record>()> provider) {
    std::lock_guard lock(sharedDatabaseProviderMutex());
    sharedDatabaseChatStoreUsersProvider() = std::move(provider);
}

void ZUNSharedDatabase::upgradeTo1_2_6IfNeeded() {
    upgradeTo1_2_6IfNeeded(sharedDatabaseChatStoreUsers());
}

void ZUNSharedDatabase::upgradeTo1_2_6IfNeeded(const std::optional<std::vector<Record>>& chatStoreUsers) {
    const auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kSharedDatabaseUpgradeFlag).is_null()) return;
    if (!chatStoreUsers) return;
    // replace is false so that rows already stored win over the chat store's. This also makes a
    // repeated copy harmless if the process ends before the flag is set. An empty list still sets
    // the flag.
    saveUsers(*chatStoreUsers, false);
    defaults->setBool(true, kSharedDatabaseUpgradeFlag);
    defaults->synchronize();
}
