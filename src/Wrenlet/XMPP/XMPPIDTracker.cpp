/*
 * Keeps a map from request id to the callback waiting for it. Adding an entry stamps it with a new
 * serial and may schedule a time-out block; the answer calls and that block compete for the entry,
 * and whichever erases it first gets the callback. Nothing here locks, so every call has to run on
 * the queue the blocks use.
 */
#include "Wrenlet/XMPP/XMPPIDTracker.h"

XMPPIDTracker::XMPPIDTracker(dispatch_queue_t queue) : queue_(std::move(queue)) {}

XMPPIDTracker::~XMPPIDTracker() {
    *alive_ = false;
}

void XMPPIDTracker::addElement(const XMPPElement& request, Callback callback, double timeoutSeconds) {
    addID(request.elementID(), request.attributeStringValue("to"), std::move(callback), timeoutSeconds);
}

void XMPPIDTracker::addID(const std::string& elementID, const std::string& to, Callback callback,
                          double timeoutSeconds) {
    // Reusing an id replaces its entry while the old block stays scheduled. The serial tells them
    // apart: the block made for serial 1 finds serial 2 under the same id and leaves it alone.
    const uint64_t serial = ++serial_;
    entries_[elementID] = Entry{to, std::move(callback), serial};
    if (timeoutSeconds < 0) return;
    std::weak_ptr<bool> alive = alive_;
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(timeoutSeconds * NSEC_PER_SEC)), queue_,
                   [this, alive, elementID, serial] {
                       const auto living = alive.lock();
                       if (!living || !*living) return;
                       auto it = entries_.find(elementID);
                       if (it == entries_.end() || it->second.serial != serial) return;
                       // Moved out and erased before the call, because the callback may itself
                       // track or remove requests and so change the map under this iterator.
                       auto callback = std::move(it->second.callback);
                       entries_.erase(it);
                       if (callback) callback(nullptr);
                   });
}

bool XMPPIDTracker::invokeForElement(const XMPPElement::Ptr& element, const std::optional<XMPPJID>& myJID) {
    if (!element) return false;
    const std::string type = element->type();
    if (element->localName() != "iq" || (type != "result" && type != "error")) return false;
    auto it = entries_.find(element->elementID());
    if (it == entries_.end()) return false;
    const std::string from = element->attributeStringValue("from");
    bool matches;
    if (it->second.to.empty()) {
        matches =
            from.empty() || (myJID && (from == myJID->bare() || from == myJID->full() || from == myJID->domain()));
    } else {
        const auto expected = XMPPJID::jidWithString(it->second.to);
        const auto actual = XMPPJID::jidWithString(from);
        matches = expected && actual && expected->isEqualToJID(*actual);
        // A request to the own bare address may be answered by the server for it.
        if (!matches && myJID && expected && expected->isEqualToJID(myJID->bareJID())) matches = from.empty();
    }
    // A wrong sender leaves the entry in place, so the real answer or the time-out can still claim
    // it.
    if (!matches) return false;
    auto callback = std::move(it->second.callback);
    entries_.erase(it);
    if (callback) callback(element);
    return true;
}

bool XMPPIDTracker::invokeForID(const std::string& elementID, XMPPElement::Ptr element) {
    auto it = entries_.find(elementID);
    if (it == entries_.end()) return false;
    auto callback = std::move(it->second.callback);
    entries_.erase(it);
    if (callback) callback(std::move(element));
    return true;
}

std::optional<std::string> XMPPIDTracker::destinationForID(const std::string& elementID) const {
    const auto it = entries_.find(elementID);
    if (it == entries_.end()) return std::nullopt;
    return it->second.to;
}

void XMPPIDTracker::removeID(const std::string& elementID) {
    entries_.erase(elementID);
}

void XMPPIDTracker::removeAllIDs() {
    entries_.clear();
}

void XMPPIDTracker::timeOutAllIDs() {
    auto entries = std::move(entries_);
    // A moved-from map is valid but not guaranteed to be empty, so it is cleared before a callback
    // can add to it.
    entries_.clear();
    // A callback may track new requests; those stay.
    for (auto& [elementID, entry] : entries) {
        if (entry.callback) entry.callback(nullptr);
    }
}
