#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Wrenlet/XMPP/XMPPElement.h"

class FakeChatServer;

// One client connection of the scripted chat server, as its stanza handler
// sees it. send() may be called from any thread; the connection's own thread
// writes.
class FakeChatServerSession {
public:
    virtual ~FakeChatServerSession() = default;
    // The bound full JID ("" before binding).
    virtual std::string jid() const = 0;
    virtual bool resumed() const = 0;
    virtual void send(const XMPPElement::Ptr& stanza) = 0;
    virtual void sendText(const std::string& text) = 0;
    // Closes the connection at once (the client sees an error).
    virtual void close() = 0;
};

// A scripted chat server on 127.0.0.1 for what prosody cannot do: the chat
// server's resumption tokens, acknowledgements with versions, version-sync
// answers, upload tokens and attributes of its own on stanzas. The tests use
// it, and the app host's demo chats with it (AppHostDemoChat).
//
// It speaks TLS (STARTTLS required, a throw-away certificate for the domain
// made with the openssl tool), SASL PLAIN with the tokens given to
// addAccount, binding and sessions. Once a session runs, each stanza a client
// sends is recorded and handed to the stanza handler; what the handler does
// not take is routed: a message or presence addressed to a user goes to that
// user's sessions with "from" set to the sender; IQ requests to the server are
// answered with service-unavailable.
//
// Resumption (setResumption): each session answer carries a fresh token in
// "resume_token"; a header inside TLS that offers a token still live resumes
// that session (its JID) at once, answering with a new token. A token is
// used up by resuming.
class FakeChatServer {
public:
    // The openssl tool (found on PATH) makes its certificate; start() fails
    // without it.
    static std::optional<std::filesystem::path> openSSLTool();

    explicit FakeChatServer(std::filesystem::path folder, std::string domain = "chat.test");
    ~FakeChatServer();
    FakeChatServer(const FakeChatServer&) = delete;
    FakeChatServer& operator=(const FakeChatServer&) = delete;

    // False when the certificate cannot be made (no openssl tool) or the
    // socket cannot listen; failureReason() then says why.
    bool start();
    const std::string& failureReason() const { return failure_; }
    uint16_t port() const { return port_; }
    const std::string& domain() const { return domain_; }
    std::string certificateFile() const { return (folder_ / "chat-cert.pem").string(); }

    void addAccount(const std::string& user, const std::string& token);
    void setResumption(bool enabled) { resumption_ = enabled; }
    // The next resumed connection is closed right after the resuming header,
    // before the client could read or write anything on it.
    void closeNextResumedConnection() { closeAfterResume_ = true; }

    // Returns true when it took the stanza (nothing is routed then). Runs on
    // the connection's thread.
    using StanzaHandler = std::function<bool(FakeChatServerSession&, const XMPPElement::Ptr&)>;
    void setStanzaHandler(StanzaHandler handler);

    // What clients did, in order.
    std::vector<std::string> offeredTokensInClear();  // resume_token of headers before TLS
    std::vector<std::string> offeredTokensInTLS();    // of headers inside TLS, before authentication
    std::vector<XMPPElement::Ptr> receivedStanzas();
    int authentications() const { return authentications_; }
    int resumptions() const { return resumptions_; }
    int connections() const { return connections_; }
    // The live sessions' JIDs.
    std::vector<std::string> sessionJIDs();

    // Sends a stanza to every session of the bare JID.
    void sendTo(const std::string& bareJID, const XMPPElement::Ptr& stanza);
    // Closes every connection at once.
    void dropConnections();
    // Something is still on its way through the server: a client's bytes
    // wait to be read, a stanza is being handled, or an answer waits to be
    // written.
    bool busy();

    // The chat server's extensions ("urn:qwds:msgver", "urn:qwds:wrenlet").
    static XMPPElement::Ptr versionElement(int64_t version);
    // <message type='ack' id='...'> with the version when given.
    static XMPPElement::Ptr acknowledgement(const std::string& messageID, std::optional<int64_t> version);
    // The answer to a version query: the last version (attribute left out when
    // none) and the missed stanzas.
    static XMPPElement::Ptr versionAnswer(const std::string& queryID, std::optional<int64_t> version,
                                          const std::vector<XMPPElement::Ptr>& stanzas);
    static XMPPElement::Ptr uploadTokenAnswer(const std::string& requestID, const std::string& token,
                                              const std::string& product, bool isDev);
    static XMPPElement::Ptr errorAnswer(const XMPPElement& request, const std::string& condition);
    // A "chat" message with a body and a fresh id, as clients send them.
    static XMPPElement::Ptr chatMessage(const std::string& to, const std::string& body);

    struct Connection;

private:
    friend struct Connection;
    void acceptLoop();
    void serve(const std::shared_ptr<Connection>& connection);

    std::filesystem::path folder_;
    std::string domain_;
    std::string failure_;
    uint16_t port_ = 0;
    int listenFD_ = -1;
    // The TLS context (SSL_CTX), made at the first STARTTLS: making one fills
    // megabytes of OpenSSL's tables, which a server nobody asks for TLS need
    // not hold. Null when the certificate and key cannot be read.
    void* tlsContext();
    std::filesystem::path keyFile() const { return folder_ / "chat-key.pem"; }
    std::once_flag tlsContextOnce_;
    void* tlsContext_ = nullptr;
    std::thread acceptThread_;

    std::mutex mutex_;
    std::map<std::string, std::string> accounts_;    // user -> token
    std::map<std::string, std::string> liveTokens_;  // token -> full JID
    std::vector<std::shared_ptr<Connection>> connectionsList_;
    std::vector<std::thread> threads_;
    StanzaHandler handler_;
    std::vector<std::string> clearTokens_;
    std::vector<std::string> tlsTokens_;
    std::vector<XMPPElement::Ptr> stanzas_;
    int nextToken_ = 0;
    int nextResource_ = 0;
    std::atomic<bool> resumption_{false};
    std::atomic<bool> closeAfterResume_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<int> authentications_{0};
    std::atomic<int> resumptions_{0};
    std::atomic<int> connections_{0};
    std::atomic<int> handling_{0};
};
