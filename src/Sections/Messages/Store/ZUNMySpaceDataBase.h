#pragma once
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Json.h"

class DatabaseQueue;

// The latest unseen answer of the user's messages, kept so that the
// my-messages screen can show it without asking the server again: one table
// in Application Support "ZUNMySpaceDB.db", one row per message item, each
// row tagged with the id of the user it belongs to. Every operation works on
// the current user's rows only (the user id of the current profile record;
// without one, NULL is bound and no row matches). An answer is
// {"version": text, "items": [item, ...]}; of an item the store keeps "_id",
// "time" (read back as whole seconds), "detail" and the dictionaries
// "image", "content", "entry" and "comment_info" (any other kind of value is
// dropped). Statements run synchronously on the file's serial queue; callers
// are on the main thread.
class ZUNMySpaceDataBase {
public:
    static constexpr const char* kTableName = "ZUNMySpaceDataBaseTableMyMessage";

    // The queue, made with the table on first use; none for the rest of the
    // process when the file or the table could not be set up.
    static std::shared_ptr<DatabaseQueue> databaseWithMyMessage();
    // Replaces the user's rows by the answer's items in one transaction. True
    // when at least one item was stored; a failed statement rolls everything
    // back (the previous rows stay) and answers false.
    [[nodiscard]] static bool saveMyMessage(const Json& answer);
    // The user's stored answer; none when nothing (or no version) is stored.
    static std::optional<Json> allMyMessage();
    // Whether a logged-in user has stored rows.
    static bool hasNewMessage();
    static void removeAllMyMessage();

    // The column coding of dictionaries: compact JSON in Base64; none for
    // anything that is not a dictionary, and for text that does not decode.
    static std::optional<std::string> stringFromDictionary(const Json& value);
    static std::optional<Json> dictionaryFromString(const std::optional<std::string>& text);
    // Sets item[key] only when value is a dictionary.
    static void setItem(Json& item, const std::string& key, const std::optional<Json>& value);
};
