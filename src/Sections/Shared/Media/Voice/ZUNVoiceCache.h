#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Foundation/Dispatch.h"
#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class KeyValueMemoryCache;
class NSNotification;
class NSURL;

// Voice clips by URL, in memory (at most maximumMemoryCacheSize bytes of
// clips; emptied on a memory warning) and as plain files in the caches
// folder "com.corvane.zun.voice", named by the MD5 of the URL's absolute text
// (so two URLs differing only in letter case are two entries). A file's
// modification date is its age.
//
// Trimming (updateDiskCache): files last written maximumDiskCacheAge ago or
// earlier are deleted; when the rest exceeds maximumDiskUsage, the oldest go
// until less than half of it remains. It runs when the cache is made (the
// launch makes it), asynchronously when the app enters the background, and
// synchronously at termination (which the system rarely delivers).
//
// Threads: any. Every disk access runs on the serial queue "voice cache io
// queue": stores are asynchronous there, reads and trimming wait for it (a
// read after a store of the same clip sees the file). The memory cache is
// safe from any thread. Never call the waiting operations on that queue.
class ZUNVoiceCache : public NSObject {
public:
    static std::shared_ptr<ZUNVoiceCache> cache();
    ~ZUNVoiceCache() override;

    const std::string& diskCacheBasename() const { return diskCacheBasename_; }
    double maximumDiskCacheAge() const { return maximumDiskCacheAge_; }
    std::int64_t maximumDiskUsage() const { return maximumDiskUsage_; }
    std::int64_t maximumMemoryCacheSize() const { return maximumMemoryCacheSize_; }
    const std::shared_ptr<KeyValueMemoryCache>& memoryCache() const { return memoryCache_; }

    // <caches>/com.corvane.zun.voice/<md5 of the absolute URL text>.
    std::string cachedPathForURL(const NSURL& url) const;
    // Nothing without data or URL. Memory at once; the file later on the
    // queue when toDisk (a failure to write is dropped: memory only).
    void storeVoice(const std::optional<NSData>& data, const std::optional<NSURL>& url, bool toDisk);
    std::optional<NSData> voiceFromMemoryCacheForURL(const std::optional<NSURL>& url) const;
    // Memory first, else the file (read on the queue, kept in memory).
    std::optional<NSData> voiceFromDiskCacheForURL(const std::optional<NSURL>& url);
    // The folder exists as a folder afterwards (a file in its place is
    // removed first); false when that cannot be done.
    bool createDiskCachePathIfNeeded();
    void clearMemoryCache();
    // Trims the disk cache; waits for the queue.
    void updateDiskCache();
    // Waits until the disk work queued so far is done (tests, termination).
    void waitForDiskWork();

    ZUNVoiceCache();

private:
    void start();
    std::string diskCachePath() const;
    void trimDiskCache();
    void applicationDidReceiveMemoryWarning(const NSNotification&);
    void applicationDidEnterBackground(const NSNotification&);
    void applicationWillTerminate(const NSNotification&);

    const std::string diskCacheBasename_ = "com.corvane.zun.voice";
    const double maximumDiskCacheAge_ = 604800.0;
    const std::int64_t maximumDiskUsage_ = 104857600;
    const std::int64_t maximumMemoryCacheSize_ = 20971520;
    std::shared_ptr<KeyValueMemoryCache> memoryCache_;
    dispatch_queue_t queue_;
};

// The app's alert sound (the bundle's "alert_sound.caf"; id 0 when it is
// missing or unreadable) and the vibration. Main thread.
class ZUNSoundManager : public NSObject {
public:
    static std::shared_ptr<ZUNSoundManager> manager();
    ZUNSoundManager();
    ~ZUNSoundManager() override;
    std::uint32_t alertSoundID() const { return alertSoundID_; }
    // The alert sound through the system's alert-sound service.
    void alert();
    // The system's vibration (sound id 4095).
    void vibrate();

private:
    std::uint32_t alertSoundID_ = 0;
};
