#include "Support/Cache/KeyValueDiskCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Platform/CommonCrypto/CommonDigest.h"
#include "Platform/Foundation/NSData+Hex.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/PlatformClock.h"
#include "Platform/Foundation/PlatformFileIO.h"
#include "Support/Cache/KeyValueCacheCompletion.h"

namespace {

constexpr std::size_t kNameLength = 64;  // hex SHA-256

bool isEntryName(std::string_view name) {
    return name.size() == kNameLength && std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// ".<entry name>.tmp-XXXXXX": what an interrupted atomic write leaves behind.
bool isLeftoverTemporary(std::string_view name) {
    return name.size() > kNameLength + 1 && name[0] == '.' && isEntryName(name.substr(1, kNameLength)) &&
           name.substr(kNameLength + 1).starts_with(".tmp-");
}

std::string fileNameForKey(const std::string& key) {
    return hexEncodedString(CC_SHA256(dataFromString(key)));
}

double secondsOf(const struct timespec& time) {
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

struct timespec timespecOf(double seconds) {
    const double whole = std::floor(seconds);
    struct timespec time {};
    time.tv_sec = static_cast<time_t>(whole);
    time.tv_nsec = std::clamp(static_cast<long>(std::llround((seconds - whole) * 1e9)), 0L, 999999999L);
    return time;
}

// Sets the file's access time to usedAt and, when given, its modification time to storedAt.
void setFileTimes(const std::string& path, double usedAt, std::optional<double> storedAt) {
    struct timespec times[2] = {timespecOf(usedAt), {}};
    if (storedAt) {
        times[1] = timespecOf(*storedAt);
    } else {
        times[1].tv_nsec = UTIME_OMIT;
    }
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);  // a failure only costs the order after a restart
}

// A negative or NaN age counts as 0.
double diskSanitizedAge(double seconds) {
    return seconds >= 0 ? seconds : 0;
}

std::mutex gDiskCacheRegistryMutex;
std::map<std::string, std::weak_ptr<KeyValueDiskCache>>& diskCacheRegistry() {
    static auto* caches = new std::map<std::string, std::weak_ptr<KeyValueDiskCache>>();
    return *caches;
}

}  // namespace

// What the cache knows of its folder. Used only on the cache's queue.
struct KeyValueDiskCache::Index {
    using Recent = std::list<const std::string*>;  // file names owned by `files`; front: most recently used
    struct File {
        std::uint64_t size = 0;
        double storedAt = 0;
        Recent::iterator recent;
    };
    using Files = std::unordered_map<std::string, File>;

    explicit Index(std::string folder) : folder(std::move(folder)) {}

    std::string pathOf(const std::string& name) const { return folder + "/" + name; }

    void load() {
        struct Found {
            std::string name;
            File file;
            double usedAt;
        };
        std::vector<Found> found;
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* item = ::readdir(dir)) {
                const std::string name = item->d_name;
                struct stat st;
                if (isEntryName(name)) {
                    if (::lstat(pathOf(name).c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
                        found.push_back(
                            {name, File{std::uint64_t(st.st_size), secondsOf(st.st_mtim), {}}, secondsOf(st.st_atim)});
                    }
                } else if (isLeftoverTemporary(name)) {
                    ::unlink(pathOf(name).c_str());
                }
            }
            ::closedir(dir);
        }
        std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
            return a.usedAt != b.usedAt ? a.usedAt > b.usedAt : a.name < b.name;
        });
        for (auto& item : found) {
            auto [it, inserted] = files.emplace(std::move(item.name), item.file);
            recent.push_back(&it->first);
            it->second.recent = std::prev(recent.end());
            totalSize += it->second.size;
        }
    }

    void put(const std::string& name, std::uint64_t size, double now) {
        auto [it, inserted] = files.try_emplace(name);
        if (inserted) {
            recent.push_front(&it->first);
            it->second.recent = recent.begin();
        } else {
            totalSize -= it->second.size;
            recent.splice(recent.begin(), recent, it->second.recent);
        }
        it->second.size = size;
        it->second.storedAt = now;
        totalSize += size;
    }

    void touch(Files::iterator it) { recent.splice(recent.begin(), recent, it->second.recent); }

    void forget(Files::iterator it) {
        recent.erase(it->second.recent);
        totalSize -= it->second.size;
        files.erase(it);
    }

    // Removes the file and its record; a file already gone counts as removed.
    bool remove(Files::iterator it) {
        if (::unlink(pathOf(it->first).c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) return false;
        forget(it);
        return true;
    }

    bool removeAll() {
        bool ok = true;
        for (auto it = recent.begin(); it != recent.end();) {
            auto file = files.find(**it);
            ++it;
            if (!remove(file)) ok = false;
        }
        return ok;
    }

    // Removes least recently used entries until both limits hold (an entry
    // whose file cannot be removed is kept and skipped).
    void trim(std::size_t count, std::uint64_t size) {
        auto it = recent.end();
        while (it != recent.begin() && (files.size() > count || totalSize > size)) {
            auto victim = std::prev(it);
            if (!remove(files.find(**victim))) it = victim;
        }
    }

    void trimToDate(double date) {
        for (auto it = files.begin(); it != files.end();) {
            auto current = it++;
            if (current->second.storedAt < date) remove(current);
        }
    }

    bool expired(const File& file, double now, double ageLimit) const { return now - file.storedAt > ageLimit; }

    std::optional<NSData> read(const std::string& name, double ageLimit) {
        auto it = files.find(name);
        if (it == files.end()) return std::nullopt;
        const double now = PlatformClock::wallTime();
        if (expired(it->second, now, ageLimit)) {
            remove(it);
            return std::nullopt;
        }
        const std::string path = pathOf(name);
        auto bytes = dataWithContentsOfFile(path);
        if (!bytes) {
            forget(it);  // removed behind the cache's back
            return std::nullopt;
        }
        touch(it);
        setFileTimes(path, now, std::nullopt);
        return bytes;
    }

    bool contains(const std::string& name, double ageLimit) const {
        auto it = files.find(name);
        return it != files.end() && !expired(it->second, PlatformClock::wallTime(), ageLimit);
    }

    bool write(const std::string& name, const NSData& object, std::size_t countLimit, std::uint64_t sizeLimit) {
        const std::string path = pathOf(name);
        auto existing = files.find(name);
        if (countLimit == 0 || object.size() > sizeLimit) {
            if (existing != files.end()) remove(existing);
            return false;
        }
        const std::string_view bytes(reinterpret_cast<const char*>(object.data()), object.size());
        bool ok = PlatformFileIO::writeAtomically(path, bytes, std::nullopt);
        if (!ok && !std::filesystem::is_directory(folder)) {
            // The folder was removed behind the cache's back (the system may purge caches).
            ok = NSFileManager::defaultManager()->createDirectoryAtPath(folder, true) &&
                 PlatformFileIO::writeAtomically(path, bytes, std::nullopt);
        }
        if (!ok) {
            // Never answer the value this one was meant to replace.
            if (existing != files.end()) remove(existing);
            return false;
        }
        const double now = PlatformClock::wallTime();
        setFileTimes(path, now, now);
        put(name, object.size(), now);
        trim(countLimit, sizeLimit);
        return files.count(name) > 0;  // false when older entries could not be removed to make room
    }

    bool removeNamed(const std::string& name) {
        auto it = files.find(name);
        return it == files.end() || remove(it);
    }

    void trimForFreeSpace(std::uint64_t limit) {
        if (limit == 0) return;
        auto attributes = NSFileManager::defaultManager()->attributesOfFileSystemForPath(folder);
        if (!attributes || attributes->systemFreeSize >= limit) return;
        const std::uint64_t shortfall = limit - attributes->systemFreeSize;
        trim(kNoLimit, totalSize > shortfall ? totalSize - shortfall : 0);
    }

    const std::string folder;
    Files files;
    Recent recent;
    std::uint64_t totalSize = 0;
};

std::shared_ptr<KeyValueDiskCache> KeyValueDiskCache::initWithPath(const std::string& path, NSErrorPtr* error) {
    namespace fs = std::filesystem;
    if (path.empty()) {
        NSErrorAssign(error, PlatformFileIO::errorForErrno(ENOENT, path, true, "Cannot make the cache folder"));
        return nullptr;
    }
    if (!NSFileManager::defaultManager()->createDirectoryAtPath(path, true, error)) return nullptr;
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    const std::string folder = ec ? path : canonical.string();

    std::lock_guard<std::mutex> lock(gDiskCacheRegistryMutex);
    auto& caches = diskCacheRegistry();
    if (auto it = caches.find(folder); it != caches.end()) {
        if (auto live = it->second.lock()) return live;
    }
    std::shared_ptr<KeyValueDiskCache> cache(new KeyValueDiskCache(folder));
    caches[folder] = cache;
    cache->async([](Index& index) { index.load(); });
    cache->scheduleAutoTrim();
    return cache;
}

KeyValueDiskCache::KeyValueDiskCache(std::string path)
    : path_(std::move(path)),
      queue_(dispatch_queue_create("KeyValueDiskCache " + path_, DISPATCH_QUEUE_SERIAL)),
      index_(std::make_unique<Index>(path_)) {}

KeyValueDiskCache::~KeyValueDiskCache() {
    std::lock_guard<std::mutex> lock(gDiskCacheRegistryMutex);
    auto& caches = diskCacheRegistry();
    if (auto it = caches.find(path_); it != caches.end() && it->second.expired()) caches.erase(it);
}

void KeyValueDiskCache::sync(const std::function<void(Index&)>& work) {
    dispatch_sync(queue_, [&] { work(*index_); });
}

// The block keeps the cache alive until it has run, so queued writes are never lost.
void KeyValueDiskCache::async(std::function<void(Index&)> work) {
    dispatch_async(queue_, [cache = self<KeyValueDiskCache>(), work = std::move(work)] { work(*cache->index_); });
}

// --- synchronous calls ---

std::optional<NSData> KeyValueDiskCache::objectForKey(const std::string& key) {
    std::optional<NSData> result;
    const std::string name = fileNameForKey(key);
    const double ageLimit = ageLimit_;
    sync([&](Index& index) { result = index.read(name, ageLimit); });
    return result;
}

bool KeyValueDiskCache::containsObjectForKey(const std::string& key) {
    bool contains = false;
    const std::string name = fileNameForKey(key);
    const double ageLimit = ageLimit_;
    sync([&](Index& index) { contains = index.contains(name, ageLimit); });
    return contains;
}

bool KeyValueDiskCache::setObject(const NSData& object, const std::string& key) {
    bool ok = false;
    const std::string name = fileNameForKey(key);
    const std::size_t countLimit = countLimit_;
    const std::uint64_t sizeLimit = sizeLimit_;
    sync([&](Index& index) { ok = index.write(name, object, countLimit, sizeLimit); });
    return ok;
}

bool KeyValueDiskCache::removeObjectForKey(const std::string& key) {
    bool ok = true;
    const std::string name = fileNameForKey(key);
    sync([&](Index& index) { ok = index.removeNamed(name); });
    return ok;
}

bool KeyValueDiskCache::removeAllObjects() {
    bool ok = true;
    sync([&](Index& index) { ok = index.removeAll(); });
    return ok;
}

// --- asynchronous calls ---

void KeyValueDiskCache::objectForKey(const std::string& key, ObjectBlock block) {
    async([this, key, block = std::move(block)](Index& index) mutable {
        completeOnGlobalQueue(std::move(block), key, index.read(fileNameForKey(key), ageLimit_));
    });
}

void KeyValueDiskCache::containsObjectForKey(const std::string& key, ContainsBlock block) {
    async([this, key, block = std::move(block)](Index& index) mutable {
        completeOnGlobalQueue(std::move(block), key, index.contains(fileNameForKey(key), ageLimit_));
    });
}

void KeyValueDiskCache::setObject(NSData object, const std::string& key, DoneBlock block) {
    async([this, key, object = std::move(object), block = std::move(block)](Index& index) mutable {
        completeOnGlobalQueue(std::move(block), index.write(fileNameForKey(key), object, countLimit_, sizeLimit_));
    });
}

void KeyValueDiskCache::removeObjectForKey(const std::string& key, DoneBlock block) {
    async([key, block = std::move(block)](Index& index) mutable {
        completeOnGlobalQueue(std::move(block), index.removeNamed(fileNameForKey(key)));
    });
}

void KeyValueDiskCache::removeAllObjects(DoneBlock block) {
    async([block = std::move(block)](Index& index) mutable {
        completeOnGlobalQueue(std::move(block), index.removeAll());
    });
}

// --- totals, limits, trims ---

std::size_t KeyValueDiskCache::totalCount() {
    std::size_t count = 0;
    sync([&](Index& index) { count = index.files.size(); });
    return count;
}

std::uint64_t KeyValueDiskCache::totalSize() {
    std::uint64_t size = 0;
    sync([&](Index& index) { size = index.totalSize; });
    return size;
}

void KeyValueDiskCache::setAgeLimit(double seconds) {
    ageLimit_ = diskSanitizedAge(seconds);
}

void KeyValueDiskCache::setAutoTrimInterval(double seconds) {
    autoTrimInterval_ = seconds;
    scheduleAutoTrim();
}

void KeyValueDiskCache::trimToCount(std::size_t count) {
    sync([&](Index& index) { index.trim(count, kNoSizeLimit); });
}

void KeyValueDiskCache::trimToSize(std::uint64_t bytes) {
    sync([&](Index& index) { index.trim(kNoLimit, bytes); });
}

void KeyValueDiskCache::trimToDate(double date) {
    sync([&](Index& index) { index.trimToDate(date); });
}

void KeyValueDiskCache::trimForFreeDiskSpace() {
    const std::uint64_t limit = freeDiskSpaceLimit_;
    sync([&](Index& index) { index.trimForFreeSpace(limit); });
}

// Replaces the pending automatic trim (if any) by one `autoTrimInterval`
// from now. The timer holds the cache weakly: it stops when the cache goes.
void KeyValueDiskCache::scheduleAutoTrim() {
    const std::uint64_t generation = ++autoTrimGeneration_;
    const double interval = autoTrimInterval_;
    if (!(interval > 0) || !std::isfinite(interval)) return;
    std::weak_ptr<KeyValueDiskCache> weak = self<KeyValueDiskCache>();
    const auto delay = static_cast<std::int64_t>(std::llround(interval * double(NSEC_PER_SEC)));
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, delay), queue_, [weak, generation] {
        auto cache = weak.lock();
        if (!cache || cache->autoTrimGeneration_ != generation) return;
        cache->autoTrim(*cache->index_);
        cache->scheduleAutoTrim();
    });
}

void KeyValueDiskCache::autoTrim(Index& index) {
    const double ageLimit = ageLimit_;
    if (std::isfinite(ageLimit)) index.trimToDate(PlatformClock::wallTime() - ageLimit);
    index.trim(countLimit_, sizeLimit_);
    index.trimForFreeSpace(freeDiskSpaceLimit_);
}
