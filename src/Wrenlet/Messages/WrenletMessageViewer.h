#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSObject.h"
#include "Wrenlet/Extensions/MessageVersioning/XMPPMultimediaMessageDelegate.h"
#include "Wrenlet/Messages/WrenletChatStoreClient.h"
#include "Wrenlet/Storage/XMPPMessageVersioningReadContext.h"
#include "Wrenlet/XMPP/XMPPElement.h"

class WrenletAccount;
class WrenletMessage;
class WrenletMessageViewer;

// Receives a message list's changes on the main thread; every call is
// optional. Each batch is bracketed by will-change and did-change; indexes
// are those of a batch update (deletions and updates at old indexes,
// insertions at new ones).
class WrenletMessageViewerDelegate {
public:
    virtual ~WrenletMessageViewerDelegate() = default;
    virtual void messageViewerWillChangeContent(WrenletMessageViewer&) {}
    virtual void messageViewerDidChangeContent(WrenletMessageViewer&) {}
    virtual void messageViewerDidAddMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                            std::uint64_t /*index*/) {}
    virtual void messageViewerDidUpdateMessage(WrenletMessageViewer&,
                                               const std::shared_ptr<WrenletMessage>& /*message*/,
                                               const std::shared_ptr<WrenletMessage>& /*oldMessage*/,
                                               std::uint64_t /*index*/) {}
    virtual void messageViewerDidDeleteMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                               std::uint64_t /*index*/) {}
    virtual void messageViewerDidUploadMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                               float /*progress*/) {}
    virtual void messageViewerDidDownloadMessage(WrenletMessageViewer&, const std::shared_ptr<WrenletMessage>&,
                                                 float /*progress*/) {}
};

// The live list of one conversation's messages, oldest first: the newest
// `capacity` messages (all for 0), every other message with the same time as
// the oldest of them, and every message stored later; older ones on request.
//
// Threads: main thread only, reads included. It reads the store's
// main-thread context directly and follows the store's change events there,
// so neither side ever waits for the other: the store queue hands its saves
// over asynchronously and the main thread never blocks on the store queue.
//
// A change event names the rows its save touched; the list reads those rows
// (when there are few) and puts each where the store's order places it, so
// a change costs the same however long the list is. Events come in save
// order and a read may see a later save, so a row read that way is where the
// store has it, and the later event finds it there. Many rows, and the list
// is read whole and compared with what it holds.
class WrenletMessageViewer : public NSObject,
                             public XMPPMessageVersioningChangeObserver,
                             public XMPPMultimediaMessageDelegate {
public:
    static constexpr std::uint64_t NSNotFound = static_cast<std::uint64_t>(INT64_MAX);

    // The conversation of chatAccount with the client's logged-in account, or
    // with userAccount when one is given.
    static std::shared_ptr<WrenletMessageViewer> viewerWithClient(
        const std::shared_ptr<WrenletChatStoreClient>& client, std::shared_ptr<WrenletAccount> chatAccount,
        std::uint64_t capacity, std::shared_ptr<WrenletAccount> userAccount = nullptr);
    ~WrenletMessageViewer() override;

    void setDelegate(const std::shared_ptr<WrenletMessageViewerDelegate>& delegate) { delegate_ = delegate; }
    const std::shared_ptr<WrenletAccount>& chatAccount() const { return chatAccount_; }
    // The own bare address whose conversation it lists ("" without one).
    const std::string& userJID() const { return userJID_; }
    bool viewing() const { return viewing_; }
    // Incoming messages of this peer are stored read while viewing.
    void setViewing(bool viewing);

    std::uint64_t count() const;
    // Defined below count(); none when the row's object is missing.
    std::shared_ptr<WrenletMessage> objectAtIndex(std::uint64_t index) const;
    std::uint64_t indexOfObject(const std::shared_ptr<WrenletMessage>& message) const;
    // The stored row (the message's object id) at index, without touching
    // the message; none past the end. For lists that key their rows' data by
    // it and ask for every row at each layout pass.
    std::optional<std::int64_t> storedRowAtIndex(std::uint64_t index) const;
    // Loads up to n older messages; answers how many. They are reported
    // afterwards (asynchronously, on the main queue) as additions at indexes
    // added-1 … 0 in one batch; count() includes them once that batch began.
    std::uint64_t expandCapacity(std::uint64_t n);
    std::int64_t expandCapacityDelta() const { return expandCapacityDelta_; }

    // Progress of the image module (main queue).
    void xmppMultimediaMessageDidUploadMessage(const XMPPElement::Ptr& message, float progress);
    void xmppMultimediaMessageDidDownloadMessage(const XMPPElement::Ptr& message, float progress);
    // The same, as the image module's listener (registered on the main queue).
    void xmppMultimediaMessageDidUploadMessage(XMPPMultimediaMessage&, XMPPElement::Ptr message,
                                               float progress) override {
        xmppMultimediaMessageDidUploadMessage(message, progress);
    }
    void xmppMultimediaMessageDidDownloadMessage(XMPPMultimediaMessage&, XMPPElement::Ptr message,
                                                 float progress) override {
        xmppMultimediaMessageDidDownloadMessage(message, progress);
    }

    void storageDidChange(const XMPPMessageVersioningChanges& changes) override;

private:
    // At most this many changed rows are read one by one after a change;
    // more, and the whole list is read at once.
    static constexpr std::size_t kRowsReadOneByOne = 16;

    // A listed row and its place in the store's order (time, then storing
    // order, then id); a row without a time comes first.
    struct ListedRow {
        std::int64_t id = 0;
        double time = 0;
        std::int64_t seq = 0;
        bool operator<(const ListedRow& other) const;
    };
    static ListedRow listedRowOf(const XMPPMessageVersioningMessageRecord& record);
    using RecordsByID = std::map<std::int64_t, XMPPMessageVersioningMessageRecord>;

    WrenletMessageViewer(std::weak_ptr<WrenletChatStoreClient> client, std::shared_ptr<WrenletAccount> chatAccount);
    // The rows from the time of the newest `limit` (all for 0), oldest first.
    std::vector<XMPPMessageVersioningMessageRecord> performFetch(std::size_t limit);
    std::vector<XMPPMessageVersioningMessageRecord> fetchSince() const;
    // Whether a stored row belongs to this list (its conversation, from the
    // list's first time on).
    bool lists(const XMPPMessageVersioningMessageRecord& record) const;
    // The index of a listed row in rows_; rows_.size() when not listed.
    std::size_t placeOf(std::int64_t id) const;
    // The list after a change, from the rows it names alone: the listed rows
    // before `from` stay, `tail` follows them; byID gets the rows read.
    // False when there are too many rows to read one by one.
    bool listAfterChange(const XMPPMessageVersioningChanges& changes, std::size_t& from, std::vector<ListedRow>& tail,
                         RecordsByID& byID);
    void progress(const XMPPElement::Ptr& message, float progress, bool upload);
    std::shared_ptr<WrenletMessageViewerDelegate> delegate() const { return delegate_.lock(); }

    std::weak_ptr<WrenletChatStoreClient> client_;
    std::weak_ptr<XMPPMultimediaMessage> multimediaModule_;
    std::shared_ptr<XMPPMessageVersioningReadContext> context_;
    std::shared_ptr<WrenletAccount> chatAccount_;
    std::string userJID_;
    std::string chatJID_;
    std::weak_ptr<WrenletMessageViewerDelegate> delegate_;
    bool viewing_ = false;
    std::optional<NSDate> since_;
    std::vector<ListedRow> rows_;  // the listed rows in the store's order, hidden front rows included
    // By stored row; objectAtIndex runs for every row at each layout pass.
    std::unordered_map<std::int64_t, std::shared_ptr<WrenletMessage>> messageCache_;
    std::int64_t expandCapacityDelta_ = 0;
};
