#include "AppHost/ChatServer/FakeChatServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>

#include "Platform/Foundation/NSData+Base64.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPParser.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFakeChatTLSNamespace = "urn:ietf:params:xml:ns:xmpp-tls";
constexpr const char* kFakeChatSASLNamespace = "urn:ietf:params:xml:ns:xmpp-sasl";
constexpr const char* kFakeChatBindNamespace = "urn:ietf:params:xml:ns:xmpp-bind";
constexpr const char* kFakeChatSessionNamespace = "urn:ietf:params:xml:ns:xmpp-session";
constexpr const char* kFakeChatStanzaErrorNamespace = "urn:ietf:params:xml:ns:xmpp-stanzas";

std::string fakeChatAttribute(const std::string& value) {
    return XMPPEscapeAttribute(value);
}

// Runs the program with its output going to logFile; its exit status, -1 when
// it could not run.
int fakeChatRun(const std::vector<std::string>& arguments, const fs::path& logFile) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv;
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, arguments[0].c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

struct FakeChatServer::Connection : FakeChatServerSession {
    FakeChatServer* server = nullptr;
    int fd = -1;
    int wakeFD = -1;
    SSL* ssl = nullptr;
    mutable std::mutex mutex;
    std::deque<std::string> outgoing;
    std::string boundJID;
    std::atomic<bool> isResumed{false};
    std::atomic<bool> closing{false};

    ~Connection() override {
        if (ssl) SSL_free(ssl);
        if (fd >= 0) ::close(fd);
        if (wakeFD >= 0) ::close(wakeFD);
    }
    std::string jid() const override {
        std::lock_guard<std::mutex> lock(mutex);
        return boundJID;
    }
    bool resumed() const override { return isResumed; }
    void send(const XMPPElement::Ptr& stanza) override { sendText(stanza->XMLString()); }
    void sendText(const std::string& text) override {
        {
            std::lock_guard<std::mutex> lock(mutex);
            outgoing.push_back(text);
        }
        const uint64_t one = 1;
        (void)!::write(wakeFD, &one, sizeof one);
    }
    void close() override {
        closing = true;
        ::shutdown(fd, SHUT_RDWR);
    }
    // Connection thread only.
    bool writeNow(const std::string& text) {
        if (ssl) return SSL_write(ssl, text.data(), static_cast<int>(text.size())) > 0;
        return ::send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    bool flush() {
        std::deque<std::string> pending;
        {
            std::lock_guard<std::mutex> lock(mutex);
            pending.swap(outgoing);
        }
        for (const auto& text : pending) {
            if (!writeNow(text)) return false;
        }
        return true;
    }
};

std::optional<fs::path> FakeChatServer::openSSLTool() {
    const char* path = std::getenv("PATH");
    std::string folders = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    while (at <= folders.size()) {
        const std::size_t end = std::min(folders.find(':', at), folders.size());
        const fs::path candidate = fs::path(folders.substr(at, end - at)) / "openssl";
        if (end > at && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        at = end + 1;
    }
    return std::nullopt;
}

FakeChatServer::FakeChatServer(fs::path folder, std::string domain)
    : folder_(std::move(folder)), domain_(std::move(domain)) {}

FakeChatServer::~FakeChatServer() {
    stopping_ = true;
    if (listenFD_ >= 0) ::shutdown(listenFD_, SHUT_RDWR);
    if (acceptThread_.joinable()) acceptThread_.join();
    dropConnections();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        threads.swap(threads_);
    }
    for (auto& thread : threads) thread.join();
    if (listenFD_ >= 0) ::close(listenFD_);
    if (tlsContext_) SSL_CTX_free(static_cast<SSL_CTX*>(tlsContext_));
}

bool FakeChatServer::start() {
    signal(SIGPIPE, SIG_IGN);  // TLS writes to a client that went away fail instead
    std::error_code ignored;
    fs::create_directories(folder_, ignored);
    const std::string key = keyFile().string();
    const auto openssl = openSSLTool();
    if (!openssl) {
        failure_ = "the openssl tool is not installed (it makes the server's certificate)";
        return false;
    }
    const fs::path log = folder_ / "chat-openssl.log";
    if (fakeChatRun({openssl->string(), "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256",
                     "-nodes", "-keyout", key, "-out", certificateFile(), "-days", "2", "-subj", "/CN=" + domain_,
                     "-addext", "subjectAltName=DNS:" + domain_},
                    log) != 0) {
        failure_ = "the openssl tool made no certificate (see " + log.string() + ")";
        return false;
    }
    // The TLS context that reads them is made at the first STARTTLS (tlsContext).
    std::error_code unreadable;
    if (fs::file_size(certificateFile(), unreadable) == 0 || unreadable || fs::file_size(key, unreadable) == 0 ||
        unreadable) {
        failure_ = "the certificate made by the openssl tool cannot be read";
        return false;
    }
    listenFD_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listenFD_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listenFD_, 16) != 0) {
        failure_ = "no port on 127.0.0.1 to listen on";
        return false;
    }
    socklen_t length = sizeof address;
    getsockname(listenFD_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
    return true;
}

void* FakeChatServer::tlsContext() {
    std::call_once(tlsContextOnce_, [this] {
        auto* context = SSL_CTX_new(TLS_server_method());
        if (!context) return;
        if (SSL_CTX_use_certificate_file(context, certificateFile().c_str(), SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(context, keyFile().c_str(), SSL_FILETYPE_PEM) != 1) {
            SSL_CTX_free(context);
            return;
        }
        tlsContext_ = context;
    });
    return tlsContext_;
}

void FakeChatServer::addAccount(const std::string& user, const std::string& token) {
    std::lock_guard<std::mutex> lock(mutex_);
    accounts_[user] = token;
}

void FakeChatServer::setStanzaHandler(StanzaHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
}

std::vector<std::string> FakeChatServer::offeredTokensInClear() {
    std::lock_guard<std::mutex> lock(mutex_);
    return clearTokens_;
}

std::vector<std::string> FakeChatServer::offeredTokensInTLS() {
    std::lock_guard<std::mutex> lock(mutex_);
    return tlsTokens_;
}

std::vector<XMPPElement::Ptr> FakeChatServer::receivedStanzas() {
    std::lock_guard<std::mutex> lock(mutex_);
    return stanzas_;
}

std::vector<std::string> FakeChatServer::sessionJIDs() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& connection : connectionsList_) {
        const std::string jid = connection->jid();
        if (!jid.empty() && !connection->closing) out.push_back(jid);
    }
    return out;
}

void FakeChatServer::sendTo(const std::string& bareJID, const XMPPElement::Ptr& stanza) {
    std::vector<std::shared_ptr<Connection>> targets;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& connection : connectionsList_) {
            const auto jid = XMPPJID::jidWithString(connection->jid());
            if (jid && jid->bare() == bareJID && !connection->closing) targets.push_back(connection);
        }
    }
    for (const auto& target : targets) target->send(stanza);
}

void FakeChatServer::dropConnections() {
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all = connectionsList_;
    }
    for (const auto& connection : all) connection->close();
}

bool FakeChatServer::busy() {
    if (handling_ > 0) return true;
    std::vector<std::shared_ptr<Connection>> all;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        all = connectionsList_;
    }
    for (const auto& connection : all) {
        if (connection->closing) continue;
        {
            std::lock_guard<std::mutex> lock(connection->mutex);
            if (!connection->outgoing.empty()) return true;
        }
        pollfd readable{connection->fd, POLLIN, 0};
        if (::poll(&readable, 1, 0) > 0 && (readable.revents & POLLIN)) return true;
    }
    return false;
}

void FakeChatServer::acceptLoop() {
    for (;;) {
        const int fd = ::accept4(listenFD_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0 || stopping_) {
            if (fd >= 0) ::close(fd);
            return;
        }
        // Each answer leaves at once, as the client's writes do: without this a
        // second small answer waits for the client's delayed acknowledgement
        // of the first (some 40 ms), and a wait for the app to settle would
        // find neither side busy meanwhile.
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        auto connection = std::make_shared<Connection>();
        connection->server = this;
        connection->fd = fd;
        connection->wakeFD = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        ++connections_;
        std::lock_guard<std::mutex> lock(mutex_);
        connectionsList_.push_back(connection);
        threads_.emplace_back([this, connection] {
            serve(connection);
            connection->closing = true;
            ::shutdown(connection->fd, SHUT_RDWR);
        });
    }
}

void FakeChatServer::serve(const std::shared_ptr<Connection>& c) {
    enum class Phase { Opening, TLS, Authenticated, Session };
    Phase phase = Phase::Opening;
    bool done = false;
    std::string user;
    std::unique_ptr<XMPPParser> parser;
    bool restart = true;

    auto header = [&](const std::string& extra) {
        return "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
               "xmlns:stream='http://etherx.jabber.org/streams' from='" +
               fakeChatAttribute(domain_) + "' id='s" + std::to_string(connections_.load()) + "' version='1.0'" +
               extra + ">";
    };
    auto newToken = [&](const std::string& jid) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::string token = "token-" + std::to_string(++nextToken_);
        liveTokens_[token] = jid;
        return token;
    };

    auto onRoot = [&](XMPPElement::Ptr root) {
        const std::string offered = root->attributeStringValue("resume_token");
        if (phase == Phase::Opening) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                clearTokens_.push_back(offered);
            }
            c->writeNow(header("") + "<stream:features><starttls xmlns='" + kFakeChatTLSNamespace +
                        "'><required/></starttls></stream:features>");
            return;
        }
        if (phase == Phase::TLS) {
            std::string resumedJID;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                tlsTokens_.push_back(offered);
                if (resumption_ && !offered.empty()) {
                    const auto it = liveTokens_.find(offered);
                    if (it != liveTokens_.end()) {
                        resumedJID = it->second;
                        liveTokens_.erase(it);
                    }
                }
            }
            if (!resumedJID.empty()) {
                {
                    std::lock_guard<std::mutex> lock(c->mutex);
                    c->boundJID = resumedJID;
                }
                c->isResumed = true;
                ++resumptions_;
                c->writeNow(header(" resume_token='" + fakeChatAttribute(newToken(resumedJID)) + "'"));
                if (closeAfterResume_.exchange(false)) {
                    done = true;
                    return;
                }
                phase = Phase::Session;
                return;
            }
            c->writeNow(header("") + "<stream:features><mechanisms xmlns='" + kFakeChatSASLNamespace +
                        "'><mechanism>PLAIN</mechanism></mechanisms></stream:features>");
            return;
        }
        // After authentication: binding and session.
        c->writeNow(header("") + "<stream:features><bind xmlns='" + kFakeChatBindNamespace + "'/><session xmlns='" +
                    kFakeChatSessionNamespace + "'/></stream:features>");
    };

    auto handleStanza = [&](const XMPPElement::Ptr& stanza) {
        const std::string name(stanza->localName());
        if (name == "iq" && phase == Phase::Authenticated) {
            if (const auto bind = stanza->elementForName("bind", kFakeChatBindNamespace)) {
                const auto requested = bind->elementForName("resource");
                std::string resource = requested ? requested->stringValue() : std::string();
                if (resource.empty()) {
                    std::lock_guard<std::mutex> lock(mutex_);
                    resource = "r" + std::to_string(++nextResource_);
                }
                const std::string jid = user + "@" + domain_ + "/" + resource;
                {
                    std::lock_guard<std::mutex> lock(c->mutex);
                    c->boundJID = jid;
                }
                c->writeNow("<iq type='result' id='" + fakeChatAttribute(stanza->elementID()) + "'><bind xmlns='" +
                            kFakeChatBindNamespace + "'><jid>" + XMPPEscapeText(jid) + "</jid></bind></iq>");
                return;
            }
            if (stanza->elementForName("session", kFakeChatSessionNamespace)) {
                std::string extra;
                if (resumption_) extra = " resume_token='" + fakeChatAttribute(newToken(c->jid())) + "'";
                c->writeNow("<iq type='result' id='" + fakeChatAttribute(stanza->elementID()) + "'" + extra + "/>");
                phase = Phase::Session;
                return;
            }
        }
        if (phase != Phase::Session && phase != Phase::Authenticated) {
            c->writeNow("<stream:error><not-authorized xmlns='urn:ietf:params:xml:ns:xmpp-streams'/></stream:error>");
            done = true;
            return;
        }
        StanzaHandler handler;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stanzas_.push_back(stanza);
            handler = handler_;
        }
        if (handler && handler(*c, stanza)) return;
        const std::string to = stanza->attributeStringValue("to");
        const auto toJID = XMPPJID::jidWithString(to);
        if (name == "iq") {
            const std::string type = stanza->type();
            if ((type == "get" || type == "set") && (!toJID || toJID->user().empty())) {
                c->send(errorAnswer(*stanza, "service-unavailable"));
                return;
            }
        }
        if (toJID && !toJID->user().empty()) {
            auto copy = stanza->copy();
            copy->addAttribute("from", c->jid());
            sendTo(toJID->bare(), copy);
        }
    };

    auto onElement = [&](XMPPElement::Ptr element) {
        const std::string name(element->localName());
        if (phase == Phase::Opening && name == "starttls") {
            auto* context = static_cast<SSL_CTX*>(tlsContext());
            if (!context) {
                done = true;
                return;
            }
            c->writeNow(std::string("<proceed xmlns='") + kFakeChatTLSNamespace + "'/>");
            c->ssl = SSL_new(context);
            SSL_set_fd(c->ssl, c->fd);
            if (SSL_accept(c->ssl) != 1) {
                done = true;
                return;
            }
            phase = Phase::TLS;
            restart = true;
            return;
        }
        if (phase == Phase::TLS && name == "auth") {
            const auto decoded = base64DecodedData(element->stringValue());
            const std::string plain = decoded ? stringFromData(*decoded) : std::string();
            // authzid \0 authcid \0 password
            const auto first = plain.find('\0');
            const auto second = first == std::string::npos ? first : plain.find('\0', first + 1);
            bool ok = false;
            if (second != std::string::npos) {
                user = plain.substr(first + 1, second - first - 1);
                const std::string token = plain.substr(second + 1);
                std::lock_guard<std::mutex> lock(mutex_);
                const auto it = accounts_.find(user);
                ok = it != accounts_.end() && it->second == token;
            }
            if (!ok) {
                c->writeNow(std::string("<failure xmlns='") + kFakeChatSASLNamespace + "'><not-authorized/></failure>");
                return;
            }
            ++authentications_;
            c->writeNow(std::string("<success xmlns='") + kFakeChatSASLNamespace + "'/>");
            phase = Phase::Authenticated;
            restart = true;
            return;
        }
        handleStanza(element);
    };

    bool holding = false;
    const auto release = [&] {
        if (!holding) return;
        holding = false;
        --handling_;
        // A wait for the app to settle looks again (busy()).
        PlatformActivity::note();
    };
    char buffer[16384];
    while (!done && !stopping_) {
        if (restart) {
            restart = false;
            parser = std::make_unique<XMPPParser>();
            parser->onRoot = onRoot;
            parser->onElement = onElement;
            parser->onEnd = [&] { done = true; };
            parser->onError = [&](const std::string&, const std::string&) { done = true; };
        }
        if (!c->flush()) break;
        if (!c->ssl || SSL_pending(c->ssl) == 0) {
            pollfd fds[2] = {{c->fd, POLLIN, 0}, {c->wakeFD, POLLIN, 0}};
            if (::poll(fds, 2, 200) < 0) break;
            if (fds[1].revents & POLLIN) {
                uint64_t count = 0;
                (void)!::read(c->wakeFD, &count, sizeof count);
            }
            if (!(fds[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        }
        // Busy (see busy()) from the read until the answers are written and
        // no decrypted bytes wait in the TLS session (which busy() cannot see).
        if (!holding) ++handling_;
        holding = true;
        const int n = c->ssl ? SSL_read(c->ssl, buffer, sizeof buffer)
                             : static_cast<int>(::recv(c->fd, buffer, sizeof buffer, 0));
        if (n <= 0 || c->closing) break;
        // A restart inside this chunk (after <proceed/> or <success/>) drops
        // the rest of it: clients wait for the answer before going on.
        auto current = parser.get();
        current->parseData(buffer, static_cast<std::size_t>(n));
        const bool written = c->flush();
        if (!written) break;
        if (!c->ssl || SSL_pending(c->ssl) == 0) release();
    }
    release();
    c->flush();
}

XMPPElement::Ptr FakeChatServer::versionElement(int64_t version) {
    return XMPPElement::elementWithName("version", "urn:qwds:msgver", std::to_string(version));
}

XMPPElement::Ptr FakeChatServer::acknowledgement(const std::string& messageID, std::optional<int64_t> version) {
    auto ack = XMPPElement::elementWithName("message");
    ack->addAttribute("type", "ack");
    ack->addAttribute("id", messageID);
    if (version) ack->addChild(versionElement(*version));
    return ack;
}

XMPPElement::Ptr FakeChatServer::versionAnswer(const std::string& queryID, std::optional<int64_t> version,
                                               const std::vector<XMPPElement::Ptr>& stanzas) {
    auto iq = XMPPElement::elementWithName("iq");
    iq->addAttribute("type", "result");
    iq->addAttribute("id", queryID);
    auto query = XMPPElement::elementWithName("query", "urn:qwds:msgver");
    if (version) query->addAttribute("version", std::to_string(*version));
    for (const auto& stanza : stanzas) query->addChild(stanza->copy());
    iq->addChild(query);
    return iq;
}

XMPPElement::Ptr FakeChatServer::uploadTokenAnswer(const std::string& requestID, const std::string& token,
                                                   const std::string& product, bool isDev) {
    auto iq = XMPPElement::elementWithName("iq");
    iq->addAttribute("type", "result");
    iq->addAttribute("id", requestID);
    auto fpToken = XMPPElement::elementWithName("fp_token", "urn:qwds:wrenlet");
    auto tokenElement = XMPPElement::elementWithName("token", "", token);
    tokenElement->addAttribute("product", product);
    tokenElement->addAttribute("is_dev", isDev ? "true" : "false");
    fpToken->addChild(tokenElement);
    iq->addChild(fpToken);
    return iq;
}

XMPPElement::Ptr FakeChatServer::errorAnswer(const XMPPElement& request, const std::string& condition) {
    auto answer = XMPPElement::elementWithName(request.name());
    answer->addAttribute("type", "error");
    answer->addAttribute("id", request.elementID());
    auto error = XMPPElement::elementWithName("error");
    error->addAttribute("type", "cancel");
    error->addChild(XMPPElement::elementWithName(condition, kFakeChatStanzaErrorNamespace));
    answer->addChild(error);
    return answer;
}

XMPPElement::Ptr FakeChatServer::chatMessage(const std::string& to, const std::string& body) {
    auto message = XMPPElement::elementWithName("message");
    message->addAttribute("to", to);
    message->addAttribute("type", "chat");
    message->addAttribute("id", XMPPStream::generateUUID());
    message->addChild(XMPPElement::elementWithName("body", "", body));
    return message;
}
