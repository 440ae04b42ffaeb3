#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSError.h"
#include "Platform/Foundation/NSObject.h"

// The disk layer of KeyValueCache: byte values by text key, one file per
// entry in one folder, within a count, a size, an age and a free-disk-space
// limit.
//
// - A key's file is named by the lower-case hex SHA-256 of the key's UTF-8
//   bytes, so any key ("/", "..", NUL, any length) stays one plain file
//   inside the folder. Files are written atomically (a reader sees the old
//   value or the new one). The file holds the value's bytes and nothing else.
// - An entry's time of storing is its file's modification time and its last
//   use its access time, both set by the cache on the wall clock
//   (PlatformClock::wallTime()), so that ages and least-recently-used order
//   survive a restart. Age counts from the time of storing.
// - One serial queue per folder runs every file operation in call order; the
//   synchronous calls wait for their turn, so they also see every write
//   queued before them. Completion blocks run on the global queue of default
//   priority, never on the cache's queue, so they may call the cache again.
// - The cache keeps an index of its files (read from the folder when it is
//   opened). Files whose names are not entry names are left alone, apart from
//   the temporary files an interrupted write leaves, which are removed.
// - A store that exceeds the count or size limit removes the least recently
//   used entries at once. An entry older than ageLimit is never answered.
//   Every autoTrimInterval seconds of the platform clock the cache also
//   removes expired entries and, while the file system's free space is below
//   freeDiskSpaceLimit, least recently used entries until the bytes removed
//   make up the shortfall (or nothing is left).
// - One object per folder: initWithPath answers the live object for a folder
//   that is already open.
class KeyValueDiskCache : public NSObject {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    static constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();
    static constexpr double kNoAgeLimit = std::numeric_limits<double>::infinity();

    using ObjectBlock = std::function<void(const std::string& key, std::optional<NSData> object)>;
    using ContainsBlock = std::function<void(const std::string& key, bool contains)>;
    using DoneBlock = std::function<void(bool success)>;

    // Opens (creating when needed, with intermediate folders) the cache in
    // the folder at path. None, with *error set, when the folder cannot be
    // made (say, a file stands there).
    static std::shared_ptr<KeyValueDiskCache> initWithPath(const std::string& path, NSErrorPtr* error = nullptr);
    ~KeyValueDiskCache() override;

    const std::string& path() const { return path_; }

    // Synchronous calls: wait for the cache's queue.
    std::optional<NSData> objectForKey(const std::string& key);
    bool containsObjectForKey(const std::string& key);
    // False when the file could not be written or the value does not fit in
    // the count or size limit; the key then has no entry (an earlier value
    // is removed too).
    bool setObject(const NSData& object, const std::string& key);
    // False when an existing file could not be removed; a missing key is a success.
    bool removeObjectForKey(const std::string& key);
    bool removeAllObjects();

    // Asynchronous calls: queued in order behind every earlier call; the
    // block runs afterwards on a global queue. The blocks of stores and
    // removals may be empty (nullptr).
    void objectForKey(const std::string& key, ObjectBlock block);
    void containsObjectForKey(const std::string& key, ContainsBlock block);
    void setObject(NSData object, const std::string& key, DoneBlock block);
    void removeObjectForKey(const std::string& key, DoneBlock block);
    void removeAllObjects(DoneBlock block);

    std::size_t totalCount();
    std::uint64_t totalSize();  // bytes of the values

    // Limits; changing one takes effect with the next store or trim.
    std::size_t countLimit() const { return countLimit_; }
    void setCountLimit(std::size_t limit) { countLimit_ = limit; }
    std::uint64_t sizeLimit() const { return sizeLimit_; }
    void setSizeLimit(std::uint64_t bytes) { sizeLimit_ = bytes; }
    // Seconds; a negative or NaN limit counts as 0.
    double ageLimit() const { return ageLimit_; }
    void setAgeLimit(double seconds);
    // Bytes of free space the cache gives way to (0, the default: none).
    std::uint64_t freeDiskSpaceLimit() const { return freeDiskSpaceLimit_; }
    void setFreeDiskSpaceLimit(std::uint64_t bytes) { freeDiskSpaceLimit_ = bytes; }
    // Seconds between automatic trims (default 60); the next one comes that
    // long after the change. Zero, a negative value or NaN: no automatic trims.
    double autoTrimInterval() const { return autoTrimInterval_; }
    void setAutoTrimInterval(double seconds);

    // Synchronous trims. Count and size remove least recently used entries
    // first; trimToDate removes entries stored before `date` (seconds since
    // 1970); trimForFreeDiskSpace does what the automatic trim does for the
    // free-space limit.
    void trimToCount(std::size_t count);
    void trimToSize(std::uint64_t bytes);
    void trimToDate(double date);
    void trimForFreeDiskSpace();

private:
    struct Index;
    explicit KeyValueDiskCache(std::string path);

    void sync(const std::function<void(Index&)>& work);
    void async(std::function<void(Index&)> work);
    void scheduleAutoTrim();
    void autoTrim(Index& index);

    const std::string path_;
    const dispatch_queue_t queue_;
    const std::unique_ptr<Index> index_;  // used only on queue_
    std::atomic<std::size_t> countLimit_{kNoLimit};
    std::atomic<std::uint64_t> sizeLimit_{kNoSizeLimit};
    std::atomic<double> ageLimit_{kNoAgeLimit};
    std::atomic<std::uint64_t> freeDiskSpaceLimit_{0};
    std::atomic<double> autoTrimInterval_{60};
    std::atomic<std::uint64_t> autoTrimGeneration_{0};
};
