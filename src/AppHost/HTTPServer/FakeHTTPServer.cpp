#include "AppHost/HTTPServer/FakeHTTPServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool isTokenChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

std::string reasonPhrase(int status) {
    switch (status) {
        case 100:
            return "Continue";
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 303:
            return "See Other";
        case 304:
            return "Not Modified";
        case 307:
            return "Temporary Redirect";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 413:
            return "Payload Too Large";
        case 431:
            return "Request Header Fields Too Large";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        default:
            return "Status";
    }
}

// ----- certificates, made once per process -----

struct Certificates {
    std::string directory;
    std::string rootFile;
    EVP_PKEY* key = nullptr;  // one key for every certificate (tests only)
    X509* root = nullptr;
    X509* good = nullptr;
    X509* wrongHost = nullptr;
    X509* expired = nullptr;

    ~Certificates() {
        std::error_code ec;
        if (!directory.empty()) fs::remove_all(directory, ec);
        for (X509* certificate : {root, good, wrongHost, expired}) X509_free(certificate);
        EVP_PKEY_free(key);
    }
};

void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("FakeHTTPServer: bad certificate extension");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

X509* makeCertificate(EVP_PKEY* key, X509* issuer, const char* commonName, const char* subjectAltName, long serial,
                      long notBeforeSeconds, long notAfterSeconds, bool authority) {
    X509* certificate = X509_new();
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate), notBeforeSeconds);
    X509_gmtime_adj(X509_getm_notAfter(certificate), notAfterSeconds);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : certificate;
    if (authority) {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(certificate, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        addExtension(certificate, signer, NID_subject_key_identifier, "hash");
    } else {
        addExtension(certificate, signer, NID_basic_constraints, "critical,CA:FALSE");
        addExtension(certificate, signer, NID_ext_key_usage, "serverAuth");
        addExtension(certificate, signer, NID_subject_alt_name, subjectAltName);
        addExtension(certificate, signer, NID_authority_key_identifier, "keyid");
    }
    X509_sign(certificate, key, EVP_sha256());
    return certificate;
}

Certificates& certificates() {
    static Certificates shared;  // its folder is removed at exit
    static std::once_flag once;
    std::call_once(once, [] {
        Certificates* made = &shared;
        made->key = EVP_EC_gen("P-256");
        if (!made->key) throw std::runtime_error("FakeHTTPServer: cannot make a key");
        constexpr long day = 24 * 3600;
        made->root = makeCertificate(made->key, nullptr, "Zun Test Root", nullptr, 1, -day, 3650 * day, true);
        made->good = makeCertificate(made->key, made->root, "127.0.0.1", "DNS:localhost,IP:127.0.0.1", 2, -day,
                                     365 * day, false);
        made->wrongHost = makeCertificate(made->key, made->root, "wrong-host.example", "DNS:wrong-host.example", 3,
                                          -day, 365 * day, false);
        made->expired = makeCertificate(made->key, made->root, "127.0.0.1", "DNS:localhost,IP:127.0.0.1", 4, -10 * day,
                                        -day, false);
        std::string pattern = (fs::temp_directory_path() / "zun-tls-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("FakeHTTPServer: cannot make a folder");
        made->directory = pattern;
        made->rootFile = pattern + "/root.pem";
        FILE* file = std::fopen(made->rootFile.c_str(), "w");
        if (!file) throw std::runtime_error("FakeHTTPServer: cannot write the root certificate");
        PEM_write_X509(file, made->root);
        std::fclose(file);
    });
    return shared;
}

// ----- connections -----

class Connection {
public:
    Connection(int fd, SSL* ssl) : fd_(fd), ssl_(ssl) {}
    ~Connection() {
        if (ssl_) SSL_free(ssl_);
        ::close(fd_);
    }
    // Bytes read into buf, 0 at the end or on an error.
    size_t readSome(char* buf, size_t size) {
        if (ssl_) {
            const int n = SSL_read(ssl_, buf, static_cast<int>(std::min<size_t>(size, 1 << 20)));
            return n > 0 ? static_cast<size_t>(n) : 0;
        }
        for (;;) {
            const ssize_t n = ::recv(fd_, buf, size, 0);
            if (n < 0 && errno == EINTR) continue;
            return n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    bool writeAll(const char* data, size_t size) {
        while (size > 0) {
            if (ssl_) {
                const int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 20)));
                if (n <= 0) return false;
                data += n;
                size -= static_cast<size_t>(n);
            } else {
                const ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) return false;
                data += n;
                size -= static_cast<size_t>(n);
            }
        }
        return true;
    }
    bool writeAll(std::string_view text) { return writeAll(text.data(), text.size()); }

    // Buffered reading for the parser.
    bool fill() {
        char chunk[64 * 1024];
        const size_t n = readSome(chunk, sizeof chunk);
        if (n == 0) return false;
        buffer_.append(chunk, n);
        return true;
    }
    std::string& buffer() { return buffer_; }

private:
    int fd_;
    SSL* ssl_;
    std::string buffer_;
};
}  // namespace

std::optional<std::string> FakeHTTPRequest::header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (sameName(key, name)) return value;
    return std::nullopt;
}

std::size_t FakeHTTPRequest::headerCount(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(headers.begin(), headers.end(), [&](const auto& field) { return sameName(field.first, name); }));
}

FakeHTTPAnswer FakeHTTPAnswer::text(int status, std::string_view body, std::string contentType) {
    FakeHTTPAnswer answer;
    answer.status = status;
    answer.body.assign(body.begin(), body.end());
    answer.headers.emplace_back("Content-Type", std::move(contentType));
    return answer;
}

FakeHTTPAnswer FakeHTTPAnswer::generated(std::uint64_t length) {
    FakeHTTPAnswer answer;
    answer.generatedLength = length;
    answer.headers.emplace_back("Content-Type", "application/octet-stream");
    return answer;
}

FakeHTTPAnswer FakeHTTPAnswer::failing(Fault fault, std::size_t dropAfter) {
    FakeHTTPAnswer answer = text(200, std::string(std::max<std::size_t>(dropAfter * 2, 64), 'x'));
    answer.fault = fault;
    answer.dropAfter = dropAfter;
    return answer;
}

struct FakeHTTPServer::Impl {
    Mode mode = Mode::Plain;
    int listenFd = -1;
    SSL_CTX* tls = nullptr;
    std::thread acceptThread;

    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    bool stopping = false;
    std::map<std::pair<std::string, std::string>, Handler> routes;
    Handler fallback;
    std::size_t bodyLimit = SIZE_MAX;
    std::vector<FakeHTTPRequest> recorded;
    std::vector<std::thread> connectionThreads;
    std::set<int> openFds;
    int connections = 0;

    ~Impl() {
        if (tls) SSL_CTX_free(tls);
    }

    bool isStopping() const {
        std::lock_guard<std::mutex> lock(mutex);
        return stopping;
    }

    // Waits real time; false when the server stops meanwhile.
    bool sleepFor(double seconds) const {
        std::unique_lock<std::mutex> lock(mutex);
        return !changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return stopping; });
    }
    void waitForStop() const {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return stopping; });
    }

    void acceptLoop() {
        for (;;) {
            const int fd = ::accept(listenFd, nullptr, nullptr);
            if (fd < 0) {
                if (errno == EINTR || errno == ECONNABORTED) continue;
                return;  // closed by stop()
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            std::lock_guard<std::mutex> lock(mutex);
            if (stopping) {
                ::close(fd);
                return;
            }
            openFds.insert(fd);
            const int number = ++connections;
            connectionThreads.emplace_back([this, fd, number] { serve(fd, number); });
        }
    }

    void serve(int fd, int number) {
        SSL* ssl = nullptr;
        if (tls) {
            ssl = SSL_new(tls);
            SSL_set_fd(ssl, fd);
            if (SSL_accept(ssl) <= 0) {
                SSL_free(ssl);
                closeFd(fd);
                return;
            }
        }
        {
            Connection connection(fd, ssl);
            while (!isStopping()) {
                FakeHTTPRequest request;
                request.connection = number;
                bool keepAlive = false;
                const int parsed = readRequest(connection, request, keepAlive);
                if (parsed == 0) break;  // the peer closed
                if (parsed < 0) {
                    request.malformed = true;
                    record(request);
                    connection.writeAll("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                    break;
                }
                const FakeHTTPAnswer answer = answerFor(request);
                record(request);
                if (!send(connection, request, answer, keepAlive)) break;
                if (!keepAlive) break;
            }
            forgetFd(fd);
        }
    }

    void closeFd(int fd) {
        forgetFd(fd);
        ::close(fd);
    }
    void forgetFd(int fd) {
        std::lock_guard<std::mutex> lock(mutex);
        openFds.erase(fd);
    }

    void record(const FakeHTTPRequest& request) {
        std::lock_guard<std::mutex> lock(mutex);
        recorded.push_back(request);
        changed.notify_all();
    }

    FakeHTTPAnswer answerFor(const FakeHTTPRequest& request) {
        Handler handler;
        {
            std::lock_guard<std::mutex> lock(mutex);
            auto it = routes.find({request.method, request.path});
            handler = it != routes.end() ? it->second : fallback;
        }
        if (handler) return handler(request);
        return FakeHTTPAnswer::text(404, "no route");
    }

    // 1: a request; 0: the connection ended before one began; -1: malformed.
    int readRequest(Connection& connection, FakeHTTPRequest& request, bool& keepAlive) {
        std::string& buffer = connection.buffer();
        size_t headEnd;
        while ((headEnd = buffer.find("\r\n\r\n")) == std::string::npos) {
            if (buffer.size() > 64 * 1024) return -1;
            if (!connection.fill()) return buffer.empty() ? 0 : -1;
        }
        request.head = buffer.substr(0, headEnd + 4);
        buffer.erase(0, headEnd + 4);

        std::string_view head(request.head);
        head.remove_suffix(4);
        const size_t lineEnd = head.find("\r\n");
        const std::string_view requestLine = head.substr(0, lineEnd);
        const size_t firstSpace = requestLine.find(' ');
        const size_t secondSpace =
            firstSpace == std::string_view::npos ? firstSpace : requestLine.find(' ', firstSpace + 1);
        if (firstSpace == std::string_view::npos || secondSpace == std::string_view::npos ||
            requestLine.find(' ', secondSpace + 1) != std::string_view::npos) {
            return -1;
        }
        request.method = std::string(requestLine.substr(0, firstSpace));
        request.target = std::string(requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1));
        request.version = std::string(requestLine.substr(secondSpace + 1));
        if (request.method.empty() || !std::all_of(request.method.begin(), request.method.end(), isTokenChar) ||
            request.target.empty() || (request.version != "HTTP/1.1" && request.version != "HTTP/1.0")) {
            return -1;
        }
        const size_t question = request.target.find('?');
        request.path = request.target.substr(0, question);
        if (question != std::string::npos) request.query = request.target.substr(question + 1);

        std::string_view rest = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
        while (!rest.empty()) {
            const size_t end = rest.find("\r\n");
            const std::string_view line = rest.substr(0, end);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 2);
            const size_t colon = line.find(':');
            if (colon == std::string_view::npos || colon == 0) return -1;
            const std::string_view name = line.substr(0, colon);
            if (!std::all_of(name.begin(), name.end(), isTokenChar)) return -1;  // also refuses folded lines
            request.headers.emplace_back(std::string(name), std::string(trimBlanks(line.substr(colon + 1))));
        }

        const auto connectionField = request.header("Connection");
        keepAlive = request.version == "HTTP/1.1" ? !(connectionField && sameName(*connectionField, "close"))
                                                  : (connectionField && sameName(*connectionField, "keep-alive"));
        if (const auto expect = request.header("Expect"); expect && sameName(*expect, "100-continue")) {
            connection.writeAll("HTTP/1.1 100 Continue\r\n\r\n");
        }

        const auto encoding = request.header("Transfer-Encoding");
        const size_t lengthFields = request.headerCount("Content-Length");
        if (encoding) {
            if (lengthFields > 0 || !sameName(*encoding, "chunked")) return -1;
            request.chunked = true;
            return readChunked(connection, request) ? 1 : -1;
        }
        if (lengthFields > 1) return -1;
        if (lengthFields == 1) {
            const std::string text = *request.header("Content-Length");
            if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(c); })) {
                return -1;
            }
            return readBody(connection, request, std::stoull(text)) ? 1 : -1;
        }
        return 1;
    }

    bool readBody(Connection& connection, FakeHTTPRequest& request, std::uint64_t length) {
        std::string& buffer = connection.buffer();
        std::uint64_t left = length;
        while (left > 0) {
            if (buffer.empty() && !connection.fill()) return false;
            const size_t take = static_cast<size_t>(std::min<std::uint64_t>(left, buffer.size()));
            keep(request, buffer.data(), take);
            buffer.erase(0, take);
            left -= take;
        }
        return true;
    }

    bool readChunked(Connection& connection, FakeHTTPRequest& request) {
        std::string& buffer = connection.buffer();
        for (;;) {
            size_t lineEnd;
            while ((lineEnd = buffer.find("\r\n")) == std::string::npos) {
                if (buffer.size() > 1024 || !connection.fill()) return false;
            }
            std::string sizeText = buffer.substr(0, lineEnd);
            if (const auto semicolon = sizeText.find(';'); semicolon != std::string::npos) sizeText.resize(semicolon);
            if (sizeText.empty() ||
                !std::all_of(sizeText.begin(), sizeText.end(), [](char c) { return std::isxdigit(c); })) {
                return false;
            }
            const std::uint64_t size = std::stoull(sizeText, nullptr, 16);
            buffer.erase(0, lineEnd + 2);
            if (size == 0) {
                // Trailer fields are not expected: the chunked body ends with an empty line.
                while (buffer.size() < 2) {
                    if (!connection.fill()) return false;
                }
                if (buffer.compare(0, 2, "\r\n") != 0) return false;
                buffer.erase(0, 2);
                return true;
            }
            if (!readBody(connection, request, size)) return false;
            while (buffer.size() < 2) {
                if (!connection.fill()) return false;
            }
            if (buffer.compare(0, 2, "\r\n") != 0) return false;
            buffer.erase(0, 2);
        }
    }

    void keep(FakeHTTPRequest& request, const char* data, size_t size) {
        request.bodyLength += size;
        std::size_t limit;
        {
            std::lock_guard<std::mutex> lock(mutex);
            limit = bodyLimit;
        }
        if (request.body.size() < limit) {
            const size_t take = std::min(size, limit - request.body.size());
            request.body.insert(request.body.end(), data, data + take);
        }
    }

    bool send(Connection& connection, const FakeHTTPRequest& request, const FakeHTTPAnswer& answer, bool& keepAlive) {
        if (answer.delay > 0 && !sleepFor(answer.delay)) return false;
        using Fault = FakeHTTPAnswer::Fault;
        if (answer.fault == Fault::CloseWithoutAnswer) return false;
        if (answer.fault == Fault::Hang) {
            waitForStop();
            return false;
        }
        const std::uint64_t length = answer.generatedLength ? *answer.generatedLength : answer.body.size();
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " " +
                           (answer.reason.empty() ? reasonPhrase(answer.status) : answer.reason) + "\r\n";
        bool hasLength = false;
        for (const auto& [name, value] : answer.headers) {
            if (sameName(name, "Content-Length")) hasLength = true;
            if (sameName(name, "Connection") && sameName(value, "close")) keepAlive = false;
            head += name + ": " + value + "\r\n";
        }
        if (answer.chunked) {
            head += "Transfer-Encoding: chunked\r\n";
        } else if (!hasLength && answer.contentLength) {
            head += "Content-Length: " + std::to_string(length) + "\r\n";
        } else if (!hasLength) {
            keepAlive = false;  // the body ends when the connection does
        }
        head += "\r\n";
        if (!connection.writeAll(head)) return false;
        const bool bodyless = request.method == "HEAD" || answer.status == 204 || answer.status == 304;
        if (bodyless) return true;

        const bool partial = answer.fault == Fault::DropMidBody || answer.fault == Fault::HangAfterHead;
        const std::uint64_t toSend = partial ? std::min<std::uint64_t>(answer.dropAfter, length) : length;
        std::string piece;
        for (std::uint64_t offset = 0; offset < toSend;) {
            size_t n =
                static_cast<size_t>(std::min<std::uint64_t>(toSend - offset, std::max<size_t>(1, answer.pieceSize)));
            if (answer.pace) {
                size_t allowed;
                while ((allowed = answer.pace(n)) == 0) {
                    if (!sleepFor(0.002)) return false;
                }
                n = std::min(n, allowed);
            }
            piece.resize(n);
            for (size_t i = 0; i < n; ++i) {
                piece[i] = static_cast<char>(answer.generatedLength ? FakeHTTPAnswer::generatedByte(offset + i)
                                                                    : answer.body[offset + i]);
            }
            if (answer.chunked) {
                char size[32];
                std::snprintf(size, sizeof size, "%zx\r\n", n);
                if (!connection.writeAll(size) || !connection.writeAll(piece) || !connection.writeAll("\r\n")) {
                    return false;
                }
            } else if (!connection.writeAll(piece)) {
                return false;
            }
            offset += n;
        }
        if (answer.fault == Fault::DropMidBody) return false;
        if (answer.fault == Fault::HangAfterHead) {
            waitForStop();
            return false;
        }
        if (answer.chunked && !connection.writeAll("0\r\n\r\n")) return false;
        return true;
    }
};

FakeHTTPServer::FakeHTTPServer(Mode mode) : impl_(std::make_unique<Impl>()), mode_(mode) {
    // A peer that goes away while an answer is written must not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    impl_->mode = mode;
    if (mode != Mode::Plain) {
        auto& made = certificates();
        impl_->tls = SSL_CTX_new(TLS_server_method());
        X509* certificate = mode == Mode::TLS ? made.good : mode == Mode::TLSWrongHost ? made.wrongHost : made.expired;
        if (SSL_CTX_use_certificate(impl_->tls, certificate) != 1 ||
            SSL_CTX_use_PrivateKey(impl_->tls, made.key) != 1) {
            throw std::runtime_error("FakeHTTPServer: cannot use the certificate");
        }
    }
    impl_->listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const int one = 1;
    ::setsockopt(impl_->listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(impl_->listenFd, 128) != 0) {
        throw std::runtime_error("FakeHTTPServer: cannot listen on 127.0.0.1");
    }
    socklen_t size = sizeof address;
    ::getsockname(impl_->listenFd, reinterpret_cast<sockaddr*>(&address), &size);
    port_ = ntohs(address.sin_port);
    impl_->acceptThread = std::thread([impl = impl_.get()] { impl->acceptLoop(); });
}

FakeHTTPServer::~FakeHTTPServer() {
    stop();
}

void FakeHTTPServer::stop() {
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
        impl_->changed.notify_all();
        ::shutdown(impl_->listenFd, SHUT_RDWR);
        for (int fd : impl_->openFds) ::shutdown(fd, SHUT_RDWR);
    }
    if (impl_->acceptThread.joinable()) impl_->acceptThread.join();
    ::close(impl_->listenFd);
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        threads.swap(impl_->connectionThreads);
    }
    for (auto& thread : threads) thread.join();
}

std::string FakeHTTPServer::baseURL() const {
    return std::string(mode_ == Mode::Plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port_);
}

std::string FakeHTTPServer::URL(std::string_view pathAndQuery) const {
    return baseURL() + std::string(pathAndQuery);
}

void FakeHTTPServer::route(std::string method, std::string path, Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->routes[{std::move(method), std::move(path)}] = std::move(handler);
}

void FakeHTTPServer::route(std::string method, std::string path, FakeHTTPAnswer answer) {
    route(std::move(method), std::move(path), [answer](const FakeHTTPRequest&) { return answer; });
}

void FakeHTTPServer::setFallback(Handler handler) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

void FakeHTTPServer::setBodyRecordLimit(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    impl_->bodyLimit = bytes;
}

std::vector<FakeHTTPRequest> FakeHTTPServer::requests() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recorded;
}

std::size_t FakeHTTPServer::requestCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->recorded.size();
}

bool FakeHTTPServer::waitForRequests(std::size_t count, double timeoutSeconds) const {
    std::unique_lock<std::mutex> lock(impl_->mutex);
    return impl_->changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                   [&] { return impl_->recorded.size() >= count; });
}

int FakeHTTPServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    return impl_->connections;
}

std::string FakeHTTPServer::trustAnchorFile() {
    return certificates().rootFile;
}
