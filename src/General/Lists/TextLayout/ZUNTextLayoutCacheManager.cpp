#include "General/Lists/TextLayout/ZUNTextLayoutCacheManager.h"

#include <cstdint>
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

// Appends the value to a key in a form that tells apart what JSON text
// tells apart (numbers as dump() writes them, object keys sorted) without
// escaping strings: each string and container carries its length, so no
// two values give the same text.
void appendKeyOf(std::string& key, const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            key += 'n';
            return;
        case Json::value_t::boolean:
            key += value.get<bool>() ? 't' : 'f';
            return;
        case Json::value_t::number_integer:
            key += 'i';
            key += std::to_string(value.get<std::int64_t>());
            key += ';';
            return;
        case Json::value_t::number_unsigned:
            key += 'i';  // dump() writes 1 and 1u alike
            key += std::to_string(value.get<std::uint64_t>());
            key += ';';
            return;
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            key += 's';
            key += std::to_string(text.size());
            key += ':';
            key += text;
            return;
        }
        case Json::value_t::array:
            key += '[';
            key += std::to_string(value.size());
            key += ':';
            for (const auto& element : value) appendKeyOf(key, element);
            return;
        case Json::value_t::object:
            key += '{';
            key += std::to_string(value.size());
            key += ':';
            for (const auto& [name, element] : value.items()) {
                key += std::to_string(name.size());
                key += ':';
                key += name;
                appendKeyOf(key, element);
            }
            return;
        default: {
            // Floating-point numbers and the rest, rare in keys: their JSON
            // text, with its length.
            const std::string text = value.dump();
            key += 'j';
            key += std::to_string(text.size());
            key += ':';
            key += text;
            return;
        }
    }
}

}  // namespace

ZUNTextLayoutCache::ZUNTextLayoutCache(std::string name, Creation creation)
    : name_(std::move(name)), creation_(std::move(creation)) {
    entries_.reserve(20);
}

Json ZUNTextLayoutCache::keyForText(const std::string& text, const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    Json key = Json::object();
    key[ZUNTextLayoutCacheTextKey] = text;
    if (zunTextLayoutIsUsableUserInfo(userInfo)) key[ZUNTextLayoutCacheUserInfoKey] = userInfo;
    return key;
}

ZUNTextLayout ZUNTextLayoutCache::layoutForText(const std::string& text, const Json& userInfo) {
    ZUN_ASSERT_MAIN_THREAD();
    // The key dictionary's contents in a string that compares the same way:
    // the text's length, the text, then the user info (object keys sorted,
    // so equal dictionaries give equal texts) when it is usable. No JSON
    // text is written: escaping it was most of a cache hit's cost.
    std::string key = std::to_string(text.size());
    key += ':';
    key += text;
    if (zunTextLayoutIsUsableUserInfo(userInfo)) appendKeyOf(key, userInfo);
    if (auto found = entries_.find(key); found != entries_.end()) return found->second;
    if (!creation_) return nullptr;
    ZUNTextLayout layout = creation_(text, userInfo);
    if (!layout) return nullptr;
    entries_.emplace(std::move(key), layout);
    return layout;
}

void ZUNTextLayoutCache::removeAllObjects() {
    ZUN_ASSERT_MAIN_THREAD();
    entries_.clear();
}

std::shared_ptr<ZUNTextLayoutCacheManager> ZUNTextLayoutCacheManager::manager() {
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
    auto cache = cacheForName(cacheName);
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
