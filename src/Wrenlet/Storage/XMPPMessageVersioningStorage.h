#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSError.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"

class Database;
class XMPPMessageVersioningReadContext;

// Store codes shared by the chat library.
enum : unsigned {
    XMPPMessageStatusPending = 0,
    XMPPMessageStatusDone = 1,
    XMPPMessageStatusFailed = 2,
};
enum : unsigned {
    XMPPMessageTypeOther = 0,
    XMPPMessageTypeText = 1,
    XMPPMessageTypeImage = 2,
    XMPPMessageTypeGroupAction = 10,
};
enum : unsigned {
    XMPPConversationTypeChat = 1,
    XMPPConversationTypeGroupChat = 2,
};

// One stored stanza ("message" table), as read at one moment. objectID is the
// row's id; it stays the same while the row lives.
struct XMPPMessageVersioningMessageRecord {
    std::int64_t objectID = 0;
    std::optional<std::string> body;
    std::string chatJID;
    unsigned conversationType = 0;
    std::optional<std::string> elementID;
    bool forwarded = false;
    bool outgoing = false;
    std::int64_t seq = 0;
    std::string stanzaXML;  // the stanza as last stored
    unsigned status = 0;
    std::optional<NSData> thumbnailData;
    std::optional<NSDate> timestamp;
    unsigned type = 0;
    std::string userJID;
    std::optional<std::int64_t> version;
    std::optional<std::int64_t> conversationID;
    bool unread = false;  // one of its conversation's unread messages

    // The stored stanza read back; none when the stored text is not one
    // well-formed element.
    XMPPElement::Ptr stanza() const;
};

// One conversation ("conversation" table) with what readers need of its
// relations: the unread count and the last message.
struct XMPPMessageVersioningConversationRecord {
    std::int64_t objectID = 0;
    std::string chatJID;
    bool mucJoined = false;
    std::optional<std::string> mucNickname;
    std::optional<NSDate> timestamp;
    unsigned type = 0;
    std::string userJID;
    std::optional<std::int64_t> lastMessageID;
    std::uint64_t unreadCount = 0;
    std::optional<XMPPMessageVersioningMessageRecord> lastMessage;
};

// What one save changed, by row id. A conversation counts as updated whenever
// one of its messages (its last one included) or its unread set changed.
struct XMPPMessageVersioningChanges {
    std::set<std::int64_t> insertedMessages, updatedMessages, deletedMessages;
    std::set<std::int64_t> insertedConversations, updatedConversations, deletedConversations;
    bool empty() const;
    void merge(const XMPPMessageVersioningChanges& other);
};

// Reads a stored stanza back into an element: exactly one element, read with
// the stream parser's limits; none for anything else.
XMPPElement::Ptr XMPPMessageVersioningStanzaFromStoredString(const std::string& text);

// The version the server stamped on a stanza: the text of its "version"
// child in "urn:qwds:msgver", which must be decimal digits only (no sign, no
// blank, no fraction) within the signed 64-bit range. None when the stanza has
// no such child or its text is anything else ("-5", "+5", " 5", "5.0", "").
// The one reader of a stanza's version: the store and the module both use it.
std::optional<std::int64_t> XMPPMessageVersioningStanzaVersion(const XMPPElement& stanza);

// The synchronisation module as the store sees it: it classifies stanzas and
// hears what was stored and removed.
class XMPPMessageVersioningStorageParent {
public:
    virtual ~XMPPMessageVersioningStorageParent() = default;
    virtual unsigned messageTypeOf(const XMPPElement& stanza) const = 0;
    virtual unsigned conversationTypeOf(const XMPPElement& stanza) const = 0;
    // On the parent's queue, after each store and each acknowledgement that
    // found its row, with the stanza (an acknowledgement: the row's stanza).
    virtual void xmppMessageVersioningDidStoreStanza(XMPPElement::Ptr stanza) = 0;
    // On the store queue, after a message was deleted by id.
    virtual void xmppMessageVersioningDidRemoveMessage(const std::string& messageID) = 0;
};

// The write side the synchronisation module uses. "myJID" is the stream's own
// JID; every operation works on the rows of its bare form. Scheduled
// operations return at once and run in call order on the store queue;
// lastMessageVersion, getStanza and a blocking removeMessage wait for it.
class XMPPMessageVersioningStorage {
public:
    virtual ~XMPPMessageVersioningStorage() = default;

    // False for the store's own queue and once a parent is configured.
    virtual bool configureWithParent(std::weak_ptr<XMPPMessageVersioningStorageParent> parent,
                                     dispatch_queue_t queue) = 0;
    virtual void extraMigration() = 0;
    virtual void storeStanza(XMPPElement::Ptr stanza, bool outgoing, bool forwarded, const XMPPJID& myJID) = 0;
    virtual std::optional<std::int64_t> lastMessageVersion(const XMPPJID& myJID) = 0;
    virtual void setMessagesRead(const XMPPJID& myJID, const XMPPJID& peer) = 0;
    virtual void setMessageRead(const std::string& messageID, const XMPPJID& myJID) = 0;
    virtual void removeConversation(const XMPPJID& myJID, const XMPPJID& peer) = 0;
    virtual void saveConversation(const XMPPJID& myJID, const XMPPJID& room, const std::string& nickname) = 0;
    virtual void setViewingMode(const XMPPJID& myJID, const XMPPJID& peer, bool viewing) = 0;
    virtual void setMessageFailed(const std::string& messageID, const XMPPJID& myJID) = 0;
    virtual void updateMessageAck(XMPPElement::Ptr ack, const XMPPJID& myJID) = 0;
    virtual void setAllPendingMessageToFailed() = 0;
    virtual void setAllPendingMessageToFailedExceptPendingMedia(const XMPPJID& myJID) = 0;
    virtual void removeMessage(const std::string& messageID, const XMPPJID& myJID, bool blocking) = 0;
    virtual void updateLastVersion(std::int64_t version, const XMPPJID& myJID) = 0;

    struct StoredStanza {
        XMPPElement::Ptr stanza;  // none when no row has the id
        unsigned status = 0;
        bool outgoing = false;
        bool forwarded = false;
    };
    // The row's stanza with its thumbnail data put back on it.
    virtual StoredStanza getStanza(const std::string& messageID, const XMPPJID& myJID) = 0;
};

// The chat store in one SQLite file (WAL): every message and conversation of
// every user who logged in on the device, kept apart by the user's bare JID.
//
// Threads: all writes run on the store's serial queue through one connection.
// A save commits what the queue's blocks did: at once after a stored stanza
// or an acknowledgement that found its row when no other block waits, else
// when the queue runs dry or 500 changed rows wait. After each save the changes
// go, asynchronously, to the main-thread read context (mainThreadContext()),
// which reads through its own connection and tells its observers. The store
// queue never waits for the main thread, and nothing here makes the main
// thread wait for the store queue. The WAL's syncs, and its checkpoints when
// the queue has run dry, run beside the store queue on a queue of their own
// (the checkpoints through a connection of their own).
class XMPPMessageVersioningSQLiteStorage : public XMPPMessageVersioningStorage,
                                           public std::enable_shared_from_this<XMPPMessageVersioningSQLiteStorage> {
public:
    // The store in the file at path (created with its tables when missing);
    // none, with error set, when the file cannot be opened or is not a store.
    static std::shared_ptr<XMPPMessageVersioningSQLiteStorage> storageWithPath(const std::string& path,
                                                                               NSErrorPtr* error = nullptr);
    ~XMPPMessageVersioningSQLiteStorage() override;

    const std::string& path() const { return path_; }
    dispatch_queue_t storeQueue() const { return storeQueue_; }
    // The read context of the main thread; used on the main thread only.
    std::shared_ptr<XMPPMessageVersioningReadContext> mainThreadContext() const;
    // Waits until the blocks queued so far have run and their changes are
    // saved (tests, benchmarks, shutdown). Never from the store queue.
    void flush();
    // Tests only: the store's own syncs of its files (beside the connection's
    // syncs of the WAL) go through sync, which answers whether the descriptor
    // was synced; none puts the system's calls back. Later syncs use it.
    enum class FileSync { DatabaseFile, WAL, Folder };
    void setFileSyncForTesting(std::function<bool(int descriptor, FileSync what)> sync);
    // Tests only: waits until the work the store runs beside its queue (a
    // sync of the WAL, a checkpoint begun when the queue ran dry) has ended.
    void waitForFileWorkForTesting();

    bool configureWithParent(std::weak_ptr<XMPPMessageVersioningStorageParent> parent, dispatch_queue_t queue) override;
    void extraMigration() override;
    void storeStanza(XMPPElement::Ptr stanza, bool outgoing, bool forwarded, const XMPPJID& myJID) override;
    std::optional<std::int64_t> lastMessageVersion(const XMPPJID& myJID) override;
    void setMessagesRead(const XMPPJID& myJID, const XMPPJID& peer) override;
    void setMessageRead(const std::string& messageID, const XMPPJID& myJID) override;
    void removeConversation(const XMPPJID& myJID, const XMPPJID& peer) override;
    void saveConversation(const XMPPJID& myJID, const XMPPJID& room, const std::string& nickname) override;
    void setViewingMode(const XMPPJID& myJID, const XMPPJID& peer, bool viewing) override;
    void setMessageFailed(const std::string& messageID, const XMPPJID& myJID) override;
    void updateMessageAck(XMPPElement::Ptr ack, const XMPPJID& myJID) override;
    void setAllPendingMessageToFailed() override;
    void setAllPendingMessageToFailedExceptPendingMedia(const XMPPJID& myJID) override;
    void removeMessage(const std::string& messageID, const XMPPJID& myJID, bool blocking) override;
    void updateLastVersion(std::int64_t version, const XMPPJID& myJID) override;
    StoredStanza getStanza(const std::string& messageID, const XMPPJID& myJID) override;

    struct Impl;

private:
    explicit XMPPMessageVersioningSQLiteStorage(std::string path);
    // storing: the block only stores stanzas, so the conversation rows of
    // earlier stored stanzas may stay pending (see the store's Impl).
    void scheduleBlock(std::function<void(Impl&)> block, bool storing = false);
    void executeBlock(const std::function<void(Impl&)>& block);

    const std::string path_;
    dispatch_queue_t storeQueue_;
    std::unique_ptr<Impl> impl_;  // used on the store queue only
    std::shared_ptr<XMPPMessageVersioningReadContext> mainContext_;
};
