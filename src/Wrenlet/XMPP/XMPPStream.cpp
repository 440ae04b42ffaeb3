/*
 * Runs the client side of an XMPP connection: it finds the server, opens the XML stream, upgrades
 * it to TLS, logs in by SASL, binds a resource and then passes stanzas both ways. Public calls put
 * connection work on one serial stream queue, where Impl keeps a state machine that advances with
 * socket reports and parsed elements. A full login sends the stream header three times, on the
 * plain connection, after TLS and after SASL, and the features that answer each header choose the
 * next step. A resume token accepted over TLS skips login and binding. Shared settings sit behind
 * a mutex, and a generation counter lets late reports of an ended attempt be ignored.
 */
#include "Wrenlet/XMPP/XMPPStream.h"

#include <uuid/uuid.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdlib>
#include <deque>

#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Wrenlet/XMPP/XMPPLogging.h"
#include "Wrenlet/XMPP/XMPPModule.h"
#include "Wrenlet/XMPP/XMPPParser.h"
#include "Wrenlet/XMPP/XMPPSASL.h"
#include "Wrenlet/XMPP/XMPPSRVResolver.h"
#include "Wrenlet/XMPP/XMPPSocket.h"

namespace {

// Elements are matched by namespace and local name together, so the prefix a server picks makes no
// difference.
constexpr const char* kStreamsNS = "http://etherx.jabber.org/streams";
constexpr const char* kStreamErrorsNS = "urn:ietf:params:xml:ns:xmpp-streams";
constexpr const char* kTLSNS = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr const char* kSASLNS = "urn:ietf:params:xml:ns:xmpp-sasl";
constexpr const char* kBindNS = "urn:ietf:params:xml:ns:xmpp-bind";
constexpr const char* kSessionNS = "urn:ietf:params:xml:ns:xmpp-session";
constexpr const char* kStanzaErrorsNS = "urn:ietf:params:xml:ns:xmpp-stanzas";
constexpr const char* kPingNS = "urn:xmpp:ping";
// The usual port for XMPP clients. It serves a configured host whose port was not set, and the
// domain itself once the SRV records are used up.
constexpr uint16_t kDefaultClientPort = 5222;

// Bits of Impl::flags. kFlagAuthenticated goes on when SASL succeeds, which is earlier than
// isAuthenticated() turning true: that one asks the state, which gets there after binding and any
// session request.
enum XMPPStreamFlag : uint8_t {
    kFlagSecure = 1 << 0,
    kFlagAuthenticated = 1 << 1,
    kFlagNegotiationStarted = 1 << 2,
};

// The steps of one connection. A state may cover more than one exchange: startingTLS lasts until
// the features read over TLS arrive, and authenticating lasts until the features that follow a
// successful login.
enum class XMPPStreamState {
    disconnected,
    resolving,     // SRV look-up
    connecting,    // TCP
    opening,       // header sent, waiting for the server's header and features
    startingTLS,   // <starttls/> sent or handshake running
    readyForAuth,  // features read over TLS: xmppStreamDidConnect
    authenticating,
    binding,
    startingSession,
    authenticated,
};

// The condition is the machine-readable name of a stream error. It goes into the error's info
// under "condition", where XMPPStreamErrorCondition looks it up; an empty one adds no key.
NSErrorPtr xmppStreamError(long code, const std::string& text, const std::string& condition = {}) {
    Json info{{NSLocalizedDescriptionKey, text}};
    if (!condition.empty()) info["condition"] = condition;
    return NSError::errorWithDomain(XMPPStreamErrorDomain, code, info);
}

// Compares the major number alone: "1.0" gives "1" and passes, "0.9" gives "0" and fails, and "1"
// without a dot is taken whole. A missing version counts as below 1.0. More than six digits are
// refused, which keeps atoi within int.
bool xmppStreamVersionAtLeastOne(const std::string& version) {
    if (version.empty()) return false;
    const auto dot = version.find('.');
    const std::string major = version.substr(0, dot);
    if (major.empty() || major.find_first_not_of("0123456789") != std::string::npos || major.size() > 6) return false;
    return std::atoi(major.c_str()) >= 1;
}

// A value for an attribute written in single quotes by hand.
std::string xmppStreamHeaderValue(std::string_view value) {
    std::string out;
    // An apostrophe left by the general escaping would end the single-quoted attribute early, so
    // it is replaced as well. The ampersands produced by the escaping are copied as they are and
    // not escaped twice.
    for (const char c : XMPPEscapeAttribute(value)) {
        if (c == '\'')
            out += "&apos;";
        else
            out.push_back(c);
    }
    return out;
}

std::string xmppStreamBase64(std::string_view bytes) {
    return base64EncodedString(dataFromString(bytes));
}

std::optional<std::string> xmppStreamUnbase64(const std::string& text) {
    // In XMPP's SASL exchange a lone "=" stands for data of zero length. Both spellings give an
    // empty string, which callers can tell from nullopt, the result for text that cannot be
    // decoded.
    if (text.empty() || text == "=") return std::string();
    auto data = base64DecodedData(text, NSDataBase64DecodingIgnoreUnknownCharacters);
    if (!data) return std::nullopt;
    return stringFromData(*data);
}

}  // namespace

// Holds the working state of a stream. It is shared so that a block queued by disconnect or
// setMyJID can keep it alive by itself, even if the XMPPStream has gone by the time the block
// runs.
struct XMPPStream::Impl {
    // Weak, because the stream owns this object and a strong reference back would keep both alive
    // for good. Work that needs the stream locks it first and gives up when that fails.
    std::weak_ptr<XMPPStream> owner;
    XMPPStream* stream = nullptr;
    dispatch_queue_t queue;

    // Guarded by mutex: what other threads read.
    mutable std::mutex mutex;
    // Once set it is replaced but not cleared, so a stream that got past startConnect still has a
    // JID later on; authenticate relies on that when it dereferences currentJID().
    std::optional<XMPPJID> requestedJID;
    // The full address the server confirmed. It outlasts a disconnection, because a resumed
    // session is not bound again and still needs it; didReadRoot drops it when a fresh login
    // begins over TLS.
    std::optional<XMPPJID> boundJID;
    std::string hostName;
    uint16_t hostPort = kDefaultClientPort;
    double keepAliveInterval = 120.0;
    double srvTimeout = 30.0;
    std::string extraCAFile;
    // Written on the stream queue and read from any thread, which is why the public state queries
    // need neither the mutex nor the queue.
    std::atomic<XMPPStreamState> state{XMPPStreamState::disconnected};
    // Changed by a plain read and write such as flags | kFlagSecure. That loses no update because
    // the writes all happen on the stream queue; the atomic serves readers on other threads.
    std::atomic<uint8_t> flags{0};
    std::atomic<bool> resumed{false};
    // Weak, so registering a module does not keep it alive. Dead entries are skipped by modules()
    // and swept out by the next unregisterModule.
    std::vector<std::weak_ptr<XMPPModule>> modules;
    std::vector<Filter> receiveFilters;
    std::vector<Filter> sendFilters;
    std::vector<IQHandler> iqHandlers;

    // Stream queue only.
    uint64_t generation = 0;  // one per connection attempt
    // Replaced for each address tried, and null while the SRV look-up runs. Code that can run
    // during the look-up must allow for null.
    std::shared_ptr<XMPPSocket> socket;
    std::unique_ptr<XMPPParser> parser;
    // Parsers replaced inside their own callbacks live until the read returns.
    std::vector<std::unique_ptr<XMPPParser>> retiredParsers;
    // Candidates still to be tried, next one first. connectNext takes them from the front, and
    // they are cleared once a connection is made.
    std::deque<XMPPSRVRecord> srvRecords;
    // The domain of the JID at the start of the attempt. It names the SRV query, the fall-back
    // host and the name the TLS certificate must match, even if the connection goes to an SRV
    // target or a configured host.
    std::string connectDomain;
    // True once no further address remains after the SRV records. Without it a refused fall-back
    // would be tried again and again.
    bool triedFallback = false;
    bool disconnectRequested = false;
    NSErrorPtr pendingError;  // a stream or negotiation error to report
    XMPPElement::Ptr rootElement;
    // The latest features element. It is kept because authenticate reads the mechanisms from it,
    // and the bind reply checks it for a session request.
    XMPPElement::Ptr features;
    // Exists during a SCRAM login and is null for PLAIN. On success its presence decides whether
    // the server owes a proof.
    std::unique_ptr<XMPPSCRAMSHA1> scram;
    std::string resumeToken;
    // The token as it was put in the latest header. didReadRoot checks this copy, so an answer
    // counts as a resumption only if a token was really offered.
    std::string offeredToken;
    // The flags of the connection that ended last, saved by finishDisconnect. They tell
    // didReadRoot whether the session had been authenticated.
    uint8_t resumedFlags = 0;
    // True while a token has been accepted or newly given on this stream. The two flags below then
    // record whether data has passed in each direction since, and finishDisconnect uses the three
    // to judge whether the token is worth keeping.
    bool successResume = false;
    bool readAfterResume = false;
    bool writeAfterResume = false;
    // Set by writeRaw for each write, keep-alive spaces included, and compared with the interval
    // when the keep-alive timer fires.
    double lastSendTime = 0;
    std::string bindID;
    std::string sessionID;

    std::shared_ptr<XMPPStream> strongOwner() const { return owner.lock(); }

    using ListenerCall = std::function<void(XMPPStreamDelegate&, XMPPStream&)>;

    void notify(const ListenerCall& call) {
        releaseHeldCalls();  // what waits is heard first
        auto self = strongOwner();
        if (!self) return;
        std::weak_ptr<XMPPStream> weak = self;
        // The call holds the stream weakly: a listener's queue may get to it after the stream has
        // gone, and then it does nothing.
        self->delegates_.invoke([weak, call](XMPPStreamDelegate& delegate) {
            if (auto strong = weak.lock()) call(delegate, *strong);
        });
    }

    // The calls about single stanzas (received, sent, not sent) made while
    // one piece of the stream's work runs — a read that holds many stanzas,
    // a batch of sends — reach each listener together at its end: one
    // hand-off to the listener's queue instead of one per stanza. Any other
    // call first lets them go, so a listener hears everything in order.
    // A call about one stanza, kept as a value (a held call costs no
    // allocation of its own).
    struct StanzaCall {
        // One value for each delegate method that concerns a single stanza. A new kind needs a
        // case in the switch below, or its calls do nothing.
        enum class Kind { receivedMessage, receivedPresence, receivedIQ, sent, notSentNotConnected };
        Kind kind;
        XMPPElement::Ptr element;
        void operator()(XMPPStreamDelegate& d, XMPPStream& s) const {
            switch (kind) {
                case Kind::receivedMessage:
                    d.xmppStreamDidReceiveMessage(s, element);
                    break;
                case Kind::receivedPresence:
                    d.xmppStreamDidReceivePresence(s, element);
                    break;
                case Kind::receivedIQ:
                    d.xmppStreamDidReceiveIQ(s, element);
                    break;
                case Kind::sent:
                    d.xmppStreamDidSendElement(s, element);
                    break;
                case Kind::notSentNotConnected:
                    d.xmppStreamDidFailToSendElement(s, element,
                                                     xmppStreamError(XMPPStreamNotConnected, "not connected"));
                    break;
            }
        }
    };
    std::vector<StanzaCall> heldCalls;
    // Counts nested holders, so that an inner one ending does not release the calls while an outer
    // one still gathers them.
    int holdDepth = 0;
    // Scope guard: the destructor releases the calls on every way out of the scope. The Impl must
    // outlive it, which the callers ensure by holding a strong reference to the stream meanwhile.
    struct HoldListenerCalls {
        Impl& impl;
        explicit HoldListenerCalls(Impl& i) : impl(i) { ++impl.holdDepth; }
        ~HoldListenerCalls() {
            if (--impl.holdDepth == 0) impl.releaseHeldCalls();
        }
    };
    void notifyStanza(StanzaCall call) {
        // Nothing gathers at the moment, as when sendNow runs for a stanza that came back from the
        // prepare hooks, so the call goes out by itself.
        if (holdDepth == 0) {
            notify(ListenerCall(std::move(call)));
            return;
        }
        heldCalls.push_back(std::move(call));
    }
    void releaseHeldCalls() {
        if (heldCalls.empty()) return;
        // The list is shared, so the block for each listener reads the same one instead of copying
        // it.
        auto calls = std::make_shared<std::vector<StanzaCall>>(std::move(heldCalls));
        // A moved-from vector is valid but its content is unspecified; clearing makes it surely
        // empty for the next round.
        heldCalls.clear();
        auto self = strongOwner();
        if (!self) return;
        std::weak_ptr<XMPPStream> weak = self;
        self->delegates_.invoke([weak, calls](XMPPStreamDelegate& delegate) {
            for (const auto& call : *calls) {
                // Locked afresh for each call, so the rest of the list is dropped if the stream
                // goes away between two of them.
                auto strong = weak.lock();
                if (!strong) return;
                call(delegate, *strong);
            }
        });
    }

    // Elements handed to sendElement wait here until the stream's queue gets
    // to them, which it does for all that came before in one block. A call
    // that must not be overtaken (a disconnection, a new JID) seals the
    // waiting batch, so later sends start a new one behind it.
    struct SendBatch {
        // Each element with its tag, in the order of the sendElement calls. Appending needs
        // outboxMutex and happens only while this is the open batch.
        std::vector<std::pair<XMPPElement::Ptr, long>> elements;
    };
    std::mutex outboxMutex;
    std::shared_ptr<SendBatch> openBatch;  // guarded by outboxMutex

    // Gives up only the reference to the open batch; the block already queued for it holds its
    // own. For example, A and B share a batch, a disconnection seals it, and C starts a new one:
    // the queue then runs A and B, the disconnection, and C, which is reported as not sent.
    void sealOutbox() {
        std::lock_guard<std::mutex> lock(outboxMutex);
        openBatch.reset();
    }

    // The bound address wins over the requested one, since the server may have chosen another
    // resource.
    std::optional<XMPPJID> currentJID() const {
        std::lock_guard<std::mutex> lock(mutex);
        return boundJID ? boundJID : requestedJID;
    }

    // ---- connecting

    bool startConnect(const std::string& host, uint16_t port, double timeout, NSErrorPtr* error) {
        if (state != XMPPStreamState::disconnected) {
            NSErrorAssign(error,
                          xmppStreamError(XMPPStreamInvalidState, "the stream is already connected or connecting"));
            return false;
        }
        const auto jid = currentJID();
        if (!jid) {
            NSErrorAssign(error, xmppStreamError(XMPPStreamInvalidProperty, "the stream has no JID"));
            return false;
        }
        // Starts a new attempt. Timers and look-ups carry the number they were started with and
        // stop when it no longer matches.
        ++generation;
        disconnectRequested = false;
        pendingError.reset();
        triedFallback = false;
        srvRecords.clear();
        connectDomain = jid->domain();
        notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamWillConnect(s); });
        // A negative time-out means no limit. The timer is set before the look-up, so the time
        // covers SRV, name resolution and TCP together.
        if (timeout >= 0) startConnectTimer(timeout);
        std::string configuredHost;
        uint16_t configuredPort;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Host and port are chosen as a pair: a host given by the caller brings its own port,
            // otherwise both stored values are used. The port 0 passed by connectWithTimeout is
            // therefore ignored.
            configuredHost = host.empty() ? hostName : host;
            configuredPort = host.empty() ? hostPort : port;
        }
        if (!configuredHost.empty()) {
            triedFallback = true;  // an explicit host has no fall-back
            connectSocket(configuredHost, configuredPort);
            return true;
        }
        state = XMPPStreamState::resolving;
        const uint64_t attempt = generation;
        const std::string name = XMPPSRVResolver::srvNameForDomain(connectDomain);
        double timeoutSeconds;
        {
            std::lock_guard<std::mutex> lock(mutex);
            timeoutSeconds = srvTimeout;
        }
        std::weak_ptr<XMPPStream> weak = strongOwner();
        // The look-up blocks for up to timeoutSeconds, so it runs on a global queue and leaves the
        // stream queue free for a disconnection. The answer hops back to the stream queue before
        // it touches any state.
        dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0),
                       [weak, name, attempt, timeoutSeconds] {
                           auto result = XMPPSRVResolver::lookup(name, timeoutSeconds);
                           auto strong = weak.lock();
                           if (!strong) return;
                           dispatch_async(strong->queue_, [weak, attempt, result = std::move(result)] {
                               auto self = weak.lock();
                               if (!self) return;
                               self->impl_->srvAnswered(attempt, result);
                           });
                       });
        return true;
    }

    void srvAnswered(uint64_t attempt, const XMPPSRVResolver::Result& result) {
        // A disconnection or time-out during the look-up has raised the generation, so its answer
        // is dropped here, even if a new attempt is already resolving.
        if (attempt != generation || state != XMPPStreamState::resolving) return;
        // An SRV target of "." is the standard's way to say that the service is not offered. The
        // attempt ends here, without the fall-back to the domain.
        if (result.serviceRefused) {
            finishDisconnect(
                xmppStreamError(XMPPStreamNegotiationError, "the domain offers no chat service (SRV target \".\")"));
            return;
        }
        // A failed look-up is not fatal: the record list stays empty and connectNext goes straight
        // to the domain.
        if (!result.error.empty()) XMPPLog(XMPPLogFlagVerbose, "SRV look-up: " + result.error);
        srvRecords.assign(result.records.begin(), result.records.end());
        connectNext();
    }

    // The next SRV record, then the domain itself on the default port.
    void connectNext() {
        // With records A and B, the order is A, B, then the domain on port 5222.
        // socketDidDisconnect comes back here after each refusal until triedFallback is set and
        // the list is empty.
        if (!srvRecords.empty()) {
            const auto record = srvRecords.front();
            srvRecords.pop_front();
            connectSocket(record.target, record.port);
            return;
        }
        triedFallback = true;
        connectSocket(connectDomain, kDefaultClientPort);
    }

    void connectSocket(const std::string& host, uint16_t port) {
        state = XMPPStreamState::connecting;
        const uint64_t attempt = generation;
        std::weak_ptr<XMPPStream> weak = strongOwner();
        // Each socket report passes through this check. It holds the stream strongly while the
        // report is handled and drops reports from an earlier generation, which may still wait in
        // the queue after finishDisconnect.
        auto guard = [weak, attempt]() -> std::shared_ptr<XMPPStream> {
            auto self = weak.lock();
            return self && self->impl_->generation == attempt ? self : nullptr;
        };
        XMPPSocket::Callbacks callbacks;
        callbacks.onConnect = [guard](const std::string& h, uint16_t p) {
            if (auto self = guard()) self->impl_->socketDidConnect(h, p);
        };
        callbacks.onRead = [guard](std::string data) {
            if (auto self = guard()) self->impl_->socketDidRead(data);
        };
        callbacks.onWrite = [guard](long) {
            if (auto self = guard()) self->impl_->socketDidWrite();
        };
        callbacks.onSecure = [guard] {
            if (auto self = guard()) self->impl_->socketDidSecure();
        };
        callbacks.onDisconnect = [guard](NSErrorPtr error) {
            if (auto self = guard()) self->impl_->socketDidDisconnect(error);
        };
        // The socket reports on the stream queue itself, so the handlers below may use the
        // queue-only fields without a lock.
        socket = XMPPSocket::socketWithDelegateQueue(queue, std::move(callbacks));
        XMPPLog(XMPPLogFlagInfo, "connecting to " + host + ":" + std::to_string(port));
        socket->connectToHost(host, port);
    }

    void startConnectTimer(double timeout) {
        const uint64_t attempt = generation;
        std::weak_ptr<XMPPStream> weak = strongOwner();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(timeout * NSEC_PER_SEC)), queue,
                       [weak, attempt] {
                           auto self = weak.lock();
                           if (!self) return;
                           auto& impl = *self->impl_;
                           if (impl.generation != attempt) return;
                           const auto current = impl.state.load();
                           // The timer limits finding and reaching the server. Once TCP is up the
                           // state is at least opening, and the timer does nothing.
                           if (current != XMPPStreamState::resolving && current != XMPPStreamState::connecting) return;
                           impl.notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamConnectDidTimeout(s); });
                           impl.closeWithError(xmppStreamError(XMPPStreamTimeout, "the connection timed out"));
                       });
    }

    // ---- socket reports

    void socketDidConnect(const std::string& host, uint16_t port) {
        XMPPLog(XMPPLogFlagInfo, "connected to " + host + ":" + std::to_string(port));
        // One address has accepted, so the others are no longer candidates; a later failure ends
        // the connection instead of moving to the next record.
        srvRecords.clear();
        flags = kFlagNegotiationStarted;
        openStream();
    }

    void socketDidRead(const std::string& data) {
        HoldListenerCalls hold(*this);
        if (XMPPLogEnabled(XMPPLogFlagRecvPre))
            XMPPLog(XMPPLogFlagRecvPre, "RECV: " + std::to_string(data.size()) + " bytes");
        const bool countsForResume = successResume;  // the read that delivers a token does not count
        // A callback may replace or retire the parser during this call. retireParser keeps the old
        // object alive in retiredParsers, so parseData can still return into it, and the next line
        // frees it.
        if (parser) parser->parseData(data);
        retiredParsers.clear();
        if (countsForResume && successResume && !readAfterResume) readAfterResume = true;
    }

    void socketDidWrite() {
        // Any write that leaves after the token was accepted or given counts as proof for the
        // sending direction.
        if (successResume && !writeAfterResume) writeAfterResume = true;
    }

    void socketDidSecure() {
        flags = flags | kFlagSecure;
        XMPPLog(XMPPLogFlagInfo, "TLS is on");
        notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidSecure(s); });
        // XMPP requires a new stream after TLS: a fresh parser and a second header, and the
        // features received in plain text are replaced by those that follow.
        openStream();
    }

    void socketDidDisconnect(NSErrorPtr error) {
        // A refused or unreachable address: the next SRV record, then the fall-back.
        const bool connectFailure = error && error->domain() == XMPPSocketErrorDomain &&
                                    error->code() == XMPPSocketConnectError && state == XMPPStreamState::connecting &&
                                    !disconnectRequested;
        // The attempt goes on without telling the listeners and within the same generation, so the
        // timer set at the start still covers it.
        if (connectFailure && (!srvRecords.empty() || !triedFallback)) {
            XMPPLog(XMPPLogFlagInfo, error->localizedDescription() + "; trying the next address");
            connectNext();
            return;
        }
        // A disconnection asked for here hides whatever error the socket gives, since
        // requestDisconnect cleared pendingError. Otherwise a recorded error wins over the
        // socket's, because it says why the connection was closed.
        if (disconnectRequested)
            error = pendingError;
        else if (pendingError)
            error = pendingError;
        finishDisconnect(error);
    }

    // ---- writing

    void writeRaw(std::string text, long tag = 0) {
        // Without a socket the text is dropped and lastSendTime stays as it was.
        if (!socket) return;
        lastSendTime = PlatformClock::now();
        socket->writeData(std::move(text), tag);
    }

    void writeElement(const XMPPElement& element, long tag = 0) {
        // The redacted form goes to the log alone; the socket gets the full XML.
        if (XMPPLogEnabled(XMPPLogFlagSend)) XMPPLog(XMPPLogFlagSend, "SEND: " + XMPPRedactedString(element));
        writeRaw(element.XMLString(), tag);
    }

    // Stops the current parser and parks it instead of destroying it, because this often runs
    // inside one of its own callbacks.
    void retireParser() {
        if (!parser) return;
        parser->stop();
        retiredParsers.push_back(std::move(parser));
    }

    void openStream() {
        const auto jid = currentJID();
        retireParser();
        parser = std::make_unique<XMPPParser>();
        // The callbacks capture a bare this, which holds because the parser belongs to this Impl,
        // whether it is current or parked.
        parser->onRoot = [this](XMPPElement::Ptr root) { didReadRoot(root); };
        parser->onElement = [this](XMPPElement::Ptr element) { didReadElement(element); };
        parser->onEnd = [this] {
            // If this side asked for the end, or an error is already recorded, the closing tag is
            // expected and must not replace that reason.
            if (!disconnectRequested && !pendingError) {
                pendingError = xmppStreamError(XMPPStreamNegotiationError, "the server closed the stream");
            }
            if (socket) socket->disconnect();
        };
        parser->onError = [this](const std::string& condition, const std::string& message) {
            pendingError =
                xmppStreamError(XMPPStreamNegotiationError, "unreadable data from the server: " + message, condition);
            writeRaw("<stream:error><" + condition + " xmlns='" + kStreamErrorsNS +
                     "'/></stream:error></stream:stream>");
            // Closing after writing lets the stream error reach the socket's output first; a plain
            // disconnect would drop it.
            if (socket) socket->disconnectAfterWriting();
        };
        // The token is offered only inside TLS, so nobody on the path can read it.
        const bool secure = (flags & kFlagSecure) != 0;
        offeredToken = secure ? resumeToken : std::string();
        // The stream element is left open on purpose: everything sent later is its child, and the
        // closing tag goes out when the stream ends.
        std::string header = "<?xml version='1.0'?><stream:stream";
        if (jid) header += " to='" + xmppStreamHeaderValue(jid->domain()) + "'";
        header += " version='1.0' xml:lang='en' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'";
        header += " resume_token='" + xmppStreamHeaderValue(offeredToken) + "'>";
        // A new stream has proved nothing yet, so the record of traffic since a token was accepted
        // starts again.
        successResume = false;
        readAfterResume = false;
        writeAfterResume = false;
        if (XMPPLogEnabled(XMPPLogFlagSend)) XMPPLog(XMPPLogFlagSend, "SEND: " + XMPPRedactedHeader(header));
        // The first header moves the state to opening. Over TLS the state stays at startingTLS or
        // authenticating until the features arrive, so isConnecting() and isConnected() do not
        // flicker between the two streams.
        state = secure ? state.load() : XMPPStreamState::opening;
        writeRaw(header);
    }

    // Ends the connection with a reason of its own. The error is recorded first and reported by
    // socketDidDisconnect once the socket has closed. With a condition the server is told why;
    // without one the stream is just closed.
    void failNegotiation(NSErrorPtr error, const char* condition = nullptr) {
        pendingError = std::move(error);
        if (condition) {
            writeRaw(std::string("<stream:error><") + condition + " xmlns='" + kStreamErrorsNS +
                     "'/></stream:error></stream:stream>");
        } else {
            writeRaw("</stream:stream>");
        }
        if (socket) socket->disconnectAfterWriting();
    }

    // ---- reading

    void didReadRoot(const XMPPElement::Ptr& root) {
        if (XMPPLogEnabled(XMPPLogFlagRecvPost)) {
            XMPPLog(XMPPLogFlagRecvPost, "RECV: " + XMPPRedactedHeader(root->startTagString()));
        }
        if (root->localName() != "stream" || root->xmlns() != kStreamsNS) {
            failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "not a chat stream"), "invalid-namespace");
            return;
        }
        if (!xmppStreamVersionAtLeastOne(root->attributeStringValue("version"))) {
            // Pre-1.0 servers would want the legacy plain-text login: refused.
            failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "the server speaks a version below 1.0"),
                            "unsupported-version");
            return;
        }
        const bool secure = (flags & kFlagSecure) != 0;
        if (secure) {
            const auto token = root->attribute("resume_token");
            // Resumption: only inside TLS, only for a token this header answered,
            // and only for a session that had authenticated.
            if (token && !offeredToken.empty() && (resumedFlags & kFlagAuthenticated) && socket && socket->isSecure()) {
                resumeToken = *token;
                successResume = true;
                resumed = true;
                // Restores the flags of the earlier session, since no SASL exchange takes place on
                // this connection to set them.
                flags = static_cast<uint8_t>(resumedFlags | kFlagSecure | kFlagAuthenticated);
                state = XMPPStreamState::authenticated;
                XMPPLog(XMPPLogFlagInfo, "the server resumed the session");
                startKeepAlive();
                notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidAuthenticate(s); });
                return;
            }
            // Getting here means the server did not resume, so the token is spent and the full
            // login follows.
            resumeToken.clear();
            // The root that follows a successful SASL login also comes this way; the flag keeps
            // the reset to the one before login.
            if (!(flags & kFlagAuthenticated)) {
                std::lock_guard<std::mutex> lock(mutex);
                boundJID.reset();
            }
        }
        rootElement = root;
    }

    void didReadElement(XMPPElement::Ptr element) {
        if (XMPPLogEnabled(XMPPLogFlagRecvPost)) XMPPLog(XMPPLogFlagRecvPost, "RECV: " + XMPPRedactedString(*element));
        // Errors and features are handled ahead of the switch because they can come in several
        // states: features arrive in opening, startingTLS and authenticating.
        if (element->xmlns() == kStreamsNS && element->localName() == "error") {
            didReadStreamError(element);
            return;
        }
        if (element->xmlns() == kStreamsNS && element->localName() == "features") {
            didReadFeatures(element);
            return;
        }
        switch (state.load()) {
            case XMPPStreamState::startingTLS:
                if (element->xmlns() == kTLSNS && element->localName() == "proceed") {
                    XMPPTLSSettings settings;
                    settings.peerName = connectDomain;  // the account's own domain, never a shortened one
                    {
                        std::lock_guard<std::mutex> lock(mutex);
                        settings.extraCAFile = extraCAFile;
                    }
                    retireParser();  // the next bytes belong to the TLS stream
                    socket->startTLS(settings);
                } else {
                    failNegotiation(xmppStreamError(XMPPStreamTLSRequired, "the server refused TLS"));
                }
                return;
            case XMPPStreamState::authenticating:
                didReadSASL(element);
                return;
            case XMPPStreamState::binding:
            case XMPPStreamState::startingSession:
                didReadNegotiationIQ(element);
                return;
            case XMPPStreamState::authenticated:
                didReadStanza(std::move(element));
                return;
            default:
                XMPPLog(XMPPLogFlagWarning, "unexpected element during negotiation: " + element->name());
                return;
        }
    }

    void didReadStreamError(const XMPPElement::Ptr& element) {
        std::string condition;
        std::string text;
        for (const auto& child : element->elements()) {
            if (child->xmlns() != kStreamErrorsNS) continue;
            if (child->localName() == "text")
                text = child->stringValue();
            else if (condition.empty())
                condition = std::string(child->localName());
        }
        // Only records the error. The report to the listeners of the disconnection waits until the
        // stream ends or the socket closes, and then carries this error.
        pendingError = xmppStreamError(
            XMPPStreamErrorReceived, "stream error: " + condition + (text.empty() ? "" : " (" + text + ")"), condition);
        notify([element](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidReceiveError(s, element); });
    }

    void didReadFeatures(const XMPPElement::Ptr& element) {
        features = element;
        const bool secure = (flags & kFlagSecure) != 0;
        // TLS is required: without a starttls offer the connection ends here, before any login
        // data is sent.
        if (!secure) {
            if (element->elementForName("starttls", kTLSNS)) {
                state = XMPPStreamState::startingTLS;
                writeElement(XMPPElement("starttls", kTLSNS));
            } else {
                failNegotiation(xmppStreamError(XMPPStreamTLSRequired, "the server does not offer TLS"),
                                "policy-violation");
            }
            return;
        }
        // Over TLS but not logged in: negotiation pauses until the owner calls
        // authenticateWithPassword.
        if (!(flags & kFlagAuthenticated)) {
            state = XMPPStreamState::readyForAuth;
            notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidConnect(s); });
            return;
        }
        if (element->elementForName("bind", kBindNS)) {
            state = XMPPStreamState::binding;
            auto iq = XMPPElement::elementWithName("iq");
            // The reply is matched by this id, so an IQ with another id is ignored while binding.
            bindID = generateUUID();
            iq->addAttribute("type", "set");
            iq->addAttribute("id", bindID);
            auto bind = XMPPElement::elementWithName("bind", kBindNS);
            std::optional<XMPPJID> jid;
            {
                std::lock_guard<std::mutex> lock(mutex);
                jid = requestedJID;
            }
            // Without a resource of its own the request leaves the choice to the server.
            if (jid && !jid->resource().empty())
                bind->addChild(XMPPElement::elementWithName("resource", "", jid->resource()));
            iq->addChild(bind);
            writeElement(*iq);
            return;
        }
        failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "the server offers no resource binding"));
    }

    void didReadNegotiationIQ(const XMPPElement::Ptr& element) {
        if (element->localName() != "iq") return;
        if (state == XMPPStreamState::binding && element->elementID() == bindID) {
            if (element->type() != "result") {
                failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "the server refused the resource"));
                return;
            }
            const auto bind = element->elementForName("bind", kBindNS);
            const auto jidElement = bind ? bind->elementForName("jid") : nullptr;
            const auto jid = jidElement ? XMPPJID::jidWithString(jidElement->stringValue()) : std::nullopt;
            const auto requested = currentJID();
            // The server may change the resource but not the account: the bare addresses must
            // match, and a missing or unreadable address fails as well.
            if (!jid || !requested || !jid->isEqualToBareJID(*requested)) {
                failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "the server bound another address"));
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                boundJID = jid;
            }
            notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidChangeMyJID(s); });
            const auto session = features ? features->elementForName("session", kSessionNS) : nullptr;
            // Older servers want a separate session request after binding. It is skipped if the
            // features do not offer it or mark it optional, and negotiation ends at once.
            if (session && !session->elementForName("optional")) {
                state = XMPPStreamState::startingSession;
                sessionID = generateUUID();
                auto iq = XMPPElement::elementWithName("iq");
                iq->addAttribute("type", "set");
                iq->addAttribute("id", sessionID);
                iq->addChild(XMPPElement::elementWithName("session", kSessionNS));
                writeElement(*iq);
                return;
            }
            didFinishNegotiation();
            return;
        }
        if (state == XMPPStreamState::startingSession && element->elementID() == sessionID) {
            // The reply to the session request may carry a token for a later resumption; without
            // the attribute any earlier token is forgotten.
            const auto token = element->attribute("resume_token");
            resumeToken = token.value_or(std::string());
            if (token) successResume = true;
            if (element->type() == "result") {
                didFinishNegotiation();
            } else {
                state = XMPPStreamState::readyForAuth;
                notify([element](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidNotAuthenticate(s, element); });
            }
        }
    }

    void didFinishNegotiation() {
        state = XMPPStreamState::authenticated;
        // This point is reached by a full login, whereas the resumed path in didReadRoot sets the
        // flag to true and does not come through here.
        resumed = false;
        startKeepAlive();
        notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidAuthenticate(s); });
    }

    // ---- SASL

    bool authenticate(const std::string& password, NSErrorPtr* error) {
        // The state check also covers a second call: the first one moves the state to
        // authenticating, so the next is refused until the server has answered.
        if (state != XMPPStreamState::readyForAuth) {
            NSErrorAssign(error, xmppStreamError(XMPPStreamInvalidState, "the stream is not ready to authenticate"));
            return false;
        }
        const auto jid = currentJID();
        const auto mechanisms = features ? features->elementForName("mechanisms", kSASLNS) : nullptr;
        bool scramOffered = false;
        bool plainOffered = false;
        if (mechanisms) {
            for (const auto& mechanism : mechanisms->elementsForName("mechanism")) {
                scramOffered |= mechanism->stringValue() == "SCRAM-SHA-1";
                plainOffered |= mechanism->stringValue() == "PLAIN";
            }
        }
        const bool secure = socket && socket->isSecure();
        auto auth = XMPPElement::elementWithName("auth", kSASLNS);
        // SCRAM is preferred because it does not send the password. If the server offers both
        // mechanisms, SCRAM is used; PLAIN carries the password itself and is accepted only over
        // TLS.
        if (scramOffered) {
            scram = std::make_unique<XMPPSCRAMSHA1>(jid->user(), password);
            auth->addAttribute("mechanism", "SCRAM-SHA-1");
            auth->addText(xmppStreamBase64(scram->clientFirstMessage()));
        } else if (plainOffered && secure) {
            // Clears the leftovers of an earlier SCRAM try, or the success of this PLAIN login
            // would be checked for a server proof.
            scram.reset();
            auth->addAttribute("mechanism", "PLAIN");
            auth->addText(xmppStreamBase64(XMPPPlainAuthenticationMessage(jid->user(), password)));
        } else {
            NSErrorAssign(error, xmppStreamError(XMPPStreamUnsupportedAction, "no usable authentication mechanism"));
            return false;
        }
        state = XMPPStreamState::authenticating;
        writeElement(*auth);
        return true;
    }

    void saslFailed(const XMPPElement::Ptr& failure) {
        scram.reset();
        state = XMPPStreamState::readyForAuth;
        notify([failure](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidNotAuthenticate(s, failure); });
    }

    void didReadSASL(const XMPPElement::Ptr& element) {
        if (element->xmlns() != kSASLNS) return;
        const auto name = element->localName();
        if (name == "challenge") {
            const auto payload = xmppStreamUnbase64(element->stringValue());
            // There is no reply if the login is not SCRAM, the payload is not base64, or the SCRAM
            // code rejects the challenge. Each of these leads to the abort below.
            const auto reply = scram && payload ? scram->clientFinalMessage(*payload) : std::nullopt;
            if (!reply) {
                writeElement(XMPPElement("abort", kSASLNS));
                return;  // the server answers the abort with a failure
            }
            auto response = XMPPElement::elementWithName("response", kSASLNS, xmppStreamBase64(*reply));
            writeElement(*response);
            return;
        }
        if (name == "success") {
            if (scram) {
                const auto payload = xmppStreamUnbase64(element->stringValue());
                // SCRAM works both ways: the server has to prove that it knows the password too.
                // Without this check any server could claim success.
                if (!payload || !scram->verifyServerFinal(*payload)) {
                    XMPPLog(XMPPLogFlagError, "the server could not prove that it knows the password");
                    // Listeners expect a failure element from the server; as none was sent, one is
                    // built so that this case reaches them in the same way as a refused login.
                    auto failure = XMPPElement::elementWithName("failure", kSASLNS);
                    failure->addChild(XMPPElement::elementWithName("not-authorized"));
                    saslFailed(failure);
                    failNegotiation(xmppStreamError(XMPPStreamNegotiationError, "the server's proof is wrong"));
                    return;
                }
            }
            scram.reset();
            // The flag must be set before the new stream opens, because didReadFeatures uses it to
            // choose binding instead of another login.
            flags = flags | kFlagAuthenticated;
            openStream();
            return;
        }
        if (name == "failure") saslFailed(element);
    }

    // ---- stanzas

    void didReadStanza(XMPPElement::Ptr element) {
        std::vector<Filter> filters;
        std::vector<IQHandler> handlers;
        {
            std::lock_guard<std::mutex> lock(mutex);
            filters = receiveFilters;
            handlers = iqHandlers;
        }
        for (const auto& filter : filters) {
            element = filter(std::move(element));
            // A filter that returns null swallows the stanza: later filters, IQ handlers and
            // listeners do not see it, and an IQ request gets no automatic answer.
            if (!element) return;
        }
        const auto name = element->localName();
        if (name == "message") {
            notifyStanza({StanzaCall::Kind::receivedMessage, element});
        } else if (name == "presence") {
            notifyStanza({StanzaCall::Kind::receivedPresence, element});
        } else if (name == "iq") {
            const std::string type = element->type();
            // Only get and set ask for an answer. Results and errors go straight to the listeners,
            // and answering them could start a loop.
            if (type == "get" || type == "set") {
                bool taken = false;
                if (type == "get" && element->elementForName("ping", kPingNS)) {
                    answerIQ(element, nullptr);
                    taken = true;
                }
                for (const auto& handler : handlers) {
                    if (taken) break;
                    // Handlers are asked in the order they were added, and the first to return
                    // true owns the request and its answer.
                    taken = handler(element);
                }
                // XMPP wants a reply to each get or set, so a request nobody took is refused
                // instead of leaving the sender waiting.
                if (!taken) {
                    auto error = XMPPElement::elementWithName("error");
                    error->addAttribute("type", "cancel");
                    error->addChild(XMPPElement::elementWithName("service-unavailable", kStanzaErrorsNS));
                    answerIQ(element, error);
                }
            }
            notifyStanza({StanzaCall::Kind::receivedIQ, element});
        }
    }

    // The answer repeats the request's id so that the sender can match it. It is written directly,
    // past the send filters and without a report to the listeners.
    void answerIQ(const XMPPElement::Ptr& request, const XMPPElement::Ptr& error) {
        auto answer = XMPPElement::elementWithName("iq");
        answer->addAttribute("type", error ? "error" : "result");
        answer->addAttribute("id", request->elementID());
        if (request->hasAttribute("from")) answer->addAttribute("to", request->attributeStringValue("from"));
        if (error) answer->addChild(error);
        writeElement(*answer);
    }

    void sendNow(XMPPElement::Ptr element, long tag) {
        // Once a disconnection was asked for, the socket drops what it is
        // given: the element would never leave, so it is not reported sent.
        if (state != XMPPStreamState::authenticated || !socket || disconnectRequested) {
            notifyStanza({StanzaCall::Kind::notSentNotConnected, std::move(element)});
            return;
        }
        std::vector<Filter> filters;
        {
            std::lock_guard<std::mutex> lock(mutex);
            filters = sendFilters;
        }
        for (const auto& filter : filters) {
            element = filter(std::move(element));
            // An element dropped by a filter is neither written nor reported, neither as sent nor
            // as failed.
            if (!element) return;
        }
        writeElement(*element, tag);
        // Sent means handed to the socket at this point; it does not say that the server has
        // received it.
        notifyStanza({StanzaCall::Kind::sent, std::move(element)});
    }

    // ---- keep-alive and disconnection

    void startKeepAlive() {
        double interval;
        {
            std::lock_guard<std::mutex> lock(mutex);
            interval = keepAliveInterval;
        }
        // Zero or less turns the keep-alive off. The interval is read again at each round, so a
        // changed setting takes effect when the running timer has fired.
        if (interval <= 0) return;
        const uint64_t attempt = generation;
        std::weak_ptr<XMPPStream> weak = strongOwner();
        dispatch_after(dispatch_time(DISPATCH_TIME_NOW, static_cast<int64_t>(interval * NSEC_PER_SEC)), queue,
                       [weak, attempt, interval] {
                           auto self = weak.lock();
                           if (!self) return;
                           auto& impl = *self->impl_;
                           // Ends the chain of timers when the connection they were started for is
                           // over or no longer authenticated.
                           if (impl.generation != attempt || impl.state != XMPPStreamState::authenticated) return;
                           // A space between stanzas is ignored by XMPP and keeps the connection
                           // in use. With an interval of 120 s, a last write 119 s ago sends
                           // nothing and one 120 s ago sends a space, so a quiet gap can come
                           // close to two intervals. The 0.001 s allows for a timer that measures
                           // slightly short.
                           if (PlatformClock::now() - impl.lastSendTime >= interval - 0.001) impl.writeRaw(" ");
                           impl.startKeepAlive();
                       });
    }

    void closeWithError(NSErrorPtr error) {
        pendingError = std::move(error);
        // With a socket the end comes through its report, where pendingError replaces the null
        // error. During the SRV look-up there is no socket to report, so the connection is
        // finished directly.
        if (socket) {
            socket->disconnect();
        } else {
            finishDisconnect(pendingError);
        }
    }

    void requestDisconnect(bool afterSending) {
        if (state == XMPPStreamState::disconnected) return;
        disconnectRequested = true;
        // A disconnection that was asked for is reported with a null error, so an error recorded
        // earlier is dropped.
        pendingError.reset();
        if (!socket) {
            finishDisconnect(nullptr);
            return;
        }
        if (afterSending) {
            writeRaw("</stream:stream>");
            socket->disconnectAfterWriting();
        } else {
            socket->disconnect();
        }
    }

    void finishDisconnect(NSErrorPtr error) {
        // Makes the report happen once for each connection, however many paths lead here.
        if (state == XMPPStreamState::disconnected) return;
        // An error before data has passed both ways since the token was accepted or given suggests
        // that the session does not work, so the next connection makes a full login. With only a
        // read and no write, for example, the token is dropped; after both it is kept.
        if (error && successResume && !(readAfterResume && writeAfterResume)) {
            XMPPLog(XMPPLogFlagWarning, "read/write failed after resumed, invaliate resumeToken");
            resumeToken.clear();
        }
        // Must come before the flags are cleared, since the next resumption is judged by this
        // copy.
        resumedFlags = flags;
        flags = 0;
        successResume = readAfterResume = writeAfterResume = false;
        resumed = false;
        state = XMPPStreamState::disconnected;
        ++generation;  // late socket reports and timers of this connection are ignored
        retireParser();
        socket.reset();
        scram.reset();
        srvRecords.clear();
        // The error to report is a parameter held by value, so clearing the member does not affect
        // it even when the caller passed pendingError.
        pendingError.reset();
        disconnectRequested = false;
        XMPPLog(XMPPLogFlagInfo, "disconnected" + (error ? ": " + error->localizedDescription() : std::string()));
        notify([error](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidDisconnect(s, error); });
    }
};

// ---- the public face

std::shared_ptr<XMPPStream> XMPPStream::stream() {
    std::shared_ptr<XMPPStream> stream(new XMPPStream());
    // The owner can be set only once a shared_ptr exists, so it happens here and not in the
    // constructor.
    stream->impl_->owner = stream;
    return stream;
}

XMPPStream::XMPPStream()
    : queue_(dispatch_queue_create("xmpp.stream", DISPATCH_QUEUE_SERIAL)),
      prepareQueue_(dispatch_queue_create("xmpp.prepareSendElement", DISPATCH_QUEUE_SERIAL)),
      impl_(std::make_shared<Impl>()) {
    impl_->stream = this;
    impl_->queue = queue_;
}

XMPPStream::~XMPPStream() {
    // The socket's later reports find their weak reference empty, so no disconnection is announced
    // from here.
    if (impl_->socket) impl_->socket->disconnect();
}

namespace {
// Runs block on the stream's queue and waits (or at once when already on it).
void xmppStreamSync(const dispatch_queue_t& queue, const dispatch_block_t& block) {
    if (dispatch_queue_get_label(DISPATCH_CURRENT_QUEUE_LABEL) == queue->label())
        block();
    else
        dispatch_sync(queue, block);
}
}  // namespace

void XMPPStream::addDelegate(const std::shared_ptr<XMPPStreamDelegate>& delegate, dispatch_queue_t queue) {
    delegates_.addDelegate(delegate, std::move(queue));
}

void XMPPStream::removeDelegate(const XMPPStreamDelegate* delegate) {
    delegates_.removeDelegate(delegate);
}

void XMPPStream::registerModule(const std::shared_ptr<XMPPModule>& module) {
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        impl_->modules.push_back(module);
    }
    std::weak_ptr<XMPPStream> weak = shared_from_this();
    delegates_.invoke([weak, module](XMPPStreamDelegate& delegate) {
        if (auto stream = weak.lock()) delegate.xmppStreamDidRegisterModule(*stream, module);
    });
}

void XMPPStream::unregisterModule(const XMPPModule* module) {
    // Entries whose module has already gone are removed in the same pass.
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::erase_if(impl_->modules, [&](const std::weak_ptr<XMPPModule>& m) {
        auto strong = m.lock();
        return !strong || strong.get() == module;
    });
}

std::vector<std::shared_ptr<XMPPModule>> XMPPStream::modules() {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::vector<std::shared_ptr<XMPPModule>> out;
    for (const auto& m : impl_->modules) {
        if (auto strong = m.lock()) out.push_back(strong);
    }
    return out;
}

void XMPPStream::setMyJID(const XMPPJID& jid) {
    bool changed;
    bool bound;
    {
        // Readers on other threads see the JID at once.
        std::lock_guard<std::mutex> lock(impl_->mutex);
        changed = !impl_->requestedJID || !impl_->requestedJID->isEqualToJID(jid);
        if (changed) impl_->requestedJID = jid;
        // While an address is bound, myJID() keeps returning it, so a new requested JID changes
        // nothing that listeners can see and is not announced yet.
        bound = impl_->boundJID.has_value();
    }
    auto impl = impl_;
    // Without the seal, an element sent after this call could join a batch queued ahead of the
    // block below and go out before it.
    impl->sealOutbox();
    dispatch_async(queue_, [impl, changed, bound] {
        impl->resumeToken.clear();  // a new login never resumes an older session
        if (changed && !bound) {
            impl->notify([](XMPPStreamDelegate& d, XMPPStream& s) { d.xmppStreamDidChangeMyJID(s); });
        }
    });
}

std::optional<XMPPJID> XMPPStream::myJID() const {
    return impl_->currentJID();
}

std::optional<XMPPJID> XMPPStream::requestedJID() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->requestedJID;
}

void XMPPStream::setHostName(const std::string& host) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->hostName = host;
}

void XMPPStream::setHostPort(uint16_t port) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->hostPort = port;
}

void XMPPStream::setKeepAliveInterval(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->keepAliveInterval = seconds;
}

void XMPPStream::setTLSExtraCAFile(const std::string& path) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->extraCAFile = path;
}

void XMPPStream::setSRVLookupTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->srvTimeout = seconds;
}

bool XMPPStream::connectWithTimeout(double timeoutSeconds, NSErrorPtr* error) {
    return connectToHost("", 0, timeoutSeconds, error);
}

bool XMPPStream::connectToHost(const std::string& host, uint16_t port, double timeoutSeconds, NSErrorPtr* error) {
    bool started = false;
    // Waits for the attempt to start, not to finish: true means that connecting has begun, and a
    // later failure comes through xmppStreamDidDisconnect.
    xmppStreamSync(queue_, [&] { started = impl_->startConnect(host, port, timeoutSeconds, error); });
    return started;
}

bool XMPPStream::authenticateWithPassword(const std::string& password, NSErrorPtr* error) {
    bool started = false;
    // As with connecting, true means that the login was sent; the server's verdict reaches the
    // listeners later.
    xmppStreamSync(queue_, [&] { started = impl_->authenticate(password, error); });
    return started;
}

void XMPPStream::disconnect() {
    auto impl = impl_;
    impl->sealOutbox();  // what was sent before is sent before the disconnection
    dispatch_async(queue_, [impl] { impl->requestDisconnect(false); });
}

void XMPPStream::disconnectAfterSending() {
    auto impl = impl_;
    impl->sealOutbox();
    dispatch_async(queue_, [impl] { impl->requestDisconnect(true); });
}

bool XMPPStream::isDisconnected() const {
    return impl_->state == XMPPStreamState::disconnected;
}

bool XMPPStream::isConnecting() const {
    const auto s = impl_->state.load();
    return s == XMPPStreamState::resolving || s == XMPPStreamState::connecting || s == XMPPStreamState::opening ||
           s == XMPPStreamState::startingTLS;
}

bool XMPPStream::isConnected() const {
    const auto s = impl_->state.load();
    return s == XMPPStreamState::readyForAuth || s == XMPPStreamState::authenticating ||
           s == XMPPStreamState::binding || s == XMPPStreamState::startingSession ||
           s == XMPPStreamState::authenticated;
}

bool XMPPStream::isAuthenticated() const {
    return impl_->state == XMPPStreamState::authenticated;
}
bool XMPPStream::isSecure() const {
    return (impl_->flags & kFlagSecure) != 0;
}
bool XMPPStream::isResumed() const {
    return impl_->resumed;
}

void XMPPStream::sendElement(XMPPElement::Ptr element) {
    sendElementWithPrepare(std::move(element), 0);
}

void XMPPStream::sendElementWithPrepare(XMPPElement::Ptr element, long tag) {
    if (!element) return;
    std::shared_ptr<Impl::SendBatch> started;
    {
        std::lock_guard<std::mutex> lock(impl_->outboxMutex);
        // The caller that creates the batch also queues the block for it, so many sends in a row
        // cost one block. The others find the batch open and just add to it.
        if (!impl_->openBatch) started = impl_->openBatch = std::make_shared<Impl::SendBatch>();
        impl_->openBatch->elements.emplace_back(std::move(element), tag);
    }
    if (!started) return;  // the block that sends the open batch is on its way
    auto self = shared_from_this();
    dispatch_async(queue_, [self, batch = std::move(started)] {
        {
            std::lock_guard<std::mutex> lock(self->impl_->outboxMutex);
            // Closes the batch to further elements, after which it can be read without the lock.
            // The comparison matters when the batch was sealed earlier: openBatch may then be a
            // newer one that must stay open.
            if (self->impl_->openBatch == batch) self->impl_->openBatch.reset();
        }
        Impl::HoldListenerCalls hold(*self->impl_);
        // Starts unset and is filled by the first stanza in the batch, so a batch without stanzas
        // takes no snapshot of the listeners.
        std::optional<std::vector<XMPPMulticastDelegate<XMPPStreamDelegate>::Entry>> hooks;
        for (auto& [element, tag] : batch->elements) self->sendPrepared(std::move(element), tag, hooks);
    });
}

void XMPPStream::sendPrepared(XMPPElement::Ptr element, long tag,
                              std::optional<std::vector<XMPPMulticastDelegate<XMPPStreamDelegate>::Entry>>& hooks) {
    const auto name = element->localName();
    const bool stanza = name == "message" || name == "presence" || name == "iq";
    if (stanza && !hooks) {
        // The listeners with a prepare hook, looked up once per batch.
        hooks.emplace();
        for (auto& entry : delegates_.snapshot()) {
            auto delegate = entry.delegate.lock();
            if (delegate && delegate->respondsToPrepareSendStanza()) hooks->push_back(entry);
        }
    }
    // Elements that are not stanzas skip the hooks, and without hooks a stanza needs no detour.
    // Both are sent at once, within the batch.
    if (!stanza || hooks->empty()) {
        impl_->sendNow(element, tag);
        return;
    }
    std::weak_ptr<XMPPStream> weak = shared_from_this();
    // The hooks run one after the other on a queue of their own, because dispatch_sync waits for
    // each listener and would otherwise block the stream queue. Both queues are serial, so
    // prepared stanzas keep their order among themselves, though an element without hooks can pass
    // them.
    dispatch_async(prepareQueue_, [weak, hooks = *hooks, element, tag] {
        XMPPElement::Ptr current = element;
        for (const auto& entry : hooks) {
            auto stream = weak.lock();
            auto delegate = entry.delegate.lock();
            if (!stream) return;
            if (!delegate) continue;
            XMPPElement::Ptr next;
            dispatch_sync(entry.queue, [&] { next = delegate->xmppStreamPrepareSendStanza(*stream, current); });
            // Each hook gets what the one before it returned, so changes add up.
            current = std::move(next);
            if (!current) return;  // dropped by the hook, quietly
        }
        if (auto stream = weak.lock()) {
            dispatch_async(stream->queue_, [weak, current, tag] {
                // sendNow checks the state again, since the connection may have ended while the
                // hooks ran.
                if (auto s = weak.lock()) s->impl_->sendNow(current, tag);
            });
        }
    });
}

void XMPPStream::addReceiveFilter(Filter filter) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->receiveFilters.push_back(std::move(filter));
}

void XMPPStream::addSendFilter(Filter filter) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->sendFilters.push_back(std::move(filter));
}

void XMPPStream::addIQHandler(IQHandler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->iqHandlers.push_back(std::move(handler));
}

std::string XMPPStream::resumeToken() {
    std::string token;
    // The token belongs to the stream queue and has no lock, so the read is done there and waits
    // for the work ahead of it.
    xmppStreamSync(queue_, [&] { token = impl_->resumeToken; });
    return token;
}

XMPPElement::Ptr XMPPStream::rootElement() {
    XMPPElement::Ptr root;
    xmppStreamSync(queue_, [&] { root = impl_->rootElement; });
    return root;
}

std::string XMPPStream::generateUUID() {
    uuid_t uuid;
    uuid_generate_random(uuid);
    // A UUID in text form has 36 characters, and one more is needed for the terminating zero.
    char text[37];
    uuid_unparse_upper(uuid, text);
    return text;
}

std::string XMPPStreamErrorCondition(const NSErrorPtr& error) {
    // Gives an empty string for a null error, one from another domain, or one without a condition,
    // so callers can compare the result directly.
    if (!error || error->domain() != XMPPStreamErrorDomain) return {};
    const auto& info = error->userInfo();
    const auto it = info.find("condition");
    return it != info.end() && it->is_string() ? it->get<std::string>() : std::string();
}
