/*
 * Tests SRV lookups against a real DNS server and checks which address a stream then connects to.
 * The fixture starts dnsmasq on a loopback port with the records a test asks for and points the
 * resolver at it. Small socket helpers play the hosts behind the records: one accepts and counts
 * connections, the other holds a port that refuses them. No XMPP is spoken, so an accepted TCP
 * connection is all the stream tests wait for before they disconnect.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <thread>

#include "PlatformTest.h"
#include "ProsodyServer.h"
#include "TestRequirements.h"
#include "Wrenlet/XMPP/XMPPSRVResolver.h"
#include "Wrenlet/XMPP/XMPPStream.h"
#include "XMPPTestSupport.h"

namespace {

// A TCP listener on 127.0.0.1 that counts the connections it accepts.
class SRVTestListener {
public:
    // Port 0 lets the system choose. If the port can't be bound or listened on, the object stays
    // without socket and thread and listening() is false, so a test must ask before it relies on
    // the listener.
    explicit SRVTestListener(uint16_t port = 0) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        // Lets the fixed port 5222 be bound again while closed connections from an earlier run are
        // still waiting to expire.
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd_, 8) != 0) {
            ::close(fd_);
            fd_ = -1;
            return;
        }
        socklen_t length = sizeof address;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] {
            for (;;) {
                const int client = ::accept(fd_, nullptr, nullptr);
                if (client < 0) return;
                ++accepted_;
                // The sockets are kept open so that the stream stays connected to a silent server.
                // Only the thread touches this vector until it has been joined, so it needs no
                // lock, unlike the counter, which the test reads meanwhile.
                clients_.push_back(client);
            }
        });
    }
    ~SRVTestListener() {
        if (fd_ >= 0) {
            ::shutdown(fd_, SHUT_RDWR);
            ::close(fd_);
        }
        // After a failed bind no thread was started, and joining it would throw. The accepted
        // sockets are closed only after the join, when no more can be added.
        if (thread_.joinable()) thread_.join();
        for (int c : clients_) ::close(c);
    }
    bool listening() const { return fd_ >= 0; }
    uint16_t port() const { return port_; }
    int accepted() const { return accepted_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
    std::atomic<int> accepted_{0};
    std::vector<int> clients_;
    std::thread thread_;
};

// A loopback TCP port that refuses connections for as long as this object
// lives: the socket is bound but never listens, so no other test's peer can
// take the port in the meantime.
class SRVRefusingPort {
public:
    // The port stays 0 if any step fails, and a test has to check for that before it uses the port
    // in a record.
    SRVRefusingPort() {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            port_ = ntohs(address.sin_port);
        }
    }
    ~SRVRefusingPort() {
        if (fd_ >= 0) ::close(fd_);
    }
    uint16_t port() const { return port_; }

private:
    int fd_ = -1;
    uint16_t port_ = 0;
};

// A loopback port free for both TCP and UDP when it is picked (dnsmasq
// serves on both).
uint16_t srvTestFreeDNSPort() {
    for (int attempt = 0; attempt < 20; ++attempt) {
        const uint16_t port = ProsodyServerFreePort();
        const int udp = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const bool free = ::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(udp);
        if (free) return port;
    }
    return ProsodyServerFreePort();
}

class XMPPSRV : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        dnsmasqPath_ = requireTool("dnsmasq");
    }
    void TearDown() override {
        TestPeerStop(dnsmasq_);
        // The nameserver is a setting of the resolver as a whole and not of this fixture, so it
        // has to be put back or later tests would ask a server that has stopped.
        XMPPSRVResolver::setNameserver("");
        PlatformTest::TearDown();
    }

    // Starts dnsmasq on a free loopback port serving only the given SRV records.
    // The port is only free when it was picked: another test's peer may take
    // it first, and dnsmasq then exits; that gets a new port. A loaded
    // machine may take a while to bring dnsmasq up, hence the long wait.
    // What went wrong is kept in dnsProblem() with dnsmasq's own log.
    bool startDNS(const std::vector<std::string>& srvHosts) {
        const auto logFile = sandboxRoot() / "dnsmasq.log";
        // An empty configuration of its own: nothing outside the sandbox is read.
        const auto configFile = sandboxRoot() / "dnsmasq.conf";
        std::ofstream(configFile).close();
        for (int attempt = 0; attempt < 4; ++attempt) {
            const uint16_t port = srvTestFreeDNSPort();
            std::vector<std::string> arguments = {dnsmasqPath_.value_or("dnsmasq").string(),
                                                  "--keep-in-foreground",
                                                  "--conf-file=" + configFile.string(),
                                                  "--port=" + std::to_string(port),
                                                  "--listen-address=127.0.0.1",
                                                  "--bind-interfaces",
                                                  "--no-resolv",
                                                  "--no-hosts",
                                                  "--pid-file",
                                                  "--log-facility=-"};
            for (const auto& host : srvHosts) arguments.push_back("--srv-host=" + host);
            dnsmasq_ = TestPeerSpawn(arguments, logFile);
            // A failed start uses up one of the four attempts; the reason is noted before anything
            // can change errno.
            if (dnsmasq_ < 0) {
                dnsProblem_ += "could not start dnsmasq: " + std::string(std::strerror(errno)) + "\n";
                continue;
            }
            XMPPSRVResolver::setNameserver("127.0.0.1:" + std::to_string(port));
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            std::string lastError;
            int status = 0;
            bool exited = false;
            while (!exited && std::chrono::steady_clock::now() < deadline) {
                // A lookup that returns records proves that the server is up and has read them,
                // which the mere existence of the process would not. Returning here leaves the
                // process running for TearDown to stop.
                const auto result = XMPPSRVResolver::lookup("_xmpp-client._tcp.srv.test", 1);
                if (!result.records.empty()) return true;
                lastError = result.error;
                // With WNOHANG the call returns 0 while the process runs and its id once it has
                // ended. That also reaps the process, so it must not be stopped again below.
                exited = waitpid(dnsmasq_, &status, WNOHANG) == dnsmasq_;
                if (!exited) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            dnsProblem_ += "port " + std::to_string(port) + ": ";
            if (exited) {
                dnsProblem_ += "dnsmasq exited with status " + std::to_string(status) + "\n";
            } else {
                dnsProblem_ += "no records after 30 s (" + lastError + ")\n";
                TestPeerStop(dnsmasq_);
            }
            // Forgets the ended process, so that TearDown doesn't act on an id that is no longer
            // ours.
            dnsmasq_ = -1;
        }
        // Read only after the last attempt has failed, when no server is running that could still
        // add to the log.
        std::ifstream log(logFile);
        dnsProblem_ += std::string(std::istreambuf_iterator<char>(log), {});
        return false;
    }
    const std::string& dnsProblem() const { return dnsProblem_; }

    std::optional<std::filesystem::path> dnsmasqPath_;
    pid_t dnsmasq_ = -1;
    std::string dnsProblem_;
};

}  // namespace

TEST_F(XMPPSRV, LookupOrdersByPriorityAndWeight) {
    // The fields after the name are target, port, priority and weight. Port 1002 has the lowest
    // priority value and must come first, 1003 the highest and must come last; 1000 and 1001 share
    // a priority and compete by weight for the second place.
    const bool serving =
        startDNS({"_xmpp-client._tcp.srv.test,localhost,1000,10,90", "_xmpp-client._tcp.srv.test,localhost,1001,10,10",
                  "_xmpp-client._tcp.srv.test,localhost,1002,5,0", "_xmpp-client._tcp.srv.test,localhost,1003,20,50"});
    if (!requireCapability(serving, "dnsmasq could not serve on loopback here: " + dnsProblem())) {
        return;
    }
    std::map<uint16_t, int> second;
    // The order of the two middle records is drawn anew for each lookup. With weights 90 and 10,
    // about 180 of the 200 lookups should put port 1000 second, so simply asking for more than
    // port 1001 gets leaves ample room for chance.
    for (int i = 0; i < 200; ++i) {
        const auto result = XMPPSRVResolver::lookup("_xmpp-client._tcp.srv.test", 5);
        ASSERT_EQ(result.records.size(), 4u) << result.error;
        EXPECT_EQ(result.records[0].port, 1002);
        EXPECT_EQ(result.records[3].port, 1003);
        EXPECT_EQ(result.records[0].target, "localhost");
        ++second[result.records[1].port];
    }
    EXPECT_GT(second[1000], second[1001]);  // 90 against 10
    // A name the server has no records for must give an empty list, which is how a caller
    // recognises that there is nothing to use.
    EXPECT_TRUE(XMPPSRVResolver::lookup("_xmpp-client._tcp.none.test", 2).records.empty());
}

TEST_F(XMPPSRV, StreamTriesTheNextRecordAfterARefusedPort) {
    SRVTestListener listener;
    ASSERT_TRUE(listener.listening());
    // Lives until the end of the test, so that the port keeps refusing while the stream tries it.
    const SRVRefusingPort refused;
    ASSERT_NE(refused.port(), 0);
    // The refusing port has priority 10 and the listener 20, so a correct stream reaches the
    // listener only after the first attempt has failed.
    ASSERT_TRUE(startDNS({"_xmpp-client._tcp.srv.test,localhost," + std::to_string(refused.port()) + ",10,0",
                          "_xmpp-client._tcp.srv.test,localhost," + std::to_string(listener.port()) + ",20,0"}))
        << dnsProblem();
    auto stream = XMPPStream::stream();
    auto recorder = std::make_shared<XMPPStreamRecorder>();
    stream->addDelegate(recorder, dispatch_get_main_queue());
    stream->setMyJID(*XMPPJID::jidWithString("alice@srv.test/r"));
    ASSERT_TRUE(stream->connectWithTimeout(20));
    EXPECT_TRUE(runUntil([&] { return listener.accepted() == 1; }, 20));
    // The listener never answers the stream header, so the stream can't get any further by itself.
    // Disconnecting in this state must still be reported to the delegate.
    stream->disconnect();
    EXPECT_TRUE(runUntil([&] { return recorder->has("disconnect"); }, 10));
}

TEST_F(XMPPSRV, StreamFallsBackToPort5222WithoutRecords) {
    // The fallback port is fixed, so this test can't pick a free one and is skipped when another
    // program holds it.
    SRVTestListener listener(5222);
    if (!listener.listening()) GTEST_SKIP() << "port 5222 is in use on this machine";
    // The record is there only for the readiness probe in startDNS. It belongs to srv.test and its
    // port 1000 must play no part when the stream looks up localhost.
    ASSERT_TRUE(startDNS({"_xmpp-client._tcp.srv.test,localhost,1000,10,0"})) << dnsProblem();
    auto stream = XMPPStream::stream();
    auto recorder = std::make_shared<XMPPStreamRecorder>();
    stream->addDelegate(recorder, dispatch_get_main_queue());
    // "localhost" has no SRV records on this DNS server: the domain itself on 5222.
    stream->setMyJID(*XMPPJID::jidWithString("alice@localhost/r"));
    ASSERT_TRUE(stream->connectWithTimeout(20));
    EXPECT_TRUE(runUntil([&] { return listener.accepted() == 1; }, 20));
    stream->disconnect();
    EXPECT_TRUE(runUntil([&] { return recorder->has("disconnect"); }, 10));
}
