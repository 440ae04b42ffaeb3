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

bool zunTextLayoutIsUsableUserInfo(const Json& userInfo) {
    return userInfo.is_object() && !userInfo.empty();
}

std::uint64_t loadWord(const char* p) {
    std::uint64_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

std::uint64_t loadHalfWord(const char* p) {
    std::uint32_t n;
    std::memcpy(&n, p, sizeof n);
    return n;
}

// The 128-bit product of two words folded into one.
std::uint64_t foldedProduct(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

}  // namespace

// Sixteen bytes a step, each step one multiplication (a key is mostly a
// text of a hundred bytes or more, which the library's string hash took
// eight bytes at a time, at several multiplications each).
std::size_t ZUNTextLayoutKeyHash::operator()(std::string_view key) const {
    constexpr std::uint64_t k0 = 0xa0761d6478bd642fULL, k1 = 0xe7037ed1a0b428dbULL, k2 = 0x8ebc6af09c88c6e3ULL;
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t seed = k0 ^ n;
    for (; n > 16; p += 16, n -= 16) seed = foldedProduct(loadWord(p) ^ k1, loadWord(p + 8) ^ seed);
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        a = loadWord(p);
        b = loadWord(p + n - 8);
    } else if (n >= 4) {
        a = loadHalfWord(p);
        b = loadHalfWord(p + n - 4);
    } else if (n > 0) {
        a = (std::uint64_t(std::uint8_t(p[0])) << 16) | (std::uint64_t(std::uint8_t(p[n / 2])) << 8) |
            std::uint8_t(p[n - 1]);
    }
    return foldedProduct(k2 ^ key.size(), foldedProduct(a ^ k1, b ^ seed));
}

void ZUNTextLayoutKey::grow(std::size_t n) {
    const std::size_t capacity = std::max(size_ + n, std::max<std::size_t>(2 * capacity_, 256));
    auto data = std::make_unique<char[]>(capacity);
    if (size_ > 0) std::memcpy(data.get(), data_.get(), size_);
    data_ = std::move(data);
    capacity_ = capacity;
}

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
                key_.append('u');
                key_.appendWord(n);
            }
            return;
        }
        case Json::value_t::string:
            string(value.get_ref<const std::string&>());
            return;
        case Json::value_t::array:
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
            key_.append('j');
            memberName(text);
            return;
        }
    }
}

namespace {

// Stamps handed out in order, never twice (main thread only).
std::uint64_t zunTextLayoutNextStamp() {
    static std::uint64_t last = 0;
    return ++last;
}

}  // namespace

ZUNTextLayoutCache::ZUNTextLayoutCache(std::string name, Creation creation)
    : name_(std::move(name)), creation_(std::move(creation)), stamp_(zunTextLayoutNextStamp()) {}

const ZUNTextLayout* ZUNTextLayoutCache::find(std::string_view key, std::uint64_t hash) {
    if (entries_.empty()) return nullptr;
    const auto holds = [&](const Entry& entry) {
        return entry.hash == hash && entry.keySize == key.size() &&
               std::memcmp(keys_.data() + entry.keyOffset, key.data(), key.size()) == 0;
    };
    for (const std::size_t beside : {lastFound_ + 1, lastFound_, lastFound_ - 1}) {
        if (beside < entries_.size() && holds(entries_[beside])) {
            // The row after it in the same direction is likely the next one
            // asked for: its key and its layout (whose count the answer's
            // copy moves) are on their way meanwhile.
            const std::size_t after = beside > lastFound_ ? beside + 1 : beside - 1;
            const bool moved = beside != lastFound_;
            lastFound_ = beside;
            if (moved && after < entries_.size()) {
                const Entry& next = entries_[after];
                const char* const bytes = keys_.data() + next.keyOffset;
                for (std::size_t at = 0; at < next.keySize; at += 64) __builtin_prefetch(bytes + at);
                __builtin_prefetch(next.layout.get());
            }
            return &entries_[beside].layout;
        }
    }
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.entry == 0) return nullptr;
        if (slot.hash != hash) continue;
        if (holds(entries_[slot.entry - 1])) {
            lastFound_ = slot.entry - 1;
            return &entries_[lastFound_].layout;
        }
    }
}

void ZUNTextLayoutCache::growIndex() {
    slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        std::size_t i = entries_[e].hash & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = {entries_[e].hash, e + 1};
    }
}

void ZUNTextLayoutCache::insert(std::string_view key, std::uint64_t hash, const ZUNTextLayout& layout) {
    if ((entries_.size() + 1) * 2 > slots_.size()) growIndex();
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hash & mask;
    while (slots_[i].entry != 0) i = (i + 1) & mask;
    entries_.push_back({hash, keys_.size(), key.size(), layout});
    keys_.append(key);
    slots_[i] = {hash, entries_.size()};
}

Json ZUNTextLayoutCache::keyForText(const std::string& text, const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    Json key = Json::object();
    key[ZUNTextLayoutCacheTextKey] = text;
    if (zunTextLayoutIsUsableUserInfo(userInfo)) key[ZUNTextLayoutCacheUserInfoKey] = userInfo;
    return key;
}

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
    writer.memberName(text);
    if (usable) writeKey(writer);
    const std::uint64_t hash = ZUNTextLayoutKeyHash()(key_.view());
    if (const ZUNTextLayout* found = find(key_.view(), hash)) return *found;
    if (!creation_) return nullptr;
    // The block may look up in this cache again, which writes key_ anew (and
    // may store this very key).
    std::string key(key_.view());
    ZUNTextLayout layout = creation_(text, makeUserInfo());
    if (!layout) return nullptr;
    if (!find(key, hash)) insert(key, hash, layout);
    return layout;
}

ZUNTextLayout ZUNTextLayoutCache::layoutForText(const std::string& text, const Json& userInfo) {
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
    entries_ = {};
    keys_ = {};
    slots_ = {};
    lastFound_ = 0;
    stamp_ = zunTextLayoutNextStamp();
}

const std::shared_ptr<ZUNTextLayoutCacheManager>& ZUNTextLayoutCacheManager::manager() {
    ZUN_ASSERT_MAIN_THREAD();
    // Lives for the process: screens torn down at its end unregister their
    // caches from it.
    static auto* shared = new std::shared_ptr<ZUNTextLayoutCacheManager>();
    static std::once_flag once;
    std::call_once(once, [] {
        *shared = std::make_shared<ZUNTextLayoutCacheManager>();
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
    for (const auto& cache : caches_) cache->removeAllObjects();
}

void ZUNTextLayoutCachedUserLabel::setTextLayout(const ZUNTextLayout& layout) {
    currentTextLayout_ = layout;
    invalidateIntrinsicContentSize();
}

CGSize ZUNTextLayoutCachedUserLabel::intrinsicContentSize() const {
    if (auto layout = currentTextLayout_.lock()) return layout->lines().usedSize();
    return UILabel::intrinsicContentSize();
}
