#include "Sections/Shared/Media/Voice/ZUNVoiceCache.h"

#include <algorithm>
#include <vector>

#include "General/Additions/NSString+MD5.h"
#include "Platform/AudioToolbox/AudioServices.h"
#include "Platform/Foundation/BindWeak.h"
#include "Platform/Foundation/NSBundle.h"
#include "Platform/Foundation/NSDate.h"
#include "Platform/Foundation/NSFileManager.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/NSPathUtilities.h"
#include "Platform/Foundation/NSURL.h"
#include "Platform/UIKit/UIApplication.h"
#include "Support/Cache/KeyValueMemoryCache.h"

std::shared_ptr<ZUNVoiceCache> ZUNVoiceCache::cache() {
    static dispatch_once_t once;
    static std::shared_ptr<ZUNVoiceCache> shared;
    dispatch_once(&once, [] {
        shared = std::make_shared<ZUNVoiceCache>();
        shared->start();
    });
    return shared;
}

ZUNVoiceCache::ZUNVoiceCache()
    : memoryCache_(KeyValueMemoryCache::create()),
      queue_(dispatch_queue_create("voice cache io queue", DISPATCH_QUEUE_SERIAL)) {
    memoryCache_->setCostLimit(static_cast<std::size_t>(maximumMemoryCacheSize_));
    // Clips stay in memory in the background; the memory warning empties it
    // (our own observer, below).
    memoryCache_->setShouldRemoveAllObjectsWhenEnteringBackground(false);
    memoryCache_->setShouldRemoveAllObjectsOnMemoryWarning(false);
}

ZUNVoiceCache::~ZUNVoiceCache() = default;

void ZUNVoiceCache::start() {
    auto center = NSNotificationCenter::defaultCenter();
    auto me = self<ZUNVoiceCache>();
    center->addObserver(me, &ZUNVoiceCache::applicationDidReceiveMemoryWarning,
                        UIApplicationDidReceiveMemoryWarningNotification);
    center->addObserver(me, &ZUNVoiceCache::applicationDidEnterBackground, UIApplicationDidEnterBackgroundNotification);
    center->addObserver(me, &ZUNVoiceCache::applicationWillTerminate, UIApplicationWillTerminateNotification);
    // Termination is rarely delivered: trim when the cache is made (at launch)
    // as well, without holding up the caller.
    std::weak_ptr<ZUNVoiceCache> weak = me;
    dispatch_async(queue_, bindWeak(weak, &ZUNVoiceCache::trimDiskCache));
}

std::string ZUNVoiceCache::diskCachePath() const {
    const auto caches = NSSearchPathForDirectoriesInDomains(NSCachesDirectory, NSUserDomainMask, true);
    return (caches.empty() ? NSTemporaryDirectory() : caches.front()) + "/" + diskCacheBasename_;
}

std::string ZUNVoiceCache::cachedPathForURL(const NSURL& url) const {
    return diskCachePath() + "/" + MD5Digest(url.absoluteString());
}

void ZUNVoiceCache::storeVoice(const std::optional<NSData>& data, const std::optional<NSURL>& url, bool toDisk) {
    if (!data || !url) return;
    const std::string path = cachedPathForURL(*url);
    memoryCache_->setObject(*data, path);
    if (!toDisk) return;
    std::weak_ptr<ZUNVoiceCache> weak = self<ZUNVoiceCache>();
    dispatch_async(queue_, [weak, bytes = *data, path] {
        auto cache = weak.lock();
        if (!cache || !cache->createDiskCachePathIfNeeded()) return;
        NSFileManager::defaultManager()->createFileAtPath(path, bytes);
    });
}

std::optional<NSData> ZUNVoiceCache::voiceFromMemoryCacheForURL(const std::optional<NSURL>& url) const {
    if (!url) return std::nullopt;
    return memoryCache_->objectForKey(cachedPathForURL(*url));
}

std::optional<NSData> ZUNVoiceCache::voiceFromDiskCacheForURL(const std::optional<NSURL>& url) {
    if (!url) return std::nullopt;
    if (auto data = voiceFromMemoryCacheForURL(url)) return data;
    const std::string path = cachedPathForURL(*url);
    std::optional<NSData> data;
    dispatch_sync(queue_, [&] {
        bool folder = false;
        if (NSFileManager::defaultManager()->fileExistsAtPath(path, &folder) && !folder)
            data = dataWithContentsOfFile(path);
    });
    if (data) storeVoice(data, url, false);
    return data;
}

bool ZUNVoiceCache::createDiskCachePathIfNeeded() {
    auto files = NSFileManager::defaultManager();
    const std::string path = diskCachePath();
    bool folder = false;
    if (files->fileExistsAtPath(path, &folder)) {
        if (folder) return true;
        if (!files->removeItemAtPath(path)) return false;
    }
    return files->createDirectoryAtPath(path, true);
}

void ZUNVoiceCache::clearMemoryCache() {
    memoryCache_->removeAllObjects();
}

void ZUNVoiceCache::updateDiskCache() {
    dispatch_sync(queue_, [this] { trimDiskCache(); });
}

void ZUNVoiceCache::waitForDiskWork() {
    dispatch_sync(queue_, [] {});
}

void ZUNVoiceCache::trimDiskCache() {
    auto files = NSFileManager::defaultManager();
    const std::string folder = diskCachePath();
    const auto names = files->contentsOfDirectoryAtPath(folder);
    if (!names) return;
    struct Kept {
        std::string path;
        double modified;
        std::int64_t size;
    };
    const double expiry = NSDate::date().timeIntervalSince1970() - maximumDiskCacheAge_;
    std::vector<std::string> expired;
    std::vector<Kept> kept;
    std::int64_t total = 0;
    for (const auto& name : *names) {
        if (name.empty() || name.front() == '.') continue;
        const std::string path = folder + "/" + name;
        const auto attributes = files->attributesOfItemAtPath(path);
        if (!attributes || attributes->fileType == NSFileTypeDirectory) continue;
        if (attributes->modificationDate <= expiry) {
            expired.push_back(path);
            continue;
        }
        const auto size = static_cast<std::int64_t>(attributes->fileSize);
        total += size;
        kept.push_back({path, attributes->modificationDate, size});
    }
    for (const auto& path : expired) files->removeItemAtPath(path);
    if (maximumDiskUsage_ <= 0 || total <= maximumDiskUsage_) return;
    const std::int64_t target = maximumDiskUsage_ / 2;
    std::stable_sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.modified < b.modified; });
    for (const auto& file : kept) {
        if (files->removeItemAtPath(file.path)) total -= file.size;
        if (total < target) break;
    }
}

void ZUNVoiceCache::applicationDidReceiveMemoryWarning(const NSNotification&) {
    clearMemoryCache();
}

void ZUNVoiceCache::applicationDidEnterBackground(const NSNotification&) {
    std::weak_ptr<ZUNVoiceCache> weak = self<ZUNVoiceCache>();
    dispatch_async(queue_, bindWeak(weak, &ZUNVoiceCache::trimDiskCache));
}

void ZUNVoiceCache::applicationWillTerminate(const NSNotification&) {
    updateDiskCache();
}

std::shared_ptr<ZUNSoundManager> ZUNSoundManager::manager() {
    static dispatch_once_t once;
    static std::shared_ptr<ZUNSoundManager> shared;
    dispatch_once(&once, [] { shared = std::make_shared<ZUNSoundManager>(); });
    return shared;
}

ZUNSoundManager::ZUNSoundManager() {
    if (auto path = NSBundle::mainBundle()->pathForResource("alert_sound", "caf")) {
        SystemSoundID sound = 0;
        if (AudioServicesCreateSystemSoundID(NSURL::fileURLWithPath(*path), &sound) == kAudioServicesNoError)
            alertSoundID_ = sound;
    }
}

ZUNSoundManager::~ZUNSoundManager() {
    if (alertSoundID_ != 0) AudioServicesDisposeSystemSoundID(alertSoundID_);
}

void ZUNSoundManager::alert() {
    AudioServicesPlayAlertSound(alertSoundID_);
}

void ZUNSoundManager::vibrate() {
    AudioServicesPlaySystemSound(kSystemSoundID_Vibrate);
}
