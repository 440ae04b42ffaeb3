#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSError.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPMulticastDelegate.h"

class XMPPStream;
class XMPPModule;

// What a stream tells its listeners. Every method is optional; each call
// runs asynchronously on the queue the listener was added with.
class XMPPStreamDelegate {
public:
    virtual ~XMPPStreamDelegate() = default;
    virtual void xmppStreamWillConnect(XMPPStream&) {}
    // Connected, TLS on, the server's features read: ready to authenticate.
    virtual void xmppStreamDidConnect(XMPPStream&) {}
    virtual void xmppStreamConnectDidTimeout(XMPPStream&) {}
    virtual void xmppStreamDidSecure(XMPPStream&) {}
    // Authenticated, bound and (when asked for) with a session; also after a
    // resumption, which reports no connection before it.
    virtual void xmppStreamDidAuthenticate(XMPPStream&) {}
    // error: the server's SASL failure or session error, or a stand-in
    // <failure/> when the server could not prove itself.
    virtual void xmppStreamDidNotAuthenticate(XMPPStream&, XMPPElement::Ptr /*error*/) {}
    virtual void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr) {}
    virtual void xmppStreamDidReceivePresence(XMPPStream&, XMPPElement::Ptr) {}
    virtual void xmppStreamDidReceiveIQ(XMPPStream&, XMPPElement::Ptr) {}
    virtual void xmppStreamDidReceiveError(XMPPStream&, XMPPElement::Ptr /*stream error*/) {}
    virtual void xmppStreamDidSendElement(XMPPStream&, XMPPElement::Ptr) {}
    virtual void xmppStreamDidFailToSendElement(XMPPStream&, XMPPElement::Ptr, NSErrorPtr) {}
    virtual void xmppStreamDidChangeMyJID(XMPPStream&) {}
    // error: null when this side asked for the disconnection.
    virtual void xmppStreamDidDisconnect(XMPPStream&, NSErrorPtr /*error*/) {}
    // A module was activated on the stream (told to the listeners before it).
    virtual void xmppStreamDidRegisterModule(XMPPStream&, std::shared_ptr<XMPPModule> /*module*/) {}

    // The prepare-before-send hook. A listener that answers true here is
    // handed every message, presence and IQ its users send, before filters and
    // writing, synchronously on its own queue (called from the stream's
    // prepare queue): it returns the stanza to send (the same or another) or
    // nullptr to drop it. It must not wait for the stream's queues.
    virtual bool respondsToPrepareSendStanza() const { return false; }
    virtual XMPPElement::Ptr xmppStreamPrepareSendStanza(XMPPStream&, XMPPElement::Ptr stanza) { return stanza; }
};

inline constexpr const char* XMPPStreamErrorDomain = "XMPPStreamErrorDomain";
enum : long {
    XMPPStreamInvalidState = 1,       // already connected or connecting, not ready to authenticate, ...
    XMPPStreamInvalidProperty = 2,    // a required property (the JID) is missing
    XMPPStreamInvalidParameter = 3,   // a bad argument
    XMPPStreamUnsupportedAction = 4,  // no usable SASL mechanism
    XMPPStreamTimeout = 5,            // the connect time-out passed
    XMPPStreamTLSRequired = 6,        // the server offered no TLS, or refused it
    XMPPStreamErrorReceived = 7,      // the server sent a stream error; userInfo "condition"
    XMPPStreamNegotiationError = 8,   // a reply we cannot work with (bad XML, old version, unproven server)
    XMPPStreamNotConnected = 9,       // a stanza was sent while not authenticated
};

// One client stream (RFC 6120) for one account.
//
// Negotiation: the stream finds the server (the host name if set, else the
// SRV records of the JID's domain in RFC 2782 order, each tried until one
// accepts, then the domain on port 5222), opens the stream, requires STARTTLS
// (a server that offers no TLS, or a version below 1.0, is refused), verifies
// the certificate against the JID's domain, then waits for
// authenticateWithPassword (SCRAM-SHA-1, else PLAIN; PLAIN only over TLS),
// binds the JID's resource and opens a session when the server asks for one.
//
// Resumption: the server may give a token in the header or on the session
// answer; the stream offers it in the "resume_token" attribute of its header
// after TLS (never in clear), and a server that answers with the attribute
// resumes the old session: authenticated at once, no SASL, binding or session.
// Setting the JID forgets the token; a resumed connection that fails with an
// error before it has both read and written drops it.
//
// Threads: everything runs on the stream's serial queue; public calls may come
// from any thread (those that answer wait for the queue, so they must not be
// called from a block that the queue waits for). Listener calls go to the
// listeners' queues, each listener's in the order the stream made them; the
// calls about single stanzas that one read or one batch of sends produces
// reach a listener in one block on its queue. Sends from one thread leave in
// the order they were made, and before a disconnection (or a new JID) that
// thread asks for after them.
class XMPPStream : public std::enable_shared_from_this<XMPPStream> {
public:
    using Filter = std::function<XMPPElement::Ptr(XMPPElement::Ptr)>;

    static std::shared_ptr<XMPPStream> stream();
    ~XMPPStream();

    dispatch_queue_t queue() const { return queue_; }
    dispatch_queue_t prepareSendElementQueue() const { return prepareQueue_; }

    void addDelegate(const std::shared_ptr<XMPPStreamDelegate>& delegate, dispatch_queue_t queue);
    void removeDelegate(const XMPPStreamDelegate* delegate);
    XMPPMulticastDelegate<XMPPStreamDelegate>& multicastDelegate() { return delegates_; }

    // Modules register themselves on activation; the stream holds them weakly.
    void registerModule(const std::shared_ptr<XMPPModule>& module);
    void unregisterModule(const XMPPModule* module);
    std::vector<std::shared_ptr<XMPPModule>> modules();

    // The account's JID. Setting it (even to the same value) forgets the
    // resumption token.
    void setMyJID(const XMPPJID& jid);
    std::optional<XMPPJID> myJID() const;  // the server-assigned one once bound
    std::optional<XMPPJID> requestedJID() const;

    // Settings, read when a connection starts.
    void setHostName(const std::string& host);  // "" (default): SRV look-up of the domain
    void setHostPort(uint16_t port);            // default 5222
    void setKeepAliveInterval(double seconds);  // default 120; <= 0: none
    void setTLSExtraCAFile(const std::string& path);
    void setSRVLookupTimeout(double seconds);  // default 30

    // Starts connecting; false with an error of XMPPStreamErrorDomain when it
    // cannot start (code 1: not disconnected; 2: no JID). timeoutSeconds < 0:
    // no time-out; otherwise the server look-up and TCP connect must finish
    // within it, or the listeners hear xmppStreamConnectDidTimeout and the
    // stream disconnects.
    bool connectWithTimeout(double timeoutSeconds, NSErrorPtr* error = nullptr);
    bool connectToHost(const std::string& host, uint16_t port, double timeoutSeconds, NSErrorPtr* error = nullptr);
    // Only when xmppStreamDidConnect has been reported and no authentication runs.
    bool authenticateWithPassword(const std::string& password, NSErrorPtr* error = nullptr);
    // Closes the stream at once; the listeners hear a disconnection without error.
    void disconnect();
    // Closes after what was queued has been written.
    void disconnectAfterSending();

    bool isDisconnected() const;
    bool isConnecting() const;
    bool isConnected() const;  // ready to authenticate or beyond
    bool isAuthenticated() const;
    bool isSecure() const;
    bool isResumed() const;  // the current connection resumed an older session

    // Sends a stanza or other element through the prepare hook, the send
    // filters and the writer. Only while authenticated and no disconnection
    // has been asked for (an element that reaches the writer after that is
    // not written); otherwise listeners hear xmppStreamDidFailToSendElement.
    void sendElement(XMPPElement::Ptr element);
    void sendElementWithPrepare(XMPPElement::Ptr element, long tag);

    // Synchronous filters on the stream's queue, in the order added: a
    // receive filter sees every first-level element read once authenticated
    // and may replace it or drop it (nullptr); a send filter the same for
    // every stanza about to be written.
    void addReceiveFilter(Filter filter);
    void addSendFilter(Filter filter);

    // IQ handlers, on the stream's queue: answers true when it took the
    // request. A get or set that nobody takes is answered with
    // service-unavailable (pings are answered by the stream).
    using IQHandler = std::function<bool(const XMPPElement::Ptr& iq)>;
    void addIQHandler(IQHandler handler);

    // Read only on the stream's queue, or through these (which wait for it).
    std::string resumeToken();
    XMPPElement::Ptr rootElement();

    static std::string generateUUID();

    struct Impl;

private:
    XMPPStream();
    // One element of a send batch through the prepare hooks (looked up at
    // the batch's first stanza) to the writer; on the stream's queue.
    void sendPrepared(XMPPElement::Ptr element, long tag,
                      std::optional<std::vector<XMPPMulticastDelegate<XMPPStreamDelegate>::Entry>>& hooks);
    dispatch_queue_t queue_;
    dispatch_queue_t prepareQueue_;
    XMPPMulticastDelegate<XMPPStreamDelegate> delegates_;
    std::shared_ptr<Impl> impl_;
};

// The condition of a stream error that a disconnection carries ("" when none).
std::string XMPPStreamErrorCondition(const NSErrorPtr& error);
