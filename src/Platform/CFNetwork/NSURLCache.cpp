#include "Platform/CFNetwork/NSURLCache.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <mutex>
#include <system_error>
#include <thread>
#include <tuple>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSJSONSerialization.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformSandbox.h"

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Archive: a small tagged binary record, little-endian lengths.
namespace {
constexpr char kMagic[] = "ZUNCachedURLResponse/1";

class Writer {
public:
    void u8(std::uint8_t v) { out.push_back(v); }
    void u64(std::uint64_t v) {
        std::uint8_t little[8];
        for (int i = 0; i < 8; ++i) little[i] = static_cast<std::uint8_t>(v >> (8 * i));
        out.insert(out.end(), little, little + 8);
    }
    void str(std::string_view s) {
        u64(s.size());
        out.insert(out.end(), s.begin(), s.end());
    }
    void bytes(const NSData& d) {
        u64(d.size());
        out.insert(out.end(), d.begin(), d.end());
    }
    NSData out;
};

// What a Writer would write, counted.
class Sizer {
public:
    void u8(std::uint8_t) { size += 1; }
    void u64(std::uint64_t) { size += 8; }
    void str(std::string_view s) { size += 8 + s.size(); }
    void bytes(const NSData& d) { size += 8 + d.size(); }
    std::uint64_t size = 0;
};

class Reader {
public:
    explicit Reader(const NSData& d) : data(d) {}
    bool u8(std::uint8_t& v) {
        if (pos + 1 > data.size()) return false;
        v = data[pos++];
        return true;
    }
    bool u64(std::uint64_t& v) {
        if (pos + 8 > data.size()) return false;
        v = 0;
        for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(data[pos + i]) << (8 * i);
        pos += 8;
        return true;
    }
    bool str(std::string& s) {
        std::uint64_t n;
        if (!u64(n) || n > data.size() - pos) return false;
        s.assign(reinterpret_cast<const char*>(data.data() + pos), n);
        pos += n;
        return true;
    }
    bool bytes(NSData& d) {
        std::uint64_t n;
        if (!u64(n) || n > data.size() - pos) return false;
        d.assign(data.begin() + static_cast<long>(pos), data.begin() + static_cast<long>(pos + n));
        pos += n;
        return true;
    }
    bool atEnd() const { return pos == data.size(); }

private:
    const NSData& data;
    std::size_t pos = 0;
};

std::uint64_t doubleBits(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}
double bitsDouble(std::uint64_t bits) {
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}
}  // namespace

NSCachedURLResponse::NSCachedURLResponse(std::shared_ptr<NSURLResponse> response, NSData data,
                                         NSURLCacheStoragePolicy storagePolicy)
    : NSCachedURLResponse(std::move(response), std::move(data), Json(nullptr), storagePolicy) {}

NSCachedURLResponse::NSCachedURLResponse(std::shared_ptr<NSURLResponse> response, NSData data, const Json& userInfo,
                                         NSURLCacheStoragePolicy storagePolicy)
    : response_(std::move(response)),
      data_(std::move(data)),
      userInfo_(std::make_unique<Json>(userInfo)),
      storagePolicy_(storagePolicy),
      responseTime_(PlatformClock::wallTime()) {}

NSCachedURLResponse::~NSCachedURLResponse() = default;

const Json& NSCachedURLResponse::userInfo() const {
    return *userInfo_;
}

namespace {
// The archive's layout, for a Writer or a Sizer.
template <class Out>
void writeArchive(Out& w, const NSCachedURLResponse& cached) {
    const auto& response = cached.response();
    w.str(kMagic);
    const auto* http = dynamic_cast<const NSHTTPURLResponse*>(response.get());
    w.u8(!response ? 0 : http ? 2 : 1);
    if (response) {
        w.str(response->URL() ? response->URL()->absoluteString() : std::string());
        w.u8(response->URL() ? 1 : 0);
        if (http) {
            w.u64(static_cast<std::uint64_t>(http->statusCode()));
            w.str(http->HTTPVersion());
            w.u64(http->allHeaderFields().fields().size());
            for (const auto& [name, value] : http->allHeaderFields().fields()) {
                w.str(name);
                w.str(value);
            }
        } else {
            w.str(response->MIMEType());
            w.u64(static_cast<std::uint64_t>(response->expectedContentLength()));
            w.u8(response->textEncodingName() ? 1 : 0);
            w.str(response->textEncodingName().value_or(""));
        }
    }
    w.str(cached.userInfo().dump());
    w.u8(static_cast<std::uint8_t>(cached.storagePolicy()));
    w.u64(doubleBits(cached.responseTime()));
    w.bytes(cached.data());
}
}  // namespace

NSData NSCachedURLResponse::archivedData() const {
    Writer w;
    writeArchive(w, *this);
    return std::move(w.out);
}

std::shared_ptr<NSCachedURLResponse> NSCachedURLResponse::cachedResponseWithArchivedData(const NSData& bytes) {
    Reader r(bytes);
    std::string magic;
    std::uint8_t kind = 0;
    if (!r.str(magic) || magic != kMagic || !r.u8(kind) || kind > 2) return nullptr;
    std::shared_ptr<NSURLResponse> response;
    if (kind != 0) {
        std::string urlText;
        std::uint8_t hasURL = 0;
        if (!r.str(urlText) || !r.u8(hasURL)) return nullptr;
        std::optional<NSURL> url;
        if (hasURL) {
            url = NSURL::URLWithString(urlText);
            if (!url) return nullptr;
        }
        if (kind == 2) {
            std::uint64_t status = 0, count = 0;
            std::string version;
            if (!r.u64(status) || !r.str(version) || !r.u64(count)) return nullptr;
            NSHTTPHeaderFields headers;
            for (std::uint64_t i = 0; i < count; ++i) {
                std::string name, value;
                if (!r.str(name) || !r.str(value)) return nullptr;
                headers.add(name, value);
            }
            response = std::make_shared<NSHTTPURLResponse>(url, static_cast<int>(status), version, headers);
        } else {
            std::string mime, encoding;
            std::uint64_t length = 0;
            std::uint8_t hasEncoding = 0;
            if (!r.str(mime) || !r.u64(length) || !r.u8(hasEncoding) || !r.str(encoding)) return nullptr;
            response =
                std::make_shared<NSURLResponse>(url, mime, static_cast<std::int64_t>(length),
                                                hasEncoding ? std::optional<std::string>(encoding) : std::nullopt);
        }
    }
    std::string userInfoText;
    std::uint8_t policy = 0;
    std::uint64_t timeBits = 0;
    NSData data;
    if (!r.str(userInfoText) || !r.u8(policy) || policy > 2 || !r.u64(timeBits) || !r.bytes(data) || !r.atEnd()) {
        return nullptr;
    }
    auto userInfo =
        NSJSONSerialization::JSONObjectWithData(std::string_view(userInfoText), NSJSONReadingAllowFragments);
    if (!userInfo) return nullptr;
    auto cached = std::make_shared<NSCachedURLResponse>(std::move(response), std::move(data), *userInfo,
                                                        static_cast<NSURLCacheStoragePolicy>(policy));
    cached->setResponseTime(bitsDouble(timeBits));
    return cached;
}

// ---------------------------------------------------------------------------
// The cache.
namespace {
std::string cacheKey(const NSURLRequest& request) {
    if (!request.URL()) return {};
    std::string key = request.URL()->absoluteString();
    if (const auto hash = key.find('#'); hash != std::string::npos) key.resize(hash);
    return key;
}

std::uint64_t memoryCost(const NSCachedURLResponse& cached) {
    std::uint64_t cost = cached.data().size() + 64;
    if (const auto* http = dynamic_cast<const NSHTTPURLResponse*>(cached.response().get())) {
        for (const auto& [name, value] : http->allHeaderFields().fields()) cost += name.size() + value.size();
    }
    return cost;
}

std::string defaultDiskPath() {
    std::string folder = NSBundle::mainBundle()->bundleIdentifier();
    if (folder.empty() || folder.find('/') != std::string::npos || folder == "." || folder == "..") {
        folder = "PlatformURLCache";
    }
    return NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front() + "/" + folder +
           "/URLCache";
}

// The disk work of every URL cache runs on one serial queue for the process,
// so the files of a folder change in the order the caches decided, also
// across cache objects on the same folder (a new one flushes the queue before
// it lists its folder). Each job carries what it needs, so it runs also after
// its cache is gone. Jobs for one file that a later job supersedes (a write
// followed by another write or a removal) are skipped. The queue's turn
// starts a moment (kGatherDelay of real time) after the first job of a burst,
// so the jobs posted meanwhile share one wake-up of the disk thread and many
// stores of one answer (a list reloaded request after request) cost one write.
class URLCacheDiskQueue {
public:
    static URLCacheDiskQueue& shared() {
        static auto* instance = new URLCacheDiskQueue();  // never destroyed: jobs may run at exit
        return *instance;
    }

    // A number for a job on `path`; the job runs only while it is the
    // latest for that path (see isLatest).
    std::uint64_t claim(const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        const std::uint64_t generation = ++generations_;
        latest_[path] = generation;
        return generation;
    }
    bool isLatest(const std::string& path, std::uint64_t generation) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = latest_.find(path);
        return it != latest_.end() && it->second == generation;
    }
    void done(const std::string& path, std::uint64_t generation) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = latest_.find(path);
        if (it != latest_.end() && it->second == generation) latest_.erase(it);
    }

    void post(std::function<void()> job) {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        if (scheduled_) return;
        scheduled_ = true;
        dispatch_async(queue_, [this] {
            std::this_thread::sleep_for(kGatherDelay);
            drain();
        });
    }

    // Runs every job posted so far before returning. Never call it from a job.
    void flush() {
        dispatch_sync(queue_, [this] { drain(); });
    }

private:
    static constexpr std::chrono::milliseconds kGatherDelay{20};

    URLCacheDiskQueue() : queue_(dispatch_queue_create("NSURLCache disk", DISPATCH_QUEUE_SERIAL)) {}

    void drain() {
        for (;;) {
            std::deque<std::function<void()>> batch;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (jobs_.empty()) {
                    scheduled_ = false;
                    return;
                }
                batch.swap(jobs_);
            }
            for (auto& job : batch) job();
        }
    }

    const dispatch_queue_t queue_;
    std::mutex mutex_;
    std::deque<std::function<void()>> jobs_;
    bool scheduled_ = false;
    std::uint64_t generations_ = 0;
    std::unordered_map<std::string, std::uint64_t> latest_;
};

// A stored file: the key, then the archive.
NSData urlCacheFileBytes(const std::string& key, const NSCachedURLResponse& response) {
    Sizer archive;
    writeArchive(archive, response);
    Writer w;
    w.out.reserve(8 + key.size() + 8 + archive.size);
    w.str(key);
    w.u64(archive.size);
    writeArchive(w, response);
    return std::move(w.out);
}
// The size of that file, without making it.
std::uint64_t urlCacheFileSize(const std::string& key, const NSCachedURLResponse& response) {
    Sizer archive;
    writeArchive(archive, response);
    return 8 + key.size() + 8 + archive.size;
}

// Answers may hold what only the user may read: the folder is the owner's
// alone and so is every file (the device's rule, PlatformSandbox), also one
// an earlier run left readable by others.
constexpr fs::perms kURLCacheFolderPermissions = static_cast<fs::perms>(PlatformSandbox::kFolderMode);
constexpr mode_t kURLCacheFileMode = PlatformSandbox::kFileMode;

void urlCacheMakeFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    fs::permissions(folder, kURLCacheFolderPermissions, fs::perm_options::replace, ec);
}

// Writes all of bytes to a new file of the owner's alone; false when it could not.
bool urlCacheWriteNewFile(const fs::path& path, const NSData& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, kURLCacheFileMode);
    if (fd < 0) return false;
    // A file left by an earlier run keeps its mode through O_TRUNC.
    bool ok = ::fchmod(fd, kURLCacheFileMode) == 0;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) written += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && ok;
}

// Writes the file atomically (a temporary file renamed over it); false when
// it could not.
bool urlCacheWriteFile(const std::string& folder, const fs::path& target, const NSData& bytes) {
    std::error_code ec;
    urlCacheMakeFolder(folder);
    const fs::path temporary = target.string() + ".tmp";
    if (!urlCacheWriteNewFile(temporary, bytes)) {
        fs::remove(temporary, ec);
        return false;
    }
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

// The answer in a stored file, if it is one for `key`.
std::shared_ptr<NSCachedURLResponse> urlCacheReadFile(const fs::path& path, const std::string& key) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    NSData bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Reader r(bytes);
    std::string storedKey;
    NSData archive;
    if (r.str(storedKey) && storedKey == key && r.bytes(archive) && r.atEnd()) {
        return NSCachedURLResponse::cachedResponseWithArchivedData(archive);
    }
    return nullptr;
}
}  // namespace

// The memory part and the index of the disk part live under one mutex that
// is never held across disk I/O: stores and removals change the index at
// once and leave the files to the disk queue; an answer whose file is still
// being written is served from the index entry; a file is read with the mutex
// released.
struct NSURLCache::State : std::enable_shared_from_this<NSURLCache::State> {
    struct MemoryEntry {
        std::shared_ptr<NSCachedURLResponse> response;
        std::uint64_t cost = 0;
        std::list<std::string>::iterator position;
    };
    struct DiskEntry {
        std::uint64_t size = 0;
        std::uint64_t lastUse = 0;
        std::uint64_t generation = 0;                  // of the job that writes the file; 0: found on disk
        std::shared_ptr<NSCachedURLResponse> pending;  // until its file is written
    };

    mutable std::mutex mutex;
    std::uint64_t memoryCapacity = 0;
    std::uint64_t diskCapacity = 0;
    std::string diskPath;

    std::unordered_map<std::string, MemoryEntry> memory;
    std::list<std::string> recency;  // most recent first
    std::uint64_t memoryUsage = 0;

    std::mutex scanMutex;  // held while the folder is listed (never with `mutex`)
    std::atomic<bool> diskScanned{false};
    std::unordered_map<std::string, DiskEntry> disk;  // by file name
    std::uint64_t diskUsage = 0;
    std::uint64_t useCounter = 0;

    // The names of recent keys are kept: every store and every look-up
    // that misses memory needs one, and a digest costs more than the rest
    // of a store.
    std::mutex namesMutex;  // innermost: taken with or without `mutex`
    std::unordered_map<std::string, std::string> names;
    static constexpr std::size_t kKeptNames = 256;

    std::string fileName(const std::string& key) {
        {
            std::lock_guard<std::mutex> lock(namesMutex);
            if (const auto it = names.find(key); it != names.end()) return it->second;
        }
        std::string name = hexEncodedString(CC_SHA256(NSData(key.begin(), key.end())));
        std::lock_guard<std::mutex> lock(namesMutex);
        if (names.size() >= kKeptNames) names.clear();
        names.emplace(key, name);
        return name;
    }
    // Plain text joining (a path object per store costs more than the rest
    // of the index change).
    std::string filePath(const std::string& name) const {
        if (diskPath.empty() || diskPath.back() == '/') return diskPath + name;
        return diskPath + "/" + name;
    }

    void removeFromMemory(const std::string& key) {
        auto it = memory.find(key);
        if (it == memory.end()) return;
        memoryUsage -= it->second.cost;
        recency.erase(it->second.position);
        memory.erase(it);
    }
    void trimMemory() {
        while (memoryUsage > memoryCapacity && !recency.empty()) removeFromMemory(recency.back());
    }
    void putInMemory(const std::string& key, const std::shared_ptr<NSCachedURLResponse>& response) {
        removeFromMemory(key);
        const std::uint64_t cost = memoryCost(*response);
        if (cost > memoryCapacity / 20) return;
        recency.push_front(key);
        memory[key] = MemoryEntry{response, cost, recency.begin()};
        memoryUsage += cost;
        trimMemory();
    }
    std::shared_ptr<NSCachedURLResponse> fromMemory(const std::string& key) {
        auto it = memory.find(key);
        if (it == memory.end()) return nullptr;
        recency.splice(recency.begin(), recency, it->second.position);
        return it->second.response;
    }

    // Learns what the disk part holds (once, at the first use with a disk
    // capacity), after the disk queue has finished what earlier caches on
    // this folder left it. Called without `mutex`.
    void ensureScanned() {
        if (diskScanned.load(std::memory_order_acquire)) return;
        std::lock_guard<std::mutex> scanLock(scanMutex);
        if (diskScanned.load(std::memory_order_relaxed)) return;
        std::string folder;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (diskCapacity == 0) return;
            folder = diskPath;
        }
        URLCacheDiskQueue::shared().flush();
        std::error_code ec;
        std::vector<std::tuple<fs::file_time_type, std::string, std::uint64_t>> found;
        if (fs::is_directory(folder, ec))
            fs::permissions(folder, kURLCacheFolderPermissions, fs::perm_options::replace, ec);
        for (const auto& item : fs::directory_iterator(folder, ec)) {
            std::error_code itemError;
            if (!item.is_regular_file(itemError) || item.path().extension() == ".tmp") continue;
            const auto size = item.file_size(itemError);
            const auto time = item.last_write_time(itemError);
            if (itemError) continue;
            // Files an earlier version wrote readable by others.
            const fs::perms perms = item.status(itemError).permissions();
            if (!itemError && (perms & (fs::perms::group_all | fs::perms::others_all)) != fs::perms::none)
                fs::permissions(item.path(), static_cast<fs::perms>(kURLCacheFileMode), fs::perm_options::replace,
                                itemError);
            found.emplace_back(time, item.path().filename().string(), size);
        }
        std::sort(found.begin(), found.end());
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [time, name, size] : found) {
            if (disk.count(name)) continue;
            disk[name] = DiskEntry{size, ++useCounter, 0, nullptr};
            diskUsage += size;
        }
        diskScanned.store(true, std::memory_order_release);
        trimDisk();
    }

    // Index changes (with `mutex` held); the files follow on the disk queue.
    // The entry only, for a file that putOnDisk writes again at once (its
    // job supersedes any job still pending for the file).
    bool forgetOnDisk(const std::string& name) {
        auto it = disk.find(name);
        if (it == disk.end()) return false;
        diskUsage -= it->second.size;
        disk.erase(it);
        return true;
    }
    void removeFromDisk(const std::string& name) {
        if (!forgetOnDisk(name)) return;
        const std::string path = filePath(name);
        const std::uint64_t generation = URLCacheDiskQueue::shared().claim(path);
        URLCacheDiskQueue::shared().post([path, generation] {
            auto& queue = URLCacheDiskQueue::shared();
            if (!queue.isLatest(path, generation)) return;  // stored again meanwhile
            std::error_code ec;
            fs::remove(path, ec);
            queue.done(path, generation);
        });
    }
    void trimDisk() {
        while (diskUsage > diskCapacity && !disk.empty()) {
            auto oldest = std::min_element(disk.begin(), disk.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
            removeFromDisk(std::string(oldest->first));
        }
    }
    // The file's bytes are made when its write comes (a store that a later
    // one supersedes before then costs no bytes); `size` is theirs.
    void putOnDisk(const std::string& name, const std::string& key,
                   const std::shared_ptr<NSCachedURLResponse>& response, std::uint64_t size) {
        const std::string path = filePath(name);
        const std::uint64_t generation = URLCacheDiskQueue::shared().claim(path);
        disk[name] = DiskEntry{size, ++useCounter, generation, response};
        diskUsage += size;
        std::weak_ptr<State> weak = weak_from_this();
        URLCacheDiskQueue::shared().post([weak, folder = diskPath, path, name, key, response, generation] {
            auto& queue = URLCacheDiskQueue::shared();
            if (!queue.isLatest(path, generation)) return;  // replaced or removed meanwhile
            const bool written = urlCacheWriteFile(folder, path, urlCacheFileBytes(key, *response));
            queue.done(path, generation);
            const auto state = weak.lock();
            if (!state) return;
            std::lock_guard<std::mutex> lock(state->mutex);
            const auto it = state->disk.find(name);
            if (it == state->disk.end() || it->second.generation != generation) return;
            if (written) {
                it->second.pending.reset();  // served from the file from now on
            } else {
                state->diskUsage -= it->second.size;
                state->disk.erase(it);
            }
        });
        trimDisk();
    }
};

NSURLCache::NSURLCache(std::uint64_t memoryCapacity, std::uint64_t diskCapacity, std::optional<std::string> diskPath)
    : state_(std::make_shared<State>()) {
    state_->memoryCapacity = memoryCapacity;
    state_->diskCapacity = diskCapacity;
    if (!diskPath || diskPath->empty()) {
        state_->diskPath = defaultDiskPath();
    } else if (fs::path(*diskPath).is_absolute()) {
        state_->diskPath = *diskPath;
    } else {
        state_->diskPath =
            NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true).front() + "/" + *diskPath;
    }
}

NSURLCache::~NSURLCache() = default;

namespace {
std::mutex gSharedMutex;
// Never destroyed: worker threads may still reach the shared instance while
// the process exits.
std::shared_ptr<NSURLCache>& gShared() {
    static auto* shared = new std::shared_ptr<NSURLCache>();
    return *shared;
}
}  // namespace

std::shared_ptr<NSURLCache> NSURLCache::sharedURLCache() {
    std::lock_guard<std::mutex> lock(gSharedMutex);
    if (!gShared()) gShared() = std::make_shared<NSURLCache>(512000, 10000000);
    return gShared();
}

void NSURLCache::setSharedURLCache(std::shared_ptr<NSURLCache> cache) {
    std::lock_guard<std::mutex> lock(gSharedMutex);
    gShared() = std::move(cache);
}

std::shared_ptr<NSCachedURLResponse> NSURLCache::cachedResponseForRequest(const NSURLRequest& request) {
    const std::string key = cacheKey(request);
    if (key.empty()) return nullptr;
    State& state = *state_;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto found = state.fromMemory(key)) return found;
        if (state.diskCapacity == 0) return nullptr;
    }
    state.ensureScanned();
    const std::string name = state.fileName(key);
    std::uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (auto found = state.fromMemory(key)) return found;
        const auto it = state.disk.find(name);
        if (it == state.disk.end()) return nullptr;
        it->second.lastUse = ++state.useCounter;
        if (it->second.pending) {
            auto found = it->second.pending;  // its file is still being written
            state.putInMemory(key, found);
            return found;
        }
        generation = it->second.generation;
    }
    // The file is read without the mutex.
    auto found = urlCacheReadFile(state.filePath(name), key);
    std::lock_guard<std::mutex> lock(state.mutex);
    const auto it = state.disk.find(name);
    if (it == state.disk.end() || it->second.generation != generation) {
        // Stored again or removed while the file was read: what is in memory
        // now is newer than what was read.
        if (auto newer = state.fromMemory(key)) return newer;
        return found;
    }
    if (!found) {
        state.removeFromDisk(name);  // unreadable: drop it
        return nullptr;
    }
    state.putInMemory(key, found);
    return found;
}

void NSURLCache::storeCachedResponse(const std::shared_ptr<NSCachedURLResponse>& cachedResponse,
                                     const NSURLRequest& request) {
    const std::string key = cacheKey(request);
    if (key.empty() || !cachedResponse) return;
    State& state = *state_;
    bool usesDisk;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        usesDisk = state.diskCapacity > 0;
    }
    // The file's name and size are worked out before the mutex is taken.
    std::string name;
    std::uint64_t size = 0;
    const bool allowedOnDisk = cachedResponse->storagePolicy() == NSURLCacheStorageAllowed;
    if (usesDisk) {
        state.ensureScanned();
        name = state.fileName(key);
        if (allowedOnDisk) size = urlCacheFileSize(key, *cachedResponse);
    }
    std::lock_guard<std::mutex> lock(state.mutex);
    state.removeFromMemory(key);
    const bool diskNow = state.diskCapacity > 0 && state.diskScanned.load(std::memory_order_acquire);
    if (diskNow) {
        if (name.empty()) name = state.fileName(key);
        if (allowedOnDisk && size == 0) size = urlCacheFileSize(key, *cachedResponse);  // capacity set meanwhile
    }
    const bool writesFile = diskNow && allowedOnDisk && size <= state.diskCapacity / 20;
    if (writesFile) {
        state.forgetOnDisk(name);  // the write below replaces the file
    } else if (diskNow) {
        state.removeFromDisk(name);
    }
    if (cachedResponse->storagePolicy() == NSURLCacheStorageNotAllowed) return;
    state.putInMemory(key, cachedResponse);
    if (writesFile) state.putOnDisk(name, key, cachedResponse, size);
}

void NSURLCache::removeCachedResponseForRequest(const NSURLRequest& request) {
    const std::string key = cacheKey(request);
    if (key.empty()) return;
    state_->ensureScanned();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->removeFromMemory(key);
    if (state_->diskCapacity > 0) state_->removeFromDisk(state_->fileName(key));
}

void NSURLCache::removeAllCachedResponses() {
    state_->ensureScanned();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->memory.clear();
    state_->recency.clear();
    state_->memoryUsage = 0;
    while (!state_->disk.empty()) state_->removeFromDisk(std::string(state_->disk.begin()->first));
}

std::uint64_t NSURLCache::memoryCapacity() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->memoryCapacity;
}

void NSURLCache::setMemoryCapacity(std::uint64_t bytes) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->memoryCapacity = bytes;
    state_->trimMemory();
}

std::uint64_t NSURLCache::diskCapacity() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->diskCapacity;
}

void NSURLCache::setDiskCapacity(std::uint64_t bytes) {
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->diskCapacity = bytes;
    }
    state_->ensureScanned();
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->trimDisk();
}

std::uint64_t NSURLCache::currentMemoryUsage() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->memoryUsage;
}

std::uint64_t NSURLCache::currentDiskUsage() const {
    state_->ensureScanned();
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->diskUsage;
}

const std::string& NSURLCache::diskPath() const {
    return state_->diskPath;
}
