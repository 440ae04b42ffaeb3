#pragma once

class Database;

// Creates the chat store's tables and indexes in an open database (WAL
// journal). False, with the database's error recorded, on failure or when
// the file holds a store of a newer layout. *madeUnsynced: the file was new
// and was made without syncs (its owner syncs it before it relies on a WAL
// sync).
bool XMPPMessageVersioningCreateSchema(Database& db, bool* madeUnsynced = nullptr);

// The columns the readers select from "message", in this order.
inline constexpr const char* XMPPMessageVersioningMessageColumns =
    "message.id, message.body, message.chat_jid, message.conversation_type, message.element_id, message.forwarded, "
    "message.outgoing, message.seq, message.stanza, message.status, message.thumbnail_data, message.timestamp, "
    "message.type, message.user_jid, message.version, message.conversation_id, message.unread_conversation_id";
