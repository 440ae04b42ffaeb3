/*
 * Runs a stream against a scripted TLS server on the loopback interface and checks how a resume
 * token is received, kept and offered again. The peer serves one script per connection on its own
 * thread, while the test body drives the stream from the main queue. The first script performs a
 * full login and hands out a token, then drops the connection; the second accepts the token and
 * skips the negotiation. What the client sent is gathered in vectors shared under a mutex and
 * examined at the end.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "PlatformTest.h"
#include "ProsodyServer.h"
#include "TestRequirements.h"
#include "Wrenlet/XMPP/XMPPStream.h"
#include "XMPPTestSupport.h"

namespace {

// The tag is left open on purpose: a script either closes it with ">" or first adds a resume_token
// attribute to it.
constexpr const char* kResumeHeaderStart =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "from='x.test' id='s1' version='1.0'";

// One scripted connection: plain until startTLS, then TLS with the test certificate.
class ResumptionPeerConnection {
public:
    // The connection takes over the descriptor and closes it at the end. The context is only
    // borrowed and must outlive the connection.
    ResumptionPeerConnection(int fd, SSL_CTX* context) : fd_(fd), context_(context) {}
    ~ResumptionPeerConnection() {
        if (ssl_) SSL_free(ssl_);
        ::close(fd_);
    }
    // Everything up to and including marker (empty when the connection ends first).
    std::string readUntil(const std::string& marker) {
        // Bytes received after the marker stay in the buffer for the next call, so it makes no
        // difference how the client's writes are split or joined. With "<a/><b/>" received at
        // once, a call for "/>" returns "<a/>" and the next one returns "<b/>" without reading
        // again.
        for (;;) {
            const auto at = buffer_.find(marker);
            if (at != std::string::npos) {
                std::string out = buffer_.substr(0, at + marker.size());
                buffer_.erase(0, at + marker.size());
                return out;
            }
            char chunk[4096];
            const int n =
                ssl_ ? SSL_read(ssl_, chunk, sizeof chunk) : static_cast<int>(::recv(fd_, chunk, sizeof chunk, 0));
            // Zero means that the client closed the connection and a negative value is an error;
            // both end the wait. What had arrived without the marker stays in the buffer and is
            // not returned.
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    void send(const std::string& text) {
        if (ssl_)
            SSL_write(ssl_, text.data(), static_cast<int>(text.size()));
        else
            ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL);
    }
    // Blocks until the handshake has finished or failed. Reads and writes go through TLS from the
    // moment ssl_ is set, so everything meant to be sent in clear must have been sent before.
    bool startTLS() {
        ssl_ = SSL_new(context_);
        SSL_set_fd(ssl_, fd_);
        return SSL_accept(ssl_) == 1;
    }
    // The value of attribute name="..." in text.
    static std::string attribute(const std::string& text, const std::string& name) {
        // The search includes the double quote, so it fits the client's elements but not text with
        // single-quoted attributes. In <iq id="a1"> the name is found at 4, the value starts at 4
        // + 2 + 2 = 8 and ends before the quote at 10, giving "a1".
        const auto at = text.find(name + "=\"");
        if (at == std::string::npos) return {};
        const auto start = at + name.size() + 2;
        return text.substr(start, text.find('"', start) - start);
    }

private:
    int fd_;
    SSL_CTX* context_;
    SSL* ssl_ = nullptr;
    std::string buffer_;
};

// Serves one script per accepted connection, in order.
class ResumptionPeer {
public:
    using Script = std::function<void(ResumptionPeerConnection&)>;

    ResumptionPeer(const std::filesystem::path& folder, std::vector<Script> scripts) : scripts_(std::move(scripts)) {
        const std::string key = (folder / "key.pem").string();
        certificate_ = (folder / "cert.pem").string();
        const pid_t pid = TestPeerSpawn({toolCommand("openssl"), "req", "-x509", "-newkey", "ec", "-pkeyopt",
                                         "ec_paramgen_curve:P-256", "-nodes", "-keyout", key, "-out", certificate_,
                                         "-days", "2", "-subj", "/CN=x.test", "-addext", "subjectAltName=DNS:x.test"},
                                        folder / "openssl.log");
        // The certificate and key are read right after this, so the openssl process must have
        // finished writing them.
        waitpid(pid, nullptr, 0);
        context_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate_file(context_, certificate_.c_str(), SSL_FILETYPE_PEM);
        SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM);
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The port stays 0, which lets the system choose a free one; getsockname() then tells
        // which it was.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        // Started last, because the thread uses the socket, the context and the scripts from its
        // first moment.
        thread_ = std::thread([this] {
            for (auto& script : scripts_) {
                // Fails once the destructor shuts the listening socket down, which ends the thread
                // even if some scripts were never used.
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                ResumptionPeerConnection connection(client, context_);
                script(connection);
                // Counted as soon as the script returns, just before the connection object closes
                // its socket. Whoever sees the new count can rely on everything the script stored.
                ++finished_;
            }
        });
    }
    ~ResumptionPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        // Shutting the socket down wakes a blocked accept(), and a script still running is waited
        // for. The context may be freed only after that, since the thread's connections use it.
        thread_.join();
        SSL_CTX_free(context_);
    }
    uint16_t port() const { return port_; }
    const std::string& certificate() const { return certificate_; }
    int finished() const { return finished_; }

private:
    std::vector<Script> scripts_;
    std::string certificate_;
    SSL_CTX* context_ = nullptr;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::atomic<int> finished_{0};
};

// Plain header, STARTTLS, then the header inside TLS: what the client offered there.
std::string resumptionPeerUpToTLS(ResumptionPeerConnection& c, std::vector<std::string>& headers) {
    headers.push_back(c.readUntil("'>"));
    c.send(std::string(kResumeHeaderStart) +
           "><stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>");
    // The client's request has to be read before the go-ahead is sent, and the handshake starts
    // only after that, so no TLS bytes end up in the plain text buffer.
    c.readUntil("/>");
    c.send("<proceed xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>");
    if (!c.startTLS()) return {};
    headers.push_back(c.readUntil("'>"));
    return headers.back();
}

class XMPPResumption : public PlatformTest {};

}  // namespace

TEST_F(XMPPResumption, TokenOfferedOnlyInsideTLSAndResumesWithoutNegotiation) {
    if (!requireTool("openssl")) return;
    // The scripts run on the peer's thread. They collect into local vectors and take the lock only
    // to hand over the result, so it is never held while waiting for the network.
    std::mutex mutex;
    std::vector<std::string> headers;
    std::vector<std::string> secondConnection;
    std::vector<ResumptionPeer::Script> scripts;
    scripts.push_back([&](ResumptionPeerConnection& c) {  // a full login; the session answer hands a token
        std::vector<std::string> seen;
        resumptionPeerUpToTLS(c, seen);
        c.send(std::string(kResumeHeaderStart) +
               "><stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
               "</mechanisms></stream:features>");
        c.readUntil("</auth>");
        c.send("<success xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>");
        // After a successful login the client opens the stream anew, which makes this the third
        // header of the first connection.
        seen.push_back(c.readUntil("'>"));
        c.send(std::string(kResumeHeaderStart) +
               "><stream:features><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'/><session "
               "xmlns='urn:ietf:params:xml:ns:xmpp-session'/></stream:features>");
        const std::string bind = c.readUntil("</iq>");
        // The answer must carry the id of the client's own request, which is why the id is picked
        // out of the text just read.
        c.send("<iq type='result' id='" + ResumptionPeerConnection::attribute(bind, "id") +
               "'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><jid>alice@x.test/r</jid></bind></iq>");
        const std::string session = c.readUntil("</iq>");
        // The token contains "&" and an apostrophe, written here as entities. The client must hold
        // it as tok&'1 and escape it again when it offers it.
        c.send("<iq type='result' id='" + ResumptionPeerConnection::attribute(session, "id") +
               "' resume_token='tok&amp;&apos;1'/>");
        c.readUntil("</message>");  // the client writes and reads after the token
        c.send("<message from='bob@x.test/d' type='chat'><body>ping</body></message>");
        c.readUntil("</message>");  // its answer shows the read is done
        std::lock_guard<std::mutex> lock(mutex);
        headers.insert(headers.end(), seen.begin(), seen.end());
    });                                                   // the connection drops here, with an error for the client
    scripts.push_back([&](ResumptionPeerConnection& c) {  // the reconnection resumes
        std::vector<std::string> seen;
        resumptionPeerUpToTLS(c, seen);
        // The attribute in the stream header is the whole acceptance: no features follow, so the
        // client has nothing to negotiate and can send at once.
        c.send(std::string(kResumeHeaderStart) + " resume_token='tok2'>");
        // Reads everything from after the TLS header to the end of the first message, so a login
        // attempt before the message would be part of this text.
        seen.push_back(c.readUntil("</message>"));
        std::lock_guard<std::mutex> lock(mutex);
        secondConnection = seen;
    });
    // Declared after the mutex and the vectors, so the peer is destroyed first and its thread has
    // ended before the variables used by the scripts go away.
    ResumptionPeer peer(sandboxRoot(), std::move(scripts));

    auto recorder = std::make_shared<XMPPStreamRecorder>();
    auto stream = XMPPStream::stream();
    stream->addDelegate(recorder, dispatch_get_main_queue());
    stream->setMyJID(*XMPPJID::jidWithString("alice@x.test/r"));
    stream->setHostName("127.0.0.1");
    stream->setHostPort(peer.port());
    // The certificate is self-signed, so the stream has to be given it as an extra authority. It
    // names x.test, the domain of the JID, and not the address being dialled.
    stream->setTLSExtraCAFile(peer.certificate());
    auto message = [](const std::string& body) {
        auto m = XMPPElement::elementWithName("message");
        m->addAttribute("to", "bob@x.test/d");
        m->addChild(XMPPElement::elementWithName("body", "", body));
        return m;
    };

    ASSERT_TRUE(stream->connectWithTimeout(10));
    ASSERT_TRUE(runUntil([&] { return recorder->has("connect"); }, 10));
    ASSERT_TRUE(stream->authenticateWithPassword("pw"));
    ASSERT_TRUE(runUntil([&] { return recorder->has("authenticate"); }, 10));
    EXPECT_EQ(stream->resumeToken(), "tok&'1");
    stream->sendElement(message("one"));
    ASSERT_TRUE(runUntil([&] { return recorder->messagesWithBody("ping") == 1; }, 10));
    stream->sendElement(message("two"));
    // The first script returns after reading "two", and its connection closes without an end tag
    // for the stream, hence the error expected next.
    ASSERT_TRUE(runUntil([&] { return recorder->has("disconnect"); }, 10));
    EXPECT_TRUE(recorder->disconnectError());
    EXPECT_EQ(stream->resumeToken(), "tok&'1");  // it had both read and written: kept

    ASSERT_TRUE(stream->connectWithTimeout(10));  // the reconnection keeps the JID
    ASSERT_TRUE(runUntil([&] { return recorder->count("authenticate") == 2; }, 10));
    EXPECT_EQ(recorder->count("connect"), 1);  // no negotiation, no connection report
    EXPECT_TRUE(stream->isResumed());
    EXPECT_TRUE(stream->isSecure());
    EXPECT_EQ(stream->resumeToken(), "tok2");
    EXPECT_EQ(stream->myJID()->full(), "alice@x.test/r");
    stream->sendElement(message("three"));
    // Waits for the second script to end, because only then has it stored what it read.
    ASSERT_TRUE(runUntil([&] { return peer.finished() == 2; }, 10));

    std::lock_guard<std::mutex> lock(mutex);
    // One header in clear, one inside TLS and one after the login.
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_NE(headers[0].find("resume_token=''"), std::string::npos) << headers[0];  // in clear
    EXPECT_NE(headers[1].find("resume_token=''"), std::string::npos) << headers[1];  // none held yet
    ASSERT_EQ(secondConnection.size(), 3u);
    // The client holds a token by now, yet the header sent before TLS must still show an empty
    // one.
    EXPECT_NE(secondConnection[0].find("resume_token=''"), std::string::npos) << secondConnection[0];
    EXPECT_NE(secondConnection[1].find("resume_token='tok&amp;&apos;1'"), std::string::npos) << secondConnection[1];
    EXPECT_EQ(secondConnection[2].find("<auth"), std::string::npos);
    EXPECT_NE(secondConnection[2].find("three"), std::string::npos);
}
