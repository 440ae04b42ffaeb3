#pragma once
#include <cstddef>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "Platform/Foundation/NSData.h"
#include "Platform/Foundation/NSObject.h"

class NSNotification;

// The memory layer of KeyValueCache: byte values by text key, kept in least-
// recently-used order within a count, a cost and an age limit.
//
// - Every call is safe from any thread; a mutex guards the table (each call
//   is short and never waits for anything else).
// - An entry's cost is its byte length unless the caller gives one.
// - Age counts from when the entry was stored, on PlatformClock::now(). An
//   entry older than ageLimit is never answered; it is dropped when it is
//   looked up and whenever the cache is changed.
// - A store that exceeds the count or cost limit evicts the least recently
//   used entries (read or stored) until both limits hold again; an entry whose
//   own cost exceeds costLimit is therefore not kept. Lowering a limit trims
//   at once.
// - The whole cache is emptied on "UIApplicationDidReceiveMemoryWarningNotification"
//   and on "UIApplicationDidEnterBackgroundNotification", each unless switched off.
class KeyValueMemoryCache : public NSObject {
public:
    static constexpr std::size_t kNoLimit = std::numeric_limits<std::size_t>::max();
    static constexpr double kNoAgeLimit = std::numeric_limits<double>::infinity();

    // A cache without limits that observes the application's notifications.
    static std::shared_ptr<KeyValueMemoryCache> create();
    ~KeyValueMemoryCache() override;

    std::optional<NSData> objectForKey(const std::string& key);
    bool containsObjectForKey(const std::string& key);
    void setObject(NSData object, const std::string& key);
    void setObject(NSData object, const std::string& key, std::size_t cost);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    std::size_t totalCount();
    std::size_t totalCost();

    std::size_t countLimit();
    void setCountLimit(std::size_t limit);
    std::size_t costLimit();
    void setCostLimit(std::size_t limit);
    // Seconds; kNoAgeLimit (the default) keeps entries for good. A negative or
    // NaN limit counts as 0: nothing is kept.
    double ageLimit();
    void setAgeLimit(double seconds);

    bool shouldRemoveAllObjectsOnMemoryWarning();
    void setShouldRemoveAllObjectsOnMemoryWarning(bool remove);  // default true
    bool shouldRemoveAllObjectsWhenEnteringBackground();
    void setShouldRemoveAllObjectsWhenEnteringBackground(bool remove);  // default true

    // Evict least recently used entries until at most `count` remain / the
    // total cost is at most `cost`; drop entries stored more than `age`
    // seconds ago.
    void trimToCount(std::size_t count);
    void trimToCost(std::size_t cost);
    void trimToAge(double age);

private:
    KeyValueMemoryCache();

    using Order = std::list<const std::string*>;  // keys owned by entries_
    struct Entry {
        std::shared_ptr<const NSData> value;
        std::size_t cost = 0;
        double storedAt = 0;
        Order::iterator recent;  // position in recent_ (front: most recently used)
        Order::iterator stored;  // position in storedOrder_ (front: oldest store)
    };

    void didReceiveMemoryWarning(const NSNotification&);
    void didEnterBackground(const NSNotification&);

    // All with mutex_ held.
    void removeLocked(std::unordered_map<std::string, Entry>::iterator it);
    void dropExpiredLocked(double now);
    void trimLocked(std::size_t count, std::size_t cost);
    bool expiredLocked(const Entry& entry, double now) const;

    std::mutex mutex_;
    std::unordered_map<std::string, Entry> entries_;
    Order recent_;
    Order storedOrder_;
    std::size_t totalCost_ = 0;
    std::size_t countLimit_ = kNoLimit;
    std::size_t costLimit_ = kNoLimit;
    double ageLimit_ = kNoAgeLimit;
    bool removeOnMemoryWarning_ = true;
    bool removeWhenEnteringBackground_ = true;
};
