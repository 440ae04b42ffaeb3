/*
 * Keeps named caches of finished text layouts, so that a text laid out once is found again by key.
 * A request goes to the manager, which finds the cache by name; the cache writes the text and user
 * info into a byte key, looks it up and calls its creation block on a miss. Both forms of user
 * info go through the same look-up. A memory warning empties the caches but leaves them
 * registered. The label at the end refers to a layout weakly and takes its size from it while it
 * lives.
 */
#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "Platform/CoreText/PlatformTextLayout.h"
#include "Platform/Foundation/NSNotificationCenter.h"
#include "Platform/Foundation/PlatformThreadCheck.h"
#include "Platform/UIKit/UIApplication.h"
#include "Support/RichText/RichTextLayout.h"

namespace {

// Null, an array, a plain value and {} all count as no user info: the key is then the text alone,
// though the creation block still receives the value as passed.
bool zunTextLayoutIsUsableUserInfo(const Json& userInfo) {
    return userInfo.is_object() && !userInfo.empty();
}

}  // namespace

// The key tells apart what JSON text tells apart (numbers as dump() writes
// them, object keys sorted) without escaping strings.
void ZUNTextLayoutKeyWriter::value(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            null();
            return;
        case Json::value_t::boolean:
            boolean(value.get<bool>());
            return;
        case Json::value_t::number_integer:
            integer(value.get<std::int64_t>());
            return;
        case Json::value_t::number_unsigned: {
            // dump() writes 1 and 1u alike; beyond the signed range a mark of
            // its own.
            const auto n = value.get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                integer(static_cast<std::int64_t>(n));
            } else {
                // 2^63 is the first value to come here. Cast to signed it would have the same
                // bytes as the lowest negative integer, so the mark 'u' keeps the two apart.
                key_ += 'u';
                word(n);
            }
            return;
        }
        case Json::value_t::string:
            string(value.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
            // The count tells where an array ends. [[1],2] and [[1,2]] hold the same marks and
            // numbers in the same order, and only the counts (2 and 1, against 1 and 2) make their
            // keys differ.
            beginArray(value.size());
            for (const auto& element : value) this->value(element);
            return;
        case Json::value_t::object:
            beginObject(value.size());
            for (const auto& [name, element] : value.items()) {
                memberName(name);
                this->value(element);
            }
            return;
        default: {
            // Floating-point numbers and the rest, rare in keys: their JSON
            // text, with its length.
            const std::string text = value.dump();
            // The double 1.0 becomes 'j', the length 3 and the text 1.0, and so stays apart from
            // the integer 1.
            key_ += 'j';
            memberName(text);
            return;
        }
    }
}

ZUNTextLayoutCache::ZUNTextLayoutCache(std::string name, Creation creation)
    : name_(std::move(name)), creation_(std::move(creation)) {}

// lookUp() does not call this but writes the same two parts as bytes, so a change to what belongs
// to the key has to be made in both places.
Json ZUNTextLayoutCache::keyForText(const std::string& text, const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    Json key = Json::object();
    key[ZUNTextLayoutCacheTextKey] = text;
    if (zunTextLayoutIsUsableUserInfo(userInfo)) key[ZUNTextLayoutCacheUserInfoKey] = userInfo;
    return key;
}

// The two callables keep costly work off the common path: writeKey runs only for a usable user
// info, makeUserInfo only on a miss.
template <typename WriteKey, typename MakeUserInfo>
ZUNTextLayout ZUNTextLayoutCache::lookUp(const std::string& text, bool usable, const WriteKey& writeKey,
                                         const MakeUserInfo& makeUserInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    // The key dictionary's contents in a string that compares the same way:
    // the text's length, the text, then the user info (object keys sorted,
    // so equal dictionaries give equal texts) when it is usable. No JSON
    // text is written: escaping it was most of a cache hit's cost.
    key_.clear();
    ZUNTextLayoutKeyWriter writer(key_);
    // The text "ab" gives ten bytes, eight for its length and two for itself. The length marks
    // where the text ends, so user info written after it cannot be taken for text.
    writer.memberName(text);
    if (usable) writeKey(writer);
    // Returns a share of the layout, so the caller's copy outlives a later emptying of the cache.
    if (const ZUNTextLayout* found = entries_.find(std::string_view(key_))) return *found;
    if (!creation_) return nullptr;
    // The block may look up in this cache again, which writes key_ anew (and
    // may store this very key).
    std::string key = key_;
    ZUNTextLayout layout = creation_(text, makeUserInfo());
    // A null result is not stored, so the next request for this key runs the block again.
    if (!layout) return nullptr;
    // Searched again because a nested look-up may have stored this key meanwhile; that entry then
    // stays, and this call still returns the layout it made.
    if (!entries_.find(std::string_view(key))) entries_.insertOrAssign(std::move(key), layout);
    return layout;
}

ZUNTextLayout ZUNTextLayoutCache::layoutForText(const std::string& text, const Json& userInfo) {
    // The second lambda names its return type so that the user info is passed on by reference; a
    // deduced type would copy the Json.
    return lookUp(
        text, zunTextLayoutIsUsableUserInfo(userInfo), [&](ZUNTextLayoutKeyWriter& writer) { writer.value(userInfo); },
        [&]() -> const Json& { return userInfo; });
}

ZUNTextLayout ZUNTextLayoutCache::layoutForText(const std::string& text, const ZUNTextLayoutUserInfo& userInfo) {
    return lookUp(
        text, userInfo.isUsable(), [&](ZUNTextLayoutKeyWriter& writer) { userInfo.writeKey(writer); },
        [&] { return userInfo.userInfo(); });
}

void ZUNTextLayoutCache::removeAllObjects() {
    ZUN_ASSERT_MAIN_THREAD();
    // Emptied on a memory warning: the room goes too.
    entries_.clear();
}

const std::shared_ptr<ZUNTextLayoutCacheManager>& ZUNTextLayoutCacheManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    // Lives for the process: screens torn down at its end unregister their
    // caches from it.
    static auto* shared = new std::shared_ptr<ZUNTextLayoutCacheManager>();
    static std::once_flag once;
    std::call_once(once, [] {
        *shared = std::make_shared<ZUNTextLayoutCacheManager>();
        // Done here and not in the constructor, because the observer is handed over as a shared
        // pointer, which exists only after construction.
        NSNotificationCenter::defaultCenter()->addObserver(*shared, &ZUNTextLayoutCacheManager::memoryWarningReceived,
                                                           UIApplicationDidReceiveMemoryWarningNotification);
    });
    return *shared;
}

ZUNTextLayoutCacheManager::ZUNTextLayoutCacheManager() {
    caches_.reserve(5);
}

ZUNTextLayoutCacheManager::~ZUNTextLayoutCacheManager() {
    NSNotificationCenter::defaultCenter()->removeObserver(this);
}

void ZUNTextLayoutCacheManager::registerLayoutCacheWithName(const std::string& name,
                                                            ZUNTextLayoutCache::Creation creation) {
    ZUN_ASSERT_MAIN_THREAD();
    if (!creation || name.empty() || cacheForName(name)) return;
    caches_.push_back(std::make_shared<ZUNTextLayoutCache>(name, std::move(creation)));
}

void ZUNTextLayoutCacheManager::unregisterLayoutCacheWithName(const std::string& name) {
    ZUN_ASSERT_MAIN_THREAD();
    auto found = std::find_if(caches_.begin(), caches_.end(), [&](const auto& cache) { return cache->name() == name; });
    // Drops only the manager's share: a caller still holding one from cacheForName() keeps the
    // cache alive, though it can no longer be found by name.
    if (found != caches_.end()) caches_.erase(found);
}

std::shared_ptr<ZUNTextLayoutCache> ZUNTextLayoutCacheManager::cacheForName(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& cache : caches_)
        if (cache->name() == name) return cache;
    return nullptr;
}

ZUNTextLayout ZUNTextLayoutCacheManager::layoutForText(const std::string& text, const Json& userInfo,
                                                       const std::string& cacheName) {
    ZUN_ASSERT_MAIN_THREAD();
    if (text.empty() || cacheName.empty()) return nullptr;
    // The plain pointer spares a reference count change on each look-up.
    auto* cache = cacheNamed(cacheName);
    return cache ? cache->layoutForText(text, userInfo) : nullptr;
}

ZUNTextLayoutCache* ZUNTextLayoutCacheManager::cacheNamed(const std::string& name) const {
    ZUN_ASSERT_MAIN_THREAD();
    for (const auto& cache : caches_)
        if (cache->name() == name) return cache.get();
    return nullptr;
}

ZUNTextLayout ZUNTextLayoutCacheManager::layoutForText(const std::string& text, const ZUNTextLayoutUserInfo& userInfo,
                                                       const std::string& cacheName) {
    ZUN_ASSERT_MAIN_THREAD();
    if (text.empty() || cacheName.empty()) return nullptr;
    auto* cache = cacheNamed(cacheName);
    return cache ? cache->layoutForText(text, userInfo) : nullptr;
}

void ZUNTextLayoutCacheManager::memoryWarningReceived(const NSNotification&) {
    ZUN_ASSERT_MAIN_THREAD();
    // This releases the caches' shares only; a layout held elsewhere lives on.
    for (const auto& cache : caches_) cache->removeAllObjects();
}

void ZUNTextLayoutCachedUserLabel::setTextLayout(const ZUNTextLayout& layout) {
    currentTextLayout_ = layout;
    // The intrinsic size comes from the layout, so layout has to ask for it anew. A null layout
    // leads back to the label's own size.
    invalidateIntrinsicContentSize();
}

CGSize ZUNTextLayoutCachedUserLabel::intrinsicContentSize() const {
    // lock() holds a share while the size is read, so the layout cannot go away in between.
    if (auto layout = currentTextLayout_.lock()) return layout->lines().usedSize();
    return UILabel::intrinsicContentSize();
}
