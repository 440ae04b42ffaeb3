/*
 * Keeps a conversation list and an unread total in step with the store. Both classes register as
 * observers of the client's read context: the viewer fetches its list again on a change and
 * reports the difference to its delegate, while the manager asks for the total again and tells its
 * delegates if it moved. Marking as read and deleting only pass the request to the client, so
 * their results come back through these observers.
 */
#include "Wrenlet/Messages/WrenletConversationManager.h"

#include <algorithm>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Messages/WrenletConversation.h"
#include "Wrenlet/Messages/WrenletListDiff.h"

// --- WrenletConversationViewer ----------------------------------------------

std::shared_ptr<WrenletConversationViewer> WrenletConversationViewer::viewerWithClient(
    const std::shared_ptr<WrenletChatStoreClient>& client) {
    ZUN_ASSERT_MAIN_THREAD();
    // The constructor is private, so std::make_shared cannot reach it. Without a client or a read
    // context the caller still gets a viewer, one that stays empty.
    std::shared_ptr<WrenletConversationViewer> viewer(new WrenletConversationViewer());
    if (!client) return viewer;
    const auto user = client->userAccount();
    // The address is fixed here for the viewer's lifetime, so following another account takes a
    // new viewer.
    viewer->userJID_ = user ? user->full() : std::string();
    viewer->context_ = client->readContext();
    if (!viewer->context_) return viewer;
    for (const auto& record : viewer->context_->conversations(viewer->userJID_)) {
        viewer->rows_.push_back(record.objectID);
        viewer->conversationCache_[record.objectID] = WrenletConversation::conversationWithCoreDataObject(record);
    }
    // Registered after the rows are filled, so the first change is compared with a complete list.
    viewer->context_->addObserver(viewer);
    return viewer;
}

WrenletConversationViewer::~WrenletConversationViewer() {
    // A raw pointer identifies the observer because no shared_ptr to this object can be obtained
    // once its destructor runs.
    if (context_) context_->removeObserver(this);
}

std::shared_ptr<WrenletConversation> WrenletConversationViewer::objectAtIndex(std::uint64_t index) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (index >= rows_.size()) return nullptr;
    const auto found = conversationCache_.find(rows_[index]);
    return found == conversationCache_.end() ? nullptr : found->second;
}

// Matches by the record's objectID, not by pointer, so an older snapshot of a conversation still
// finds its row after an update has replaced the cached object.
std::uint64_t WrenletConversationViewer::indexOfObject(const std::shared_ptr<WrenletConversation>& conversation) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!conversation) return NSNotFound;
    const auto found = std::find(rows_.begin(), rows_.end(), conversation->coreDataObject().objectID);
    return found == rows_.end() ? NSNotFound : static_cast<std::uint64_t>(found - rows_.begin());
}

// Fetches the whole list again and derives inserts, deletes and moves by comparing ids. From the
// change set only the updated ids are used, as they cannot be seen from the ids alone.
void WrenletConversationViewer::storageDidChange(const XMPPMessageVersioningChanges& changes) {
    if (!context_) return;
    const auto records = context_->conversations(userJID_);
    std::vector<std::int64_t> after;
    // The pointers refer into records, which must therefore stay unmodified until the last loop is
    // done.
    std::map<std::int64_t, const XMPPMessageVersioningConversationRecord*> byID;
    for (const auto& record : records) {
        after.push_back(record.objectID);
        byID[record.objectID] = &record;
    }
    const auto diff = WrenletListDiff::compute(rows_, after, changes.updatedConversations);
    if (diff.empty()) return;
    const auto delegate = delegate_.lock();
    // The rows are replaced before the first callback, so count() already gives the new size
    // there. The cache follows row by row: for an inserted row that has not been reached yet,
    // objectAtIndex returns none.
    rows_ = after;
    if (delegate) delegate->conversationViewerWillChangeContent(*this);
    for (const auto& row : diff.deleted) {
        auto old = conversationCache_[row.id];
        conversationCache_.erase(row.id);
        if (delegate) delegate->conversationViewerDidDeleteConversation(*this, old, row.oldIndex);
    }
    // A move is reported as a delete at the old index followed by an add at the new one, both with
    // the fresh object, so changed content needs no extra update. Delete indexes refer to the list
    // before the change and add indexes to the list after it. A row going from 3 to 0 gives delete
    // 3, then add 0.
    for (const auto& row : diff.moved) {
        conversationCache_.erase(row.id);
        auto conversation = WrenletConversation::conversationWithCoreDataObject(*byID[row.id]);
        if (delegate) delegate->conversationViewerDidDeleteConversation(*this, conversation, row.oldIndex);
        conversationCache_[row.id] = conversation;
        if (delegate) delegate->conversationViewerDidAddConversation(*this, conversation, row.newIndex);
    }
    for (const auto& row : diff.inserted) {
        auto conversation = WrenletConversation::conversationWithCoreDataObject(*byID[row.id]);
        conversationCache_[row.id] = conversation;
        if (delegate) delegate->conversationViewerDidAddConversation(*this, conversation, row.newIndex);
    }
    for (const auto& row : diff.updated) {
        auto conversation = WrenletConversation::conversationWithCoreDataObject(*byID[row.id]);
        // The store may name a conversation as updated although nothing shown differs. Such a row
        // is skipped, so a delegate can receive the will-change and did-change pair with nothing
        // in between.
        if (conversation->isEqualToConversation(conversationCache_[row.id])) continue;
        conversationCache_[row.id] = conversation;
        if (delegate) delegate->conversationViewerDidUpdateConversation(*this, conversation, row.oldIndex);
    }
    if (delegate) delegate->conversationViewerDidChangeContent(*this);
}

// --- WrenletConversationManager ---------------------------------------------

std::shared_ptr<WrenletConversationManager> WrenletConversationManager::managerWithClient(
    std::weak_ptr<WrenletChatStoreClient> client) {
    ZUN_ASSERT_MAIN_THREAD();
    return std::shared_ptr<WrenletConversationManager>(new WrenletConversationManager(std::move(client)));
}

WrenletConversationManager::~WrenletConversationManager() {
    if (monitorContext_) monitorContext_->removeObserver(this);
}

void WrenletConversationManager::createUnreadCountMonitor(const std::shared_ptr<WrenletAccount>& account) {
    ZUN_ASSERT_MAIN_THREAD();
    // The old registration has to go before the pointer is reset, otherwise this manager would
    // stay registered with a context it no longer holds.
    if (monitorContext_) monitorContext_->removeObserver(this);
    monitorContext_.reset();
    monitorUserJID_.clear();
    const auto client = client_.lock();
    if (!account || !client || !client->readContext()) {
        setTotalUnreadCount(0);
        return;
    }
    monitorContext_ = client->readContext();
    monitorUserJID_ = account->full();
    monitorContext_->addObserver(self<WrenletConversationManager>());
    // Gives the new account's total at once instead of waiting for a change. Delegates hear
    // nothing if it equals the previous one, for instance when both accounts have 5 unread
    // messages.
    recomputeTotal();
}

void WrenletConversationManager::recomputeTotal() {
    setTotalUnreadCount(monitorContext_ ? monitorContext_->totalUnreadCount(monitorUserJID_) : 0);
}

void WrenletConversationManager::setTotalUnreadCount(std::uint64_t total) {
    ZUN_ASSERT_MAIN_THREAD();
    if (total == totalUnreadCount_) return;
    // Stored before the delegates are invoked, so one that reads totalUnreadCount() sees the new
    // value. The captured shared_ptr keeps the manager alive for as long as the callback is held.
    totalUnreadCount_ = total;
    auto self = this->self<WrenletConversationManager>();
    multicastDelegate_.invoke([self, total](WrenletConversationManagerDelegate& delegate) {
        delegate.conversationManagerDidChangeTotalUnreadCount(*self, total);
    });
}

void WrenletConversationManager::storageDidChange(const XMPPMessageVersioningChanges& changes) {
    // A change that names no conversation leaves the total alone and saves the query.
    if (!changes.insertedConversations.empty() || !changes.updatedConversations.empty() ||
        !changes.deletedConversations.empty()) {
        recomputeTotal();
    }
}

std::shared_ptr<WrenletConversationViewer> WrenletConversationManager::createConversationViewer() {
    ZUN_ASSERT_MAIN_THREAD();
    return WrenletConversationViewer::viewerWithClient(client_.lock());
}

void WrenletConversationManager::markMessagesRead(const std::shared_ptr<WrenletAccount>& peer) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto client = client_.lock();
    // Does nothing, without telling the caller, when the client is gone or the peer has no XMPP
    // address.
    if (client && peer && peer->xmppJID()) client->setMessagesRead(*peer->xmppJID());
}

void WrenletConversationManager::deleteConversation(const std::shared_ptr<WrenletAccount>& peer) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto client = client_.lock();
    if (client && peer && peer->xmppJID()) client->removeConversation(*peer->xmppJID());
}

std::shared_ptr<WrenletConversation> WrenletConversationManager::getConversation(
    const std::shared_ptr<WrenletAccount>& peer) {
    ZUN_ASSERT_MAIN_THREAD();
    const auto client = client_.lock();
    const auto user = client ? client->userAccount() : nullptr;
    const auto context = client ? client->readContext() : nullptr;
    if (!user || !peer || !context) return nullptr;
    const auto record = context->conversation(user->full(), peer->full());
    // Builds a new snapshot on each call. It is not the object a viewer caches, and later store
    // changes do not reach it.
    return record ? WrenletConversation::conversationWithCoreDataObject(*record) : nullptr;
}

void WrenletConversationManager::addDelegate(const std::shared_ptr<WrenletConversationManagerDelegate>& delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    multicastDelegate_.addDelegate(delegate, dispatch_get_main_queue());
}

void WrenletConversationManager::removeDelegate(const WrenletConversationManagerDelegate* delegate) {
    ZUN_ASSERT_MAIN_THREAD();
    multicastDelegate_.removeDelegate(delegate);
}
