#include "Wrenlet/XMPP/XMPPSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Platform/Foundation/PlatformActivity.h"

namespace {

NSErrorPtr xmppSocketError(long code, const std::string& text) {
    return NSError::errorWithDomain(XMPPSocketErrorDomain, code, Json{{NSLocalizedDescriptionKey, text}});
}

std::string xmppSocketOpenSSLError(const char* what) {
    std::string text = what;
    while (const unsigned long code = ERR_get_error()) {
        char buffer[256];
        ERR_error_string_n(code, buffer, sizeof buffer);
        text += std::string(": ") + buffer;
    }
    return text;
}

// The one epoll thread. Tasks run on it in order; descriptors report readiness
// to their handler. It lives for the whole process once started.
class XMPPIOThread {
public:
    static XMPPIOThread& shared() {
        static XMPPIOThread* thread = [] {
            auto* made = new XMPPIOThread();  // never destroyed: sockets may outlive statics
            made_.store(made);
            return made;
        }();
        return *thread;
    }
    // The thread once made, else null (a look that does not start it).
    static XMPPIOThread* made() { return made_.load(); }

    void post(std::function<void()> task) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tasks_.push_back(std::move(task));
        }
        const uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    }

    // On the I/O thread only.
    void watch(int fd, uint32_t events, std::function<void(uint32_t)> handler) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        if (handlers_.count(fd)) {
            epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
        } else {
            epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
            std::lock_guard<std::mutex> lock(mutex_);
            watched_.push_back(fd);
        }
        handlers_[fd] = std::move(handler);
    }
    void modify(int fd, uint32_t events) {
        epoll_event event{};
        event.events = events;
        event.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event);
    }
    void unwatch(int fd) {
        epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
        handlers_.erase(fd);
        std::lock_guard<std::mutex> lock(mutex_);
        watched_.erase(std::remove(watched_.begin(), watched_.end(), fd), watched_.end());
    }
    bool isCurrent() const { return std::this_thread::get_id() == id_; }

    // Any thread: tasks wait, a round of events is being handled, or bytes
    // wait in a watched descriptor for the thread to read them. What a round
    // hands on goes to the delegate queues before it ends.
    bool busy() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!tasks_.empty() || handling_) return true;
        for (const int fd : watched_) {
            int unread = 0;
            if (::ioctl(fd, FIONREAD, &unread) == 0 && unread > 0) return true;
        }
        return false;
    }

private:
    XMPPIOThread() {
        epoll_ = epoll_create1(EPOLL_CLOEXEC);
        wake_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = wake_;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
        std::thread thread([this] { run(); });
        id_ = thread.get_id();
        thread.detach();
    }

    void run() {
        std::vector<epoll_event> events(64);
        for (;;) {
            const int n = epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), -1);
            if (n < 0 && errno != EINTR) continue;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                handling_ = true;
            }
            for (int i = 0; i < n; ++i) {
                const int fd = events[i].data.fd;
                if (fd == wake_) {
                    uint64_t count;
                    [[maybe_unused]] const auto got = ::read(wake_, &count, sizeof count);
                    continue;
                }
                auto it = handlers_.find(fd);
                if (it == handlers_.end()) continue;
                auto handler = it->second;  // the handler may unwatch itself
                handler(events[i].events);
            }
            std::deque<std::function<void()>> tasks;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                tasks.swap(tasks_);
            }
            for (auto& task : tasks) task();
            tasks.clear();
            {
                std::lock_guard<std::mutex> lock(mutex_);
                handling_ = false;
            }
            PlatformActivity::note();
        }
    }

    static inline std::atomic<XMPPIOThread*> made_{nullptr};
    int epoll_ = -1;
    int wake_ = -1;
    std::thread::id id_;
    std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
    std::vector<int> watched_;  // under mutex_
    bool handling_ = false;     // under mutex_
    std::unordered_map<int, std::function<void(uint32_t)>> handlers_;
};

}  // namespace

// Everything below runs on the I/O thread, except the atomics read by the
// public getters and the delegate reports dispatched to the delegate queue.
struct XMPPSocket::Impl : std::enable_shared_from_this<XMPPSocket::Impl> {
    enum class State { idle, connecting, connected, closed };

    std::weak_ptr<XMPPSocket> owner;
    dispatch_queue_t delegateQueue;
    Callbacks callbacks;
    State state = State::idle;
    std::atomic<bool> connected{false};
    std::atomic<bool> secure{false};
    int fd = -1;
    std::string host;
    uint16_t port = 0;
    std::vector<sockaddr_storage> addresses;
    std::vector<socklen_t> addressLengths;
    std::size_t nextAddress = 0;
    int lastConnectErrno = 0;

    // Plain bytes waiting for the socket (already encrypted when TLS is on),
    // with the tags to report once the bytes up to each mark have left.
    std::string out;
    std::size_t outSent = 0;
    std::deque<std::pair<std::size_t, long>> tagMarks;  // (end offset in the total stream, tag)
    std::size_t totalSent = 0;
    std::atomic<bool> started{false};
    bool closeAfterWriting = false;

    // TLS through memory BIOs: the network bytes go in and out here.
    SSL_CTX* tlsContext = nullptr;
    SSL* tls = nullptr;
    BIO* networkIn = nullptr;   // what the socket read, for OpenSSL
    BIO* networkOut = nullptr;  // what OpenSSL wants sent
    bool handshaking = false;
    std::string pendingPlain;  // written during the handshake
    std::deque<std::pair<std::size_t, long>> pendingTags;

    ~Impl() {
        if (tls) SSL_free(tls);  // frees both BIOs
        if (tlsContext) SSL_CTX_free(tlsContext);
        if (fd >= 0) ::close(fd);
    }

    // Reports wait here for the delegate queue, in the order the I/O thread
    // saw the events; one block on that queue runs all that came before it
    // started, and reads that follow one another without anything between
    // them are handed over as one (a byte stream: the same bytes in order).
    struct Report {
        std::function<void(XMPPSocket&)> call;  // none for a read
        std::string data;                       // a read's bytes
    };
    std::mutex reportsMutex;
    std::vector<Report> reports;
    bool reportsPosted = false;

    void report(std::function<void(XMPPSocket&)> call) { queueReport(Report{std::move(call), {}}); }

    void queueReport(Report next) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(reportsMutex);
            if (!next.call && !reports.empty() && !reports.back().call) {
                reports.back().data += next.data;
            } else {
                reports.push_back(std::move(next));
            }
            if (!reportsPosted) post = reportsPosted = true;
        }
        if (!post) return;
        dispatch_async(delegateQueue, [weakOwner = owner, self = shared_from_this()] {
            std::vector<Report> batch;
            {
                std::lock_guard<std::mutex> lock(self->reportsMutex);
                batch.swap(self->reports);
                self->reportsPosted = false;
            }
            for (auto& entry : batch) {
                // Each report holds the socket only while it runs.
                auto strong = weakOwner.lock();
                if (!strong) return;
                if (entry.call) {
                    entry.call(*strong);
                } else if (self->onReadCallback) {
                    self->onReadCallback(std::move(entry.data));
                }
            }
        });
    }

    void fail(NSErrorPtr error) {
        if (state == State::closed) return;
        state = State::closed;
        connected = false;
        if (fd >= 0) {
            XMPPIOThread::shared().unwatch(fd);
            ::shutdown(fd, SHUT_RDWR);
            ::close(fd);
            fd = -1;
        }
        out.clear();
        tagMarks.clear();
        pendingTags.clear();
        auto callback = callbacks.onDisconnect;
        if (callback) {
            report([callback, error](XMPPSocket&) { callback(error); });
        }
    }

    void startConnect() {
        state = State::connecting;
        while (nextAddress < addresses.size()) {
            const auto& address = addresses[nextAddress];
            const socklen_t length = addressLengths[nextAddress];
            ++nextAddress;
            const int s = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            if (s < 0) {
                lastConnectErrno = errno;
                continue;
            }
            const int r = ::connect(s, reinterpret_cast<const sockaddr*>(&address), length);
            if (r < 0 && errno != EINPROGRESS) {
                lastConnectErrno = errno;
                ::close(s);
                continue;
            }
            fd = s;
            auto self = shared_from_this();
            interest = EPOLLOUT;
            XMPPIOThread::shared().watch(fd, EPOLLOUT, [self](uint32_t events) { self->onEvents(events); });
            return;
        }
        fail(xmppSocketError(XMPPSocketConnectError,
                             "cannot connect to " + host + ":" + std::to_string(port) + ": " +
                                 std::strerror(lastConnectErrno ? lastConnectErrno : ECONNREFUSED)));
    }

    void connectFinished() {
        int error = 0;
        socklen_t length = sizeof error;
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
        if (error != 0) {
            lastConnectErrno = error;
            XMPPIOThread::shared().unwatch(fd);
            ::close(fd);
            fd = -1;
            startConnect();
            return;
        }
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
        state = State::connected;
        connected = true;
        updateInterest();
        auto callback = callbacks.onConnect;
        if (callback) {
            report([callback, h = host, p = port](XMPPSocket&) { callback(h, p); });
        }
    }

    // The events the descriptor is watched for, changed only when they do
    // (most flushes leave them as they are: one system call saved each).
    uint32_t interest = 0;
    void updateInterest() {
        if (fd < 0 || state != State::connected) return;
        const uint32_t wanted = EPOLLIN | EPOLLRDHUP | (outSent < out.size() ? EPOLLOUT : 0u);
        if (wanted == interest) return;
        interest = wanted;
        XMPPIOThread::shared().modify(fd, wanted);
    }

    void onEvents(uint32_t events) {
        auto keep = shared_from_this();
        if (state == State::connecting) {
            if (events & (EPOLLOUT | EPOLLERR | EPOLLHUP)) connectFinished();
            return;
        }
        if (state != State::connected) return;
        if (events & (EPOLLIN | EPOLLRDHUP | EPOLLHUP | EPOLLERR)) readAvailable();
        if (state == State::connected && (events & EPOLLOUT)) flush();
    }

    void readAvailable() {
        char buffer[16384];
        for (;;) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n > 0) {
                received(std::string_view(buffer, static_cast<std::size_t>(n)));
                if (state != State::connected) return;
                continue;
            }
            if (n == 0) {
                fail(xmppSocketError(XMPPSocketClosedError, "the server closed the connection"));
                return;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK) return;
            if (errno == EINTR) continue;
            fail(xmppSocketError(XMPPSocketIOError, std::string("read failed: ") + std::strerror(errno)));
            return;
        }
    }

    // The read callback as the delivery sees it (the I/O thread may clear
    // `callbacks` when the owner goes; reads already taken still arrive).
    std::function<void(std::string)> onReadCallback;

    void deliver(std::string data) {
        if (data.empty() || !callbacks.onRead) return;
        queueReport(Report{nullptr, std::move(data)});
    }

    void received(std::string_view data) {
        if (!tls) {
            deliver(std::string(data));
            return;
        }
        BIO_write(networkIn, data.data(), static_cast<int>(data.size()));
        if (handshaking) {
            continueHandshake();
            if (handshaking || state != State::connected) return;
        }
        std::string plain;
        char buffer[16384];
        for (;;) {
            const int n = SSL_read(tls, buffer, sizeof buffer);
            if (n > 0) {
                plain.append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            const int code = SSL_get_error(tls, n);
            if (code == SSL_ERROR_WANT_READ) break;
            if (code == SSL_ERROR_ZERO_RETURN) {
                deliver(std::move(plain));
                fail(xmppSocketError(XMPPSocketClosedError, "the server closed the TLS connection"));
                return;
            }
            deliver(std::move(plain));
            fail(xmppSocketError(XMPPSocketTLSError, xmppSocketOpenSSLError("TLS read failed")));
            return;
        }
        deliver(std::move(plain));
        drainTLS();
    }

    // Moves what OpenSSL produced to the socket's queue.
    void drainTLS() {
        char buffer[16384];
        int n;
        while ((n = BIO_read(networkOut, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
        flush();
    }

    void queuePlain(std::string_view data, long tag) {
        const std::vector<long> tags{tag};
        queuePlain(data, tags);
    }
    // Writes that came together: their bytes in one piece (one TLS record
    // per 16 KB rather than one per write, one send), each tag due once every
    // byte queued so far has left.
    void queuePlain(std::string_view data, const std::vector<long>& tags) {
        if (tls && handshaking) {
            pendingPlain.append(data);
            for (const long tag : tags) pendingTags.emplace_back(pendingPlain.size(), tag);
            return;
        }
        if (tls) {
            if (!data.empty() && SSL_write(tls, data.data(), static_cast<int>(data.size())) <= 0) {
                fail(xmppSocketError(XMPPSocketTLSError, xmppSocketOpenSSLError("TLS write failed")));
                return;
            }
            char buffer[16384];
            int n;
            while ((n = BIO_read(networkOut, buffer, sizeof buffer)) > 0)
                out.append(buffer, static_cast<std::size_t>(n));
        } else {
            out.append(data);
        }
        // Encryption changes the count, so marks are kept in sent bytes.
        for (const long tag : tags) tagMarks.emplace_back(totalSent + (out.size() - outSent), tag);
        flush();
    }

    // Calls from other threads, in the order they were made: writes, TLS,
    // disconnections. They wait here and the I/O thread is woken once for
    // all that came before it got to them; consecutive writes are written
    // as one.
    struct Command {
        std::string data;  // a write's bytes
        long tag = 0;
        std::function<void()> task;  // anything else (then data and tag are unused)
    };
    std::mutex commandsMutex;
    std::vector<Command> commands;
    bool commandsPosted = false;

    void enqueue(Command command) {
        bool post = false;
        {
            std::lock_guard<std::mutex> lock(commandsMutex);
            commands.push_back(std::move(command));
            if (!commandsPosted) post = commandsPosted = true;
        }
        if (post) XMPPIOThread::shared().post([self = shared_from_this()] { self->runCommands(); });
    }

    void runCommands() {
        std::vector<Command> batch;
        {
            std::lock_guard<std::mutex> lock(commandsMutex);
            batch.swap(commands);
            commandsPosted = false;
        }
        // The writes' bytes gathered in one buffer, sized once.
        std::string data;
        std::vector<long> tags;
        std::size_t gathered = 0;
        for (const auto& command : batch) gathered += command.task ? 0 : command.data.size();
        tags.reserve(batch.size());
        auto writeGathered = [&] {
            if (tags.empty()) return;
            if (state == State::connected && !closeAfterWriting) queuePlain(data, tags);
            data.clear();
            tags.clear();
        };
        for (auto& command : batch) {
            if (command.task) {
                writeGathered();
                command.task();
            } else {
                if (data.empty() && command.data.size() == gathered) {
                    data = std::move(command.data);  // the only write: taken as it is
                } else {
                    if (data.capacity() < gathered) data.reserve(gathered);
                    data += command.data;
                }
                tags.push_back(command.tag);
            }
        }
        writeGathered();
    }

    void flush() {
        if (fd < 0 || state != State::connected) return;
        while (outSent < out.size()) {
            const ssize_t n = ::send(fd, out.data() + outSent, out.size() - outSent, MSG_NOSIGNAL);
            if (n > 0) {
                outSent += static_cast<std::size_t>(n);
                totalSent += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
            if (n < 0 && errno == EINTR) continue;
            fail(xmppSocketError(XMPPSocketIOError, std::string("write failed: ") + std::strerror(errno)));
            return;
        }
        if (outSent == out.size()) {
            out.clear();
            outSent = 0;
        } else if (outSent > 65536) {
            out.erase(0, outSent);
            outSent = 0;
        }
        // The tags due after this flush, in one report (one hand-off to the
        // delegate queue however many writes left together).
        std::vector<long> due;
        while (!tagMarks.empty() && tagMarks.front().first <= totalSent) {
            due.push_back(tagMarks.front().second);
            tagMarks.pop_front();
        }
        if (!due.empty() && callbacks.onWrite) {
            report([callback = callbacks.onWrite, due = std::move(due)](XMPPSocket&) {
                for (const long tag : due) callback(tag);
            });
        }
        if (closeAfterWriting && out.empty()) {
            fail(nullptr);
            return;
        }
        updateInterest();
    }

    void beginTLS(const XMPPTLSSettings& settings) {
        if (state != State::connected || tls) {
            fail(xmppSocketError(XMPPSocketStateError, "TLS cannot start on this connection"));
            return;
        }
        if (settings.peerName.empty()) {
            fail(xmppSocketError(XMPPSocketTLSError, "no host name to verify the server against"));
            return;
        }
        tlsContext = SSL_CTX_new(TLS_client_method());
        if (!tlsContext) {
            fail(xmppSocketError(XMPPSocketTLSError, xmppSocketOpenSSLError("no TLS context")));
            return;
        }
        SSL_CTX_set_min_proto_version(tlsContext, TLS1_2_VERSION);
        SSL_CTX_set_default_verify_paths(tlsContext);
        if (!settings.extraCAFile.empty() &&
            SSL_CTX_load_verify_locations(tlsContext, settings.extraCAFile.c_str(), nullptr) != 1) {
            fail(xmppSocketError(XMPPSocketTLSError, xmppSocketOpenSSLError("cannot read the trusted roots")));
            return;
        }
        SSL_CTX_set_verify(tlsContext, SSL_VERIFY_PEER, nullptr);
        tls = SSL_new(tlsContext);
        networkIn = BIO_new(BIO_s_mem());
        networkOut = BIO_new(BIO_s_mem());
        SSL_set_bio(tls, networkIn, networkOut);
        SSL_set_connect_state(tls);
        // Host-name verification and SNI with the real name; an address literal
        // is checked as an IP address and gets no SNI.
        in6_addr ip6;
        in_addr ip4;
        const bool literal = inet_pton(AF_INET, settings.peerName.c_str(), &ip4) == 1 ||
                             inet_pton(AF_INET6, settings.peerName.c_str(), &ip6) == 1;
        if (literal) {
            X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(tls), settings.peerName.c_str());
        } else {
            SSL_set_hostflags(tls, X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
            SSL_set1_host(tls, settings.peerName.c_str());
            SSL_set_tlsext_host_name(tls, settings.peerName.c_str());
        }
        handshaking = true;
        continueHandshake();
    }

    void continueHandshake() {
        const int r = SSL_do_handshake(tls);
        if (r == 1) {
            handshaking = false;
            if (SSL_get_verify_result(tls) != X509_V_OK) {  // belt and braces: SSL_VERIFY_PEER already fails
                fail(xmppSocketError(XMPPSocketTLSError, "the server's certificate is not trusted"));
                return;
            }
            secure = true;
            drainTLS();
            auto callback = callbacks.onSecure;
            if (callback) report([callback](XMPPSocket&) { callback(); });
            std::string plain = std::move(pendingPlain);
            auto tags = std::move(pendingTags);
            pendingPlain.clear();
            pendingTags.clear();
            std::size_t at = 0;
            for (const auto& [end, tag] : tags) {
                queuePlain(std::string_view(plain).substr(at, end - at), tag);
                at = end;
            }
            return;
        }
        const int code = SSL_get_error(tls, r);
        if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) {
            drainTLS();
            return;
        }
        const long verify = SSL_get_verify_result(tls);
        std::string text = xmppSocketOpenSSLError("TLS handshake failed");
        if (verify != X509_V_OK) text += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
        fail(xmppSocketError(XMPPSocketTLSError, text));
    }
};

std::shared_ptr<XMPPSocket> XMPPSocket::socketWithDelegateQueue(dispatch_queue_t delegateQueue, Callbacks callbacks) {
    std::shared_ptr<XMPPSocket> socket(new XMPPSocket());
    socket->impl_ = std::make_shared<Impl>();
    socket->impl_->owner = socket;
    socket->impl_->delegateQueue = std::move(delegateQueue);
    socket->impl_->onReadCallback = callbacks.onRead;
    socket->impl_->callbacks = std::move(callbacks);
    return socket;
}

XMPPSocket::~XMPPSocket() {
    // The I/O thread may still hold the state; it closes the descriptor there.
    auto impl = impl_;
    XMPPIOThread::shared().post([impl] {
        if (impl->state != Impl::State::closed) {
            impl->callbacks = {};
            impl->fail(nullptr);
        }
    });
}

bool XMPPSocket::connectToHost(const std::string& host, uint16_t port, NSErrorPtr* error) {
    auto impl = impl_;
    if (impl->started.exchange(true)) {
        NSErrorAssign(error, xmppSocketError(XMPPSocketStateError, "the socket is already in use"));
        return false;
    }
    // Name lookup blocks: it runs on a worker, then the connect goes to the I/O thread.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [impl, host, port] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        hints.ai_flags = AI_ADDRCONFIG | AI_NUMERICSERV;
        addrinfo* found = nullptr;
        const std::string service = std::to_string(port);
        const int r = getaddrinfo(host.c_str(), service.c_str(), &hints, &found);
        std::vector<sockaddr_storage> addresses;
        std::vector<socklen_t> lengths;
        for (addrinfo* a = found; r == 0 && a; a = a->ai_next) {
            sockaddr_storage storage{};
            std::memcpy(&storage, a->ai_addr, a->ai_addrlen);
            addresses.push_back(storage);
            lengths.push_back(a->ai_addrlen);
        }
        if (found) freeaddrinfo(found);
        const std::string lookupError = r == 0 ? std::string() : gai_strerror(r);
        XMPPIOThread::shared().post([impl, host, port, addresses, lengths, lookupError] {
            if (impl->state != Impl::State::idle) return;  // disconnected meanwhile
            impl->host = host;
            impl->port = port;
            if (addresses.empty()) {
                impl->fail(xmppSocketError(XMPPSocketConnectError,
                                           "cannot find " + impl->host + ": " +
                                               (lookupError.empty() ? std::string("no address") : lookupError)));
                return;
            }
            impl->addresses = addresses;
            impl->addressLengths = lengths;
            impl->startConnect();
        });
    });
    return true;
}

void XMPPSocket::writeData(std::string data, long tag) {
    impl_->enqueue(Impl::Command{std::move(data), tag, nullptr});
}

void XMPPSocket::startTLS(XMPPTLSSettings settings) {
    auto impl = impl_.get();  // the command runs while the socket's state is alive (it holds it)
    impl_->enqueue(Impl::Command{{}, 0, [impl, settings = std::move(settings)] { impl->beginTLS(settings); }});
}

void XMPPSocket::disconnect() {
    auto impl = impl_.get();
    impl_->enqueue(Impl::Command{{}, 0, [impl] { impl->fail(nullptr); }});
}

void XMPPSocket::disconnectAfterWriting() {
    auto impl = impl_.get();
    impl_->enqueue(Impl::Command{{}, 0, [impl] {
                                     if (impl->state != Impl::State::connected) {
                                         impl->fail(nullptr);
                                         return;
                                     }
                                     impl->closeAfterWriting = true;
                                     impl->flush();
                                 }});
}

bool XMPPSocket::ioBusy() {
    auto* thread = XMPPIOThread::made();
    return thread && thread->busy();
}

bool XMPPSocket::isConnected() const {
    return impl_->connected;
}
bool XMPPSocket::isSecure() const {
    return impl_->secure;
}
