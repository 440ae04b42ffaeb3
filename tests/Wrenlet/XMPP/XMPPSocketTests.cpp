#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTest.h"
#include "RunLoopPump.h"
#include "Wrenlet/XMPP/XMPPSocket.h"

namespace {

// A loopback peer that accepts one connection and keeps what it reads until
// the connection closes.
class XMPPSocketPeer {
public:
    XMPPSocketPeer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        ::listen(listener_, 1);
        thread_ = std::thread([this] {
            const int connection = ::accept(listener_, nullptr, nullptr);
            char buffer[4096];
            for (;;) {
                const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(mutex_);
                received_.append(buffer, static_cast<std::size_t>(n));
            }
            ::close(connection);
            closed_ = true;
        });
    }
    ~XMPPSocketPeer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    uint16_t port() const { return port_; }
    bool closed() const { return closed_; }
    std::string received() {
        std::lock_guard<std::mutex> lock(mutex_);
        return received_;
    }

private:
    int listener_ = -1;
    uint16_t port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::string received_;
    std::atomic<bool> closed_{false};
};

class XMPPSocketThreads : public PlatformTest {};

}  // namespace

// Writes from several threads, taken together or one by one as the I/O
// thread gets to them: every writer's bytes reach the peer in its order, each
// write's tag is reported once, after the bytes written before it, and a
// close asked for after the writes comes after all of them.
TEST_F(XMPPSocketThreads, WritesFromSeveralThreadsLeaveInOrderAndReportEachTagOnce) {
    XMPPSocketPeer peer;
    std::mutex mutex;
    std::vector<long> tags;
    std::atomic<bool> connected{false};
    std::atomic<bool> disconnected{false};
    XMPPSocket::Callbacks callbacks;
    callbacks.onConnect = [&](const std::string&, uint16_t) { connected = true; };
    callbacks.onWrite = [&](long tag) {
        std::lock_guard<std::mutex> lock(mutex);
        tags.push_back(tag);
    };
    callbacks.onDisconnect = [&](NSErrorPtr) { disconnected = true; };
    auto socket = XMPPSocket::socketWithDelegateQueue(
        dispatch_queue_create("test.socket.reports", DISPATCH_QUEUE_SERIAL), std::move(callbacks));
    ASSERT_TRUE(socket->connectToHost("127.0.0.1", peer.port()));
    ASSERT_TRUE(runUntil([&] { return connected.load(); }, 10));

    constexpr int kWriters = 3;
    constexpr int kEach = 400;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            for (int i = 0; i < kEach; ++i) {
                socket->writeData("<w" + std::to_string(w) + " i='" + std::to_string(i) + "'/>", w * 10000 + i);
            }
        });
    }
    for (auto& writer : writers) writer.join();
    socket->disconnectAfterWriting();
    socket->writeData("<late/>", -1);  // after the close was asked for: never written

    ASSERT_TRUE(runUntil([&] { return peer.closed() && disconnected.load(); }, 20));
    const std::string bytes = peer.received();
    std::vector<int> next(kWriters, 0);
    std::size_t pieces = 0;
    for (std::size_t at = bytes.find('<'); at != std::string::npos; at = bytes.find('<', at + 1)) {
        ASSERT_EQ(bytes[at + 1], 'w') << bytes.substr(at, 20);
        const int w = bytes[at + 2] - '0';
        const int i = std::stoi(bytes.substr(bytes.find('\'', at) + 1));
        EXPECT_EQ(i, next[static_cast<std::size_t>(w)]++) << "writer " << w;
        ++pieces;
    }
    EXPECT_EQ(pieces, static_cast<std::size_t>(kWriters * kEach));

    ASSERT_TRUE(runUntil(
        [&] {
            std::lock_guard<std::mutex> lock(mutex);
            return tags.size() >= static_cast<std::size_t>(kWriters * kEach);
        },
        10));
    runUntilIdle();
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_EQ(tags.size(), static_cast<std::size_t>(kWriters * kEach));
    std::map<long, int> seen;
    std::vector<long> last(kWriters, -1);
    for (const long tag : tags) {
        ASSERT_GE(tag, 0) << "the write after the close was reported";
        ++seen[tag];
        const auto w = static_cast<std::size_t>(tag / 10000);
        EXPECT_LT(last[w], tag) << "tags of one writer out of order";
        last[w] = tag;
    }
    for (const auto& [tag, times] : seen) EXPECT_EQ(times, 1) << tag;
}
