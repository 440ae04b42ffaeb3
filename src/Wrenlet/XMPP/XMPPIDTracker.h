#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"

// Matches IQ answers to the requests that asked for them. Every call runs on
// the tracker's queue (the owner's queue); callbacks run there too, once each:
// with the answer, or with nullptr when the time-out passed first (on the
// platform clock). An answer counts only when it comes from the address the
// request went to (a request without "to" is answered by the own account or
// its server).
class XMPPIDTracker {
public:
    using Callback = std::function<void(XMPPElement::Ptr answer)>;

    explicit XMPPIDTracker(dispatch_queue_t queue);
    ~XMPPIDTracker();

    // timeoutSeconds < 0: no time-out.
    void addElement(const XMPPElement& request, Callback callback, double timeoutSeconds);
    void addID(const std::string& elementID, const std::string& to, Callback callback, double timeoutSeconds);
    // True when the element answered a tracked request (its callback has run).
    bool invokeForElement(const XMPPElement::Ptr& element, const std::optional<XMPPJID>& myJID);
    // For ids that are not IQs (a sent message waiting for its receipt):
    // calls back with element and forgets the id; false when not tracked.
    bool invokeForID(const std::string& elementID, XMPPElement::Ptr element);
    // The address the tracked request went to; none when not tracked.
    std::optional<std::string> destinationForID(const std::string& elementID) const;
    // Forgets one request without calling back.
    void removeID(const std::string& elementID);
    // Forgets every request without calling back.
    void removeAllIDs();
    // Forgets every request, calling each back with nullptr as its time-out
    // would: for an owner whose answers can no longer come (the stream
    // ended). A time-out block still on its way finds nothing to call.
    void timeOutAllIDs();
    std::size_t count() const { return entries_.size(); }

private:
    struct Entry {
        std::string to;
        Callback callback;
        uint64_t serial = 0;
    };
    dispatch_queue_t queue_;
    std::map<std::string, Entry> entries_;
    uint64_t serial_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
