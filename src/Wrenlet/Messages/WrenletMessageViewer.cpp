#include "Wrenlet/Messages/WrenletMessageViewer.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Wrenlet/Account/WrenletAccount.h"
#include "Wrenlet/Extensions/MultimediaMessage/XMPPMultimediaMessage.h"
#include "Wrenlet/Messages/WrenletListDiff.h"
#include "Wrenlet/Messages/WrenletMessage.h"
#include "Wrenlet/XMPP/XMPPMessageCarbons.h"

std::shared_ptr<WrenletMessageViewer> WrenletMessageViewer::viewerWithClient(
    const std::shared_ptr<WrenletChatStoreClient>& client, std::shared_ptr<WrenletAccount> chatAccount,
    std::uint64_t capacity, std::shared_ptr<WrenletAccount> userAccount) {
    ZUN_ASSERT_MAIN_THREAD();
    std::shared_ptr<WrenletMessageViewer> viewer(new WrenletMessageViewer(client, std::move(chatAccount)));
    if (!client) return viewer;
    const auto user = userAccount ? std::move(userAccount) : client->userAccount();
    viewer->userJID_ = user ? user->full() : std::string();
    viewer->context_ = client->readContext();
    if (!viewer->context_) return viewer;
    if (auto module = client->xmppMultimediaMessage()) {
        module->addDelegate(std::static_pointer_cast<XMPPMultimediaMessageDelegate>(viewer), dispatch_get_main_queue());
        viewer->multimediaModule_ = module;
    }
    for (auto& record : viewer->performFetch(capacity)) {
        viewer->rows_.push_back(listedRowOf(record));
        const auto row = record.objectID;
        viewer->messageCache_[row] = WrenletMessage::messageWithRecord(std::move(record));
    }
    viewer->context_->addObserver(viewer);
    return viewer;
}

WrenletMessageViewer::WrenletMessageViewer(std::weak_ptr<WrenletChatStoreClient> client,
                                           std::shared_ptr<WrenletAccount> chatAccount)
    : client_(std::move(client)),
      chatAccount_(std::move(chatAccount)),
      chatJID_(chatAccount_ ? chatAccount_->full() : std::string()) {}

WrenletMessageViewer::~WrenletMessageViewer() {
    if (context_) context_->removeObserver(this);
    if (auto module = multimediaModule_.lock()) module->removeDelegate(this);
    setViewing(false);
}

void WrenletMessageViewer::setViewing(bool viewing) {
    ZUN_ASSERT_MAIN_THREAD();
    if (viewing == viewing_) return;
    viewing_ = viewing;
    const auto client = client_.lock();
    if (client && chatAccount_ && chatAccount_->xmppJID()) client->setViewingMode(*chatAccount_->xmppJID(), viewing);
}

bool WrenletMessageViewer::ListedRow::operator<(const ListedRow& other) const {
    if (time != other.time) return time < other.time;
    if (seq != other.seq) return seq < other.seq;
    return id < other.id;
}

WrenletMessageViewer::ListedRow WrenletMessageViewer::listedRowOf(const XMPPMessageVersioningMessageRecord& record) {
    const double time =
        record.timestamp ? record.timestamp->timeIntervalSince1970() : -std::numeric_limits<double>::infinity();
    return ListedRow{record.objectID, time, record.seq};
}

bool WrenletMessageViewer::lists(const XMPPMessageVersioningMessageRecord& record) const {
    if (record.userJID != userJID_ || record.chatJID != chatJID_) return false;
    return !since_ ||
           (record.timestamp && record.timestamp->timeIntervalSince1970() >= since_->timeIntervalSince1970());
}

std::vector<XMPPMessageVersioningMessageRecord> WrenletMessageViewer::performFetch(std::size_t limit) {
    since_.reset();
    if (limit > 0) {
        // Where the newest `limit` rows begin: their times only, the rows
        // themselves are read once, from there on.
        const auto newest = context_->messageTimestamps(userJID_, chatJID_, false, limit);
        if (!newest.empty()) since_ = newest.back();
    }
    return fetchSince();
}

std::vector<XMPPMessageVersioningMessageRecord> WrenletMessageViewer::fetchSince() const {
    if (!context_) return {};
    return context_->messages(userJID_, chatJID_, true, since_);
}

std::uint64_t WrenletMessageViewer::count() const {
    ZUN_ASSERT_MAIN_THREAD();
    return static_cast<std::uint64_t>(static_cast<std::int64_t>(rows_.size()) - expandCapacityDelta_);
}

std::shared_ptr<WrenletMessage> WrenletMessageViewer::objectAtIndex(std::uint64_t index) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t row = index + static_cast<std::uint64_t>(expandCapacityDelta_);
    if (row >= rows_.size()) return nullptr;
    const auto found = messageCache_.find(rows_[row].id);
    return found == messageCache_.end() ? nullptr : found->second;
}

std::optional<std::int64_t> WrenletMessageViewer::storedRowAtIndex(std::uint64_t index) const {
    ZUN_ASSERT_MAIN_THREAD();
    const std::uint64_t row = index + static_cast<std::uint64_t>(expandCapacityDelta_);
    if (row >= rows_.size()) return std::nullopt;
    return rows_[row].id;
}

std::uint64_t WrenletMessageViewer::indexOfObject(const std::shared_ptr<WrenletMessage>& message) const {
    ZUN_ASSERT_MAIN_THREAD();
    if (!message) return NSNotFound;
    const auto id = message->coreDataObject().objectID;
    const auto found = std::find_if(rows_.begin(), rows_.end(), [id](const ListedRow& row) { return row.id == id; });
    const auto row = static_cast<std::int64_t>(found - rows_.begin());
    if (found == rows_.end() || row < expandCapacityDelta_) return NSNotFound;
    return static_cast<std::uint64_t>(row - expandCapacityDelta_);
}

std::uint64_t WrenletMessageViewer::expandCapacity(std::uint64_t n) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!context_ || rows_.empty() || !since_) return 0;
    const std::size_t shown = rows_.size() - static_cast<std::size_t>(expandCapacityDelta_);
    const auto keepSince = since_;
    const auto records = performFetch(shown + static_cast<std::size_t>(n));
    // The older rows are those in front of the first row listed so far;
    // rows stored meanwhile at the end arrive with their own change event.
    const auto first = std::find_if(records.begin(), records.end(),
                                    [&](const auto& record) { return record.objectID == rows_.front().id; });
    if (first == records.end()) {
        since_ = keepSince;
        return 0;
    }
    const auto added = static_cast<std::size_t>(first - records.begin());
    if (added == 0) return 0;
    std::vector<ListedRow> front;
    for (auto it = records.begin(); it != first; ++it) front.push_back(listedRowOf(*it));
    rows_.insert(rows_.begin(), front.begin(), front.end());
    expandCapacityDelta_ += static_cast<std::int64_t>(added);

    std::vector<XMPPMessageVersioningMessageRecord> older(records.begin(), first);
    dispatch_async(dispatch_get_main_queue(), [weak = std::weak_ptr<WrenletMessageViewer>(self<WrenletMessageViewer>()),
                                               older = std::move(older)] {
        auto viewer = weak.lock();
        if (!viewer) return;
        const auto delegate = viewer->delegate();
        if (delegate) delegate->messageViewerWillChangeContent(*viewer);
        for (std::size_t k = older.size(); k-- > 0;) {
            // A change event in between may have built a newer object.
            auto& message = viewer->messageCache_[older[k].objectID];
            if (!message) message = WrenletMessage::messageWithCoreDataObject(older[k]);
            --viewer->expandCapacityDelta_;
            if (delegate) viewer->delegate()->messageViewerDidAddMessage(*viewer, message, k);
        }
        if (delegate) delegate->messageViewerDidChangeContent(*viewer);
    });
    return added;
}

std::size_t WrenletMessageViewer::placeOf(std::int64_t id) const {
    const auto delta = static_cast<std::size_t>(expandCapacityDelta_);
    const auto cached = messageCache_.find(id);
    if (cached != messageCache_.end() && cached->second) {
        // Found by the place its message was listed at.
        const auto key = listedRowOf(cached->second->coreDataObject());
        const auto at = std::lower_bound(rows_.begin(), rows_.end(), key);
        if (at != rows_.end() && at->id == id) return static_cast<std::size_t>(at - rows_.begin());
        const auto found =
            std::find_if(rows_.begin(), rows_.end(), [id](const ListedRow& row) { return row.id == id; });
        return static_cast<std::size_t>(found - rows_.begin());
    }
    // Every shown row has its message; only rows loaded by a growth not
    // delivered yet lack one.
    const auto end = rows_.begin() + static_cast<std::ptrdiff_t>(std::min(delta, rows_.size()));
    const auto found = std::find_if(rows_.begin(), end, [id](const ListedRow& row) { return row.id == id; });
    return found == end ? rows_.size() : static_cast<std::size_t>(found - rows_.begin());
}

bool WrenletMessageViewer::listAfterChange(const XMPPMessageVersioningChanges& changes, std::size_t& from,
                                           std::vector<ListedRow>& tail, RecordsByID& byID) {
    std::set<std::int64_t> touched = changes.insertedMessages;
    touched.insert(changes.updatedMessages.begin(), changes.updatedMessages.end());
    touched.insert(changes.deletedMessages.begin(), changes.deletedMessages.end());
    if (touched.size() > kRowsReadOneByOne) return false;
    // Every touched row leaves its place, and those the store still has for
    // this list come back where its order puts them. Rows in front of the
    // first such place stay as they are.
    std::vector<ListedRow> comeBack;
    for (const auto id : touched) {
        if (changes.deletedMessages.count(id)) continue;
        auto record = context_->messageWithObjectID(id);
        if (!record || !lists(*record)) continue;
        comeBack.push_back(listedRowOf(*record));
        byID.emplace(id, std::move(*record));
    }
    from = rows_.size();
    for (const auto id : touched) from = std::min(from, placeOf(id));
    for (const auto& row : comeBack) {
        from =
            std::min(from, static_cast<std::size_t>(std::lower_bound(rows_.begin(), rows_.end(), row) - rows_.begin()));
    }
    tail.assign(rows_.begin() + static_cast<std::ptrdiff_t>(from), rows_.end());
    std::erase_if(tail, [&](const ListedRow& row) { return touched.count(row.id) > 0; });
    for (const auto& row : comeBack) tail.insert(std::lower_bound(tail.begin(), tail.end(), row), row);
    return true;
}

void WrenletMessageViewer::storageDidChange(const XMPPMessageVersioningChanges& changes) {
    if (!context_) return;
    const std::set<std::int64_t>& changed = changes.updatedMessages;
    std::size_t from = 0;
    std::vector<ListedRow> tail;
    RecordsByID byID;
    WrenletListDiff diff;
    bool complete = listAfterChange(changes, from, tail, byID);
    if (complete) {
        // The rows from `from` on changed; of those, the ones at the end that
        // kept their places are reported only when updated.
        const std::size_t oldCount = rows_.size() - from;
        std::size_t suffix = 0;
        while (suffix < oldCount && suffix < tail.size() &&
               rows_[rows_.size() - 1 - suffix].id == tail[tail.size() - 1 - suffix].id) {
            ++suffix;
        }
        std::vector<std::int64_t> before, now;
        for (std::size_t i = from; i < rows_.size() - suffix; ++i) before.push_back(rows_[i].id);
        for (std::size_t i = 0; i < tail.size() - suffix; ++i) now.push_back(tail[i].id);
        diff = WrenletListDiff::compute(before, now, changed);
        for (auto* rows : {&diff.deleted, &diff.moved, &diff.inserted, &diff.updated}) {
            for (auto& row : *rows) {
                row.oldIndex += from;
                row.newIndex += from;
            }
        }
        for (std::size_t k = suffix; k-- > 0;) {
            const std::size_t oldIndex = rows_.size() - 1 - k;
            const std::size_t newIndex = from + tail.size() - 1 - k;
            if (changed.count(rows_[oldIndex].id)) diff.updated.push_back({rows_[oldIndex].id, oldIndex, newIndex});
        }
        // Rows that moved need their new state too.
        for (const auto& row : diff.moved) {
            if (!complete || byID.count(row.id)) continue;
            auto record = context_->messageWithObjectID(row.id);
            if (record) {
                byID.emplace(row.id, std::move(*record));
            } else {
                complete = false;
            }
        }
    }
    if (complete) {
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(from), rows_.end());
        rows_.insert(rows_.end(), tail.begin(), tail.end());
    } else {
        // Many rows, or one that went between the reads: the whole list in
        // one read.
        byID.clear();
        std::vector<ListedRow> after;
        std::vector<std::int64_t> before, now;
        for (const auto& row : rows_) before.push_back(row.id);
        for (auto& record : fetchSince()) {
            after.push_back(listedRowOf(record));
            now.push_back(record.objectID);
            byID.emplace(record.objectID, std::move(record));
        }
        diff = WrenletListDiff::compute(before, now, changed);
        rows_ = std::move(after);
    }
    if (diff.empty()) return;

    const auto delta = static_cast<std::size_t>(expandCapacityDelta_);
    auto shown = [&](std::size_t row) { return static_cast<std::uint64_t>(row - std::min(row, delta)); };
    const auto delegate = this->delegate();
    if (delegate) delegate->messageViewerWillChangeContent(*this);
    for (const auto& row : diff.deleted) {
        auto old = messageCache_[row.id];
        messageCache_.erase(row.id);
        if (delegate) delegate->messageViewerDidDeleteMessage(*this, old, shown(row.oldIndex));
    }
    // Each row's record makes its message once: a row is inserted, moved or
    // updated, never two of them, so an inserted row's record is handed over.
    for (const auto& row : diff.moved) {
        messageCache_.erase(row.id);
        auto message = WrenletMessage::messageWithRecord(byID.at(row.id));
        if (delegate) delegate->messageViewerDidDeleteMessage(*this, message, shown(row.oldIndex));
        messageCache_[row.id] = message;
        if (delegate) delegate->messageViewerDidAddMessage(*this, message, shown(row.newIndex));
    }
    for (const auto& row : diff.inserted) {
        auto message = WrenletMessage::messageWithRecord(std::move(byID.at(row.id)));
        messageCache_[row.id] = message;
        if (delegate) delegate->messageViewerDidAddMessage(*this, message, shown(row.newIndex));
    }
    for (const auto& row : diff.updated) {
        auto message = WrenletMessage::messageWithRecord(byID.at(row.id));
        const auto old = messageCache_[row.id];
        if (message->isEqualToMessage(old)) continue;
        auto image = std::dynamic_pointer_cast<WrenletImageMessage>(message);
        auto oldImage = std::dynamic_pointer_cast<WrenletImageMessage>(old);
        if (image && oldImage) image->setCachedImage(oldImage->cachedImage());
        messageCache_[row.id] = message;
        if (delegate) delegate->messageViewerDidUpdateMessage(*this, message, old, shown(row.oldIndex));
    }
    if (delegate) delegate->messageViewerDidChangeContent(*this);
}

void WrenletMessageViewer::xmppMultimediaMessageDidUploadMessage(const XMPPElement::Ptr& message, float value) {
    progress(message, value, true);
}

void WrenletMessageViewer::xmppMultimediaMessageDidDownloadMessage(const XMPPElement::Ptr& message, float value) {
    progress(message, value, false);
}

void WrenletMessageViewer::progress(const XMPPElement::Ptr& stanza, float value, bool upload) {
    if (!stanza || !context_) return;
    // A carbon's row is its forwarded message's, as for every stored stanza.
    const auto record = context_->messageWithID(userJID_, XMPPMessageCarbons::messageID(*stanza));
    if (!record) return;
    const auto found = messageCache_.find(record->objectID);
    if (found == messageCache_.end()) return;
    dispatch_async(dispatch_get_main_queue(), [weak = std::weak_ptr<WrenletMessageViewer>(self<WrenletMessageViewer>()),
                                               message = found->second, value, upload] {
        auto viewer = weak.lock();
        const auto delegate = viewer ? viewer->delegate() : nullptr;
        if (!delegate) return;
        if (upload) {
            delegate->messageViewerDidUploadMessage(*viewer, message, value);
        } else {
            delegate->messageViewerDidDownloadMessage(*viewer, message, value);
        }
    });
}
