// The XMPP stream's throughput against a raw TLS socket to the same prosody on
// loopback: alice sends a batch of chat messages to bob, both logged in over
// STARTTLS; a batch is timed from the first send until bob has every message.
//
// The stream pair goes through the whole layer: elements built and serialised,
// the socket's write and read queues over TLS, the push parser, the stanza
// hooks and a delegate call per message on a serial queue. The raw pair logs
// in by hand (STARTTLS, SASL PLAIN, bind) over an OpenSSL connection, writes
// the same stanza bytes (one write each, or the whole batch in one write) and
// only counts the message ends it reads: what the server and the TLS link give
// without our stream in between.
// Counters: messages and body bytes per second; the stream's figure divided by
// the raw one is the ratio reported in docs/wrenlet-xmpp.md. "cpu_ms" is this
// process's CPU time (user and system, every thread: both clients, the
// stream's queues and I/O thread; prosody runs in its own process) per batch:
// the wall time is the server's, the CPU time the client side's.
//
// Needs prosody and the openssl tool (scripts/setup); skipped without them.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "BenchProcessCPU.h"
#include "BenchSandbox.h"
#include "BenchSmoke.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData+Base64.h"
#include "ProsodyServer.h"
#include "TestRequirements.h"
#include "Wrenlet/XMPP/XMPPElement.h"
#include "Wrenlet/XMPP/XMPPJID.h"
#include "Wrenlet/XMPP/XMPPStream.h"

namespace {

constexpr int kBatch = 1000;
constexpr std::size_t kBodySize = 200;
const std::string kDomain = "chat.test";

ProsodyServer* prosody() {
    static ProsodyServer* server = []() -> ProsodyServer* {
        for (const char* tool : {"prosody", "prosodyctl", "openssl"}) {
            if (!findTool(tool)) {
                std::fprintf(stderr, "%s is not installed: no prosody figures\n", tool);
                return nullptr;
            }
        }
        auto* s = new ProsodyServer(benchSandbox().root / "prosody", kDomain);
        if (!s->start() || !s->registerAccount("alice", "alice-secret") || !s->registerAccount("bob", "bob-secret")) {
            std::fprintf(stderr, "prosody did not start:\n%s\n", s->log().c_str());
            return nullptr;
        }
        return s;
    }();
    return server;
}

std::string body() {
    std::string text(kBodySize, 'x');
    for (std::size_t i = 0; i < text.size(); ++i) text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// Counts up to a wanted number; one waiter at a time, woken only when it is reached.
class Counter {
public:
    void add(long n = 1) {
        std::lock_guard<std::mutex> lock(mutex_);
        count_ += n;
        if (count_ >= wanted_) changed_.notify_all();
    }
    // False after 60 s without reaching the count.
    bool waitFor(long count) {
        std::unique_lock<std::mutex> lock(mutex_);
        wanted_ = count;
        const bool reached = changed_.wait_for(lock, std::chrono::seconds(60), [&] { return count_ >= count; });
        count_ -= std::min(count_, count);
        wanted_ = 1;
        return reached;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    long count_ = 0;
    long wanted_ = 1;
};

// ---- The stream pair.

class StreamCounter : public XMPPStreamDelegate {
public:
    void xmppStreamDidConnect(XMPPStream&) override { connected.add(); }
    void xmppStreamDidAuthenticate(XMPPStream&) override { authenticated.add(); }
    void xmppStreamDidReceiveMessage(XMPPStream&, XMPPElement::Ptr) override { messages.add(); }
    Counter connected, authenticated, messages;
};

struct StreamClient {
    std::shared_ptr<XMPPStream> stream = XMPPStream::stream();
    std::shared_ptr<StreamCounter> counter = std::make_shared<StreamCounter>();
    dispatch_queue_t delegateQueue = dispatch_queue_create("bench.xmpp.delegate", DISPATCH_QUEUE_SERIAL);

    bool logIn(const std::string& jid, const std::string& password) {
        stream->setMyJID(*XMPPJID::jidWithString(jid));
        stream->setHostName("127.0.0.1");
        stream->setHostPort(prosody()->port());
        stream->setTLSExtraCAFile(prosody()->certificateFile());
        stream->setKeepAliveInterval(0);
        stream->addDelegate(counter, delegateQueue);
        NSErrorPtr error;
        if (!stream->connectWithTimeout(10, &error) || !counter->connected.waitFor(1)) return false;
        if (!stream->authenticateWithPassword(password, &error)) return false;
        return counter->authenticated.waitFor(1);
    }
};

void BM_XMPPStreamMessages(benchmark::State& state) {
    if (!prosody()) {
        state.SkipWithError("prosody is not available");
        return;
    }
    StreamClient alice, bob;
    if (!alice.logIn("alice@chat.test/phone", "alice-secret") || !bob.logIn("bob@chat.test/desk", "bob-secret")) {
        state.SkipWithError("the streams did not log in");
        return;
    }
    const std::string text = body();
    long id = 0;
    const double cpu = benchProcessCPUSeconds();
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) {
            auto message = XMPPElement::elementWithName("message");
            message->addAttribute("to", "bob@chat.test/desk");
            message->addAttribute("type", "chat");
            std::string messageID = "m";
            messageID += std::to_string(++id);
            message->addAttribute("id", messageID);
            message->addChild(XMPPElement::elementWithName("body", "", text));
            alice.stream->sendElement(message);
        }
        if (!bob.counter->messages.waitFor(kBatch)) {
            state.SkipWithError("messages were lost");
            break;
        }
    }
    benchReportProcessCPU(state, benchProcessCPUSeconds() - cpu);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetBytesProcessed(state.iterations() * kBatch * static_cast<long>(kBodySize));
    alice.stream->disconnect();
    bob.stream->disconnect();
    // Let both streams close on their queues before they are freed.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
}
BENCHMARK(BM_XMPPStreamMessages)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(benchMinTime(3));

// ---- The raw pair: an OpenSSL connection driven by hand.

class RawClient {
public:
    ~RawClient() {
        if (ssl_) SSL_free(ssl_);
        if (ctx_) SSL_CTX_free(ctx_);
        if (fd_ >= 0) close(fd_);
    }

    bool logIn(const std::string& user, const std::string& password, const std::string& resource) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(prosody()->port());
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return false;
        if (!plainWrite(header()) || !plainReadUntil("</stream:features>")) return false;
        if (!plainWrite("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>") || !plainReadUntil("<proceed"))
            return false;
        ctx_ = SSL_CTX_new(TLS_client_method());
        SSL_CTX_set_verify(ctx_, SSL_VERIFY_PEER, nullptr);
        if (SSL_CTX_load_verify_locations(ctx_, prosody()->certificateFile().c_str(), nullptr) != 1) return false;
        ssl_ = SSL_new(ctx_);
        SSL_set_tlsext_host_name(ssl_, kDomain.c_str());
        SSL_set1_host(ssl_, kDomain.c_str());
        SSL_set_fd(ssl_, fd_);
        if (SSL_connect(ssl_) != 1) return false;
        buffer_.clear();
        if (!write(header()) || !readUntil("</stream:features>")) return false;
        const std::string credentials = std::string(1, '\0') + user + std::string(1, '\0') + password;
        const std::string encoded = base64EncodedString(NSData(credentials.begin(), credentials.end()));
        if (!write("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>" + encoded + "</auth>") ||
            !readUntil("<success"))
            return false;
        buffer_.clear();
        if (!write(header()) || !readUntil("</stream:features>")) return false;
        if (!write("<iq type='set' id='bind1'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'><resource>" + resource +
                   "</resource></bind></iq>") ||
            !readUntil("</iq>"))
            return false;
        buffer_.clear();
        return true;
    }

    bool write(const std::string& bytes) {
        return SSL_write(ssl_, bytes.data(), static_cast<int>(bytes.size())) == static_cast<int>(bytes.size());
    }
    // Reads until `count` more "</message>" ends arrived (an end may straddle two reads).
    bool countMessages(long count) {
        static const std::string end = "</message>";
        char chunk[16384];
        while (count > 0) {
            const int n = SSL_read(ssl_, chunk, sizeof chunk);
            if (n <= 0) return false;
            tail_.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t at = tail_.find(end); at != std::string::npos; at = tail_.find(end, at + end.size())) {
                --count;
            }
            tail_.erase(0, tail_.size() > end.size() ? tail_.size() - end.size() + 1 : 0);
        }
        return true;
    }

private:
    static std::string header() {
        return "<?xml version='1.0'?><stream:stream to='" + kDomain +
               "' xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>";
    }
    bool plainWrite(const std::string& bytes) {
        return send(fd_, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    }
    bool plainReadUntil(const std::string& marker) {
        char chunk[4096];
        while (buffer_.find(marker) == std::string::npos) {
            const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        // Nothing after <proceed/> comes before the handshake: the rest of the tag is read here.
        if (marker == "<proceed") {
            while (buffer_.find("/>", buffer_.find(marker)) == std::string::npos) {
                const ssize_t n = recv(fd_, chunk, sizeof chunk, 0);
                if (n <= 0) return false;
                buffer_.append(chunk, static_cast<std::size_t>(n));
            }
        }
        return true;
    }
    bool readUntil(const std::string& marker) {
        char chunk[4096];
        while (buffer_.find(marker) == std::string::npos) {
            const int n = SSL_read(ssl_, chunk, sizeof chunk);
            if (n <= 0) return false;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        return true;
    }

    int fd_ = -1;
    SSL_CTX* ctx_ = nullptr;
    SSL* ssl_ = nullptr;
    std::string buffer_;
    std::string tail_;
};

// state.range(0): 1 writes each stanza on its own (as the stream is asked to),
// 0 writes the whole batch at once (the most the link takes: TLS records full).
void BM_RawTLSMessages(benchmark::State& state) {
    if (!prosody()) {
        state.SkipWithError("prosody is not available");
        return;
    }
    RawClient alice, bob;
    if (!alice.logIn("alice", "alice-secret", "raw-phone") || !bob.logIn("bob", "bob-secret", "raw-desk")) {
        state.SkipWithError("the raw clients did not log in");
        return;
    }
    const bool writeEach = state.range(0) != 0;
    const std::string text = body();
    long id = 0;
    const double cpu = benchProcessCPUSeconds();
    for (auto _ : state) {
        bool received = false;
        std::thread reader([&] { received = bob.countMessages(kBatch); });
        std::string batch;
        for (int i = 0; i < kBatch; ++i) {
            batch += "<message to='bob@chat.test/raw-desk' type='chat' id='m" + std::to_string(++id) + "'><body>" +
                     text + "</body></message>";
            if (writeEach) {
                alice.write(batch);
                batch.clear();
            }
        }
        if (!batch.empty()) alice.write(batch);
        reader.join();
        if (!received) {
            state.SkipWithError("messages were lost");
            break;
        }
    }
    benchReportProcessCPU(state, benchProcessCPUSeconds() - cpu);
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.SetBytesProcessed(state.iterations() * kBatch * static_cast<long>(kBodySize));
}
BENCHMARK(BM_RawTLSMessages)
    ->ArgName("write_each")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(benchMinTime(3));

}  // namespace
