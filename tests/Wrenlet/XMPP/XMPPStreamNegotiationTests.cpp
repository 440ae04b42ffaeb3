#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <thread>

#include "PlatformTest.h"
#include "ProsodyServer.h"
#include "Wrenlet/XMPP/XMPPSRVResolver.h"
#include "Wrenlet/XMPP/XMPPStream.h"
#include "XMPPTestSupport.h"

namespace {

// A plain-TCP server that answers the client's first stream header with a
// scripted reply and records everything the client sends.
class ScriptedStreamPeer {
public:
    explicit ScriptedStreamPeer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 1);
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            bool replied = false;
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                std::string snapshot;
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    received_.append(buffer, static_cast<std::size_t>(n));
                    snapshot = received_;
                }
                const auto header = snapshot.find("<stream:stream");
                if (!replied && header != std::string::npos && snapshot.find('>', header) != std::string::npos) {
                    replied = true;
                    ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
                }
            }
            ::close(client);
            closed_ = true;
        });
    }
    ~ScriptedStreamPeer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    uint16_t port() const { return port_; }
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }
    bool closed() const { return closed_; }

private:
    std::string reply_;
    int fd_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string received_;
    std::atomic<bool> closed_{false};
};

constexpr const char* kServerHeader =
    "<?xml version='1.0'?><stream:stream xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' "
    "from='x.test' id='s1' version='1.0'>";

class XMPPStreamNegotiation : public PlatformTest {
protected:
    std::shared_ptr<XMPPStream> makeStream(uint16_t port) {
        auto stream = XMPPStream::stream();
        stream->addDelegate(recorder_, dispatch_get_main_queue());
        stream->setMyJID(*XMPPJID::jidWithString("alice@x.test/r"));
        stream->setHostName("127.0.0.1");
        stream->setHostPort(port);
        return stream;
    }
    std::shared_ptr<XMPPStreamRecorder> recorder_ = std::make_shared<XMPPStreamRecorder>();
};

}  // namespace

TEST_F(XMPPStreamNegotiation, RefusesServersThatWouldKeepTheStreamInClear) {
    struct Case {
        const char* name;
        std::string reply;
        long code;
        const char* clientSends;  // what the client answers with before it closes
    };
    const std::vector<Case> cases = {
        {"no STARTTLS offered",
         std::string(kServerHeader) +
             "<stream:features><mechanisms xmlns='urn:ietf:params:xml:ns:xmpp-sasl'><mechanism>PLAIN</mechanism>"
             "</mechanisms></stream:features>",
         XMPPStreamTLSRequired, "<policy-violation"},
        {"a pre-1.0 server (legacy authentication)",
         "<?xml version='1.0'?><stream:stream xmlns='jabber:client' "
         "xmlns:stream='http://etherx.jabber.org/streams' from='x.test' id='s1'>",
         XMPPStreamNegotiationError, "<unsupported-version"},
        {"STARTTLS refused",
         std::string(kServerHeader) +
             "<stream:features><starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/></stream:features>"
             "<failure xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>",
         XMPPStreamTLSRequired, "<starttls"},
        {"a document type", "<?xml version='1.0'?><!DOCTYPE x [<!ENTITY a 'b'>]><stream:stream>",
         XMPPStreamNegotiationError, "<restricted-xml"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_ = std::make_shared<XMPPStreamRecorder>();
        ScriptedStreamPeer peer(c.reply);
        auto stream = makeStream(peer.port());
        ASSERT_TRUE(stream->connectWithTimeout(10));
        ASSERT_TRUE(runUntil([&] { return recorder_->has("disconnect"); }, 10));
        EXPECT_FALSE(recorder_->has("connect"));
        ASSERT_TRUE(recorder_->disconnectError());
        EXPECT_EQ(recorder_->disconnectError()->code(), c.code) << recorder_->disconnectError()->localizedDescription();
        ASSERT_TRUE(runUntil([&] { return peer.closed(); }, 10));
        const std::string sent = peer.received();
        // The first header is sent in clear, so it never carries a token.
        EXPECT_NE(sent.find("resume_token=''"), std::string::npos) << sent;
        EXPECT_NE(sent.find(c.clientSends), std::string::npos) << sent;
        EXPECT_EQ(sent.find("<auth"), std::string::npos) << sent;
    }
}

TEST_F(XMPPStreamNegotiation, RefusesToStartTwiceOrWithoutAJID) {
    auto stream = XMPPStream::stream();
    NSErrorPtr error;
    EXPECT_FALSE(stream->connectWithTimeout(5, &error));
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), XMPPStreamInvalidProperty);
    ScriptedStreamPeer peer(kServerHeader);
    auto connected = makeStream(peer.port());
    EXPECT_TRUE(runUntil([&] { return recorder_->count("jid-changed") == 1; }));
    connected->setMyJID(*XMPPJID::jidWithString("alice@x.test/r"));  // the same: no report
    ASSERT_TRUE(connected->connectWithTimeout(5));
    EXPECT_FALSE(connected->connectWithTimeout(5, &error));
    EXPECT_EQ(error->code(), XMPPStreamInvalidState);
    EXPECT_FALSE(connected->authenticateWithPassword("x", &error));
    EXPECT_EQ(error->code(), XMPPStreamInvalidState);
    connected->disconnect();
    ASSERT_TRUE(runUntil([&] { return recorder_->has("disconnect"); }, 10));
    EXPECT_FALSE(recorder_->disconnectError());  // asked for
}

TEST_F(XMPPStreamNegotiation, ConnectTimeOutCoversTheServerLookUp) {
    // A DNS server that never answers: the look-up outlasts the time-out.
    const int silent = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    XMPPSRVResolver::setNameserver("127.0.0.1:" + std::to_string(ntohs(address.sin_port)));
    auto stream = XMPPStream::stream();
    stream->addDelegate(recorder_, dispatch_get_main_queue());
    stream->setMyJID(*XMPPJID::jidWithString("alice@slow.test/r"));
    stream->setSRVLookupTimeout(2);
    ASSERT_TRUE(stream->connectWithTimeout(5));
    runUntilIdle();
    advance(5.1);
    ASSERT_TRUE(runUntil([&] { return recorder_->has("disconnect"); }, 10));
    EXPECT_TRUE(recorder_->has("timeout"));
    EXPECT_EQ(recorder_->disconnectError()->code(), XMPPStreamTimeout);
    EXPECT_TRUE(stream->isDisconnected());
    XMPPSRVResolver::setNameserver("");
    ::close(silent);
}
