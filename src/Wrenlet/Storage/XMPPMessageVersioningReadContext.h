#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Support/Database/Database.h"
#include "Wrenlet/Storage/XMPPMessageVersioningStorage.h"

// Hears the changes of the store's saves, on the main thread, in save order.
class XMPPMessageVersioningChangeObserver {
public:
    virtual ~XMPPMessageVersioningChangeObserver() = default;
    virtual void storageDidChange(const XMPPMessageVersioningChanges& changes) = 0;
};

// The message rows a save inserted or updated, as its commit left them, with
// the commit's number in the store's count of its commits. A save that
// touched more than kRows messages carries none.
struct XMPPMessageVersioningCommittedMessages {
    static constexpr std::size_t kRows = 16;
    std::uint64_t commit = 0;  // 0: none
    std::map<std::int64_t, XMPPMessageVersioningMessageRecord> rows;
};

// The main thread's view of the chat store: its own read-only connection to
// the store's file, and the change events of the store's saves.
//
// Threads: main thread only. The store's saves reach it asynchronously on the
// main queue (merge); a read always sees the last committed save, which may
// be newer than the last change event heard. Readers therefore compare what
// they read with what they hold rather than trusting an event alone.
// A read that fails yields an empty result.
class XMPPMessageVersioningReadContext {
public:
    explicit XMPPMessageVersioningReadContext(std::string path);
    ~XMPPMessageVersioningReadContext();

    // Observers are held weakly and told in the order they were added.
    void addObserver(const std::shared_ptr<XMPPMessageVersioningChangeObserver>& observer);
    void removeObserver(const XMPPMessageVersioningChangeObserver* observer);
    // Called by the store after each save (on the main queue), with the rows
    // that save committed. While the store has made no commit since, those
    // rows are what a read of them finds, and messageWithObjectID answers
    // them without reading the file.
    void mergeChanges(const XMPPMessageVersioningChanges& changes,
                      XMPPMessageVersioningCommittedMessages committed = {});
    // The store's count of its commits (the file's only writer), set once
    // by the store.
    void setCommitCount(std::shared_ptr<const std::atomic<std::uint64_t>> commits);
    // A message row in the columns and form every reader of the store gets
    // (the store reads its saves' rows back with it).
    static std::optional<XMPPMessageVersioningMessageRecord> readMessageWithObjectID(Database& database,
                                                                                     std::int64_t objectID);

    // Messages of one conversation by timestamp (then storing order),
    // optionally from a time on, at most limit rows (0: all).
    std::vector<XMPPMessageVersioningMessageRecord> messages(const std::string& userJID, const std::string& chatJID,
                                                             bool ascending, std::optional<NSDate> since = std::nullopt,
                                                             std::size_t limit = 0);
    // The ids of messages(userJID, chatJID, true, since), in the same order,
    // without reading the rows.
    std::vector<std::int64_t> messageObjectIDs(const std::string& userJID, const std::string& chatJID,
                                               std::optional<NSDate> since = std::nullopt);
    // The timestamps of messages(userJID, chatJID, ascending, nullopt, limit),
    // in the same order (none for a row without one), without reading the
    // rows: where a list's newest `limit` rows begin.
    std::vector<std::optional<NSDate>> messageTimestamps(const std::string& userJID, const std::string& chatJID,
                                                         bool ascending, std::size_t limit = 0);
    std::optional<XMPPMessageVersioningMessageRecord> messageWithObjectID(std::int64_t objectID);
    std::optional<XMPPMessageVersioningMessageRecord> messageWithID(const std::string& userJID,
                                                                    const std::string& elementID);
    // The user's conversations, newest first, each with its last message.
    std::vector<XMPPMessageVersioningConversationRecord> conversations(const std::string& userJID);
    std::optional<XMPPMessageVersioningConversationRecord> conversation(const std::string& userJID,
                                                                        const std::string& chatJID);
    std::optional<XMPPMessageVersioningConversationRecord> conversationWithObjectID(std::int64_t objectID);
    // The unread messages of all the user's conversations.
    std::uint64_t totalUnreadCount(const std::string& userJID);

private:
    bool openIfNeeded();
    std::vector<XMPPMessageVersioningConversationRecord> fetchConversations(const std::string& where,
                                                                            const DatabaseArguments& arguments);

    const std::string path_;
    std::shared_ptr<Database> database_;
    std::vector<std::weak_ptr<XMPPMessageVersioningChangeObserver>> observers_;
    std::shared_ptr<const std::atomic<std::uint64_t>> commits_;
    XMPPMessageVersioningCommittedMessages committed_;
};
