#include "Wrenlet/Storage/XMPPMessageVersioningSchema.h"

#include "Support/Database/Database.h"
#include "Support/Database/DatabaseResultSet.h"

namespace {
constexpr int kSchemaVersion = 1;

// Rows of all users side by side, kept apart by user_jid. A message belongs
// to one conversation (conversation_id) and, while unread, to its unread set
// (unread_conversation_id); a conversation names its newest message.
constexpr const char* kSchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS message ("
    " id INTEGER PRIMARY KEY,"
    " body TEXT,"
    " chat_jid TEXT NOT NULL DEFAULT '',"
    " conversation_type INTEGER NOT NULL DEFAULT 0,"
    " element_id TEXT,"
    " forwarded INTEGER NOT NULL DEFAULT 0,"
    " outgoing INTEGER NOT NULL DEFAULT 0,"
    " seq INTEGER NOT NULL DEFAULT 0,"
    " stanza TEXT NOT NULL DEFAULT '',"
    " status INTEGER NOT NULL DEFAULT 0,"
    " thumbnail_data BLOB,"
    " timestamp REAL,"
    " type INTEGER NOT NULL DEFAULT 0,"
    " user_jid TEXT NOT NULL,"
    " version INTEGER,"
    " conversation_id INTEGER,"
    " unread_conversation_id INTEGER)",
    "CREATE TABLE IF NOT EXISTS conversation ("
    " id INTEGER PRIMARY KEY,"
    " chat_jid TEXT NOT NULL,"
    " muc_joined INTEGER NOT NULL DEFAULT 0,"
    " muc_nickname TEXT,"
    " timestamp REAL,"
    " type INTEGER NOT NULL DEFAULT 0,"
    " user_jid TEXT NOT NULL,"
    " last_message_id INTEGER)",
    "CREATE TABLE IF NOT EXISTS last_status ("
    " id INTEGER PRIMARY KEY,"
    " user_jid TEXT NOT NULL UNIQUE,"
    " last_version INTEGER,"
    " last_seq INTEGER NOT NULL DEFAULT 0)",
    // Look-ups by stanza id and by version, within one user.
    "CREATE INDEX IF NOT EXISTS message_user_element ON message (user_jid, element_id)",
    "CREATE INDEX IF NOT EXISTS message_user_version ON message (user_jid, version)",
    // The live message list: one conversation by time.
    "CREATE INDEX IF NOT EXISTS message_user_chat_time ON message (user_jid, chat_jid, timestamp, seq)",
    // A conversation's rows newest first (successor of a deleted last message).
    "CREATE INDEX IF NOT EXISTS message_conversation_time ON message (conversation_id, timestamp, seq)",
    ("CREATE INDEX IF NOT EXISTS message_unread ON message (unread_conversation_id) "
     "WHERE unread_conversation_id IS NOT NULL"),
    "CREATE INDEX IF NOT EXISTS message_pending ON message (user_jid) WHERE status = 0",
    "CREATE UNIQUE INDEX IF NOT EXISTS conversation_user_chat ON conversation (user_jid, chat_jid)",
    "CREATE INDEX IF NOT EXISTS conversation_user_time ON conversation (user_jid, timestamp)",
    "CREATE INDEX IF NOT EXISTS conversation_last_message ON conversation (last_message_id)",
};
}  // namespace

bool XMPPMessageVersioningCreateSchema(Database& db, bool* madeUnsynced) {
    // A new file is made without syncs and then runs at NORMAL; the store
    // syncs it with its first WAL sync (storageWithPath), before any commit
    // counts as on the disk.
    const auto make = [&db](bool fresh) {
        if (!db.executeUpdate("PRAGMA journal_mode = WAL") ||
            (!fresh && !db.executeUpdate("PRAGMA synchronous = NORMAL")) || !db.setBusyTimeout(10000)) {
            return false;
        }
        auto rs = db.executeQuery("PRAGMA user_version");
        const int version = rs && rs->next() ? rs->intForColumn(0) : -1;
        if (rs) rs->close();
        if (version < 0 || version > kSchemaVersion) return false;
        if (!db.beginTransaction()) return false;
        for (const char* statement : kSchemaStatements) {
            if (!db.executeUpdate(statement)) {
                db.rollback();
                return false;
            }
        }
        if (!db.executeUpdate("PRAGMA user_version = " + std::to_string(kSchemaVersion)) || !db.commit()) {
            db.rollback();
            return false;
        }
        return true;
    };
    return db.makeSchema(Database::Synchronous::Normal, make, madeUnsynced);
}
