#include "Platform/CFNetwork/PlatformURLLoader.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <variant>

#include <sys/eventfd.h>
#include <unistd.h>

#include "Platform/CFNetwork/NSURLError.h"
#include "Platform/CFNetwork/PlatformTLSContext.h"
#include "Platform/CFNetwork/PlatformURLDelivery.h"
#include "Platform/CFNetwork/PlatformURLRedirect.h"
#include "Platform/CommonCrypto/PlatformCryptoLibrary.h"
#include "Platform/Foundation/PlatformActivity.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformHTTPFieldName.h"
#include "Platform/Foundation/PlatformNumberText.h"

namespace {
// Below malloc's mmap threshold, so a buffer costs no system call.
constexpr long kBufferSize = 64 * 1024;
// Easy handles kept for reuse (their buffers and caches stay warm).
constexpr std::size_t kIdleHandles = 32;
// Under the manual clock the network thread looks at the clock this often
// (real time) while transfers run, so advance() reaches idle time-outs.
constexpr int kManualClockPollMilliseconds = 10;

std::string loaderLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string_view loaderTrim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// An easy handle with what was last set on it. One that last carried a
// plain transfer (a GET without a body, while no trust anchors are added)
// that ended normally keeps its options and its header list, so that the
// next plain transfer sets only what differs, as a loop over one handle
// does; any other is reset before its next use.
struct EasyHandle {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;  // what CURLOPT_HTTPHEADER points at
    bool keepsPlainSetup = false;
    bool direct = false;  // told to use no proxy (see setProxyChoice)

    void reset() {
        curl_easy_reset(easy);
        if (headers) curl_slist_free_all(headers);
        headers = nullptr;
        keepsPlainSetup = false;
        direct = false;
    }
    void cleanup() {
        if (easy) curl_easy_cleanup(easy);
        if (headers) curl_slist_free_all(headers);
        easy = nullptr;
        headers = nullptr;
    }
};

struct Transfer {
    PlatformURLLoader::TransferID id = 0;
    PlatformURLTransferSpec spec;
    std::shared_ptr<PlatformURLTransferOwner> owner;
    std::string hostKey;
    EasyHandle handle;
    CURL* easy = nullptr;  // handle.easy while it has one
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool active = false;  // added to the multi handle
    bool paused = false;
    bool everPaused = false;
    bool plain = false;  // see EasyHandle
    double lastActivity = 0;
    long localError = 0;  // our own failure, overriding curl's result

    // The response being read (headers of intermediate answers are dropped).
    int status = 0;
    std::string version;
    NSHTTPHeaderFields headerFields;
    std::string lastHeaderName;
    bool responseDelivered = false;
    // The answer is a redirect: its body is kept (up to kRedirectBodyLimit)
    // for the owner instead of being reported.
    bool redirecting = false;
    bool redirectBodyCut = false;
    NSData redirectBody;

    std::int64_t bodyRead = 0;
    std::int64_t bodyReported = 0;

    ~Transfer() { handle.cleanup(); }
    // Hands the easy handle back for reuse; endedNormally: the transfer ran
    // to its end (not cancelled, failed or ever paused).
    EasyHandle releaseHandle(bool endedNormally) {
        EasyHandle released = std::move(handle);
        handle = EasyHandle();
        easy = nullptr;
        released.keepsPlainSetup = released.easy && plain && endedNormally && !everPaused;
        return released;
    }
    void touch() { lastActivity = PlatformClock::now(); }
    std::int64_t expectedToSend() const { return spec.bodyLength ? *spec.bodyLength : (spec.body ? -1 : 0); }
};

struct AddCommand {
    std::unique_ptr<Transfer> transfer;
};
struct CancelCommand {
    PlatformURLLoader::TransferID id;
};
struct PauseCommand {
    PlatformURLLoader::TransferID id;
    bool paused;
};
using Command = std::variant<AddCommand, CancelCommand, PauseCommand>;

// ----- libcurl callbacks (network thread) -----

// The answer read so far. Its fields go to the response: nothing reads them
// here afterwards (a status line that follows starts afresh).
std::shared_ptr<NSHTTPURLResponse> takeResponse(Transfer& t) {
    std::optional<NSURL> url = t.spec.request.URL();
    char* effective = nullptr;
    if (t.easy && curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective &&
        (!url || url->absoluteString() != effective)) {
        if (auto parsed = NSURL::URLWithString(effective)) url = std::move(parsed);
    }
    std::string version = t.version.empty() ? std::string("HTTP/1.1") : t.version;
    auto response =
        std::make_shared<NSHTTPURLResponse>(std::move(url), t.status, std::move(version), std::move(t.headerFields));
    t.headerFields = NSHTTPHeaderFields();
    return response;
}

void deliverResponse(Transfer& t) {
    if (t.responseDelivered) return;
    t.responseDelivered = true;
    t.owner->transferDidReceiveResponse(takeResponse(t));
}

size_t onHeader(char* buffer, size_t size, size_t count, void* userdata) {
    auto& t = *static_cast<Transfer*>(userdata);
    const size_t length = size * count;
    t.touch();
    std::string_view line(buffer, length);
    if (line.size() >= 5 && line.substr(0, 5) == "HTTP/") {
        // A status line: a new answer begins (after 1xx or a redirect).
        const std::string_view trimmed = loaderTrim(line);
        const auto space = trimmed.find(' ');
        t.version = std::string(trimmed.substr(0, space));
        t.status = 0;
        if (space != std::string_view::npos) {
            // Digits only; a status too large for an int reads as none (0).
            const auto scan = PlatformNumberText::scanInteger(trimmed, space + 1, false);
            t.status = scan.value > std::numeric_limits<int>::max() ? 0 : static_cast<int>(scan.value);
        }
        t.headerFields = NSHTTPHeaderFields();
        t.lastHeaderName.clear();
        t.redirecting = false;
        return length;
    }
    if (loaderTrim(line).empty()) {
        // End of this answer's head. A redirect is the owner's to follow
        // (the transfer itself follows none): it hears of it at the end.
        const bool informational = t.status >= 100 && t.status < 200;
        t.redirecting = PlatformURLRedirect::isFollowedStatus(t.status) && t.headerFields.value("Location").has_value();
        if (!informational && !t.redirecting) deliverResponse(t);
        return length;
    }
    if ((line.front() == ' ' || line.front() == '\t') && !t.lastHeaderName.empty()) {
        // A folded continuation line.
        auto value = t.headerFields.value(t.lastHeaderName).value_or("");
        value += " ";
        value += loaderTrim(line);
        t.headerFields.set(t.lastHeaderName, value);
        return length;
    }
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return length;
    const std::string name(loaderTrim(line.substr(0, colon)));
    const std::string value(loaderTrim(line.substr(colon + 1)));
    t.headerFields.add(name, value);
    t.lastHeaderName = name;
    return length;
}

size_t onWrite(char* buffer, size_t size, size_t count, void* userdata) {
    auto& t = *static_cast<Transfer*>(userdata);
    const size_t length = size * count;
    t.touch();
    if (t.redirecting) {
        if (t.redirectBody.size() + length > kRedirectBodyLimit) {
            // No one needs the rest: following the redirect needs none of
            // it, and an answer made of it would be cut anyway.
            t.redirectBodyCut = true;
            return 0;
        }
        t.redirectBody.insert(t.redirectBody.end(), buffer, buffer + length);
        return length;
    }
    deliverResponse(t);
    if (!t.owner->transferDidReceiveData(reinterpret_cast<const std::uint8_t*>(buffer), length)) {
        t.localError = NSURLErrorCannotWriteToFile;
        return 0;
    }
    return length;
}

size_t onRead(char* buffer, size_t size, size_t count, void* userdata) {
    auto& t = *static_cast<Transfer*>(userdata);
    size_t room = size * count;
    if (t.spec.bodyLength) {
        const std::int64_t left = *t.spec.bodyLength - t.bodyRead;
        if (left <= 0) return 0;
        room = std::min<size_t>(room, static_cast<size_t>(left));
    }
    const long got = t.spec.body->read(reinterpret_cast<std::uint8_t*>(buffer), room);
    if (got < 0 || (got == 0 && t.spec.bodyLength && t.bodyRead < *t.spec.bodyLength)) {
        // The stream failed, or ended before the length it announced.
        t.localError = NSURLErrorRequestBodyStreamExhausted;
        return CURL_READFUNC_ABORT;
    }
    t.bodyRead += got;
    t.touch();
    return static_cast<size_t>(got);
}

int onSeek(void* userdata, curl_off_t offset, int origin) {
    auto& t = *static_cast<Transfer*>(userdata);
    // Sending the body again (a request that libcurl must repeat): only from the start.
    if (offset != 0 || origin != SEEK_SET || !t.spec.body || !t.spec.body->open()) return CURL_SEEKFUNC_CANTSEEK;
    t.bodyRead = 0;
    return CURL_SEEKFUNC_OK;
}

int onProgress(void* userdata, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto& t = *static_cast<Transfer*>(userdata);
    (void)dlnow;
    const std::int64_t sent = std::min<std::int64_t>(ulnow, t.bodyRead);
    if (sent > t.bodyReported) {
        const std::int64_t delta = sent - t.bodyReported;
        t.bodyReported = sent;
        t.touch();
        t.owner->transferDidSendBodyData(delta, sent, t.expectedToSend());
    }
    return 0;
}

CURLcode onSSLContext(CURL*, void* sslContext, void*) {
    PlatformTLSConfigureContext(sslContext);
    return CURLE_OK;
}

// "<group> <scheme>://<host>:<port>", scheme and host in lower case (one
// string made, no formatting).
std::string hostKeyOf(const PlatformURLTransferSpec& spec) {
    const auto& url = *spec.request.URL();
    const std::string scheme = loaderLower(url.scheme().value_or(""));
    const std::string host = loaderLower(url.host().value_or(""));
    char group[24], port[8];
    const auto groupEnd =
        std::to_chars(group, group + sizeof group, reinterpret_cast<std::uintptr_t>(spec.group), 16).ptr;
    const auto portEnd = std::to_chars(port, port + sizeof port, url.port().value_or(scheme == "https" ? 443 : 80)).ptr;
    std::string key;
    key.reserve(static_cast<std::size_t>(groupEnd - group) + scheme.size() + host.size() +
                static_cast<std::size_t>(portEnd - port) + 5);
    key.append(group, groupEnd).append(" ").append(scheme).append("://").append(host).append(":").append(port, portEnd);
    return key;
}

// The request target as curl takes it: the URL without its fragment.
std::string wireURL(const NSURL& url) {
    std::string text = url.absoluteString();
    if (const auto hash = text.find('#'); hash != std::string::npos) text.resize(hash);
    return text;
}

// Whether the environment holds a variable that could make libcurl send an
// http(s) URL through a proxy. Read at every transfer, so that a change
// after launch counts as it always did, but in one pass over the
// environment instead of the six look-ups (each a copy) libcurl makes per
// transfer when it is left to find out itself.
bool proxyInEnvironment() {
    static constexpr std::string_view kNames[] = {
        "http_proxy=", "HTTP_PROXY=", "https_proxy=", "HTTPS_PROXY=", "all_proxy=", "ALL_PROXY="};
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* text = *entry;
        const char first = text[0];
        if (first != 'h' && first != 'H' && first != 'a' && first != 'A') continue;
        const char* equals = std::strchr(text, '=');
        if (!equals) continue;
        const std::string_view name(text, static_cast<std::size_t>(equals - text) + 1);
        if (std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames)) return true;
    }
    return false;
}

// Without any proxy variable the transfer is told to go direct (libcurl then
// reads neither the proxy nor the no_proxy variables); with one, libcurl
// chooses from the environment itself, as before.
void setProxyChoice(EasyHandle& handle) {
    const bool direct = !proxyInEnvironment();
    if (direct == handle.direct) return;
    curl_easy_setopt(handle.easy, CURLOPT_PROXY, direct ? "" : nullptr);
    curl_easy_setopt(handle.easy, CURLOPT_NOPROXY, direct ? "" : nullptr);
    handle.direct = direct;
}

}  // namespace

struct PlatformURLLoader::Impl {
    mutable std::mutex mutex;
    std::vector<Command> commands;
    int wakeFD = -1;        // an eventfd the network thread polls beside its transfers (none: libcurl's)
    bool sleeping = false;  // the network thread is in (or entering) curl_multi_poll
    bool wakeSent = false;  // and a wake-up is on its way to it
    std::atomic<std::size_t> count{0};
    TransferID nextID = 1;
    CURLM* multi = nullptr;

    // Network thread only.
    std::vector<Command> taken;
    std::unordered_map<TransferID, std::unique_ptr<Transfer>> transfers;
    std::deque<TransferID> waiting;
    std::map<std::string, int> activePerHost;
    std::vector<EasyHandle> idleHandles;
    std::size_t endedThisTurn = 0;

    // An idle handle, one that keeps a plain setup first when `plain`.
    EasyHandle takeHandle(bool plain) {
        if (idleHandles.empty()) {
            EasyHandle made;
            made.easy = curl_easy_init();
            return made;
        }
        auto chosen = idleHandles.end() - 1;
        if (plain && !chosen->keepsPlainSetup) {
            const auto found = std::find_if(idleHandles.rbegin(), idleHandles.rend(),
                                            [](const EasyHandle& idle) { return idle.keepsPlainSetup; });
            if (found != idleHandles.rend()) chosen = std::next(found).base();
        }
        EasyHandle handle = std::move(*chosen);
        idleHandles.erase(chosen);
        if (!plain || !handle.keepsPlainSetup) handle.reset();
        return handle;
    }
    void recycle(Transfer& t, bool endedNormally) {
        EasyHandle handle = t.releaseHandle(endedNormally);
        if (!handle.easy) return;
        if (idleHandles.size() < kIdleHandles) {
            idleHandles.push_back(std::move(handle));
        } else {
            handle.cleanup();
        }
    }

    // A command needs a wake-up only while the network thread sleeps (or
    // is about to) in curl_multi_poll; awake, it looks at the commands
    // before it sleeps again. One wake-up per sleep at most.
    void post(Command command) {
        bool wake;
        {
            std::lock_guard<std::mutex> lock(mutex);
            commands.push_back(std::move(command));
            wake = sleeping && !wakeSent;
            if (wake) wakeSent = true;
        }
        if (!wake) return;
        if (wakeFD < 0) {
            curl_multi_wakeup(multi);
            return;
        }
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(wakeFD, &one, sizeof one);
    }

    // Sleeps in curl_multi_poll unless commands came in this turn. The
    // wake-up is an eventfd of ours (one write, one read) rather than
    // libcurl's socket pair (a send and two reads, the last to find it empty).
    void sleep() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (!commands.empty()) return;
            sleeping = true;
            wakeSent = false;
        }
        curl_waitfd wake{wakeFD, CURL_WAIT_POLLIN, 0};
        curl_multi_poll(multi, wakeFD < 0 ? nullptr : &wake, wakeFD < 0 ? 0 : 1, waitMilliseconds(), nullptr);
        if (wakeFD >= 0 && (wake.revents & CURL_WAIT_POLLIN)) {
            std::uint64_t signalled = 0;
            [[maybe_unused]] const auto drained = ::read(wakeFD, &signalled, sizeof signalled);
        }
        std::lock_guard<std::mutex> lock(mutex);
        sleeping = false;
    }

    void run() {
        for (;;) {
            {
                // What this turn reports reaches each owner's target in one
                // hand-off, when the turn ends.
                PlatformURLDelivery::Gathering gathering;
                takeCommands();
                startWaiting();
                int running = 0;
                curl_multi_perform(multi, &running);
                readMessages();
                expireIdle();
                startWaiting();
            }
            // The ended transfers stop counting once their completions are
            // on their way: a quiet check never sees neither.
            if (endedThisTurn > 0) {
                count.fetch_sub(endedThisTurn);
                PlatformActivity::note();
            }
            endedThisTurn = 0;
            sleep();
        }
    }

    void takeCommands() {
        // The two vectors trade places each turn and keep their room: no
        // allocation per command.
        {
            std::lock_guard<std::mutex> lock(mutex);
            taken.swap(commands);
        }
        struct Clear {
            std::vector<Command>& taken;
            ~Clear() { taken.clear(); }
        } clear{taken};
        for (auto& command : taken) {
            if (auto* add = std::get_if<AddCommand>(&command)) {
                const TransferID id = add->transfer->id;
                waiting.push_back(id);
                transfers.emplace(id, std::move(add->transfer));
            } else if (auto* cancel = std::get_if<CancelCommand>(&command)) {
                remove(cancel->id);
            } else if (auto* pause = std::get_if<PauseCommand>(&command)) {
                auto it = transfers.find(pause->id);
                if (it == transfers.end() || it->second->paused == pause->paused) continue;
                Transfer& t = *it->second;
                t.paused = pause->paused;
                if (t.paused) t.everPaused = true;
                if (t.active) curl_easy_pause(t.easy, t.paused ? CURLPAUSE_ALL : CURLPAUSE_CONT);
                if (!t.paused) t.touch();
            }
        }
    }

    // Starts waiting transfers in order while their host has room.
    void startWaiting() {
        for (auto it = waiting.begin(); it != waiting.end();) {
            auto found = transfers.find(*it);
            if (found == transfers.end()) {
                it = waiting.erase(it);
                continue;
            }
            Transfer& t = *found->second;
            if (t.spec.maxPerHost > 0 && activePerHost[t.hostKey] >= t.spec.maxPerHost) {
                ++it;
                continue;
            }
            it = waiting.erase(it);
            ++activePerHost[t.hostKey];
            t.active = true;
            t.touch();
            const CURLcode setup = configure(t);
            if (setup != CURLE_OK || curl_multi_add_handle(multi, t.easy) != CURLM_OK) {
                finish(t.id, setup != CURLE_OK ? setup : CURLE_FAILED_INIT);
                continue;
            }
            if (t.paused) curl_easy_pause(t.easy, CURLPAUSE_ALL);
        }
    }

    CURLcode configure(Transfer& t) {
        const NSURLRequest& request = t.spec.request;
        std::string method = request.HTTPMethod();
        std::transform(method.begin(), method.end(), method.begin(), [](unsigned char c) { return std::toupper(c); });
        t.plain = !t.spec.body && method == "GET" && !PlatformTLSHasAnchors();
        t.handle = takeHandle(t.plain);
        t.easy = t.handle.easy;
        if (!t.easy) return CURLE_FAILED_INIT;
        CURL* e = t.easy;
        // What a plain transfer sets on a handle that keeps a plain setup.
        const bool keeps = t.plain && t.handle.keepsPlainSetup;
        t.handle.keepsPlainSetup = false;  // until it ends normally

        curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, &t);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
        CURLcode result = curl_easy_setopt(e, CURLOPT_URL, wireURL(*request.URL()).c_str());
        if (result != CURLE_OK) return result;
        setProxyChoice(t.handle);

        if (!keeps) {
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
            curl_easy_setopt(e, CURLOPT_PATH_AS_IS, 1L);
            // Redirects are the load's to follow, hop by hop (libcurl's own
            // following would send the request's fields to any host).
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
            curl_easy_setopt(e, CURLOPT_BUFFERSIZE, kBufferSize);
            curl_easy_setopt(e, CURLOPT_UPLOAD_BUFFERSIZE, kBufferSize);
            // TLS: verification is always on; only anchors can be added.
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, onSSLContext);
            if (PlatformTLSHasAnchors()) curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);

            curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onWrite);
            // Progress reports the body sent; a transfer without one needs none.
            if (t.spec.body) {
                curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
                curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
                curl_easy_setopt(e, CURLOPT_XFERINFODATA, &t);
            }

            // Method and body.
            if (method == "HEAD") {
                curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
            } else if (t.spec.body) {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_READFUNCTION, onRead);
                curl_easy_setopt(e, CURLOPT_READDATA, &t);
                curl_easy_setopt(e, CURLOPT_SEEKFUNCTION, onSeek);
                curl_easy_setopt(e, CURLOPT_SEEKDATA, &t);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE,
                                 static_cast<curl_off_t>(t.spec.bodyLength ? *t.spec.bodyLength : -1));
                if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
            } else if (method != "GET") {
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
            }
        }

        // Header fields, in the request's order. curl's own Expect and
        // (for POST) Content-Type are suppressed unless the request sets them.
        const auto& fields = request.allHTTPHeaderFields().fields();
        bool hasContentType = false, hasAcceptEncoding = false;
        for (const auto& [name, value] : fields) {
            if (PlatformHTTPSameFieldName(name, "Content-Type")) hasContentType = true;
            if (PlatformHTTPSameFieldName(name, "Accept-Encoding")) hasAcceptEncoding = true;
        }
        // Each line in three pieces, given to `line`.
        const auto eachLine = [&](auto&& line) {
            for (const auto& [name, value] : fields) {
                if (PlatformHTTPSameFieldName(name, "Content-Length") ||
                    PlatformHTTPSameFieldName(name, "Transfer-Encoding"))
                    continue;
                line(std::string_view(name), std::string_view(value.empty() ? ";" : ": "), std::string_view(value));
            }
            if (t.spec.body && !hasContentType) line("Content-Type:", "", "");
            if (t.spec.body && !t.spec.bodyLength) line("Transfer-Encoding: chunked", "", "");
            line("Expect:", "", "");
        };
        if (keeps && t.handle.headers) {
            // The same lines as the handle's last plain transfer: its list
            // stands, and so does its Accept-Encoding setting (which follows
            // from them).
            const curl_slist* node = t.handle.headers;
            bool same = true;
            eachLine([&](std::string_view a, std::string_view b, std::string_view c) {
                if (!same || !node) {
                    same = false;
                    return;
                }
                const std::string_view data(node->data);
                same = data.size() == a.size() + b.size() + c.size() && data.substr(0, a.size()) == a &&
                       data.substr(a.size(), b.size()) == b && data.substr(a.size() + b.size()) == c;
                node = node->next;
            });
            if (same && !node) return CURLE_OK;
        }
        curl_slist* list = nullptr;
        eachLine([&](std::string_view a, std::string_view b, std::string_view c) {
            std::string line;
            line.reserve(a.size() + b.size() + c.size());
            line.append(a).append(b).append(c);
            list = curl_slist_append(list, line.c_str());
        });
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);
        if (t.handle.headers) curl_slist_free_all(t.handle.headers);
        t.handle.headers = list;
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, hasAcceptEncoding ? nullptr : "gzip, deflate");
        return CURLE_OK;
    }

    void readMessages() {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* t = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
            if (t) finish(t->id, message->data.result);
        }
    }

    // Ends a transfer that the network thread saw end (result) and reports it.
    void finish(TransferID id, CURLcode result) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        detach(*t);
        const auto& url = t->spec.request.URL();
        if (t->redirecting && !t->localError &&
            (result == CURLE_OK || (result == CURLE_WRITE_ERROR && t->redirectBodyCut))) {
            auto response = takeResponse(*t);
            NSData body = std::move(t->redirectBody);
            const bool complete = !t->redirectBodyCut;
            auto owner = std::move(t->owner);
            recycle(*t, result == CURLE_OK);
            t.reset();
            owner->transferDidRedirect(response, std::move(body), complete);
            ++endedThisTurn;
            return;
        }
        NSErrorPtr error;
        if (t->localError) {
            error = PlatformURLErrors::error(t->localError, url, t->errorBuffer);
        } else if (result != CURLE_OK) {
            long verifyResult = 0;
            if (t->easy) curl_easy_getinfo(t->easy, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            std::string debug = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
            error = PlatformURLErrors::error(PlatformURLErrors::codeForCurlResult(result, verifyResult), url,
                                             "curl " + std::to_string(static_cast<int>(result)) + ": " + debug);
        } else {
            if (!t->responseDelivered && t->status > 0) deliverResponse(*t);
            if (t->bodyRead > t->bodyReported) {
                const std::int64_t delta = t->bodyRead - t->bodyReported;
                t->bodyReported = t->bodyRead;
                t->owner->transferDidSendBodyData(delta, t->bodyRead, t->expectedToSend());
            }
            if (!t->responseDelivered) {
                error = PlatformURLErrors::error(NSURLErrorBadServerResponse, url, "no response");
            }
        }
        auto owner = std::move(t->owner);
        recycle(*t, result == CURLE_OK && !t->localError);
        t.reset();
        // The owner posts its completion before the transfer stops counting
        // (at the end of the turn).
        owner->transferDidFinish(error);
        ++endedThisTurn;
    }

    void fail(TransferID id, long code) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        it->second->localError = code;
        finish(id, CURLE_OK);
    }

    void remove(TransferID id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers.erase(it);
        detach(*t);
        recycle(*t, false);
        count.fetch_sub(1);
        PlatformActivity::note();
    }

    void detach(Transfer& t) {
        if (!t.active) return;
        t.active = false;
        if (t.easy) curl_multi_remove_handle(multi, t.easy);
        auto slot = activePerHost.find(t.hostKey);
        if (slot != activePerHost.end() && --slot->second <= 0) activePerHost.erase(slot);
    }

    void expireIdle() {
        const double now = PlatformClock::now();
        std::vector<TransferID> expired;
        for (const auto& [id, t] : transfers) {
            if (t->active && !t->paused && now - t->lastActivity >= t->spec.idleTimeout) expired.push_back(id);
        }
        for (TransferID id : expired) fail(id, NSURLErrorTimedOut);
    }

    int waitMilliseconds() {
        long curlWait = -1;
        curl_multi_timeout(multi, &curlWait);
        double wait = curlWait < 0 ? 1000.0 : static_cast<double>(curlWait);
        bool anyActive = false;
        const double now = PlatformClock::now();
        for (const auto& [id, t] : transfers) {
            if (!t->active || t->paused) continue;
            anyActive = true;
            wait = std::min(wait, std::max(0.0, (t->lastActivity + t->spec.idleTimeout - now) * 1000.0));
        }
        if (anyActive && PlatformClock::isManual()) wait = std::min<double>(wait, kManualClockPollMilliseconds);
        return static_cast<int>(std::ceil(std::min(wait, 1000.0)));
    }
};

PlatformURLLoader::PlatformURLLoader() : impl_(new Impl()) {
    PlatformCryptoKeepLibraryUntilExit();
    curl_global_init(CURL_GLOBAL_DEFAULT);
    impl_->multi = curl_multi_init();
    impl_->wakeFD = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // One connection cache for every transfer; room for many idle keep-alive connections.
    curl_multi_setopt(impl_->multi, CURLMOPT_MAXCONNECTS, 64L);
    std::thread([impl = impl_] { impl->run(); }).detach();
}

namespace {
std::atomic<PlatformURLLoader*> gPlatformURLLoaderShared{nullptr};
}  // namespace

PlatformURLLoader& PlatformURLLoader::shared() {
    static auto* loader = [] {
        auto* made = new PlatformURLLoader();  // never destroyed: see impl_
        gPlatformURLLoaderShared.store(made);
        return made;
    }();
    return *loader;
}

std::size_t PlatformURLLoader::sharedTransferCount() {
    const auto* loader = gPlatformURLLoaderShared.load();
    return loader ? loader->transferCount() : 0;
}

PlatformURLLoader::TransferID PlatformURLLoader::add(PlatformURLTransferSpec spec,
                                                     std::shared_ptr<PlatformURLTransferOwner> owner) {
    auto transfer = std::make_unique<Transfer>();
    {
        std::lock_guard<std::mutex> lock(impl_->mutex);
        transfer->id = impl_->nextID++;
    }
    transfer->hostKey = hostKeyOf(spec);
    transfer->spec = std::move(spec);
    transfer->owner = std::move(owner);
    const TransferID id = transfer->id;
    impl_->count.fetch_add(1);
    impl_->post(AddCommand{std::move(transfer)});
    return id;
}

void PlatformURLLoader::cancel(TransferID transfer) {
    impl_->post(CancelCommand{transfer});
}

void PlatformURLLoader::setPaused(TransferID transfer, bool paused) {
    impl_->post(PauseCommand{transfer, paused});
}

std::size_t PlatformURLLoader::transferCount() const {
    return impl_->count.load();
}
