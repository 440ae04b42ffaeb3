#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/NSObject.h"
#include "Platform/Foundation/PlatformHashMap.h"
#include "Platform/UIKit/UILabel.h"

class NSNotification;
class RichTextLayout;

// A finished layout: measured for heights and drawn by a RichTextLabel as it is.
using ZUNTextLayout = std::shared_ptr<const RichTextLayout>;

// Key parts of one entry (the text always; the user info only when it is a
// non-empty dictionary).
inline constexpr const char* ZUNTextLayoutCacheTextKey = "ZUNTextLayoutCacheTextKey";
inline constexpr const char* ZUNTextLayoutCacheUserInfoKey = "ZUNTextLayoutCacheUserInfoKey";

// Writes the part of a look-up key that a user info makes. Every string and
// container carries its length and every value a mark of its kind (lengths
// and integers take eight bytes each), so no two values give the same key; a
// dictionary's members are written in the order of their names (as a Json
// dictionary holds them). The key is bytes for look-ups only, never shown or
// stored.
class ZUNTextLayoutKeyWriter {
public:
    explicit ZUNTextLayoutKeyWriter(std::string& key) : key_(key) {}

    void beginObject(std::size_t members) {
        key_ += '{';
        length(members);
    }
    void memberName(std::string_view name) {
        length(name.size());
        key_ += name;
    }
    void beginArray(std::size_t elements) {
        key_ += '[';
        length(elements);
    }
    void integer(std::int64_t value) {
        key_ += 'i';
        word(static_cast<std::uint64_t>(value));
    }
    void string(std::string_view text) {
        key_ += 's';
        memberName(text);
    }
    void null() { key_ += 'n'; }
    void boolean(bool value) { key_ += value ? 't' : 'f'; }
    // Any Json value (floating-point numbers as their JSON text).
    void value(const Json& value);

private:
    void length(std::size_t n) { word(n); }
    // Eight bytes of a number as they lie in memory.
    void word(std::uint64_t n) {
        char bytes[sizeof n];
        std::memcpy(bytes, &n, sizeof n);
        key_.append(bytes, sizeof bytes);
    }
    std::string& key_;
};

// A user info as a look-up needs it: its key part, written straight into the
// key, and the Json itself, which is built only when the creation block needs
// it (on a miss). A list's cells look their layouts up at every reuse; what
// they would build for each look-up is a dictionary or two.
class ZUNTextLayoutUserInfo {
public:
    // Whether the user info is a non-empty dictionary (only then is it part of
    // the key).
    virtual bool isUsable() const = 0;
    // Writes what userInfo() would make the key's user info part.
    virtual void writeKey(ZUNTextLayoutKeyWriter& writer) const = 0;
    virtual Json userInfo() const = 0;

protected:
    ~ZUNTextLayoutUserInfo() = default;
};

// One named cache of finished text layouts. The creation block builds the
// layout of a text on a miss; it receives the user info as the caller passed
// it. Entries are keyed by the text plus the user info when that is a
// non-empty dictionary, otherwise by the text alone. Entries stay until a
// memory warning or until the cache is unregistered: a list scrolled back
// finds every row's layout again. Main thread only.
class ZUNTextLayoutCache {
public:
    using Creation = std::function<ZUNTextLayout(const std::string& text, const Json& userInfo)>;
    ZUNTextLayoutCache(std::string name, Creation creation);

    const std::string& name() const { return name_; }
    const Creation& creation() const { return creation_; }

    // The key dictionary of a text and user info.
    static Json keyForText(const std::string& text, const Json& userInfo);
    // The stored layout, or the block's on a miss (stored when not null).
    ZUNTextLayout layoutForText(const std::string& text, const Json& userInfo);
    // The same look-up, the user info written into the key without being
    // built (its Json is made only for the block, on a miss).
    ZUNTextLayout layoutForText(const std::string& text, const ZUNTextLayoutUserInfo& userInfo);

    size_t count() const { return entries_.size(); }
    void removeAllObjects();

private:
    template <typename WriteKey, typename MakeUserInfo>
    ZUNTextLayout lookUp(const std::string& text, bool usable, const WriteKey& writeKey,
                         const MakeUserInfo& makeUserInfo);

    std::string name_;
    Creation creation_;
    // The layouts by their keys' bytes.
    PlatformHashMap<std::string, ZUNTextLayout, PlatformHashMapStringKeys> entries_;
    std::string key_;  // the look-up's key, its room kept between look-ups
};

// The named caches of rich-text layouts that list cells share between their
// height pass and their drawing pass. One shared instance; it empties every
// cache on a memory warning (the caches stay registered). Main thread only.
class ZUNTextLayoutCacheManager : public NSObject {
public:
    static const std::shared_ptr<ZUNTextLayoutCacheManager>& manager();

    // Nothing for an empty name or a missing block, nor when the name is
    // taken (the registered cache keeps its entries and block).
    void registerLayoutCacheWithName(const std::string& name, ZUNTextLayoutCache::Creation creation);
    void unregisterLayoutCacheWithName(const std::string& name);
    std::shared_ptr<ZUNTextLayoutCache> cacheForName(const std::string& name) const;
    // The same without a share of it: valid until the cache is unregistered.
    ZUNTextLayoutCache* cacheNamed(const std::string& name) const;
    // Null for an empty text or cache name or an unknown cache.
    ZUNTextLayout layoutForText(const std::string& text, const Json& userInfo, const std::string& cacheName);
    ZUNTextLayout layoutForText(const std::string& text, const ZUNTextLayoutUserInfo& userInfo,
                                const std::string& cacheName);

    const std::vector<std::shared_ptr<ZUNTextLayoutCache>>& caches() const { return caches_; }
    void memoryWarningReceived(const NSNotification& notification);

    ZUNTextLayoutCacheManager();
    ~ZUNTextLayoutCacheManager() override;

private:
    std::vector<std::shared_ptr<ZUNTextLayoutCache>> caches_;
};

// A label that takes a cached layout and sizes itself from it. It refers to
// the layout weakly (the cache owns it): once the cache dropped it, the label
// falls back to its own size.
class ZUNTextLayoutCachedUserLabel : public UILabel {
public:
    using UILabel::UILabel;

    void setTextLayout(const ZUNTextLayout& layout);
    ZUNTextLayout currentTextLayout() const { return currentTextLayout_.lock(); }

    CGSize intrinsicContentSize() const override;

private:
    std::weak_ptr<const RichTextLayout> currentTextLayout_;
};
