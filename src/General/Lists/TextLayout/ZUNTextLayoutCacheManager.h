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
#include "Platform/UIKit/UILabel.h"

class NSNotification;
class RichTextLayout;

// A finished layout: measured for heights and drawn by a RichTextLabel as it is.
using ZUNTextLayout = std::shared_ptr<const RichTextLayout>;

// Key parts of one entry (the text always; the user info only when it is a
// non-empty dictionary).
inline constexpr const char* ZUNTextLayoutCacheTextKey = "ZUNTextLayoutCacheTextKey";
inline constexpr const char* ZUNTextLayoutCacheUserInfoKey = "ZUNTextLayoutCacheUserInfoKey";

// The bytes of a look-up key, written in place; its room is kept when it is
// cleared, so a look-up that reuses one allocates nothing.
class ZUNTextLayoutKey {
public:
    ZUNTextLayoutKey() = default;
    ZUNTextLayoutKey(const ZUNTextLayoutKey&) = delete;
    ZUNTextLayoutKey& operator=(const ZUNTextLayoutKey&) = delete;

    void clear() { size_ = 0; }
    void append(const char* bytes, std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        if (n > 0) std::memcpy(data_.get() + size_, bytes, n);
        size_ += n;
    }
    void append(std::string_view bytes) { append(bytes.data(), bytes.size()); }
    void append(char c) { append(&c, 1); }
    // Eight bytes of a number as they lie in memory.
    void appendWord(std::uint64_t n) {
        char bytes[sizeof n];
        std::memcpy(bytes, &n, sizeof n);
        append(bytes, sizeof bytes);
    }
    std::string_view view() const { return {data_.get(), size_}; }

private:
    void grow(std::size_t n);
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
};

// Writes the part of a look-up key that a user info makes. Every string and
// container carries its length and every value a mark of its kind (lengths
// and integers take eight bytes each), so no two values give the same key; a
// dictionary's members are written in the order of their names (as a Json
// dictionary holds them). The key is bytes for look-ups only, never shown or
// stored.
class ZUNTextLayoutKeyWriter {
public:
    explicit ZUNTextLayoutKeyWriter(ZUNTextLayoutKey& key) : key_(key) {}

    void beginObject(std::size_t members) {
        key_.append('{');
        length(members);
    }
    void memberName(std::string_view name) {
        length(name.size());
        key_.append(name);
    }
    void beginArray(std::size_t elements) {
        key_.append('[');
        length(elements);
    }
    void integer(std::int64_t value) {
        key_.append('i');
        key_.appendWord(static_cast<std::uint64_t>(value));
    }
    void string(std::string_view text) {
        key_.append('s');
        memberName(text);
    }
    void null() { key_.append('n'); }
    void boolean(bool value) { key_.append(value ? 't' : 'f'); }
    // Any Json value (floating-point numbers as their JSON text).
    void value(const Json& value);
    // What a writer wrote before, kept (a part that every key of a kind
    // starts with, written once).
    void written(std::string_view part) { key_.append(part); }

private:
    void length(std::size_t n) { key_.appendWord(n); }
    ZUNTextLayoutKey& key_;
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

// The hash of a look-up key; stored keys are found by a key's bytes.
struct ZUNTextLayoutKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const;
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

    // Tells this cache's contents apart from those of any other cache and
    // from its own before it was last emptied: a caller holding a layout it
    // looked up here under a stamp may keep it for the same text and user
    // info while the stamp stays the same, without looking it up again.
    std::uint64_t stamp() const { return stamp_; }

private:
    template <typename WriteKey, typename MakeUserInfo>
    ZUNTextLayout lookUp(const std::string& text, bool usable, const WriteKey& writeKey,
                         const MakeUserInfo& makeUserInfo);

    // The stored layout under the key's bytes, or null.
    const ZUNTextLayout* find(std::string_view key, std::uint64_t hash);
    void insert(std::string_view key, std::uint64_t hash, const ZUNTextLayout& layout);
    void growIndex();

    std::string name_;
    Creation creation_;
    // The entries in the order they were made, their keys' bytes one after
    // another in keys_, and an index of them by their keys' hashes (open
    // addressing, at most half full; only emptying the cache takes entries
    // out). A list looks up at every reuse of a cell: a look-up reads one
    // slot, then the entry and its key, which lie beside those of the rows
    // made before and after it, instead of a chain of nodes and a key of
    // their own all over the heap. A list scrolled through asks for its
    // rows in the order it made them (or the reverse): the entries beside
    // the last one found are tried before the index.
    struct Entry {
        std::uint64_t hash = 0;
        std::size_t keyOffset = 0, keySize = 0;
        ZUNTextLayout layout;
    };
    struct Slot {
        std::uint64_t hash = 0;
        std::size_t entry = 0;  // its index + 1; 0: empty
    };
    std::vector<Entry> entries_;
    std::string keys_;
    std::vector<Slot> slots_;
    std::size_t lastFound_ = 0;
    std::uint64_t stamp_;
    ZUNTextLayoutKey key_;  // the look-up's key, its room kept between look-ups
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
