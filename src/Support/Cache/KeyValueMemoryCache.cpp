#include "Support/Cache/KeyValueMemoryCache.h"

#include <cmath>

#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformClock.h"

namespace {
constexpr const char* kMemoryWarningNotification = "UIApplicationDidReceiveMemoryWarningNotification";
constexpr const char* kDidEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";

// A negative or NaN age counts as 0.
double memorySanitizedAge(double seconds) {
    return seconds >= 0 ? seconds : 0;
}
}  // namespace

std::shared_ptr<KeyValueMemoryCache> KeyValueMemoryCache::create() {
    std::shared_ptr<KeyValueMemoryCache> cache(new KeyValueMemoryCache());
    auto center = NSNotificationCenter::defaultCenter();
    center->addObserver(cache, &KeyValueMemoryCache::didReceiveMemoryWarning, kMemoryWarningNotification);
    center->addObserver(cache, &KeyValueMemoryCache::didEnterBackground, kDidEnterBackgroundNotification);
    return cache;
}

KeyValueMemoryCache::KeyValueMemoryCache() = default;

KeyValueMemoryCache::~KeyValueMemoryCache() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

std::optional<NSData> KeyValueMemoryCache::objectForKey(const std::string& key) {
    std::shared_ptr<const NSData> value;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = entries_.find(key);
        if (it == entries_.end()) return std::nullopt;
        if (expiredLocked(it->second, PlatformClock::now())) {
            removeLocked(it);
            return std::nullopt;
        }
        recent_.splice(recent_.begin(), recent_, it->second.recent);
        value = it->second.value;
    }
    return *value;  // copied outside the lock
}

bool KeyValueMemoryCache::containsObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    return it != entries_.end() && !expiredLocked(it->second, PlatformClock::now());
}

void KeyValueMemoryCache::setObject(NSData object, const std::string& key) {
    const std::size_t cost = object.size();
    setObject(std::move(object), key, cost);
}

void KeyValueMemoryCache::setObject(NSData object, const std::string& key, std::size_t cost) {
    auto value = std::make_shared<const NSData>(std::move(object));
    std::lock_guard<std::mutex> lock(mutex_);
    const double now = PlatformClock::now();
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& entry = it->second;
    if (inserted) {
        recent_.push_front(&it->first);
        entry.recent = recent_.begin();
        storedOrder_.push_back(&it->first);
        entry.stored = std::prev(storedOrder_.end());
    } else {
        totalCost_ -= entry.cost;
        recent_.splice(recent_.begin(), recent_, entry.recent);
        storedOrder_.splice(storedOrder_.end(), storedOrder_, entry.stored);
    }
    entry.value = std::move(value);
    entry.cost = cost;
    entry.storedAt = now;
    totalCost_ += cost;
    dropExpiredLocked(now);
    trimLocked(countLimit_, costLimit_);
}

void KeyValueMemoryCache::removeObjectForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = entries_.find(key);
    if (it != entries_.end()) removeLocked(it);
}

void KeyValueMemoryCache::removeAllObjects() {
    std::unordered_map<std::string, Entry> doomed;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        recent_.clear();
        storedOrder_.clear();
        doomed.swap(entries_);
        totalCost_ = 0;
    }
}

std::size_t KeyValueMemoryCache::totalCount() {
    std::lock_guard<std::mutex> lock(mutex_);
    dropExpiredLocked(PlatformClock::now());
    return entries_.size();
}

std::size_t KeyValueMemoryCache::totalCost() {
    std::lock_guard<std::mutex> lock(mutex_);
    dropExpiredLocked(PlatformClock::now());
    return totalCost_;
}

std::size_t KeyValueMemoryCache::countLimit() {
    std::lock_guard<std::mutex> lock(mutex_);
    return countLimit_;
}

void KeyValueMemoryCache::setCountLimit(std::size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    countLimit_ = limit;
    trimLocked(countLimit_, costLimit_);
}

std::size_t KeyValueMemoryCache::costLimit() {
    std::lock_guard<std::mutex> lock(mutex_);
    return costLimit_;
}

void KeyValueMemoryCache::setCostLimit(std::size_t limit) {
    std::lock_guard<std::mutex> lock(mutex_);
    costLimit_ = limit;
    trimLocked(countLimit_, costLimit_);
}

double KeyValueMemoryCache::ageLimit() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ageLimit_;
}

void KeyValueMemoryCache::setAgeLimit(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    ageLimit_ = memorySanitizedAge(seconds);
    dropExpiredLocked(PlatformClock::now());
}

bool KeyValueMemoryCache::shouldRemoveAllObjectsOnMemoryWarning() {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeOnMemoryWarning_;
}

void KeyValueMemoryCache::setShouldRemoveAllObjectsOnMemoryWarning(bool remove) {
    std::lock_guard<std::mutex> lock(mutex_);
    removeOnMemoryWarning_ = remove;
}

bool KeyValueMemoryCache::shouldRemoveAllObjectsWhenEnteringBackground() {
    std::lock_guard<std::mutex> lock(mutex_);
    return removeWhenEnteringBackground_;
}

void KeyValueMemoryCache::setShouldRemoveAllObjectsWhenEnteringBackground(bool remove) {
    std::lock_guard<std::mutex> lock(mutex_);
    removeWhenEnteringBackground_ = remove;
}

void KeyValueMemoryCache::trimToCount(std::size_t count) {
    std::lock_guard<std::mutex> lock(mutex_);
    trimLocked(count, kNoLimit);
}

void KeyValueMemoryCache::trimToCost(std::size_t cost) {
    std::lock_guard<std::mutex> lock(mutex_);
    trimLocked(kNoLimit, cost);
}

void KeyValueMemoryCache::trimToAge(double age) {
    age = memorySanitizedAge(age);
    std::lock_guard<std::mutex> lock(mutex_);
    const double now = PlatformClock::now();
    while (!storedOrder_.empty()) {
        auto it = entries_.find(*storedOrder_.front());
        if (!(now - it->second.storedAt > age + PlatformClock::kTolerance)) break;
        removeLocked(it);
    }
}

void KeyValueMemoryCache::didReceiveMemoryWarning(const NSNotification&) {
    if (shouldRemoveAllObjectsOnMemoryWarning()) removeAllObjects();
}

void KeyValueMemoryCache::didEnterBackground(const NSNotification&) {
    if (shouldRemoveAllObjectsWhenEnteringBackground()) removeAllObjects();
}

void KeyValueMemoryCache::removeLocked(std::unordered_map<std::string, Entry>::iterator it) {
    recent_.erase(it->second.recent);
    storedOrder_.erase(it->second.stored);
    totalCost_ -= it->second.cost;
    entries_.erase(it);
}

// Older than the limit; instants closer than the clock's tolerance are the same instant.
bool KeyValueMemoryCache::expiredLocked(const Entry& entry, double now) const {
    return now - entry.storedAt > ageLimit_ + PlatformClock::kTolerance;
}

// Stores happen in clock order, so the expired entries are a prefix of storedOrder_.
void KeyValueMemoryCache::dropExpiredLocked(double now) {
    while (!storedOrder_.empty()) {
        auto it = entries_.find(*storedOrder_.front());
        if (!expiredLocked(it->second, now)) break;
        removeLocked(it);
    }
}

void KeyValueMemoryCache::trimLocked(std::size_t count, std::size_t cost) {
    while (!recent_.empty() && (entries_.size() > count || totalCost_ > cost)) {
        removeLocked(entries_.find(*recent_.back()));
    }
}
