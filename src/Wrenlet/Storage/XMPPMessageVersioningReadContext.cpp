/*
 * Answers queries on the message store through its own read-only connection, opened at the first
 * read and then kept. Rows become plain records, and a store that cannot be opened or a query that
 * fails gives an empty or zero result rather than an error. After a save, mergeChanges takes over
 * the rows of that commit and then tells the observers. Their lookups by object ID can then be
 * answered from memory for as long as the shared commit counter shows no later commit.
 */
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"

#include <algorithm>

#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"
#include "Wrenlet/Storage/XMPPMessageVersioningSchema.h"
#include "Wrenlet/XMPP/XMPPLogging.h"

namespace {

// Reads by position, so the offsets must follow the order of XMPPMessageVersioningMessageColumns;
// a column added or moved there has to be moved here too. The argument first is where the
// message's columns start: 0 in a plain message query, 9 in fetchConversations, where the body is
// then column 10.
XMPPMessageVersioningMessageRecord readContextMessage(DatabaseResultSet& rs, int first = 0) {
    XMPPMessageVersioningMessageRecord record;
    record.objectID = rs.int64ForColumn(first + 0);
    record.body = rs.stringForColumn(first + 1);
    record.chatJID = rs.stringForColumn(first + 2).value_or("");
    record.conversationType = static_cast<unsigned>(rs.int64ForColumn(first + 3));
    record.elementID = rs.stringForColumn(first + 4);
    record.forwarded = rs.intForColumn(first + 5) != 0;
    record.outgoing = rs.intForColumn(first + 6) != 0;
    record.seq = rs.int64ForColumn(first + 7);
    record.stanzaXML = rs.stringForColumn(first + 8).value_or("");
    record.status = static_cast<unsigned>(rs.int64ForColumn(first + 9));
    record.thumbnailData = rs.dataForColumn(first + 10);
    // A null timestamp leaves the field unset. Read as a plain number it would be taken for 0, the
    // start of 1970.
    if (!rs.columnIsNull(first + 11)) {
        record.timestamp = NSDate::dateWithTimeIntervalSince1970(rs.doubleForColumn(first + 11));
    }
    record.type = static_cast<unsigned>(rs.int64ForColumn(first + 12));
    record.userJID = rs.stringForColumn(first + 13).value_or("");
    if (!rs.columnIsNull(first + 14)) record.version = rs.int64ForColumn(first + 14);
    if (!rs.columnIsNull(first + 15)) record.conversationID = rs.int64ForColumn(first + 15);
    // Whether the last column holds a value is what counts, not which value it is.
    record.unread = !rs.columnIsNull(first + 16);
    return record;
}

// The offsets 0 to 16 read by readContextMessage.
constexpr int kReadContextMessageColumnCount = 17;

// The query of one conversation's messages by timestamp (then storing order),
// optionally from a time on, at most limit rows (0: all); args gets its
// arguments.
std::string conversationMessagesQuery(const char* columns, const std::string& userJID, const std::string& chatJID,
                                      bool ascending, const std::optional<NSDate>& since, std::size_t limit,
                                      DatabaseArguments& args) {
    // The column list is pasted into the text, so it must come from constants; the values are
    // bound. Arguments must be added in the order of their question marks: with a start time and a
    // limit of 20 they are user, chat, time, 20.
    std::string sql = std::string("SELECT ") + columns + " FROM message WHERE user_jid = ? AND chat_jid = ?";
    args = {userJID, chatJID};
    if (since) {
        // The start time is included. Rows with a null timestamp drop out here, because a
        // comparison with NULL is not true; without a start time they are returned.
        sql += " AND timestamp >= ?";
        args.emplace_back(since->timeIntervalSince1970());
    }
    // Messages with equal timestamps fall back to seq and then id, so repeated reads give the same
    // order. The limit applies after the sort: descending with 20 gives the newest 20, newest
    // first.
    sql += ascending ? " ORDER BY timestamp ASC, seq ASC, id ASC" : " ORDER BY timestamp DESC, seq DESC, id DESC";
    if (limit > 0) {
        sql += " LIMIT ?";
        args.emplace_back(static_cast<long long>(limit));
    }
    return sql;
}

}  // namespace

// Only remembers the path; the file is not touched until the first read.
XMPPMessageVersioningReadContext::XMPPMessageVersioningReadContext(std::string path) : path_(std::move(path)) {}

XMPPMessageVersioningReadContext::~XMPPMessageVersioningReadContext() {
    if (database_) database_->close();
}

// Every query method calls this before it uses database_, and must give up when it returns false,
// since database_ is then null.
bool XMPPMessageVersioningReadContext::openIfNeeded() {
    if (database_ && database_->isOpen()) return true;
    database_ = Database::databaseWithPath(path_);
    if (!database_->open(Database::OpenMode::ReadOnly)) {
        XMPPLog(XMPPLogFlagError,
                "XMPPMessageVersioningReadContext - cannot open the store: " + database_->lastErrorMessage());
        // Dropping the failed connection makes the next read try again, so a store that becomes
        // readable later is picked up without a new context.
        database_.reset();
        return false;
    }
    // Lets a read wait for a while when another connection holds a lock, instead of failing at
    // once.
    database_->setBusyTimeout(10000);
    // Lists read the same few statements at every change.
    database_->setShouldCacheStatements(true);
    return true;
}

// Held weakly, so the caller must keep the observer alive. There is no check for duplicates: an
// observer added twice is told twice.
void XMPPMessageVersioningReadContext::addObserver(
    const std::shared_ptr<XMPPMessageVersioningChangeObserver>& observer) {
    ZUN_ASSERT_MAIN_THREAD();
    observers_.push_back(observer);
}

void XMPPMessageVersioningReadContext::removeObserver(const XMPPMessageVersioningChangeObserver* observer) {
    ZUN_ASSERT_MAIN_THREAD();
    observers_.erase(std::remove_if(observers_.begin(), observers_.end(),
                                    [&](const auto& weak) {
                                        const auto strong = weak.lock();
                                        // Removes all entries of this observer and, on the way,
                                        // those of observers that no longer exist.
                                        return !strong || strong.get() == observer;
                                    }),
                     observers_.end());
}

// The counter is shared with whoever commits and only read here. Until it is set,
// messageWithObjectID reads from the file each time.
void XMPPMessageVersioningReadContext::setCommitCount(std::shared_ptr<const std::atomic<std::uint64_t>> commits) {
    commits_ = std::move(commits);
}

void XMPPMessageVersioningReadContext::mergeChanges(const XMPPMessageVersioningChanges& changes,
                                                    XMPPMessageVersioningCommittedMessages committed) {
    ZUN_ASSERT_MAIN_THREAD();
    // Replaced before the observers are told, because they may look up the changed rows from
    // inside the call. The rows of the previous commit are dropped as a whole.
    committed_ = std::move(committed);
    // Observers may add or remove observers while being told.
    const auto observers = observers_;
    for (const auto& weak : observers) {
        // The locked pointer keeps the observer alive during its call, and destroyed ones are
        // skipped. As the loop runs over a copy, an observer removed meanwhile is still told this
        // time, and one added meanwhile waits for the next change.
        if (auto observer = weak.lock()) observer->storageDidChange(changes);
    }
}

std::vector<XMPPMessageVersioningMessageRecord> XMPPMessageVersioningReadContext::messages(const std::string& userJID,
                                                                                           const std::string& chatJID,
                                                                                           bool ascending,
                                                                                           std::optional<NSDate> since,
                                                                                           std::size_t limit) {
    std::vector<XMPPMessageVersioningMessageRecord> result;
    // An empty result can mean no messages or a store that could not be opened; callers cannot
    // tell the two apart.
    if (!openIfNeeded()) return result;
    DatabaseArguments args;
    const auto sql =
        conversationMessagesQuery(XMPPMessageVersioningMessageColumns, userJID, chatJID, ascending, since, limit, args);
    auto rs = database_->executeQuery(sql, args);
    while (rs && rs->next()) result.push_back(readContextMessage(*rs));
    return result;
}

std::vector<std::int64_t> XMPPMessageVersioningReadContext::messageObjectIDs(const std::string& userJID,
                                                                             const std::string& chatJID,
                                                                             std::optional<NSDate> since) {
    std::vector<std::int64_t> result;
    if (!openIfNeeded()) return result;
    DatabaseArguments args;
    // Selecting only the id avoids loading bodies, stanzas and thumbnails. The order is the one
    // messages() gives when ascending, so positions in the two lists match as long as the store
    // has not changed in between.
    const auto sql = conversationMessagesQuery("id", userJID, chatJID, true, since, 0, args);
    auto rs = database_->executeQuery(sql, args);
    while (rs && rs->next()) result.push_back(rs->int64ForColumn(0));
    return result;
}

std::vector<std::optional<NSDate>> XMPPMessageVersioningReadContext::messageTimestamps(const std::string& userJID,
                                                                                       const std::string& chatJID,
                                                                                       bool ascending,
                                                                                       std::size_t limit) {
    std::vector<std::optional<NSDate>> result;
    if (!openIfNeeded()) return result;
    DatabaseArguments args;
    const auto sql = conversationMessagesQuery("timestamp", userJID, chatJID, ascending, std::nullopt, limit, args);
    auto rs = database_->executeQuery(sql, args);
    while (rs && rs->next()) {
        // A row without a timestamp keeps its place as an empty entry, so the n-th entry still
        // belongs to the n-th message of the same query.
        result.push_back(rs->columnIsNull(0)
                             ? std::nullopt
                             : std::optional<NSDate>(NSDate::dateWithTimeIntervalSince1970(rs->doubleForColumn(0))));
    }
    return result;
}

// Works on the connection it is given and not on database_, so the row is seen as that connection
// sees it.
std::optional<XMPPMessageVersioningMessageRecord> XMPPMessageVersioningReadContext::readMessageWithObjectID(
    Database& database, std::int64_t objectID) {
    auto rs = database.executeQuery(
        std::string("SELECT ") + XMPPMessageVersioningMessageColumns + " FROM message WHERE id = ?",
        {static_cast<long long>(objectID)});
    if (!rs || !rs->next()) return std::nullopt;
    return readContextMessage(*rs);
}

std::optional<XMPPMessageVersioningMessageRecord> XMPPMessageVersioningReadContext::messageWithObjectID(
    std::int64_t objectID) {
    ZUN_ASSERT_MAIN_THREAD();
    // The last save's own rows while no commit followed it: the file holds
    // just what that commit left (a read would begin a read transaction and
    // fetch the pages the commit made stale to find the same row).
    if (committed_.commit != 0 && commits_ && commits_->load(std::memory_order_acquire) == committed_.commit) {
        // For example, rows kept from commit 7 are used while the counter reads 7; once it reads 8
        // the row may have changed, and the file is asked.
        const auto found = committed_.rows.find(objectID);
        // A miss proves nothing, since the map need not hold a row that this commit left alone, so
        // the search goes on in the file.
        if (found != committed_.rows.end()) return found->second;
    }
    if (!openIfNeeded()) return std::nullopt;
    return readMessageWithObjectID(*database_, objectID);
}

std::optional<XMPPMessageVersioningMessageRecord> XMPPMessageVersioningReadContext::messageWithID(
    const std::string& userJID, const std::string& elementID) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!openIfNeeded()) return std::nullopt;
    // Several rows of one user may share an element ID; the one with the highest row id is
    // returned. The rows kept from the last commit are not consulted.
    auto rs =
        database_->executeQuery(std::string("SELECT ") + XMPPMessageVersioningMessageColumns +
                                    " FROM message WHERE user_jid = ? AND element_id = ? ORDER BY id DESC LIMIT 1",
                                {userJID, elementID});
    if (!rs || !rs->next()) return std::nullopt;
    return readContextMessage(*rs);
}

// The condition is pasted into the SQL, so callers pass fixed text with question marks and put the
// values in arguments. It must name its columns with the table, because message is joined in and
// has columns of the same name, such as user_jid.
std::vector<XMPPMessageVersioningConversationRecord> XMPPMessageVersioningReadContext::fetchConversations(
    const std::string& where, const DatabaseArguments& arguments) {
    std::vector<XMPPMessageVersioningConversationRecord> result;
    if (!openIfNeeded()) return result;
    // Columns 0 to 7 are the conversation, 8 is its unread count and 9 to 25 are the last message.
    // The LEFT JOIN keeps conversations that have no last message. The count uses the alias u so
    // that it covers all unread messages of the conversation and not the joined row.
    auto rs = database_->executeQuery(
        std::string("SELECT conversation.id, conversation.chat_jid, conversation.muc_joined, "
                    "conversation.muc_nickname, conversation.timestamp, conversation.type, conversation.user_jid, "
                    "conversation.last_message_id, (SELECT COUNT(*) FROM message AS u WHERE "
                    "u.unread_conversation_id = conversation.id), ") +
            XMPPMessageVersioningMessageColumns +
            " FROM conversation LEFT JOIN message ON message.id = conversation.last_message_id WHERE " + where +
            " ORDER BY conversation.timestamp DESC, conversation.id DESC",
        arguments);
    while (rs && rs->next()) {
        XMPPMessageVersioningConversationRecord record;
        record.objectID = rs->int64ForColumn(0);
        record.chatJID = rs->stringForColumn(1).value_or("");
        record.mucJoined = rs->intForColumn(2) != 0;
        record.mucNickname = rs->stringForColumn(3);
        if (!rs->columnIsNull(4)) record.timestamp = NSDate::dateWithTimeIntervalSince1970(rs->doubleForColumn(4));
        record.type = static_cast<unsigned>(rs->int64ForColumn(5));
        record.userJID = rs->stringForColumn(6).value_or("");
        if (!rs->columnIsNull(7)) record.lastMessageID = rs->int64ForColumn(7);
        record.unreadCount = static_cast<std::uint64_t>(rs->int64ForColumn(8));
        // Column 9 is the message's id, null when the join found no row. A conversation can
        // therefore have a lastMessageID but no lastMessage, when the row it points to is gone.
        if (!rs->columnIsNull(9)) record.lastMessage = readContextMessage(*rs, 9);
        result.push_back(std::move(record));
    }
    static_assert(kReadContextMessageColumnCount == 17);
    return result;
}

std::vector<XMPPMessageVersioningConversationRecord> XMPPMessageVersioningReadContext::conversations(
    const std::string& userJID) {
    ZUN_ASSERT_MAIN_THREAD();
    return fetchConversations("conversation.user_jid = ?", {userJID});
}

std::optional<XMPPMessageVersioningConversationRecord> XMPPMessageVersioningReadContext::conversation(
    const std::string& userJID, const std::string& chatJID) {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = fetchConversations("conversation.user_jid = ? AND conversation.chat_jid = ?", {userJID, chatJID});
    if (found.empty()) return std::nullopt;
    // Moved out of the local vector, which saves copying the last message with its stanza and
    // thumbnail. Should several rows match, the one with the latest timestamp comes first.
    return std::move(found.front());
}

std::optional<XMPPMessageVersioningConversationRecord> XMPPMessageVersioningReadContext::conversationWithObjectID(
    std::int64_t objectID) {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = fetchConversations("conversation.id = ?", {static_cast<long long>(objectID)});
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::uint64_t XMPPMessageVersioningReadContext::totalUnreadCount(const std::string& userJID) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!openIfNeeded()) return 0;
    // The inner join ties each unread message to its conversation and so to the user; a message
    // whose unread_conversation_id is null or matches no conversation is not counted.
    auto rs = database_->executeQuery(
        "SELECT COUNT(*) FROM message JOIN conversation ON conversation.id = message.unread_conversation_id "
        "WHERE conversation.user_jid = ?",
        {userJID});
    // COUNT gives one row even when nothing matches, so this branch is taken only when the query
    // fails. A result of 0 can thus also mean that the store could not be read.
    if (!rs || !rs->next()) return 0;
    return static_cast<std::uint64_t>(rs->int64ForColumn(0));
}
